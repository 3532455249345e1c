// The material tree's answers about items: the folders an item stands for, the item of a
// folder, the plug-in of an item, the site and template folders, and the selection.
#include "browsers/VykSampleTreeCtrl.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/site/ZynSiteMgr.h"

namespace {

// Ignores case and an end mark, so "C:/Art/" and "c:/art" count as the same folder.
bool sameFolder(const CString& a, const CString& b) {
    return without_end_yen_mark(a).CompareNoCase(without_end_yen_mark(b)) == 0;
}

}  // namespace

// ---- Folders of items (the rules are the model's, SampleItemModel.h).

CString CVykSampleTreeCtrl::GetFolderFromHItem(HTREEITEM item) {
    ContentsListType kind = CONTENTS_LIST_OTHER;
    return _getFolderFromHItem(item, kind);
}

// Climbs from the item to the nearest ancestor with a folder of its own, collecting captions on
// the way. With "b" under "a" under an external item for "D:/pics", relative grows from "b" to
// "a/b" and the result is "D:/pics/a/b". kind changes only where a plug-in is met, even if that
// plug-in names no folder.
CString CVykSampleTreeCtrl::_getFolderFromHItem(HTREEITEM item, ContentsListType& kind) {
    CString relative;
    for (HTREEITEM at = item; at; at = GetParentItem(at)) {
        CString base;
        bool ext = false;
        for (int i = 0; i < extItemCount && extItems; ++i)
            if (extItems[i] == at) {
                // extItems and extMaterialTops are matched by index and must keep the same order.
                POSITION p = extMaterialTops.FindIndex(i);
                if (p) base = extMaterialTops.GetAt(p);
                // Set even when no folder was found, so an external item is not also looked up as
                // a plug-in item; the climb just goes on.
                ext = true;
                break;
            }
        if (!ext) {
            DWORD key = 0;
            if (CVykContentsPluginIF* plugin = _getPluginIFFromHItem(at, key)) {
                int depth = 0;
                base = plugin->getItemFolder(key, &depth);
                kind = static_cast<ContentsListType>(plugin->getItemKind(key));
            }
        }
        if (!base.IsEmpty()) {
            // A separator is added only when captions follow; the base folder alone is returned
            // unchanged.
            if (!relative.IsEmpty() && !endsWithSeparator(base.GetString())) base += u"/";
            return base + relative;
        }
        CString text = GetItemText(at);
        if (!relative.IsEmpty()) text += u"/";
        relative = text + relative;
    }
    // The empty result lets DrawContents go on to the gallery or to a plug-in's own files.
    return CString();
}

CString CVykSampleTreeCtrl::MakePathFromItem(HTREEITEM item) {
    if (!item) return CString();
    CString path = GetItemText(item);
    // Stops below the gallery item, so its caption is not part of the path. An item outside the
    // gallery gets the captions up to its top-level ancestor.
    for (HTREEITEM at = GetParentItem(item); at && at != galleryItem; at = GetParentItem(at))
        path = GetItemText(at) + u"/" + path;
    return path;
}

// The result decides whether folder may be used: with the gallery displayed, folder is written
// even when the selection lies elsewhere. Without the gallery it is left untouched.
bool CVykSampleTreeCtrl::isMyGallerySelected(CString& folder) const {
    if (!galleryDisplayed) return false;
    HTREEITEM selected = GetSelectedItem();
    CString relative;
    bool inGallery = false;
    if (selected && selected == galleryItem) {
        inGallery = true;
    } else if (selected) {
        relative = GetItemText(selected);
        for (HTREEITEM at = GetParentItem(selected); at; at = GetParentItem(at)) {
            if (at == galleryItem) {
                inGallery = true;
                break;
            }
            relative = GetItemText(at) + u"/" + relative;
        }
    }
    folder = without_end_yen_mark(sampleFolders.galleryFolder + relative);
    return inGallery;
}

// Checks start itself, then, with recurse, its descendants depth first. TVI_ROOT is no real item,
// so it is not compared and only leads to the top-level items. A null start finds nothing.
HTREEITEM CVykSampleTreeCtrl::_getFolderItem(const CString& folder, HTREEITEM start, bool recurse) {
    if (start && start != TVI_ROOT) {
        HTREEITEM parent = GetParentItem(start);
        CStringArray paths;
        getFolderPath(start, parent ? parent : TVI_ROOT, paths);
        // One item may stand for several folders; a match with any of them is enough.
        for (int i = 0; i < paths.GetSize(); ++i)
            if (sameFolder(paths[i], folder)) return start;
    }
    if (recurse) {
        HTREEITEM child = start == TVI_ROOT ? GetRootItem() : (start ? GetChildItem(start) : nullptr);
        for (; child; child = GetNextSiblingItem(child))
            if (HTREEITEM found = _getFolderItem(folder, child, true)) return found;
    }
    return nullptr;
}

bool CVykSampleTreeCtrl::showMaterialFolder(const CString& folder) {
    // The current selection is tried first, so it stays selected when another item stands for the
    // same folder.
    HTREEITEM item = _getFolderItem(folder, GetSelectedItem(), false);
    if (!item) item = _getFolderItem(folder, TVI_ROOT, true);
    if (!item) return false;
    Expand(item, TVE_EXPAND);
    return Select(item, TVGN_CARET) != FALSE;
}

// ---- Plug-ins of items.

CVykContentsPluginIF* CVykSampleTreeCtrl::GetPluginIFFromHItem(HTREEITEM item) {
    DWORD key = 0;
    return _getPluginIFFromHItem(item, key);
}

// ---- Site and templates.

CString CVykSampleTreeCtrl::GetCurrentSITEFolder() {
    CString folder = ZynSiteMgr::getSiteFolder();
    // When is_net accepts the site folder, materialFolder takes its place, and that replacement is
    // also what siteFolder remembers.
    if (is_net(folder.GetString())) folder = sampleFolders.materialFolder;
    siteFolder = folder;
    return folder;
}

// Compares whole paths without regard to case, but unlike sameFolder it does not remove an end
// mark, so the folder must be written as the stored one is.
bool CVykSampleTreeCtrl::IsSampleTemplate(const CString& folder) const {
    CString f = folder;
    f.TrimLeft();
    if (f.IsEmpty()) return false;  // an emptied field names no folder
    for (const CString* known : {&sampleFolders.materialFolder, &sampleFolders.soundFolder, &sampleFolders.scriptFolder,
                                 &sampleFolders.appletFolder, &sampleFolders.materialFolder2, &sampleFolders.sampleRoot,
                                 &sampleFolders.templateFolder})
        if (f.CompareNoCase(*known) == 0) return true;
    return false;
}

CString CVykSampleTreeCtrl::ExpandTemplateFolder(const CString& name) {
    CString n = name;
    n.TrimLeft();
    // Any name other than the picture name, ignoring case and leading blanks, leads to
    // templateFolder.
    return n.CompareNoCase(sampleNames.pictureName) == 0 ? sampleFolders.materialFolder2 : sampleFolders.templateFolder;
}

// ---- Selection.

void CVykSampleTreeCtrl::initSelection(CVykFileType::FileType type) {
    // Read before Expand and Select, which can scroll the tree; it is the last resort at the end.
    HTREEITEM firstVisible = GetFirstVisibleItem();
    if (gldRootItem) Expand(gldRootItem, TVE_EXPAND);
    // The item used last wins over the requested type, and the choice by type runs only if it is
    // missing or cannot be selected.
    bool selected = lastUsedItem && Select(lastUsedItem, TVGN_CARET);
    if (!selected) {
        HTREEITEM target = nullptr;
        // The gallery stands in for a missing target. Cases that clear fallback go straight to the
        // first visible item instead.
        HTREEITEM fallback = galleryItem;
        auto firstChildOr = [&](HTREEITEM group) {
            HTREEITEM child = GetChildItem(group);
            return child ? child : group;
        };
        switch (type) {
        case CVykFileType::Picture:
            // group4Item is preferred to group11Item, and a group without children is selected
            // itself.
            if (group4Item) target = firstChildOr(group4Item);
            else if (group11Item) target = firstChildOr(group11Item);
            else target = nullptr;
            if (group4Item || group11Item) fallback = nullptr;
            break;
        case CVykFileType::Group29Picture: target = group29Item; break;
        case CVykFileType::Sound: target = soundItem; break;
        case CVykFileType::StyleSheet: target = cssItem; break;
        case CVykFileType::GldPicture: target = gldRootItem; fallback = nullptr; break;
        case CVykFileType::Group11Picture:
            if (group11Item) {
                // Unlike the Picture case, an empty group is not selected itself: target and
                // fallback are then both null and the first visible item is taken.
                target = GetChildItem(group11Item);
                fallback = nullptr;
            }
            break;
        case CVykFileType::GalleryPicture: break;
        case CVykFileType::Type8Picture: target = type8Item; break;
        case CVykFileType::Type10Picture: target = type10Item; break;
        case CVykFileType::Script: target = scriptItem; break;
        case CVykFileType::Applet: target = appletItem; fallback = nullptr; break;
        case CVykFileType::HtmlLayout: target = htmlLayoutItem; fallback = nullptr; break;
        case CVykFileType::Type12Picture: target = type12Item; break;
        case CVykFileType::Gld85Picture: target = gldItem85; break;
        case CVykFileType::Gld80Picture: target = gldItem80; break;
        case CVykFileType::Gld79Picture: target = gldItem79; break;
        case CVykFileType::CssLayout:
            // Follows first children down to the deepest one. If cssLayoutItem has no child,
            // target is cleared again and the group is not selected.
            for (HTREEITEM at = cssLayoutItem; at; at = GetChildItem(at)) target = at;
            if (target == cssLayoutItem) target = nullptr;
            fallback = nullptr;
            break;
        default: fallback = nullptr; break;
        }
        HTREEITEM pick = target ? target : fallback;
        if (pick) selected = Select(pick, TVGN_CARET) != FALSE;
    }
    if (!selected && firstVisible) Select(firstVisible, TVGN_CARET);
}

// Tells whether the tree can offer something for the type; the gallery alone is enough for each
// type tested here. The picture types listed first look at the picture root, not at their own
// group, so initSelection may still need its fallback. Types not listed pass untested.
bool CVykSampleTreeCtrl::checkValid(CVykFileType::FileType type) const {
    switch (type) {
    case CVykFileType::Picture:
    case CVykFileType::Group29Picture:
    case CVykFileType::Group11Picture:
    case CVykFileType::GalleryPicture:
    case CVykFileType::Type8Picture:
    case CVykFileType::Type10Picture:
    case CVykFileType::Type12Picture: return pictureRootItem || galleryItem;
    case CVykFileType::Sound: return soundItem || galleryItem;
    case CVykFileType::StyleSheet: return cssItem || galleryItem;
    case CVykFileType::Gld85Picture: return gldItem85 || galleryItem;
    case CVykFileType::Gld80Picture: return gldItem80 || galleryItem;
    case CVykFileType::Gld79Picture: return gldItem79 || galleryItem;
    default: return true;
    }
}

void CVykSampleTreeCtrl::selectItem() {
    if (GetCount() == 1) return;
    // If group4Item exists but has no children, the selection stays as it is; group29Item is not
    // tried.
    if (group4Item) {
        if (HTREEITEM child = GetChildItem(group4Item)) Select(child, TVGN_CARET);
    } else if (group29Item) {
        Select(group29Item, TVGN_CARET);
    }
}

void CVykSampleTreeCtrl::selectItem(const CString& text, const CString& parentText) {
    selectItem(text, parentText, GetRootItem());
}

// Searches depth first, an item before its children and those before its next sibling, and selects
// the first match. Both captions must match exactly, including case.
bool CVykSampleTreeCtrl::selectItem(const CString& text, const CString& parentText, HTREEITEM start) {
    for (HTREEITEM at = start; at; at = GetNextSiblingItem(at)) {
        HTREEITEM parent = GetParentItem(at);
        // A top-level item has an empty parent caption, so an empty parentText finds top-level
        // items.
        const CString levelParent = parent ? GetItemText(parent) : CString();
        if (GetItemText(at) == text && levelParent == parentText) {
            Select(at, TVGN_CARET);
            return true;
        }
        if (HTREEITEM child = GetChildItem(at))
            if (selectItem(text, parentText, child)) return true;
    }
    return false;
}

CString CVykSampleTreeCtrl::getSelectedItemText() {
    HTREEITEM item = GetSelectedItem();
    return item ? GetItemText(item) : CString();
}

// Gives an empty string for no selection and for a top-level item. Together with
// getSelectedItemText it yields the pair of captions that selectItem searches for.
CString CVykSampleTreeCtrl::getSelectedParentItemText() {
    HTREEITEM item = GetSelectedItem();
    HTREEITEM parent = item ? GetParentItem(item) : nullptr;
    return parent ? GetItemText(parent) : CString();
}
