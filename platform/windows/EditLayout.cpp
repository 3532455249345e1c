/*
 * Lays an edit's text out in lines and answers where a position is drawn and which position lies
 * at a point. The constructor does all the measuring: it takes style, font and size from the
 * window's record, sums the character widths, works out the text rectangle and hands each line of
 * text to the line breaker. The queries read only what it stored, so a layout is a snapshot: after
 * a change of text, font, style or size a new one must be made. There is at least one line even
 * for empty text, and the clamps on line numbers rely on that.
 */
#include "platform/windows/EditLayout.h"

#include "platform/windows/EditCtrl.h"
#include "platform/windows/FontMetrics.h"
#include "platform/windows/TextFieldEditing.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>

namespace {

// Ideographs, kana and the other scripts written without spaces: a line may break before or
// after any of them.
bool breaksAnywhere(char16_t c) { return c >= 0x2E80 || zynIsHighSurrogate(c) || zynIsLowSurrogate(c); }

// Without a window, or with a window that has no font set, the stock GUI font is measured.
LOGFONT fontOf(const ZynWindow* w) {
    LOGFONT lf;
    HFONT font = w && w->font ? w->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (CGdiObject* object = CGdiObject::FromHandle(font)) object->GetObject(sizeof(lf), &lf);
    return lf;
}

}  // namespace

ZynEditLayout::ZynEditLayout(HWND edit, const CString& shown) : text_(shown) {
    const ZynWindow* w = ZynWindows::find(edit, true);
    const DWORD style = w ? w->style : 0;
    multiline_ = (style & ES_MULTILINE) != 0;
    wraps_ = multiline_ && !(style & ES_AUTOHSCROLL);
    const LOGFONT font = fontOf(w);
    const TEXTMETRIC tm = ZynGdi::textMetrics(font);
    // Kept at one or more because pageLines() divides by it.
    lineHeight_ = std::max<int>(1, tm.tmHeight);
    averageCharWidth_ = std::max<int>(1, tm.tmAveCharWidth);
    const std::vector<int> advances = ZynGdi::unitAdvances(font, std::u16string_view(shown.GetString(), static_cast<size_t>(shown.GetLength())));
    // One entry more than there are units, so the width from a to b is prefix_[b] - prefix_[a]:
    // advances 6, 6, 7 give 0, 6, 12, 19. A unit without an advance counts as zero wide.
    prefix_.assign(static_cast<size_t>(shown.GetLength()) + 1, 0);
    for (int i = 0; i < shown.GetLength(); ++i)
        prefix_[static_cast<size_t>(i) + 1] = prefix_[static_cast<size_t>(i)] + (static_cast<size_t>(i) < advances.size() ? advances[static_cast<size_t>(i)] : 0);

    // The text starts three pixels in from the window's edge, under its border, and two down.
    const CRect inset = w ? ZynWindows::clientInset(*w) : CRect();
    const CSize size = w ? w->rect.Size() : CSize();
    const CRect client(0, 0, std::max<LONG>(0, size.cx - inset.left - inset.right), std::max<LONG>(0, size.cy - inset.top - inset.bottom));
    // The border counts towards the three pixels: an inset of 2 leaves 1, no inset leaves 3, and a
    // thick border still leaves 1.
    const int side = std::max(1, 3 - static_cast<int>(inset.left));
    area_ = CRect(client.left + side, client.top, client.right - side, client.bottom);
    if (multiline_) {
        area_.top += std::max(0, 2 - static_cast<int>(inset.top));
    } else {
        // One line is centred in the height: a client 20 high with a line of 13 puts the top at 3
        // and the bottom at 16.
        area_.top = client.top + (client.Height() - lineHeight_) / 2;
        area_.bottom = area_.top + lineHeight_;
    }
    if (area_.right < area_.left) area_.right = area_.left;

    // Lines end at "\n" (a "\r" before it is part of the line end); a one-line edit's text is
    // one line whatever it holds.
    const int length = shown.GetLength();
    int start = 0;
    for (int i = 0; multiline_ && i < length; ++i) {
        if (shown[i] != u'\n') continue;
        breakLine(shown, start, i > start && shown[i - 1] == u'\r' ? i - 1 : i);
        start = i + 1;
    }
    breakLine(shown, start, length);
}

// Adds the lines for one stretch of text without line ends. With characters 6 wide and a width of
// 30, "abc defg" fits five characters, breaks back after the space, and gives 0-4 (wrapped) and
// 4-8.
void ZynEditLayout::breakLine(const CString& text, int start, int end) {
    const int width = area_.Width();
    while (wraps_ && prefix_[static_cast<size_t>(end)] - prefix_[static_cast<size_t>(start)] > width) {
        // The most whole characters that fit, at least one.
        int fit = zynNextChar(text, start);
        for (int next = zynNextChar(text, fit); next <= end && prefix_[static_cast<size_t>(next)] - prefix_[static_cast<size_t>(start)] <= width;
             next = zynNextChar(text, next)) {
            fit = next;
            if (next == end) break;
        }
        // Broken after the last space that fits (spaces after it hang past the edge), else
        // between two characters of a script without spaces, else inside the word.
        int at = fit;
        for (int i = fit; i > start; --i) {
            if (text[i - 1] == u' ' || (i < end && text[i] == u' ')) {
                at = i;
                break;
            }
            if (breaksAnywhere(text[i - 1]) || (i < end && breaksAnywhere(text[i]))) {
                // Each half of a surrogate pair counts as breakable, so this check keeps a break
                // from falling between the two.
                if (zynIsCharBoundary(text, i)) {
                    at = i;
                    break;
                }
            }
        }
        while (at < end && text[at] == u' ') ++at;
        // Only spaces were left over: they hang on this line instead of starting another.
        if (at >= end) break;
        lines_.push_back({start, at, true});
        start = at;
    }
    lines_.push_back({start, end, false});
}

// The line before the first one that starts after pos. A position inside a CR and LF therefore
// belongs to the line they end.
int ZynEditLayout::lineOf(int pos) const {
    auto it = std::upper_bound(lines_.begin(), lines_.end(), pos, [](int p, const ZynEditLine& l) { return p < l.start; });
    return std::max(0, static_cast<int>(it - lines_.begin()) - 1);
}

int ZynEditLayout::xOf(int line, int pos) const {
    const ZynEditLine& l = lines_[static_cast<size_t>(std::clamp(line, 0, lineCount() - 1))];
    pos = std::clamp(pos, l.start, l.end);
    return prefix_[static_cast<size_t>(pos)] - prefix_[static_cast<size_t>(l.start)];
}

int ZynEditLayout::xOf(int pos) const { return xOf(lineOf(pos), pos); }

int ZynEditLayout::lineEnd(int line) const {
    const ZynEditLine& l = lines_[static_cast<size_t>(std::clamp(line, 0, lineCount() - 1))];
    return l.wrapped ? zynPreviousChar(text_, l.end) : l.end;
}

int ZynEditLayout::positionAt(int line, int x) const {
    line = std::clamp(line, 0, lineCount() - 1);
    const ZynEditLine& l = lines_[static_cast<size_t>(line)];
    return zynNearestCharBoundary(text_, l.start, lineEnd(line), x, [&](int at) { return xOf(line, at); });
}

// With characters 6 wide, x = 13 gives the third position, at 18.
int ZynEditLayout::firstPositionFrom(int line, int x) const {
    line = std::clamp(line, 0, lineCount() - 1);
    const int last = lineEnd(line);
    int at = lines_[static_cast<size_t>(line)].start;
    while (at < last && xOf(line, at) < x) at = zynNextChar(text_, at);
    return at;
}

// Measured to each line's end, so hanging spaces count and the result can exceed the area's width.
int ZynEditLayout::widestLine() const {
    int widest = 0;
    for (int i = 0; i < lineCount(); ++i) widest = std::max(widest, xOf(i, lines_[static_cast<size_t>(i)].end));
    return widest;
}

int ZynEditLayout::pageLines() const { return std::max(1, static_cast<int>(area_.Height()) / lineHeight_); }
