// Password-protected links in pages: protecting a link (the checking script referenced
// once, pairs of target and key record in an owner-only side file, never the password),
// failures that leave the page as it was, the fix after a move (with side files of older
// installations that held clear passwords), and the checking script itself under node.
#include "page_features/ZynAPassword.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynRecycledDB.h"
#include "platform/scriptdata/ZynBPassword.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "support/TestData.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace zyntest;

namespace {

// One password in two forms: UTF-16 for the library calls, bytes for side files and the script's
// input. They must be changed together, or the searches for a leaked password would look for the
// wrong text.
constexpr const char16_t* kPassword = u"Tr0ub4dor&3";
constexpr const char* kPasswordBytes = "Tr0ub4dor&3";

// Gives each test a product tree of its own with the checking script installed, a temporary folder
// for the script's copy, and no side file yet. Tests build pages in memory and hand over page
// paths only as strings, so no page needs to exist on disk.
struct PasswordLinks : ::testing::Test {
    TempFolder dir;
    CString sideFile;
    void SetUp() override {
        // The product root and the engineers are set through static calls and outlive a test, so
        // each test starts from a reset state and resets again at its end. The root has to be set
        // before any product folder is asked for.
        ZynProcessState::resetAll();
        CVykCommon::setProductRoot(dir / "product");
        const CString folder21 = CVykCommon::getProductFolder(CZynAPassword::kScriptFolder);
        std::filesystem::create_directories(folder21.toUtf8());
        std::filesystem::copy_file(sourceDir() / "page_features/data/CheckPassword80.js",
                                   (folder21 + CZynBPassword::kCheckScript).toUtf8());
        std::filesystem::create_directories(dir.native("tmp"));
        CParamEngineer::install().tempDirectory = dir / "tmp/";
        CRegistryBase key(CVykCommon::getHKCUDedazorSettings() + CZynBPassword::kSettingsSubKey);
        // A fatal failure here ends SetUp and keeps the test body from running, so no link is ever
        // protected without this setting in place.
        ASSERT_TRUE(key.SetValueInt(CZynBPassword::kIterationsValue, 1000));
        // Lies below the product root, at product/work/__ZYN_Recycled in the scratch folder, so it
        // can only be computed once the root is set.
        sideFile = CZynRecycledDB::GetTmpRecycledDBFolder() + u"CheckPassword80.pwd";
    }
    void TearDown() override { ZynProcessState::resetAll(); }

    // The checking-script SCRIPT elements of the page.
    static std::vector<Element*> checkScripts(Document* doc) {
        std::vector<Element*> out;
        for (Node* node : doc->getElementsByTagName(u"SCRIPT"))
            if (CString(static_cast<Element*>(node)->getAttribute(u"SRC")).Find(CZynBPassword::kCheckScript) >= 0)
                out.push_back(static_cast<Element*>(node));
        return out;
    }
    // Takes the enciphered text out of the link's ONCLICK. A handler of another form gives an
    // empty string and leaves marked untouched, so callers preset marked to the value they do not
    // expect.
    static CString enciphered(Element* link, bool* marked = nullptr) {
        const CString handler(link->getAttribute(u"ONCLICK"));
        CString first, text;
        if (!CZynBPassword::GetTargetAndPasswordFromHtml(handler, first, text)) return CString();
        if (marked) *marked = handler[0] == u';';
        return text;
    }
    // Deciphers the link's target as a reader with this password would get it. The text "(fails)"
    // equals no expected target, so a failed decipherment shows up as a readable mismatch.
    static CString opened(Element* link, const CString& password = kPassword) {
        CString target;
        return CZynBPassword::DecryptURL(enciphered(link), password, target) ? target : CString(u"(fails)");
    }
};

TEST_F(PasswordLinks, ProtectingAddsTheScriptOnceAndAppendsPairs) {
    const CString pagePath = dir / "site/a/page.html";
    DocPtr doc = parseDoc("<html><head></head><body><a href=x>1</a><a href=y>2</a></body></html>");
    Element* first = nth(doc.get(), EID_A, 0);
    Element* second = nth(doc.get(), EID_A, 1);
    CZynAPassword password;
    ASSERT_TRUE(password.SetOrReplacePassword(doc.get(), first, u"dummy.html", dir / "site/s/one.html", kPassword,
                                              pagePath));
    // Has to be an ASSERT: the next line takes element 0, which must not be done on an empty list.
    ASSERT_EQ(checkScripts(doc.get()).size(), 1u);
    Element* script = checkScripts(doc.get())[0];
    EXPECT_EQ(CString(script->getAttribute(u"CHARSET")), u"Shift_JIS");
    // The / binds tighter than the +, so the path is joined first and the prefix is put before the
    // whole of it.
    EXPECT_EQ(CString(script->getAttribute(u"SRC")), u"file://" + dir / "tmp/CheckPassword80.js");
    EXPECT_TRUE(is_file(dir / "tmp/CheckPassword80.js"));
    EXPECT_EQ(CString(first->getAttribute(u"HREF")), u"dummy.html");
    const CString handler(first->getAttribute(u"ONCLICK"));
    // The 25 characters are the handler up to and including the opening quote of the enciphered
    // text. The leading semicolon marks a handler whose target is still a full path; a later fix
    // writes the handler without it.
    EXPECT_EQ(handler.Left(25), u";return _ZynPwdWnd(this,'");
    EXPECT_EQ(handler.Right(3), u"');");
    EXPECT_EQ(opened(first), dir / "site/s/one.html");

    // A second link: no second SCRIPT; its pair follows the first in the same side file. An
    // empty HREF removes the attribute.
    ASSERT_TRUE(password.SetOrReplacePassword(doc.get(), second, u"", dir / "site/s/two.html", kPassword, pagePath));
    EXPECT_EQ(checkScripts(doc.get()).size(), 1u);
    EXPECT_FALSE(second->hasAttribute(u"HREF"));
    std::vector<CZynBPassword::SideRecord> records;
    ASSERT_TRUE(CZynBPassword::ReadSideFile(sideFile, records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].first, dir / "site/s/one.html");
    EXPECT_EQ(records[1].first, dir / "site/s/two.html");
    // The second half of a pair is a key record made from the password, which is what lets a later
    // fix encipher the link again without asking for the password.
    EXPECT_TRUE(CZynBPassword::IsKeyRecord(records[0].second));

    // Protecting the same link again: a third pair; the handler carries the new target.
    ASSERT_TRUE(password.SetOrReplacePassword(doc.get(), first, u"d.html", dir / "site/s/three.html", kPassword,
                                              pagePath));
    EXPECT_EQ(opened(first), dir / "site/s/three.html");
    ASSERT_TRUE(CZynBPassword::ReadSideFile(sideFile, records));
    // Pairs are appended and not replaced: the one for one.html stays although no link of this
    // page carries it any more.
    EXPECT_EQ(records.size(), 3u);

    // The side file never holds the password, and only its owner may read it.
    const std::string bytes = dir.read("product/work/__ZYN_Recycled/CheckPassword80.pwd");
    // Searches the raw bytes, so the password is found wherever it might stand in the file, not
    // just in the fields that ReadSideFile returns.
    EXPECT_EQ(bytes.find(kPasswordBytes), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(sideFile.toUtf8().c_str(), &st), 0);
    // st_mode also holds the file type; the mask leaves the nine permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The fixture makes no side file, so the page refers to a checking script with no pairs to go with
// it. Keeping that element would leave the link without a usable record; one script with the new
// address must remain, not two.
TEST_F(PasswordLinks, AScriptWithoutSideFileIsReplaced) {
    DocPtr doc = parseDoc("<html><head><script src='js/CheckPassword80.js'></script></head>"
                          "<body><a href=x>1</a></body></html>");
    ASSERT_TRUE(CZynAPassword().SetOrReplacePassword(doc.get(), nth(doc.get(), EID_A, 0), u"x",
                                                     dir / "site/s.html", kPassword, dir / "site/p.html"));
    const auto scripts = checkScripts(doc.get());
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(CString(scripts[0]->getAttribute(u"SRC")), u"file://" + dir / "tmp/CheckPassword80.js");
}

TEST_F(PasswordLinks, FailuresLeaveThePageAsItWas) {
    // The link already has an HREF and a handler of its own, so the comparison also catches a
    // failure that comes after one of them was overwritten.
    const std::string page = "<html><head></head><body><a href=x onclick='go()'>1</a></body></html>";
    struct Case {
        const char* name;
        const char16_t* target;
        std::function<void()> arrange;
    };
    // For the side file case a folder with an entry in it is put at the side file's own path. Such
    // a path can be neither opened for writing nor replaced by renaming a file over it.
    const Case cases[] = {
        {"target outside the code page", u"/site/\U0001F600.html", [] {}},
        {"side file cannot be written", u"/site/s.html",
         [&] { std::filesystem::create_directories(sideFile.toUtf8() + "/blocked"); }},
        {"no checking script installed", u"/site/s.html",
         [] { std::filesystem::remove((CVykCommon::getProductFolder(21) + u"CheckPassword80.js").toUtf8()); }},
    };
    for (const Case& c : cases) {
        c.arrange();
        DocPtr doc = parseDoc(page);
        // Taken after parsing, because serializing a document need not give back the exact text it
        // was parsed from.
        const std::string before = source(doc.get());
        EXPECT_FALSE(CZynAPassword().SetOrReplacePassword(doc.get(), nth(doc.get(), EID_A, 0), u"h.html", c.target,
                                                          kPassword, dir / "site/p.html"))
            << c.name;
        EXPECT_EQ(source(doc.get()), before) << c.name;
    }
}

// A page protected at site/a/page.html, then moved to site/b/c/page.html.
struct MovedPage : PasswordLinks {
    DocPtr doc;
    CString oldPath, newPath;
    void SetUp() override {
        // The base fixture must come first: protecting a link needs the installed script, the
        // temporary folder and the side file's path.
        PasswordLinks::SetUp();
        oldPath = dir / "site/a/page.html";
        newPath = dir / "site/b/c/page.html";
        doc = parseDoc("<html><head></head><body><a href=x>1</a><a href=y>2</a></body></html>");
        // The two links get different passwords and targets in different folders, so a fix that
        // mixes up the pairs cannot open both. Both are protected under oldPath, and the side file
        // then holds two pairs.
        ASSERT_TRUE(CZynAPassword().SetOrReplacePassword(doc.get(), nth(doc.get(), EID_A, 0), u"x",
                                                         dir / "site/s/one.html", kPassword, oldPath));
        ASSERT_TRUE(CZynAPassword().SetOrReplacePassword(doc.get(), nth(doc.get(), EID_A, 1), u"y",
                                                         dir / "site/a/two.html", u"other", oldPath));
    }
};

TEST_F(MovedPage, FixEnciphersTheTargetsRelativeToTheNewFolder) {
    // The call is given no password; it has to find each link's pair in the side file and use the
    // key kept there. The result is the number of links rewritten.
    EXPECT_EQ(CZynAPassword::FixProtectedPassword(doc.get(), newPath, oldPath), 2);
    // Starts true so that enciphered must clear it, which shows that the fix dropped the leading
    // semicolon.
    bool marked = true;
    enciphered(nth(doc.get(), EID_A, 0), &marked);
    EXPECT_FALSE(marked);
    // From site/b/c two steps up lead to site, so site/s/one.html becomes ../../s/one.html.
    EXPECT_EQ(opened(nth(doc.get(), EID_A, 0)), u"../../s/one.html");
    EXPECT_EQ(opened(nth(doc.get(), EID_A, 1), u"other"), u"../../a/two.html");
    // A second move starts from the relative form.
    EXPECT_EQ(CZynAPassword::FixProtectedPassword(doc.get(), dir / "site/page.html", newPath), 2);
    // Here the previous new path serves as the old one: ../../s/one.html seen from site/b/c is
    // site/s/one.html, and from site itself that is s/one.html. A fix given the wrong old path
    // would resolve the relative form to another file.
    EXPECT_EQ(opened(nth(doc.get(), EID_A, 0)), u"s/one.html");
    EXPECT_EQ(opened(nth(doc.get(), EID_A, 1), u"other"), u"a/two.html");
}

TEST_F(MovedPage, PagesAndHandlersAFixLeavesAlone) {
    // A handler whose pair is not in the side file.
    ASSERT_TRUE(CZynBPassword::WriteSideFile(sideFile, {}));
    // The side file exists but is empty, so neither handler finds its pair. The links must then
    // keep their old text, which a reader with the password can still open; the count of 0 says
    // that none was rewritten.
    std::string before = source(doc.get());
    EXPECT_EQ(CZynAPassword::FixProtectedPassword(doc.get(), newPath, oldPath), 0);
    EXPECT_EQ(source(doc.get()), before);

    // No checking script; a relative script source with no old path.
    DocPtr bare = parseDoc("<html><body><a onclick=\";return _ZynPwdWnd(this,'abc');\">1</a></body></html>");
    before = source(bare.get());
    EXPECT_EQ(CZynAPassword::FixProtectedPassword(bare.get(), newPath, oldPath), 0);
    EXPECT_EQ(source(bare.get()), before);
    DocPtr relative = parseDoc("<html><head><script src='CheckPassword80.js'></script></head><body>"
                               "<a onclick=\";return _ZynPwdWnd(this,'abc');\">1</a></body></html>");
    before = source(relative.get());
    // Without the page's old folder the relative script address cannot be resolved to a place, so
    // the page is left alone.
    EXPECT_EQ(CZynAPassword::FixProtectedPassword(relative.get(), newPath, u""), 0);
    EXPECT_EQ(source(relative.get()), before);
}

// The handlers still hold what SetUp enciphered; only the side file is swapped for one with clear
// passwords. The first two lines pairs carry the same targets and passwords as the links, so the
// fix can match them and make keys from them; the third belongs to no link here.
TEST_F(MovedPage, OlderSideFileWithClearPasswordsIsRewrittenWithKeys) {
    // The file as an older installation wrote it: the clear password on each second line.
    std::ofstream(sideFile.toUtf8(), std::ios::binary | std::ios::trunc)
        << (dir / "site/s/one.html").toUtf8() << "\r\n" << kPasswordBytes << "\r\n"
        << (dir / "site/a/two.html").toUtf8() << "\r\nother\r\n"
        << (dir / "site/unused.html").toUtf8() << "\r\nunused-secret\r\n";
    // The temporary stream above was destroyed at the end of its statement, so the side file is
    // complete on disk before the fix reads it.
    EXPECT_EQ(CZynAPassword::FixProtectedPassword(doc.get(), newPath, oldPath), 2);
    EXPECT_EQ(opened(nth(doc.get(), EID_A, 0)), u"../../s/one.html");
    const std::string bytes = dir.read("product/work/__ZYN_Recycled/CheckPassword80.pwd");
    // A clear password fills a line of its own, so the search is tied to the preceding line feed.
    // A short word such as "other" might otherwise be found inside a path or a key record.
    for (const char* secret : {kPasswordBytes, "other"})
        EXPECT_EQ(bytes.find(std::string("\n") + secret), std::string::npos) << secret;
    std::vector<CZynBPassword::SideRecord> records;
    ASSERT_TRUE(CZynBPassword::ReadSideFile(sideFile, records));
    // All three pairs survive the rewrite in their old order, which the indexes below rely on.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(CZynBPassword::IsKeyRecord(records[0].second));
    EXPECT_TRUE(CZynBPassword::IsKeyRecord(records[1].second));
    // The pair no link of this page used is left for the page that uses it.
    EXPECT_EQ(records[2].second, u"unused-secret");
    struct stat st {};
    ASSERT_EQ(::stat(sideFile.toUtf8().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The rewritten file serves the next fix.
    EXPECT_EQ(CZynAPassword::FixProtectedPassword(doc.get(), dir / "site/page.html", newPath), 2);
    // The clear password is gone from the file by now, so this second fix worked from the key
    // record alone.
    EXPECT_EQ(opened(nth(doc.get(), EID_A, 1), u"other"), u"a/two.html");
}

// Two pages whose links share an older installation's side file: fixing one page keeps
// the other page's pairs usable, whichever page is fixed first.
TEST_F(PasswordLinks, OlderSideFileServesEveryPageInEitherOrder) {
    const CString oldPath = dir / "site/a/page.html";
    const CString newPath = dir / "site/b/page.html";
    // Each round builds new pages, and the side file is truncated before the fixes, so nothing
    // from the first order carries over into the second.
    for (const bool firstA : {true, false}) {
        SCOPED_TRACE(firstA ? "page A first" : "page B first");
        DocPtr a = parseDoc("<html><head></head><body><a href=x>1</a></body></html>");
        DocPtr b = parseDoc("<html><head></head><body><a href=y>2</a></body></html>");
        ASSERT_TRUE(CZynAPassword().SetOrReplacePassword(a.get(), nth(a.get(), EID_A, 0), u"x",
                                                         dir / "site/s/one.html", kPassword, oldPath));
        ASSERT_TRUE(CZynAPassword().SetOrReplacePassword(b.get(), nth(b.get(), EID_A, 0), u"y",
                                                         dir / "site/s/two.html", u"other", oldPath));
        // Must come after both links are protected, since protecting appends key records; this
        // replaces them with the clear form.
        std::ofstream(sideFile.toUtf8(), std::ios::binary | std::ios::trunc)
            << (dir / "site/s/one.html").toUtf8() << "\r\n" << kPasswordBytes << "\r\n"
            << (dir / "site/s/two.html").toUtf8() << "\r\nother\r\n";
        Document* first = firstA ? a.get() : b.get();
        Document* second = firstA ? b.get() : a.get();
        EXPECT_EQ(CZynAPassword::FixProtectedPassword(first, newPath, oldPath), 1);
        // The page fixed second depends on the first fix: that one rewrote the shared file, and
        // this page's pair has to be still there and readable.
        EXPECT_EQ(CZynAPassword::FixProtectedPassword(second, newPath, oldPath), 1);
        // Checked only after both fixes, so a fix of one page that damaged the other would show.
        // From site/b one step up leads to site, giving ../s/one.html.
        EXPECT_EQ(opened(nth(a.get(), EID_A, 0)), u"../s/one.html");
        EXPECT_EQ(opened(nth(b.get(), EID_A, 0), u"other"), u"../s/two.html");
        std::vector<CZynBPassword::SideRecord> records;
        ASSERT_TRUE(CZynBPassword::ReadSideFile(sideFile, records));
        // Each page converted the pair it used, so after both fixes no clear password is left in
        // the file.
        for (const auto& record : records) EXPECT_TRUE(CZynBPassword::IsKeyRecord(record.second));
    }
}

// The checking script deciphers what the library enciphers, by WebCrypto and by the bundled
// pure-script path alike; a wrong password opens nothing.
TEST_F(PasswordLinks, CheckingScriptDeciphersUnderNode) {
    if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
    // The first vector has Japanese text, a query and a fragment in the target, the second has it
    // in the password, so both inputs are checked for the same character encoding on the two
    // sides.
    const CString a = CZynBPassword::EncryptURL(u"../members/今日.html?x=1#top", kPassword);
    const CString b = CZynBPassword::EncryptURL(u"s.html", u"パス");
    // Four vectors: both links with their right passwords, the first with a wrong one, and the
    // second cut to 20 bytes. The texts go into the JSON unescaped, so they must hold no quote or
    // backslash.
    const std::string vectors = "[[\"" + a.toUtf8() + "\",\"" + kPasswordBytes + "\"],[\"" + b.toUtf8() +
                                "\",\"パス\"],[\"" + a.toUtf8() + "\",\"wrong\"],[\"" + b.toUtf8().substr(0, 20) +
                                "\",\"x\"]]";
    dir.write("vectors.json", vectors);
    // Each vector is deciphered twice, without and with the pure-script path, which gives eight
    // results. A rejected call is turned into null, so one failure does not end the run and shows
    // in its place.
    dir.write("run.js",
              "const { ZynPwd } = require(process.argv[2]);\n"
              "const vectors = JSON.parse(require('fs').readFileSync(process.argv[3], 'utf8'));\n"
              "(async () => {\n"
              "  const out = [];\n"
              "  for (const [text, password] of vectors)\n"
              "    for (const useScript of [false, true])\n"
              "      out.push(await ZynPwd.decipher(text, password, useScript).catch(() => null));\n"
              "  console.log(JSON.stringify(out));\n"
              "})();\n");
    // The quotes keep paths with spaces in one piece. Error output is merged into the pipe so that
    // a script error appears in the assertion message; any other text node prints would also make
    // the exact comparison fail.
    const std::string command = "node '" + dir.native("run.js") + "' '" +
                                (sourceDir() / "page_features/data/CheckPassword80.js").string() + "' '" +
                                dir.native("vectors.json") + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    // The output is read to its end before pclose, so node cannot block on a full pipe while the
    // test waits for it to exit.
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // A status of 0 means that node ended normally with exit code 0; otherwise the message shows
    // what it printed.
    ASSERT_EQ(::pclose(pipe), 0) << output;
    // Results come in vector order, two for each: both targets twice, then four nulls for the
    // wrong password and the cut text. The final line feed comes from console.log.
    EXPECT_EQ(output,
              "[\"../members/今日.html?x=1#top\",\"../members/今日.html?x=1#top\",\"s.html\",\"s.html\","
              "null,null,null,null]\n");
}

}  // namespace
