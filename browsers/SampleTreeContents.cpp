// The material tree's contents: the files of the selected item, the picture filter, the
// file records of the contents view; and its interaction: the plug-ins' popup menu from
// the mouse or the keyboard, and the release of its data when the window goes.
#include "browsers/VykSampleTreeCtrl.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/host/ContentsIF.h"
#include "platform/image/picoImage.h"
#include "platform/scriptdata/CZynContXmlStrData.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ZynMenuUtil.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"

#include <cstring>

// Turns the selected tree item into a list of file paths and a row of the type combo, then lets
// other methods narrow those paths or build records from them. DrawContents refills fileList,
// GetSelectedImageFileType copies and filters it, and MakeFileInfoList packs the records for given
// paths into one global memory block. fileInfoList points into that block, so resetHCont drops
// both together, and DrawContents calls it at the start of each run. The mouse and keyboard
// handlers end in _showPopupMenu, and OnDestroy frees the item data while the window still exists.
BEGIN_MESSAGE_MAP(CVykSampleTreeCtrl, CTreeCtrl)
    ON_WM_DESTROY()
    ON_WM_SYSKEYDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// The listings of DrawContents, into one list.
struct Collector {
    // Held by reference: the listings of one run gather in the caller's list, which must outlive
    // the collector.
    CStringList& out;
    bool sorted;

    void list(const CString& folder) const { enumFiles(out, folder, sorted); }
    // The folder, then each of its sub-folders at any depth.
    void deep(const CString& folder) const {
        // A path that is no folder adds nothing here, whereas subFoldersFirst still passes it to
        // list().
        if (!isFolder(folder)) return;
        list(folder);
        CStringList subs;
        enumSubFolders(folder, subs, true);
        for (POSITION p = subs.GetHeadPosition(); p;) list(subs.GetNext(p));
    }
    // Each sub-folder at any depth, then the folder itself.
    void subFoldersFirst(const CString& folder) const {
        if (isFolder(folder)) {
            CStringList subs;
            enumSubFolders(folder, subs, true);
            for (POSITION p = subs.GetHeadPosition(); p;) list(subs.GetNext(p));
        }
        list(folder);
    }
};

}  // namespace

// Tries the item groups in a fixed order and returns at the first match, so moving a block changes
// which rule wins. The two unnamed parameters are ignored: paths go to the member fileList.
// typeIndex receives a combo position from combopos, not a kind.
void CVykSampleTreeCtrl::DrawContents(int, CStringList&, int& typeIndex, bool sorted, CVykContentsIF* contents) {
    HTREEITEM sel = getSelectedItem(true);
    HTREEITEM parent = sel ? GetParentItem(sel) : nullptr;
    HTREEITEM grandparent = parent ? GetParentItem(parent) : nullptr;
    fileList.RemoveAll();
    resetHCont();
    const Collector collect{fileList, sorted};
    // A group the tree does not hold is null, and so is the parent of a top-level item. Without
    // the test of kept, those two nulls would compare equal and pick the wrong group.
    auto matches = [&](HTREEITEM kept) { return kept && (kept == sel || kept == parent); };

    const std::pair<HTREEITEM, const CString*> groups[] = {{group3Item, &sampleFolders.groupFolder3},
                                                           {group4Item, &sampleFolders.groupFolder4},
                                                           {group11Item, &sampleFolders.groupFolder11},
                                                           {type12Item, &sampleFolders.groupFolder12}};
    for (const auto& [kept, folder] : groups)
        if (matches(kept)) {
            // A child of the group is looked up in the group's own folder; the group item itself
            // is looked up under materialFolder.
            const CString& root = parent == kept ? *folder : sampleFolders.materialFolder;
            collect.deep(concat_path(root, getBase(sel)));
            typeIndex = combopos(SAMPLE_KIND_PICTURE);
            return;
        }
    auto threeMaterialFolders = [&](const CString& base) {
        collect.deep(concat_path(sampleFolders.materialFolder, base));
        collect.deep(concat_path(sampleFolders.materialFolder2, base));
        // The third folder lists its sub-folders before its own files, the reverse of the two
        // above, so the order of these calls shapes the order of the list.
        collect.subFoldersFirst(concat_path(sampleFolders.materialFolder3, base));
    };
    if (matches(pictureRootItem)) {
        // The root itself lists no files but still switches the combo to pictures.
        if (sel != pictureRootItem) threeMaterialFolders(getBase(sel));
        typeIndex = combopos(SAMPLE_KIND_PICTURE);
        return;
    }
    if (matches(group29Item)) {
        threeMaterialFolders(CVykCommon::getProductSubFolder(29));
        typeIndex = combopos(SAMPLE_KIND_PICTURE);
        return;
    }
    // Applies just two levels below the theme root, where the item data is read as a pointer to
    // folder text. A null pointer gives an empty folder.
    if (themeRootItem && grandparent == themeRootItem) {
        const auto* data = reinterpret_cast<const char16_t*>(GetItemData(sel));
        CString folder = data ? CString(data) : CString();
        const CString bare = without_end_yen_mark(folder);
        CString head;
        // The comparison ignores case, so a folder ending in "Layout" counts too. Such a folder is
        // listed without its sub-folders and shown as previewed HTML; other theme folders are
        // listed at any depth as pictures.
        if (splitPathTail(bare, head).CompareNoCase(u"layout") == 0) {
            collect.list(folder);
            typeIndex = combopos(SAMPLE_KIND_PREVIEWED_HTML);
        } else {
            collect.deep(folder);
            typeIndex = combopos(SAMPLE_KIND_PICTURE);
        }
        return;
    }
    if (matches(gldRootItem)) {
        if (sel == gldRootItem) return;  // the group lists nothing and keeps the kind
        // Type 0 means that the item has no type: nothing is listed, yet the kind below is still
        // set. The two parts are joined by plain +, with no separator added here.
        if (const int type = gldTypeOfItem(sel))
            collect.subFoldersFirst(sampleFolders.gldMaterialFolder + CVykCommon::getProductSubFolder(type));
        typeIndex = combopos(SAMPLE_KIND_PICTURE);
        return;
    }
    const std::tuple<HTREEITEM, const CString*, int> singles[] = {
        {soundItem, &sampleFolders.soundFolder, SAMPLE_KIND_SOUND},
        {scriptItem, &sampleFolders.scriptFolder, SAMPLE_KIND_SCRIPT},
        {appletItem, &sampleFolders.appletFolder, SAMPLE_KIND_APPLET},
        {cssItem, &sampleFolders.cssFolder, SAMPLE_KIND_CSS}};
    // A child of one of these items lists the same folder as the item itself.
    for (const auto& [kept, folder, kind] : singles)
        if (matches(kept)) {
            collect.list(*folder);
            typeIndex = combopos(kind);
            return;
        }
    if (matches(manualItem)) {
        collect.subFoldersFirst(sampleFolders.manualFolder);
        typeIndex = combopos(SAMPLE_KIND_OTHER);
        return;
    }
    for (const auto& [kept, layouts] : {std::pair<HTREEITEM, const CString*>{htmlLayoutItem, &sampleFolders.htmlLayoutFolder},
                                        std::pair<HTREEITEM, const CString*>{cssLayoutItem, &sampleFolders.cssLayoutFolder}}) {
        // Layout trees are matched one level deeper than the other groups: the item, its children
        // and its grandchildren.
        if (!kept || !(kept == sel || kept == parent || kept == grandparent)) continue;
        // The folder a caption stands for in folder X: its laymap.xml read backwards.
        auto folderName = [&](const CString& caption, const CString& in) {
            CZynContXmlStrData map(concat_path(in, u"laymap.xml"));
            // When the map gives no name for the caption, the caption itself serves as the folder
            // name.
            CString name = _getLayoutFolderName(&map, caption, false);
            return name.IsEmpty() ? caption : name;
        };
        CString folder = *layouts;
        if (sel == kept) {
            folder = *layouts;
        } else if (parent == kept) {
            folder = concat_path(*layouts, folderName(GetItemText(sel), *layouts));
        } else {
            // Each level has its own map, so the parent's folder must be resolved first; the
            // laymap.xml inside it then translates the selected caption.
            const CString p = concat_path(*layouts, folderName(GetItemText(parent), *layouts));
            folder = concat_path(p, folderName(GetItemText(sel), p));
        }
        collect.list(folder);
        typeIndex = combopos(SAMPLE_KIND_PREVIEWED_HTML);
        return;
    }

    // Plug-in items, external materials, the gallery and everything else.
    ContentsListType kind = CONTENTS_LIST_OTHER;
    CString folder = _getFolderFromHItem(sel, kind);
    DWORD key = 0;
    CVykContentsPluginIF* plugin = _getPluginIFFromHItem(sel, key);
    // _getFolderFromHItem sets kind when it meets a plug-in on its way up. With no folder found,
    // the plug-in of the selected item decides the kind instead.
    if (folder.IsEmpty() && plugin) kind = static_cast<ContentsListType>(plugin->getItemKind(key));
    typeIndex = combopos(fileKindOfContentsListType(kind));
    if (folder.IsEmpty() && !plugin && galleryItem) {
        if (contents) contents->setFlag(true);
        folder = sampleFolders.galleryFolder;
        if (sel == galleryItem) {
            // Selecting the gallery rebuilds its subtree. The old children are deleted first, so
            // handles to them kept elsewhere are no longer valid afterwards.
            _clearSubItem(galleryItem);
            AddFolderStructure(sampleFolders.galleryFolder, galleryItem, 100, false);
        } else {
            folder = sampleFolders.galleryFolder + MakePathFromItem(sel);
        }
    }
    if (folder.IsEmpty() && plugin) {
        const COptionEngineer* options = COptionEngineer::getInstance();
        // Becomes 0 just when the options exist and hold 0; without an options object it is 1.
        const BYTE imagesOnly = options && options->contentsImagesOnly == 0 ? 0 : 1;
        int depth = 0;
        folder = plugin->getItemFolder(key, &depth);
        // A plug-in without a folder fills fileList itself, and the return keeps the empty folder
        // from reaching the listing below.
        if (folder.IsEmpty()) {
            plugin->getItemFiles(&fileList, key, imagesOnly, 1);
            return;
        }
    }
    collect.list(folder);
}

// Appends the paths of the last DrawContents to files, then filters the whole list, including
// entries the caller had put there before. Types that are not pictures are copied unfiltered.
void CVykSampleTreeCtrl::GetSelectedImageFileType(CStringList& files, int filterIndex, CVykFileType::FileType type) {
    for (POSITION p = fileList.GetHeadPosition(); p;) files.AddTail(fileList.GetNext(p));
    if (!CVykFileType::isPictureType(type)) return;
    const int format = imageFilterFormat(filterIndex);
    if (format <= 0) return;  // every picture, all files, or no such row
    for (POSITION p = files.GetHeadPosition(); p;) {
        // GetNext moves p on before the entry can be removed, so the loop does not continue from a
        // deleted node.
        POSITION at = p;
        const CString& path = files.GetNext(p);
        if (picoUtils::get_fileformat(path.GetString()) != format) files.RemoveAt(at);
    }
}

// A kept block stays locked, because fileInfoList holds raw pointers into it; hence the unlock
// before the free. RemoveAll drops the pointers without deleting objects, since the records lived
// inside the block.
void CVykSampleTreeCtrl::resetHCont() {
    if (fileInfoBlock) {
        GlobalUnlock(fileInfoBlock);
        GlobalFree(fileInfoBlock);
        fileInfoBlock = nullptr;
    }
    fileInfoList.RemoveAll();
}

// With reset, or with no block yet, the records are built directly. Otherwise the new ones are
// joined to the old, and a failure on that path returns with the old records still usable.
void CVykSampleTreeCtrl::MakeFileInfoList(CStringList& paths, bool reset) {
    if (reset) resetHCont();
    if (!fileInfoBlock) {
        makeSampleFileInfoList(fileInfoList, paths, &fileInfoBlock);
        return;
    }
    // Records kept: one new block holds the old records, then the new ones, so the list
    // never points into a block that is gone and no block is left behind.
    CObList added;
    HGLOBAL addedBlock = nullptr;
    makeSampleFileInfoList(added, paths, &addedBlock);
    if (!addedBlock) return;
    const std::size_t oldBytes = GlobalSize(fileInfoBlock);
    const std::size_t newBytes = GlobalSize(addedBlock);
    HGLOBAL joined = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, oldBytes + newBytes);
    auto* bytes = joined ? static_cast<unsigned char*>(GlobalLock(joined)) : nullptr;
    if (!bytes) {
        if (joined) GlobalFree(joined);
        GlobalUnlock(addedBlock);
        GlobalFree(addedBlock);
        return;
    }
    std::memcpy(bytes, GlobalLock(fileInfoBlock), oldBytes);
    GlobalUnlock(fileInfoBlock);
    std::memcpy(bytes + oldBytes, GlobalLock(addedBlock), newBytes);
    GlobalUnlock(addedBlock);
    // The second unlock balances the lock that makeSampleFileInfoList left on the block; the first
    // balanced the one taken for the copy.
    GlobalUnlock(addedBlock);
    GlobalFree(addedBlock);
    // The old block goes only after both copies are done. The joined block stays locked, as the
    // next resetHCont expects.
    resetHCont();
    fileInfoBlock = joined;
    const std::size_t count = (oldBytes + newBytes) / sizeof(SAMPLE_FILE_INFO);
    for (std::size_t i = 0; i < count; ++i)
        fileInfoList.AddTail(reinterpret_cast<CObject*>(bytes + i * sizeof(SAMPLE_FILE_INFO)));
}

// ---- The plug-ins' popup menu.

void CVykSampleTreeCtrl::_clearSubItem(HTREEITEM item) {
    for (HTREEITEM child = GetChildItem(item); child;) {
        // Fetched before DeleteItem, after which child is no longer a valid handle.
        HTREEITEM next = GetNextSiblingItem(child);
        // The pairs of the child and of everything below it go before the items do.
        std::vector<HTREEITEM> doomed{child};
        // The vector grows while it is walked, hence the index instead of iterators. For child A
        // with children B and C, and D under B, it becomes A, B, C, D.
        for (std::size_t i = 0; i < doomed.size(); ++i)
            for (HTREEITEM c = GetChildItem(doomed[i]); c; c = GetNextSiblingItem(c)) doomed.push_back(c);
        std::erase_if(pluginKeys, [&](const PluginKey& pair) {
            return std::find(doomed.begin(), doomed.end(), pair.item) != doomed.end();
        });
        DeleteItem(child);
        child = next;
    }
}

// The callback uses SendMessage, so the parent has handled the command before the callback
// returns.
void CVykSampleTreeCtrl::_showPopupMenu(CPoint point) {
    showPluginMenu(point, [this] {
        if (CWnd* owner = GetParent()) owner->SendMessage(WM_COMMAND, kPluginCommandDone, 0);
    });
}

void CVykSampleTreeCtrl::OnRButtonDown(UINT, CPoint point) {
    Default();
    // The points (0,0) and (-1,-1) are not hit-tested, so the current selection stays. Any other
    // point on an item selects it first, and the menu then concerns the item under the mouse.
    if (!((point.x == 0 && point.y == 0) || (point.x == -1 && point.y == -1)))
        if (HTREEITEM hit = HitTest(point)) Select(hit, TVGN_CARET);
    CRect rect;
    // The rectangle and the point are both in client coordinates here; only the menu needs screen
    // coordinates. A click outside the selected item's rectangle opens no menu.
    if (getSelectedRect(rect) && rect.PtInRect(point)) {
        ClientToScreen(&point);
        _showPopupMenu(point);
    }
}

void CVykSampleTreeCtrl::OnContextMenu(CWnd*, CPoint point) {
    Default();
    // WM_CONTEXTMENU already delivers screen coordinates, or (-1,-1) from the keyboard, so nothing
    // is converted.
    _showPopupMenu(point);
}

void CVykSampleTreeCtrl::OnSysKeyDown(UINT key, UINT, UINT) {
    // A negative GetKeyState means that Shift is down. The pair is handled completely here and
    // does not reach Default(); (-1,-1) tells the menu that there is no mouse position.
    if (key == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        _showPopupMenu(CPoint(-1, -1));
        return;
    }
    Default();
}

void CVykSampleTreeCtrl::OnDestroy() {
    // Must come before the base handler, while the items can still be reached.
    releaseItemData();
    CTreeCtrl::OnDestroy();
}
