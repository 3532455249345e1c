// The combo boxes of the page-property and save dialogs that name how a page is written:
// CZynEncodeComboBox (the output encodings, each entry's item data its CodeConv charset
// code), CZynCharSetComboBox (charset names for the META declaration) and CZynLangComboBox
// (the page languages 日本語, 英語 and 指定なし). The host makes the windows from its
// templates and fills them through these calls.
#pragma once

#include "platform/common/ZynComboBoxEx.h"
#include "platform/windows/ResourceIds.h"

class CZynCoreAdapterIF;

class CZynEncodeComboBox : public CZynComboBoxEx {
    DECLARE_DYNAMIC(CZynEncodeComboBox)
public:
    // One entry of an encoding table: the host string of its label and its encoding code
    // (0 keeps the document's own encoding).
    struct Row {
        UINT stringId;
        int code;
    };
    static constexpr int kRowCount = 5;
    // The two tables differ only in the label of the code-0 entry (IDS_ENCODING_NO_CONVERSION and IDS_ENCODING_AS_PAGE).
    static const Row kFirstTable[kRowCount];
    static const Row kSecondTable[kRowCount];

    CZynEncodeComboBox() : CZynComboBoxEx(false, false) {}
    ~CZynEncodeComboBox() override = default;

    // Fills the list from the first or second table (the code-0 entry only withKeep) and
    // selects the entry of code; TRUE.
    int load(bool reset, bool withKeep, bool firstTable, int code);
    // The selected entry's code; CB_ERR when nothing is selected.
    int getCode() const;
    // The code of the table's row labelled by stringId; -1 when no row is.
    int getCode(bool firstTable, int stringId) const;
    // The encoding the adapter's document is written in: its output setting (7: the
    // option's charsetCode), or for setting 0 its own charset; 0 keeps it as it is.
    int getOutCode(CZynCoreAdapterIF* adapter) const;

    DECLARE_MESSAGE_MAP()
};

class CZynCharSetComboBox : public CZynComboBoxEx {
    DECLARE_DYNAMIC(CZynCharSetComboBox)
public:
    static constexpr UINT kDefaultStringId = IDS_ENCODING_DEFAULT;

    CZynCharSetComboBox() : CZynComboBoxEx(false, false) {}
    ~CZynCharSetComboBox() override = default;

    // Lists first (when not empty) and the charset names of the option's default code
    // page; without the option singleton nothing is listed. TRUE.
    int load(bool reset, const CString& first);
    CString getDefaultStr();
    bool isDefaultStr(const CString& text) const;

    DECLARE_MESSAGE_MAP()
};

class CZynLangComboBox : public CZynComboBoxEx {
    DECLARE_DYNAMIC(CZynLangComboBox)
public:
    CZynLangComboBox() : CZynComboBoxEx(false, false) {}
    ~CZynLangComboBox() override = default;

    // Appends 日本語, 英語 and 指定なし; 0.
    int LoadLanguages();
    // The label of a language value ("ja", "en", empty); any other value is its own label.
    CString getLangText(const CString& value);
    // The value of a label; any other text is its own value.
    CString getLangVal(const CString& label);
    // Selects the value's label, appending it when it is not listed; the selected index,
    // negative when it could not be listed.
    int setLang(bool, const CString& value);
    // The value of the field's text.
    CString getLang(bool);

    DECLARE_MESSAGE_MAP()
};
