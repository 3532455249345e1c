/*
 * Stores the icon's size beside the base button's icon and turns pushed into the check state.
 */
#include "platform/guicontrols/VykBitmapButtonXP.h"

IMPLEMENT_DYNAMIC(CVykBitmapButtonXP, CButton)

void CVykBitmapButtonXP::SetIcon(HICON icon, int width, int height) {
    iconSize_ = CSize(width, height);
    CButton::SetIcon(icon);
}

void CVykBitmapButtonXP::SetPush(bool pushed) { SetCheck(pushed ? BST_CHECKED : BST_UNCHECKED); }
