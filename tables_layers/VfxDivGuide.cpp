#include "tables_layers/VfxDivGuide.h"

#include "platform/windows/PaintDC.h"
#include "platform/windows/Raster.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr char16_t kLeftArrow = 0xAC;
constexpr char16_t kUpArrow = 0xAD;
constexpr char16_t kRightArrow = 0xAE;
constexpr char16_t kDownArrow = 0xAF;
// The room between the box, the height arrow and its label.
constexpr int kGap = 3;

CSize extentOf(CDC& dc, char16_t c) { return dc.GetTextExtent(&c, 1); }

// Where an arrow head's shaft lies in its cell: the first row (of a left arrow) or column (of
// an up arrow) of the line holding the most ink, and how many lines it is thick. The heads
// come from whichever face stands in for Symbol on the machine, so the shaft drawn between
// them is put where the heads' own shafts are.
struct ShaftPlace {
    int offset = 0;
    int thickness = 1;
};

ShaftPlace shaftOf(CDC& dc, char16_t head, bool horizontal) {
    const CSize cell = extentOf(dc, head);
    ShaftPlace place;
    const int lines = horizontal ? cell.cy : cell.cx;
    place.offset = lines / 2;
    if (cell.cx <= 0 || cell.cy <= 0) return place;
    ZynRaster picture(cell.cx, cell.cy, RGB(255, 255, 255));
    {
        CDC glyph(picture);
        glyph.SelectObject(dc.GetCurrentFont());
        glyph.SetBkMode(TRANSPARENT);
        glyph.SetTextColor(RGB(0, 0, 0));
        glyph.TextOut(0, 0, &head, 1);
    }
    std::vector<int> ink(static_cast<std::size_t>(lines), 0);
    for (int y = 0; y < cell.cy; ++y)
        for (int x = 0; x < cell.cx; ++x) ink[static_cast<std::size_t>(horizontal ? y : x)] += 255 - GetGValue(picture.pixel(x, y));
    const auto most = std::max_element(ink.begin(), ink.end());
    if (*most == 0) return place;
    // The shaft is the line with most ink and its neighbours nearly as full.
    auto first = most, last = most;
    while (first != ink.begin() && *(first - 1) * 5 >= *most * 4) --first;
    while (last + 1 != ink.end() && *(last + 1) * 5 >= *most * 4) ++last;
    place.offset = static_cast<int>(first - ink.begin());
    place.thickness = static_cast<int>(last - first) + 1;
    return place;
}

}  // namespace

BEGIN_MESSAGE_MAP(CZynVfxDivGuide, CStatic)
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CZynVfxDivGuide::zynVdgInit(const CString& left, const CString& top, const CString& width,
                                 const CString& height) {
    labels_[0] = left;
    labels_[1] = top;
    labels_[2] = width;
    labels_[3] = height;
    LOGFONT lf;
    if (CWnd* parent = GetParent())
        if (CFont* font = parent->GetFont()) font->GetLogFont(&lf);
    font_.DeleteObject();
    font_.CreateFontIndirect(&lf);
    lf.lfCharSet = SYMBOL_CHARSET;
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    const char16_t symbol[] = u"Symbol";
    std::memcpy(lf.lfFaceName, symbol, sizeof symbol);
    symbolFont_.DeleteObject();
    symbolFont_.CreateFontIndirect(&lf);
    textColor_ = COLOR_WINDOWTEXT;
    labelBackColor_ = COLOR_BTNFACE;
    boxColor_ = COLOR_WINDOW;
    frameColor_ = COLOR_WINDOWFRAME;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    boxLeft_ = 3 * w / 10;
    boxRight_ = boxLeft_ + 2 * w / 5;
    boxTop_ = 3 * h / 10;
    boxBottom_ = boxTop_ + 2 * h / 5;
}

void CZynVfxDivGuide::drawHorizontalArrow(CDC& dc, int y, int from, int to) {
    const CSize head = extentOf(dc, kLeftArrow);
    const CSize tail = extentOf(dc, kRightArrow);
    const ShaftPlace shaft = shaftOf(dc, kLeftArrow, true);
    const int left = from + head.cx / 2, right = to - tail.cx / 2;
    if (right > left) dc.FillSolidRect(left, y + shaft.offset, right - left, shaft.thickness, dc.GetTextColor());
    dc.TextOut(from, y, &kLeftArrow, 1);
    dc.TextOut(to - tail.cx, y, &kRightArrow, 1);
}

void CZynVfxDivGuide::drawVerticalArrow(CDC& dc, int x, int from, int to) {
    const CSize head = extentOf(dc, kUpArrow);
    const CSize tail = extentOf(dc, kDownArrow);
    const ShaftPlace shaft = shaftOf(dc, kUpArrow, false);
    const int top = from + head.cy / 2, bottom = to - tail.cy / 2;
    if (bottom > top) dc.FillSolidRect(x + shaft.offset, top, shaft.thickness, bottom - top, dc.GetTextColor());
    dc.TextOut(x, from, &kUpArrow, 1);
    dc.TextOut(x, to - tail.cy, &kDownArrow, 1);
}

void CZynVfxDivGuide::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush frame(GetSysColor(frameColor_));
    dc.FrameRect(&client, &frame);

    CPen pen(PS_SOLID, 1, GetSysColor(frameColor_));
    CBrush fill(GetSysColor(boxColor_));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&fill);
    dc.Rectangle(boxLeft_, boxTop_, boxRight_, boxBottom_);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);

    CFont* oldFont = symbolFont_.GetSafeHandle() ? dc.SelectObject(&symbolFont_) : nullptr;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(GetSysColor(textColor_));
    const CSize left = extentOf(dc, kLeftArrow);
    const CSize up = extentOf(dc, kUpArrow);
    drawHorizontalArrow(dc, boxTop_ - left.cy / 2, client.left + 1, boxLeft_);
    drawHorizontalArrow(dc, boxBottom_, boxLeft_, boxRight_);
    drawVerticalArrow(dc, boxLeft_ - up.cx / 2, client.top + 1, boxTop_);
    // The height arrow a little way right of the box, its label right of the arrow: the label
    // is drawn on the face's colour and would cut a shaft it lay across.
    const int heightArrow = boxRight_ + kGap;
    drawVerticalArrow(dc, heightArrow, boxTop_, boxBottom_);

    if (font_.GetSafeHandle()) dc.SelectObject(&font_);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(GetSysColor(labelBackColor_));
    const int boxWidth = boxRight_ - boxLeft_;
    const int boxHeight = boxBottom_ - boxTop_;
    CSize s = dc.GetTextExtent(labels_[0]);
    dc.TextOut((boxLeft_ - s.cx) / 2, boxTop_ + s.cy / 2, labels_[0]);
    s = dc.GetTextExtent(labels_[1]);
    dc.TextOut(boxLeft_ + s.cx / 2, (boxTop_ - s.cy) / 2, labels_[1]);
    s = dc.GetTextExtent(labels_[2]);
    dc.TextOut(boxLeft_ + (boxWidth - s.cx) / 2, boxBottom_ + s.cy, labels_[2]);
    s = dc.GetTextExtent(labels_[3]);
    const int heightLeft = heightArrow + up.cx + kGap;
    if (heightLeft + s.cx <= client.right - kGap) {
        dc.TextOut(heightLeft, boxTop_ + (boxHeight - s.cy) / 2, labels_[3]);
    } else {
        // Too wide for the room beside the arrow: its characters stand one under another.
        const int count = labels_[3].GetLength();
        int y = boxTop_ + (boxHeight - count * s.cy) / 2;
        for (int i = 0; i < count; ++i, y += s.cy) dc.TextOut(heightLeft, y, labels_[3].Mid(i, 1));
    }

    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    if (oldFont) dc.SelectObject(oldFont);
}

void CZynVfxDivGuide::OnDestroy() {
    font_.DeleteObject();
    symbolFont_.DeleteObject();
    CStatic::OnDestroy();
}
