// The search-engine settings of a page: its keywords META (a list the user builds, orders
// and imports from CSV files), its description META, its TITLE and its robots META (three
// check boxes under a box that says whether the page has one). Template IDD_KEYWORDS_PAGE edits the page
// the host passed; template IDD_KEYWORDS_FILE (file mode) adds a path field and an open button with which
// the user opens site pages one after another, each changed page written back to the file
// it was opened from after a question.
#pragma once

#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/ResourceIds.h"

#include <string>
#include <vector>

class CZynHtmlData;
class Document;

class CZynInsertKeywordsDialog : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD_PAGE = IDD_KEYWORDS_PAGE;
    static constexpr UINT IDD_FILE = IDD_KEYWORDS_FILE;

    static constexpr UINT kKeywordId = 21158;
    static constexpr UINT kDescriptionId = 21580;
    static constexpr UINT kTitleId = 21581;
    static constexpr UINT kListId = 23706;
    static constexpr UINT kArrowsId = 20811;
    static constexpr UINT kAddId = 20907;
    static constexpr UINT kChangeId = 20908;
    static constexpr UINT kDeleteId = 20978;
    static constexpr UINT kClearId = 20967;
    static constexpr UINT kImportId = 60029;
    static constexpr UINT kNoIndexId = 60023;
    static constexpr UINT kNoFollowId = 60024;
    static constexpr UINT kNoArchiveId = 60025;
    static constexpr UINT kUseRobotsId = 21413;
    static constexpr UINT kPathId = 21124;
    static constexpr UINT kOpenId = 22768;

    // Open-file dialog kinds: pages, CSV files.
    static constexpr int kPageFileKind = 0;
    static constexpr int kCsvFileKind = 28;

    // The three texts empty, both word lists empty, all flags false, no page data.
    CZynInsertKeywordsDialog(UINT templateId, Document* page, CWnd* pParent = nullptr);
    ~CZynInsertKeywordsDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // What the dialog shows and holds (read by the tests and the host after the dialog).
    CEdit m_keywordEdit;
    CEdit m_descriptionEdit;
    CEdit m_titleEdit;
    CString m_strKeyword;
    CString m_strDescription;
    CString m_strTitle;
    CListCtrl m_keywordList;
    CButton m_addButton;
    CButton m_changeButton;
    CButton m_deleteButton;
    CButton m_clearButton;
    int m_bNoIndex = 0;
    int m_bNoFollow = 0;
    int m_bNoArchive = 0;
    int m_bUseRobots = 0;

    std::vector<std::u16string>* m_pKeywords = nullptr;
    std::vector<std::u16string>* m_pRobots = nullptr;
    bool m_bInitialized = false;
    bool m_bRobotsChanged = false;
    bool m_bKeywordsChanged = false;
    UINT m_nTemplate = IDD_PAGE;
    CZynHtmlData* m_pPageData = nullptr;  // owned (file mode)
    Document* m_pDoc = nullptr;           // the page edited now; not owned
    // File mode: the file the current page was read from, the only place it is saved to.
    CString m_strPagePath;
    CString m_strPageDescription;
    CString m_strPageTitle;
    std::vector<std::u16string> m_keywords;
    std::vector<std::u16string> m_robots;
    int m_nPageRobots = 0;
    int m_nPageKeywords = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnKeywordChange();
    void OnListItemChanged(NMHDR* header, LRESULT* result);
    void OnArrows(NMHDR* header, LRESULT* result);
    void OnAdd();
    void OnChange();
    void OnDelete();
    void OnClear();
    void OnImport();
    void OnRobotsBox();
    void OnUseRobots();
    void OnOpen();

private:
    // Reads the page's settings into the dialog (also after another page was opened).
    void loadPage();
    void fillKeywordList();
    // Appends the edited keywords (the field's text split at commas, as the page's keywords
    // are read) but those an item has exactly the text of; the last one is selected. True
    // when it appended.
    bool addEditedKeyword();
    // The item with exactly this text, -1 when none.
    int findKeyword(const CString& text) const;
    // Appends a keyword, scrolled into view; its index.
    int appendKeyword(const CString& text);
    int selectedItem() const;
    void selectItem(int item);
    void markKeywordsChanged();
    void markRobotsChanged();
    void refreshButtons();
    void enableRobotsBoxes();
    // Enables or disables a control; one that loses its use while it has the focus hands
    // the focus to OK first.
    void enableControl(UINT id, bool enable);
    // The settings of the controls into the page (robots words, keyword list, then the HEAD
    // writes); true when anything was written.
    bool applyToPage();
    // The HEAD writes: keywords, description, title, robots.
    bool writeIntoPage();
    // File mode, after a change was written into the page: asks whether to save it to its
    // file. False when the operation is to stop (Cancel, or a page that could not be saved).
    bool confirmSave();
    void runCsvImport();
    void releasePageData();
};
