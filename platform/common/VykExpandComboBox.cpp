/*
 * Measures the entries of a combo box and sets the width of its drop-down list from the longest,
 * with the field's own width as the floor.
 */
#include "platform/common/VykExpandComboBox.h"

#include "platform/windows/PaintDC.h"
#include "platform/windows/Services.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CVykExpandComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CVykExpandComboBox, CComboBox)
END_MESSAGE_MAP()

int CVykExpandComboBox::AdjustDroppedWidth() {
    if (!GetSafeHwnd()) return 0;
    int widest = 0;
    CClientDC dc(this);
    if (dc.GetSafeHdc()) {
        CFont* old = nullptr;
        // A new device context starts with the system font, so the control's own font goes in
        // before measuring.
        if (CFont* font = GetFont()) old = dc.SelectObject(font);
        CString text;
        for (int i = 0, n = GetCount(); i < n; ++i) {
            GetLBText(i, text);
            widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
        }
        if (old) dc.SelectObject(old);
    }
    // The list's two borders and its vertical scroll bar take from the width of the texts.
    widest += 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
    CRect field;
    GetClientRect(&field);
    // With texts of 150, edges of 2 and a scroll bar of 17, widest is 171: a field of 120 gives
    // 171, one of 200 gives 200.
    const int width = std::max(widest, field.Width());
    SetDroppedWidth(static_cast<UINT>(width));
    return width;
}
