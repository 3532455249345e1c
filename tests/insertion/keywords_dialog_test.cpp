// The keywords, description, title and robots dialog, driven through the window layer's
// script: the keyword list (adding at OK, order, deleting, CSV import), the robots words
// read, normalised and written, the title proposal, and file mode, where each changed page
// is saved to the file it was read from, in its own charset and newline form.
#include "insertion/ZynImportCSVKeywordsDlg.h"
#include "insertion/ZynInsertKeyWord.h"
#include "insertion/ZynInsertKeywordsDialog.h"
#include "insertion/ZynRobotsWords.h"

#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/VozAdoUtHead.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Clipboard.h"
#include "platform/windows/Input.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "support/DialogProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zyntest::Probed;
using Words = std::vector<std::u16string>;
using Dlg = CZynInsertKeywordsDialog;

// Runs the keywords dialog against a small page and compares what its controls showed with what
// the page or file holds afterwards. A case loads a page into doc or writes a file, queues steps
// with ZynScript::when and ui().queueDialog, then opens the dialog, which plays them. The steps
// must be queued first, because the call returns only when the dialog has ended. Probed hooks
// (beforeOk, afterOk) read the controls while the dialog is open; keywords(), robots() and title()
// read the document itself.
class KeywordsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        // A fatal failure here skips the test body but TearDown still runs, so TearDown has to
        // cope with a null doc and an empty folder.
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        // The process id and the test's name keep cases run in parallel processes out of each
        // other's files.
        folder = fs::temp_directory_path() /
                 ("zyn_keywords_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by a run that broke off is emptied
        // first.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (doc) DOMImpl::deleteDocument(doc);
        ZynProcessState::resetAll();
        fs::remove_all(folder);
    }
    // Deletes the former page before making the new one: a dialog or element pointer taken from
    // the old document must not be used after a second load.
    void load(const std::u16string& html) {
        if (doc) DOMImpl::deleteDocument(doc);
        doc = DOMImpl::createDocument(u"HTML");
        doc->parse(html.c_str(), int(html.size()));
    }
    // Reads the META back through the HEAD utility, so this is what was written, as against
    // items(), which is what the list shows.
    Words keywords() const { return CVozAdoUtHead(doc).getMetaKeyWords(); }
    Words robots() const { return CVozAdoUtHead(doc).getMetaRobotLists(); }
    CString title() const {
        CString out;
        CVozAdoUtHead(doc).getDocumentTitle(out, false, nullptr);
        return out;
    }
    // The robots META: -1 when there is none, else whether its content is empty.
    int robotsMeta() const {
        // Walks the tree in document order and answers at the first robots META; a second one
        // would go unseen.
        for (Node* n = doc; n; n = n->nextInTree(doc)) {
            // Must come before the cast: text and other nodes are not Elements.
            if (n->getNodeType() != Node::ELEMENT_NODE) continue;
            auto* e = static_cast<Element*>(n);
            if (e->getElementID() == EID_META && CString(e->getAttribute(u"NAME")).CompareNoCase(u"robots") == 0)
                return e->getAttribute(u"CONTENT").empty() ? 1 : 0;
        }
        return -1;
    }
    // Column 0 in row order, so a comparison checks the order of the keywords as well as their
    // presence.
    static std::vector<CString> items(CListCtrl& list) {
        std::vector<CString> out;
        for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, 0));
        return out;
    }
    // The search starts before row 0 and gives the first selected row, or -1 when nothing is
    // selected.
    static int selected(CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }
    // Makes a new CZynInsertKeyWord on each call, so a second run starts from what the first one
    // wrote to doc. True means the dialog ended by OK; a cancel gives false.
    bool runPage() {
        CZynInsertKeyWord keyWord(doc);
        return keyWord.dispDialog();
    }
    // The message boxes in the order they came up; call ui().clear() between runs, or those of an
    // earlier run are still in the list.
    std::vector<CString> boxTexts() const {
        std::vector<CString> out;
        for (int i = 0; i < ZynScript::ui().boxes().GetSize(); ++i) out.push_back(ZynScript::ui().boxes()[i].text);
        return out;
    }
    // Only forms the name; the file need not exist, which the missing file case relies on.
    CString path(const std::string& name) const { return CString::fromUtf8((folder / name).string()); }
    // Binary mode keeps CR LF and Shift_JIS bytes as given. The stream closes on return, so the
    // file is complete before a dialog opens it.
    static void writeBytes(const CString& file, const std::string& bytes) {
        std::ofstream out(file.toUtf8(), std::ios::binary);
        out << bytes;
    }
    // Binary again, so that a comparison with the bytes written is exact, line ends included.
    static std::string readBytes(const CString& file) {
        std::ifstream in(file.toUtf8(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Owned by the fixture: load() and TearDown delete it, and the dialogs only borrow it. It
    // stays null in file mode.
    Document* doc = nullptr;
    fs::path folder;
};

// ---- The keyword list ----------------------------------------------------------------------

TEST_F(KeywordsDialog, OkWithANewKeywordAddsItAndStaysOpen) {
    load(u"<html><head><meta name=\"keywords\" content=\"alpha\"></head><body><p>x</p></body></html>");
    ASSERT_EQ(keywords(), (Words{u"alpha"}));
    // One OK only: the keyword is added and the dialog stays, until the script runs out.
    Probed<Dlg> once(Dlg::IDD_PAGE, doc);
    std::vector<CString> shown;
    int at = -1;
    // Runs after an OK that left the dialog open, the one moment at which the added row can be
    // seen with nothing written yet.
    once.afterOk = [&](Dlg& d) {
        shown = items(d.m_keywordList);
        at = selected(d.m_keywordList);
    };
    ZynScript::when(Dlg::IDD_PAGE).setText(Dlg::kKeywordId, u"Key").ok();
    EXPECT_EQ(once.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, (std::vector<CString>{u"alpha", u"Key"}));
    EXPECT_EQ(at, 1);
    EXPECT_EQ(keywords(), (Words{u"alpha"}));  // nothing written

    // The first OK adds "Key" and holds the dialog open; the second has nothing new to add, so it
    // writes the list and ends.
    ZynScript::when(Dlg::IDD_PAGE).setText(Dlg::kKeywordId, u"Key").ok().ok();
    ASSERT_TRUE(runPage());
    EXPECT_EQ(keywords(), (Words{u"alpha", u"Key"}));
    // Case counts: "key" is another keyword; "Key" again is only selected.
    ZynScript::when(Dlg::IDD_PAGE).setText(Dlg::kKeywordId, u"key").ok().setText(Dlg::kKeywordId, u"Key").ok();
    ASSERT_TRUE(runPage());
    EXPECT_EQ(keywords(), (Words{u"alpha", u"Key", u"key"}));
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
}

// The page's keywords are read split at commas (ASCII, 、 or ，): a text typed with them is the
// keywords they separate, in the list as in the page, whether added or put in place of one.
TEST_F(KeywordsDialog, ATypedCommaSplitsTheKeywordInTheListAsInThePage) {
    load(u"<html><head><meta name=\"keywords\" content=\"alpha,beta\"></head><body><p>x</p></body></html>");
    Probed<Dlg> once(Dlg::IDD_PAGE, doc);
    std::vector<CString> shown;
    once.afterOk = [&](Dlg& d) { shown = items(d.m_keywordList); };
    // Four words are typed, but "alpha" is listed already and is not repeated, and the blank
    // before 煎茶 is dropped: two rows become five.
    ZynScript::when(Dlg::IDD_PAGE).setText(Dlg::kKeywordId, u"ほうじ茶、玉露, 煎茶,alpha").ok();
    EXPECT_EQ(once.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, (std::vector<CString>{u"alpha", u"beta", u"ほうじ茶", u"玉露", u"煎茶"}));

    // Add makes the list alpha, beta, ほうじ茶, 玉露, 煎茶. Row 1 is "beta", and Change puts both 緑茶 and
    // 番茶 in its place, ahead of the rows that followed. The field is emptied at the end so that a
    // single OK has nothing left to add and ends the dialog.
    ZynScript::when(Dlg::IDD_PAGE)
        .setText(Dlg::kKeywordId, u"ほうじ茶、玉露, 煎茶")
        .click(Dlg::kAddId)
        .pick(Dlg::kListId, 1)
        .setText(Dlg::kKeywordId, u"緑茶，番茶")
        .click(Dlg::kChangeId)
        .setText(Dlg::kKeywordId, u"")
        .ok();
    ASSERT_TRUE(runPage());
    EXPECT_EQ(keywords(), (Words{u"alpha", u"緑茶", u"番茶", u"ほうじ茶", u"玉露", u"煎茶"}));
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
}

// A keyword list copied elsewhere and pasted by Ctrl+V over the keyword field's text (the
// selected keyword), as a person pastes it: OK adds its keywords, a second OK writes them.
TEST_F(KeywordsDialog, AKeywordListPastedByTheKeysIsAdded) {
    load(u"<html><head><meta name=\"keywords\" content=\"alpha\"></head><body><p>x</p></body></html>");
    ASSERT_TRUE(zynPutClipboardText(nullptr, u"ほうじ茶、玉露,🍣"));
    // The click gives the field the focus, and Ctrl+A selects the text in it, so that the paste
    // replaces "alpha" instead of being joined to it.
    ZynScript::when(Dlg::IDD_PAGE).clickIn(Dlg::kKeywordId, CPoint(4, 4)).key('A', ZYN_CONTROL).key('V', ZYN_CONTROL).ok().ok();
    ASSERT_TRUE(runPage());
    EXPECT_EQ(keywords(), (Words{u"alpha", u"ほうじ茶", u"玉露", u"🍣"}));
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
}

TEST_F(KeywordsDialog, TheArrowsMoveTheSelectedKeyword) {
    load(u"<html><head><meta name=\"keywords\" content=\"a,b,c\"></head><body></body></html>");
    Probed<Dlg> dlg(Dlg::IDD_PAGE, doc);
    std::vector<CString> shown;
    int at = -1;
    // Read before OK, while the rows and the selection are still those the arrows left.
    dlg.beforeOk = [&](Dlg& d) {
        shown = items(d.m_keywordList);
        at = selected(d.m_keywordList);
    };
    // The down arrow twice (the second finds no place below), then the up arrow once.
    ZynScript::when(Dlg::IDD_PAGE)
        .pick(Dlg::kListId, 1)
        .pick(Dlg::kArrowsId, -1)
        .pick(Dlg::kArrowsId, -1)
        .pick(Dlg::kListId, 0)
        .pick(Dlg::kArrowsId, 0)
        .ok();
    // Row 1 is "b": the first step down gives a, c, b, and the second changes nothing. "a" in row
    // 0 cannot go up either, so the order stays a, c, b.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::vector<CString>{u"a", u"c", u"b"}));
    EXPECT_EQ(at, 0);  // "a" at the top already: it stays selected there
    EXPECT_EQ(keywords(), (Words{u"a", u"c", u"b"}));
}

TEST_F(KeywordsDialog, DeletingSelectsTheNeighbourAndTheLastLeavesNothing) {
    load(u"<html><head><meta name=\"keywords\" content=\"a,b,c\"></head><body></body></html>");
    std::vector<CString> shown;
    // Neither a row nor the -1 of an empty selection, so a hook that never ran cannot pass for
    // "nothing selected".
    int at = -2;
    std::vector<bool> enabled;  // delete, change, list
    // Shared by both dialogs below; each run overwrites what the former one left in these
    // variables.
    auto look = [&](Dlg& d) {
        shown = items(d.m_keywordList);
        at = selected(d.m_keywordList);
        enabled = {d.GetDlgItem(Dlg::kDeleteId)->IsWindowEnabled() != FALSE,
                   d.GetDlgItem(Dlg::kChangeId)->IsWindowEnabled() != FALSE,
                   d.GetDlgItem(Dlg::kListId)->IsWindowEnabled() != FALSE};
    };
    // The last one: the new last is selected.
    Probed<Dlg> first(Dlg::IDD_PAGE, doc);
    first.beforeOk = look;
    // Row 2 of three goes, no row follows it, and so the selection falls back to row 1, "b".
    ZynScript::when(Dlg::IDD_PAGE).pick(Dlg::kListId, 2).click(Dlg::kDeleteId).ok();
    ASSERT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::vector<CString>{u"a", u"b"}));
    EXPECT_EQ(at, 1);
    EXPECT_EQ(keywords(), (Words{u"a", u"b"}));
    // The first: the one now in its place; then the only one: nothing is selected.
    Probed<Dlg> second(Dlg::IDD_PAGE, doc);
    second.beforeOk = look;
    // Starts from the a, b just written. Deleting row 0 moves "b" up and selects it, which is why
    // the second click needs no pick before it.
    ZynScript::when(Dlg::IDD_PAGE).pick(Dlg::kListId, 0).click(Dlg::kDeleteId).click(Dlg::kDeleteId).ok();
    ASSERT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(shown, std::vector<CString>{});
    EXPECT_EQ(at, -1);
    // With no rows left there is nothing to delete, change or pick, so all three controls are
    // disabled.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(keywords(), Words{});
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
}

// ---- Robots ----------------------------------------------------------------------------------

TEST_F(KeywordsDialog, RobotsReadNormalisedAndWrittenAsTheBoxesSay) {
    const std::u16string allNoIndex =
        u"<html><head><meta name=\"robots\" content=\"all,noindex\"></head><body></body></html>";
    load(allNoIndex);
    Probed<Dlg> dlg(Dlg::IDD_PAGE, doc);
    Words atOk;
    bool noIndexShown = false;
    // Two views of the same page value: m_robots holds the words after normalising, while the box
    // shows what the page said.
    dlg.beforeOk = [&](Dlg& d) {
        atOk = d.m_robots;
        noIndexShown = d.IsDlgButtonChecked(Dlg::kNoIndexId) == BST_CHECKED;
    };
    ZynScript::when(Dlg::IDD_PAGE).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(noIndexShown);
    // "all" wins over "noindex" in the word list although the noindex box is still checked.
    EXPECT_EQ(atOk, (Words{u"all"}));
    EXPECT_EQ(robots(), (Words{u"all", u"noindex"}));  // untouched: not written

    // Touching a box (nofollow stays clear) with noindex kept: "noindex" alone.
    ZynScript::when(Dlg::IDD_PAGE).tick(Dlg::kNoFollowId, BST_UNCHECKED).ok();
    ASSERT_TRUE(runPage());
    EXPECT_EQ(robots(), (Words{u"noindex"}));

    // A page without robots: the box and noarchive give index, follow, noarchive.
    load(u"<html><head></head><body></body></html>");
    // With noindex and nofollow left clear, their positive forms are written, so one tick of
    // noarchive yields three words.
    ZynScript::when(Dlg::IDD_PAGE).tick(Dlg::kUseRobotsId).tick(Dlg::kNoArchiveId).ok();
    ASSERT_TRUE(runPage());
    EXPECT_EQ(robots(), (Words{u"index", u"follow", u"noarchive"}));
}

TEST_F(KeywordsDialog, ClearingTheRobotsBoxEmptiesAnExistingValueOnly) {
    load(u"<html><head><meta name=\"robots\" content=\"noindex\"></head><body></body></html>");
    ZynScript::when(Dlg::IDD_PAGE).tick(Dlg::kUseRobotsId, BST_UNCHECKED).ok();
    ASSERT_TRUE(runPage());
    // Passes for both -1 (no META) and 1 (META with empty content); only a META that still has
    // content fails.
    EXPECT_NE(robotsMeta(), 0);  // written empty (the HEAD utility may drop the META then)
    EXPECT_EQ(robots(), Words{});

    load(u"<html><head><title>t</title></head><body></body></html>");
    // A copy of the whole source, so the later comparison catches any change to the page, not just
    // a new robots META.
    const std::u16string before = doc->getSource();
    // Ticked and cleared again: the setting was touched, but there was no value to empty, so no
    // META may appear.
    ZynScript::when(Dlg::IDD_PAGE).tick(Dlg::kUseRobotsId).tick(Dlg::kUseRobotsId, BST_UNCHECKED).ok();
    ASSERT_TRUE(runPage());
    EXPECT_EQ(robotsMeta(), -1);
    EXPECT_EQ(doc->getSource(), before);
}

TEST_F(KeywordsDialog, RobotsBoxesAreEnabledOnlyWithTheRobotsBox) {
    load(u"<html><head></head><body></body></html>");
    Probed<Dlg> dlg(Dlg::IDD_PAGE, doc);
    std::vector<bool> enabled;
    dlg.beforeOk = [&](Dlg& d) {
        for (UINT id : {Dlg::kNoIndexId, Dlg::kNoFollowId, Dlg::kNoArchiveId})
            enabled.push_back(d.GetDlgItem(id)->IsWindowEnabled() != FALSE);
    };
    ZynScript::when(Dlg::IDD_PAGE).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false}));
    // The hook appends, so without this the second dialog's three values would follow the first
    // one's.
    enabled.clear();
    Probed<Dlg> again(Dlg::IDD_PAGE, doc);
    // The copied hook still refers to the same vector, so both dialogs report into "enabled".
    again.beforeOk = dlg.beforeOk;
    ZynScript::when(Dlg::IDD_PAGE).tick(Dlg::kUseRobotsId).ok();
    ASSERT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true}));
}

// Works on word lists alone, so it needs neither the fixture nor a page.
TEST(RobotsWords, NormalisingAndCarryingOver) {
    using namespace ZynRobotsWords;
    // The words as read from a page and as they should stand afterwards; the name is printed when
    // a case fails.
    struct Case {
        const char* name;
        Words read;
        Words normalised;
    } cases[] = {
        {"all wins over negatives", {u"ALL", u"noindex", u"follow"}, {u"ALL"}},
        {"index over noindex and none", {u"index", u"noindex", u"none"}, {u"index"}},
        {"none over positives", {u"none", u"follow", u"nofollow"}, {u"follow"}},
        {"index over noindex (before the noindex rule)", {u"noindex", u"index"}, {u"index"}},
        {"other words stay", {u"nosnippet", u"noarchive"}, {u"nosnippet", u"noarchive"}},
    };
    for (const Case& c : cases) {
        Words words = c.read;
        unsigned flags = flagsOf(words);
        // Changes the words and their flags together. For none, follow, nofollow, the word
        // "follow" drives out both negatives and is left alone. Matching ignores case but the
        // spelling is kept, as "ALL" shows.
        normalise(words, flags);
        EXPECT_EQ(words, c.normalised) << c.name;
        // The flags must describe the words that are left, not those read, or a later decision
        // would rest on a word already removed.
        EXPECT_EQ(flags, flagsOf(words)) << c.name;
    }
    // "index" goes in front of "noarchive", "INDEX" is found to be there already whatever its
    // case, and an empty word is ignored.
    Words words{u"noarchive"};
    add(words, u"index");
    add(words, u"INDEX");
    add(words, u"");
    EXPECT_EQ(words, (Words{u"index", u"noarchive"}));

    // "none" with noindex kept and nofollow cleared: none goes, noindex comes.
    words = {u"none"};
    // Goes in as "the settings were touched" and comes back as "the words have to be written", so
    // it is set afresh before each call.
    bool changed = true;
    fromChecks(words, true, true, false, false, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(words, (Words{u"noindex"}));
    // Both boxes checked on "none": nothing to write.
    words = {u"none"};
    // "none" already means noindex and nofollow together, so the touch is answered with false and
    // the word is not spelled out as two.
    changed = true;
    fromChecks(words, true, true, true, false, changed);
    EXPECT_FALSE(changed);
    // Untouched settings stay as they are.
    words = {u"index"};
    // Not touched, so the clear boxes passed here must not remove "index".
    changed = false;
    fromChecks(words, false, false, false, false, changed);
    EXPECT_EQ(words, (Words{u"index"}));
}

// ---- Description and title --------------------------------------------------------------------

TEST_F(KeywordsDialog, ABlankTitleIsProposedAndUnchangedTextsAreNotWritten) {
    // A title of only blanks and a tab counts as blank, and the page's text is proposed in its
    // place.
    load(u"<html><head><title> \t </title></head><body><p>Spring sale</p></body></html>");
    Probed<Dlg> dlg(Dlg::IDD_PAGE, doc);
    CString shown;
    dlg.beforeOk = [&](Dlg& d) { d.m_titleEdit.GetWindowText(shown); };
    ZynScript::when(Dlg::IDD_PAGE).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, u"Spring sale");
    // The proposal is written by OK although nobody edited the field.
    EXPECT_EQ(title(), u"Spring sale");

    load(u"<html><head><title>Mine</title><meta name=\"description\" content=\"Told\"></head><body></body></html>");
    const std::u16string before = doc->getSource();
    ZynScript::when(Dlg::IDD_PAGE).ok();
    ASSERT_TRUE(runPage());
    // Compares the whole source: an OK without edits must not even rewrite a META with the value
    // it has.
    EXPECT_EQ(doc->getSource(), before);

    ZynScript::when(Dlg::IDD_PAGE).setText(Dlg::kDescriptionId, u"New").cancel();
    EXPECT_FALSE(runPage());
    EXPECT_EQ(doc->getSource(), before);
    ZynScript::when(Dlg::IDD_PAGE).setText(Dlg::kDescriptionId, u"New").ok();
    ASSERT_TRUE(runPage());
    EXPECT_EQ(CVozAdoUtHead(doc).getMetaDescription(), u"New");
}

// The page has neither html nor head tags, so the parser supplies both elements without start
// tags.
TEST_F(KeywordsDialog, WritingMakesTheHeadExplicit) {
    load(u"<title>x</title><p>only text</p>");
    ASSERT_TRUE(doc->getHEADElement());
    // Checks the starting point: had the tags been there already, finding them afterwards would
    // prove nothing.
    ASSERT_FALSE(doc->getHEADElement()->hasStartTag());
    ASSERT_FALSE(doc->getHTMLElement()->hasStartTag());
    ZynScript::when(Dlg::IDD_PAGE).setText(Dlg::kDescriptionId, u"d").ok();
    ASSERT_TRUE(runPage());
    CString source(doc->getSource());
    // The case of the tags is not at issue, so the search is made on a lowered copy; Find gives -1
    // when there is no match.
    source.MakeLower();
    EXPECT_GE(source.Find(u"<head>"), 0) << source.toUtf8();
    EXPECT_GE(source.Find(u"<html>"), 0) << source.toUtf8();
}

// ---- CSV import -------------------------------------------------------------------------------

TEST_F(KeywordsDialog, CsvImportAddsTheCheckedWordsOnce) {
    load(u"<html><head><meta name=\"keywords\" content=\"b\"></head><body></body></html>");
    const CString empty = path("empty.csv");
    // Separators only: the file has content, but each field is empty, so no import list opens and
    // a box says so.
    writeBytes(empty, ",,\r\n");
    const CString words = path("words.csv");
    writeBytes(words, "a,b\r\nc,d\r\n");

    // A file without fields is told.
    ZynScript::ui().queueDialog(IDOK, {{u"path", empty}});
    ZynScript::when(Dlg::IDD_PAGE).click(Dlg::kImportId).ok();
    ASSERT_TRUE(runPage());
    EXPECT_EQ(boxTexts(), (std::vector<CString>{u"キーワードが見つかりませんでした。"}));
    // The mask keeps the icon bits of the box type, so its buttons do not matter here.
    EXPECT_EQ(ZynScript::ui().boxes()[0].type & 0xF0, MB_ICONINFORMATION);

    // Nothing checked: nothing added.
    ZynScript::ui().clear();
    ZynScript::ui().queueDialog(IDOK, {{u"path", words}});
    // Steps are kept by dialog template, so those of the import list are queued before the outer
    // dialog that will open it.
    ZynScript::when(CZynImportCSVKeywordsDlg::IDD).ok();
    ZynScript::when(Dlg::IDD_PAGE).click(Dlg::kImportId).ok();
    ASSERT_TRUE(runPage());
    EXPECT_EQ(keywords(), (Words{u"b"}));

    // "b" checked is there already; "a" and "c" are appended, "c" selected. A row is checked
    // by a click on it and unchecked by a second one.
    ZynScript::ui().queueDialog(IDOK, {{u"path", words}});
    ZynScript::when(CZynImportCSVKeywordsDlg::IDD)
        .pick(CZynImportCSVKeywordsDlg::kListId, 0)
        .pick(CZynImportCSVKeywordsDlg::kListId, 1)
        .pick(CZynImportCSVKeywordsDlg::kListId, 2)
        .pick(CZynImportCSVKeywordsDlg::kListId, 3)
        .pick(CZynImportCSVKeywordsDlg::kListId, 3)
        .ok();
    Probed<Dlg> dlg(Dlg::IDD_PAGE, doc);
    int at = -1;
    dlg.beforeOk = [&](Dlg& d) { at = selected(d.m_keywordList); };
    ZynScript::when(Dlg::IDD_PAGE).click(Dlg::kImportId).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The file lists a, b, c, d. All four rows are clicked, and the second click on row 3 takes
    // "d" out again. "b" keeps its place at the front, and "a" and "c" follow it.
    EXPECT_EQ(keywords(), (Words{u"b", u"a", u"c"}));
    EXPECT_EQ(at, 2);
    EXPECT_EQ(ZynScript::ui().dialogs()[0].kind, u"file-open");
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
}

// A quoted field holding commas is listed as the words the page's keywords META will be
// read as, each once.
TEST_F(KeywordsDialog, CsvImportListsAQuotedFieldAtItsCommas) {
    load(u"<html><head></head><body></body></html>");
    const CString words = path("tea.csv");
    // The first field is quoted and holds a comma and a blank inside, and the last line repeats
    // one of its words.
    writeBytes(words, "\"\xE3\x81\xBB\xE3\x81\x86\xE3\x81\x98\xE8\x8C\xB6, \xE7\x95\xAA\xE8\x8C\xB6\","
                      "\xE7\xB7\x91\xE8\x8C\xB6\r\n\xE7\x95\xAA\xE8\x8C\xB6\r\n");
    ZynScript::ui().queueDialog(IDOK, {{u"path", words}});
    ZynScript::when(CZynImportCSVKeywordsDlg::IDD).click(CZynImportCSVKeywordsDlg::kCheckAllId).ok();
    Probed<Dlg> dlg(Dlg::IDD_PAGE, doc);
    std::vector<CString> listed;
    dlg.beforeOk = [&](Dlg& d) { listed = items(d.m_keywordList); };
    ZynScript::when(Dlg::IDD_PAGE).click(Dlg::kImportId).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The words stand in the order they first appear: two from the quoted field, then 緑茶; the
    // repeated 番茶 adds no row.
    EXPECT_EQ(listed, (std::vector<CString>{u"ほうじ茶", u"番茶", u"緑茶"}));
    EXPECT_EQ(keywords(), (Words{u"ほうじ茶", u"番茶", u"緑茶"}));
}

TEST_F(KeywordsDialog, ShiftWithAddImportsWhenTheOptionIsOn) {
    load(u"<html><head></head><body></body></html>");
    const CString words = path("words.csv");
    writeBytes(words, "w1\r\n");
    ZynScript::ui().queueDialog(IDOK, {{u"path", words}});
    ZynScript::when(CZynImportCSVKeywordsDlg::IDD).click(CZynImportCSVKeywordsDlg::kCheckAllId).ok();
    // Without this option Shift has no such effect on Add, so it is set before the dialog opens.
    COptionEngineer::install().keywordCsvImport = 1;
    zynSetKeyDown(VK_SHIFT, true);
    // Add opens the import instead, so "typed" never reaches the list. The field is then emptied,
    // or OK would add that text and stay open.
    ZynScript::when(Dlg::IDD_PAGE).setText(Dlg::kKeywordId, u"typed").click(Dlg::kAddId).setText(Dlg::kKeywordId, u"").ok();
    // Kept in a variable so that Shift is released before the assertion, which returns from the
    // test when it fails.
    bool ended = runPage();
    zynSetKeyDown(VK_SHIFT, false);
    ASSERT_TRUE(ended);
    EXPECT_EQ(keywords(), (Words{u"w1"}));
}

// Has no fixture, so it resets the process state and loads the resources itself.
TEST(ImportCsvKeywordsDlg, CheckAllClearAllAndTheColumn) {
    ZynProcessState::resetAll();
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), nullptr));
    CStringList in;
    in.AddTail(u"x");
    in.AddTail(u"y");
    CString column;
    Probed<CZynImportCSVKeywordsDlg> probed;
    // The words are handed over before the dialog opens; the return value is how many it will
    // list.
    EXPECT_EQ(probed.SetKeywords(in), 2);
    probed.beforeOk = [&](CZynImportCSVKeywordsDlg& d) {
        // GetColumn copies into the caller's buffer, so mask, pszText and cchTextMax must be set
        // first; 16 counts the terminating null too.
        LVCOLUMN c;
        char16_t text[16] = {};
        c.mask = LVCF_TEXT;
        c.pszText = text;
        c.cchTextMax = 16;
        d.m_list.GetColumn(0, &c);
        column = text;
    };
    // If Clear All did nothing, the click on row 1 would uncheck "y" and leave "x", so the result
    // tells the two apart.
    ZynScript::when(CZynImportCSVKeywordsDlg::IDD)
        .click(CZynImportCSVKeywordsDlg::kCheckAllId)
        .click(CZynImportCSVKeywordsDlg::kClearAllId)
        .pick(CZynImportCSVKeywordsDlg::kListId, 1)
        .ok();
    ASSERT_EQ(probed.DoModal(), IDOK);
    EXPECT_EQ(column, u"項目");
    CStringList out;
    // Asked after DoModal has returned, so the checked words must outlive the window's list.
    ASSERT_EQ(probed.GetCheckedKeywords(out), 1);
    EXPECT_EQ(out.GetHead(), u"y");
    ZynProcessState::resetAll();
}

// ---- File mode --------------------------------------------------------------------------------

// A Shift_JIS page with CR LF line ends and a title in Japanese ("日本").
const std::string kSjisPage =
    "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
    "<title>\x93\xfa\x96\x7b</title>\r\n</head>\r\n<body>\r\n<p>x</p>\r\n</body>\r\n</html>\r\n";

TEST_F(KeywordsDialog, FileModeSavesAChangedPageToItsOwnFileInItsOwnForm) {
    const CString page = path("page.html");
    writeBytes(page, kSjisPage);
    const CString elsewhere = path("other.html");
    // Yes: the page is written back where it was read, whatever the path field says now.
    ZynScript::ui().queueDialog(IDOK, {{u"path", page}});
    // The answer to the box is queued ahead of OK because the box comes up while OK is being
    // handled.
    ZynScript::when(Dlg::IDD_FILE)
        .click(Dlg::kOpenId)
        .setText(Dlg::kDescriptionId, u"Told")
        .setText(Dlg::kPathId, elsewhere)
        .answerBox(IDYES)
        .ok();
    // No document is given: in file mode the page comes from the file opened in the dialog.
    CZynInsertKeyWord keyWord(nullptr);
    ASSERT_TRUE(keyWord.showDialog());
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().boxes()[0].text,
              CString(u"ファイル(") + page + u")は変更されています。\n変更を適応して保存しますか？");
    EXPECT_EQ(ZynScript::ui().boxes()[0].type, UINT(MB_YESNOCANCEL | MB_ICONQUESTION));
    // The path typed after opening must not become the target of the save.
    EXPECT_FALSE(fs::exists(elsewhere.toUtf8()));
    const std::string saved = readBytes(page);
    EXPECT_NE(saved.find("\x93\xfa\x96\x7b"), std::string::npos);  // still Shift_JIS
    EXPECT_NE(saved.find("Told"), std::string::npos);
    // If the file held bare LF only, the right side would be npos + 1, which wraps to 0, and the
    // check fails. It looks at the first line end only.
    EXPECT_EQ(saved.find("\n"), saved.find("\r\n") + 1);  // still CR LF

    // No: the change is dropped.
    writeBytes(page, kSjisPage);
    ZynScript::ui().clear();
    ZynScript::ui().queueDialog(IDOK, {{u"path", page}});
    ZynScript::when(Dlg::IDD_FILE).click(Dlg::kOpenId).setText(Dlg::kDescriptionId, u"Told").answerBox(IDNO).ok();
    // Declining the save still ends the dialog as an OK, so this returns true.
    ASSERT_TRUE(keyWord.showDialog());
    EXPECT_EQ(readBytes(page), kSjisPage);

    // Cancel: the dialog stays open with the change (then the script runs out).
    ZynScript::ui().clear();
    ZynScript::ui().queueDialog(IDOK, {{u"path", page}});
    Probed<Dlg> dlg(Dlg::IDD_FILE, nullptr);
    CString kept;
    // The field is read after the cancelled OK, to see that the edit is still there.
    dlg.afterOk = [&](Dlg& d) { d.m_descriptionEdit.GetWindowText(kept); };
    ZynScript::when(Dlg::IDD_FILE).click(Dlg::kOpenId).setText(Dlg::kDescriptionId, u"Told").answerBox(IDCANCEL).ok();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(kept, u"Told");
    EXPECT_EQ(readBytes(page), kSjisPage);
}

// Shift_JIS has no code for the emoji, so the page cannot be saved without losing a character.
TEST_F(KeywordsDialog, FileModeNeverWritesAPageItCannotHoldInItsCharset) {
    const CString page = path("page.html");
    writeBytes(page, kSjisPage);
    ZynScript::ui().queueDialog(IDOK, {{u"path", page}});
    ZynScript::when(Dlg::IDD_FILE)
        .click(Dlg::kOpenId)
        .setText(Dlg::kDescriptionId, u"emoji \U0001F600")
        .answerBox(IDYES)
        .ok();
    CZynInsertKeyWord keyWord(nullptr);
    EXPECT_FALSE(keyWord.showDialog());  // told, and kept open until the script ran out
    // The first box asks whether to save, the second tells of the failure; the size is asserted
    // before [1] is read.
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 2);
    EXPECT_EQ(ZynScript::ui().boxes()[1].text, CString(u"ファイル(") + page + u")を保存できませんでした。");
    // A failed save must leave each byte as it was, so the file may not be emptied or half written
    // on the way.
    EXPECT_EQ(readBytes(page), kSjisPage);
}

TEST_F(KeywordsDialog, FileModeWithAMissingFileHasNoPageToSave) {
    ZynScript::ui().queueDialog(IDOK, {{u"path", path("missing.html")}});
    ZynScript::when(Dlg::IDD_FILE).click(Dlg::kOpenId).setText(Dlg::kDescriptionId, u"Told").ok();
    CZynInsertKeyWord keyWord(nullptr);
    // With no page read there is nothing to ask about: OK ends the dialog at once, with no box,
    // and the typed description is dropped.
    EXPECT_TRUE(keyWord.showDialog());
    EXPECT_TRUE(ZynScript::ui().boxes().IsEmpty());
    // Nor may the save create the file that could not be opened.
    EXPECT_FALSE(fs::exists((folder / "missing.html")));
}

}  // namespace
