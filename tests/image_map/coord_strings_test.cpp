// Coordinate strings of image-map areas: reading, writing, normalising page input, and the
// placing of copies.
#include "image_map/CoordStrings.h"
#include "image_map/ImgMapCoords.h"

#include "ImgMapTestPrint.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// StringToPoints hands its array over to the caller, and the block is released with free, so a
// plain unique_ptr, which would call delete, must not hold it.
struct FreeDeleter {
    void operator()(POINT* p) const { std::free(p); }
};
using Points = std::unique_ptr<POINT, FreeDeleter>;

// errors is the exact error word expected, not a mask: bit 1 means characters were cut from a
// value, 2 that a value lay below -32768, 4 that one lay above 32767.
struct NormaliseCase {
    const char* name;
    const char16_t* input;
    const char16_t* expected;
    int errors;
};

// Spaces and commas both end a piece, which decides the less obvious rows. In "1 ,2" the space
// ends "1" and the comma then opens an empty field, giving "1,,2", while in "1, 2," no piece
// follows the last comma. In "5+3,-4" the value stops at the inner sign, so "+3" is cut and bit 1
// is set.
const NormaliseCase kNormaliseCases[] = {
    {"spaces and commas join", u"10, 20 30,40", u"10,20,30,40", 0},
    {"decimal point is cut", u"12.5,3", u"12,3", 1},
    {"values beyond the range", u"99999,-99999", u"32767,-32768", 4 | 2},
    {"signs and leading zeros stay", u"+5,007", u"+5,007", 0},
    {"empty field between values stays", u"1,,2", u"1,,2", 0},
    {"leading empty piece disappears", u",1,2", u"1,2", 0},
    {"trailing comma of a block gives no piece", u"1, 2,", u"1,2", 0},
    {"sign only inside", u"5+3,-4", u"5,-4", 1},
    {"letters read as an empty leading piece", u"a,7", u"7", 1},
    {"tabs around values are trimmed", u"\t1,\t2 ", u"1,2", 0},
    {"a comma after a space starts an empty field", u"1 ,2", u"1,,2", 0},
    {"only spaces", u"   ", u"", 0},
    {"empty", u"", u"", 0},
    {"a very long number", u"1000000000000000000000000000000000000000", u"32767", 4},
    {"limits themselves", u"32767,-32768", u"32767,-32768", 0},
};

class NormaliseCoords : public testing::TestWithParam<NormaliseCase> {};

// The string is rewritten in place, so the same CString is both input and result.
TEST_P(NormaliseCoords, GivesTheStoredForm) {
    const NormaliseCase& c = GetParam();
    CString coords(c.input);
    int errors = 0;
    ImgMapCoords::initCoordsString(coords, errors);
    EXPECT_EQ(coords, CString(c.expected));
    EXPECT_EQ(errors, c.errors);
}

// The Cases prefix makes this suite Cases/NormaliseCoords. The plain TEST below can therefore
// reuse the bare suite name although it does not use the fixture class.
INSTANTIATE_TEST_SUITE_P(Cases, NormaliseCoords, testing::ValuesIn(kNormaliseCases),
                         [](const testing::TestParamInfo<NormaliseCase>& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, and they must be unique. Two rows whose names
                             // differ just in punctuation would collide here. The cast matters
                             // because isalnum is undefined for negative char values.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The call adds bits and never clears the word: 2 is there beforehand, the cut "x" adds 1, and the
// result is 3. A caller can thus collect the errors of several strings, but must zero the word
// itself.
TEST(NormaliseCoords, ErrorBitsAccumulateInTheCallersWord) {
    int errors = 2;
    CString coords(u"1x");
    ImgMapCoords::initCoordsString(coords, errors);
    EXPECT_EQ(errors, 3);
}

// The comma counts as an ordinary character, so "10," is one block. The old entry "stale" must be
// gone, otherwise the count would be 6 rather than 5.
TEST(StringBlocks, AlternateRunsOfSpacesAndOtherCharacters) {
    CStringArray blocks;
    blocks.Add(u"stale");
    EXPECT_EQ(ImgMapCoords::getStringBlock(u"10,  20 x", blocks), 5);
    ASSERT_EQ(blocks.GetSize(), 5);
    EXPECT_EQ(blocks[0], CString(u"10,"));
    EXPECT_EQ(blocks[1], CString(u"  "));
    EXPECT_EQ(blocks[2], CString(u"20"));
    EXPECT_EQ(blocks[3], CString(u" "));
    EXPECT_EQ(blocks[4], CString(u"x"));
    EXPECT_EQ(ImgMapCoords::getStringBlock(u"", blocks), 0);
    EXPECT_EQ(ImgMapCoords::getStringBlock(u"a", blocks), 1);
}

TEST(RectStrings, MissingValuesReadZeroAndAFifthIsIgnored) {
    EXPECT_EQ(StringToRect(u"10,20,30"), CRect(10, 20, 30, 0));
    EXPECT_EQ(StringToRect(u"1,2,3,4,5"), CRect(1, 2, 3, 4));
    EXPECT_EQ(StringToRect(u"7"), CRect(7, 0, 0, 0));
    EXPECT_EQ(StringToRect(u""), CRect(0, 0, 0, 0));
    // Each field is read up to the first character that does not fit a number: "3x" gives 3, and
    // "y", having no digits, gives 0 without shifting the later fields.
    EXPECT_EQ(StringToRect(u"3x,y,-4,+5"), CRect(3, 0, -4, 5));
    // A rectangle as written is not reordered.
    EXPECT_EQ(StringToRect(u"30,40,10,20"), CRect(30, 40, 10, 20));
    // Reading saturates at the int limits instead of wrapping. The narrower 16-bit range is not
    // applied here but by the clamping functions.
    EXPECT_EQ(StringToRect(u"99999999999,0,0,0").left, INT_MAX);
    EXPECT_EQ(RectToString(-1, 2, 30, 40), CString(u"-1,2,30,40"));
}

TEST(PointStrings, VerticesWithAClosingCopy) {
    int n = -1;
    // n counts the vertices without the closing copy, so the array holds n + 1 points and index 4
    // is valid for n = 4. Writing back with n leaves the copy out of the text.
    Points p(StringToPoints(u"0,0,50,0,50,50,0,50", &n));
    ASSERT_EQ(n, 4);
    EXPECT_EQ(p.get()[2], CPoint(50, 50));
    EXPECT_EQ(p.get()[4], CPoint(0, 0));
    EXPECT_EQ(PointsToString(p.get(), n), CString(u"0,0,50,0,50,50,0,50"));

    // The 3 has no partner and is dropped. The single vertex still gets its closing copy at index
    // 1.
    Points odd(StringToPoints(u"1,2,3", &n));
    ASSERT_EQ(n, 1);
    EXPECT_EQ(odd.get()[0], CPoint(1, 2));
    EXPECT_EQ(odd.get()[1], CPoint(1, 2));

    // Empty text yields a real block that still has to be freed, so callers must test n and not
    // the pointer.
    Points empty(StringToPoints(u"", &n));
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(PointsToString(empty.get(), n), CString());
}

TEST(PointStrings, PointInRectExcludesRightAndBottomAndOffsetSaturates) {
    POINT pts[2] = {CPoint(10, 5), CPoint(0, 0)};
    // With a count of 1 just (10,5) is looked at, and x = 10 lies on the excluded right edge. The
    // second call also sees (0,0), which is inside.
    EXPECT_FALSE(AnyPointInRect(pts, 1, CRect(0, 0, 10, 10)));
    EXPECT_TRUE(AnyPointInRect(pts, 2, CRect(0, 0, 10, 10)));
    EXPECT_FALSE(AnyPointInRect(pts, 2, CRect(10, 10, 0, 0)));  // inverted holds nothing
    POINT* p = pts;
    OffsetPoints(&p, 1, 3, -4);
    EXPECT_EQ(pts[0], CPoint(13, 1));
    EXPECT_EQ(pts[1], CPoint(0, 0));
    // One step from each limit, a shift by 7 would overflow an int, so the result must stop at the
    // limit.
    pts[0] = CPoint(INT_MAX - 1, INT_MIN + 1);
    OffsetPoints(&p, 1, 7, -7);
    EXPECT_EQ(pts[0], CPoint(INT_MAX, INT_MIN));
}

TEST(Clamping, ForcesValuesIntoTheAreaRange) {
    int v = 40000;
    ClampCoord(&v);
    EXPECT_EQ(v, 32767);
    v = -40000;
    ClampCoord(&v);
    EXPECT_EQ(v, -32768);
    POINT p(-32769, 12);
    ClampPoint(&p);
    EXPECT_EQ(p, CPoint(-32768, 12));
    // Both pairs are given in the wrong order and the x values are out of range, so sorting and
    // clamping are checked together.
    RECT r(50000, 10, -50000, 5);
    NormalizeClampRect(&r);
    EXPECT_EQ(r, CRect(-32768, 5, 32767, 10));
}

struct MoveCase {
    const char* name;
    ImgMapShapeKind kind;
    const char16_t* coords;
    const char16_t* expected;
};

// All rows use a distance of 7 on a 350 by 200 canvas. From x = 345 a step right would start at
// 352, past the edge, so the copy goes left to 338, while y is decided separately. The clamped row
// shows the order of steps: -99999 is shifted first and then cut to -32768; clamping first would
// give -32761.
const MoveCase kMoveCases[] = {
    {"rectangle moves right and down", IMGMAP_KIND_RECT, u"0,0,50,50", u"7,7,57,57"},
    {"rectangle at the right edge moves left", IMGMAP_KIND_RECT, u"345,0,349,10", u"338,7,342,17"},
    {"circle box like a rectangle", IMGMAP_KIND_CIRCLE, u"0,0,50,50", u"7,7,57,57"},
    {"rectangle at the bottom right moves up and left", IMGMAP_KIND_RECT, u"345,195,349,199", u"338,188,342,192"},
    {"rectangle outside stays where it was", IMGMAP_KIND_RECT, u"500,500,510,510", u"500,500,510,510"},
    {"inverted rectangle stays and is normalised", IMGMAP_KIND_RECT, u"50,50,0,0", u"0,0,50,50"},
    {"rectangle is clamped", IMGMAP_KIND_RECT, u"-99999,0,10,10", u"-32768,7,17,17"},
    {"polygon at the corner", IMGMAP_KIND_POLY, u"345,195,349,195,349,199", u"338,188,342,188,342,192"},
    {"polygon moves right and down", IMGMAP_KIND_POLY, u"0,0,50,0,50,50,0,50", u"7,7,57,7,57,57,7,57"},
    {"no kind leaves the text", IMGMAP_KIND_NONE, u"1,2,3,4", u"1,2,3,4"},
    {"default kind leaves the text", IMGMAP_KIND_DEFAULT, u"x", u"x"},
};

class CopyPlacement : public testing::TestWithParam<MoveCase> {};

TEST_P(CopyPlacement, OnA350By200Canvas) {
    const MoveCase& c = GetParam();
    EXPECT_EQ(ImgMapCoords::MoveFig(c.kind, c.coords, 7, CSize(350, 200)), CString(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyPlacement, testing::ValuesIn(kMoveCases),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Labels are compared exactly, including case. A label that matches none of the three leaves the
// coordinates unshifted, as the kinds without a shape do.
TEST(CopyPlacement, KindIsNamedByItsRowLabel) {
    ImgMapKindLabels labels{u"Rect", u"Circle", u"Poly"};
    CSize canvas(350, 200);
    EXPECT_EQ(ImgMapCoords::MoveFig(labels, u"Rect", u"0,0,50,50", 7, canvas), CString(u"7,7,57,57"));
    EXPECT_EQ(ImgMapCoords::MoveFig(labels, u"Poly", u"0,0,1,1", 7, canvas), CString(u"7,7,8,8"));
    EXPECT_EQ(ImgMapCoords::MoveFig(labels, u"rect", u"0,0,50,50", 7, canvas), CString(u"0,0,50,50"));
    EXPECT_EQ(ImgMapCoords::MoveFig(labels, u"Other", u"0,0,50,50", 7, canvas), CString(u"0,0,50,50"));
}

}  // namespace
