// Server-side map files: lines cut, CERN lines told apart, the bodies of rectangle, circle
// and polygon lines taken apart in both forms, and whole files read into areas whose
// coordinates are in the store's canonical form.
#include "image_map/ImgMapFile.h"

#include "image_map/ImgMapCoords.h"

#include "ImgMapTestPrint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text mixes all three line ends. The two line feeds after "ccc" enclose an empty line, which
// is reported and not swallowed.
TEST(MapFileLines, LinesEndAtCrLfOrCrLfAndTheLastNeedsNone) {
    const std::u16string text = u"a\r\nbb\rccc\n\nd";
    const char16_t* at = text.data();
    const char16_t* end = at + text.size();
    std::vector<std::u16string> lines;
    int length = -1;
    // NextLine() returns where the following line starts and puts the current line's length,
    // without its line end, into length. A null result ends the loop, so "at" still points at the
    // line being stored.
    for (const char16_t* next; (next = ImgMapFile::NextLine(at, end, &length)) != nullptr; at = next)
        lines.emplace_back(at, static_cast<size_t>(length));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"a", u"bb", u"ccc", u"", u"d"}));
    EXPECT_EQ(ImgMapFile::NextLine(end, end, &length), nullptr);
    EXPECT_EQ(length, 0);
}

// The words "rectangle", "polygon" and "circ" are enough by themselves. "rect" is shared by both
// forms, so there the parenthesis after it decides, even behind two blanks.
TEST(MapFileLines, CernLinesByTheirWordOrAParenthesis) {
    struct {
        const char16_t* line;
        bool cern;
    } cases[] = {
        {u"rectangle (0,0) (5,5) a.html", true}, {u"polygon x", true}, {u"circ (1,2) 3 a", true},
        {u"rect  (0,0) (5,5) a", true},          {u"rect a.html 0,0 5,5", false}, {u"default", false},
    };
    for (auto& c : cases) EXPECT_EQ(ImgMapFile::IsCERNLine(c.line), c.cern) << CString(c.line).toUtf8();
}

// One shape line without its shape word: rest is what follows the word. When ok is false the loop
// stops after the error check, so coords and href are placeholders.
struct BodyCase {
    const char* name;
    ImgMapShapeKind kind;
    const char16_t* rest;
    bool ok;
    const char16_t* coords;
    const char16_t* href;
};

// Circles are kept as their bounding box. Centre 50,40 with radius 10 gives 40,30,60,50; the
// diagonal edge point 53,44 is 3 and 4 away, so the radius is 5 and the box 45,35,55,45. In the
// NCSA form the coordinates are taken from the end of the line, which lets a link contain blanks.
TEST(MapFileBodies, EachShapeInBothForms) {
    const BodyCase cases[] = {
        {"rect NCSA", IMGMAP_KIND_RECT, u"index.html 0,0 10,10", true, u"0,0,10,10", u"index.html"},
        {"rect NCSA without link", IMGMAP_KIND_RECT, u"0,0 10,10", true, u"0,0,10,10", u""},
        {"rect NCSA link with spaces", IMGMAP_KIND_RECT, u"my page.html 1,2 3,4", true, u"1,2,3,4", u"my page.html"},
        {"rect CERN", IMGMAP_KIND_RECT, u"(0,0) (10,20) a.html", true, u"0,0,10,20", u"a.html"},
        {"rect CERN one corner", IMGMAP_KIND_RECT, u"(0,0) a.html", false, u"", u""},
        {"circle CERN", IMGMAP_KIND_CIRCLE, u"(50,40) 10 c.html", true, u"40,30,60,50", u"c.html"},
        {"circle NCSA edge right", IMGMAP_KIND_CIRCLE, u"c.html 50,40 60,40", true, u"40,30,60,50", u"c.html"},
        // The edge point's distance is the radius, in whatever direction it lies.
        {"circle NCSA edge left", IMGMAP_KIND_CIRCLE, u"c.html 50,40 40,40", true, u"40,30,60,50", u"c.html"},
        {"circle NCSA edge diagonal", IMGMAP_KIND_CIRCLE, u"c.html 50,40 53,44", true, u"45,35,55,45", u"c.html"},
        {"poly CERN", IMGMAP_KIND_POLY, u"(1,2) (3,4) (5,6) p.html", true, u"1,2,3,4,5,6", u"p.html"},
        {"poly NCSA", IMGMAP_KIND_POLY, u"p.html 1,2 3,4 5,6", true, u"1,2,3,4,5,6", u"p.html"},
        {"poly NCSA signs and zeros", IMGMAP_KIND_POLY, u"p.html +5,7 05,-7 1,1", true, u"5,7,5,-7,1,1", u"p.html"},
        {"poly NCSA link like a vertex run", IMGMAP_KIND_POLY, u"a b 1,2 3,4 5,6", true, u"1,2,3,4,5,6", u"a b"},
        {"poly NCSA ending in no vertex", IMGMAP_KIND_POLY, u"1,2 3,4 p.html", false, u"", u""},
        {"poly NCSA half a vertex", IMGMAP_KIND_POLY, u"p.html 1,2 3,", false, u"", u""},
    };
    for (const BodyCase& c : cases) {
        CString coords, href;
        int errors = 0;
        bool ok = c.kind == IMGMAP_KIND_RECT     ? ImgMapFile::GetRectData(c.rest, coords, href, errors)
                  : c.kind == IMGMAP_KIND_CIRCLE ? ImgMapFile::GetCircleData(c.rest, coords, href, errors)
                                                 : ImgMapFile::GetPolyData(c.rest, coords, href, errors);
        EXPECT_EQ(ok, c.ok) << c.name;
        // A body that cannot be read reports error 1, a readable one reports none.
        EXPECT_EQ(errors, c.ok ? 0 : 1) << c.name;
        if (!c.ok) continue;
        // The parsers may hand on numbers as they were typed, such as "+5" or "05", so the text
        // goes through canonicalCoords() before it is compared.
        EXPECT_EQ(ImgMapFile::canonicalCoords(c.kind, coords, errors), CString(c.coords)) << c.name;
        EXPECT_EQ(href, CString(c.href)) << c.name;
    }
}

// Signs and leading zeros go, and a rectangle's corners are put in order: 20,20,0,0 becomes
// 0,0,20,20. Values outside 16 bits are clamped to 32767 or -32768, and the matching error bit
// tells that this happened.
TEST(MapFileCoords, CanonicalTextIsPlainNormalisedAndInRange) {
    struct {
        ImgMapShapeKind kind;
        const char16_t* in;
        const char16_t* out;
        int errors;
    } cases[] = {
        {IMGMAP_KIND_RECT, u"+5,007,20,20", u"5,7,20,20", 0},
        {IMGMAP_KIND_RECT, u"20,20,0,0", u"0,0,20,20", 0},
        {IMGMAP_KIND_CIRCLE, u"10,10,99999,20", u"10,10,32767,20", IMGMAP_COORD_ERR_TOO_LARGE},
        {IMGMAP_KIND_POLY, u"+1,02,3,-4,5,6", u"1,2,3,-4,5,6", 0},
        {IMGMAP_KIND_POLY, u"1,2,3,-99999", u"1,2,3,-32768", IMGMAP_COORD_ERR_TOO_SMALL},
    };
    for (auto& c : cases) {
        int errors = 0;
        EXPECT_EQ(ImgMapFile::canonicalCoords(c.kind, c.in, errors), CString(c.out)) << CString(c.in).toUtf8();
        EXPECT_EQ(errors, c.errors) << CString(c.in).toUtf8();
    }
}

// A comment is used up by the area after it, so the circle gets no text from "Top page". Of the
// two comments before the polygon, the nearer one wins. Blank lines, and blanks at the end of a
// line, add no area and no error.
TEST(MapFileRead, CommentsBecomeTheNextAreasAltText) {
    ImgMapFileContent content = ImgMapFile::read(u"#Top page\r\nrect index.html 0,0 10,10\r\n"
                                                 u"circle c.html 50,40 60,40\n# ignored\n#Last\n"
                                                 u"poly nocontent 1,1 9,1 5,9  \n\n   \ndefault back.html");
    ASSERT_EQ(content.areas.size(), 4u);
    EXPECT_FALSE(content.cern);
    EXPECT_EQ(content.errors, 0);
    const ImgMapFileArea& rect = content.areas[0];
    EXPECT_EQ(rect.kind, IMGMAP_KIND_RECT);
    EXPECT_EQ(rect.alt, CString(u"Top page"));
    EXPECT_EQ(rect.href, CString(u"index.html"));
    EXPECT_EQ(rect.coords, CString(u"0,0,10,10"));
    EXPECT_EQ(content.areas[1].coords, CString(u"40,30,60,50"));
    EXPECT_EQ(content.areas[1].alt, CString());
    // The writer's "no link" reads as none.
    EXPECT_EQ(content.areas[2].href, CString());
    EXPECT_EQ(content.areas[2].alt, CString(u"Last"));
    EXPECT_EQ(content.areas[3].kind, IMGMAP_KIND_DEFAULT);
    EXPECT_EQ(content.areas[3].href, CString(u"back.html"));
    EXPECT_EQ(content.areas[3].coords, CString());
}

// One CERN line marks the whole file as CERN, yet each line is still read in its own form: the
// mixed file keeps its NCSA rectangle and also yields 1,1,4,4 from the CERN one.
TEST(MapFileRead, TheStyleLineOrOneCernLineMakesTheFileCern) {
    EXPECT_TRUE(ImgMapFile::read(u"#%# Style:CERN\nrect a.html 0,0 5,5").cern);
    EXPECT_FALSE(ImgMapFile::read(u"#%# Style:NCSA\nrect a.html 0,0 5,5").cern);
    ImgMapFileContent mixed = ImgMapFile::read(u"rect a.html 0,0 5,5\nrectangle (1,1) (4,4) b.html");
    EXPECT_TRUE(mixed.cern);
    ASSERT_EQ(mixed.areas.size(), 2u);
    EXPECT_EQ(mixed.areas[1].coords, CString(u"1,1,4,4"));
    EXPECT_EQ(mixed.areas[1].href, CString(u"b.html"));
}

// "rect" has no body and the polygon ends in a word where a vertex is needed, so both are dropped.
// The last line stays because 99999 can be clamped to 32767. The errors of all lines are combined
// in one value.
TEST(MapFileRead, UnreadableLinesAreLeftOutAndReported) {
    ImgMapFileContent content = ImgMapFile::read(u"#Lost\nrect\npoly 1,2 3,4 link\nrect a 0,0 99999,5");
    ASSERT_EQ(content.areas.size(), 1u);
    // The comment belonged to the line that was left out.
    EXPECT_EQ(content.areas[0].alt, CString());
    EXPECT_EQ(content.areas[0].coords, CString(u"0,0,32767,5"));
    EXPECT_EQ(content.errors, 1 | IMGMAP_COORD_ERR_TOO_LARGE);
}

// A style line is enough by itself, and shape words match in either case. Otherwise at least one
// area line is needed, and a single foreign line rules the whole text out, even after a good area
// line.
TEST(MapFileRead, OnlyCommentsAndAreaLinesOfKnownShapesLookLikeAMapFile) {
    struct {
        const char16_t* text;
        bool map;
    } cases[] = {
        {u"#%# Style:NCSA\n", true},
        {u"# made by hand\r\nRECT a.html 0,0 5,5\r\n", true},
        {u"rectangle (0,0) (5,5) a.html\ndefault b.html\n", true},
        {u"<html><body>not a map</body></html>", false},
        {u"rect a.html 0,0 5,5\nsome other text\n", false},
        {u"# only a comment\n", false},
        {u"", false},
    };
    for (auto& c : cases) EXPECT_EQ(ImgMapFile::looksLikeMapFile(c.text), c.map) << CString(c.text).toUtf8();
}

}  // namespace
