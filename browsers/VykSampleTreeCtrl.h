// CVykSampleTreeCtrl: the material browser as a tree. It shows the product's sample groups,
// the picture, sound, style-sheet, applet, script and layout folders, the web-graphics
// tool's material folders, the theme sets, the manual, the user's gallery, the contents
// plug-ins' items and the user's external materials, and answers which folders an item
// stands for, which item stands for a folder, what to select for a file type and the
// file-type rows and filters of the host's material panel.
//
// Building is in SampleTreeBuild.cpp, the folders of items and the selection in
// SampleTreeFolders.cpp, the file-type rows and filters in SampleTreeFileTypes.cpp.
#pragma once

#include "browsers/SampleFileTypes.h"
#include "browsers/SampleItemModel.h"
#include "platform/common/VykFileType.h"
#include "platform/common/VykSampleRecords.h"
#include "platform/host/VykContentsPluginIF.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/GdiObjects.h"
#include "platform/windows/GlobalMemory.h"
#include "platform/windows/ImageList.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/TreeCtrl.h"

#include <memory>
#include <vector>

class CVykContentsIF;
class CZynContXmlStrData;
class CZynFolderWalk;

class CVykSampleTreeCtrl : public CTreeCtrl,
                           public SampleFileFilterTables,
                           public SampleItemModel<CVykSampleTreeCtrl, HTREEITEM> {
public:
    CVykSampleTreeCtrl();
    ~CVykSampleTreeCtrl() override;

    // ---- The tree's own operations (the combo box has the same, by index).
    virtual void expand(HTREEITEM item);
    virtual HTREEITEM getRootItem();
    virtual HTREEITEM getChildItem(HTREEITEM item);
    virtual HTREEITEM getNextSiblingItem(HTREEITEM item);
    virtual HTREEITEM getPrevSiblingItem(HTREEITEM item);
    virtual CString getItemText(HTREEITEM item);
    virtual HTREEITEM getParentItem(HTREEITEM item);
    virtual HTREEITEM getSelectedItem() const;
    virtual HTREEITEM getSelectedItem(bool expandIt);
    virtual bool getSelectedRect(CRect& rect) const;
    virtual HTREEITEM insertItem(const char16_t* text, int image, int selectedImage, HTREEITEM parent,
                                 HTREEITEM after);
    virtual void initControl();

    // ---- Building.
    void initViewList();
    void AddImageItem(bool expandGroups);
    void AddImageItem2();
    void AddMygallery(HTREEITEM target);
    void AddManual();
    void AddAppletItem();
    void AddScriptItem();
    void AddCSSItem();
    void AddSoundItem();
    void AddLayoutItem();
    void AddCSSLayoutItem();
    void AddThemesetItem(HTREEITEM parent, UINT captionId, CString& folder);
    void AddFolderStructure(const CString& folder, HTREEITEM parent, int depth, bool layoutNames);
    void loadLastUsedFolder(const CString& key, CVykFileType::FileType type);
    CVykFileType::FileType getFileType(CVykFileType::FileType type);
    bool IsFromGLD() const { return fromGLD; }
    void expandGlyphora();

    void setGalleryDisplayed() { galleryDisplayed = true; }
    void setFolderDisplayed() { galleryDisplayed = false; }
    bool isGalleryDisplayed() const { return galleryDisplayed; }
    bool isFolderDisplayed() const { return !galleryDisplayed; }

    // ---- Folders of items (getFolderPath, getSelectedFolder and getBase are the model's).
    CString GetFolderFromHItem(HTREEITEM item);
    CString MakePathFromItem(HTREEITEM item);
    bool isMyGallerySelected(CString& folder) const;
    bool showMaterialFolder(const CString& folder);
    CVykContentsPluginIF* GetPluginIFFromHItem(HTREEITEM item);
    CString GetCurrentSITEFolder();
    bool IsSampleTemplate(const CString& folder) const;
    CString ExpandTemplateFolder(const CString& name);

    // ---- Selection.
    void initSelection(CVykFileType::FileType type);
    bool checkValid(CVykFileType::FileType type) const;
    void selectItem();
    void selectItem(const CString& text, const CString& parentText);
    bool selectItem(const CString& text, const CString& parentText, HTREEITEM start);
    CString getSelectedItemText();
    CString getSelectedParentItemText();

    // ---- File types.
    void setupFTypeStrID();
    CString getMessage(int index);
    int getIconPos(int index) const;
    int getKey(int index) const;
    int combopos(int kind) const;
    int iconposincombo(int kind) const;
    int GetIcon(const CString& path) const;
    CString getFTypeString(int kind, const CString& path) const;
    void getFilter(CStringArray& labels, CVykFileType::FileType type, bool withoutAllFiles) const;
    void getFType(CVykFileType::FileType type, int filterIndex, int& kind) const;

    // ---- Contents.
    // Collects the files of the selected item into fileList and sets typeIndex to the
    // file-type row of their kind. The first two arguments are not used; contents may be
    // null.
    void DrawContents(int unused, CStringList& unusedList, int& typeIndex, bool sorted, CVykContentsIF* contents);
    // Appends fileList to files; for a picture type, keeps only the pictures that filter
    // row filterIndex keeps.
    void GetSelectedImageFileType(CStringList& files, int filterIndex, CVykFileType::FileType type);
    // Builds the file records of the paths; reset false keeps the records built before,
    // followed by the new ones, in one block.
    void MakeFileInfoList(CStringList& paths, bool reset);
    void resetHCont();
    const CStringList& getFileList() const { return fileList; }
    const CObList& getFileInfoList() const { return fileInfoList; }
    HGLOBAL getFileInfoBlock() const { return fileInfoBlock; }

    // The command the tree sends its parent after a plug-in handled a menu command.
    static constexpr UINT kPluginCommandDone = 25886;
    // The resources the tree reads.
    static constexpr UINT kImagesBitmapId = IDB_SAMPLE_TREE;
    static constexpr COLORREF kImagesMaskColor = RGB(0, 128, 0);

protected:
    bool galleryDisplayed = true;
    CImageList imageList;
    HGLOBAL fileInfoBlock = nullptr;
    CString lastUsedFolder;
    HTREEITEM lastUsedItem = nullptr;
    CObList fileInfoList;
    bool fromGLD = false;
    CStringList fileList;
    CString siteFolder;

    // The tree's own kept items (the shared ones are the model's).
    HTREEITEM soundItem = nullptr;
    HTREEITEM cssItem = nullptr;
    HTREEITEM appletItem = nullptr;
    HTREEITEM htmlLayoutItem = nullptr;
    HTREEITEM scriptItem = nullptr;
    HTREEITEM cssLayoutItem = nullptr;
    HTREEITEM type8Item = nullptr;
    HTREEITEM type10Item = nullptr;

    SampleFileKindRow* fileKindRows = nullptr;
    int fileKindRowCount = 0;
    bool fileKindRowsSet = false;

    // Frees the theme sets' folder copies and the external-material block (the window's
    // destruction and the destructor both come here; a second call finds nothing).
    void releaseItemData();

    void OnRButtonDown(UINT flags, CPoint point);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    friend class SampleItemModel<CVykSampleTreeCtrl, HTREEITEM>;
    // AddFolderStructure's walk below one folder, each folder entered once.
    void addFolderStructure(const CString& folder, HTREEITEM parent, int depth, bool layoutNames,
                            CZynFolderWalk& walk);
    void _showPopupMenu(CPoint screenPoint);
    void _clearSubItem(HTREEITEM item);
    void _checkLastUsedItem(HTREEITEM item, HTREEITEM parent);
    bool _isLastUsedFolder(const CString& folder) const;
    CString _getLayoutFolderName(CZynContXmlStrData* map, const CString& name, bool toDisplayName);
    CString _getFolderFromHItem(HTREEITEM item, ContentsListType& kind);
    HTREEITEM _getFolderItem(const CString& folder, HTREEITEM start, bool recurse);
    // The group under a sample folder's sub-folders (group4Item, group11Item).
    void addSampleGroup(HTREEITEM& group, UINT captionId, const CString& groupFolder);
    // The row of a file-type look-up, the kind-7 row for an index out of range.
    const SampleFileKindRow& rowAt(int index) const;

    CBitmap imagesBitmap_;
};
