// The device context over a raster: edges, raster operations, fills, shapes and blits.
#include "platform/windows/CDC.h"
#include "platform/windows/Region.h"
#include "platform/windows/Services.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Pixels of the raster that differ from c.
int countOther(const ZynRaster& r, COLORREF c) { return r.width() * r.height() - r.countPixels(c); }

}  // namespace

TEST(Drawing, NotOutlineTwiceRestoresEveryPixel) {
    ZynRaster raster(40, 30, kGrey);
    CDC dc(raster);
    dc.SelectStockObject(NULL_BRUSH);
    dc.SetROP2(R2_NOT);
    dc.Rectangle(5, 5, 25, 20);
    // One outline: 2 * 20 + 2 * 13 pixels inverted, none outside [5,25) x [5,20).
    EXPECT_EQ(countOther(raster, kGrey), 2 * 20 + 2 * 13);
    EXPECT_EQ(raster.pixel(5, 5), RGB(63, 63, 63));
    EXPECT_EQ(raster.pixel(24, 19), RGB(63, 63, 63));
    EXPECT_EQ(raster.pixel(25, 19), kGrey);
    dc.Rectangle(5, 5, 25, 20);
    EXPECT_EQ(raster.countPixels(kGrey), 40 * 30);
}

TEST(Drawing, FillSolidRectSetsExactlyItsPixels) {
    ZynRaster raster(30, 30, kGrey);
    CDC dc(raster);
    dc.FillSolidRect(0, 0, 10, 10, kBlack);
    EXPECT_EQ(raster.countPixels(kBlack), 100);
    EXPECT_EQ(dc.GetBkColor(), kBlack);  // as the class library leaves it
    ASSERT_EQ(raster.callsNamed("FillSolidRect").size(), 1u);
    EXPECT_EQ(raster.callsNamed("FillSolidRect")[0].args, (std::vector<long>{0, 0, 10, 10, 0}));
}

TEST(Drawing, LineToLeavesOutItsEndPoint) {
    ZynRaster raster(20, 20, kWhite);
    CDC dc(raster);
    dc.MoveTo(2, 3);
    dc.LineTo(12, 3);
    EXPECT_EQ(raster.countPixels(kBlack), 10);
    EXPECT_EQ(raster.pixel(11, 3), kBlack);
    EXPECT_EQ(raster.pixel(12, 3), kWhite);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(12, 3));
    // A closed polyline through its start point draws each corner once.
    ZynRaster r2(20, 20, kGrey);
    CDC dc2(r2);
    dc2.SetROP2(R2_XORPEN);
    CPen white(PS_SOLID, 1, kWhite);
    dc2.SelectObject(&white);
    POINT square[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}};
    dc2.Polyline(square, 5);
    EXPECT_EQ(countOther(r2, kGrey), 24);
    dc2.Polyline(square, 5);
    EXPECT_EQ(countOther(r2, kGrey), 0);
}

TEST(Drawing, EllipseStaysInsideItsRectangle) {
    ZynRaster raster(40, 40, kWhite);
    CDC dc(raster);
    CBrush red(RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.Ellipse(10, 10, 30, 20);
    CRect box(10, 10, 30, 20);
    int inside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (raster.pixel(x, y) != kWhite) {
                EXPECT_TRUE(box.PtInRect(CPoint(x, y))) << x << "," << y;
                ++inside;
            }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(raster.pixel(20, 15), RGB(255, 0, 0));  // filled
    EXPECT_EQ(raster.pixel(20, 10), kBlack);          // outline at the top
    EXPECT_EQ(raster.pixel(10, 10), kWhite);          // corner outside
    // Inverting twice restores.
    dc.SetROP2(R2_NOT);
    dc.Ellipse(5, 5, 35, 33);
    dc.Ellipse(5, 5, 35, 33);
    EXPECT_EQ(raster.pixel(20, 15), RGB(255, 0, 0));
    EXPECT_EQ(raster.pixel(20, 10), kBlack);
}

TEST(Drawing, StarRegionAlternateAndWinding) {
    // A five-pointed star drawn in one stroke: the centre pentagon is crossed twice.
    POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    CRgn alternate, winding;
    ASSERT_TRUE(alternate.CreatePolygonRgn(star, 5, ALTERNATE));
    ASSERT_TRUE(winding.CreatePolygonRgn(star, 5, WINDING));
    EXPECT_FALSE(alternate.PtInRegion(50, 50));
    EXPECT_TRUE(winding.PtInRegion(50, 50));
    EXPECT_TRUE(alternate.PtInRegion(50, 15));  // the top spike
    EXPECT_TRUE(winding.PtInRegion(50, 15));
    EXPECT_FALSE(alternate.PtInRegion(5, 80));
    // A polygon filled by the device context covers the same pixels as its region.
    ZynRaster raster(100, 100, kWhite);
    CDC dc(raster);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectStockObject(BLACK_BRUSH);
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(star, 5);
    EXPECT_EQ(raster.pixel(50, 50), kBlack);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(raster.pixel(x, y) == kBlack, bool(winding.PtInRegion(x, y))) << x << "," << y;
}

TEST(Drawing, RectRegionsCombine) {
    CRgn a, b, c;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 15, 15);
    c.CreateRectRgn(0, 0, 0, 0);
    EXPECT_TRUE(a.PtInRegion(9, 9));
    EXPECT_FALSE(a.PtInRegion(10, 9));
    EXPECT_EQ(c.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    CRect box;
    c.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(5, 5, 10, 10));
    EXPECT_EQ(c.CombineRgn(&a, &b, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(c.PtInRegion(7, 7));
    EXPECT_TRUE(c.PtInRegion(12, 12));
    EXPECT_EQ(c.CombineRgn(&a, &a, RGN_DIFF), NULLREGION);
}

TEST(Drawing, RasterOperations) {
    struct Case {
        const char* name;
        int rop;
        COLORREF pen, dest, expected;
    } cases[] = {
        {"copy", R2_COPYPEN, RGB(10, 20, 30), kGrey, RGB(10, 20, 30)},
        {"not", R2_NOT, RGB(10, 20, 30), kGrey, RGB(63, 63, 63)},
        {"xor", R2_XORPEN, kWhite, kGrey, RGB(63, 63, 63)},
        {"mask not pen, black pen", R2_MASKNOTPEN, kBlack, kGrey, kGrey},
        {"mask not pen, white pen", R2_MASKNOTPEN, kWhite, kGrey, kBlack},
    };
    for (const auto& c : cases) {
        ZynRaster raster(4, 4, c.dest);
        CDC dc(raster);
        CPen pen(PS_SOLID, 1, c.pen);
        dc.SelectObject(&pen);
        dc.SetROP2(c.rop);
        dc.MoveTo(0, 1);
        dc.LineTo(4, 1);
        EXPECT_EQ(raster.pixel(1, 1), c.expected) << c.name;
        EXPECT_EQ(raster.pixel(1, 2), c.dest) << c.name;
    }
}

TEST(Drawing, PatternBrushFromOneBitBitmap) {
    // Diagonal hatching: 0x1111 shifted left one bit per row.
    WORD rows[8] = {0x1111, 0x2222, 0x4444, 0x8888, 0x1111, 0x2222, 0x4444, 0x8888};
    CBitmap bits;
    ASSERT_TRUE(bits.CreateBitmap(8, 8, 1, 1, rows));
    CBrush hatch;
    ASSERT_TRUE(hatch.CreatePatternBrush(&bits));
    ZynRaster raster(16, 16, kGrey);
    CDC dc(raster);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(&hatch);
    dc.SetBkMode(TRANSPARENT);
    dc.SetROP2(R2_MASKNOTPEN);
    dc.Rectangle(0, 0, 17, 17);
    // Set bits (background colour white) turn black under mask-not-pen, clear bits keep grey.
    int black = raster.countPixels(kBlack);
    EXPECT_EQ(black, 16 * 16 / 4);
    EXPECT_EQ(raster.countPixels(kGrey), 16 * 16 - black);
    // PatBlt with the inverse of the pattern (0x000F0001) paints text colour where bits are set.
    ZynRaster r2(8, 8, kGrey);
    CDC dc2(r2);
    dc2.SelectObject(&hatch);
    dc2.PatBlt(0, 0, 8, 8, 0x000F0001);
    EXPECT_EQ(r2.countPixels(kWhite), 48);  // inverse of black text colour on clear bits
    EXPECT_EQ(r2.countPixels(kBlack), 16);
    // Moving the brush origin moves the pattern.
    ZynRaster r3(8, 8, kGrey), r4(8, 8, kGrey);
    CDC dc3(r3), dc4(r4);
    dc3.SelectObject(&hatch);
    dc4.SelectObject(&hatch);
    dc4.SetBrushOrg(1, 0);
    hatch.UnrealizeObject();
    dc3.PatBlt(0, 0, 8, 8, PATCOPY);
    dc4.PatBlt(0, 0, 8, 8, PATCOPY);
    EXPECT_EQ(r3.pixel(0, 0), r4.pixel(1, 0));
    EXPECT_NE(r3.pixel(0, 0), r4.pixel(0, 0));
}

TEST(Drawing, MemoryContextsAndBitBlt) {
    ZynRaster screen(50, 50, kWhite);
    CDC dc(screen);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&dc));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 10, 10));
    CBitmap* old = mem.SelectObject(&bmp);
    ASSERT_NE(old, nullptr);
    mem.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 255));
    mem.FillSolidRect(0, 0, 5, 5, RGB(255, 0, 0));
    EXPECT_TRUE(dc.BitBlt(20, 20, 10, 10, &mem, 0, 0, SRCCOPY));
    EXPECT_EQ(screen.pixel(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(screen.pixel(29, 29), RGB(0, 0, 255));
    EXPECT_EQ(screen.pixel(30, 30), kWhite);
    EXPECT_EQ(screen.countPixels(kWhite), 2500 - 100);
    // Stretched twice as large.
    EXPECT_TRUE(dc.StretchBlt(0, 0, 20, 20, &mem, 0, 0, 10, 10, SRCCOPY));
    EXPECT_EQ(screen.pixel(9, 9), RGB(255, 0, 0));
    EXPECT_EQ(screen.pixel(10, 10), RGB(0, 0, 255));
    // A memory context's own compatible bitmap is monochrome until a colour one is selected.
    CDC mem2;
    mem2.CreateCompatibleDC(&dc);
    CBitmap mono;
    mono.CreateCompatibleBitmap(&mem2, 4, 4);
    EXPECT_TRUE(mono.GetRaster()->isMonochrome());
    mem.SelectObject(old);
}

TEST(Drawing, DeletedObjectsStaySafeWhileSelected) {
    ZynRaster raster(10, 10, kWhite);
    CDC dc(raster);
    {
        CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
        dc.SelectObject(&pen);
    }  // the pen is deleted while selected
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    EXPECT_EQ(raster.pixel(0, 0), RGB(255, 0, 0));
    CPen* replaced = dc.SelectObject(CPen::FromHandle(static_cast<HPEN>(GetStockObject(BLACK_PEN))));
    ASSERT_NE(replaced, nullptr);
    dc.SelectObject(replaced);  // still usable
    dc.LineTo(5, 5);
    EXPECT_EQ(raster.pixel(5, 2), RGB(255, 0, 0));
}

TEST(Drawing, SaveAndRestore) {
    ZynRaster raster(10, 10, kWhite);
    CDC dc(raster);
    int level = dc.SaveDC();
    dc.SetROP2(R2_NOT);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SelectStockObject(NULL_PEN);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_FALSE(dc.RestoreDC(level));
}

TEST(Drawing, MapModesAndOrigins) {
    ZynRaster raster(100, 100, kWhite);
    CDC dc(raster);
    dc.SetViewportOrg(10, 20);
    CPoint p(5, 5);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(15, 25));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(50, 200);
    p = CPoint(10, 10);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(15, 40));
    dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(10, 10));
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(50, 200);  // the smaller scale holds on both axes
    p = CPoint(10, 10);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(15, 25));
    dc.SetMapMode(MM_LOENGLISH);  // y grows upwards, 100 units per inch
    dc.SetViewportOrg(0, 0);
    p = CPoint(100, -100);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(96, 96));
}

TEST(Drawing, ContextOverPartOfARaster) {
    ZynRaster raster(30, 30, kWhite);
    CDC dc;
    CRect visible(10, 10, 20, 20);
    ASSERT_TRUE(dc.CreateOverRaster(&raster, CPoint(10, 10), &visible));
    dc.FillSolidRect(-5, -5, 100, 100, kBlack);
    EXPECT_EQ(raster.countPixels(kBlack), 100);
    EXPECT_EQ(raster.pixel(10, 10), kBlack);
    EXPECT_EQ(raster.pixel(9, 9), kWhite);
    dc.IntersectClipRect(0, 0, 2, 2);
    dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    EXPECT_EQ(raster.countPixels(RGB(255, 0, 0)), 4);
}

TEST(Drawing, DragAndFocusRectanglesUndoThemselves) {
    ZynRaster raster(60, 60, kGrey);
    CDC dc(raster);
    CRect a(5, 5, 30, 30), b(10, 8, 40, 35);
    dc.DrawDragRect(&a, CSize(2, 2), nullptr, CSize(0, 0));
    EXPECT_GT(countOther(raster, kGrey), 0);
    EXPECT_EQ(raster.pixel(15, 15), kGrey);  // inside the frame untouched
    dc.DrawDragRect(&b, CSize(2, 2), &a, CSize(2, 2));
    dc.DrawDragRect(&b, CSize(0, 0), &b, CSize(2, 2));
    EXPECT_EQ(raster.countPixels(kGrey), 3600);
    dc.DrawFocusRect(&a);
    EXPECT_GT(countOther(raster, kGrey), 0);
    dc.DrawFocusRect(&a);
    EXPECT_EQ(raster.countPixels(kGrey), 3600);
}

// Text is measured with the font that draws it. The dialogs' faces are drawn with IPA P
// Gothic, which scripts/setup installs (fonts-ipafont-gothic), so its metrics at 12 pixels
// are the same on every machine set up by it.
TEST(Drawing, TextMetricsComeFromTheFont) {
    ZynRaster raster(200, 40, kWhite);
    CDC dc(raster);
    CFont font, bold;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS UI Gothic");
    bold.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS UI Gothic");
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmInternalLeading, 1);  // the cell less the 12-pixel em
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmOverhang, 0);
    EXPECT_EQ(dc.GetTextExtent(u"abc", 3), CSize(21, 13));
    // Japanese is full width, 12 pixels a character; mixed text is the sum of its parts.
    EXPECT_EQ(dc.GetTextExtent(u"日本", 2), CSize(24, 13));
    EXPECT_EQ(dc.GetTextExtent(u"abc日本", 5).cx, 21 + 24);
    EXPECT_EQ(dc.GetTextExtent(u"a\r\nb", 4).cx, dc.GetTextExtent(u"ab", 2).cx);
    // The face has no bold: it is emboldened, one pixel more a character.
    dc.SelectObject(&bold);
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmOverhang, 1);
    SIZE s;
    ASSERT_TRUE(GetTextExtentPoint32W(dc.GetSafeHdc(), u"abc", 3, &s));
    EXPECT_EQ(s, CSize(24, 13));
    // Drawn text stays within its extent and is recorded.
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 5, CString(u"Hi"));
    CSize hi = dc.GetTextExtent(u"Hi", 2);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            if (raster.pixel(x, y) != kWhite) {
                EXPECT_TRUE(CRect(CPoint(10, 5), hi).PtInRect(CPoint(x, y))) << x << "," << y;
            }
        }
    EXPECT_GT(raster.countPixels(kBlack), 0);
    ASSERT_EQ(raster.callsNamed("TextOut").size(), 1u);
    EXPECT_EQ(raster.callsNamed("TextOut")[0].text, u"Hi");
}

// Each character is drawn as its own glyph, anti-aliased: two characters of one width never
// come out as the same picture, and a glyph leaves most of its cell to the ground.
TEST(Drawing, CharactersAreDrawnAsTheirOwnGlyphs) {
    struct Case {
        const char* label;
        const char16_t* a;
        const char16_t* b;
    };
    const std::vector<Case> cases = {
        {"kanji", u"日", u"本"},
        {"kana", u"あ", u"ア"},
        {"latin", u"H", u"N"},
        {"mixed text", u"表の挿入 OK", u"表の削除 OK"},
    };
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS UI Gothic");
    auto draw = [&](const char16_t* text) {
        ZynRaster raster(80, 20, kWhite);
        CDC dc(raster);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(2, 2, CString(text));
        return raster;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZynRaster a = draw(c.a), b = draw(c.b);
        EXPECT_NE(a.pixels(), b.pixels());
        int dark = 0, grey = 0;
        for (COLORREF p : a.pixels()) {
            if (GetGValue(p) < 128) ++dark;
            if (p != kWhite && p != kBlack) ++grey;
        }
        CDC measure(a);
        measure.SelectObject(&font);
        CSize cell = measure.GetTextExtent(c.a, -1);
        EXPECT_GT(dark, 0);
        EXPECT_LT(dark, cell.cx * cell.cy / 2) << "a glyph, not a block";
        EXPECT_GT(grey, 0) << "anti-aliased";
    }
}

// A SYMBOL_CHARSET font draws the Symbol face's codes as the characters they stand for:
// the arrows, extenders and bracket pieces the library writes come out as the same glyphs
// as those characters written in Unicode, never as the Latin-1 letters of the same codes.
TEST(Drawing, SymbolFontTextIsDrawnAsTheCharactersItStandsFor) {
    auto font = [](BYTE charset) {
        auto f = std::make_unique<CFont>();
        f->CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, 0, u"Symbol");
        return f;
    };
    const auto symbol = font(SYMBOL_CHARSET), unicode = font(DEFAULT_CHARSET);
    auto draw = [](CFont& f, const std::u16string& text) {
        ZynRaster raster(120, 20, kWhite);
        CDC dc(raster);
        dc.SelectObject(&f);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(2, 2, CString(text.c_str()));
        return raster;
    };
    const std::u16string codes = u"\u00AC\u00AE\u00AD\u00AF\u00BE\u00BD\u00E6\u00F6\u00E9";
    const std::u16string meant = u"\u2190\u2192\u2191\u2193\u23AF\u23D0\u239B\u239E\u23A1";
    ZynRaster drawn = draw(*symbol, codes);
    EXPECT_EQ(drawn.pixels(), draw(*unicode, meant).pixels()) << "the glyphs of the characters meant";
    EXPECT_NE(drawn.pixels(), draw(*unicode, codes).pixels()) << "not the Latin-1 letters";
    EXPECT_LT(drawn.countPixels(kWhite), 120 * 20) << "something is drawn";
    // What is recorded is the text as drawn; the private-use copy of the codes maps alike.
    ASSERT_EQ(drawn.callsNamed("TextOut").size(), 1u);
    EXPECT_EQ(drawn.callsNamed("TextOut")[0].text, meant);
    EXPECT_EQ(draw(*symbol, u"\uF0AC\uF0AE").callsNamed("TextOut")[0].text, u"\u2190\u2192");
    // Measured as drawn: the extent of a Symbol code is that of its character.
    CDC measure(drawn);
    measure.SelectObject(symbol.get());
    CSize a = measure.GetTextExtent(u"\u00AC", 1);
    measure.SelectObject(unicode.get());
    EXPECT_EQ(a, measure.GetTextExtent(u"\u2190", 1));
}

TEST(Drawing, DrawTextCentresASingleLine) {
    ZynRaster raster(100, 40, kWhite);
    CDC dc(raster);
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"x");
    dc.SelectObject(&font);
    const int ok = dc.GetTextExtent(u"OK", 2).cx;
    ASSERT_GT(ok, 10);
    CRect r(0, 0, 100, 40);
    dc.SetBkColor(RGB(255, 255, 0));
    int h = dc.DrawText(u"&OK", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    EXPECT_EQ(h, (40 - 13) / 2 + 13);
    // "OK" centred: its cell [left, left + ok) x [13, 26) is painted yellow under the glyphs,
    // everything else stays white.
    const CRect cell((100 - ok) / 2, 13, (100 - ok) / 2 + ok, 26);
    EXPECT_EQ(raster.countPixels(kWhite), 100 * 40 - cell.Width() * cell.Height());
    EXPECT_EQ(raster.countPixels(kWhite, &cell), 0);
    EXPECT_GT(raster.countPixels(RGB(255, 255, 0), &cell), cell.Width() * cell.Height() / 2);
    int dark = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if (GetRValue(raster.pixel(x, y)) < 96 && GetBValue(raster.pixel(x, y)) < 96) ++dark;
    EXPECT_GT(dark, 10);
    CRect calc(0, 0, 0, 0);
    dc.DrawText(u"ab\ncde", -1, &calc, DT_CALCRECT);
    EXPECT_EQ(calc, CRect(0, 0, dc.GetTextExtent(u"cde", 3).cx, 26));
}

TEST(Drawing, ExtTextOutOpaqueFillsItsRectangle) {
    ZynRaster raster(30, 30, kWhite);
    CDC dc(raster);
    dc.SetBkColor(RGB(0, 0, 128));
    CRect r(2, 2, 12, 7);
    dc.ExtTextOut(0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    EXPECT_EQ(raster.countPixels(RGB(0, 0, 128)), 50);
}

TEST(Drawing, SystemColoursMetricsAndPalettes) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), kBlack);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);
    EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), 4);
    ZynPlatform::setSysColor(COLOR_BTNFACE, RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
    ZynPlatform::reset();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));

    ZynRaster raster(10, 10, kWhite);
    CDC dc(raster);
    // A colour index plus one stands for that colour's brush.
    CRect r(0, 5, 10, 10);
    dc.FillRect(&r, CBrush::FromHandle(zynHandleFromIndex<HBRUSH>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(raster.countPixels(RGB(192, 192, 192)), 50);
    LOGPALETTE lp;
    lp.palNumEntries = 2;
    lp.palPalEntry = {{10, 20, 30, 0}, {200, 100, 50, 0}};
    CPalette pal;
    ASSERT_TRUE(pal.CreatePalette(&lp));
    CPalette* old = dc.SelectPalette(&pal, FALSE);
    EXPECT_EQ(dc.RealizePalette(), 2u);
    dc.FillSolidRect(0, 0, 1, 1, PALETTERGB(192, 192, 192));
    dc.FillSolidRect(1, 0, 1, 1, PALETTEINDEX(1));
    EXPECT_EQ(raster.pixel(0, 0), RGB(192, 192, 192));
    EXPECT_EQ(raster.pixel(1, 0), RGB(200, 100, 50));
    dc.SelectPalette(old, FALSE);
}

TEST(Drawing, DisplayContextAndIcons) {
    CDC display;
    ASSERT_TRUE(display.Attach(CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr)));
    EXPECT_EQ(display.GetDeviceCaps(HORZRES), 1920);
    EXPECT_EQ(CreateDCW(u"PRINTER", nullptr, nullptr, nullptr), nullptr);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&display));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&display, 40, 40));
    mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 40, 40, kWhite);
    ZynRaster image(4, 4, RGB(255, 0, 0)), mask(4, 4, kBlack, true);
    mask.setPixel(0, 0, kWhite);  // transparent corner
    HICON icon = ZynCreateIcon(image, &mask);
    EXPECT_TRUE(mem.DrawIcon(10, 10, icon));
    EXPECT_EQ(bmp.GetRaster()->pixel(10, 10), kWhite);
    EXPECT_EQ(bmp.GetRaster()->pixel(11, 10), RGB(255, 0, 0));
    EXPECT_EQ(bmp.GetRaster()->countPixels(RGB(255, 0, 0)), 15);
    EXPECT_TRUE(DestroyIcon(icon));
    // An icon without pixels shows as a framed square of the icon size.
    mem.FillSolidRect(0, 0, 40, 40, kWhite);
    EXPECT_TRUE(mem.DrawIcon(0, 0, icon));
    EXPECT_EQ(bmp.GetRaster()->countPixels(kWhite), 40 * 40 - 32 * 32);
}

TEST(Drawing, WrappersFromHandlesMayDeleteWhatTheyWrap) {
    EXPECT_EQ(CPen::FromHandle(nullptr), nullptr);
    CPen owned(PS_SOLID, 1, RGB(1, 1, 1));
    HGDIOBJ h = owned.Detach();  // now nobody owns the handle
    EXPECT_TRUE(CGdiObject::FromHandle(h)->DeleteObject());
    EXPECT_TRUE(CDC::FromHandle(CreateCompatibleDC(nullptr))->DeleteDC());
    CGdiObject::FromHandle(GetStockObject(BLACK_PEN))->DeleteObject();  // stock objects stay
    ZynRaster raster(4, 4, kWhite);
    CDC dc(raster);
    dc.SelectStockObject(BLACK_PEN);
    dc.MoveTo(0, 0);
    dc.LineTo(3, 0);
    EXPECT_EQ(raster.countPixels(kBlack), 3);
}

TEST(Drawing, ClipRegionLimitsEveryFill) {
    POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    CRgn clip;
    clip.CreatePolygonRgn(star, 5, ALTERNATE);
    ZynRaster raster(100, 100, kWhite);
    CDC dc(raster);
    EXPECT_EQ(dc.SelectClipRgn(&clip), COMPLEXREGION);
    dc.FillSolidRect(0, 0, 100, 100, kBlack);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(raster.pixel(x, y) == kBlack, bool(clip.PtInRegion(x, y))) << x << "," << y;
    CRect box, regionBox;
    dc.GetClipBox(&box);
    clip.GetRgnBox(&regionBox);
    EXPECT_EQ(box, regionBox);
    dc.SelectClipRgn(nullptr);
    dc.FillSolidRect(0, 0, 100, 100, kBlack);
    EXPECT_EQ(raster.countPixels(kBlack), 100 * 100);
}

TEST(Drawing, WidePensAndStyledPens) {
    ZynRaster raster(40, 40, kGrey);
    CDC dc(raster);
    CPen wide(PS_SOLID, 3, kWhite);
    dc.SelectObject(&wide);
    dc.SetROP2(R2_XORPEN);
    POINT path[] = {{5, 5}, {30, 5}, {30, 30}};
    dc.Polyline(path, 3);
    // Three pixels across: 3 x 25 along the top and the corner's squares drawn once each.
    EXPECT_EQ(raster.pixel(10, 4), RGB(63, 63, 63));
    EXPECT_EQ(raster.pixel(10, 6), RGB(63, 63, 63));
    EXPECT_EQ(raster.pixel(10, 7), kGrey);
    dc.Polyline(path, 3);
    EXPECT_EQ(raster.countPixels(kGrey), 1600);
    // A dotted pen draws three on, three off; the gaps take the background colour when opaque.
    ZynRaster r2(20, 3, kGrey);
    CDC dc2(r2);
    CPen dots(PS_DOT, 1, kBlack);
    dc2.SelectObject(&dots);
    dc2.SetBkMode(TRANSPARENT);
    dc2.MoveTo(0, 1);
    dc2.LineTo(12, 1);
    EXPECT_EQ(r2.countPixels(kBlack), 6);
    EXPECT_EQ(r2.pixel(3, 1), kGrey);
    dc2.SetBkMode(OPAQUE);
    dc2.MoveTo(0, 2);
    dc2.LineTo(12, 2);
    EXPECT_EQ(r2.countPixels(kWhite), 6);
}
