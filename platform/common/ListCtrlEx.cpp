/*
 * Measures a text in the list's own font by selecting that font into a client device context and
 * restoring the old one afterwards.
 */
#include "platform/common/ListCtrlEx.h"

#include "platform/windows/GdiObjects.h"
#include "platform/windows/PaintDC.h"

int CListCtrlEx::GetStringWidth(LPCTSTR text) const {
    if (!GetSafeHwnd() || !text) return 0;
    CClientDC dc(const_cast<CListCtrlEx*>(this));
    CFont* old = nullptr;
    if (CFont* font = GetFont()) old = dc.SelectObject(font);
    const CString string(text);
    const int width = dc.GetTextExtent(string).cx;
    if (old) dc.SelectObject(old);
    return width;
}
