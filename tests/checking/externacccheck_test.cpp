// The outside accessibility checker: the run of the checker program (a stand-in of the
// tests' own, installed as "SLV_Parser.exe"), the counting of its problems and the loading
// of its problem list as findings whose nodes are found in the page.
#include "checking/ExternAccCheck.h"

#include "platform/common/CharsetCodec.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/toolkit/Engineers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zyntest::DocPtr;
using zyntest::parseDoc;
using zyntest::u16;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates missing parent folders and replaces former content. The temporary stream closes at the
// end of its statement, so the bytes are in the file on return.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// An empty xpath leaves the XPath element out altogether. The strings go in unescaped, so a caller
// that wants markup characters as text has to write entities.
std::string problem(const std::string& code, const std::string& xpath, const std::string& more = "") {
    std::string p = "<Problem><WarnCode>" + code + "</WarnCode>";
    if (!xpath.empty()) p += "<XPath>" + xpath + "</XPath>";
    return p + more + "</Problem>";
}

std::string problemList(const std::string& problems) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ProblemList>" + problems + "</ProblemList>\n";
}

// Gives a test its own tree: checker holds the program, output its result and tool the workspace
// of kind 3. Set-up points the installed options there, and tests change the options or the
// environment for their own needs.
class ExternAccCheckTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps simultaneous runs apart; leftovers of an earlier process with that
        // id are removed first.
        root = fs::temp_directory_path() / ("zyn_slv_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "checker");
        fs::create_directories(output());
        fs::create_directories(root / "tool");
        fs::copy_file(ZYN_SLV_STANDIN, root / "checker" / "SLV_Parser.exe");
        // The program inherits the environment and learns from this variable where to write.
        setenv("ZYN_STANDIN_OUTPUT", output().c_str(), 1);
        COptionEngineer& options = COptionEngineer::install();
        options.accCheckerFolder = CString::fromUtf8((root / "checker").string());
        options.accCheckerOutputFolder = CString::fromUtf8(output().string());
        options.accToolFolder = CString::fromUtf8((root / "tool").string());
        options.accCheckerTimeoutMs = 20000;
    }
    void TearDown() override {
        // The environment outlives the fixture, so both variables are cleared; unsetting an absent
        // one does no harm.
        unsetenv("ZYN_STANDIN_OUTPUT");
        unsetenv("ZYN_STANDIN_HANG");
        fs::remove_all(root);
    }
    fs::path output() const { return root / "output"; }
    fs::path outputXml() const { return output() / "output.xml"; }
    CString path(const fs::path& p) const { return CString::fromUtf8(p.string()); }

    fs::path root;
};

TEST_F(ExternAccCheckTest, TheArgumentArrivesAsGiven) {
    const char* cases[] = {
        "", "page.html", "/home/user/my site/index.html", "C:\\sites\\a b\\\"quoted\".html",
        "x\" --evil \"y", "a'b;$(touch pwned)`id` > out", "ページ.html",
    };
    CExternAccCheck check;
    for (const char* arg : cases) {
        EXPECT_EQ(check.runSLVChecker(CString::fromUtf8(arg)), ZynChildProcess::EXITED) << arg;
        // args.bin holds the argument count, then the argument's byte length and bytes, so
        // page.html gives 1 and 9:page.html. The length counts UTF-8 bytes: the Japanese name has
        // three characters of three bytes plus ".html", which makes 14.
        EXPECT_EQ(readFile(output() / "args.bin"), "1\n" + std::to_string(std::string(arg).size()) + ":" + arg + "\n")
            << arg;
    }
    // A shell would have run the touch inside the argument and left this file, which is looked for
    // in the output folder and in the current one.
    EXPECT_FALSE(fs::exists(output() / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(ExternAccCheckTest, OnlyAPlainProgramNameInASetFolderIsStarted) {
    CExternAccCheck check;
    // The first two names can lead to existing programs and are refused for their path separators;
    // the last is plain but names no file.
    for (const char16_t* program : {u"../checker/SLV_Parser.exe", u"/bin/true", u"", u"..", u"missing.exe"})
        EXPECT_EQ(check.runSLVApp(program, u"x"), ZynChildProcess::NOT_STARTED) << CString(program).toUtf8();
    fs::permissions(root / "checker" / "SLV_Parser.exe", fs::perms::owner_exec | fs::perms::group_exec |
                    fs::perms::others_exec, fs::perm_options::remove);
    EXPECT_EQ(check.runSLVChecker(u"x"), ZynChildProcess::NOT_STARTED);
    COptionEngineer::getInstance()->accCheckerFolder.Empty();
    EXPECT_EQ(check.runSLVChecker(u"x"), ZynChildProcess::NOT_STARTED);
    EXPECT_FALSE(fs::exists(output() / "args.bin"));
}

TEST_F(ExternAccCheckTest, ARunReplacesTheOldResult) {
    const fs::path prepared = root / "prepared.xml";
    writeFile(prepared, problemList(problem("A", "") + problem("B", "")));
    CExternAccCheck check;
    // Given the path of an existing list as its argument, the program delivers that list as
    // output.xml; given a missing one, it writes no result. The old output.xml has to go with the
    // new run, or its 2 problems would be counted again.
    ASSERT_EQ(check.runSLVChecker(path(prepared)), ZynChildProcess::EXITED);
    EXPECT_EQ(check.CountProblems(), 2);
    // A run that writes nothing leaves nothing to count, not the result of the run before.
    ASSERT_EQ(check.runSLVChecker(path(root / "no-such-list.xml")), ZynChildProcess::EXITED);
    EXPECT_FALSE(fs::exists(outputXml()));
    EXPECT_EQ(check.CountProblems(), -1);
}

TEST_F(ExternAccCheckTest, ACheckerPastTheTimeOutOrCancelledIsEnded) {
    // An old result is planted to show that a run ended early leaves nothing to count either.
    writeFile(outputXml(), problemList(problem("OLD", "")));
    setenv("ZYN_STANDIN_HANG", "1", 1);
    COptionEngineer::getInstance()->accCheckerTimeoutMs = 100;
    CExternAccCheck check;
    EXPECT_EQ(check.runSLVChecker(u"page.html"), ZynChildProcess::TIMED_OUT);
    EXPECT_EQ(check.CountProblems(), -1);

    // The long limit comes back so that the cancel request, not the clock, ends this run.
    COptionEngineer::getInstance()->accCheckerTimeoutMs = 20000;
    int asked = 0;
    // The request is polled while the program runs. Two answers of false let it go on, the third
    // ends it, and there is no fourth call.
    check.setCancelRequest([&] { return ++asked >= 3; });
    EXPECT_EQ(check.runSLVChecker(u"page.html"), ZynChildProcess::CANCELLED);
    EXPECT_EQ(asked, 3);
}

TEST_F(ExternAccCheckTest, CountingProblems) {
    // A list without problems counts 0, while -1 means there is no list to count. Element names
    // match in whatever case, and a child with another name, like Other, isn't counted.
    const struct {
        const char* name;
        const char* content;  // null: no file
        int count;
    } cases[] = {
        {"two problems", "<ProblemList><Problem/><problem></problem><Other/></ProblemList>", 2},
        {"names in other case", "<?xml version='1.0'?><PROBLEMLIST><PROBLEM/></PROBLEMLIST>", 1},
        {"a list after another element", "<Head/><ProblemList><Problem/></ProblemList>", 1},
        {"empty list", "<ProblemList></ProblemList>", 0},
        {"no ProblemList", "<Problems><Problem/></Problems>", -1},
        {"empty file", "", -1},
        {"no file", nullptr, -1},
    };
    CExternAccCheck check;
    for (const auto& c : cases) {
        fs::remove(outputXml());
        if (c.content) writeFile(outputXml(), c.content);
        EXPECT_EQ(check.CountProblems(), c.count) << c.name;
    }

    // Kind 3 counts in the tool's workspace; other kinds count nothing.
    writeFile(outputXml(), problemList(problem("A", "")));
    // Three problems here against one in output.xml: the count tells which file was read.
    writeFile(root / "tool" / CString(CExternAccCheck::kToolResultPath).toUtf8(),
              problemList(problem("A", "") + problem("B", "") + problem("C", "")));
    check.m_nKind = 3;
    EXPECT_EQ(check.CountProblems(), 3);
    check.m_nKind = 4;
    EXPECT_EQ(check.CountProblems(), -1);
    CAccArray list;
    EXPECT_FALSE(check.loadProblemListXml(&list, nullptr));
}

TEST_F(ExternAccCheckTest, PathsLeadToNodesOfThePage) {
    DocPtr page = parseDoc("<html><body><p>1</p><p>2</p><p id=third>3</p></body></html>");
    Node* body = page->getBODYElement();
    Node* third = page->getElementByID(u"third");
    // An index counts from 1, so P[3] is the third P. Names match in whatever case, and trailing
    // blanks or one trailing slash change nothing. An empty step in the middle ends the walk at
    // the node reached, here HTML; an empty index or a step without a match gives null. An empty
    // path gives the document itself.
    const struct {
        const char* path;
        Node* node;
    } cases[] = {
        {"/HTML[1]/BODY[1]/P[3]", third},
        {"html/body/p[3]", third},
        {"/HTML[1]/BODY[1]/P[3]   ", third},
        {"/HTML[1]/BODY[1]/", body},
        {"/HTML[1]//BODY[1]", page->getHTMLElement()},
        {"/HTML[1]/BODY[1]/P[]", nullptr},
        {"/HTML[1]/BODY[1]/P[4]", nullptr},
        {"/HTML[1]/BODY[1]/DIV", nullptr},
        {"", page.get()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CExternAccCheck::resolvePath(page.get(), CString::fromUtf8(c.path)), c.node) << c.path;
}

TEST_F(ExternAccCheckTest, LoadingTheProblemList) {
    DocPtr page = parseDoc("<p>1</p><p>2</p><p>3</p>");
    // Of two WarnCodes in a problem the later wins, and entities arrive decoded. A problem without
    // a path gets the document as its node; one whose path leads nowhere gets a null node but
    // stays in the list. A WarnCode holding an element instead of text comes out empty.
    writeFile(outputXml(),
              problemList(problem("IMG_ALT", "/HTML[1]/BODY[1]/P[2]",
                                  "<LineNumber>12</LineNumber><TargetString>&lt;img&gt;</TargetString>"
                                  "<DefaultString>No alt</DefaultString><WarnCode>SECOND</WarnCode>") +
                          problem("NO_PATH", "") + problem("NOWHERE", "/HTML[1]/BODY[1]/P[9]") +
                          "<problem><warncode>LOWER</warncode><xpath>/html/body/p</xpath></problem>"
                          "<Problem><WarnCode><b>not text</b></WarnCode></Problem>"));
    CExternAccCheck check;
    // The value needs more than 32 bits, so its return in m_nSource shows that it passes through
    // uncut.
    check.m_nView = intptr_t(0x1234567890);
    CAccArray list;
    ASSERT_TRUE(check.loadProblemListXml(&list, page.get()));
    ASSERT_EQ(list.GetSize(), 5);
    Node* p2 = page->getBODYElement()->getChildNode(1);
    EXPECT_EQ(list[0]->m_strWarnCode, u"SECOND");
    EXPECT_EQ(static_cast<Node*>(list[0]->m_pNode), p2);
    EXPECT_EQ(list[0]->m_strLineNumber, u"12");
    EXPECT_EQ(list[0]->m_strTargetString, u"<img>");
    EXPECT_EQ(list[0]->m_strDefaultString, u"No alt");
    EXPECT_EQ(list[0]->m_nSource, intptr_t(0x1234567890));
    EXPECT_EQ(list[0]->m_nExtra, 0);
    EXPECT_EQ(list[0]->m_pNodeArray, nullptr);
    EXPECT_EQ(static_cast<Node*>(list[1]->m_pNode), page.get());
    EXPECT_EQ(static_cast<Node*>(list[2]->m_pNode), nullptr);
    EXPECT_EQ(list[3]->m_strWarnCode, u"LOWER");
    EXPECT_EQ(static_cast<Node*>(list[3]->m_pNode), page->getBODYElement()->getFirstChild());
    EXPECT_TRUE(list[4]->m_strWarnCode.IsEmpty());
    // The caller owns the loaded findings and deletes them.
    for (CAccElem* f : list) delete f;

    // Without an array to fill the call still succeeds.
    EXPECT_TRUE(check.loadProblemListXml(nullptr, page.get()));
}

TEST_F(ExternAccCheckTest, KindThreeLoadsFromTheResultPath) {
    DocPtr page = parseDoc("<p>1</p>");
    const fs::path result = root / "elsewhere" / "result.xml";
    writeFile(result, problemList(problem("K3", "/HTML/BODY/P")));
    CExternAccCheck check;
    // Kind 3 loads from m_strResultPath, though it counts from a fixed path in the tool folder; an
    // unset path makes loading fail.
    check.m_nKind = 3;
    CAccArray list;
    EXPECT_FALSE(check.loadProblemListXml(&list, page.get()));  // no result path set
    check.m_strResultPath = path(result);
    ASSERT_TRUE(check.loadProblemListXml(&list, page.get()));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0]->m_strWarnCode, u"K3");
    delete list[0];
}

TEST_F(ExternAccCheckTest, TextsKeepTheirCharacters) {
    const std::string japanese = "画像に代替テキストがありません";
    const std::string body = "<ProblemList>" + problem("ALT", "", "<DefaultString>" + japanese + "</DefaultString>") +
                             "</ProblemList>";
    std::string sjis;
    const std::u16string text =
        u16("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" + body);
    ASSERT_TRUE(ZynCharsetCodec::encode(1, text.data(), text.size(), false, sjis, nullptr));
    // One text in four byte forms. Without a declaration the bytes are read as UTF-8, and a
    // byte-order mark must not hide the list.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8 declared", problemList(problem("ALT", "", "<DefaultString>" + japanese + "</DefaultString>"))},
        {"UTF-8 undeclared", body},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + body},
        {"Shift_JIS declared", sjis},
    };
    CExternAccCheck check;
    for (const auto& c : cases) {
        writeFile(outputXml(), c.bytes);
        CAccArray list;
        ASSERT_TRUE(check.loadProblemListXml(&list, nullptr)) << c.name;
        ASSERT_EQ(list.GetSize(), 1) << c.name;
        EXPECT_EQ(list[0]->m_strDefaultString.toUtf8(), japanese) << c.name;
        delete list[0];
    }
}

TEST_F(ExternAccCheckTest, NothingTheListNamesIsOpened) {
    const fs::path secret = root / "secret.txt";
    writeFile(secret, "SECRET-CONTENT");
    // The list names an outer DTD, which isn't created, and an entity whose file does exist.
    // Loading must succeed without either, and the entity must not bring in the file's text.
    writeFile(outputXml(), "<?xml version=\"1.0\"?>\n<!DOCTYPE ProblemList SYSTEM \"" + (root / "list.dtd").string() +
                               "\" [<!ENTITY leak SYSTEM \"" + secret.string() + "\">]>\n"
                               "<ProblemList><Problem><WarnCode>W</WarnCode><TargetString>&leak;</TargetString>"
                               "</Problem></ProblemList>");
    CExternAccCheck check;
    CAccArray list;
    ASSERT_TRUE(check.loadProblemListXml(&list, nullptr));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0]->m_strTargetString.Find(u"SECRET"), -1);
    delete list[0];
}

}  // namespace
