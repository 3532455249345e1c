// Text of the device context: measured with the font's metrics (FontMetrics.h) and drawn
// with its glyphs (FontEngine.h), anti-aliased in the text colour over what lies beneath, or
// over the background colour when the mode is opaque.
#include "platform/windows/CDC.h"

#include "platform/windows/DcRender.h"
#include "platform/windows/FontEngine.h"
#include "platform/windows/FontMetrics.h"
#include "platform/windows/SymbolCharset.h"

#include <algorithm>
#include <cstring>

using ZynDc::Painter;

namespace {

// A negative count means text up to its NUL; otherwise exactly count units are taken, NULs
// included. The view copies nothing, so the caller's text must outlive it.
std::u16string_view textView(LPCTSTR text, int count) {
    if (!text) return {};
    if (count < 0) return std::u16string_view(text);
    return std::u16string_view(text, static_cast<std::size_t>(count));
}

// Without a selected font a default LOGFONT is used, static because a reference to it is returned.
const LOGFONT& fontLog(HDC dc) {
    static const LOGFONT none;
    auto* f = ZynDc::fontOf(dc);
    return f ? f->log : none;
}

// One advance per UTF-16 unit. A given dx must hold an entry for each and replaces the font's
// advances, without the extra spacing. Otherwise that is added only to units that have a width: 7,
// 0, 6 with an extra of 2 become 9, 0, 8.
std::vector<int> advances(HDC dc, std::u16string_view text, const int* dx) {
    std::vector<int> a = ZynGdi::unitAdvances(fontLog(dc), text);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (dx) a[i] = dx[i];
        else if (a[i] > 0) a[i] += dc->state.charExtra;
    }
    return a;
}

// The text as it is drawn, for the record: a Symbol font's text as the characters it
// stands for.
std::u16string drawnText(HDC dc, std::u16string_view text) {
    return fontLog(dc).lfCharSet == SYMBOL_CHARSET ? ZynFonts::symbolTextToUnicode(text) : std::u16string(text);
}

// Characters for which paintText draws no block when no font file is at hand.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000 || c == u'\r' || c == u'\n'; }

// Blends a glyph pixel of coverage (0..255) in colour fg over what is there.
COLORREF blend(COLORREF fg, COLORREF under, int coverage) {
    // Works on one colour byte; adding 127 rounds the division by 255 to the nearest value.
    // Coverage 255 gives exactly fg and 0 exactly under; 128 of black over white gives (0 + 255 *
    // 127 + 127) / 255 = 127.
    auto mix = [&](int shift) {
        int a = (fg >> shift) & 0xFF, b = (under >> shift) & 0xFF;
        return static_cast<COLORREF>((a * coverage + b * (255 - coverage) + 127) / 255) << shift;
    };
    return mix(0) | mix(8) | mix(16);
}

// Draws text with its top-left corner at device (x, y); underline marks the unit whose
// glyph is underlined (-1: none). clip limits the drawing (device), when given. The glyphs
// come from the font (anti-aliased over what lies beneath); without any font file, one
// block per visible character stands in.
void paintText(HDC dc, int x, int y, std::u16string_view text, const std::vector<int>& adv, int underline,
               const CRect* clip) {
    Painter p(dc);
    if (!p.valid()) return;
    const LOGFONT& lf = fontLog(dc);
    TEXTMETRIC tm = ZynGdi::textMetrics(lf);
    int width = 0;
    for (int a : adv) width += a;
    COLORREF fg = ZynDc::resolve(dc, dc->state.textColor), bg = ZynDc::resolve(dc, dc->state.bkColor);
    auto put = [&](int px, int py, COLORREF c) {
        if (clip && !clip->PtInRect(CPoint(px, py))) return;
        p.copy(px, py, c);
    };
    // Must come before the glyphs, since their soft edges are blended with the pixels already
    // there.
    if (dc->state.bkMode == OPAQUE)
        for (int py = y; py < y + tm.tmHeight; ++py)
            for (int px = x; px < x + width; ++px) put(px, py, bg);
    // Left edge of each unit: advances 7, 5, 6 from x = 100 give 100, 107, 112.
    std::vector<int> starts(text.size(), x);
    for (std::size_t i = 1; i < text.size(); ++i) starts[i] = starts[i - 1] + adv[i - 1];
    int baseline = y + tm.tmAscent;
    ZynFonts::Lines lines;
    if (ZynFonts::available(lf)) {
        lines = ZynFonts::lines(lf);
        ZynFonts::rasterise(lf, text, starts, [&](int gx, int gy, int coverage) {
            // gx is already a device position, because the starts passed in are, while gy counts
            // from the baseline.
            int px = gx, py = baseline + gy;
            if (clip && !clip->PtInRect(CPoint(px, py))) return;
            // Tested before the pixel is read, as blending needs its present colour. Where none
            // can be read, the text colour is used in full.
            if (!p.allowed(px, py)) return;
            COLORREF under = p.get(px, py);
            p.copy(px, py, coverage >= 255 || under == CLR_INVALID ? fg : blend(fg, under, coverage));
        });
    } else {
        // Puts the underline directly at the baseline, as there is no font file to take its
        // position from.
        lines.underlineOffset = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The block is one column narrower than the advance, so neighbours stay apart: an
            // advance of 8 gives 7 columns. An advance of 1 would leave no column.
            int a = adv[i];
            if (a > 1 && !isBlank(text[i]))
                for (int py = y + tm.tmInternalLeading + 1; py < y + tm.tmAscent; ++py)
                    for (int px = starts[i]; px < starts[i] + a - 1; ++px) put(px, py, fg);
        }
    }
    // Lines stay within the character cell.
    auto rule = [&](int from, int to, int offset, int thickness) {
        // Moves the line up when it would pass the descent. With a descent of 3 and a thickness of
        // 2 the offset is at most 1, so the last row is baseline + 2.
        offset = std::min<int>(offset, tm.tmDescent - thickness);
        for (int py = baseline + offset; py < baseline + offset + thickness; ++py)
            for (int px = from; px < to; ++px) put(px, py, fg);
    };
    // A font that is underlined throughout already covers the marked unit, so the single mark is
    // drawn only without it.
    if (lf.lfUnderline) rule(x, x + width, lines.underlineOffset, lines.underlineThickness);
    else if (underline >= 0 && underline < static_cast<int>(text.size()))
        rule(starts[static_cast<std::size_t>(underline)], starts[static_cast<std::size_t>(underline)] + adv[static_cast<std::size_t>(underline)],
             lines.underlineOffset, lines.underlineThickness);
    if (lf.lfStrikeOut) rule(x, x + width, lines.strikeOffset, lines.strikeThickness);
}

// Where text drawn at logical (x, y) with the alignment flags starts, in device pixels.
CPoint alignedOrigin(HDC dc, CPoint device, int width) {
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. The combined
    // values must therefore be compared in full and first, or centred text would be taken for
    // right-aligned. The result is the top-left corner paintText expects.
    UINT a = dc->state.textAlign;
    TEXTMETRIC tm = ZynGdi::textMetrics(fontLog(dc));
    if ((a & TA_CENTER) == TA_CENTER) device.x -= width / 2;
    else if (a & TA_RIGHT) device.x -= width;
    if ((a & TA_BASELINE) == TA_BASELINE) device.y -= tm.tmAscent;
    else if (a & TA_BOTTOM) device.y -= tm.tmHeight;
    return device;
}

}  // namespace

// A negative count draws nothing here; it does not mean text up to its NUL, as it does in
// DrawText.
BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) {
    return ExtTextOut(x, y, 0, nullptr, text, count < 0 ? 0u : static_cast<UINT>(count), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const int* dx) {
    if (!m_hDC) return FALSE;
    if (!text) count = 0;
    // The cap keeps the cast to int from going negative, which textView would take as text up to
    // its NUL.
    std::u16string_view t = textView(text, static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF)));
    CRect r = rect ? *rect : CRect();
    ZynDc::record(m_hDC, (options || rect || dx) ? "ExtTextOut" : "TextOut",
                  {x, y, static_cast<long>(options), r.left, r.top, r.right, r.bottom}, drawnText(m_hDC, t));
    CRect dr = ZynDc::toDeviceRect(m_hDC->state, r);
    // Done before the return for empty text, so a call with ETO_OPAQUE and no text serves as a
    // plain rectangle fill.
    if ((options & ETO_OPAQUE) && rect) {
        Painter p(m_hDC);
        COLORREF bg = ZynDc::resolve(m_hDC, m_hDC->state.bkColor);
        CRect c;
        if (c.IntersectRect(dr, p.clip()))
            for (int py = c.top; py < c.bottom; ++py)
                for (int px = c.left; px < c.right; ++px) p.copy(px, py, bg);
    }
    if (t.empty()) return TRUE;
    std::vector<int> adv = advances(m_hDC, t, dx);
    int width = 0;
    for (int a : adv) width += a;
    bool updateCp = (m_hDC->state.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the text starts at the current position, and x and y are ignored.
    CPoint at = updateCp ? m_hDC->state.position : CPoint(x, y);
    CPoint origin = alignedOrigin(m_hDC, ZynDc::toDevice(m_hDC->state, at.x, at.y), width);
    paintText(m_hDC, origin.x, origin.y, t, adv, -1, (options & ETO_CLIPPED) && rect ? &dr : nullptr);
    // The position moves to the right edge of the text but keeps the height it had before
    // alignment. Left-aligned text 40 wide from device x 100 ends at 140; right-aligned text ends
    // where it was anchored, so x stays.
    if (updateCp) m_hDC->state.position = ZynDc::toLogical(m_hDC->state, origin.x + width, ZynDc::toDevice(m_hDC->state, at.x, at.y).y);
    return TRUE;
}

namespace {

// A line ready for drawing. underline is an index into text after the prefixes are gone, so it
// must be adjusted whenever text is cut at the front.
struct Line {
    std::u16string text;
    int underline = -1;  // unit of the prefixed character
};

// Removes the "&" prefixes: "&&" is "&", "&x" underlines x.
Line stripPrefix(std::u16string_view in, bool keep) {
    // "&File && &Edit" becomes "File & Edit" with underline 7: a later prefix replaces the mark of
    // an earlier one. With keep set, the text passes through unchanged.
    Line l;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (!keep && in[i] == u'&') {
            if (i + 1 < in.size() && in[i + 1] == u'&') {
                l.text += u'&';
                ++i;
                continue;
            }
            // A lone "&" at the very end is dropped and marks nothing, as no character follows it.
            if (i + 1 < in.size()) l.underline = static_cast<int>(l.text.size());
            continue;
        }
        l.text += in[i];
    }
    return l;
}

}  // namespace

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
    if (!m_hDC || !rect) return 0;
    std::u16string_view all = textView(text, count);
    ZynDc::record(m_hDC, "DrawText", {rect->left, rect->top, rect->right, rect->bottom, static_cast<long>(format)}, drawnText(m_hDC, all));
    const LOGFONT& lf = fontLog(m_hDC);
    TEXTMETRIC tm = ZynGdi::textMetrics(lf);
    bool single = format & DT_SINGLELINE;
    int boxWidth = rect->Width();
    // Measures with the same advances that paintText gets, extra spacing included, so breaking and
    // alignment agree with what is drawn.
    auto widthOf = [&](std::u16string_view s) {
        int w = 0;
        for (int a : advances(m_hDC, s, nullptr)) w += a;
        return w;
    };
    // Split into lines: at line breaks unless single-line, and at spaces when words break.
    std::vector<std::u16string> raw;
    if (single) {
        std::u16string s(all);
        // Each break character becomes a space of its own, so a CR LF pair leaves two.
        std::replace(s.begin(), s.end(), u'\r', u' ');
        std::replace(s.begin(), s.end(), u'\n', u' ');
        raw.push_back(s);
    } else {
        std::u16string cur;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == u'\r' || all[i] == u'\n') {
                // CR LF counts as one break, while a CR or LF alone is a break too.
                if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
                raw.push_back(cur);
                cur.clear();
            } else {
                cur += all[i];
            }
        }
        // Added even when empty: empty text gives one line, and text that ends in a break gets an
        // empty last line. Both count in the height.
        raw.push_back(cur);
    }
    std::vector<Line> lines;
    for (const auto& r : raw) {
        Line l = stripPrefix(r, format & DT_NOPREFIX);
        if (!single && (format & DT_WORDBREAK) && boxWidth > 0) {
            // Greedy breaking at spaces; a word wider than the box stays whole.
            std::u16string rest = l.text;
            int underline = l.underline;
            while (widthOf(rest) > boxWidth) {
                std::size_t cut = std::u16string::npos;
                // Keeps the last space whose text before it still fits. Starting at 1 means a head
                // is never empty, so each round shortens rest and the loop ends.
                for (std::size_t i = 1; i < rest.size(); ++i)
                    if (rest[i] == u' ' && widthOf(std::u16string_view(rest).substr(0, i)) <= boxWidth) cut = i;
                if (cut == std::u16string::npos) break;
                Line head{rest.substr(0, cut), underline >= 0 && underline < static_cast<int>(cut) ? underline : -1};
                lines.push_back(head);
                std::size_t next = cut;
                while (next < rest.size() && rest[next] == u' ') ++next;
                // Counts the mark from the start of the remaining text: with a mark at 7 and the
                // next line starting at 6 it becomes 1. A mark before that point belongs to the
                // head or to the dropped spaces.
                underline = underline >= static_cast<int>(next) ? underline - static_cast<int>(next) : -1;
                rest = rest.substr(next);
            }
            lines.push_back({rest, underline});
        } else {
            lines.push_back(l);
        }
    }
    // Shortens unit by unit until text and dots fit. In a box narrower than the dots only "..." is
    // left. The underline is dropped because its character may be among those cut off.
    if ((format & DT_END_ELLIPSIS) && single && !lines.empty() && widthOf(lines[0].text) > boxWidth) {
        std::u16string s = lines[0].text;
        while (!s.empty() && widthOf(s + u"...") > boxWidth) s.pop_back();
        lines[0].text = s + u"...";
        lines[0].underline = -1;
    }
    int height = tm.tmHeight * static_cast<int>(lines.size());
    int maxWidth = 0;
    for (const auto& l : lines) maxWidth = std::max(maxWidth, widthOf(l.text));
    // Only measures: right and bottom are written back and nothing is drawn. The lines were
    // already broken to the old width, so the caller must set that before the call.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + maxWidth;
        rect->bottom = rect->top + height;
        return height;
    }
    int top = rect->top;
    // Vertical placement applies to single lines only, with DT_VCENTER before DT_BOTTOM. A box 30
    // high and text 16 high start 7 below the top.
    if (single && (format & DT_VCENTER)) top = rect->top + (rect->Height() - tm.tmHeight) / 2;
    else if (single && (format & DT_BOTTOM)) top = rect->bottom - tm.tmHeight;
    CRect clip = ZynDc::toDeviceRect(m_hDC->state, *rect);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        int w = widthOf(l.text);
        int left = rect->left;
        if (format & DT_CENTER) left = rect->left + (rect->Width() - w) / 2;
        else if (format & DT_RIGHT) left = rect->right - w;
        CPoint d = ZynDc::toDevice(m_hDC->state, left, top + static_cast<int>(i) * tm.tmHeight);
        paintText(m_hDC, d.x, d.y, l.text, advances(m_hDC, l.text, nullptr), l.underline, (format & DT_NOCLIP) ? nullptr : &clip);
    }
    // For a placed single line the result runs from the top of the box to the bottom of the text:
    // 7 + 16 = 23 in a box 30 high with text 16 high.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return top - rect->top + height;
    return height;
}

// The width includes the extra spacing after the last character too. A negative count measures up
// to the NUL.
CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
    if (!m_hDC) return CSize();
    std::u16string_view t = textView(text, count);
    ZynDc::record(m_hDC, "GetTextExtent", {}, t);
    int w = 0;
    for (int a : advances(m_hDC, t, nullptr)) w += a;
    return CSize(w, ZynGdi::textMetrics(fontLog(m_hDC)).tmHeight);
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    if (!m_hDC || !metrics) return FALSE;
    *metrics = ZynGdi::textMetrics(fontLog(m_hDC));
    return TRUE;
}

// Without a buffer the result is the size needed, NUL included; with one it is the number of units
// copied, NUL not included. A count of 5 copies at most four units and the NUL.
int CDC::GetTextFace(int count, LPTSTR face) const {
    if (!m_hDC) return 0;
    std::u16string_view f(fontLog(m_hDC).lfFaceName);
    if (!face) return static_cast<int>(f.size()) + 1;
    if (count <= 0) return 0;
    std::size_t n = std::min<std::size_t>(f.size(), static_cast<std::size_t>(count - 1));
    std::copy(f.begin(), f.begin() + static_cast<long>(n), face);
    face[n] = 0;
    return static_cast<int>(n);
}

BOOL GetTextExtentPoint32W(HDC dc, LPCTSTR text, int count, SIZE* size) {
    // A negative count is refused here, although GetTextExtent itself would take it as text up to
    // its NUL.
    if (!dc || !size || count < 0) return FALSE;
    *size = CDC::FromHandle(dc)->GetTextExtent(text, count);
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRIC* metrics) {
    return dc ? CDC::FromHandle(dc)->GetTextMetrics(metrics) : FALSE;
}
