// SampleItemModel: the item model the two material browsers share, the tree
// (CVykSampleTreeCtrl, items are HTREEITEM) and the combo box (CVykSampleComboBox, items are
// list indexes): the records of the product's folders and captions, the items they keep (the
// fixed groups, the web-graphics tool's kinds, the gallery), what folders an item stands for,
// the plug-ins' items with their keys, the user's external materials, and the folder texts that
// theme-set entries carry.
//
// Each control derives from it (Control is the control itself) and brings what differs: how
// an item is inserted, navigated and read (insertItem, getParentItem, getItemText,
// getSelectedItem, GetItemData, expand, AddFolderStructure), and its own items.
#pragma once

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/common/VykSampleRecords.h"
#include "platform/host/VykContentsPluginIF.h"
#include "platform/toolkit/ZynMenuUtil.h"
#include "platform/windows/Menu.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/GlobalMemory.h"
#include "platform/windows/TreeCtrl.h"

#include "browsers/SampleFileTypes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using CVykContentsPluginArray = CTypedPtrArray<CPtrArray, CVykContentsPluginIF*>;

// How each control names no item and the tree's markers.
template <class ItemHandle>
struct SampleItemTraits;

template <>
struct SampleItemTraits<HTREEITEM> {
    static HTREEITEM none() { return nullptr; }
    static HTREEITEM root() { return TVI_ROOT; }
    static HTREEITEM first() { return TVI_FIRST; }
    static HTREEITEM last() { return TVI_LAST; }
    static bool isItem(HTREEITEM item) { return item && item != TVI_ROOT; }
};

// The combo box takes the tree's markers as list indexes that never name an item; -1 is none.
template <>
struct SampleItemTraits<int> {
    static int marker(HTREEITEM m) { return static_cast<int>(reinterpret_cast<std::intptr_t>(m)); }
    static int none() { return -1; }
    static int root() { return marker(TVI_ROOT); }
    static int first() { return marker(TVI_FIRST); }
    static int last() { return marker(TVI_LAST); }
    static bool isItem(int item) { return item >= 0; }
};

template <class Control, class ItemHandle>
class SampleItemModel {
public:
    using Traits = SampleItemTraits<ItemHandle>;

    void setPlugins(CVykContentsPluginArray* array) { plugins = array; }

    // The plug-ins' root items (the argument, when not null, replaces the plug-ins held),
    // each where its insertion record asks (first, or last), with the sub-folders of its
    // folder and its child items below it.
    void AddPluginItem(CVykContentsPluginArray* array) {
        if (array) plugins = array;
        if (!plugins) return;
        for (int i = 0; i < plugins->GetSize(); ++i) {
            CVykContentsPluginIF* plugin = plugins->GetAt(i);
            if (!plugin) continue;  // the host's array may hold gaps
            const CString title = plugin->getTitle();
            const DWORD key = plugin->getRootKey();
            const int position = plugin->getInsertionInfo().position;
            // The root marker has no parent item, so 4 goes first and 3 last, like 1 and 2.
            const bool first = position == CVykContentsInsertionInfo::POSITION_FIRST ||
                               position == CVykContentsInsertionInfo::POSITION_FIRST_OR_UNDER_PARENT;
            const ItemHandle item = self().insertItem(title, 6, 6 + selectedImageOffset, Traits::root(),
                                                first ? Traits::first() : Traits::last());
            if (!Traits::isItem(item)) continue;
            addPluginFolders(item, plugin, key, 100);
            self().expand(item);
        }
    }

    // Appends the folders an item stands for; parent is its parent (the root marker at the
    // top level). The first rule whose kept item is the item or its parent decides.
    void getFolderPath(ItemHandle item, ItemHandle parent, CStringArray& paths) {
        if (!Traits::isItem(item)) return;
        const bool topLevel = !Traits::isItem(parent);
        const ItemHandle grandparent = topLevel ? Traits::none() : self().getParentItem(parent);
        const CString base = getBase(item);
        auto matches = [&](ItemHandle kept) { return Traits::isItem(kept) && (kept == item || kept == parent); };
        auto childOf = [&](ItemHandle kept) { return !topLevel && kept == parent; };

        const std::pair<ItemHandle, const CString*> groups[] = {{group3Item, &sampleFolders.groupFolder3},
                                                          {group4Item, &sampleFolders.groupFolder4},
                                                          {group11Item, &sampleFolders.groupFolder11},
                                                          {type12Item, &sampleFolders.groupFolder12}};
        for (const auto& [kept, folder] : groups)
            if (matches(kept)) {
                if (childOf(kept)) appendWhenFolder(paths, concat_path(*folder, base));
                return;
            }
        if (matches(pictureRootItem)) {
            if (childOf(pictureRootItem)) {
                appendWhenFolder(paths, concat_path(sampleFolders.materialFolder, base));
                appendWhenFolder(paths, concat_path(sampleFolders.materialFolder3, base));
            }
            return;
        }
        if (Traits::isItem(themeRootItem) && grandparent == themeRootItem) {
            const auto* data = reinterpret_cast<const char16_t*>(self().GetItemData(item));
            if (data && isFolder(CString(data))) paths.Add(CString(data));
            return;
        }
        if (matches(gldRootItem)) {
            const int type = childOf(gldRootItem) ? gldTypeOfItem(item) : 0;
            // Answered even when missing: the tool makes its folders when it first saves.
            if (type) paths.Add(sampleFolders.gldMaterialFolder + CVykCommon::getProductSubFolder(type));
            return;
        }
        if (matches(manualItem)) {
            paths.Add(without_end_yen_mark(sampleFolders.manualFolder));
            return;
        }
        if (matches(galleryItem)) {
            paths.Add(without_end_yen_mark(sampleFolders.galleryFolder));
            return;
        }
        if (matches(group29Item)) {
            const CString sub = CVykCommon::getProductSubFolder(29);
            for (const CString* folder :
                 {&sampleFolders.materialFolder, &sampleFolders.materialFolder2, &sampleFolders.materialFolder3})
                appendWhenFolder(paths, concat_path(*folder, sub));
        }
    }

    // An item for each external material (of the file type, when not negative) at the top
    // level, with the sub-folders of its top folder below it. Built again, the control drops
    // the items' block of the earlier build.
    void AddExtItem(int fileType) {
        const int n = extMaterialTops.GetCount();
        if (n == 0) return;
        releaseExtItems();
        extItemsBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<std::size_t>(n) * sizeof(ItemHandle));
        extItems = extItemsBlock ? static_cast<ItemHandle*>(GlobalLock(extItemsBlock)) : nullptr;
        if (!extItems) return;
        // No item marks a material that is not shown (0 is an item of the combo box's list).
        std::fill(extItems, extItems + n, Traits::none());
        extItemCount = n;
        POSITION pn = extMaterialNames.GetHeadPosition();
        POSITION pt = extMaterialTops.GetHeadPosition();
        for (int i = 0; i < n && pn && pt; ++i) {
            const CString name = extMaterialNames.GetNext(pn);
            const CString top = extMaterialTops.GetNext(pt);
            if (name.IsEmpty() || top.IsEmpty()) continue;
            if (fileType >= 0) {
                CVykFileType::FileType type;
                if (!getExtMaterialFileType(name, top, type) || type != fileType) continue;
            }
            const ItemHandle item = self().insertItem(name, 6, 6 + selectedImageOffset, Traits::root(), Traits::last());
            extItems[i] = item;
            if (Traits::isItem(item)) self().AddFolderStructure(top, item, 100, false);
        }
    }

    // The folders of the selected item (the tree opens it); none without a selection.
    void getSelectedFolder(CStringArray& paths) {
        paths.RemoveAll();
        const ItemHandle item = self().getSelectedItem(true);
        if (!Traits::isItem(item)) return;
        const ItemHandle parent = self().getParentItem(item);
        getFolderPath(item, Traits::isItem(parent) ? parent : Traits::root(), paths);
    }
    // The same folders joined with ";", empty ones left out.
    void getSelectedFolder(CString& folders) {
        CStringArray paths;
        getSelectedFolder(paths);
        folders.Empty();
        for (int i = 0; i < paths.GetSize(); ++i) {
            if (paths[i].IsEmpty()) continue;
            if (!folders.IsEmpty()) folders += u";";
            folders += paths[i];
        }
    }

    // The product sub-folder an item's caption names.
    CString getBase(ItemHandle item) {
        return getSubFolderByName(self().getItemText(item), subFolderTitles, subFolderNames);
    }

protected:
    // The kept items absent; the user's external materials (none when their two lists do not
    // pair up) and the product's sample sub-folders read.
    SampleItemModel() {
        initItems();
        getExtMaterials(extMaterialNames, extMaterialTops);
        if (extMaterialNames.GetCount() != extMaterialTops.GetCount()) {
            extMaterialNames.RemoveAll();
            extMaterialTops.RemoveAll();
        }
        getProductSampleFolders(subFolderTitles, subFolderNames);
    }
    ~SampleItemModel() { releaseExtItems(); }
    SampleItemModel(const SampleItemModel&) = delete;
    SampleItemModel& operator=(const SampleItemModel&) = delete;

    // The external materials' block freed (the window's destruction and the destructor both
    // come here; a second call finds nothing).
    void releaseExtItems() {
        if (extItemsBlock) {
            GlobalUnlock(extItemsBlock);
            GlobalFree(extItemsBlock);
            extItemsBlock = nullptr;
        }
        extItems = nullptr;
        extItemCount = 0;
    }

    // Every kept item absent.
    void initItems() {
        for (ItemHandle* kept : {&group3Item, &pictureRootItem, &group4Item, &type12Item, &group11Item, &themeRootItem,
                           &manualItem, &gldRootItem, &group29Item, &galleryItem, &gldItem79, &gldItem80, &gldItem83,
                           &gldItem84, &gldItem85, &gldItem86, &gldItem87, &gldItem88, &gldItem89})
            *kept = Traits::none();
    }

    // The kept web-graphics item of a sub-folder type, and the type of a kept item (0).
    ItemHandle* gldItemOfType(int type) {
        switch (type) {
        case 79: return &gldItem79;
        case 80: return &gldItem80;
        case 83: return &gldItem83;
        case 84: return &gldItem84;
        case 85: return &gldItem85;
        case 86: return &gldItem86;
        case 87: return &gldItem87;
        case 88: return &gldItem88;
        case 89: return &gldItem89;
        default: return nullptr;
        }
    }
    int gldTypeOfItem(ItemHandle item) const {
        if (!Traits::isItem(item)) return 0;
        const std::pair<ItemHandle, int> items[] = {{gldItem79, 79}, {gldItem80, 80}, {gldItem83, 83},
                                              {gldItem84, 84}, {gldItem85, 85}, {gldItem86, 86},
                                              {gldItem87, 87}, {gldItem88, 88}, {gldItem89, 89}};
        for (const auto& [kept, type] : items)
            if (kept == item) return type;
        return 0;
    }

    // A theme-set entry's folder text, kept by the control for as long as its items live.
    const char16_t* keepFolderText(const CString& folder) {
        const std::size_t n = static_cast<std::size_t>(folder.GetLength());
        auto copy = std::make_unique<char16_t[]>(n + 2);
        std::memcpy(copy.get(), folder.GetString(), n * sizeof(char16_t));
        copy[n] = 0;
        themeSetData_.push_back(std::move(copy));
        return themeSetData_.back().get();
    }
    void releaseFolderTexts() { themeSetData_.clear(); }

    // The plug-in key of an item (the first pair naming it; 0), and the plug-in that owns it:
    // every plug-in is asked, the last that claims the key owns it.
    DWORD _getKeyFromItem(ItemHandle item) const {
        for (const PluginKey& pair : pluginKeys)
            if (pair.item == item) return pair.key;
        return 0;
    }
    CVykContentsPluginIF* _getPluginIFFromHItem(ItemHandle item, DWORD& key) const {
        if (!plugins) return nullptr;
        key = Traits::isItem(item) ? _getKeyFromItem(item) : 0;
        CVykContentsPluginIF* owner = nullptr;
        for (int i = 0; i < plugins->GetSize(); ++i) {
            CVykContentsPluginIF* plugin = plugins->GetAt(i);
            if (plugin && plugin->isOwnItem(key)) owner = plugin;
        }
        return owner;
    }
    // A plug-in item's key kept, the sub-folders of its folder (to the depth the plug-in
    // gives, else `depth`) and its child items, each the same way, added below it.
    void addPluginFolders(ItemHandle item, CVykContentsPluginIF* plugin, DWORD key, int depth) {
        pluginKeys.push_back({item, key});
        addPluginChildren(item, plugin, key, depth);
    }
    void addPluginChildren(ItemHandle item, CVykContentsPluginIF* plugin, DWORD key, int depth) {
        const CString folder = plugin->getItemFolder(key, &depth);
        if (!folder.IsEmpty()) self().AddFolderStructure(folder, item, depth, false);
        _addSubItem(item, plugin, key);
    }
    // The popup menu of the plug-in that owns the selected item, at a screen point ((0, 0) or
    // (-1, -1): at the selected item, where the control can tell its rectangle). A command
    // the plug-in handled calls handled(); one that asks for it refreshes the item's children.
    template <class Handled>
    void showPluginMenu(CPoint point, Handled handled) {
        Control& control = self();
        const ItemHandle item = control.getSelectedItem();
        DWORD key = 0;
        CVykContentsPluginIF* plugin = _getPluginIFFromHItem(item, key);
        if (!plugin || key == 0) return;
        if ((point.x == 0 && point.y == 0) || (point.x == -1 && point.y == -1)) {
            CRect rect;
            if (!control.getSelectedRect(rect)) return;
            point = rect.TopLeft();
            control.ClientToScreen(&point);
        }
        CUIntArray ids;
        plugin->getMenuCommands(key, &ids);
        if (ids.GetSize() == 0) return;
        CMenu menu;
        if (!menu.CreatePopupMenu()) return;
        CZynMenuUtil::appendCommands(menu, ids);
        const UINT command = static_cast<UINT>(
            menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, &control));
        if (command > 0) {
            bool refresh = false;
            if (plugin->execMenuCommand(key, command, &refresh)) handled();
            if (refresh) {
                control._clearSubItem(item);
                addPluginChildren(item, plugin, key, 10);
                control.expand(item);
            }
        }
        menu.DestroyMenu();
    }

    void _addSubItem(ItemHandle parent, CVykContentsPluginIF* plugin, DWORD key) {
        std::vector<CVykContentsChildItem> children;
        plugin->getChildItems(key, children);
        for (const CVykContentsChildItem& child : children) {
            const ItemHandle item = self().insertItem(child.caption, 6, 6 + selectedImageOffset, parent, Traits::last());
            if (!Traits::isItem(item)) continue;
            addPluginFolders(item, plugin, child.key, 100);
        }
    }

    CVykSampleFolder sampleFolders;
    CVykSampleString sampleNames;
    int selectedImageOffset = 0;
    CStringList subFolderNames;
    CStringList subFolderTitles;
    // The external materials: name and top folder of each, and the item shown for each (no
    // item for one not shown) in a locked moveable block.
    CStringList extMaterialTops;
    CStringList extMaterialNames;
    ItemHandle* extItems = nullptr;
    int extItemCount = 0;
    HGLOBAL extItemsBlock = nullptr;

    // The kept items; the combo box shows no gallery and no group 12.
    ItemHandle group3Item;
    ItemHandle pictureRootItem;
    ItemHandle group4Item;
    ItemHandle type12Item;
    ItemHandle group11Item;
    ItemHandle themeRootItem;
    ItemHandle manualItem;
    ItemHandle gldRootItem;
    ItemHandle group29Item;
    ItemHandle galleryItem;
    ItemHandle gldItem79;
    ItemHandle gldItem80;
    ItemHandle gldItem83;
    ItemHandle gldItem84;
    ItemHandle gldItem85;
    ItemHandle gldItem86;
    ItemHandle gldItem87;
    ItemHandle gldItem88;
    ItemHandle gldItem89;

    CVykContentsPluginArray* plugins = nullptr;
    struct PluginKey {
        ItemHandle item;
        DWORD key;
    };
    std::vector<PluginKey> pluginKeys;

private:
    Control& self() { return static_cast<Control&>(*this); }
    static void appendWhenFolder(CStringArray& paths, const CString& path) {
        if (isFolder(path)) paths.Add(path);
    }

    std::vector<std::unique_ptr<char16_t[]>> themeSetData_;
};
