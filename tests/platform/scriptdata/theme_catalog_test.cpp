/*
 * Checks the theme catalogue and the layout name map against small XML files written to a
 * temporary folder. Genres and the selections inside them are walked with head and next calls, so
 * each walk has to start with its head call. Files that are broken, empty or of another kind must
 * give empty results instead of errors. The name map pairs folders with display names and is
 * searched from either side.
 */
#include "platform/files/TempFolder.h"

#include "platform/common/VykCommon.h"
#include "platform/scriptdata/CZynContXmlStrData.h"
#include "platform/scriptdata/CZynThemeXmlData.h"

#include <gtest/gtest.h>

using zyntest::TempFolder;

TEST(ThemeCatalog, GenresAndSelectionsInOrder) {
    TempFolder dir;
    CString path = dir.write("theme.xml",
                             "<themes><genre name='Pop' folder='/t/pop' text4='/t/pop/b' marker='0'>"
                             "<selection name='Red' themeId='zyn9tm1' cssPath='/t/red.css'/>"
                             "<selection name='Blue' themeId='zyn9tm2'/></genre>"
                             "<genre name='Special' marker='1'/></themes>");
    // Sets the path that the catalogue constructed without arguments reads, so it has to come
    // first.
    CZynThemeXmlData::setCatalogPath(path);
    CZynThemeXmlData catalog;
    CZynThemeXmlData::CGenre* pop = catalog.GetHeadGenre();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->name, u"Pop");
    EXPECT_EQ(pop->folderPath, u"/t/pop");
    EXPECT_EQ(pop->text4, u"/t/pop/b");
    CZynThemeXmlData::CSelection* red = catalog.GetHeadSelection(&pop->selections);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->cssPath, u"/t/red.css");
    EXPECT_EQ(catalog.GetNextSelection()->name, u"Blue");
    EXPECT_EQ(catalog.GetNextSelection(), nullptr);
    // The genre walk keeps its own position: going through the selections of Pop has not moved it,
    // and the next genre is Special.
    CZynThemeXmlData::CGenre* special = catalog.GetNextGenre();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->marker, 1u);
    EXPECT_EQ(catalog.GetNextGenre(), nullptr);

    // A copied genre owns copies of the selections.
    CZynThemeXmlData::CGenre copy(*pop);
    // red still points into the catalogue's own genre. If the copy shared its selections, this
    // change would show there too.
    static_cast<CZynThemeXmlData::CSelection*>(copy.selections.GetHead())->name = u"Changed";
    EXPECT_EQ(red->name, u"Red");
    // Special has no selections, so assignment must drop the two that the copy held and not add to
    // them.
    copy = *special;
    EXPECT_TRUE(copy.selections.IsEmpty());
}

TEST(ThemeCatalog, BadFilesReadAsEmpty) {
    TempFolder dir;
    const char* bodies[] = {"<themes><genre name='x'>", "", "not xml at all",
                            "<!DOCTYPE t [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><themes><genre name='&e;'/></themes>"};
    for (const char* body : bodies) {
        CString path = dir.write("theme.xml", body);
        CZynThemeXmlData catalog(path);
        CZynThemeXmlData::CGenre* g = catalog.GetHeadGenre();
        // A parser may drop the entity and still give a genre. Its name must then hold nothing
        // from the outside file.
        if (g) {
            EXPECT_EQ(g->name.Find(u"root"), -1) << body;
        }
        CZynContXmlStrData map(path);
        EXPECT_EQ(map.getCount(), 0) << body;
    }
    EXPECT_EQ(CZynThemeXmlData(dir / "missing.xml").getGenreCount(), 0);
}

TEST(LayoutNameMap, FolderAndDisplayNamesInParallel) {
    TempFolder dir;
    CString path = dir.write("laymap.xml", "<laymap><item folder='a1' name='Blue'/><item name='no folder'/>"
                                           "<item folder='a2' name='Green'/></laymap>");
    CZynContXmlStrData map(path);
    // The item without a folder is left out entirely, which keeps the two lists aligned: a1 with
    // Blue, a2 with Green.
    ASSERT_EQ(map.getCount(), 2);
    CStringList folders, names;
    map.GetStrMap(folders, names);
    EXPECT_EQ(folders.GetTail(), u"a2");
    EXPECT_EQ(names.GetHead(), u"Blue");
    // Looked up either way, without case.
    EXPECT_EQ(map.lookUp(u"A2", true), u"Green");
    // The flag tells what the text is: true looks up a folder and gives its display name, false
    // goes from name to folder.
    EXPECT_EQ(map.lookUp(u"blue", false), u"a1");
    // Blue is a display name, so a search among the folders finds nothing and gives an empty
    // string.
    EXPECT_EQ(map.lookUp(u"Blue", true), u"");
    EXPECT_EQ(map.lookUp(u"no folder", false), u"");
}
