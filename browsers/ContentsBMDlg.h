// CContentsBMDlg: the bookmark dialog of the contents panel. The user registers disk folders
// with a title and a file filter, edits, reorders and deletes them; OK stores the list below
// the contents manager's key (ContentsBookmarkFilters.h gives the layout), Cancel drops the
// edits, and closing the window asks whether to save first. Nothing is written before OK or
// that answer.
#pragma once

#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/Lists.h"
#include "platform/windows/ResourceIds.h"

class CContentsBMDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_BOOKMARK_FOLDERS;
    static constexpr UINT kHelpId = 57670;
    static constexpr UINT kFilterComboId = 25637;
    static constexpr UINT kBrowseId = 25622;
    static constexpr UINT kTitleEditId = 25646;
    static constexpr UINT kPathEditId = 25645;
    static constexpr UINT kDeleteId = 25620;
    static constexpr UINT kReplaceId = 25619;
    static constexpr UINT kAddId = 25618;
    static constexpr UINT kListId = 25660;
    static constexpr UINT kSpinId = 25623;
    // Column headings: title, path, filter.
    static constexpr UINT kTitleColumnString = IDS_BOOKMARKS_TITLE_COLUMN;
    static constexpr UINT kPathColumnString = IDS_BOOKMARKS_FOLDER_COLUMN;
    static constexpr UINT kFilterColumnString = IDS_BOOKMARKS_FILTER_COLUMN;
    // The question asked when the window is closed.
    static constexpr UINT kSaveOnCloseString = IDS_BOOKMARKS_SAVE_CHANGES;

    // initialPath fills both edits at opening; the filter listing initialFileKind (a
    // SampleFileKind, 0 for none) is selected.
    CContentsBMDlg(const CString& initialPath, int initialFileKind, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual void keepFilterSelection();
    virtual void fillFilterList();
    // Writes the list; false (after telling the user) when a value could not be stored.
    virtual bool saveBookmarks();
    virtual void loadBookmarks();
    virtual void addFilter(UINT stringId, int fileKind);
    // Asks whether to save before closing; true for Yes.
    virtual bool confirmSaveOnClose();

    CButton m_helpButton;
    CComboBox m_filterCombo;
    CButton m_browseButton;
    CEdit m_titleEdit;
    CEdit m_pathEdit;
    CButton m_deleteButton;
    CButton m_replaceButton;
    CButton m_addButton;
    CListCtrl m_bookmarkList;
    CSpinButtonCtrl m_spin;
    CString m_initialPath;
    int m_initialFileKind;
    CStringList m_filterTexts;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd();
    void OnReplace();
    void OnDelete();
    void OnBrowse();
    void OnEditChanged();
    void OnListCountChanged(NMHDR* header, LRESULT* result);
    void OnListSelect(NMHDR* header, LRESULT* result);
    void OnSpinDelta(NMHDR* header, LRESULT* result);

private:
    void updateButtons();
    void insertRow(int row, const CString& title, const CString& path, const CString& filter);
    int selectedRow() const;
    void selectRow(int row);
    // The filter text at index, or that of the all-files filter when there is none there.
    CString filterTextAt(int index) const;
    CString selectedFilterText() const;
    int filterIndexOf(const CString& text) const;
    CString editText(CEdit& edit) const;
    bool m_bInitialized = false;
    // The filter that opening selected for the initial file kind (-1: none); rows loaded
    // after it select their own filters on the way.
    int m_initialFilter = -1;
};
