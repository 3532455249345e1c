// The contents-folder plug-in: keys and items from the registry lists, the item table's
// conditions, folders, kinds and menus, the commands, and the Videdaru import with the
// copy's name kept inside the user Videdaru folder.
#include "browsers/ContentsBMDlg.h"
#include "browsers/ContentsBookmarkFilters.h"
#include "browsers/ZynContentsFolder.h"

#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "ContentsPluginHost.h"
#include "SampleTreeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Root key of the plug-ins built here. Item keys are offsets from it: 1 to 13 are fixed places,
// the external materials follow from 14, then comes the bookmark root, and the bookmarks come
// last.
constexpr DWORD b = 1000;
using Keys = std::vector<DWORD>;

class ContentsFolder : public ::testing::Test {
protected:
    // The tests write registry lists, and the first key test expects none to exist before it
    // writes its own, so each test has to start from a reset process state.
    void SetUp() override {
        ZynProcessState::resetAll();
        product = std::make_unique<zyntest::SampleProduct>();
        ZynScript::ui();  // every box and dialog is recorded
    }
    void TearDown() override {
        product.reset();
        ZynProcessState::resetAll();
    }
    // Writes one numbered entry, such as File1. Numbers start at 1 and must have no gap, as
    // reading ends at the first missing one. A plug-in takes up its lists when it is built, so
    // entries are written before constructing it; a bookmark written later stays unseen until the
    // list is read again.
    static void entry(const char16_t* list, int n, const CString& title, const CString& path, int filter) {
        CString key = CVykCommon::getHKCUDedazorContentsMgr() + list;
        key.AppendFormat(u"%d", n);
        CRegistryBase reg(key);
        reg.SetValueString(u"Title", title);
        reg.SetValueString(u"Path", path);
        reg.SetValueInt(u"Filter", filter);
    }
    static void external(int n, const CString& title, const CString& path, int kind) {
        entry(u"\\ExternalMaterials\\File", n, title, path, kind);
    }
    // Here Filter holds an index into the bookmark filters, while an external entry holds a file
    // kind. The same number therefore means different things in the two lists.
    static void bookmark(int n, const CString& title, const CString& path, int index) {
        entry(u"\\Bookmark\\File", n, title, path, index);
    }
    static Keys keys(CZynContentsFolder& plugin, DWORD key) {
        std::vector<CVykContentsChildItem> children;
        plugin.getChildItems(key, children);
        Keys out;
        for (const auto& child : children) out.push_back(child.key);
        return out;
    }
    CString userSnippets() const { return product->make(70, "SnippetsParts"); }
    // The description goes into the attribute unescaped, so it must hold no quote, ampersand or
    // angle bracket. With snippets at 0 the root has no child, which the importer refuses; another
    // count gives the same description with different content.
    static CString videdaru(const char* description, int snippets = 1) {
        std::string xml = std::string("<videdaru description=\"") + description + "\">";
        for (int i = 0; i < snippets; ++i) xml += "<snippet name=\"s\">x</snippet>";
        return CString::fromUtf8(xml + "</videdaru>");
    }
    CString writeFile(const char* rel, const CString& text) const { return product->dir.write(rel, text.toUtf8()); }
    // Runs the import command with the file chooser answering path.
    bool import(CZynContentsFolder& plugin, const CString& path, bool* refresh) {
        // The command opens the chooser itself, so the answer has to be queued before it runs.
        // Clearing refresh keeps a true left by an earlier import from passing for this one's
        // result.
        ZynScript::ui().queueDialog(IDOK, {{u"path", path}});
        *refresh = false;
        return plugin.execMenuCommand(b + 12, ContentsCommand::ImportVidedaru, refresh);
    }
    std::vector<std::string> userFiles() const {
        return product->dir.entries("folder70/SnippetsParts");
    }

    std::unique_ptr<zyntest::SampleProduct> product;
};

TEST_F(ContentsFolder, KeysFollowTheExternalMaterialsAndGapsEndTheLists) {
    CZynContentsFolder none(b, true, true, false);
    EXPECT_EQ(none.getBookmarkRootKey(), b + 14);
    // Listing order is not key order: b + 2 comes after b + 4. The external root, b + 13, is left
    // out while it has no children.
    EXPECT_EQ(keys(none, b), (Keys{b + 1, b + 3, b + 4, b + 2, b + 5, b + 6, b + 7, b + 8, b + 9, b + 10, b + 14}));

    external(1, u"Ext1", u"/ext1/", 1);
    external(2, u"Ext2", u"/ext2/", 3);
    external(4, u"Ext4", u"/ext4/", 3);
    bookmark(1, u"BM1", u"/bm1/", 0);
    bookmark(3, u"BM3", u"/bm3/", 0);
    CZynContentsFolder two(b, false, true, false);
    // Externals 1 and 2 take b + 14 and b + 15 and push the bookmark root to b + 16; entry 4 is
    // lost because 3 is missing. In the same way bookmark 1 becomes b + 17 and bookmark 3 is
    // dropped, which makes b + 18 a foreign key.
    EXPECT_EQ(two.getBookmarkRootKey(), b + 16);
    // With the product folders off, b + 1 to b + 6 are gone. The external root now has children
    // and is listed, after the bookmark root although its key is lower.
    EXPECT_EQ(keys(two, b), (Keys{b + 7, b + 8, b + 9, b + 10, b + 16, b + 13}));
    EXPECT_EQ(keys(two, b + 13), (Keys{b + 14, b + 15}));
    EXPECT_EQ(keys(two, b + 16), (Keys{b + 17}));
    EXPECT_EQ(keys(two, b + 17), Keys{});
    EXPECT_EQ(two.getRootKey(), b);
    EXPECT_EQ(two.getInsertionInfo().position, 2);
    EXPECT_FALSE(two.isOwnItem(b + 18));
    EXPECT_FALSE(two.isOwnItem(b - 1));
    EXPECT_TRUE(two.isOwnItem(b + 17));
}

TEST_F(ContentsFolder, FoldersKindsAndMenusFollowTheItemTable) {
    // The meaning of a bookmark's filter index depends on this setting, so it is fixed before the
    // plug-in reads the stored 7, which then gives kind 8.
    CProgOptionEngineer::install().serverFeatures = 0;
    // 26 is a file kind; the table below expects it back as list type 9.
    external(1, u"Ext", u"/ext/", 26);
    bookmark(1, u"BM", u"/bm/", 7);  // the index of previewed pages without server features
    CZynContentsFolder plugin(b, true, true, true);
    const CString root = CVykCommon::getProductRoot();
    struct Case {
        const char* name;
        DWORD key;
        CString folder;
        int depth;
        int kind;
        // The ids offered, in order. An empty list does not mean that commands are refused: the
        // refresh test runs Refresh on b + 7, whose row here is empty.
        std::vector<UINT> menu;
    };
    const Case cases[] = {
        {"product 7", b + 1, CVykCommon::getProductFolder(7), 10, 7, {5630}},
        {"product 4", b + 4, CVykCommon::getProductFolder(4), 10, 1, {5630}},
        {"product 5", b + 3, CVykCommon::getProductFolder(5), 10, 3, {5630}},
        {"system blog", b + 7, CVykCommon::getProductFolder(69) + u"BlogParts/", 0, 8, {}},
        {"personal", b + 10, CVykCommon::getProductFolder(70) + u"PersonalParts/", 0, 8, {5630}},
        {"system snippets", b + 11, CVykCommon::getProductFolder(69) + u"SnippetsParts/", 0, 0, {}},
        {"user snippets", b + 12, CVykCommon::getProductFolder(70) + u"SnippetsParts/", 0, 0, {5652, 5630}},
        {"external root", b + 13, CString(), -1, 7, {}},
        {"external", b + 14, u"/ext/", 10, 9, {}},
        {"bookmark root", b + 15, CString(), -1, 7, {25846, 5630}},
        {"bookmark", b + 16, u"/bm/", 0, 8, {}},
        {"root", b, CString(), -1, 7, {}},
        {"foreign", b + 40, CString(), -1, 7, {}},
    };
    for (const Case& c : cases) {
        // Preset to the value expected where there is no folder, so those rows accept an item that
        // writes -1 as well as one that leaves the variable alone.
        int depth = -1;
        EXPECT_EQ(plugin.getItemFolder(c.key, &depth), c.folder) << c.name;
        EXPECT_EQ(depth, c.depth) << c.name;
        EXPECT_EQ(plugin.getItemKind(c.key), c.kind) << c.name;
        EXPECT_EQ(zyntest::menuOf(plugin, c.key), c.menu) << c.name;
    }
    CStringList files;
    // An entry already in the list shows that a call answering false neither adds to the caller's
    // list nor clears it.
    files.AddTail(u"kept");
    EXPECT_FALSE(plugin.getItemFiles(&files, b + 16, 0, 1));
    EXPECT_EQ(files.GetCount(), 1);
    EXPECT_EQ(plugin.getTitle(), ZynResources::getString(CZynContentsFolder::kTitleString));
}

TEST_F(ContentsFolder, SystemSnippetsAreListedOnlyWithASnippetFile) {
    auto listed = [&](bool snippets) {
        CZynContentsFolder plugin(b, false, false, snippets);
        const Keys k = keys(plugin, b);
        return std::find(k.begin(), k.end(), b + 11) != k.end();
    };
    EXPECT_FALSE(listed(true)) << "no folder";
    // This makes a folder with a .dat name. Only files count, so it must not bring the item into
    // the list.
    product->make(69, "SnippetsParts/sub.dat");
    writeFile("folder69/SnippetsParts/readme.txt", u"x");
    EXPECT_FALSE(listed(true)) << "no .dat file";
    // The upper-case extension counts as well, so the match ignores case.
    writeFile("folder69/SnippetsParts/Lib.DAT", u"x");
    EXPECT_TRUE(listed(true));
    EXPECT_FALSE(listed(false)) << "snippets not shown";
}

TEST_F(ContentsFolder, RefreshRunsWhereItIsNotOfferedAndRereadsTheBookmarks) {
    external(1, u"Ext", u"/ext/", 1);
    bookmark(1, u"A", u"/a/", 0);
    // The bookmark root is switched off here and so missing from the root's children. It still
    // keeps its key, b + 15 after one external, lists its bookmarks and takes commands: hidden is
    // not the same as foreign.
    CZynContentsFolder plugin(b, true, false, true);
    const DWORD bookmarks = plugin.getBookmarkRootKey();
    EXPECT_EQ(bookmarks, b + 15);
    const Keys rootKeys = keys(plugin, b);
    EXPECT_EQ(std::find(rootKeys.begin(), rootKeys.end(), bookmarks), rootKeys.end()) << "bookmark root hidden";
    EXPECT_TRUE(plugin.isOwnItem(bookmarks));
    EXPECT_EQ(keys(plugin, bookmarks), (Keys{b + 16}));

    // b + 7, b + 11 and b + 13 have empty menus in the item table, yet Refresh succeeds on them:
    // running a command does not depend on its being offered.
    for (DWORD key : {b + 7, b + 11, b + 13, b + 1, b + 12}) {
        bool refresh = false;
        EXPECT_TRUE(plugin.execMenuCommand(key, ContentsCommand::Refresh, &refresh)) << key - b;
        EXPECT_TRUE(refresh) << key - b;
    }
    // The root, an external item, a bookmark and a foreign key refuse, and a refusal leaves the
    // flag untouched.
    for (DWORD key : {b, b + 14, b + 16, b + 90}) {
        bool refresh = false;
        EXPECT_FALSE(plugin.execMenuCommand(key, ContentsCommand::Refresh, &refresh)) << key - b;
        EXPECT_FALSE(refresh) << key - b;
    }
    bool refresh = false;
    EXPECT_FALSE(plugin.execMenuCommand(b + 1, ContentsCommand::EditBookmarks, &refresh));
    EXPECT_FALSE(plugin.execMenuCommand(b + 1, 4242, &refresh));

    // A bookmark added meanwhile appears once the bookmark root is read again.
    bookmark(2, u"B", u"/b/", 0);
    // Entry 2 is already stored, but the plug-in still answers from the list it read before. The
    // Refresh below rereads it and gives the new bookmark the next key, b + 17.
    EXPECT_EQ(keys(plugin, bookmarks), (Keys{b + 16}));
    ASSERT_TRUE(plugin.execMenuCommand(bookmarks, ContentsCommand::Refresh, &refresh));
    EXPECT_TRUE(refresh);
    EXPECT_EQ(keys(plugin, bookmarks), (Keys{b + 16, b + 17}));
}

TEST_F(ContentsFolder, EditingTheBookmarksRereadsThemAfterOk) {
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error));
    CZynContentsFolder plugin(b, false, true, false);
    const DWORD bookmarks = plugin.getBookmarkRootKey();
    ZynScript::when(CContentsBMDlg::IDD).cancel();
    bool refresh = false;
    EXPECT_FALSE(plugin.execMenuCommand(bookmarks, ContentsCommand::EditBookmarks, &refresh));
    EXPECT_FALSE(refresh);

    ZynScript::when(CContentsBMDlg::IDD)
        .setText(CContentsBMDlg::kTitleEditId, u"Pics")
        .setText(CContentsBMDlg::kPathEditId, u"/pics/")
        .pick(CContentsBMDlg::kFilterComboId, 0)
        .click(CContentsBMDlg::kAddId)
        .ok();
    EXPECT_TRUE(plugin.execMenuCommand(bookmarks, ContentsCommand::EditBookmarks, &refresh));
    EXPECT_TRUE(refresh);
    std::vector<CVykContentsChildItem> children;
    // No Refresh is sent in between: the edit command rereads the list itself after OK. Filter
    // index 0, picked above, gives the picture kind.
    ASSERT_EQ(plugin.getChildItems(bookmarks, children), 1);
    EXPECT_EQ(children[0].caption, CString(u"Pics"));
    EXPECT_EQ(plugin.getItemKind(children[0].key), CONTENTS_LIST_PICTURE);
}

TEST_F(ContentsFolder, ImportRefusesWhatTheReaderRejects) {
    CZynContentsFolder plugin(b, false, false, true);
    bool refresh = false;
    // Three ways to fail: the right root without a snippet, text that is no XML, and XML with a
    // snippet element under another root.
    for (const CString& text : {videdaru("empty", 0), CString(u"not xml"), CString(u"<other><snippet/></other>")}) {
        ZynScript::ui().clear();
        const CString file = writeFile("in/bad.dat", text);
        EXPECT_FALSE(import(plugin, file, &refresh)) << text.toUtf8();
        EXPECT_FALSE(refresh);
        ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
        EXPECT_EQ(ZynScript::ui().boxes()[0].text, CString(u"ベルモーラ Videdaru ファイルではありません。"));
        EXPECT_NE(ZynScript::ui().boxes()[0].type & MB_ICONERROR, 0u);
    }
    // The target folder is not created before a file has been accepted, so refusals leave nothing
    // there.
    EXPECT_FALSE(std::filesystem::exists(product->dir.native("folder70/SnippetsParts")));

    // The chooser: the system Videdaru folder first, snippet files filtered; cancel does nothing.
    ZynScript::ui().clear();
    ZynScript::ui().queueDialog(IDCANCEL);
    EXPECT_FALSE(plugin.execMenuCommand(b + 12, ContentsCommand::ImportVidedaru, &refresh));
    ASSERT_EQ(ZynScript::ui().dialogs().GetSize(), 1);
    const ZynDialogRequest& chooser = ZynScript::ui().dialogs()[0];
    EXPECT_EQ(chooser.kind, CString(u"file-open"));
    EXPECT_EQ(chooser.in.at(u"initialDir"), CVykCommon::getProductFolder(69) + u"SnippetsParts/");
    // Find gives the label's length only if the pattern starts right where the label ends, so this
    // fixes the position of the pattern in the filter text.
    EXPECT_EQ(chooser.in.at(u"filter").Find(u"(*.dat)|*.dat|"), CString(u"ベルモーラ Videdaru ファイル ").GetLength());
}

TEST_F(ContentsFolder, ImportNamesTheCopyAndNeverOverwrites) {
    CZynContentsFolder plugin(b, false, false, true);
    bool refresh = false;
    // An empty description: the file's base name.
    ASSERT_TRUE(import(plugin, writeFile("in/Buttons.dat", videdaru("")), &refresh));
    EXPECT_TRUE(refresh);
    EXPECT_EQ(userFiles(), (std::vector<std::string>{"Buttons.dat"}));

    // The very file already there: nothing is copied, the item is still read again.
    ASSERT_TRUE(import(plugin, userSnippets() + u"/Buttons.dat", &refresh));
    EXPECT_TRUE(refresh);
    EXPECT_EQ(userFiles(), (std::vector<std::string>{"Buttons.dat"}));

    // Another file of that name takes a free one; the first stays as it was.
    const std::string first = product->dir.read("folder70/SnippetsParts/Buttons.dat");
    ASSERT_TRUE(import(plugin, writeFile("in2/x.dat", videdaru("Buttons", 2)), &refresh));
    EXPECT_EQ(userFiles(), (std::vector<std::string>{"Buttons.dat", "Buttons1.dat"}));
    EXPECT_EQ(product->dir.read("folder70/SnippetsParts/Buttons.dat"), first);
    EXPECT_TRUE(ZynScript::ui().boxes().IsEmpty());
}

// The description is text inside the imported file: it must not place the copy anywhere
// but directly in the user Videdaru folder.
TEST_F(ContentsFolder, ADescriptionCannotLeaveTheUserFolder) {
    CZynContentsFolder plugin(b, false, false, true);
    bool refresh = false;
    // Slashes turn into underscores and doubled dots shrink to one, giving ._._escaped; trimming
    // the leading dot then leaves _._escaped.
    ASSERT_TRUE(import(plugin, writeFile("in/a.dat", videdaru("../../escaped")), &refresh));
    ASSERT_TRUE(import(plugin, writeFile("in/b.dat", videdaru("/tmp/abs")), &refresh));
    // Nothing remains of a name made only of dots, so the file's base name, c, is used as for an
    // empty description.
    ASSERT_TRUE(import(plugin, writeFile("in/c.dat", videdaru("...")), &refresh));
    EXPECT_EQ(userFiles(), (std::vector<std::string>{"_._escaped.dat", "_tmp_abs.dat", "c.dat"}));
    // Two levels up from folder70/SnippetsParts, where the first description would have led if
    // used as it stands.
    EXPECT_FALSE(std::filesystem::exists(product->dir.native("escaped.dat")));
}

TEST_F(ContentsFolder, ImportNameIsAPlainFileName) {
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string expected;
    };
    // An empty result means that nothing usable remained, and the import then falls back on the
    // file's base name. The limit is 100 UTF-16 units: 99 letters and a surrogate pair make 101,
    // and a cut at 100 would keep half of the pair, so that half goes too and 99 remain.
    const Case cases[] = {
        {"plain", u"Buttons", u"Buttons"},
        {"separators", u"a/b\\c", u"a_b_c"},
        {"parent", u"..", u""},
        {"parent inside", u"a..b", u"a.b"},
        {"reserved", u"a:b*c?d\"e<f>g|h", u"a_b_c_d_e_f_g_h"},
        {"control", u"a\tb\nc", u"a_b_c"},
        {"trailing dots and spaces", u"name. . ", u"name"},
        {"leading spaces and dots", u" .name", u"name"},
        {"japanese", u"ボタン集", u"ボタン集"},
        {"too long", std::u16string(150, u'x'), std::u16string(100, u'x')},
        {"pair at the cut", std::u16string(99, u'x') + u"\U0001F600", std::u16string(99, u'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZynContentsFolder::importName(CString(c.text.c_str())).str(), c.expected) << c.name;
}

// A user folder that cannot be made (a file stands in its place): false, and the user is told
// where and why.
TEST_F(ContentsFolder, AFailedCopyAnswersFalseAndSaysWhere) {
    CZynContentsFolder plugin(b, false, false, true);
    writeFile("folder70/SnippetsParts", u"a file, not a folder");
    bool refresh = false;
    EXPECT_FALSE(import(plugin, writeFile("in/a.dat", videdaru("A")), &refresh));
    EXPECT_FALSE(refresh);
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    // The source path, in/a.dat, has no such part, so the box has to name the target.
    EXPECT_NE(ZynScript::ui().boxes()[0].text.Find(u"SnippetsParts"), -1);
    EXPECT_NE(ZynScript::ui().boxes()[0].type & MB_ICONERROR, 0u);
}

}  // namespace
