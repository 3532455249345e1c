// The material combo box: navigation by indent, insertion that keeps held indexes right,
// the building of its items, the folders of its entries and the plug-ins' popup menu.
#include "browsers/VykSampleComboBox.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/files/FolderListing.h"
#include "platform/scriptdata/CZynContXmlStrData.h"
#include "platform/scriptdata/CZynThemeXmlData.h"
#include "platform/toolkit/ZynMenuUtil.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"

#include <algorithm>
#include <cstring>

// Presents a tree of material folders in a flat combo box: rows stand in depth-first order, and
// the indent alone tells parent from child. insertItem works out a row's position from those
// indents, and building the list goes through it. Members that remember row numbers are corrected
// after every insertion and deletion made through insertItem and deleteItemAt, so rows have to be
// added and removed by these two. While rows are added, their folders are compared with the last
// used folder, which is loaded at construction.
IMPLEMENT_DYNAMIC(CVykSampleComboBox, CComboBoxEx)

BEGIN_MESSAGE_MAP(CVykSampleComboBox, CComboBoxEx)
    ON_WM_CONTEXTMENU()
    ON_WM_RBUTTONDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

const int CVykSampleComboBox::ROOT = SampleItemTraits<int>::root();
const int CVykSampleComboBox::FIRST = SampleItemTraits<int>::first();
const int CVykSampleComboBox::LAST = SampleItemTraits<int>::last();

namespace {

// Hints are kept newest first, and the ninth pushes out the oldest. Losing one costs only a longer
// scan in insertItem.
constexpr std::size_t kMaxAppendHints = 8;

CString caption(UINT id) { return ZynResources::getString(id); }

}  // namespace

CVykSampleComboBox::CVykSampleComboBox() {
    // Loaded before any row exists, because insertItem compares each new row's folder with it.
    loadLastUsedFolder(CVykCommon::getHKCUDedazorContentsMgr() + u"\\SampleComboBox", CVykFileType::Picture);
}

CVykSampleComboBox::~CVykSampleComboBox() { releaseItemData(); }

// Runs from OnDestroy and again from the destructor, so both releases have to tolerate a second
// call.
void CVykSampleComboBox::releaseItemData() {
    releaseFolderTexts();
    releaseExtItems();
}

// ---- Held indexes.

std::vector<int*> CVykSampleComboBox::heldIndexes() {
    // Collects the address of each stored row number. A new member that holds a row number has to
    // be added here, or it will point to the wrong row after the next insertion above it. The
    // pointers reach into pluginKeys and appendHints_, so they are good only until those
    // containers change.
    std::vector<int*> held{&group4Item, &group11Item, &pictureRootItem, &gldRootItem, &group3Item, &themeRootItem,
                           &group29Item, &manualItem, &gldItem79, &gldItem80, &gldItem83, &gldItem84,
                           &gldItem85, &gldItem86, &gldItem87, &gldItem88, &gldItem89};
    // lastUsedItem rests at 0 when nothing was found, which is also a real row number; without the
    // flag it would be shifted as if it meant the first row.
    if (lastUsedFound_) held.push_back(&lastUsedItem);
    for (int i = 0; i < extItemCount && extItems; ++i) held.push_back(&extItems[i]);
    for (PluginKey& pair : pluginKeys) held.push_back(&pair.item);
    for (AppendHint& hint : appendHints_) {
        held.push_back(&hint.parent);
        held.push_back(&hint.lastChild);
    }
    return held;
}

// Called after the control has taken the new row. For an insertion at 5, a held 5 becomes 6, while
// 4 and an unset -1 stay as they are.
void CVykSampleComboBox::shiftForInsertion(int at) {
    for (int* index : heldIndexes())
        if (*index >= at) ++*index;
}

void CVykSampleComboBox::shiftForDeletion(int at) {
    for (int* index : heldIndexes()) {
        // For a deletion at 5, a held 5 becomes -1 and a held 7 becomes 6.
        if (*index == at) *index = -1;
        else if (*index > at) --*index;
    }
    // Erasing waits until the loop is over, because the loop works through pointers into this
    // container.
    std::erase_if(pluginKeys, [](const PluginKey& pair) { return pair.item < 0; });
    if (lastUsedFound_ && lastUsedItem < 0) {
        lastUsedItem = 0;
        lastUsedFound_ = false;
    }
    // A hint may have lost its parent or its last child, so all are dropped; the next append scans
    // the children again and makes a new one.
    appendHints_.clear();
}

void CVykSampleComboBox::deleteItemAt(int index) {
    // Held numbers are shifted only if the control really removed the row. Just this one row goes:
    // its children stay unless _clearSubItem was called before.
    if (index < 0 || DeleteItem(index) < 0) return;
    shiftForDeletion(index);
}

// ---- Navigation by indent.

int CVykSampleComboBox::_getItemIndent(int item) {
    // A ComboBoxEx takes item -1 to mean its edit box, so negative numbers are stopped here. The
    // result -1 lies below every real level and ends the scans in the navigation methods.
    if (item < 0) return -1;
    COMBOBOXEXITEM it;
    it.mask = CBEIF_INDENT;
    it.iItem = item;
    return GetItem(&it) ? it.iIndent : -1;
}

void CVykSampleComboBox::expand(int) {}
int CVykSampleComboBox::getRootItem() { return 0; }

// Looks for the first deeper row before the branch ends. With indents 0, 1, 2, 1, 0 in rows 0 to
// 4, the child of row 0 is row 1, and row 3 has none because row 4 is already back at a lower
// level.
int CVykSampleComboBox::getChildItem(int item) {
    const int n = GetCount();
    if (item == ROOT) return n > 0 ? 0 : -1;
    const int d = _getItemIndent(item);
    if (d < 0) return -1;
    for (int j = item + 1; j < n; ++j) {
        const int dj = _getItemIndent(j);
        if (dj == d + 1) return j;
        if (dj <= d) return -1;
    }
    return -1;
}

// Deeper rows are passed over, and a shallower one means the parent's branch has ended. With
// indents 0, 1, 2, 1, 0, row 1 is followed by row 3, and row 3 by nothing.
int CVykSampleComboBox::getNextSiblingItem(int item) {
    const int d = _getItemIndent(item);
    if (d < 0) return -1;
    for (int j = item + 1, n = GetCount(); j < n; ++j) {
        const int dj = _getItemIndent(j);
        if (dj == d) return j;
        if (dj < d) return -1;
    }
    return -1;
}

// The same scan upwards: in that example row 4 leads back past rows 3, 2 and 1 to row 0.
int CVykSampleComboBox::getPrevSiblingItem(int item) {
    const int d = _getItemIndent(item);
    if (d < 0) return -1;
    for (int j = item - 1; j >= 0; --j) {
        const int dj = _getItemIndent(j);
        if (dj == d) return j;
        if (dj < d) return -1;
    }
    return -1;
}

int CVykSampleComboBox::getParentItem(int item) {
    const int d = _getItemIndent(item);
    // A top-level row has no parent row and yields -1, not ROOT; _getFolderItem makes that
    // translation before it asks for folder paths.
    if (d <= 0) return -1;
    for (int j = item - 1; j >= 0; --j) {
        const int dj = _getItemIndent(j);
        if (dj == d - 1) return j;
        if (dj < d - 1) return -1;
    }
    return -1;
}

CString CVykSampleComboBox::getItemText(int item) {
    CString text;
    // Out-of-range numbers, including the -1 of a failed search, give an empty text instead of
    // reaching the control.
    if (item >= 0 && item < GetCount()) GetLBText(item, text);
    return text;
}

int CVykSampleComboBox::getSelectedItem() const {
    const int sel = GetCurSel();
    return sel < 0 ? -1 : sel;
}

int CVykSampleComboBox::getSelectedItem(bool) { return static_cast<const CVykSampleComboBox*>(this)->getSelectedItem(); }

bool CVykSampleComboBox::getSelectedRect(CRect&) const { return false; }

// Adds a row under parent and returns its number, or -1 if the place is not valid or the control
// refuses. It changes row numbers from that place on, so numbers held outside heldIndexes have to
// be updated by the caller if they lie at or after it.
int CVykSampleComboBox::insertItem(const char16_t* text, int image, int selectedImage, int parent, int after) {
    const int n = GetCount();
    auto valid = [&](int x) { return x == ROOT || x == FIRST || x == LAST || (x >= 0 && x < n); };
    if (!valid(parent) || !valid(after)) return -1;
    if (parent == FIRST) parent = 0;
    else if (parent == LAST) parent = n - 1;
    // In an empty list FIRST has become 0, which is no row yet, and is refused here.
    if (parent >= n) return -1;
    const bool top = parent == ROOT;
    if (!top && parent < 0) return -1;
    const int indent = top ? 0 : _getItemIndent(parent) + 1;
    if (indent < 0) return -1;

    int position = -1;
    if (after == ROOT) {
        // ROOT as the place means the very head of the list, which makes sense only for a
        // top-level row.
        if (!top) return -1;
        position = 0;
    } else if (top && after == LAST) {
        position = n;  // the end of the top level is the end of the list
    } else {
        int start = top ? 0 : parent + 1;
        // The last row seen inside the parent's branch, grandchildren included. With the parent in
        // row 3, children in rows 4 and 6 and a grandchild in row 5, it ends at 6, so LAST gives
        // position 7 and FIRST gives 4.
        int lastScanned = -1;
        AppendHint* hint = nullptr;
        if (after == LAST && !top) {
            auto at = std::find_if(appendHints_.begin(), appendHints_.end(),
                                   [&](const AppendHint& h) { return h.parent == parent; });
            // Appending resumes behind the last child recorded for this parent, so filling a long
            // branch does not scan it from the start each time. Rows added below that child since
            // then are deeper and are still passed by the loop.
            if (at != appendHints_.end() && at->lastChild > parent && at->lastChild < n) {
                hint = &*at;
                lastScanned = hint->lastChild;
                start = hint->lastChild + 1;
            }
        }
        int firstChild = -1;
        bool afterIsChild = false;
        for (int j = start; j < n; ++j) {
            const int dj = _getItemIndent(j);
            // A row shallower than the new one ends the branch; a failed indent read gives -1 and
            // ends it as well.
            if (dj < indent) break;
            if (dj == indent) {
                if (firstChild < 0) firstChild = j;
                if (j == after) afterIsChild = true;
            }
            lastScanned = j;
        }
        // The place directly behind the parent, or the head of the list, used when there are no
        // children yet.
        const int next = top ? 0 : parent + 1;
        if (after == FIRST) position = firstChild >= 0 ? firstChild : next;
        else if (after == LAST) position = lastScanned >= 0 ? lastScanned + 1 : next;
        else position = afterIsChild ? after : -1;
        // Reached with -1 when after names a row that is not a direct child of the parent.
        if (position < 0) return -1;
    }

    COMBOBOXEXITEM item;
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT;
    item.iItem = position;
    // The structure's text pointer is not const, hence the cast; a null text is inserted as an
    // empty one.
    item.pszText = const_cast<char16_t*>(text ? text : u"");
    item.iImage = image;
    item.iSelectedImage = selectedImage;
    item.iIndent = indent;
    const int at = InsertItem(&item);
    if (at < 0) return -1;
    // The shift comes before the new hint is stored, since the hint already holds the final number
    // of the new row and would otherwise be moved one too far. The parent lies above the new row,
    // so its own number does not change.
    shiftForInsertion(at);
    if (!top) {
        auto old = std::find_if(appendHints_.begin(), appendHints_.end(),
                                [&](const AppendHint& h) { return h.parent == parent; });
        if (old != appendHints_.end()) appendHints_.erase(old);
        // Only the end of the parent's children is a safe place to resume from.
        if (after == LAST) {
            appendHints_.insert(appendHints_.begin(), AppendHint{parent, at});
            if (appendHints_.size() > kMaxAppendHints) appendHints_.pop_back();
        }
    }
    // The caller has not yet stored the returned number in its member at this point. Callers whose
    // entry is known by such a member repeat the check after storing it.
    _checkLastUsedItem(at, top ? ROOT : parent);
    return at;
}

// ---- Building.

void CVykSampleComboBox::loadLastUsedFolder(const CString& registryKey, CVykFileType::FileType type) {
    // The end mark is taken off here and from the other side in _isLastUsedFolder, so a folder
    // matches with or without it.
    lastUsedFolder = without_end_yen_mark(CVykSampleItem(registryKey, type).getLastFolderName());
}

bool CVykSampleComboBox::_isLastUsedFolder(const CString& folder) const {
    // An empty last used folder matches nothing, otherwise entries without a folder would count as
    // last used.
    return !lastUsedFolder.IsEmpty() && without_end_yen_mark(folder).CompareNoCase(lastUsedFolder) == 0;
}

void CVykSampleComboBox::_checkLastUsedItem(int item, int parent) {
    if (item < 0 || lastUsedFolder.IsEmpty()) return;
    CStringArray paths;
    getFolderPath(item, parent, paths);
    for (int i = 0; i < paths.GetSize(); ++i)
        if (_isLastUsedFolder(paths[i])) {
            // A later matching row replaces an earlier one, so the last match made while building
            // is kept.
            lastUsedItem = item;
            lastUsedFound_ = true;
            return;
        }
}

void CVykSampleComboBox::initViewList() {
    // The old image list and bitmap are dropped first, so the method can run again on the same
    // control.
    imageList.DeleteImageList();
    imageList.Create(16, 16, ILC_MASK | ILC_COLOR, 18, 18);
    imagesBitmap_.DeleteObject();
    if (imagesBitmap_.LoadBitmap(CVykSampleTreeCtrl::kImagesBitmapId)) imageList.Add(&imagesBitmap_, CVykSampleTreeCtrl::kImagesMaskColor);
    SetImageList(&imageList);
    // The second half of the images holds the selected versions. With 36 images the offset is 18,
    // and image 6 pairs with 24; if the bitmap does not load, the offset is 0 and both states use
    // the same number.
    selectedImageOffset = imageList.GetImageCount() / 2;
}

void CVykSampleComboBox::initControl() {
    // The images come first because the rows are built with selectedImageOffset, which is computed
    // there.
    initViewList();
    SetExtendedUI(TRUE);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    AddImageItem(false);
    AddPluginItem(nullptr);
    AddExtItem(-1);
    // The first child of the first available group is selected at the start. If the chosen group
    // has no child, nothing is selected; the other groups are not tried.
    const int root = group3Item >= 0 ? group3Item : (pictureRootItem >= 0 ? pictureRootItem : group29Item);
    const int child = root >= 0 ? getChildItem(root) : -1;
    if (child >= 0) SetCurSel(child);
}

// Builds the built-in groups in display order. Most depend on a folder being present, so a member
// can stay without a row and has to be tested before use.
void CVykSampleComboBox::AddImageItem(bool) {
    const int sel = selectedImageOffset;
    if (!sampleFolders.sampleRoot.IsEmpty() && isFolder(sampleFolders.materialFolder)) {
        for (auto [member, id, folder] :
             {std::tuple<int*, UINT, const CString*>{&group4Item, IDS_SAMPLE_ICON, &sampleFolders.groupFolder4},
              std::tuple<int*, UINT, const CString*>{&group11Item, IDS_SAMPLE_ICON_SET, &sampleFolders.groupFolder11}}) {
            *member = insertItem(caption(id), 17, 17 + sel, ROOT, LAST);
            // If the group row was refused, its subfolders are skipped, as there would be no row
            // to put them under.
            if (*member < 0) continue;
            CStringList subs;
            enumSubFolders(*folder, subs, false);
            for (POSITION p = subs.GetHeadPosition(); p;) {
                CString head;
                const CString name = getNameBySubFolder(splitPathTail(subs.GetNext(p), head), subFolderTitles, subFolderNames);
                insertItem(name, 6, 6 + sel, *member, LAST);
            }
        }
        pictureRootItem = insertItem(sampleNames.pictureName, 0, 0 + sel, ROOT, LAST);
        if (pictureRootItem >= 0)
            for (UINT id :
                 {IDS_SAMPLE_PICTURES, IDS_SAMPLE_BACKGROUND_PICTURE, IDS_SAMPLE_BUTTON_PICTURE, IDS_SAMPLE_LINE, IDS_SAMPLE_MARK})
                insertItem(caption(id), 6, 6 + sel, pictureRootItem, LAST);
    }
    if (isFolder(sampleFolders.gldProgramFolder)) {
        CVykGldString gld;
        gldRootItem = insertItem(gld.gldRootName, 1, 1 + sel, ROOT, LAST);
        // The order here is the order on screen, not that of the numbers: 80 stands before 79 and
        // 88 before 87.
        const std::pair<int, const CString*> kinds[] = {
            {80, &gld.gldName80}, {79, &gld.gldName79}, {83, &gld.gldName83}, {84, &gld.gldName84}, {85, &gld.gldName85},
            {86, &gld.gldName86}, {88, &gld.gldName88}, {87, &gld.gldName87}, {89, &gld.gldName89}};
        const CString base = CVykCommon::getProductFolder(27, 0);
        for (const auto& [type, name] : kinds) {
            if (gldRootItem < 0) break;
            // Kinds whose folder is not on the disk get no row.
            if (!isFolder(base + CVykCommon::getProductSubFolder(type))) continue;
            const int item = insertItem(*name, 6, 6 + sel, gldRootItem, LAST);
            *gldItemOfType(type) = item;
            // insertItem made this check before the row number was stored for its type, so it is
            // made once more now.
            _checkLastUsedItem(item, gldRootItem);
        }
    }
    if (isFolder(sampleFolders.groupFolder3)) {
        group3Item = insertItem(caption(IDS_SAMPLE_WEB_PARTS), 15, 15 + sel, ROOT, LAST);
        if (group3Item >= 0)
            for (UINT id : {IDS_SAMPLE_ICON, IDS_SAMPLE_BACKGROUND_PICTURE, IDS_SAMPLE_BUTTON_PICTURE, IDS_SAMPLE_LINE})
                insertItem(caption(id), 6, 6 + sel, group3Item, LAST);
    }
    themeRootItem = insertItem(sampleNames.themeName, 16, 16 + sel, ROOT, LAST);
    if (sampleFolders.themeFolder.IsEmpty()) {
        // The removal goes through deleteItemAt so that the other held row numbers stay right.
        deleteItemAt(themeRootItem);
        themeRootItem = -1;
    } else if (themeRootItem >= 0) {
        CZynThemeXmlData catalog;
        for (CZynThemeXmlData::CGenre* genre = catalog.GetHeadGenre(); genre; genre = catalog.GetNextGenre()) {
            // Only genres whose marker is 0 are listed.
            if (genre->marker != 0) continue;
            const int item = insertItem(genre->name, 17, 17 + sel, themeRootItem, LAST);
            if (item < 0) continue;
            AddThemesetItem(item, IDS_SAMPLE_THEME_SET, genre->text7);
            AddThemesetItem(item, IDS_SAMPLE_BACKGROUND_PICTURE, genre->text5);
            AddThemesetItem(item, IDS_SAMPLE_BUTTON_PICTURE, genre->text4);
            AddThemesetItem(item, IDS_SAMPLE_PARTS, genre->text9);
            AddThemesetItem(item, IDS_SAMPLE_WALLPAPER, genre->text8);
            // A genre for which no folder gave a row is taken out again. Its number is still good
            // here, because the rows added since then all lie below it.
            if (getChildItem(item) < 0) deleteItemAt(item);
        }
    }
    group29Item = insertItem(sampleNames.group29Name, 10, 10 + sel, ROOT, LAST);
    _checkLastUsedItem(group29Item, ROOT);
}

void CVykSampleComboBox::AddThemesetItem(int parent, UINT stringId, CString& folder) {
    // A genre without a folder for this purpose gets no row, which is what can leave the genre
    // empty in AddImageItem.
    if (folder.IsEmpty()) return;
    const int item = insertItem(caption(stringId), 6, 6 + selectedImageOffset, parent, LAST);
    if (item < 0) return;
    COMBOBOXEXITEM data;
    data.mask = CBEIF_LPARAM;
    data.iItem = item;
    // The row stores a bare pointer, so the kept text has to live as long as the row can be asked
    // for it.
    data.lParam = reinterpret_cast<LPARAM>(keepFolderText(folder));
    SetItem(&data);
    // The folder is compared directly, because insertItem ran its check before the row had this
    // data.
    if (_isLastUsedFolder(folder)) {
        lastUsedItem = item;
        lastUsedFound_ = true;
    }
}

void CVykSampleComboBox::AddManual() {
    if (!isFolder(sampleFolders.manualFolder)) return;
    manualItem = insertItem(sampleNames.manualName, 6, 6 + selectedImageOffset, ROOT, LAST);
    // Repeated because manualItem was not yet set when insertItem made the check.
    _checkLastUsedItem(manualItem, ROOT);
}

void CVykSampleComboBox::AddFolderStructure(const CString& folder, int parent, int depth, bool) {
    CZynFolderWalk walk;
    // The starting folder is entered as well, so a link leading back to it is listed but not
    // opened.
    if (walk.enter(folder)) addFolderStructure(folder, parent, depth, walk);
}

void CVykSampleComboBox::addFolderStructure(const CString& folder, int parent, int depth, CZynFolderWalk& walk) {
    // Depth counts the levels still to be listed: 1 lists only the direct subfolders, 2 their
    // subfolders too, and 0 or less nothing.
    if (depth <= 0) return;
    CStringList subs;
    if (!enumSubFolders(folder, subs, false)) return;
    for (POSITION p = subs.GetHeadPosition(); p;) {
        const CString sub = subs.GetNext(p);
        CString head;
        // Each subfolder's own branch is filled before the next sibling is added, and LAST puts
        // that sibling behind the whole branch. The numbers in parent and item stay valid, because
        // the insertions below them come later in the list.
        const int item = insertItem(splitPathTail(sub, head), 6, 6 + selectedImageOffset, parent, LAST);
        if (item < 0) continue;
        if (_isLastUsedFolder(sub)) {
            lastUsedItem = item;
            lastUsedFound_ = true;
        }
        // A folder shown already on this branch (a link back up) or elsewhere in the walk is
        // listed but not opened again.
        if (walk.enter(sub)) addFolderStructure(sub, item, depth - 1, walk);
    }
}

// ---- Folders of entries.

CString CVykSampleComboBox::getSelectedItemText() { return getItemText(getSelectedItem()); }

CString CVykSampleComboBox::getSelectedParentItemText() {
    const int item = getSelectedItem();
    return item < 0 ? CString() : getItemText(getParentItem(item));
}

// Tests the row itself, then, if recursive, its branch depth first, and returns the first match or
// -1. ROOT has no folder of its own and serves only to start the search at the top level.
int CVykSampleComboBox::_getFolderItem(const CString& folder, int item, bool recursive) {
    if (item >= 0) {
        const int parent = getParentItem(item);
        CStringArray paths;
        getFolderPath(item, parent < 0 ? ROOT : parent, paths);
        for (int i = 0; i < paths.GetSize(); ++i)
            if (without_end_yen_mark(paths[i]).CompareNoCase(without_end_yen_mark(folder)) == 0) return item;
    }
    if (recursive && (item >= 0 || item == ROOT))
        for (int child = getChildItem(item); child >= 0; child = getNextSiblingItem(child))
            if (const int found = _getFolderItem(folder, child, true); found >= 0) return found;
    return -1;
}

bool CVykSampleComboBox::showMaterialFolder(const CString& folder) {
    // The selected row is tried first, so when several rows show the same folder the selection
    // does not jump to another one.
    int found = _getFolderItem(folder, getSelectedItem(), false);
    if (found < 0) found = _getFolderItem(folder, ROOT, true);
    if (found < 0) return false;
    expand(found);
    // The answer is true only if the control really took the selection.
    return SetCurSel(found) == found;
}

CString CVykSampleComboBox::_getLayoutFolderName(const CString& folder, const CString& text, bool toDisplayName) {
    return CZynContXmlStrData(concat_path(folder, u"laymap.xml")).lookUp(text, toDisplayName);
}

// ---- Plug-ins and the popup menu.

void CVykSampleComboBox::_clearSubItem(int item) {
    if (item < 0) return;
    const int d = _getItemIndent(item);
    int end = item + 1;
    // The branch ends at the first row that is not deeper than the item. For an item in row 3 with
    // deeper rows 4 to 6, end becomes 7.
    for (const int n = GetCount(); end < n && _getItemIndent(end) > d;) ++end;
    // Deleting from the end upwards keeps the numbers of the rows still to go unchanged: 6, then
    // 5, then 4. The item itself stays.
    for (int i = end - 1; i > item; --i) deleteItemAt(i);
}

void CVykSampleComboBox::_showPopupMenu(CPoint point) {
    // At (0, 0) no menu opens: a combo box has no rectangle for its entry.
    showPluginMenu(point, [] {});
}

void CVykSampleComboBox::OnContextMenu(CWnd*, CPoint point) {
    Default();
    _showPopupMenu(point);
}

void CVykSampleComboBox::OnRButtonDown(UINT, CPoint) { Default(); }

void CVykSampleComboBox::OnSysKeyDown(UINT key, UINT, UINT) {
    // A negative key state means the key is held down. The method returns without default
    // handling, which would turn Shift+F10 into a context menu message and ask for the menu a
    // second time.
    if (key == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        _showPopupMenu(CPoint(0, 0));
        return;
    }
    Default();
}

void CVykSampleComboBox::OnDestroy() {
    releaseItemData();
    CComboBoxEx::OnDestroy();
}
