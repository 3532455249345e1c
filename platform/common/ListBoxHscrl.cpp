/*
 * Tracks the widest entry in widest_ and hands it to the list box as its horizontal extent. Every
 * successful AddString() measures its text into that maximum. While inLoop_ is set, the extent
 * waits for afterAddStringLoop().
 */
#include "platform/common/ListBoxHscrl.h"

#include "platform/windows/PaintDC.h"
#include "platform/windows/Services.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CListBoxHscrl, CListBox)

BEGIN_MESSAGE_MAP(CListBoxHscrl, CListBox)
END_MESSAGE_MAP()

void CListBoxHscrl::beforeAddStringLoop(int reset) {
    // Without reset the old maximum stays, so entries already there still count.
    if (reset) {
        if (GetSafeHwnd()) ResetContent();
        widest_ = 0;
    }
    inLoop_ = true;
}

int CListBoxHscrl::textWidth(LPCTSTR text) {
    if (!GetSafeHwnd() || !text) return 0;
    CClientDC dc(this);
    if (!dc.GetSafeHdc()) return 0;
    CFont* old = nullptr;
    // A fresh device context holds the default font, not the list's, and would measure wrongly.
    if (CFont* font = GetFont()) old = dc.SelectObject(font);
    const CString s(text);
    // A little room after the text, as the list box leaves before its entries.
    const int width = static_cast<int>(dc.GetTextExtent(s).cx) + 2 * GetSystemMetrics(SM_CXEDGE);
    if (old) dc.SelectObject(old);
    return width;
}

int CListBoxHscrl::AddString(LPCTSTR text) {
    const int index = CListBox::AddString(text);
    if (index < 0) return index;
    widest_ = std::max(widest_, textWidth(text));
    if (!inLoop_ && widest_ > GetHorizontalExtent()) SetHorizontalExtent(widest_);
    return index;
}

void CListBoxHscrl::afterAddStringLoop() {
    inLoop_ = false;
    if (GetSafeHwnd()) SetHorizontalExtent(widest_);
}
