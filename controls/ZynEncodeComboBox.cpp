/*
 * Fills three combo boxes and translates between what they show and what the program stores. The
 * encoding box puts a numeric code on each entry as item data, so load must run before getCode can
 * return one. The charset box lists names chosen by the option singleton's code page. The language
 * box compares text with one small table in both directions, which lets a value outside the table
 * pass through unchanged.
 */
#include "controls/ZynEncodeComboBox.h"

#include "platform/common/NLSUtil.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"

#include <vector>

IMPLEMENT_DYNAMIC(CZynEncodeComboBox, CZynComboBoxEx)
IMPLEMENT_DYNAMIC(CZynCharSetComboBox, CZynComboBoxEx)
IMPLEMENT_DYNAMIC(CZynLangComboBox, CZynComboBoxEx)

BEGIN_MESSAGE_MAP(CZynEncodeComboBox, CZynComboBoxEx)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CZynCharSetComboBox, CZynComboBoxEx)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CZynLangComboBox, CZynComboBoxEx)
END_MESSAGE_MAP()

// iso-2022-jp, Shift_JIS, EUC-JP, UTF-8, then the entry that keeps the page's encoding.
const CZynEncodeComboBox::Row CZynEncodeComboBox::kFirstTable[kRowCount] = {{IDS_ENCODING_ISO_2022_JP, 2},
                                                                            {IDS_ENCODING_SHIFT_JIS, 1},
                                                                            {IDS_ENCODING_EUC_JP, 3},
                                                                            {IDS_ENCODING_UTF8, 4},
                                                                            {IDS_ENCODING_NO_CONVERSION, 0}};
const CZynEncodeComboBox::Row CZynEncodeComboBox::kSecondTable[kRowCount] = {{IDS_ENCODING_ISO_2022_JP, 2},
                                                                             {IDS_ENCODING_SHIFT_JIS, 1},
                                                                             {IDS_ENCODING_EUC_JP, 3},
                                                                             {IDS_ENCODING_UTF8, 4},
                                                                             {IDS_ENCODING_AS_PAGE, 0}};

int CZynEncodeComboBox::load(bool reset, bool withKeep, bool firstTable, int code) {
    const Row* table = firstTable ? kFirstTable : kSecondTable;
    if (reset) ResetContent();
    for (int i = 0; i < kRowCount; ++i) {
        if (table[i].code == 0 && !withKeep) continue;
        // The code goes on the entry just added: row positions stop matching list positions
        // once a row is skipped or the list already held entries.
        const int index = AddString(ZynResources::getString(table[i].stringId), 0, 0);
        if (index >= 0) SetItemData(index, static_cast<std::uintptr_t>(table[i].code));
    }
    // A code that no row carries, such as 5, selects nothing here; the list is filled all the
    // same.
    for (int i = 0; i < kRowCount; ++i) {
        if (table[i].code != code) continue;
        SelectString(0, ZynResources::getString(table[i].stringId).GetString());
        break;
    }
    AdjustDroppedWidth();
    return TRUE;
}

int CZynEncodeComboBox::getCode() const {
    const int selected = GetCurSel();
    if (selected < 0) return CB_ERR;
    return static_cast<int>(GetItemData(selected));
}

int CZynEncodeComboBox::getCode(bool firstTable, int stringId) const {
    const Row* table = firstTable ? kFirstTable : kSecondTable;
    for (int i = 0; i < kRowCount; ++i)
        if (static_cast<int>(table[i].stringId) == stringId) return table[i].code;
    // 0 is a real code, so a missing row needs a different answer. The label of the code-0 entry
    // belongs to one table only, and looking it up in the other ends here.
    return -1;
}

// Setting 7 is replaced once by the option's code, before the range test, so an option value of 0
// goes on to the page's charset just as setting 0 does. With setting 7, option 0 and page charset
// 6 the result is 1; with option 3 it is 3 whatever the page.
int CZynEncodeComboBox::getOutCode(CZynCoreAdapterIF* adapter) const {
    if (!adapter) return 0;
    const int page = adapter->getCharset();
    int out = adapter->getOutCharset();
    if (out == 7) {
        const COptionEngineer* options = COptionEngineer::getInstance();
        out = options ? options->charsetCode : 0;
    }
    if (out >= 1 && out <= 5) return out;
    if (out != 0) return 0;
    switch (page) {
    case 1:
    case 6: return 1;
    case 2:
    case 3:
    case 4:
    case 5: return page;
    default: return 0;
    }
}

int CZynCharSetComboBox::load(bool reset, const CString& first) {
    if (reset) ResetContent();
    if (const COptionEngineer* options = COptionEngineer::getInstance()) {
        std::vector<const char16_t*> names;
        ZynNLSUtil::GetAlternateCharsets(names, options->defaultCodePage);
        // first goes in front of the option's names and is not compared with them here. No entry
        // is selected.
        if (!first.IsEmpty()) AddString(first, 0, 0);
        for (const char16_t* name : names) AddString(CString(name), 0, 0);
    }
    AdjustDroppedWidth();
    return TRUE;
}

CString CZynCharSetComboBox::getDefaultStr() { return ZynResources::getString(kDefaultStringId); }

bool CZynCharSetComboBox::isDefaultStr(const CString& text) const {
    return text.CompareNoCase(ZynResources::getString(kDefaultStringId)) == 0;
}

namespace {
struct Language {
    const char16_t* label;
    const char16_t* value;
};
constexpr Language kLanguages[] = {{u"日本語", u"ja"}, {u"英語", u"en"}, {u"指定なし", u""}};
}  // namespace

// The list is not cleared first, so a second call adds the three labels again.
int CZynLangComboBox::LoadLanguages() {
    for (const Language& language : kLanguages) AddString(CString(language.label), 0, 0);
    return 0;
}

CString CZynLangComboBox::getLangText(const CString& value) {
    for (const Language& language : kLanguages) {
        // The row with an empty value is matched only by an empty input. Case is ignored for the
        // others: "JA" gives 日本語, while "fr" matches no row and comes back as it is.
        const bool matches = *language.value ? value.CompareNoCase(language.value) == 0 : value.IsEmpty();
        if (matches) return CString(language.label);
    }
    return value;
}

CString CZynLangComboBox::getLangVal(const CString& label) {
    for (const Language& language : kLanguages)
        if (label.CompareNoCase(language.label) == 0) return CString(language.value);
    return label;
}

// A value outside the table, such as "fr", is its own label: when it is not found it is appended
// and then selected, so that getLang can give it back. The bool takes no part.
int CZynLangComboBox::setLang(bool, const CString& value) {
    const CString label = getLangText(value);
    const int selected = SelectString(-1, label.GetString());
    if (selected >= 0) return selected;
    const int added = AddString(label, 0, 0);
    if (added >= 0) SelectString(-1, label.GetString());
    return added;
}

// The field's text is read, not the selected index, so typed text counts too. 日本語 gives "ja", and
// 指定なし gives an empty value.
CString CZynLangComboBox::getLang(bool) {
    CString text;
    GetWindowText(text);
    return getLangVal(text);
}
