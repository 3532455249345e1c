// The text-file dialog: how a dropped or opened text file goes into the page. Each radio's
// id is the insertion type the text-file insertion takes: 21068 preformatted text, 21069 a
// tab table, 21070 lines with breaks, 21071 a CSV table, 21072 paragraphs, 21073 markup,
// 21074 markup (its second form), 23880 the markup file's body. Radios that make no sense
// for the file's kind are disabled. After IDOK the host reads insertType().
#pragma once

#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

class CZynInsertFileDlg : public CDialog {
public:
    static constexpr UINT IDD = IDD_INSERT_FILE;
    static constexpr UINT kPreformatted = 21068;
    static constexpr UINT kTabTable = 21069;
    static constexpr UINT kLineBreaks = 21070;
    static constexpr UINT kCsvTable = 21071;
    static constexpr UINT kParagraphs = 21072;
    static constexpr UINT kMarkup = 21073;
    static constexpr UINT kMarkupSecond = 21074;
    static constexpr UINT kMarkupBody = 23880;

    CZynInsertFileDlg(const CString& path, CWnd* pParent = nullptr);

    int insertType() const { return m_nInsertType; }

    BOOL OnInitDialog() override;

    int m_nInsertType = 0;
    CString m_strPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override { (void)pDX; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
