/*
 * Draws the text of a page as wrapped lines, with the fonts and colours of its inline markup.
 * zynDrawPageText sets up the context and the BODY's text colour, and walk goes through the tree,
 * handing each text node to Flow together with the style in force there. Flow splits the text into
 * words and collects them as runs until the line is full or broken. Nothing is painted before
 * that, because the baseline depends on the tallest run of the line. The last line therefore needs
 * a call to finish.
 */
#include "platform/thumbnail/PageText.h"

#include "platform/common/ZynColorUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/windows/CDC.h"
#include "platform/windows/FontMetrics.h"
#include "platform/windows/GdiObjects.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Sizes and rises are in page pixels, and scale turns them into picture pixels when a font is
// made. walk passes the struct by value, so a change made for an element ends with that element.
struct Style {
    std::u16string face;
    int px = 16;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool fixedPitch = false;  // TT and its kin: the fixed-pitch face unless a FACE names another
    int rise = 0;             // page pixels above the line's baseline (SUP), below when negative (SUB)
    int risenFromPx = 0;      // the size of the text a raised or lowered run stands beside
    COLORREF color = RGB(0, 0, 0);
    double scale = 1.0;

    LOGFONT font() const {
        LOGFONT f;
        f.lfHeight = -std::max(1, static_cast<int>(px * scale + 0.5));
        f.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        f.lfItalic = italic;
        f.lfUnderline = underline;
        f.lfStrikeOut = strike;
        f.lfCharSet = SHIFTJIS_CHARSET;
        if (fixedPitch) f.lfPitchAndFamily = FIXED_PITCH;
        // lfFaceName holds 32 units with its closing zero, so a longer face name is cut to 31. An
        // empty face leaves the choice to the font mapper.
        const std::size_t n = std::min<std::size_t>(face.size(), 31);
        std::copy_n(face.begin(), n, f.lfFaceName);
        f.lfFaceName[n] = 0;
        return f;
    }
    // Rounds away from zero in both directions: at a scale of 0.5 a rise of 5 becomes 3 and a rise
    // of -3 becomes -2.
    int risePixels() const { return static_cast<int>(rise * scale + (rise < 0 ? -0.5 : 0.5)); }
};

std::u16string upper(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return s;
}

bool isOneOf(const std::u16string& tag, std::initializer_list<const char16_t*> names) {
    for (const char16_t* n : names)
        if (tag == n) return true;
    return false;
}

// The pixel height of a FONT SIZE: 1 to 7, or relative to 3 with a sign.
int sizeInPixels(const std::u16string& text, int current) {
    static const int kPixels[] = {10, 13, 16, 18, 24, 32, 48};
    std::size_t at = 0;
    while (at < text.size() && text[at] == u' ') ++at;
    // An empty or unreadable size leaves the text as large as it was.
    if (at == text.size()) return current;
    int sign = 0;
    if (text[at] == u'+' || text[at] == u'-') sign = text[at++] == u'+' ? 1 : -1;
    if (at == text.size() || text[at] < u'0' || text[at] > u'9') return current;
    const int n = text[at] - u'0';
    // "+1" is 3 + 1 = 4 and gives 18 pixels, "-1" gives 13, and "9" is held to 7, which is 48. A
    // signed size counts from 3 and not from the current size, so a BIG inside a BIG grows no
    // further.
    const int size = std::clamp(sign ? 3 + sign * n : n, 1, 7);
    return kPixels[size - 1];
}

// Lines made of runs of one style each, drawn on a common baseline when a line is full.
class Flow {
public:
    Flow(CDC& dc, const CRect& area, int emptyLine)
        : dc_(dc), area_(area), x_(area.left), y_(area.top), emptyLine_(emptyLine) {}

    void text(const std::u16string& text, const Style& style) {
        const LOGFONT font = style.font();
        std::size_t i = 0;
        while (i < text.size()) {
            if (isBlank(text[i])) {
                while (i < text.size() && isBlank(text[i])) ++i;
                // A run of blanks is only noted here, and word turns it into one space. At the
                // start of a line it is dropped. The note outlives the call, so a blank at the end
                // of one text node still separates it from the next.
                blank_ = !line_.empty();
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && !isBlank(text[end])) ++end;
            word(text.substr(i, end - i), style, font);
            i = end;
        }
    }

    void breakLine() {
        flush();
        blank_ = false;
    }

    // A BR on a line of its own leaves an empty line.
    void lineBreak() {
        // In "a<BR><BR>b" the first BR ends the line of "a" and the second finds no runs and moves
        // down by the empty line's height.
        if (line_.empty()) y_ += emptyLine_;
        breakLine();
    }

    void finish() { flush(); }

private:
    struct Run {
        std::u16string text;
        Style style;
        // The left edge is fixed when the run is placed; its height on the page is known only at
        // flush.
        int x;
    };

    static bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x3000; }

    void word(std::u16string w, const Style& style, const LOGFONT& font) {
        // The space is measured in the font of the word that follows it.
        const int space = blank_ ? ZynGdi::textWidth(font, u" ") : 0;
        int width = ZynGdi::textWidth(font, w);
        // The space counts in the test but is not carried to a new line. With the right edge at
        // 100, a word of 20 after a space of 4 at x 80 would end at 104, so it starts the next
        // line.
        if (!line_.empty() && x_ + space + width > area_.right) flush();
        else x_ += space;
        blank_ = false;
        // A word wider than a whole line goes as much as fits, then on.
        while (x_ + width > area_.right && w.size() > 1) {
            std::size_t fit = 0;
            int used = 0;
            // With units 12 wide and 100 pixels of room, 8 units (96) go on this line and the rest
            // goes round the loop again.
            const std::vector<int> advances = ZynGdi::unitAdvances(font, w);
            while (fit < w.size() && x_ + used + advances[fit] <= area_.right) used += advances[fit++];
            if (fit == 0) {
                if (!line_.empty()) {
                    flush();
                    continue;
                }
                // At least one unit is placed even where none fits, so each such pass shortens the
                // word and the loop comes to an end.
                fit = 1;
                used = advances[0];
            }
            place(w.substr(0, fit), style, font, used);
            flush();
            w.erase(0, fit);
            width = ZynGdi::textWidth(font, w);
        }
        place(w, style, font, width);
    }

    void place(const std::u16string& text, const Style& style, const LOGFONT& font, int width) {
        const TEXTMETRIC tm = ZynGdi::textMetrics(font);
        // A raised or lowered run makes its line taller, as in a browser, where the line keeps
        // the height of the text it is raised from too: a superscript alone on its line still
        // stands above that text's baseline, a subscript below it.
        const int rise = style.risePixels();
        // A rise moves height from below the baseline to above it: ascent 12 and descent 3 with a
        // rise of 5 ask for 17 above and nothing below.
        ascent_ = std::max<int>(ascent_, tm.tmAscent + rise);
        descent_ = std::max<int>(descent_, tm.tmDescent - rise);
        if (rise != 0) {
            Style base = style;
            base.px = style.risenFromPx;
            base.rise = 0;
            const TEXTMETRIC strut = ZynGdi::textMetrics(base.font());
            ascent_ = std::max<int>(ascent_, strut.tmAscent);
            descent_ = std::max<int>(descent_, strut.tmDescent);
        }
        line_.push_back({text, style, x_});
        x_ += width;
    }

    void flush() {
        x_ = area_.left;
        // Flushing an empty line does not move down, so nested or adjoining blocks can break the
        // line repeatedly without leaving gaps.
        if (line_.empty()) return;
        const int baseline = y_ + ascent_;
        for (const Run& run : line_) {
            // Lines that start below the area are not painted, but they are still measured and
            // cleared like the others.
            if (y_ >= area_.bottom) break;
            const LOGFONT lf = run.style.font();
            CFont font;
            font.CreateFontIndirect(&lf);
            CFont* old = dc_.SelectObject(&font);
            dc_.SetTextColor(run.style.color);
            const TEXTMETRIC tm = ZynGdi::textMetrics(lf);
            // TextOut takes the top of the text, so the run's own ascent is taken off the
            // baseline: baseline 40, rise 5 and ascent 10 give 25. Runs of different sizes thus
            // stand on one line.
            dc_.TextOut(run.x, baseline - run.style.risePixels() - tm.tmAscent, run.text.c_str(),
                        static_cast<int>(run.text.size()));
            dc_.SelectObject(old);
        }
        y_ += ascent_ + descent_;
        line_.clear();
        ascent_ = descent_ = 0;
        x_ = area_.left;
    }

    CDC& dc_;
    CRect area_;
    int x_;
    int y_;
    int ascent_ = 0;
    int descent_ = 0;
    int emptyLine_;
    bool blank_ = false;
    std::vector<Run> line_;
};

// TD and TH are not among these, so the cells of a row run on along one line while each TR starts
// a new one.
bool isBlock(const std::u16string& tag) {
    return isOneOf(tag, {u"P", u"DIV", u"H1", u"H2", u"H3", u"H4", u"H5", u"H6", u"LI", u"DT", u"DD", u"UL", u"OL",
                         u"DL", u"PRE", u"BLOCKQUOTE", u"CENTER", u"TABLE", u"TR", u"HR", u"ADDRESS", u"FORM"});
}

void walk(Node* node, Style style, Flow& flow) {
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->isText()) {
            flow.text(child->getNodeValue(), style);
            continue;
        }
        if (!child->isElement()) continue;
        auto* element = static_cast<Element*>(child);
        const std::u16string tag = upper(element->getTagName());
        // The whole subtree is skipped, which keeps scripts and style rules from appearing as
        // words.
        if (isOneOf(tag, {u"SCRIPT", u"STYLE", u"HEAD", u"TITLE", u"NOSCRIPT"})) continue;
        if (tag == u"BR") {
            flow.lineBreak();
            continue;
        }
        Style inner = style;
        if (isOneOf(tag, {u"B", u"STRONG", u"TH"})) inner.bold = true;
        else if (isOneOf(tag, {u"I", u"EM", u"CITE", u"VAR", u"ADDRESS"})) inner.italic = true;
        else if (isOneOf(tag, {u"U", u"INS"})) inner.underline = true;
        else if (isOneOf(tag, {u"S", u"STRIKE", u"DEL"})) inner.strike = true;
        else if (isOneOf(tag, {u"TT", u"CODE", u"KBD", u"SAMP", u"PRE"})) {
            // Drops the face inherited from outside so that the fixed pitch decides; a FONT FACE
            // further in can name one again.
            inner.face.clear();
            inner.fixedPitch = true;
        } else if (tag == u"SUP" || tag == u"SUB") {
            // Raised by a third of the text's size or lowered by a fifth, in a smaller size, as
            // browsers draw them.
            if (style.rise == 0) inner.risenFromPx = style.px;
            // In 16 pixel text a SUP rises 5 and a SUB drops 3, both at 13 pixels. A SUP inside
            // that SUP adds 13 / 3 = 4, for a rise of 9 at 10 pixels.
            inner.rise += tag == u"SUP" ? style.px / 3 : -style.px / 5;
            inner.px = std::max(1, style.px * 5 / 6);
        }
        else if (tag == u"BIG") inner.px = sizeInPixels(u"+1", inner.px);
        else if (tag == u"SMALL") inner.px = sizeInPixels(u"-1", inner.px);
        else if (tag.size() == 2 && tag[0] == u'H' && tag[1] >= u'1' && tag[1] <= u'6') {
            static const int kHeading[] = {32, 24, 18, 16, 13, 10};
            inner.px = kHeading[tag[1] - u'1'];
            inner.bold = true;
        } else if (tag == u"FONT") {
            const std::u16string face = element->getAttribute(u"FACE");
            // Takes the first name of a comma-separated list; without a comma, find returns npos
            // and the whole string is used.
            if (!face.empty()) inner.face = face.substr(0, face.find(u','));
            inner.px = sizeInPixels(element->getAttribute(u"SIZE"), inner.px);
            const COLORREF color = ZynColorUtil::ColorNameToColorref(element->getAttribute(u"COLOR"));
            if (color != ZynColorUtil::kNoColor) inner.color = color & 0x00FFFFFF;
        }
        const bool block = isBlock(tag);
        if (block) flow.breakLine();
        walk(element, inner, flow);
        if (block) flow.breakLine();
    }
}

}  // namespace

void zynDrawPageText(CDC& dc, const CRect& rect, Document* document, double scale) {
    Element* body = document ? document->getBODYElement(nullptr, false) : nullptr;
    // Written as !(scale > 0) so that a NaN is turned away along with zero and negative scales.
    if (!body || rect.IsRectEmpty() || !(scale > 0)) return;
    Style style;
    style.scale = scale;
    const COLORREF text = ZynColorUtil::ColorNameToColorref(body->getAttribute(u"TEXT"));
    if (text != ZynColorUtil::kNoColor) style.color = text & 0x00FFFFFF;
    CRect area = rect;
    // 4 page pixels on each side, and at least 1 in the picture.
    const int margin = std::max(1, static_cast<int>(4 * scale + 0.5));
    area.DeflateRect(margin, margin);
    if (area.IsRectEmpty()) return;
    // Saving the context lets one RestoreDC undo the clipping, background mode and text colour set
    // during the drawing.
    const int saved = dc.SaveDC();
    // Clips to the full rect and not to the area within the margins, so a last line that starts
    // inside the area may reach into the margin but not beyond the picture's rect.
    dc.IntersectClipRect(&rect);
    dc.SetBkMode(TRANSPARENT);
    Flow flow(dc, area, std::max(1, static_cast<int>(16 * scale + 0.5)));
    walk(body, style, flow);
    // Paints the line still being collected, and must come before RestoreDC so that it is clipped
    // like the rest.
    flow.finish();
    dc.RestoreDC(saved);
}
