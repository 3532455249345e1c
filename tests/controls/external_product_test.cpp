// Companion programs: found from the product folder and the machine registry in the order
// of their rules, and started with the document as an argument of its own (recorded; no
// test starts a program).
#include "controls/ExternalProduct.h"

#include "../platform/files/TempFolder.h"
#include "platform/common/RegistryStore.h"
#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"
#include "support/RecordingLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using zyntest::TempFolder;

namespace {

void machineString(const CString& key, const CString& name, const CString& text) {
    ZynRegistry::Value v;
    v.name = name;
    v.type = ZynRegistry::REG_SZ;
    v.text = text;
    ZynRegistry::setValue(u"HKLM\\" + key, v);
}

void touch(const CString& path) {
    const std::filesystem::path p(path.toUtf8());
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

const CString kAppPaths = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const CString kUninstall = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class ExternalProductTest : public testing::Test {
protected:
    void SetUp() override { CVykCommon::setProductRoot(dir / "product"); }
    TempFolder dir;
};

TEST_F(ExternalProductTest, OfficeProgramsAreFoundNewestVersionFirst) {
    machineString(kAppPaths + u"dovrin12", u"Path", dir / "v12");
    machineString(kAppPaths + u"dovrin.exe", u"Path", dir / "v8");
    CZynDovrinel both;
    EXPECT_EQ(both.getProgramFileName(), dir / "v12/dovrin12");
    EXPECT_FALSE(both.isInstalledProduct());  // the folder does not hold the program
    touch(dir / "v12/dovrin12");
    EXPECT_TRUE(CZynDovrinel().isInstalledProduct());

    ZynRegistry::deleteKey(u"HKLM\\" + kAppPaths + u"dovrin12");
    EXPECT_EQ(CZynDovrinel().getProgramFileName(), dir / "v8/dovrin.exe");
    EXPECT_TRUE(CZynSelvana().getProgramFileName().IsEmpty());
    machineString(kAppPaths + u"korimo.exe", u"Path", dir / "calc");
    EXPECT_EQ(CZynKorimo().getProgramFileName(), dir / "calc/korimo.exe");
}

TEST_F(ExternalProductTest, PhotoProgramFromInstallThenUninstallEntries) {
    // An install directory that lacks the program gives nothing; the uninstall entry does.
    machineString(u"SOFTWARE\\Zorvik\\Kovra\\3.0", u"Install Directory", dir / "empty");
    machineString(kUninstall + u"Zorvik Kovra 2.0", u"UninstallString", u"uninst.exe -f\"" + (dir / "X/uninst.dat") + u"\"");
    EXPECT_TRUE(CZynClarivue().getProgramFileName().IsEmpty());  // the candidate must exist
    touch(dir / "X/clv.exe");
    EXPECT_EQ(CZynClarivue().getProgramFileName(), dir / "X/clv.exe");

    // "myuninst.exe" after the folder; at the very start it gives nothing.
    ZynRegistry::deleteKey(u"HKLM\\" + kUninstall + u"Zorvik Kovra 2.0");
    touch(dir / "Y/clv.exe");
    machineString(kUninstall + u"Pixwell 1.0", u"UninstallString", u"\"" + (dir / "Y/") + u"myuninst.exe\" /u");
    EXPECT_EQ(CZynClarivue().getProgramFileName(), dir / "Y/clv.exe");
    machineString(kUninstall + u"Pixwell 1.0", u"UninstallString", u"myuninst.exe " + (dir / "Y/"));
    EXPECT_TRUE(CZynClarivue().getProgramFileName().IsEmpty());

    // The tool's install key comes last; the first install key wins over everything.
    touch(dir / "T/clv.exe");
    machineString(u"SOFTWARE\\Zorvik\\KovraT\\1.0", u"Install Directory", dir / "T");
    EXPECT_EQ(CZynClarivue().getProgramFileName(), dir / "T/clv.exe");
    touch(dir / "empty/clv.exe");
    EXPECT_EQ(CZynClarivue().getProgramFileName(), dir / "empty/clv.exe");
}

TEST_F(ExternalProductTest, MediaProgramFromProductFolderAppPathsOrInstallKey) {
    EXPECT_TRUE(CZynLumivox().getProgramFileName().IsEmpty());
    touch(dir / "inst/lumivox.exe");
    machineString(u"SOFTWARE\\Zorvik\\Zorvik Lumivox\\3.5", u"Install Directory", dir / "inst");
    EXPECT_EQ(CZynLumivox().getProgramFileName(), dir / "inst/lumivox.exe");
    // App Paths by language, only when the program is there.
    machineString(kAppPaths + u"lumivox.exeEnglish", u"Path", dir / "en");
    EXPECT_EQ(CZynLumivox().getProgramFileName(), dir / "inst/lumivox.exe");
    touch(dir / "en/lumivox.exe");
    EXPECT_EQ(CZynLumivox().getProgramFileName(), dir / "en/lumivox.exe");
    const CString folder17 = CVykCommon::getProductFolder(17, 0);
    touch(folder17 + u"lumivox.exe");
    EXPECT_EQ(CZynLumivox().getProgramFileName(), folder17 + u"lumivox.exe");
}

TEST_F(ExternalProductTest, LaunchPassesProgramAndDocumentApart) {
    zyntest::RecordingLauncher recorder;
    ZynLauncherScope scope(recorder);
    EXPECT_FALSE(CZynKorimo().doLaunchProduct(u"a.xls", true, nullptr));  // nothing found
    EXPECT_TRUE(recorder.calls.empty());

    machineString(kAppPaths + u"korimo.exe", u"Path", dir / "my tools");
    CZynKorimo office;
    const CString doc = u"/home/me/a \"b\" c.xls";
    // Without the application the shell service starts only a program file that is there.
    EXPECT_FALSE(office.doLaunchProduct(doc, true, nullptr));
    EXPECT_TRUE(recorder.calls.empty());
    touch(dir / "my tools/korimo.exe");
    std::filesystem::permissions((dir / "my tools/korimo.exe").toUtf8(), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    EXPECT_TRUE(office.doLaunchProduct(doc, true, nullptr));
    // Through the application the program is tried as it is.
    std::filesystem::remove((dir / "my tools/korimo.exe").toUtf8());
    CZynAppEngineer::install();
    EXPECT_TRUE(office.doLaunchProduct(u"", true, nullptr));
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_FALSE(recorder.calls[0].open);
    EXPECT_EQ(recorder.calls[0].program, dir / "my tools/korimo.exe");
    EXPECT_EQ(recorder.calls[0].arguments, std::vector<CString>{doc});
    EXPECT_TRUE(recorder.calls[1].arguments.empty());
    recorder.answer = false;
    EXPECT_FALSE(office.doLaunchProduct(doc, false, nullptr));
}

}  // namespace
