// CZynDocTypeComboBox: the editable list of document type declarations, the page's own first,
// then the standard ones of XHTML or of HTML 4.01. CZynEditDocTypeDialog: the dialog in which
// the user changes the page's declaration, with a label naming the rendering mode a browser
// would choose for it.
#pragma once

#include "platform/common/ZynComboBoxEx.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

class Document;

class CZynDocTypeComboBox : public CZynComboBoxEx {
    DECLARE_DYNAMIC(CZynDocTypeComboBox)
public:
    static constexpr int kXhtmlCount = 10;
    static constexpr int kHtmlCount = 5;
    // The standard declarations, in list order, system identifiers on their publishers'
    // servers.
    static const char16_t* const kXhtmlDocTypes[kXhtmlCount];
    static const char16_t* const kHtmlDocTypes[kHtmlCount];

    CZynDocTypeComboBox() : CZynComboBoxEx(false, false) {}
    ~CZynDocTypeComboBox() override = default;

    // Lists current (selected, when not empty) and then the XHTML or the HTML
    // declarations; TRUE.
    int load(bool xhtml, const CString& current, bool reset);

    DECLARE_MESSAGE_MAP()
};

class CZynEditDocTypeDialog : public CDialog {
    DECLARE_DYNAMIC(CZynEditDocTypeDialog)
public:
    enum { IDD = IDD_DOCTYPE, kDocTypeBoxId = 23416, kModeLabelId = 23705 };
    // The option bit of the occasion on which saving writes the option's declaration.
    static constexpr DWORD kOverwriteOnSaveBit = 0x40;
    static constexpr const char16_t* kStandardModeText = u"標準モード";
    static constexpr const char16_t* kQuirksModeText = u"後方互換モード";
    static constexpr const char16_t* kOverwriteWarning = u"指定したDOCTYPEは保存時に上書きされる可能性があります。";

    // document is not owned and may be null.
    CZynEditDocTypeDialog(Document* document, CWnd* parent);
    ~CZynEditDocTypeDialog() override;

    // The label's text for a declaration: 標準モード, 後方互換モード or empty.
    static CString modeText(const CString& declaration);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnHelpInfo(HELPINFO* info);
    void OnSelChange();
    void OnEditChange();

    DECLARE_MESSAGE_MAP()

private:
    bool isXhtml() const;
    void showMode(const CString& declaration);

    CZynDocTypeComboBox docTypeBox_;
    Document* document_;
};
