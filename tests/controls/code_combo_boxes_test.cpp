// The encoding, charset and language combo boxes: what each lists and selects, the codes of
// the encoding entries, and the output encoding of a document.
#include "controls/ZynEncodeComboBox.h"

#include "platform/common/NLSUtil.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "support/DialogProbe.h"

#include <gtest/gtest.h>

namespace {

// Creates the encoding, charset and language combo boxes in a popup window, loads them and
// compares rows, selection and codes. SetUp loads the resources first, because the encoding labels
// are looked up by string number both by the boxes and by the expectations. The code of an
// encoding travels as item data of its row, which codes reads back. The charset list and the
// output encoding also depend on COptionEngineer, an object shared by the whole process.
struct CodeCombos : testing::Test {
    CWnd top;
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    void make(CComboBox& combo, DWORD style = CBS_DROPDOWNLIST) {
        ASSERT_TRUE(combo.Create(style | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 110, 200), &top, 100));
    }
    static CString text(UINT id) { return ZynResources::getString(id); }
    static std::vector<int> codes(const CComboBox& combo) {
        std::vector<int> out;
        for (int i = 0; i < combo.GetCount(); ++i) out.push_back(static_cast<int>(combo.GetItemData(i)));
        return out;
    }
};

struct Adapter : CZynCoreAdapterIF {
    // In the cases below an out of 0 means that the output follows page.
    int page = 0, out = 0;
    int getCharset() override { return page; }
    int getOutCharset() override { return out; }
};

}  // namespace

TEST_F(CodeCombos, EncodingListsTheTableAndCarriesEachEntrysCode) {
    CZynEncodeComboBox combo;
    make(combo);
    // Nothing is loaded yet, so no row is selected and there is no item data to read.
    EXPECT_EQ(combo.getCode(), CB_ERR);

    EXPECT_EQ(combo.load(true, false, true, 0), TRUE);
    EXPECT_EQ(zyntest::entries(combo), (std::vector<CString>{text(5313), text(5316), text(5311), text(5317)}));
    // Rows and codes pair up by position: label 5313 carries 2, 5316 carries 1, 5311 carries 3 and
    // 5317 carries 4. A row number is therefore not a code.
    EXPECT_EQ(codes(combo), (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);  // code 0 has no entry here

    // The first argument empties the list, or nine rows would stand here. The second adds the
    // entry with code 0, so the requested 0 can now be selected, as row 4.
    combo.load(true, true, false, 0);
    ASSERT_EQ(combo.GetCount(), 5);
    EXPECT_EQ(codes(combo), (std::vector<int>{2, 1, 3, 4, 0}));
    EXPECT_EQ(combo.GetCurSel(), 4);
    EXPECT_EQ(combo.GetEditText(), text(5307));
    EXPECT_EQ(combo.getCode(), 0);

    combo.load(true, true, true, 3);
    EXPECT_EQ(combo.getCode(), 3);
    EXPECT_EQ(combo.GetEditText(), text(5311));
}

TEST_F(CodeCombos, EncodingCodesFollowTheirEntriesInAListThatWasNotEmpty) {
    // The codes go on the entries added, not on the row positions 0 to 4.
    CZynEncodeComboBox combo;
    make(combo);
    combo.AddString(u"earlier entry");
    combo.SetItemData(0, 77);
    // With the first argument false the earlier row stays and keeps its 77. The table starts at
    // row 1, which puts code 4 on row 4.
    combo.load(false, true, true, 4);
    ASSERT_EQ(combo.GetCount(), 6);
    EXPECT_EQ(codes(combo), (std::vector<int>{77, 2, 1, 3, 4, 0}));
    EXPECT_EQ(combo.GetCurSel(), 4);
    EXPECT_EQ(combo.getCode(), 4);
}

TEST_F(CodeCombos, CodeOfALabelByTable) {
    // No window is made: the lookup by label number works on the table alone. The flag decides
    // which label stands for code 0, 5315 or 5307; the other one is then unknown and gives -1.
    CZynEncodeComboBox combo;
    EXPECT_EQ(combo.getCode(true, 5315), 0);
    EXPECT_EQ(combo.getCode(false, 5315), -1);
    EXPECT_EQ(combo.getCode(false, 5307), 0);
    EXPECT_EQ(combo.getCode(true, 5307), -1);
    EXPECT_EQ(combo.getCode(false, 5316), 1);
    EXPECT_EQ(combo.getCode(true, 9999), -1);
}

TEST_F(CodeCombos, OutputEncodingOfADocument) {
    CZynEncodeComboBox combo;
    EXPECT_EQ(combo.getOutCode(nullptr), 0);
    // An out of 3 or 5 is taken as it is, 7 asks the options and 6 ends as 0. A followed page is
    // mapped as well: 6 becomes 1, and the unknown 8 becomes 0. Option 0 falls back to the page,
    // so page 3 gives 3, while option 9 gives 0.
    struct Case {
        const char* name;
        int page, out;
        bool options;
        int optionCode, expected;
    } cases[] = {
        {"as the page, page 6", 6, 0, false, 0, 1},
        {"as the page, page 1", 1, 0, false, 0, 1},
        {"as the page, page 5", 5, 0, false, 0, 5},
        {"as the page, unknown page", 8, 0, false, 0, 0},
        {"fixed 3", 4, 3, false, 0, 3},
        {"fixed 5", 1, 5, false, 0, 5},
        {"option 0 follows the page", 3, 7, true, 0, 3},
        {"option 2", 3, 7, true, 2, 2},
        {"option 9", 3, 7, true, 9, 0},
        {"option without engineer follows the page", 6, 7, false, 0, 1},
        {"unknown out", 3, 6, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the engineer of the row before would still answer in a row that expects
        // none.
        COptionEngineer::uninstall();
        if (c.options) COptionEngineer::install().charsetCode = c.optionCode;
        Adapter adapter;
        adapter.page = c.page;
        adapter.out = c.out;
        EXPECT_EQ(combo.getOutCode(&adapter), c.expected);
    }
}

TEST_F(CodeCombos, CharsetListNeedsTheOptions) {
    CZynCharSetComboBox combo;
    make(combo, CBS_DROPDOWN);
    // Without an engineer there is no code page to list for, and even the given first entry is
    // left out.
    combo.load(true, u"first");
    EXPECT_EQ(combo.GetCount(), 0);

    COptionEngineer::install().defaultCodePage = 932;
    std::vector<const char16_t*> names;
    // The expected names come from the same table for the same code page, so the order is checked
    // too.
    ZynNLSUtil::GetAlternateCharsets(names, 932);
    ASSERT_FALSE(names.empty());
    std::vector<CString> expected(names.begin(), names.end());
    // An empty first string adds no row; the default string, below, goes in front of the charsets.
    EXPECT_EQ(combo.load(true, u""), TRUE);
    EXPECT_EQ(zyntest::entries(combo), expected);

    combo.load(true, combo.getDefaultStr());
    expected.insert(expected.begin(), text(5310));
    EXPECT_EQ(zyntest::entries(combo), expected);

    EXPECT_TRUE(combo.isDefaultStr(text(5310)));
    EXPECT_FALSE(combo.isDefaultStr(u"Shift_JIS"));
}

TEST_F(CodeCombos, LanguagesByLabelAndValue) {
    CZynLangComboBox combo;
    make(combo, CBS_DROPDOWN);
    EXPECT_EQ(combo.LoadLanguages(), 0);
    EXPECT_EQ(zyntest::entries(combo), (std::vector<CString>{u"日本語", u"英語", u"指定なし"}));

    EXPECT_EQ(combo.getLangText(u"JA"), u"日本語");
    EXPECT_EQ(combo.getLangText(u"en"), u"英語");
    EXPECT_EQ(combo.getLangText(u""), u"指定なし");
    // What is not in the table comes back unchanged, in both directions, so a code typed by hand
    // survives the conversion. Known codes match in any case.
    EXPECT_EQ(combo.getLangText(u"de"), u"de");
    EXPECT_EQ(combo.getLangVal(u"英語"), u"en");
    EXPECT_EQ(combo.getLangVal(u"指定なし"), u"");
    EXPECT_EQ(combo.getLangVal(u"JA"), u"JA");

    // The empty value is a real entry, the third, and not a failed search.
    EXPECT_EQ(combo.setLang(true, u""), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.getLang(false), u"");
    EXPECT_EQ(combo.setLang(true, u"EN"), 1);
    EXPECT_EQ(combo.getLang(false), u"en");

    // A language not listed is appended after the three known ones and selected.
    EXPECT_EQ(combo.setLang(false, u"fr"), 3);
    EXPECT_EQ(combo.GetCount(), 4);
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_EQ(combo.getLang(true), u"fr");
    EXPECT_EQ(combo.setLang(false, u"fr"), 3);  // listed now: not added again
    EXPECT_EQ(combo.GetCount(), 4);
}
