// CZynColorBtn: a button holding a colour (or -1, none) that shows it and, when clicked,
// lets the user pick another with its own colour picker (asked of the UI handler as
// request kind "color", in "color" the current colour as "#RRGGBB" or empty; the handler
// answers "color" the same way). The pick is made before the parent hears of the click,
// so the parent's handler reads the new colour.
#pragma once

#include "platform/windows/ButtonCtrl.h"

class CZynColorBtn : public CButton {
    DECLARE_DYNAMIC(CZynColorBtn)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

    CZynColorBtn() = default;
    ~CZynColorBtn() override = default;

    COLORREF GetColor() const { return color_; }
    void SetColor(COLORREF color);
    // The colour as "#RRGGBB"; empty for none.
    CString GetColorText() const;

    // Drawn as a push button whose face shows the colour in a black-edged swatch; without
    // a colour the swatch is the face's grey with a diagonal stroke.
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    BOOL OnClicked();

private:
    COLORREF color_ = kNoColor;
};
