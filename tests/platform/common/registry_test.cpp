/*
 * Checks the stored settings through key objects, which read and write one store shared by the
 * whole process. The store is in memory until useFile names a file; after that, values have to
 * survive a reset or unload and be read again from the disk. User and machine settings are
 * separate trees. The last test fills keys in both and reads them back as lists of material
 * packages.
 */
#include "platform/common/ExtMaterial.h"
#include "platform/common/Registry.h"
#include "platform/common/RegistryStore.h"
#include "platform/windows/ProcessState.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

using zyntest::TempFolder;

namespace {
const CString kKey = u"Software\\Zyn\\Dedazor\\Settings";
}

// Without a useFile call nothing here reaches the disk, so a test run leaves the user's real
// settings alone.
TEST(Registry, TestsKeepTheRegistryInMemory) {
    EXPECT_TRUE(ZynRegistry::isMemory());
    CRegistryBase key(kKey, HKEY_CURRENT_USER, 1, 1, 0);
    EXPECT_TRUE(key.SetValueString(u"swf_quality", u"high"));
    EXPECT_EQ(key.GetValueString(u"SWF_Quality", u""), u"high");  // names ignore case
}

TEST(Registry, ValueSurvivesARestartOfTheStore) {
    TempFolder dir;
    CString file = dir / "config/zynedit/registry";
    ZynRegistry::useFile(file);
    {
        CRegistryBase key(kKey, HKEY_CURRENT_USER, 1, 1, 0);
        ASSERT_TRUE(key.SetValueString(u"AccessAnalysisTrackingCodeDomain", u"track.example.jp"));
        ASSERT_TRUE(key.SetValueInt(u"Filter", 3));
        ASSERT_TRUE(key.SetValueString(u"Title", u"ブックマーク <&\"'>"));
    }
    // Drops what the process holds in memory, so the values checked below can only come from the
    // file; useFile has to be called again afterwards.
    ZynProcessState::resetAll();  // as a new process has it
    ZynRegistry::useFile(file);
    CRegistryBase key(kKey, HKEY_CURRENT_USER, 1, 1, 0);
    EXPECT_EQ(key.GetValueString(u"AccessAnalysisTrackingCodeDomain", u"default", 1), u"track.example.jp");
    EXPECT_EQ(key.GetValueInt(u"Filter", 0, 0), 3);
    // A number can be read as text as well.
    EXPECT_EQ(key.GetValueString(u"Filter"), u"3");
    EXPECT_EQ(key.GetValueString(u"Title"), u"ブックマーク <&\"'>");
    // Writing leaves the one file and no temporary or backup file beside it.
    EXPECT_EQ(dir.entries("config/zynedit"), std::vector<std::string>{"registry"});
}

TEST(Registry, DefaultsKeysAndDeletion) {
    // Slashes and backslashes both separate key names: the parent opened with backslashes below
    // finds this key as File1.
    CRegistryBase bookmarks(u"Software/Zyn/Dedazor/ContentsMgr/Bookmark/File1");
    EXPECT_FALSE(bookmarks.KeyExists());
    EXPECT_EQ(bookmarks.GetValueString(u"Path", u"none"), u"none");
    EXPECT_EQ(bookmarks.GetValueInt(u"Filter", 7), 7);
    bookmarks.SetValueString(u"Path", u"/home/u/materials");
    bookmarks.SetValueString(u"Count", u"12x");
    // The whole text has to be a number; the leading 12 of 12x is not used.
    EXPECT_EQ(bookmarks.GetValueInt(u"Count", -1), -1);  // not a number: the default
    CRegistryBase second(u"Software\\Zyn\\Dedazor\\ContentsMgr\\Bookmark\\File2");
    second.SetValueString(u"Path", u"/x");

    CRegistryBase parent(u"Software\\Zyn\\Dedazor\\ContentsMgr\\Bookmark");
    EXPECT_TRUE(parent.KeyExists());
    CStringArray names;
    EXPECT_EQ(parent.GetSubKeyNames(names), 2);
    EXPECT_EQ(names[0], u"File1");
    EXPECT_EQ(bookmarks.GetValueNames(names), 2);
    EXPECT_TRUE(bookmarks.DeleteValue(u"count"));
    EXPECT_FALSE(bookmarks.HasValue(u"Count"));
    // Deleting a key takes its sub-keys along, so File2 is gone as well.
    EXPECT_TRUE(parent.DeleteKey());
    EXPECT_FALSE(second.KeyExists());
    EXPECT_EQ(second.GetData(u"Path"), u"");
}

TEST(Registry, MachineSideIsReadOnly) {
    // The second argument, 1, opens the machine tree for writing; without it the key only reads,
    // and both writing and deleting fail.
    CHKLMRegistryBase installer(u"Software\\Vendor\\Tool", 1);  // as an installer writes it
    ASSERT_TRUE(installer.SetValueString(u"InstallPath", u"/opt/tool"));
    CHKLMRegistryBase reader(u"Software\\Vendor\\Tool");
    EXPECT_EQ(reader.GetData(u"InstallPath"), u"/opt/tool");
    EXPECT_FALSE(reader.SetValueString(u"InstallPath", u"/tmp/evil"));
    EXPECT_FALSE(reader.DeleteKey());
    EXPECT_EQ(reader.GetData(u"InstallPath"), u"/opt/tool");
    // The user side is another tree.
    EXPECT_EQ(CRegistryBase(u"Software\\Vendor\\Tool").GetData(u"InstallPath"), u"");
    // A key that must exist before writing.
    CRegistryBase noCreate(u"Software\\Missing", HKEY_CURRENT_USER, 0, 1, 0);
    // The third constructor argument is 0 here, so the missing key is not created and the write
    // fails.
    EXPECT_FALSE(noCreate.SetValueInt(u"x", 1));
}

TEST(Registry, UnreadableFileIsMovedAsideNotOverwritten) {
    TempFolder dir;
    CString file = dir.write("registry", "this is not xml <<<");
    ZynRegistry::useFile(file);
    CRegistryBase key(kKey);
    EXPECT_EQ(key.GetValueString(u"x", u"d"), u"d");
    ASSERT_TRUE(key.SetValueString(u"x", u"1"));
    // The text that could not be parsed is kept under another name, while the new value goes into
    // a fresh file.
    EXPECT_EQ(dir.read("registry.bad"), "this is not xml <<<");
    // Forgets the loaded values, so the next read shows that the new value reached the disk.
    ZynRegistry::unload();
    EXPECT_EQ(key.GetValueString(u"x"), u"1");
}

// External material packages: one sub-key per package, read in name order; the user's own
// list and the machine's installed packages are separate keys.
TEST(ExtMaterialRegistry, PackagesInNameOrderWithTheirTops) {
    // Writes one package as a sub-key of the given root. A null css leaves that value out
    // altogether, to tell a missing folder from an empty one.
    auto put = [](HKEY root, const CString& key, const char16_t* pkg, const char16_t* name,
                  const char16_t* css) {
        CRegistryBase reg(key + u"\\" + pkg, root, 1, 1);
        reg.SetValueString(u"Name", name);
        if (css) reg.SetValueString(u"CSSLayoutTop", css);
        reg.SetValueString(u"StdLayoutTop", u" /pkg/std ");
    };
    // b is written before A, so the order checked below comes from sorting the names and not from
    // the order of writing.
    put(HKEY_LOCAL_MACHINE, CZynExtMaterial::machineKey(), u"b", u"Second", nullptr);
    put(HKEY_LOCAL_MACHINE, CZynExtMaterial::machineKey(), u"A", u"First", u"/pkg/css/");
    put(HKEY_CURRENT_USER, CZynExtMaterial::userKey(), u"u", u"Mine", u"/mine");

    CZynExtMaterial2 installed;
    EXPECT_EQ(installed.getNum(), 0);  // nothing until read
    ASSERT_EQ(installed.enumReg(0), 2);
    EXPECT_EQ(installed.getName(0), CString(u"First"));
    EXPECT_EQ(installed.getCSSLayoutTop(0), CString(u"/pkg/css/"));
    EXPECT_EQ(installed.getName(1), CString(u"Second"));
    EXPECT_EQ(installed.getCSSLayoutTop(1), CString());
    // The blanks around the stored path are trimmed and a closing slash is added; /pkg/css/
    // already has one and gets no second. A missing value stays empty, without a slash.
    EXPECT_EQ(installed.getStdLayoutTop(1), CString(u"/pkg/std/"));
    // An index past either end gives an empty string.
    EXPECT_EQ(installed.getName(2), CString());
    EXPECT_EQ(installed.getHTMLLayoutTop(-1), CString());

    CZynExtMaterial user;
    ASSERT_EQ(user.enumReg(0), 1);
    EXPECT_EQ(user.getCSSLayoutTop(0), CString(u"/mine/"));
}
