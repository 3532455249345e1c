// CZynBidi: the caret of bidirectional text. Its flag shows the writing direction at the
// caret (pointing right for left-to-right text, left for right-to-left text), and the
// keyboard layout of that direction is activated with it.
#pragma once

#include "platform/windows/Handles.h"

#include <vector>

class CBitmap;
class CRect;
class CWnd;

class CZynBidi {
public:
    enum FlagDir { LEFT_TO_RIGHT = 1, RIGHT_TO_LEFT = 2 };

    CZynBidi();
    virtual ~CZynBidi();
    CZynBidi(const CZynBidi&) = delete;
    CZynBidi& operator=(const CZynBidi&) = delete;

    // Shows the caret of the direction over `rect` in the window and activates the
    // direction's keyboard layout. False without a window, for another direction or a
    // rectangle of negative height.
    bool ShowBidiCaret(const CRect& rect, FlagDir direction, CWnd* window);

    // The layouts to switch between, filled by the owner that knows the installed ones;
    // an index of -1 switches nothing for its direction. Indexes outside the table count
    // as -1.
    void setKeyboardLayouts(const std::vector<HKL>& layouts, int leftToRightIndex, int rightToLeftIndex);
    int layoutCount() const { return int(layouts_.size()); }
    // The bitmap of the caret last shown.
    const CBitmap* caretBitmap() const { return caretBitmap_; }

    // The rows of a caret `height` pixels high (one 16-bit word per row, leftmost pixel in
    // bit 7 of the first byte): up to three head rows, then the body. Empty for a direction
    // other than 1 or 2.
    static std::vector<unsigned short> caretRows(FlagDir direction, int height);

private:
    CBitmap* caretBitmap_;
    std::vector<HKL> layouts_;
    int leftToRightIndex_ = -1;
    int rightToLeftIndex_ = -1;
};
