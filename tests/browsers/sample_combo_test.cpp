/*
 * Drives the sample combo box through insertion, filling, folder lookup, plug-in menus and
 * destruction. The control shows a tree as a flat run of rows, children right after their parent,
 * so an item is addressed by its row index and that index moves whenever a row goes in or out
 * above it. Folders, registry entries and plug-ins are therefore set up first, then the window is
 * created, then initControl or AddPluginItem fills it. Expectations compare row texts, plus the
 * indexes the control holds itself, to show that both stay in step.
 */
#include "browsers/SampleTreeFixture.h"

#include "browsers/VykSampleComboBox.h"
#include "platform/common/ExtMaterial.h"
#include "platform/common/Registry.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"
#include "platform/windows/Script.h"

#include "support/ScriptSteps.h"

#include <gtest/gtest.h>

#include <fstream>


using zyntest::MapPlugin;
using zyntest::SampleProduct;

namespace {

// The using declarations make inherited members public, so a test can check the indexes the
// control holds against the rows really shown. As a member of the derived class, parent is
// destroyed before the combo's base part.
class TestCombo : public CVykSampleComboBox {
public:
    using CVykSampleComboBox::extItems;
    using CVykSampleComboBox::extItemsBlock;
    using CVykSampleComboBox::group29Item;
    using CVykSampleComboBox::group4Item;
    using CVykSampleComboBox::lastUsedItem;
    using CVykSampleComboBox::pictureRootItem;
    using CVykSampleComboBox::pluginKeys;
    using CVykSampleComboBox::sampleFolders;
    using CVykSampleComboBox::themeRootItem;

    // The combo needs a live parent window, so the && skips its creation when the parent's fails.
    // Control ID 12 is the one a scripted right click names later.
    bool create() {
        return parent.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0) &&
               Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 200, 300), &parent, 12);
    }
    // Scans from the top and returns the first exact match, so with duplicate texts the upper row
    // wins; -1 means no such row. Look an item up again after each insertion, as its row may have
    // moved.
    int indexOf(const CString& text) {
        for (int i = 0; i < GetCount(); ++i)
            if (getItemText(i) == text) return i;
        return -1;
    }
    std::vector<CString> all() {
        std::vector<CString> out;
        for (int i = 0; i < GetCount(); ++i) out.push_back(getItemText(i));
        return out;
    }
    CWnd parent;
};

}  // namespace

TEST(SampleCombo, InsertionAndNavigationByIndent) {
    SampleProduct product;
    TestCombo combo;
    ASSERT_TRUE(combo.create());
    EXPECT_EQ(combo.getChildItem(CVykSampleComboBox::ROOT), -1);
    // At this point a is row 0 and b is row 1.
    const int a = combo.insertItem(u"a", 6, 6, CVykSampleComboBox::ROOT, CVykSampleComboBox::LAST);
    const int b = combo.insertItem(u"b", 6, 6, CVykSampleComboBox::ROOT, CVykSampleComboBox::LAST);
    // LAST means after the last child of a, not the end of the list: a1 becomes row 1 and pushes b
    // to 2, then a2 becomes row 2 and pushes b to 3. The value held in b is stale from here on,
    // while a stays 0 because nothing goes in above it.
    const int a1 = combo.insertItem(u"a1", 6, 6, a, CVykSampleComboBox::LAST);
    const int a2 = combo.insertItem(u"a2", 6, 6, a, CVykSampleComboBox::LAST);
    EXPECT_EQ(combo.all(), (std::vector<CString>{u"a", u"a1", u"a2", u"b"}));
    // An index that is a child of the parent: the new item goes in front of it.
    const int a15 = combo.insertItem(u"a1.5", 6, 6, a, combo.indexOf(u"a2"));
    EXPECT_EQ(combo.all(), (std::vector<CString>{u"a", u"a1", u"a1.5", u"a2", u"b"}));
    // Three refusals, each answered with -1: ROOT is no insertion position, the row of b is not a
    // child of a, and parent 99 is beyond the list.
    EXPECT_EQ(combo.insertItem(u"x", 6, 6, a, CVykSampleComboBox::ROOT), -1);
    EXPECT_EQ(combo.insertItem(u"x", 6, 6, a, combo.indexOf(u"b")), -1);  // not a child of a
    EXPECT_EQ(combo.insertItem(u"x", 6, 6, 99, CVykSampleComboBox::LAST), -1);
    // FIRST puts the item directly below its parent, so under row 0 it becomes row 1 and a1 moves
    // down to 2.
    const int first = combo.insertItem(u"a0", 6, 6, 0, CVykSampleComboBox::FIRST);
    EXPECT_EQ(first, 1);
    (void)b, (void)a1, (void)a2, (void)a15;

    // The rows are now a, a0, a1, a1.5, a2, b at 0 to 5. The sibling of row 0 is row 5, so the
    // search has to step over four children.
    EXPECT_EQ(combo.getChildItem(CVykSampleComboBox::ROOT), 0);
    EXPECT_EQ(combo.getParentItem(0), -1);
    EXPECT_EQ(combo.getParentItem(combo.indexOf(u"a2")), 0);
    EXPECT_EQ(combo.getNextSiblingItem(0), combo.indexOf(u"b"));
    EXPECT_EQ(combo.getPrevSiblingItem(combo.indexOf(u"b")), 0);
    // The row after a2 is b, which belongs to the parent's level, so the search ends with -1
    // instead of returning it.
    EXPECT_EQ(combo.getNextSiblingItem(combo.indexOf(u"a2")), -1);
    EXPECT_EQ(combo.getChildItem(combo.indexOf(u"b")), -1);
    // Inserting selects nothing, so the selection getters return empty text, as row -1 does.
    EXPECT_EQ(combo.getItemText(-1), CString());
    EXPECT_EQ(combo.getSelectedItemText(), CString());
    EXPECT_EQ(combo.getSelectedParentItemText(), CString());
    // Exactly the item's characters, also for a text with a NUL-free long run.
    const CString longText(u"0123456789abcdefghij0123456789abcdefghij0123456789");
    const int at = combo.insertItem(longText, 6, 6, CVykSampleComboBox::ROOT, CVykSampleComboBox::LAST);
    EXPECT_EQ(combo.getItemText(at), longText);
    CRect rect;
    EXPECT_FALSE(combo.getSelectedRect(rect));
}

TEST(SampleCombo, DefaultListFoldersAndHeldIndexes) {
    SampleProduct product;
    product.makeAll();
    CString t8 = product.make(16, "sub8");
    CString t8third = product.make(14, "sub8");
    CString clips = product.make(40, "Clips");
    product.make(40, "Clips/inner");
    CRegistryBase reg(CZynExtMaterial::contentsKey() + u"\\File1");
    reg.SetValueString(u"Path", clips);
    reg.SetValueString(u"Title", u"Clip art");
    MapPlugin end(u"End", 1000, 3), front(u"Front", 2000, 4);
    front.items[2000].commands = {5630};
    // The array holds addresses of the plug-ins and the combo is given the address of the array.
    // Locals are destroyed in reverse order, so declaring the combo last keeps both alive for as
    // long as it exists.
    CVykContentsPluginArray plugins;
    plugins.Add(&end);
    plugins.Add(&front);
    TestCombo combo;
    ASSERT_TRUE(combo.create());
    // The plug-ins have to be handed over before initControl, which puts their rows in while it
    // fills the list.
    combo.setPlugins(&plugins);
    EXPECT_FALSE(combo.GetExtendedUI());
    combo.initControl();
    EXPECT_TRUE(combo.GetExtendedUI());
    // The plug-in asking for position 4 went in front of everything: every held index
    // moved with it.
    EXPECT_EQ(combo.getItemText(0), u"Front");
    EXPECT_EQ(combo.getItemText(combo.group4Item), u"G4");
    EXPECT_EQ(combo.getItemText(combo.pictureRootItem), u"Pictures");
    EXPECT_EQ(combo.getItemText(combo.group29Item), u"G29");
    EXPECT_EQ(combo.getItemText(combo.extItems[0]), u"Clip art");
    // The plug-in at position 3 lands before the external materials, which take the last two rows:
    // Clip art and its sub-folder inner.
    EXPECT_EQ(combo.getItemText(combo.GetCount() - 3), u"End");
    EXPECT_EQ(combo.getItemText(combo.GetCount() - 1), u"inner");
    ASSERT_EQ(combo.pluginKeys.size(), 2u);
    for (const auto& pair : combo.pluginKeys)
        EXPECT_EQ(combo.getItemText(pair.item), pair.key == 2000 ? u"Front" : u"End");
    // The first child of group 3 is selected.
    EXPECT_EQ(combo.getSelectedParentItemText(), u"G3");

    // One row can stand for several folders: T8 covers sub8 of folders 16 and 14, and the string
    // form of getSelectedFolder joins them with a semicolon in that order.
    combo.SetCurSel(combo.indexOf(u"T8"));
    CString joined;
    combo.getSelectedFolder(joined);
    EXPECT_EQ(joined, t8 + u";" + t8third);
    const int selected = combo.getSelectedItem();
    // A path that no row stands for returns false and leaves the selection where it was.
    EXPECT_FALSE(combo.showMaterialFolder(u"/no/such/folder"));
    EXPECT_EQ(combo.getSelectedItem(), selected);
    EXPECT_TRUE(combo.showMaterialFolder(product.dir / "folder19/other"));
    EXPECT_EQ(combo.getSelectedItemText(), u"other");

    // WM_CONTEXTMENU at a screen point opens the owning plug-in's menu; (-1, -1), Shift+F10
    // and a right-button press open none.
    combo.SetCurSel(0);
    // The pick is queued before the message is sent, because the menu runs inside SendMessage and
    // takes its answer from the script.
    ZynScript::steps().menuPick(5630);
    combo.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(combo.m_hWnd), MAKELPARAM(20, 20));
    EXPECT_EQ(front.executed, std::vector<UINT>{5630});
    ZynScript::clear();
    combo.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(combo.m_hWnd), MAKELPARAM(-1, -1));
    combo.SetFocus();
    ZynScript::steps().shiftF10().rightClickIn(12, CPoint(5, 5));
    zyntest::runSteps(&combo.parent);
    EXPECT_EQ(front.executed, std::vector<UINT>{5630});
    ZynScript::clear();
}

// A material folder holding two links to itself and one back up from below is shown to
// depth 100: each folder is opened once.
TEST(SampleCombo, FolderLinksBackUpAreShownButNotOpened) {
    SampleProduct product;
    product.makeAll();
    const CString loop = product.makeLooped(40);
    ASSERT_FALSE(loop.IsEmpty());
    CRegistryBase reg(CZynExtMaterial::contentsKey() + u"\\File1");
    reg.SetValueString(u"Path", loop);
    reg.SetValueString(u"Title", u"Looped");
    TestCombo combo;
    ASSERT_TRUE(combo.create());
    combo.initControl();
    const int looped = combo.indexOf(u"Looped");
    ASSERT_GE(looped, 0);
    const std::vector<CString> all = combo.all();
    // The external material is the last thing in the list, so what follows its row is its whole
    // subtree. Had the link a been opened, a second a, b and real would follow it.
    const std::vector<CString> after(all.begin() + looped + 1, all.end());
    EXPECT_EQ(after, (std::vector<CString>{u"a", u"b", u"real", u"up"}));
}

TEST(SampleCombo, RefreshDropsKeysOfDeletedItems) {
    SampleProduct product;
    product.make(61, "f/g");
    MapPlugin plugin(u"Plug", 300, 2);
    plugin.items[300].children = {{301, u"one"}, {302, u"two"}};
    plugin.items[300].commands = {0, 5630, 0, 0, 25846};
    // Key 301 gets a real folder, so f and g appear as rows below "one" although the plug-in never
    // names them.
    plugin.items[301].folder = product.dir / "folder61";
    plugin.handledCommand = 5630;
    plugin.refreshOnCommand = true;
    CVykContentsPluginArray plugins;
    plugins.Add(&plugin);
    TestCombo combo;
    ASSERT_TRUE(combo.create());
    // A row above the plug-in makes its rows start at 1, so a row index cannot be mistaken for a
    // position in pluginKeys.
    const int head = combo.insertItem(u"head", 6, 6, CVykSampleComboBox::ROOT, CVykSampleComboBox::LAST);
    combo.AddPluginItem(&plugins);
    EXPECT_EQ(combo.all(), (std::vector<CString>{u"head", u"Plug", u"one", u"f", u"g", u"two"}));
    combo.SetCurSel(combo.indexOf(u"Plug"));
    // Changed only after the first fill: the rebuild has to ask the plug-in again to find "three".
    plugin.items[300].children = {{303, u"three"}};
    ZynScript::steps().menuPick(5630);
    combo.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(combo.m_hWnd), MAKELPARAM(30, 30));
    const ZynTrackedMenu& menu = zynLastTrackedMenu();
    ASSERT_EQ(menu.items.size(), 4u);
    EXPECT_TRUE(menu.items[1].flags & MF_SEPARATOR);
    EXPECT_EQ(combo.all(), (std::vector<CString>{u"head", u"Plug", u"three"}));
    // Only live items keep keys, each at its own index.
    ASSERT_EQ(combo.pluginKeys.size(), 2u);
    EXPECT_EQ(combo.getItemText(combo.pluginKeys[1].item), u"three");
    EXPECT_EQ(combo.pluginKeys[1].key, 303u);
    (void)head;
}

TEST(SampleCombo, DestroyingFreesThemeSetsAndBlocks) {
    SampleProduct product;
    product.makeAll();
    CString set = product.make(15, "s");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before initControl reads it.
    std::ofstream((product.make(15) + u"theme.xml").toUtf8())
        << "<themes><genre name='G' text4='" << set.toUtf8() << "' text7='" << set.toUtf8()
        << "'/><genre name='Empty'/></themes>";
    CRegistryBase reg(CZynExtMaterial::contentsKey() + u"\\File1");
    reg.SetValueString(u"Path", product.make(40, "Clips"));
    // Blocks are counted as a difference from this value, so those alive before the combo do not
    // matter.
    const std::size_t liveBefore = ZynGlobalMemory::liveBlocks();
    {
        TestCombo combo;
        ASSERT_TRUE(combo.create());
        combo.initControl();
        const int genre = combo.getChildItem(combo.themeRootItem);
        EXPECT_EQ(combo.getItemText(genre), u"G");
        EXPECT_EQ(combo.getNextSiblingItem(genre), -1);  // "Empty" was removed
        EXPECT_EQ(combo.getItemText(combo.getChildItem(genre)), u"S58");
        combo.SetCurSel(combo.getChildItem(genre));
        CStringArray folders;
        combo.getSelectedFolder(folders);
        ASSERT_EQ(folders.GetSize(), 1);
        EXPECT_EQ(folders[0], set);
        EXPECT_EQ(ZynGlobalMemory::liveBlocks(), liveBefore + 1);
        // Destroying the parent destroys the combo's window too, and the block must go then, not
        // only when the C++ object does.
        combo.parent.DestroyWindow();
        EXPECT_EQ(ZynGlobalMemory::liveBlocks(), liveBefore);
    }
    EXPECT_EQ(ZynGlobalMemory::liveBlocks(), liveBefore);
    TestCombo noThemes;
    // Emptied before initControl: without a theme folder no root row is added and its held index
    // is -1.
    noThemes.sampleFolders.themeFolder.Empty();
    ASSERT_TRUE(noThemes.create());
    noThemes.initControl();
    EXPECT_EQ(noThemes.themeRootItem, -1);
    EXPECT_EQ(noThemes.indexOf(u"Themes"), -1);
}
