// Drops that copy a file: the access-control file beside the page (never over one that is
// there, taken back when its settings are cancelled) and snippet files (a remote one fetched
// through the HTTP client and kept under a fresh name in the product's snippet folder).
#include "insertion/ZynCopyPaste.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/ToolkitDropFeatures.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ZynHttp.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/UiHandler.h"
#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

struct SnippetCall {
    std::string path;
    bool notify;
};
std::vector<SnippetCall> snippetCalls;
bool insertSnippet(CZynCoreAdapterIF*, const CString& path, bool notify) {
    snippetCalls.push_back({path.toUtf8(), notify});
    return true;
}

class CopyPasteSiteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        ZynUi::setHandler(&ui);
        options = &COptionEngineer::install();
        dialogs = &CZynTktDialogEngineer::install();
        CVykCommon::setProductRoot(dir / "product");
        host.pathName = dir / "site/page.html";
        dir.write("site/page.html", "<p>x</p>");
        source = dir.write("outside/.htaccess", "Require all denied\n");
        snippetCalls.clear();
        CZynHttp::setCacheFolder(dir / "cache/");
        CZynHttp::setFetcher([this](const CString& url, const CZynHttp::Limits&, bool, CZynHttp::Response& r) {
            fetched.push_back(url.toUtf8());
            r.status = fetchStatus;
            r.body = "snippet bytes";
            return true;
        });
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    std::vector<std::string> snippets() {
        if (!std::filesystem::exists(dir.native("product/folder1/snippets"))) return {};
        return dir.entries("product/folder1/snippets");
    }

    TempFolder dir;
    ZynScriptedUiHandler ui;
    COptionEngineer* options = nullptr;
    CZynTktDialogEngineer* dialogs = nullptr;
    zyntest::RecordingHost host;
    CZynCopyPaste service{false};
    CString source;
    std::vector<std::string> fetched;
    long fetchStatus = 200;
};

}  // namespace

TEST_F(CopyPasteSiteFiles, AccessFileIsCopiedBesideThePageOnce) {
    EXPECT_EQ(CZynCopyPaste::accessFilePath(host.pathName), dir / "site/.htaccess");
    EXPECT_TRUE(CZynCopyPaste::isAccessFileFree(host.pathName));
    EXPECT_FALSE(CZynCopyPaste::isAccessFileFree(CString()));

    EXPECT_TRUE(service.dropAccessFile(ZOZUtil::PCPathtoURL(source), true, &host));
    EXPECT_EQ(dir.read("site/.htaccess"), "Require all denied\n");
    ASSERT_EQ(dialogs->siteFilesAdded.size(), 1u);
    EXPECT_EQ(dialogs->siteFilesAdded[0].path, dir / "site/.htaccess");
    EXPECT_TRUE(ui.dialogs().IsEmpty()) << "no settings without the insert-dialog option";

    // A second one: neither copied nor linked, and the file there stays as it is.
    dir.write("site/.htaccess", "Require all granted\n");
    const CString other = dir.write("other/.htaccess", "Deny from all\n");
    EXPECT_FALSE(CZynCopyPaste::isAccessFileFree(host.pathName));
    EXPECT_FALSE(service.dropAccessFile(ZOZUtil::PCPathtoURL(other), true, &host));
    EXPECT_FALSE(service.copyAccessFile(ZOZUtil::PCPathtoURL(other), &host)) << "never over a file that is there";
    EXPECT_EQ(dir.read("site/.htaccess"), "Require all granted\n");
    EXPECT_EQ(dialogs->siteFilesAdded.size(), 1u);
    EXPECT_TRUE(host.updates.empty());

    // A page without a folder, and a source that is no file.
    host.pathName.Empty();
    EXPECT_FALSE(service.dropAccessFile(ZOZUtil::PCPathtoURL(source), true, &host));
    host.pathName = dir / "site/sub/page.html";
    std::filesystem::create_directories(dir.native("site/sub"));
    EXPECT_FALSE(service.copyAccessFile(ZOZUtil::PCPathtoURL(dir / "outside/missing"), &host));
    EXPECT_FALSE(std::filesystem::exists(dir.native("site/sub/.htaccess")));
}

TEST_F(CopyPasteSiteFiles, AccessSettingsDecideWhetherTheCopyStays) {
    options->dialogOnInsert = 1;
    ui.queueDialog(IDCANCEL);
    EXPECT_FALSE(service.dropAccessFile(ZOZUtil::PCPathtoURL(source), true, &host));
    ASSERT_EQ(ui.dialogs().GetSize(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.native("site/.htaccess"))) << "the copy is taken back";
    EXPECT_TRUE(dialogs->siteFilesAdded.empty());

    ui.queueDialog(IDOK);
    EXPECT_TRUE(service.dropAccessFile(ZOZUtil::PCPathtoURL(source), true, &host));
    EXPECT_EQ(dir.read("site/.htaccess"), "Require all denied\n");
    EXPECT_EQ(dialogs->siteFilesAdded.size(), 1u);
}

TEST_F(CopyPasteSiteFiles, SnippetsAreHandedOnAndRemoteOnesKeptUnderAFreshName) {
    EXPECT_FALSE(service.dropSnippet(ZOZUtil::PCPathtoURL(dir / "s.dat"), true, &host)) << "no snippet function";
    CZynDllFunctionEngineer::install().registerFunction(ZYN_FUNCTION_INSERT_SNIPPET, reinterpret_cast<void*>(&insertSnippet));

    // A local file goes as its path; no copy.
    const CString local = dir.write("my snippet.dat", "local");
    EXPECT_TRUE(service.dropSnippet(ZOZUtil::PCPathtoURL(local), true, &host));
    ASSERT_EQ(snippetCalls.size(), 1u);
    EXPECT_EQ(snippetCalls[0].path, local.toUtf8());
    EXPECT_TRUE(snippetCalls[0].notify);
    EXPECT_TRUE(snippets().empty());

    // A remote file: fetched into the cache, handed on from there, kept in the snippet folder.
    const CString url = u"https://s.example/parts/box.dat";
    const CString cache = CZynHttp::getCachePath(url, false);
    EXPECT_TRUE(service.dropSnippet(url, false, &host));
    EXPECT_EQ(fetched, std::vector<std::string>{url.toUtf8()});
    ASSERT_EQ(snippetCalls.size(), 2u);
    EXPECT_EQ(snippetCalls[1].path, cache.toUtf8());
    const std::string kept = CString(getBaseName(cache.GetString())).toUtf8();
    ASSERT_EQ(snippets(), std::vector<std::string>{kept});
    EXPECT_EQ(dir.read(("product/folder1/snippets/" + kept).c_str()), "snippet bytes");

    // Again: the copy there stays, the new one gets a name of its own.
    dir.write(("product/folder1/snippets/" + kept).c_str(), "edited by the user");
    EXPECT_TRUE(service.dropSnippet(url, false, &host));
    EXPECT_EQ(snippets().size(), 2u);
    EXPECT_EQ(dir.read(("product/folder1/snippets/" + kept).c_str()), "edited by the user");

    // A fetch that fails hands nothing on; another scheme is handed on as it is.
    fetchStatus = 404;
    EXPECT_FALSE(service.dropSnippet(u"http://s.example/missing.dat", false, &host));
    EXPECT_EQ(snippetCalls.size(), 3u);
    EXPECT_TRUE(service.dropSnippet(u"ftp://s.example/a.dat", false, &host));
    EXPECT_EQ(snippetCalls.back().path, "ftp://s.example/a.dat");
    EXPECT_EQ(fetched.size(), 2u) << "only http and https are fetched";
}
