// CZynTagCheckDlg: the tag check. A modal dialog listing every element, attribute and
// attribute value of the page that the current check definition refuses (the listing and
// the repairs are VozAdoUtMbl's), with the choice of definition, showing a finding in the
// view, fixing the selected findings or all of them, and the automatic modes of
// CZynTagCheck::tagCheck (fix all without or after asking, close when clean).
//
// The definition picked in the combo box is current only while the dialog is open: the one
// it was opened with is loaded again when it goes.
#pragma once

#include "platform/common/ListCtrlEx.h"
#include "platform/common/ZynFileListComboBox.h"
#include "platform/dom/Node.h"
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

#include <map>

class CQelHTMLDocUtil;
class CQelView;
class CZynCoreAdapterIF;
class Document;

class CZynTagCheckDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum : UINT {
        IDD = IDD_TAG_CHECK,
        kDefinitionId = 21579,
        kFindingsId = 21169,
        kShowPositionId = 21532,
        kFixAllId = 21533,
        kFixSelectedId = 20978,
        kHelpId = 57670,
        // Host strings.
        kAskFixAll = IDS_TAG_CHECK_FIX_ALL,         // "%d" findings: fix them all?
        kElementFormat = IDS_TAG_CHECK_ELEMENT,     // an element that is not allowed
        kAttributeFormat = IDS_TAG_CHECK_ATTRIBUTE,   // an attribute that is not allowed
        kValueFormat = IDS_TAG_CHECK_VALUE,       // an attribute value that is not allowed
        kMessageHeading = IDS_TAG_CHECK_HEADING_MESSAGE,
        kNodeHeading = IDS_TAG_CHECK_HEADING_NODE,
        kAttributeHeading = IDS_TAG_CHECK_HEADING_ATTRIBUTE,
        kNoDefinition = IDS_TAG_CHECK_NO_DEFINITION,      // the empty choice
    };

    // Refreshes the views of the page after fixes: its CSS, then a redraw.
    class CZynTagCheck {
    public:
        explicit CZynTagCheck(CQelHTMLDocUtil* util) : m_pDocUtil(util) {}
        virtual ~CZynTagCheck() = default;
        void refreshCss();
        // VIEWHINT_EDIT with VIEWHINT_FORMAT when the tree's structure changed, else with
        // VIEWHINT_CONTENT.
        void redraw(bool structureChanged);

        CQelHTMLDocUtil* m_pDocUtil;  // not owned; nothing is done without it
    };

    CZynTagCheckDlg(Document* document, CQelView* view, CWnd* parent);
    CZynTagCheckDlg(CZynCoreAdapterIF* adapter, CQelView* view, CWnd* parent);
    ~CZynTagCheckDlg() override;

    BOOL OnInitDialog() override;

    CZynFileListComboBox m_cbDefinition;
    CButton m_btnOK;
    CButton m_btnCancel;
    CButton m_btnFixAll;
    CButton m_btnShowPosition;
    CButton m_btnFixSelected;
    CButton m_btnHelp;
    CListCtrlEx m_lcFindings;
    bool m_bAutoFix = false;
    bool m_bAskBeforeFix = false;
    CZynTagCheck* m_pRefresher = nullptr;  // owned
    bool m_bCloseWhenClean = false;
    CString m_strDefinition;
    CStringArray m_arrDefinitionPaths;
    CZynCoreAdapterIF* m_pAdapter = nullptr;
    Document* m_pDocument = nullptr;
    int m_nMinWidth = 0;
    int m_nMinHeight = 0;
    int m_nLastCx = 0;
    int m_nLastCy = 0;
    int m_nNoneItem = -1;

    // The page under check: the document given, else the host's.
    Document* getCheckedDocument() const;
    // The node of a row; null when the row has none or its node is no longer in the page
    // (a fix of another row may have deleted or merged it away).
    Node* nodeOfRow(int row) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnShowPosition();
    void OnFixAll();
    void OnFixSelected();
    void OnDefinitionChange();
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnListKeyDown(NMHDR* header, LRESULT* result);
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);

private:
    void init(CQelView* view);
    bool isInitialised() const;
    void fillDefinitions();
    // Lists the findings anew; the number of rows.
    int listFindings();
    void updateSelectionButtons();
    void fix(bool all);
    void showPosition();
    void layoutColumns(bool atOpening);

    // The nodes of the rows, held so that they outlive the edits of other rows' fixes.
    std::map<const Node*, NodeRef> rowNodes_;
};
