// The material tree's construction, image list and item builders; the last-used folder is
// recognised while items are inserted.
#include "browsers/VykSampleTreeCtrl.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/files/FolderListing.h"
#include "platform/scriptdata/CZynContXmlStrData.h"
#include "platform/scriptdata/CZynThemeXmlData.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"

#include <cstring>

namespace {

// Fills the material tree from the product's folders and keeps the handles by which items are
// later turned back into folders. The image list has to be loaded first, because each builder adds
// selectedImageOffset to its image index. The builders insert through insertItem, which asks
// getFolderPath what the new item stands for and compares the answer with lastUsedFolder. That
// folder therefore has to be loaded before the tree is built, or lastUsedItem is not found. Where
// a folder cannot be worked out from the caption and the kept handles, the builder compares the
// path itself.
CString caption(UINT id) { return ZynResources::getString(id); }

}  // namespace

CVykSampleTreeCtrl::CVykSampleTreeCtrl() {
    // A root that is no directory is emptied here, so the builders need only test IsEmpty:
    // sampleRoot gates the samples and the layouts, themeFolder the theme root.
    for (CString* field : {&sampleFolders.sampleRoot, &sampleFolders.themeFolder, &sampleFolders.templateFolder})
        if (!field->IsEmpty() && !is_directory(field->GetString())) field->Empty();
    GetCurrentSITEFolder();
}

CVykSampleTreeCtrl::~CVykSampleTreeCtrl() {
    releaseItemData();
    delete[] fileKindRows;
}

// The data of theme-set items points into the texts freed here, so getFolderPath must not be asked
// about those items afterwards. Blocks already freed are skipped, which lets the base destructor
// call releaseExtItems again.
void CVykSampleTreeCtrl::releaseItemData() {
    releaseFolderTexts();
    releaseExtItems();
    if (fileInfoBlock) {
        GlobalUnlock(fileInfoBlock);
        GlobalFree(fileInfoBlock);
        fileInfoBlock = nullptr;
    }
    fileInfoList.RemoveAll();
}

// ---- The tree's own operations.

void CVykSampleTreeCtrl::expand(HTREEITEM item) { Expand(item, TVE_EXPAND); }
HTREEITEM CVykSampleTreeCtrl::getRootItem() { return GetRootItem(); }
HTREEITEM CVykSampleTreeCtrl::getChildItem(HTREEITEM item) { return GetChildItem(item); }
HTREEITEM CVykSampleTreeCtrl::getNextSiblingItem(HTREEITEM item) { return GetNextSiblingItem(item); }
HTREEITEM CVykSampleTreeCtrl::getPrevSiblingItem(HTREEITEM item) { return GetPrevSiblingItem(item); }
CString CVykSampleTreeCtrl::getItemText(HTREEITEM item) { return GetItemText(item); }
HTREEITEM CVykSampleTreeCtrl::getParentItem(HTREEITEM item) { return GetParentItem(item); }
HTREEITEM CVykSampleTreeCtrl::getSelectedItem() const { return GetSelectedItem(); }

HTREEITEM CVykSampleTreeCtrl::getSelectedItem(bool expandIt) {
    HTREEITEM item = GetSelectedItem();
    if (expandIt && item && ItemHasChildren(item)) Expand(item, TVE_EXPAND);
    return item;
}

// TRUE asks for the rectangle of the label alone, so a menu placed by it opens at the text. The
// call fails for an item that is not visible, and showPluginMenu then shows nothing.
bool CVykSampleTreeCtrl::getSelectedRect(CRect& rect) const {
    HTREEITEM item = GetSelectedItem();
    return item && GetItemRect(item, &rect, TRUE);
}

HTREEITEM CVykSampleTreeCtrl::insertItem(const char16_t* text, int image, int selectedImage, HTREEITEM parent,
                                         HTREEITEM after) {
    HTREEITEM item = InsertItem(text, image, selectedImage, parent, after);
    // The caller has not stored the new handle yet, so a getFolderPath rule that looks for this
    // very item cannot match here; only rules that go by its parent can. Builders of items with a
    // rule of their own repeat the check after the assignment.
    if (item) _checkLastUsedItem(item, parent);
    return item;
}

void CVykSampleTreeCtrl::initViewList() {
    imageList.DeleteImageList();
    imageList.Create(16, 16, ILC_MASK | ILC_COLOR, 18, 18);
    // The bitmap holds every normal image, then the selected images in the same order.
    imagesBitmap_.DeleteObject();
    if (imagesBitmap_.LoadBitmap(kImagesBitmapId)) imageList.Add(&imagesBitmap_, kImagesMaskColor);
    SetImageList(&imageList, TVSIL_NORMAL);
    // With 36 images the offset is 18, so normal image 6 pairs with selected image 24. If the
    // bitmap does not load, the list is empty and the offset is 0.
    selectedImageOffset = imageList.GetImageCount() / 2;
}

void CVykSampleTreeCtrl::initControl() {
    initViewList();
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    // False leaves the groups closed, since the loop below opens them together with the
    // web-graphics root.
    AddImageItem(false);
    AddImageItem2();
    // Null keeps the plug-ins given earlier through setPlugins; without them nothing is added.
    AddPluginItem(nullptr);
    AddExtItem(-1);
    for (HTREEITEM item : {group4Item, group11Item, pictureRootItem, group3Item, gldRootItem})
        if (item) Expand(item, TVE_EXPAND);
    // The first child of group 4 is preferred, then that of group 11; group 29 is selected only
    // when neither group exists. A group without children leaves the target null and the selection
    // as it is.
    HTREEITEM group = group4Item ? group4Item : (group11Item ? group11Item : nullptr);
    HTREEITEM target = group ? GetChildItem(group) : group29Item;
    if (target) Select(target, TVGN_CARET);
}

// ---- Builders.

void CVykSampleTreeCtrl::addSampleGroup(HTREEITEM& group, UINT captionId, const CString& groupFolder) {
    // Kept before its children go in: their folders are known through it.
    group = insertItem(caption(captionId), 17, 17 + selectedImageOffset, TVI_ROOT, TVI_LAST);
    if (!group) return;
    CStringList subs;
    enumSubFolders(groupFolder, subs, false);
    for (POSITION p = subs.GetHeadPosition(); p;) {
        CString head;
        // The item stores no path. getFolderPath later turns the caption back into the sub-folder
        // name through the same two lists and joins it to the group's folder, so captions must
        // stay reversible.
        CString name = getNameBySubFolder(splitPathTail(subs.GetNext(p), head), subFolderTitles, subFolderNames);
        insertItem(name, 6, 6 + selectedImageOffset, group, TVI_LAST);
    }
}

void CVykSampleTreeCtrl::AddImageItem(bool expandGroups) {
    const int sel = selectedImageOffset;
    const bool samples = !sampleFolders.sampleRoot.IsEmpty() && isFolder(sampleFolders.materialFolder);
    if (samples) {
        addSampleGroup(group4Item, IDS_SAMPLE_ICON, sampleFolders.groupFolder4);
        addSampleGroup(group11Item, IDS_SAMPLE_ICON_SET, sampleFolders.groupFolder11);
        pictureRootItem = insertItem(sampleNames.pictureName, 0, 0 + sel, TVI_ROOT, TVI_LAST);
        if (pictureRootItem) {
            // pictureRootItem is set by now, so the check in insertItem looks for each child's
            // folder under both materialFolder and materialFolder3, and either can make it the
            // last-used item.
            type12Item = insertItem(caption(IDS_SAMPLE_PICTURES), 6, 6 + sel, pictureRootItem, TVI_LAST);
            insertItem(caption(IDS_SAMPLE_BACKGROUND_PICTURE), 6, 6 + sel, pictureRootItem, TVI_LAST);
            type8Item = insertItem(caption(IDS_SAMPLE_BUTTON_PICTURE), 6, 6 + sel, pictureRootItem, TVI_LAST);
            type10Item = insertItem(caption(IDS_SAMPLE_LINE), 6, 6 + sel, pictureRootItem, TVI_LAST);
            insertItem(caption(IDS_SAMPLE_MARK), 6, 6 + sel, pictureRootItem, TVI_LAST);
        }
    }
    if (isFolder(sampleFolders.gldProgramFolder)) {
        CVykGldString gld;
        gldRootItem = insertItem(gld.gldRootName, 1, 1 + sel, TVI_ROOT, TVI_LAST);
        // The order of this table is the order on screen, hence 80 before 79 and 88 before 87.
        // Each type needs a case in gldItemOfType, whose result is dereferenced below and is null
        // for an unknown type.
        const std::pair<int, const CString*> kinds[] = {
            {80, &gld.gldName80}, {79, &gld.gldName79}, {83, &gld.gldName83}, {84, &gld.gldName84}, {85, &gld.gldName85},
            {86, &gld.gldName86}, {88, &gld.gldName88}, {87, &gld.gldName87}, {89, &gld.gldName89}};
        const CString base = CVykCommon::getProductFolder(27, 0);
        for (const auto& [type, name] : kinds) {
            if (!gldRootItem) break;
            // A kind without a folder gets no item and its kept handle stays absent.
            if (!isFolder(base + CVykCommon::getProductSubFolder(type))) continue;
            HTREEITEM item = insertItem(*name, 6, 6 + sel, gldRootItem, TVI_LAST);
            *gldItemOfType(type) = item;
            // During insertItem the kind's handle was not stored, so gldTypeOfItem gave 0 and no
            // path. For type 83, only now that gldItem83 is set does the lookup give the
            // sub-folder of 83.
            if (item) _checkLastUsedItem(item, gldRootItem);
        }
    }
    if (isFolder(sampleFolders.groupFolder3)) {
        // This group depends on its own folder, not on the sample root. Its four captions go in
        // without a look at their folders; getFolderPath leaves out those that do not exist.
        group3Item = insertItem(caption(IDS_SAMPLE_WEB_PARTS), 15, 15 + sel, TVI_ROOT, TVI_LAST);
        if (group3Item)
            for (UINT id : {IDS_SAMPLE_ICON, IDS_SAMPLE_BACKGROUND_PICTURE, IDS_SAMPLE_BUTTON_PICTURE, IDS_SAMPLE_LINE})
                insertItem(caption(id), 6, 6 + sel, group3Item, TVI_LAST);
    }
    // The web-graphics root is not opened here; expandGlyphora does that.
    if (expandGroups && GetCount() > 0 && !sampleFolders.sampleRoot.IsEmpty())
        for (HTREEITEM item : {group4Item, group11Item, pictureRootItem, group3Item})
            if (item) Expand(item, TVE_EXPAND);
}

void CVykSampleTreeCtrl::AddImageItem2() {
    const int sel = selectedImageOffset;
    themeRootItem = insertItem(sampleNames.themeName, 16, 16 + sel, TVI_ROOT, TVI_LAST);
    // Without a theme folder the root just added is taken out again, and its handle is cleared so
    // that no later comparison uses a deleted item.
    if (sampleFolders.themeFolder.IsEmpty()) {
        if (themeRootItem) DeleteItem(themeRootItem);
        themeRootItem = nullptr;
    } else if (themeRootItem) {
        CZynThemeXmlData catalog;
        for (CZynThemeXmlData::CGenre* genre = catalog.GetHeadGenre(); genre; genre = catalog.GetNextGenre()) {
            if (genre->marker != 0) continue;
            HTREEITEM item = insertItem(genre->name, 17, 17 + sel, themeRootItem, TVI_LAST);
            if (!item) continue;
            // These entries lie two levels below themeRootItem, the depth at which getFolderPath
            // reads an item's data as a pointer to folder text. An item added at this depth must
            // carry such a text or zero.
            AddThemesetItem(item, IDS_SAMPLE_THEME_SET, genre->text7);
            AddThemesetItem(item, IDS_SAMPLE_BACKGROUND_PICTURE, genre->text5);
            AddThemesetItem(item, IDS_SAMPLE_BUTTON_PICTURE, genre->text4);
            AddThemesetItem(item, IDS_SAMPLE_PARTS, genre->text9);
            AddThemesetItem(item, IDS_SAMPLE_WALLPAPER, genre->text8);
            // A genre whose five folders are all empty or missing has no child and is removed.
            if (!GetChildItem(item)) DeleteItem(item);
        }
    }
    group29Item = insertItem(sampleNames.group29Name, 10, 10 + sel, TVI_ROOT, TVI_LAST);
    // Checked again because the rule for group 29 needs group29Item to be set.
    if (group29Item) _checkLastUsedItem(group29Item, TVI_ROOT);
}

void CVykSampleTreeCtrl::AddThemesetItem(HTREEITEM parent, UINT captionId, CString& folder) {
    if (folder.IsEmpty() || !isFolder(folder)) return;
    HTREEITEM item = insertItem(caption(captionId), 6, 6 + selectedImageOffset, parent, TVI_LAST);
    if (!item) return;
    // The item gets a pointer to a copy the control owns, since the tree stores only the number.
    // Each copy is a separate allocation, so later entries do not move it.
    SetItemData(item, reinterpret_cast<std::uintptr_t>(keepFolderText(folder)));
    // The check in insertItem ran before the data was set and could not see the folder, so it is
    // compared directly.
    if (_isLastUsedFolder(folder)) lastUsedItem = item;
}

void CVykSampleTreeCtrl::AddManual() {
    if (!isFolder(sampleFolders.manualFolder)) return;
    manualItem = insertItem(sampleNames.manualName, 6, 6 + selectedImageOffset, TVI_ROOT, TVI_LAST);
    if (manualItem) _checkLastUsedItem(manualItem, TVI_ROOT);
}

// This builder and the three after it add a single root item without children.
// SampleItemModel::getFolderPath has no rule for these items, so no second check follows.
void CVykSampleTreeCtrl::AddAppletItem() {
    if (isFolder(sampleFolders.appletFolder))
        appletItem = insertItem(sampleNames.appletName, 4, 4 + selectedImageOffset, TVI_ROOT, TVI_LAST);
}

void CVykSampleTreeCtrl::AddScriptItem() {
    if (isFolder(sampleFolders.scriptFolder))
        scriptItem = insertItem(sampleNames.scriptName, 5, 5 + selectedImageOffset, TVI_ROOT, TVI_LAST);
}

void CVykSampleTreeCtrl::AddCSSItem() {
    if (isFolder(sampleFolders.cssFolder))
        cssItem = insertItem(sampleNames.cssName, 3, 3 + selectedImageOffset, TVI_ROOT, TVI_LAST);
}

void CVykSampleTreeCtrl::AddSoundItem() {
    if (isFolder(sampleFolders.soundFolder))
        soundItem = insertItem(sampleNames.soundName, 2, 2 + selectedImageOffset, TVI_ROOT, TVI_LAST);
}

void CVykSampleTreeCtrl::AddLayoutItem() {
    if (sampleFolders.sampleRoot.IsEmpty() || !isFolder(sampleFolders.htmlLayoutFolder)) return;
    htmlLayoutItem = insertItem(sampleNames.htmlLayoutName, 9, 9 + selectedImageOffset, TVI_ROOT, TVI_LAST);
    // Depth 2 shows the sub-folders and their sub-folders, and true has their names looked up in
    // the layout maps.
    if (htmlLayoutItem) AddFolderStructure(sampleFolders.htmlLayoutFolder, htmlLayoutItem, 2, true);
}

void CVykSampleTreeCtrl::AddCSSLayoutItem() {
    if (sampleFolders.sampleRoot.IsEmpty() || !isFolder(sampleFolders.cssLayoutFolder)) return;
    cssLayoutItem = insertItem(sampleNames.cssLayoutName, 9, 9 + selectedImageOffset, TVI_ROOT, TVI_LAST);
    if (cssLayoutItem) AddFolderStructure(sampleFolders.cssLayoutFolder, cssLayoutItem, 2, true);
}

void CVykSampleTreeCtrl::AddMygallery(HTREEITEM target) {
    if (!isFolder(sampleFolders.galleryFolder)) return;
    galleryItem = insertItem(sampleNames.galleryName, 7, 7 + selectedImageOffset, TVI_ROOT, TVI_LAST);
    if (galleryItem) _checkLastUsedItem(galleryItem, TVI_ROOT);
    // The sub-folders go below the item the caller names, which need not be the gallery item just
    // added; a null target adds none.
    if (target) AddFolderStructure(sampleFolders.galleryFolder, target, 100, false);
}

void CVykSampleTreeCtrl::AddFolderStructure(const CString& folder, HTREEITEM parent, int depth, bool layoutNames) {
    CZynFolderWalk walk;
    // The top folder is entered first, so a link leading back to it is not opened again. One walk
    // serves the whole recursion, which lets it recognise folders met in other branches.
    if (walk.enter(folder)) addFolderStructure(folder, parent, depth, layoutNames, walk);
}

void CVykSampleTreeCtrl::addFolderStructure(const CString& folder, HTREEITEM parent, int depth, bool layoutNames,
                                            CZynFolderWalk& walk) {
    // Each level passes on depth - 1: starting at 2, children are added at 2, grandchildren at 1,
    // and the call with 0 stops here.
    if (depth <= 0) return;
    CStringList subs;
    if (!enumSubFolders(folder, subs, false)) return;
    std::unique_ptr<CZynContXmlStrData> map;
    if (layoutNames) {
        // The map is read from the folder being listed, so each level has its own; a name it does
        // not translate is shown as the folder name.
        map = std::make_unique<CZynContXmlStrData>(concat_path(folder, u"laymap.xml"));
    }
    for (POSITION p = subs.GetHeadPosition(); p;) {
        const CString& sub = subs.GetNext(p);
        CString head;
        CString name = splitPathTail(sub, head);
        if (layoutNames) {
            CString display = _getLayoutFolderName(map.get(), name, true);
            if (!display.IsEmpty()) name = display;
        }
        HTREEITEM item = insertItem(name, 6, 6 + selectedImageOffset, parent, TVI_LAST);
        if (!item) continue;
        // The real path is compared because the caption may be a display name, and a nested folder
        // may match no rule in getFolderPath.
        if (_isLastUsedFolder(sub)) lastUsedItem = item;
        // A folder shown already (a link back up the tree, a second link to it) is listed but
        // not opened again.
        if (walk.enter(sub)) addFolderStructure(sub, item, depth - 1, layoutNames, walk);
    }
}

CString CVykSampleTreeCtrl::_getLayoutFolderName(CZynContXmlStrData* map, const CString& name, bool toDisplayName) {
    return map ? map->lookUp(name, toDisplayName) : CString();
}

// ---- The last-used folder.

void CVykSampleTreeCtrl::loadLastUsedFolder(const CString& key, CVykFileType::FileType type) {
    CString folder = CVykSampleItem(key, type).getLastFolderName();
    // Separators at the end are cut so that both sides of the later comparison have the same form:
    // Parts\/ becomes Parts, while a lone / stays.
    while (folder.GetLength() > 1 && (folder[folder.GetLength() - 1] == u'/' || folder[folder.GetLength() - 1] == u'\\'))
        folder = folder.Left(folder.GetLength() - 1);
    lastUsedFolder = folder;
}

bool CVykSampleTreeCtrl::_isLastUsedFolder(const CString& folder) const {
    if (lastUsedFolder.IsEmpty()) return false;
    CString f = folder;
    while (f.GetLength() > 1 && (f[f.GetLength() - 1] == u'/' || f[f.GetLength() - 1] == u'\\')) f = f.Left(f.GetLength() - 1);
    return f.CompareNoCase(lastUsedFolder) == 0;
}

void CVykSampleTreeCtrl::_checkLastUsedItem(HTREEITEM item, HTREEITEM parent) {
    // Without a last-used folder, the folder lookups are spared for each inserted item.
    if (lastUsedFolder.IsEmpty()) return;
    CStringArray paths;
    getFolderPath(item, parent, paths);
    for (int i = 0; i < paths.GetSize(); ++i)
        if (_isLastUsedFolder(paths[i])) {
            // One matching path is enough, though an item may stand for several. A later item that
            // also matches replaces this one.
            lastUsedItem = item;
            return;
        }
}

CVykFileType::FileType CVykSampleTreeCtrl::getFileType(CVykFileType::FileType type) {
    if (type != CVykFileType::GldPicture) return type;
    // The caller goes on with plain Picture, and this flag is what still tells that the request
    // was for GldPicture.
    fromGLD = true;
    return CVykFileType::Picture;
}

void CVykSampleTreeCtrl::expandGlyphora() {
    if (gldRootItem) Expand(gldRootItem, TVE_EXPAND);
}
