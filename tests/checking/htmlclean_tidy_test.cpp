// The office-markup rules beside the system's HTML Tidy: every element of a kind that gets
// the inline-style rule, whose "mso-" declarations Tidy's office clean-up removes, is
// reported by the check, and the clean operation leaves none of them behind. Tidy is run as
// a program; the test is skipped where it is not installed.
#include "checking/HtmlClean.h"
#include "checking/HtmlCleanCheck.h"

#include "support/TestData.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using zyntest::DocPtr;
using zyntest::parseDoc;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs tidy's office clean-up of `in` into `out`; false when tidy cannot be run.
bool runTidy(const fs::path& in, const fs::path& out) {
    std::vector<std::string> args = {"tidy", "-q", "--word-2000", "yes", "--clean", "yes", "--show-warnings",
                                     "no", "--force-output", "yes", "-utf8", "-o", out.string(), in.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "tidy", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 2) return false;
    return fs::exists(out);
}

bool hasMso(const Element* e) {
    CString style = e->getAttribute(u"style");
    style.MakeLower();
    return style.Find(u"mso-") >= 0;
}

// The kinds that the check gives the inline-style rule.
bool getsInlineStyleRule(int id) {
    static const std::set<int> kinds = {EID_P, EID_DIV, EID_TABLE, EID_TR, EID_TD, EID_TH, EID_FONT,
                                        EID_ACRONYM, EID_B, EID_CITE, EID_CODE, EID_DEL, EID_DFN, EID_EM,
                                        EID_I, EID_INS, EID_KBD, EID_S, EID_SAMP, EID_SPAN, EID_STRONG,
                                        EID_SUB, EID_SUP, EID_TT, EID_U, EID_VAR};
    return kinds.count(id) > 0;
}

TEST(HtmlCleanTidy, OfficeStylesTidyRemovesAreFoundAndCleaned) {
    const fs::path fixture = zyntest::sourceDir() / "tests/checking/fixtures/office-letter.html";
    const fs::path tidied = fs::temp_directory_path() / ("zyn_tidy_" + std::to_string(::getpid()) + ".html");
    if (!runTidy(fixture, tidied)) GTEST_SKIP() << "tidy is not installed";
    DocPtr cleaned = parseDoc(readFile(tidied));
    fs::remove(tidied);
    DocPtr doc = parseDoc(readFile(fixture));

    CRegistryBase(CVykCommon::getHKCUDedazorOptions()).SetValueString(CHtmlCleanCheck::kSwitchValue, u"0000100");
    CHtmlCleanCheck check;
    CAccArray list;
    check.Check(doc.get(), &list);
    std::set<Node*> reported;
    for (CAccElem* f : list) {
        if (f->m_strWarnCode == CHtmlCleanCheck::CLEAN_WORD_INLINE_STYLE) reported.insert(f->m_pNode);
        delete f;
    }

    int compared = 0;
    std::vector<Element*> withMso;
    for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc.get())) {
        auto* e = zyndom::asElement(n);
        if (!e || !getsInlineStyleRule(e->getElementID()) || !hasMso(e)) continue;
        withMso.push_back(e);
        // Tidy's verdict: it dropped the declarations, or the whole element.
        const Element* peer = cleaned->getElementByID(e->getAttribute(u"id"));
        if (peer && hasMso(peer)) continue;
        ++compared;
        EXPECT_TRUE(reported.count(e)) << zyntest::source(e);
    }
    EXPECT_GE(compared, 12);

    CHtmlClean clean;
    CStringArray names;
    names.Add(u"mso-");
    clean.deleteStyleByNameArray(doc.get(), names);
    for (const Element* e : withMso) EXPECT_FALSE(hasMso(e)) << zyntest::source(e);
}

}  // namespace
