// An edit's text as it is laid out on the screen: its lines (a multi-line edit's lines end at
// its line ends and, unless it scrolls sideways, where a word reaches the right edge), each
// character's x measured in the edit's font as the text is drawn, and the rectangle of its
// client area the text shows in. The edit (EditCtrl.cpp) answers its positions and moves its
// caret by it, and the window's picture (WindowPicture.cpp) draws the text by it, so that a
// character is where a click finds it. Where the text is scrolled to is the edit's.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/Handles.h"

#include <vector>

struct ZynEditLine {
    int start = 0;
    int end = 0;           // after the last character shown; a line end that follows is not shown
    bool wrapped = false;  // broken at the right edge: the next line goes on with the same line of text
};

class ZynEditLayout {
public:
    // The layout of `shown` (the edit's text as drawn: a password's characters as the password
    // character) in edit window `edit`, with its style, font and client area.
    ZynEditLayout(HWND edit, const CString& shown);

    const std::vector<ZynEditLine>& lines() const { return lines_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // The line a position lies on: at a wrapped line's end, the next line.
    int lineOf(int pos) const;
    // The x of a position from the start of its line, unscrolled.
    int xOf(int pos) const;
    int xOf(int line, int pos) const;
    // The position between whole characters on a line nearest to x (from the line's start):
    // where a click or an Up or Down key puts the caret. Never after the last character of a
    // wrapped line, which is the next line's start.
    int positionAt(int line, int x) const;
    // The first position between whole characters on a line whose x is x or more (the
    // line's last place of the caret when none is): the first column a scroll shows whole.
    int firstPositionFrom(int line, int x) const;
    // The last place of the caret on a line (End).
    int lineEnd(int line) const;
    // The widest line's width.
    int widestLine() const;

    // The rectangle the text shows in, in client coordinates: the first line shown lies at
    // its top, the first column at its left.
    const CRect& area() const { return area_; }
    int lineHeight() const { return lineHeight_; }
    int averageCharWidth() const { return averageCharWidth_; }
    // The whole lines the area shows (at least one).
    int pageLines() const;
    bool multiline() const { return multiline_; }
    // Whether lines are broken at the right edge (a multi-line edit that does not scroll
    // sideways) rather than scrolled.
    bool wraps() const { return wraps_; }

private:
    void breakLine(const CString& text, int start, int end);

    std::vector<ZynEditLine> lines_;
    std::vector<int> prefix_;  // prefix_[i]: the advances of the units before i
    CString text_;
    CRect area_;
    int lineHeight_ = 13;
    int averageCharWidth_ = 6;
    bool multiline_ = false;
    bool wraps_ = false;
};
