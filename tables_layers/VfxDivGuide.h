// CZynVfxDivGuide: the legend of the layout page's geometry fields: a box inside the
// control's frame with four dimension arrows (left, top, width, height), their heads the
// Symbol font's arrow characters and their shafts lines, and the four labels beside them.
#pragma once

#include "platform/windows/GdiObjects.h"
#include "platform/windows/StaticCtrl.h"

class CZynVfxDivGuide : public CStatic {
    DECLARE_MESSAGE_MAP()
public:
    CZynVfxDivGuide() = default;
    ~CZynVfxDivGuide() override = default;

    // Keeps the labels, makes the fonts from the parent's and places the box.
    void zynVdgInit(const CString& left, const CString& top, const CString& width, const CString& height);

    CRect box() const { return CRect(boxLeft_, boxTop_, boxRight_, boxBottom_); }

protected:
    void OnPaint();
    void OnDestroy();

private:
    // An arrow from head to head (the Symbol font's) with a line for its shaft: the face's
    // extenders are missing from many machines' fonts.
    void drawHorizontalArrow(CDC& dc, int y, int from, int to);
    void drawVerticalArrow(CDC& dc, int x, int from, int to);

    CString labels_[4];
    CFont font_;
    CFont symbolFont_;
    int boxLeft_ = 0, boxTop_ = 0, boxRight_ = 0, boxBottom_ = 0;
    int textColor_ = 8;         // COLOR_WINDOWTEXT
    int labelBackColor_ = 15;   // COLOR_BTNFACE
    int boxColor_ = 5;          // COLOR_WINDOW
    int frameColor_ = 6;        // COLOR_WINDOWFRAME
};
