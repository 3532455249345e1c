/*
 * Checks what the sample tree gathers for the selected item and what its plug-in items do. The
 * tree is filled by initControl or one of the Add calls, Select sets the current item, and
 * DrawContents turns that item into a file list and a type index. That file list feeds the picture
 * filter, while MakeFileInfoList packs paths into one global memory block whose records are listed
 * by address. The last tests cover plug-in menus, which may rebuild part of the tree, and the
 * freeing of the blocks when the window is destroyed.
 */
#include "browsers/SampleTreeFixture.h"

#include "platform/common/ExtMaterial.h"
#include "platform/host/ContentsIF.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"
#include "platform/windows/Script.h"

#include "support/ScriptSteps.h"

#include <gtest/gtest.h>

#include <fstream>

using zyntest::MapPlugin;
using zyntest::SampleProduct;
using zyntest::TestTree;

namespace {

const std::string kGif = std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13);
// The zero bytes come from the counting constructor, since a literal without a length would end at
// the first of them.
const std::string kPng = std::string("\x89PNG\x0D\x0A\x1A\x0A", 8) + std::string(16, '\0');

// Keeps every value passed to setFlag in order, so a test sees how often it was called as well as
// with what.
class FlagContents : public CVykContentsIF {
public:
    void setFlag(bool flag) override { flags.push_back(flag); }
    std::vector<bool> flags;
};

// Copies the list into a vector so that content and order are compared in one step. GetNext
// returns the current entry and moves p on, and p is null after the last; an empty list gives an
// empty vector.
std::vector<CString> items(const CStringList& list) {
    std::vector<CString> out;
    for (POSITION p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p));
    return out;
}

}  // namespace

TEST(SampleTreeContents, GalleryWithoutSelectionAndRebuiltOnSelect) {
    SampleProduct product;
    product.makeAll();
    CString gallery = product.make(3, "sub/deeper");
    product.dir.write("folder3/own.gif", kGif);
    // One level further down than own.gif, so it would show up in the gallery's list if that went
    // into sub-folders.
    product.dir.write("folder3/sub/inner.gif", kGif);
    TestTree tree;
    ASSERT_TRUE(tree.create());
    tree.AddMygallery(nullptr);
    tree.setupFTypeStrID();
    FlagContents contents;
    CStringList unused;
    // A start value that DrawContents has to replace.
    int typeIndex = 99;
    // Nothing is selected yet, and the gallery's own files are listed all the same.
    tree.DrawContents(0, unused, typeIndex, true, &contents);
    EXPECT_EQ(items(tree.getFileList()), std::vector<CString>{product.dir / "folder3/own.gif"});
    EXPECT_EQ(contents.flags, std::vector<bool>{true});
    EXPECT_EQ(typeIndex, tree.combopos(7));

    tree.Select(tree.galleryItem, TVGN_CARET);
    // Drawn twice on purpose: the gallery's rows are rebuilt on each draw, and the second must not
    // leave "sub" in the tree twice.
    tree.DrawContents(0, unused, typeIndex, true, nullptr);
    tree.DrawContents(0, unused, typeIndex, true, nullptr);
    EXPECT_EQ(tree.children(tree.galleryItem), std::vector<CString>{u"sub"});
    EXPECT_EQ(tree.children(tree.find(u"sub")), std::vector<CString>{u"deeper"});
    // A sub-folder of the gallery lists its own files.
    tree.Select(tree.find(u"sub"), TVGN_CARET);
    tree.DrawContents(0, unused, typeIndex, true, nullptr);
    EXPECT_EQ(items(tree.getFileList()), std::vector<CString>{product.dir / "folder3/sub/inner.gif"});
}

TEST(SampleTreeContents, GroupsThemeSetsAndWebGraphics) {
    SampleProduct product;
    product.makeAll();
    CString layout = product.make(15, "genre/LAYOUT");
    product.dir.write("folder15/genre/LAYOUT/index.html", "<p>");
    // Lies below the theme set's folder and must stay out of its list, which holds index.html
    // alone.
    product.dir.write("folder15/genre/LAYOUT/parts/part.html", "<p>");
    // The temporary stream closes the file at the end of the statement, so it is complete when
    // initControl reads it.
    std::ofstream((product.make(15) + u"theme.xml").toUtf8())
        << "<themes><genre name='G' text4='" << layout.toUtf8() << "/'/></themes>";
    product.dir.write("folder27/sub80/one.gif", kGif);
    product.dir.write("folder27/sub80/more/two.gif", kGif);
    TestTree tree;
    ASSERT_TRUE(tree.create());
    tree.initControl();
    tree.setupFTypeStrID();
    CStringList unused;

    // The group's root row has no files of its own: the list stays empty and typeIndex keeps this
    // 42, so callers must not expect it to be set on every draw.
    int typeIndex = 42;
    tree.Select(tree.gldRootItem, TVGN_CARET);
    tree.DrawContents(0, unused, typeIndex, true, nullptr);
    EXPECT_TRUE(tree.getFileList().IsEmpty());
    EXPECT_EQ(typeIndex, 42);
    tree.Select(tree.gldItem80, TVGN_CARET);
    tree.DrawContents(0, unused, typeIndex, false, nullptr);
    EXPECT_EQ(typeIndex, tree.combopos(1));
    // Unlike a theme set, this group includes the files of its sub-folders, and more/two.gif comes
    // ahead of one.gif.
    EXPECT_EQ(items(tree.getFileList()),
              (std::vector<CString>{product.dir / "folder27/sub80/more/two.gif", product.dir / "folder27/sub80/one.gif"}));

    // The search starts at the theme root, so a row of the same text elsewhere in the tree cannot
    // be picked instead.
    tree.Select(tree.find(u"T8", tree.themeRootItem), TVGN_CARET);
    tree.DrawContents(0, unused, typeIndex, true, nullptr);
    EXPECT_EQ(typeIndex, tree.combopos(25));
    EXPECT_EQ(items(tree.getFileList()), std::vector<CString>{product.dir / "folder15/genre/LAYOUT/index.html"});
}

TEST(SampleTreeContents, PictureRootChildCollectsThreeMaterialFolders) {
    SampleProduct product;
    product.makeAll();
    // Each of the three material folders gets a picture directly in sub8 and another one level
    // down, so the result shows both the order of the folders and the order inside each.
    for (const char* f : {"folder16/sub8/a.gif", "folder16/sub8/s/b.gif", "folder13/sub8/c.gif", "folder13/sub8/s/d.gif",
                          "folder14/sub8/e.gif", "folder14/sub8/s/f.gif"})
        product.dir.write(f, kGif);
    TestTree tree;
    ASSERT_TRUE(tree.create());
    tree.initControl();
    tree.Select(tree.type8Item, TVGN_CARET);
    CStringList unused;
    int typeIndex = 0;
    tree.DrawContents(0, unused, typeIndex, false, nullptr);
    const CString root = product.dir / "";
    // The list is not one sorted run: the folders come as 16, 13, 14. In the first two the file
    // directly in sub8 precedes the one in s, and in folder 14 it follows it.
    EXPECT_EQ(items(tree.getFileList()),
              (std::vector<CString>{root + u"folder16/sub8/a.gif", root + u"folder16/sub8/s/b.gif", root + u"folder13/sub8/c.gif",
                                    root + u"folder13/sub8/s/d.gif", root + u"folder14/sub8/s/f.gif",
                                    root + u"folder14/sub8/e.gif"}));
}

TEST(SampleTreeContents, LayoutFoldersListedUnderTheirRealNames) {
    SampleProduct product;
    product.make(1);
    CString layouts = product.make(86, "blue1/top");
    // Each level has its own map: this one names blue1 "Blue", and the one inside blue1 names top
    // "Top page". The rows show these names, while the file lists keep the folder names on disk.
    std::ofstream((product.dir / "folder86/laymap.xml").toUtf8())
        << "<laymap><item folder='blue1' name='Blue'/></laymap>";
    std::ofstream((product.dir / "folder86/blue1/laymap.xml").toUtf8())
        << "<laymap><item folder='top' name='Top page'/></laymap>";
    product.dir.write("folder86/blue1/b.html", "<p>");
    product.dir.write("folder86/blue1/top/t.html", "<p>");
    TestTree tree;
    ASSERT_TRUE(tree.create());
    tree.AddCSSLayoutItem();
    ASSERT_NE(tree.find(u"Top page"), nullptr);
    CStringList unused;
    int typeIndex = 0;
    tree.Select(tree.find(u"Blue"), TVGN_CARET);
    tree.DrawContents(0, unused, typeIndex, true, nullptr);
    // The map file is listed like any other file, whereas t.html belongs to the row of its own
    // folder.
    EXPECT_EQ(items(tree.getFileList()),
              (std::vector<CString>{product.dir / "folder86/blue1/b.html", product.dir / "folder86/blue1/laymap.xml"}));
    tree.Select(tree.find(u"Top page"), TVGN_CARET);
    tree.DrawContents(0, unused, typeIndex, true, nullptr);
    EXPECT_EQ(items(tree.getFileList()), std::vector<CString>{product.dir / "folder86/blue1/top/t.html"});
}

TEST(SampleTreeContents, PluginItemWithoutFolderListsItsOwnFiles) {
    SampleProduct product;
    MapPlugin plugin(u"Plug", 10, 2);
    plugin.items[10].kind = CONTENTS_LIST_SOUND;
    // No such file is written to disk; a path from the plug-in is listed as it was given.
    plugin.files = {u"/a/one.wav"};
    CVykContentsPluginArray plugins;
    plugins.Add(&plugin);
    TestTree tree;
    ASSERT_TRUE(tree.create());
    tree.AddPluginItem(&plugins);
    tree.setupFTypeStrID();
    tree.Select(tree.find(u"Plug"), TVGN_CARET);
    CStringList unused;
    int typeIndex = 0;
    tree.DrawContents(0, unused, typeIndex, true, nullptr);
    EXPECT_EQ(typeIndex, tree.combopos(3));
    EXPECT_EQ(items(tree.getFileList()), std::vector<CString>{u"/a/one.wav"});
    ASSERT_EQ(plugin.fileCalls.size(), 1u);
    // The plug-in is asked once per draw, with the key of the selected item and the request to
    // clear the list first.
    EXPECT_EQ(plugin.fileCalls[0].key, 10u);
    EXPECT_EQ(plugin.fileCalls[0].imagesOnly, 1);
    EXPECT_EQ(plugin.fileCalls[0].clearFirst, 1);
    // The option is read on each draw: the first passed imagesOnly as 1, and the one after this
    // change passes 0.
    COptionEngineer::install().contentsImagesOnly = 0;
    tree.DrawContents(0, unused, typeIndex, true, nullptr);
    EXPECT_EQ(plugin.fileCalls.back().imagesOnly, 0);
}

TEST(SampleTreeContents, PictureFilterAndFileRecords) {
    SampleProduct product;
    product.make(3);
    CString gif = product.dir.write("folder3/a.gif", kGif);
    CString png = product.dir.write("folder3/b.png", kPng);
    CString txt = product.dir.write("folder3/c.txt", "text");
    TestTree tree;
    ASSERT_TRUE(tree.create());
    tree.AddMygallery(nullptr);
    CStringList unused;
    int typeIndex = 0;
    // The filter below works on the files gathered here, so the drawing has to come first.
    tree.DrawContents(0, unused, typeIndex, true, nullptr);
    // Filter row, file type and the files that remain. Rows 0 and 11 keep everything, row 2 keeps
    // the GIF, and row 4 with type 13 the PNG. The type decides whether the filter applies at all:
    // row 2 with type 2 keeps all three.
    struct Case {
        int row;
        int type;
        std::vector<CString> kept;
    } cases[] = {{0, 0, {gif, png, txt}}, {11, 0, {gif, png, txt}}, {2, 0, {gif}}, {4, 13, {png}}, {2, 2, {gif, png, txt}}};
    for (const auto& c : cases) {
        CStringList files;
        tree.GetSelectedImageFileType(files, c.row, static_cast<CVykFileType::FileType>(c.type));
        EXPECT_EQ(items(files), c.kept) << "row " << c.row << " type " << c.type;
    }

    const std::size_t liveBefore = ZynGlobalMemory::liveBlocks();
    CStringList none;
    // An empty list makes no block at all, so the handle is null.
    tree.MakeFileInfoList(none, true);
    EXPECT_EQ(tree.getFileInfoBlock(), nullptr);
    CStringList first;
    first.AddTail(gif);
    // With true the records start afresh; the later call with false keeps this one and adds two,
    // which makes three in a new block. The addresses listed before it are no longer valid then.
    tree.MakeFileInfoList(first, true);
    CStringList more;
    more.AddTail(png);
    more.AddTail(txt);
    // Kept records and new ones share one block; the old block is gone.
    tree.MakeFileInfoList(more, false);
    EXPECT_EQ(ZynGlobalMemory::liveBlocks(), liveBefore + 1);
    ASSERT_EQ(tree.getFileInfoList().GetCount(), 3);
    // The lock only serves to read the start address. The list holds raw addresses into the block,
    // which is why it has to stay locked for as long as the list is in use.
    const auto* base = static_cast<const unsigned char*>(GlobalLock(tree.getFileInfoBlock()));
    GlobalUnlock(tree.getFileInfoBlock());
    std::vector<CString> paths;
    int i = 0;
    for (POSITION p = tree.getFileInfoList().GetHeadPosition(); p; ++i) {
        // The list entries are record addresses stored as object pointers, not real objects, so
        // they must be cast back and never deleted.
        const auto* record = reinterpret_cast<const SAMPLE_FILE_INFO*>(tree.getFileInfoList().GetNext(p));
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(record), base + i * sizeof(SAMPLE_FILE_INFO));
        paths.push_back(CString(record->path));
    }
    EXPECT_EQ(paths, (std::vector<CString>{gif, png, txt}));
    tree.DestroyWindow();
    EXPECT_EQ(ZynGlobalMemory::liveBlocks(), liveBefore);
}

TEST(SampleTreeContents, PluginMenuFromMouseAndKeys) {
    SampleProduct product;
    CString folder = product.make(60, "x/y");
    MapPlugin plugin(u"Plug", 500, 2);
    plugin.items[500].children = {{501, u"child"}};
    // Each 0 asks for a separator, but one at the start is dropped: five entries give four menu
    // items, namely 5630, two separators and 25846.
    plugin.items[500].commands = {0, 5630, 0, 0, 25846};
    plugin.items[501].folder = product.dir / "folder60";
    plugin.handledCommand = 5630;
    // The menu shows only the part after the line break, here "Refresh".
    ZynResources::setString(5630, u"Read again\nRefresh");
    // Declared before the tree, which is given its address; locals are destroyed in reverse order,
    // so the array outlives the tree.
    CVykContentsPluginArray plugins;
    plugins.Add(&plugin);
    TestTree tree;
    ASSERT_TRUE(tree.create());
    tree.AddPluginItem(&plugins);
    HTREEITEM root = tree.find(u"Plug");
    tree.Select(root, TVGN_CARET);

    // Queued first, because the menu is opened and answered inside SendMessage. At (-1, -1) the
    // tree uses the selected item, where the combo box opens nothing.
    ZynScript::steps().menuPick(25846);
    tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd), MAKELPARAM(-1, -1));
    const ZynTrackedMenu& menu = zynLastTrackedMenu();
    ASSERT_EQ(menu.items.size(), 4u);
    EXPECT_EQ(menu.items[0].id, 5630u);
    EXPECT_EQ(menu.items[0].text, u"Refresh");
    EXPECT_TRUE(menu.items[1].flags & MF_SEPARATOR);
    EXPECT_TRUE(menu.items[2].flags & MF_SEPARATOR);
    EXPECT_EQ(menu.items[3].id, 25846u);
    EXPECT_TRUE(tree.parent.commands.empty());  // not handled: nothing sent
    EXPECT_EQ(plugin.executed, std::vector<UINT>{25846});

    // A handled command that asks for a refresh rebuilds the item's subtree and tells the
    // parent; the keys of the deleted items go with them.
    plugin.refreshOnCommand = true;
    // Kept only to compare handles: after the refresh it names a deleted item and must not be
    // passed to the tree.
    HTREEITEM oldChild = tree.find(u"child");
    ZynScript::steps().menuPick(5630);
    tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd), MAKELPARAM(5, 5));
    EXPECT_EQ(tree.parent.commands, std::vector<UINT>{CVykSampleTreeCtrl::kPluginCommandDone});
    HTREEITEM newChild = tree.find(u"child");
    ASSERT_NE(newChild, nullptr);
    EXPECT_NE(newChild, oldChild);
    for (const auto& pair : tree.pluginKeys) EXPECT_NE(pair.item, oldChild);
    // The new child has its folder rows again, so the refresh rebuilds the subtree below the keyed
    // items too.
    EXPECT_EQ(tree.children(newChild), std::vector<CString>{u"x"});

    // Shift+F10 opens the menu at the selection; F10 alone does not.
    tree.SetFocus();
    // Emptied so that the single entry expected below can only come from the key presses.
    plugin.executed.clear();
    ZynScript::steps().key(VK_F10).shiftF10().menuPick(25846);
    zyntest::runSteps(&tree.parent);
    EXPECT_EQ(plugin.executed, std::vector<UINT>{25846});
    // Items without a key get no menu.
    tree.Select(tree.find(u"x"), TVGN_CARET);
    // Counts executed commands, not menus: a menu that opens takes the queued pick and adds one
    // entry, so an unchanged count means none opened.
    const int menusBefore = static_cast<int>(plugin.executed.size());
    ZynScript::steps().menuPick(25846);
    tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd), MAKELPARAM(-1, -1));
    EXPECT_EQ(static_cast<int>(plugin.executed.size()), menusBefore);

    // A right-button press on an item's text selects it and opens its menu; beside the
    // text it opens none.
    CRect text;
    // TRUE asks for the rectangle of the text alone, not the whole row, which gives the click
    // below a point beside the text but at the same height.
    ASSERT_TRUE(tree.GetItemRect(root, &text, TRUE));
    ZynScript::steps().rightClickIn(9, text.CenterPoint()).menuPick(25846);
    zyntest::runSteps(&tree.parent);
    // Item x was selected until now, so the press itself must have moved the selection.
    EXPECT_EQ(tree.GetSelectedItem(), root);
    EXPECT_EQ(static_cast<int>(plugin.executed.size()), menusBefore + 1);
    ZynScript::steps().rightClickIn(9, CPoint(text.right + 40, text.CenterPoint().y));
    zyntest::runSteps(&tree.parent);
    EXPECT_EQ(static_cast<int>(plugin.executed.size()), menusBefore + 1);
    // Drops any step or pick left over, so it cannot answer a menu of a later test.
    ZynScript::clear();
}

TEST(SampleTreeContents, DestroyingTheWindowFreesItsData) {
    SampleProduct product;
    product.makeAll();
    CString set = product.make(15, "s");
    std::ofstream((product.make(15) + u"theme.xml").toUtf8())
        << "<themes><genre name='G' text4='" << set.toUtf8() << "' text5='" << set.toUtf8() << "'/></themes>";
    CString clips = product.make(40, "Clips");
    CRegistryBase reg(CZynExtMaterial::contentsKey() + u"\\File1");
    reg.SetValueString(u"Path", clips);
    reg.SetValueString(u"Title", u"Clips");
    // Taken before the tree exists, so the counts below show only what the tree adds.
    const std::size_t liveBefore = ZynGlobalMemory::liveBlocks();
    {
        TestTree tree;
        ASSERT_TRUE(tree.create());
        tree.initControl();
        EXPECT_NE(tree.extItemsBlock, nullptr);
        CStringList paths;
        paths.AddTail(set);
        tree.MakeFileInfoList(paths, true);
        // Two blocks: one for the external material items and one for the file records.
        EXPECT_EQ(ZynGlobalMemory::liveBlocks(), liveBefore + 2);
        // The tree's window goes with its parent, and both blocks are freed then, while the C++
        // object still exists. The handle is reset to null, so the destructor at the end of this
        // scope has nothing left to free.
        tree.parent.DestroyWindow();
        EXPECT_EQ(ZynGlobalMemory::liveBlocks(), liveBefore);
        EXPECT_EQ(tree.extItemsBlock, nullptr);
    }
    EXPECT_EQ(ZynGlobalMemory::liveBlocks(), liveBefore);
}
