// CVykBitmapButtonXP: a button showing an icon at a given size that stays pressed while it
// is the chosen one. In a dialog it is a push-like radio button, so that a row of them
// chooses one mode: pressing it is checking it, and the dialog's radio exchange reads it.
#pragma once

#include "platform/windows/ButtonCtrl.h"

class CVykBitmapButtonXP : public CButton {
    DECLARE_DYNAMIC(CVykBitmapButtonXP)
public:
    CVykBitmapButtonXP() = default;
    ~CVykBitmapButtonXP() override = default;

    // Shows the icon (not owned) drawn at width x height pixels.
    void SetIcon(HICON icon, int width, int height);
    HICON GetIcon() const { return CButton::GetIcon(); }
    CSize GetIconSize() const { return iconSize_; }

    // Shown pressed (checked) or released.
    void SetPush(bool pushed);
    bool IsPushed() const { return GetCheck() == BST_CHECKED; }

private:
    CSize iconSize_;
};
