// CVykSampleComboBox: the material browser as an indented drop-down list for the host's
// insert dialogs. It shows the model of the material tree (sample groups, pictures, web
// graphics, group 3, theme sets, group 29, the manual, plug-in items, external materials)
// and reports the folders behind its selected entry. Items are list indexes, -1 none;
// parent and child follow from the indents. The indexes it holds (fixed items, external
// materials, plug-in keys, the last-used item) move with insertions and deletions.
#pragma once

#include "browsers/SampleFileTypes.h"
#include "browsers/SampleItemModel.h"
#include "browsers/VykSampleTreeCtrl.h"
#include "platform/common/VykFileType.h"
#include "platform/common/VykSampleRecords.h"
#include "platform/host/VykContentsPluginIF.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/GdiObjects.h"
#include "platform/windows/ImageList.h"

#include <memory>
#include <vector>

class CZynFolderWalk;

class CVykSampleComboBox : public CComboBoxEx, public SampleItemModel<CVykSampleComboBox, int> {
    DECLARE_DYNAMIC(CVykSampleComboBox)
public:
    CVykSampleComboBox();
    ~CVykSampleComboBox() override;

    virtual void expand(int item);
    virtual int getRootItem();
    virtual int getChildItem(int item);
    virtual int getNextSiblingItem(int item);
    virtual int getPrevSiblingItem(int item);
    virtual CString getItemText(int item);
    virtual int getParentItem(int item);
    virtual int getSelectedItem() const;
    virtual int getSelectedItem(bool expandIt);
    virtual bool getSelectedRect(CRect& rect) const;
    virtual int insertItem(const char16_t* text, int image, int selectedImage, int parent, int after);
    virtual void initControl();

    void loadLastUsedFolder(const CString& registryKey, CVykFileType::FileType type);
    void initViewList();
    void AddImageItem(bool expandGroups);
    void AddThemesetItem(int parent, UINT stringId, CString& folder);
    void AddManual();
    void AddFolderStructure(const CString& folder, int parent, int depth, bool layoutNames = false);
    CString getSelectedItemText();
    CString getSelectedParentItemText();
    bool showMaterialFolder(const CString& folder);

    // The tree control's markers, as indexes: they never name an item of the list.
    static const int ROOT;
    static const int FIRST;
    static const int LAST;

protected:
    CImageList imageList;
    CString lastUsedFolder;
    int lastUsedItem = 0;

    void OnContextMenu(CWnd* window, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    friend class SampleItemModel<CVykSampleComboBox, int>;
    // AddFolderStructure's walk below one folder, each folder entered once.
    void addFolderStructure(const CString& folder, int parent, int depth, CZynFolderWalk& walk);
    int _getItemIndent(int item);
    bool _isLastUsedFolder(const CString& folder) const;
    void _checkLastUsedItem(int item, int parent);
    int _getFolderItem(const CString& folder, int item, bool recursive);
    void _clearSubItem(int item);
    void _showPopupMenu(CPoint point);
    CString _getLayoutFolderName(const CString& folder, const CString& text, bool toDisplayName);

    // Every index the combo box holds, so that insertions and deletions move them all.
    std::vector<int*> heldIndexes();
    void shiftForInsertion(int at);
    void shiftForDeletion(int at);
    void deleteItemAt(int index);
    void releaseItemData();

    CBitmap imagesBitmap_;
    bool lastUsedFound_ = false;
    // Where the last child of a parent went, so that appending under one parent does not
    // scan its whole subtree again: parent index -> index of its last inserted child.
    struct AppendHint {
        int parent;
        int lastChild;
    };
    std::vector<AppendHint> appendHints_;
};
