/*
 * Checks the table of product folders addressed by number, the search for files in them, and the
 * texts built from key names and the version. Root and folder names are set through static
 * functions and so hold for the whole process. For that reason a test that asks for a folder first
 * sets the root or the environment variable it depends on.
 */
#include "platform/common/Version.h"
#include "platform/common/VykCommon.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using zyntest::TempFolder;

TEST(VykCommon, ProductFoldersLieUnderTheRootTheHostSets) {
    TempFolder dir;
    CVykCommon::setProductRoot(dir / "product");
    EXPECT_EQ(CVykCommon::getProductFolder(0, 0), dir / "product/");
    EXPECT_EQ(CVykCommon::getProductFolder(8, 0), dir / "product/work/");
    // A number without a name of its own gets one made from the number. Folders end in "/" even
    // though the root was set without one.
    EXPECT_EQ(CVykCommon::getProductFolder(44, 0), dir / "product/folder44/");
    EXPECT_EQ(CVykCommon::getProductFolder(-1, 0), u"");
    CVykCommon::setProductFolder(14, u"userdata");
    // An absolute name replaces the root, while the relative name above is put below it.
    CVykCommon::setProductFolder(27, u"/opt/graphics");
    EXPECT_EQ(CVykCommon::getProductFolder(14, 0), dir / "product/userdata/");
    EXPECT_EQ(CVykCommon::getProductFolder(27, 0), u"/opt/graphics/");
    // The folder brings the slash and the subfolder has none, so the two can simply be joined.
    EXPECT_EQ(CVykCommon::getProductFolder(27, 0) + CVykCommon::getProductSubFolder(79), u"/opt/graphics/sub79");
    CVykCommon::setProductSubFolder(120, u"partscss");
    EXPECT_EQ(CVykCommon::getProductSubFolder(120), u"partscss");
}

TEST(VykCommon, RootComesFromTheEnvironmentByDefault) {
    TempFolder dir;
    std::string root = dir.native("from-env");
    setenv("ZYNEDIT_PRODUCT_ROOT", root.c_str(), 1);
    EXPECT_EQ(CVykCommon::getProductFolder(0, 0), dir / "from-env/");
    // The variable is looked up again on later calls: once it is gone, the root comes from
    // XDG_CONFIG_HOME.
    unsetenv("ZYNEDIT_PRODUCT_ROOT");
    setenv("XDG_CONFIG_HOME", dir.native("cfg").c_str(), 1);
    EXPECT_EQ(CVykCommon::getProductRoot(), dir / "cfg/zynedit/product/");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(VykCommon, ProductFilesAreFoundOnlyInsideTheirFolder) {
    TempFolder dir;
    CVykCommon::setProductRoot(dir.path());
    dir.write("folder22/mobile.EAL", "x");
    dir.write("folder22/pc.eal", "x");
    dir.write("folder22/readme.txt", "x");
    dir.write("secret.txt", "x");
    EXPECT_EQ(CVykCommon::getProductFilePath(22, u"pc.eal", 0), dir / "folder22/pc.eal");
    EXPECT_EQ(CVykCommon::getProductFilePath(22, u"none.eal", 0), u"");
    // The file exists, so the empty answer comes from the climb out of the folder and not from a
    // missing file.
    EXPECT_EQ(CVykCommon::getProductFilePath(22, u"../secret.txt", 0), u"");
    EXPECT_EQ(CVykCommon::getProductFilePath(22, u"/etc/passwd", 0), u"");

    CStringArray list;
    list.Add(u"stale");
    // The old entry is gone after this call, and the extension matches in either case:
    // "mobile.EAL" and "pc.eal" count, "readme.txt" does not.
    EXPECT_EQ(CVykCommon::getProductFilePathAll(list, 22, u"EAL", 3, true), 2);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0], dir / "folder22/mobile.EAL");
    // Here, with false at the end, the two earlier entries stay. The result counts the files found
    // by this call, not the length of the list.
    EXPECT_EQ(CVykCommon::getProductFilePathAll(list, 11, u"EAL", 1, false), 0);
    EXPECT_EQ(list.GetSize(), 2);
}

TEST(VykCommon, KeysGeneratorAndVersion) {
    EXPECT_EQ(CVykCommon::getHKCUDedazorSettings(), u"Software\\Zyn\\Dedazor\\Settings");
    EXPECT_EQ(CVykCommon::getHKCUDedazorContentsMgr(), u"Software\\Zyn\\Dedazor\\ContentsMgr");
    EXPECT_EQ(CZynZynVersion::getMajorVersion(), 1);
    EXPECT_EQ(CVykCommon::getGeneratorString(false), u"Zyn Dedazor 1.0");
    EXPECT_NE(CVykCommon::getGeneratorString(true), CVykCommon::getGeneratorString(false));
}
