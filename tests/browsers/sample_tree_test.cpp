/*
 * Checks a tree control that shows sample folders, theme sets, plug-in entries and registered
 * materials: which items appear and in what order, which disk folders they stand for, and which
 * item ends up selected. Each test starts with a SampleProduct, whose folders and map files are
 * the input, and then works on a TestTree. Where items are needed, create() comes first and the
 * tree is filled after it, by initControl() as a whole or by single Add calls. Whatever the
 * filling depends on, such as registry values, resource strings, plug-ins or emptied folder names,
 * has to be in place before that.
 */
#include "browsers/SampleTreeFixture.h"

#include "platform/common/Registry.h"
#include "platform/common/ExtMaterial.h"
#include "platform/toolkit/Engineers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>


using zyntest::SampleProduct;
using zyntest::MapPlugin;
using zyntest::TestTree;

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before a tree
// reads it. A stream does not create folders, so callers pass a path inside a folder that make()
// has returned.
void writeFile(const CString& path, const std::string& text) { std::ofstream(path.toUtf8(), std::ios::binary) << text; }

// Writes one material under its own key, the contents key plus "\File" and the number in decimal,
// so n = 1 gives "\File1". Using the same number again replaces the earlier values. Call it before
// initControl(), which turns the entry into a top-level item.
void registerMaterial(int n, const CString& path, const CString& title, int filter) {
    CString number;
    number.Format(u"%d", n);
    CRegistryBase reg(CZynExtMaterial::contentsKey() + u"\\File" + number);
    reg.SetValueString(u"Path", path);
    reg.SetValueString(u"Title", title);
    reg.SetValueInt(u"Filter", filter);
}

}  // namespace

// Covers the full default tree: built-in groups, five plug-ins and one material, with the order of
// the top level and of the children below it.
TEST(SampleTree, DefaultTreeOrderWithPluginsAndMaterials) {
    SampleProduct product;
    product.makeAll();
    CString themeSet = product.make(15, "genreA/buttons");
    // Both genres name the same existing folder, so the marker='1' attribute is what sets them
    // apart. Only "Genre A" is expected under the theme root further down.
    writeFile(product.make(15) + u"theme.xml",
              "<themes><genre name='Genre A' text4='" + themeSet.toUtf8() +
                  "'/><genre name='Special' marker='1' text4='" + themeSet.toUtf8() + "'/></themes>");
    CString clips = product.make(40, "Clips");
    // Gives the material a sub-folder, so the test can see that the tree also lists what lies
    // inside a registered folder.
    product.make(40, "Clips/inner");
    registerMaterial(1, clips, u"Clip art", 1);

    // The third argument picks the place. The two plug-ins with 1 go to the head one after the
    // other, so FirstB, added later, stands above FirstA. Those with 2 and 3 follow the built-in
    // groups, and the one with 4 ends up at the very top.
    MapPlugin last(u"Last", 1000, 2), firstA(u"FirstA", 2000, 1), firstB(u"FirstB", 3000, 1), end(u"End", 4000, 3),
        front(u"Front", 5000, 4);
    CVykContentsPluginArray plugins;
    // The null entry sits between real plug-ins to show that it is skipped and the later ones are
    // still added. The casts give the braced list one element type; without them the loop could
    // not deduce it from MapPlugin pointers and nullptr.
    for (CVykContentsPluginIF* p : {static_cast<CVykContentsPluginIF*>(&last), static_cast<CVykContentsPluginIF*>(nullptr),
                                    static_cast<CVykContentsPluginIF*>(&firstA), static_cast<CVykContentsPluginIF*>(&firstB),
                                    static_cast<CVykContentsPluginIF*>(&end), static_cast<CVykContentsPluginIF*>(&front)})
        plugins.Add(p);

    // Set before the tree is filled, because the text becomes the label of a known sub-folder of
    // group 4.
    ZynResources::setString(5524, u"Type 5");
    TestTree tree;
    ASSERT_TRUE(tree.create());
    // initControl() takes no arguments, so the plug-ins must be handed over before it runs.
    tree.setPlugins(&plugins);
    tree.initControl();
    EXPECT_EQ(tree.topLevel(), (std::vector<CString>{u"Front", u"FirstB", u"FirstA", u"G4", u"G11", u"Pictures", u"Web",
                                                     u"G3", u"Themes", u"G29", u"Last", u"End", u"Clip art"}));
    // Sample sub-folders in case-insensitive order, known ones under their display names.
    EXPECT_EQ(tree.children(tree.group4Item), (std::vector<CString>{u"other", u"Type 5"}));
    // These children keep a fixed order of their own and are not sorted by text: T12 comes before
    // T7, and T6 is last.
    EXPECT_EQ(tree.children(tree.pictureRootItem), (std::vector<CString>{u"T12", u"T7", u"T8", u"T10", u"T6"}));
    EXPECT_EQ(tree.children(tree.gldRootItem), (std::vector<CString>{u"W80", u"W79"}));
    EXPECT_EQ(tree.children(tree.themeRootItem), std::vector<CString>{u"Genre A"});
    EXPECT_EQ(tree.children(tree.find(u"Genre A")), std::vector<CString>{u"T8"});
    EXPECT_EQ(tree.children(tree.find(u"Clip art")), std::vector<CString>{u"inner"});
    // Stops the test on a wrong count, since the next line reads entry 0.
    ASSERT_EQ(tree.extItemCount, 1);
    EXPECT_EQ(tree.extItems[0], tree.find(u"Clip art"));
    // The first child of group 4 is selected.
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetChildItem(tree.group4Item));
    tree.DestroyWindow();
}

// Covers folder names that are empty: the groups that depend on them are left out, and the
// selection falls back to an item that is still there.
TEST(SampleTree, EmptySampleRootAndThemeFolder) {
    SampleProduct product;
    product.makeAll();
    // A genre none of whose five folders exists is removed.
    writeFile(product.make(15) + u"theme.xml", "<themes><genre name='Gone' text4='/nowhere'/></themes>");
    {
        TestTree tree;
        // Emptied before initControl(). Compared with the default tree, G4, G11 and Pictures are
        // gone, while groups with folder names of their own remain.
        tree.sampleFolders.sampleRoot.Empty();
        ASSERT_TRUE(tree.create());
        tree.initControl();
        EXPECT_EQ(tree.topLevel(), (std::vector<CString>{u"Web", u"G3", u"Themes", u"G29"}));
        // The theme root itself stays although its one genre was removed. The second block shows
        // the other case, where an empty theme folder name leaves no root at all.
        EXPECT_EQ(tree.GetChildItem(tree.themeRootItem), nullptr);
        // With no group 4 there is no first child to select, so group 29 takes the selection.
        EXPECT_EQ(tree.GetSelectedItem(), tree.group29Item);
        // Both calls add nothing when the sample root is empty, so the top level keeps its four
        // items.
        tree.AddLayoutItem();
        tree.AddCSSLayoutItem();
        EXPECT_EQ(tree.topLevel().size(), 4u);
        tree.DestroyWindow();
    }
    {
        TestTree tree;
        tree.sampleFolders.themeFolder.Empty();
        tree.sampleFolders.gldProgramFolder.Empty();
        tree.sampleFolders.groupFolder3.Empty();
        tree.sampleFolders.sampleRoot.Empty();
        ASSERT_TRUE(tree.create());
        tree.initControl();
        EXPECT_EQ(tree.themeRootItem, nullptr);
        EXPECT_EQ(tree.topLevel(), std::vector<CString>{u"G29"});  // shown in every case
    }
}

// Covers the depth limit, the sort order and the display names that laymap.xml gives to layout
// folders.
TEST(SampleTree, FolderStructureDepthOrderAndLayoutNames) {
    SampleProduct product;
    CString layouts = product.make(86);
    product.make(86, "b/x/deep");
    product.make(86, "A");
    product.make(86, "c");
    // Renames folder "c" to "Columns". The entry with an empty folder name matches nothing, so
    // "skip" appears in none of the lists below.
    writeFile(layouts + u"laymap.xml", "<laymap><item folder='c' name='Columns'/><item folder='' name='skip'/></laymap>");
    product.make(1);
    TestTree tree;
    ASSERT_TRUE(tree.create());
    HTREEITEM root = tree.InsertItem(u"root");
    // Depth 0 adds no items. The root is therefore still empty for the next call, whose result can
    // be checked alone.
    tree.AddFolderStructure(layouts, root, 0, true);
    EXPECT_EQ(tree.GetChildItem(root), nullptr);
    // Depth 2 reaches b and b/x but not b/x/deep.
    tree.AddFolderStructure(layouts, root, 2, true);
    EXPECT_EQ(tree.children(root), (std::vector<CString>{u"A", u"b", u"Columns"}));
    EXPECT_EQ(tree.children(tree.find(u"b")), std::vector<CString>{u"x"});
    EXPECT_EQ(tree.GetChildItem(tree.find(u"x")), nullptr);  // two levels only

    // Builds the same list under an item of its own, finding the layout folder through the tree's
    // settings instead of a path argument.
    tree.AddCSSLayoutItem();
    HTREEITEM item = tree.find(u"CSS layouts");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(tree.children(item), (std::vector<CString>{u"A", u"b", u"Columns"}));
    // A malformed map reads as empty: folder names stay.
    writeFile(layouts + u"laymap.xml", "<laymap><item folder='c'");
    // A new parent keeps these items apart from the ones already named. The changed labels also
    // show that the map is read again for this call and not kept from the earlier one.
    HTREEITEM again = tree.InsertItem(u"again");
    tree.AddFolderStructure(layouts, again, 1, true);
    EXPECT_EQ(tree.children(again), (std::vector<CString>{u"A", u"b", u"c"}));
}

// Folders that link back up: each folder is opened once, so the tree stays small and a
// material of that shape (shown to depth 100) does not freeze the panel.
TEST(SampleTree, FolderLinksBackUpAreShownButNotOpened) {
    SampleProduct product;
    product.makeAll();
    const CString loop = product.makeLooped(40);
    // An empty path means there is no looped folder to walk, so the test ends here.
    ASSERT_FALSE(loop.IsEmpty());
    {
        TestTree tree;
        ASSERT_TRUE(tree.create());
        HTREEITEM root = tree.InsertItem(u"root");
        // Depth 8 would leave room to go further down, so it is the check for folders already
        // opened, not the depth limit, that ends the walk.
        tree.AddFolderStructure(loop, root, 8, false);
        EXPECT_EQ(tree.children(root), (std::vector<CString>{u"a", u"b", u"real"}));
        EXPECT_EQ(tree.GetChildItem(tree.find(u"a")), nullptr);
        EXPECT_EQ(tree.children(tree.find(u"real")), std::vector<CString>{u"up"});
        // The five items are root, a, b, real and up.
        EXPECT_EQ(tree.GetCount(), 5u);
        tree.DestroyWindow();
    }
    // Registered after the first block, then shown through initControl(), so the same folder is
    // walked by the path that materials take.
    registerMaterial(1, loop, u"Looped", 1);
    TestTree tree;
    ASSERT_TRUE(tree.create());
    tree.initControl();
    EXPECT_EQ(tree.children(tree.find(u"Looped")), (std::vector<CString>{u"a", u"b", u"real"}));
    tree.DestroyWindow();
}

// Covers the item matched to the stored last folder, and the item that initSelection() picks for a
// file type.
TEST(SampleTree, LastUsedFolderAndInitialSelection) {
    SampleProduct product;
    product.makeAll();
    CString gallery = product.make(3);
    CString sub = product.make(19, "other");
    const CString key = CVykCommon::getHKCUDedazorContentsMgr() + u"\\Tree";
    // The stored path is in upper case and has a slash added, yet it must still lead to the item
    // "other". Matching therefore cannot be a plain text comparison.
    CVykSampleItem(key, CVykFileType::Picture).setLastFolderName(sub.MakeUpper() + u"/");
    {
        TestTree tree;
        // Loaded before the tree is filled, so that lastUsedItem is set once the items exist.
        tree.loadLastUsedFolder(key, CVykFileType::Picture);
        ASSERT_TRUE(tree.create());
        tree.initControl();
        ASSERT_NE(tree.lastUsedItem, nullptr) << tree.lastUsedFolder.toUtf8() << " " << sub.toUtf8();
        EXPECT_EQ(tree.GetItemText(tree.lastUsedItem), u"other");
        // Moves the selection away first; otherwise the check below could pass without
        // initSelection() doing anything.
        tree.Select(tree.group29Item, TVGN_CARET);
        tree.initSelection(CVykFileType::Picture);
        EXPECT_EQ(tree.GetSelectedItem(), tree.lastUsedItem);
    }
    {
        TestTree tree;
        ASSERT_TRUE(tree.create());
        tree.initControl();
        tree.AddMygallery(nullptr);
        tree.initSelection(CVykFileType::GalleryPicture);
        EXPECT_EQ(tree.GetSelectedItem(), tree.galleryItem);
        tree.Select(tree.group29Item, TVGN_CARET);
        // Read before the call, because a change of selection may scroll the tree.
        HTREEITEM firstVisible = tree.GetFirstVisibleItem();
        // No item belongs to type 17 here, so the first visible item is selected.
        tree.initSelection(static_cast<CVykFileType::FileType>(17));
        EXPECT_EQ(tree.GetSelectedItem(), firstVisible);
        tree.initSelection(CVykFileType::Gld79Picture);
        EXPECT_EQ(tree.GetSelectedItem(), tree.gldItem79);
        EXPECT_TRUE(tree.checkValid(CVykFileType::Sound));  // the gallery stands in
        // A new tree has no gallery item, so the same type is not valid there.
        EXPECT_FALSE(TestTree().checkValid(CVykFileType::Sound));
    }
}

// Covers the way from an item to its folders and back from a folder to an item, including one item
// with several folders and several items with one folder.
TEST(SampleTree, FoldersOfItems) {
    SampleProduct product;
    product.makeAll();
    // The same sub-folder name under two product folders: the T8 picture item stands for both,
    // with the one from folder 16 first.
    CString t8 = product.make(16, "sub8");
    CString t8third = product.make(14, "sub8");
    product.make(13, "sub29");
    CString themeSet = product.make(15, "set");
    writeFile(product.make(15) + u"theme.xml", "<themes><genre name='G' text4='" + themeSet.toUtf8() +
                                                   "'/><genre name='H' text4='" + themeSet.toUtf8() + "'/></themes>");
    TestTree tree;
    ASSERT_TRUE(tree.create());
    tree.initControl();
    tree.AddMygallery(nullptr);
    product.make(3);
    // Each row names an item and the exact folders expected for it, in order. Group 4 itself
    // stands for no folder, though its children do.
    struct Case {
        const char* name;
        HTREEITEM item;
        std::vector<CString> paths;
    } cases[] = {
        {"group 4 itself", tree.group4Item, {}},
        {"a child of group 4", tree.find(u"other"), {product.dir / "folder19/other"}},
        {"a child of the picture root", tree.type8Item, {t8, t8third}},
        {"group 29", tree.group29Item, {product.dir / "folder16/sub29", product.dir / "folder13/sub29"}},
        {"a missing web-graphics folder", tree.gldItem80, {tree.sampleFolders.gldMaterialFolder + u"sub80"}},
        {"a theme set", tree.find(u"T8", tree.themeRootItem), {themeSet}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.item, nullptr) << c.name;
        CStringArray paths;
        // A top-level item has no parent, so TVI_ROOT is passed in its place.
        HTREEITEM parent = tree.GetParentItem(c.item);
        tree.getFolderPath(c.item, parent ? parent : TVI_ROOT, paths);
        std::vector<CString> got;
        for (int i = 0; i < paths.GetSize(); ++i) got.push_back(paths[i]);
        EXPECT_EQ(got, c.paths) << c.name;
    }
    // Two theme sets stand for one folder: the first in depth-first order wins, unless the
    // selected item itself stands for it.
    HTREEITEM setG = tree.GetChildItem(tree.find(u"G"));
    HTREEITEM setH = tree.GetChildItem(tree.find(u"H"));
    tree.Select(tree.group29Item, TVGN_CARET);
    EXPECT_TRUE(tree.showMaterialFolder(themeSet));
    EXPECT_EQ(tree.GetSelectedItem(), setG);
    tree.Select(setH, TVGN_CARET);
    EXPECT_TRUE(tree.showMaterialFolder(themeSet));
    EXPECT_EQ(tree.GetSelectedItem(), setH);

    // A theme set whose folder was deleted stands for nothing.
    std::filesystem::remove_all(themeSet.toUtf8());
    CStringArray none;
    // Pictures also has a child called T8, so the search starts at the theme root.
    HTREEITEM set = tree.find(u"T8", tree.themeRootItem);
    tree.getFolderPath(set, tree.GetParentItem(set), none);
    EXPECT_EQ(none.GetSize(), 0);

    tree.Select(tree.group29Item, TVGN_CARET);
    CString joined;
    tree.getSelectedFolder(joined);
    // Several folders come back as one string joined with ";", in the same order as
    // getFolderPath() lists them.
    EXPECT_EQ(joined, product.dir / "folder16/sub29" + u";" + product.dir / "folder13/sub29");
}

// Covers folders supplied by a plug-in, the plug-in and folder found from an item, and selection
// by folder path.
TEST(SampleTree, PluginFoldersAndShowingFolders) {
    SampleProduct product;
    product.makeAll();
    CString base = product.make(50, "a/b/c");
    MapPlugin plugin(u"Plug", 100, 2);
    // Item 100 is the plug-in's top item and 101 its child. The folder set on 101 makes the tree
    // list folder50 below it, down to "c".
    plugin.items[100].children = {{101, u"folder item"}};
    plugin.items[101].folder = product.dir / "folder50";
    plugin.items[101].kind = CONTENTS_LIST_SOUND;
    CVykContentsPluginArray plugins;
    plugins.Add(nullptr);
    plugins.Add(&plugin);
    TestTree tree;
    ASSERT_TRUE(tree.create());
    // Called directly, before initControl(), so at this point the tree holds just the plug-in's
    // items.
    tree.AddPluginItem(&plugins);
    HTREEITEM c = tree.find(u"c");
    ASSERT_NE(c, nullptr);
    // The path is the folder of item 101 followed by the folder names down to this item.
    EXPECT_EQ(tree.GetFolderFromHItem(c), product.dir / "folder50/a/b/c");
    EXPECT_EQ(tree.GetPluginIFFromHItem(tree.find(u"folder item")), &plugin);
    EXPECT_EQ(tree.GetPluginIFFromHItem(c), nullptr);  // folder items carry no key
    EXPECT_EQ(tree.GetFolderFromHItem(tree.find(u"Plug")), CString());

    tree.initControl();
    tree.Select(tree.group29Item, TVGN_CARET);
    // A folder that no item stands for gives false and leaves the selection where it was.
    EXPECT_FALSE(tree.showMaterialFolder(u"/no/such/folder"));
    EXPECT_EQ(tree.GetSelectedItem(), tree.group29Item);
    // The picture root's children share folders; the first in depth-first order wins,
    // unless the selection itself stands for the folder.
    CString shared = product.make(16, "sub8");
    EXPECT_TRUE(tree.showMaterialFolder(shared));
    EXPECT_EQ(tree.GetSelectedItem(), tree.type8Item);
}

TEST(SampleTree, SelectingByTextAndGallery) {
    SampleProduct product;
    product.makeAll();
    product.make(3, "mine/deep");
    TestTree tree;
    ASSERT_TRUE(tree.create());
    tree.initControl();
    // Passing an existing item makes that item the gallery, so the folders of folder 3 hang below
    // "target". With nullptr, as in other tests, the tree supplies the item.
    tree.AddMygallery(tree.InsertItem(u"target"));
    // Item texts are compared with their letter case, so "t8" does not find "T8".
    EXPECT_FALSE(tree.selectItem(u"t8", u"Pictures", tree.GetRootItem()));
    EXPECT_TRUE(tree.selectItem(u"T8", u"Pictures", tree.GetRootItem()));
    EXPECT_EQ(tree.getSelectedItemText(), u"T8");
    EXPECT_EQ(tree.getSelectedParentItemText(), u"Pictures");

    HTREEITEM deep = tree.find(u"deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(tree.MakePathFromItem(deep), u"target/mine/deep");
    tree.Select(tree.galleryItem, TVGN_CARET);
    // A marker text that shows the output is not written when the answer is false.
    CString folder = u"untouched";
    // The gallery item is selected in both checks. What changes the answer is whether folders or
    // the gallery are set as displayed.
    tree.setFolderDisplayed();
    EXPECT_FALSE(tree.isMyGallerySelected(folder));
    EXPECT_EQ(folder, u"untouched");
    tree.setGalleryDisplayed();
    EXPECT_TRUE(tree.isMyGallerySelected(folder));
    EXPECT_EQ(folder, product.dir / "folder3");
}

TEST(SampleTree, FileTypeRowsAndFilters) {
    SampleProduct product;
    // No window is created: the rows, icons and filters work without one.
    TestTree tree;
    EXPECT_EQ(tree.combopos(1), -1);
    // Before set-up and out of range the row of any other file answers.
    EXPECT_EQ(tree.getKey(0), 7);
    EXPECT_EQ(tree.getIconPos(-3), 6);
    tree.setupFTypeStrID();
    EXPECT_EQ(tree.getKey(1), 25);
    EXPECT_EQ(tree.getKey(99), 7);
    EXPECT_EQ(tree.combopos(7), 12);
    EXPECT_EQ(tree.combopos(18), 12);  // not among the rows: the last position
    CString vxml = product.dir.write("menu.vxml", "x");
    CString odt = product.dir.write("text.odt", "x");
    EXPECT_EQ(tree.GetIcon(vxml), 6);
    EXPECT_EQ(tree.GetIcon(odt), 12);
    // Set before a second set-up, after which the icon for .odt moves from 12 to 11 while .vxml
    // stays at 6.
    CProgOptionEngineer::install().serverFeatures = 1;
    tree.setupFTypeStrID();
    EXPECT_EQ(tree.GetIcon(odt), 11);
    EXPECT_EQ(tree.GetIcon(vxml), 6);

    // The text before the bar is the label, so this string is listed as "GIF files".
    ZynResources::setString(5612, u"GIF files|*.gif");
    CStringArray labels;
    tree.getFilter(labels, CVykFileType::Sound, true);
    EXPECT_EQ(labels.GetSize(), 2);
    // Cleared so that the next size counts the labels of one call.
    labels.RemoveAll();
    tree.getFilter(labels, CVykFileType::Picture, true);
    ASSERT_EQ(labels.GetSize(), 11);
    EXPECT_EQ(labels[2], u"GIF files");
    labels.RemoveAll();
    tree.getFilter(labels, CVykFileType::Applet, false);
    EXPECT_EQ(labels.GetSize(), 0);

    int kind = -1;
    tree.getFType(CVykFileType::Picture, 11, kind);
    EXPECT_EQ(kind, 7);
    tree.getFType(CVykFileType::Picture, 2, kind);
    EXPECT_EQ(kind, 1);
    tree.getFType(CVykFileType::StyleSheet, 0, kind);
    EXPECT_EQ(kind, 4);
    // The output keeps its earlier value, here 4, so a caller has to give it a sensible value
    // first.
    tree.getFType(CVykFileType::Sound, 5, kind);  // no such row: unchanged
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(tree.getFileType(CVykFileType::StyleSheet), CVykFileType::StyleSheet);
    EXPECT_FALSE(tree.IsFromGLD());
    // Maps the web-graphics type to the plain picture type and remembers where it came from, so
    // IsFromGLD() answers for the latest getFileType() call.
    EXPECT_EQ(tree.getFileType(CVykFileType::GldPicture), CVykFileType::Picture);
    EXPECT_TRUE(tree.IsFromGLD());
}

TEST(SampleTree, ImageListFromTheHostBitmap) {
    SampleProduct product;
    ZynImageResource bitmap;
    bitmap.id = CVykSampleTreeCtrl::kImagesBitmapId;
    // 36 images of 16 pixels in one row. The second half holds the selected forms, which gives the
    // offset 36 / 2 = 18.
    bitmap.width = 16 * 36;
    bitmap.height = 16;
    ZynResources::addImage(bitmap);
    TestTree tree;
    ASSERT_TRUE(tree.create());
    // Runs before initControl(), so the offset is known when the items get their images.
    tree.initViewList();
    EXPECT_EQ(tree.selectedImageOffset, 18);
    tree.initControl();
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(tree.group29Item, image, selected));
    EXPECT_EQ(image, 10);
    // The selected image is the normal one plus the offset: 10 + 18 = 28.
    EXPECT_EQ(selected, 28);
}
