/*
 * Adds a preview mark to a file chooser's request, and draws and runs the colour button. The
 * button's whole state is one COLORREF. A click sends it as text to the UI handler, parses the
 * answer and stores it through SetColor, which repaints; drawing only reads it.
 */
#include "platform/guicontrols/VykIMOffEdit.h"
#include "platform/guicontrols/VykPreviewFileDialog.h"

IMPLEMENT_DYNAMIC(CVykIMOffEdit, CEdit)
IMPLEMENT_DYNAMIC(CVykPreviewFileDialog, CFileDialog)

INT_PTR CVykPreviewFileDialog::DoModal() {
    // Set before the base class runs the dialog, so that the request already carries it.
    zynSetRequestInput(u"preview", u"1");
    return CFileDialog::DoModal();
}

// ---- The colour button.

#include "platform/guicontrols/ZynColorBtn.h"
#include "platform/windows/CDC.h"
#include "platform/windows/UiHandler.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CZynColorBtn, CButton)

BEGIN_MESSAGE_MAP(CZynColorBtn, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CZynColorBtn::OnClicked)
END_MESSAGE_MAP()

namespace {
// None is tested first, since its low bytes would otherwise read as "#FFFFFF". The high byte is
// dropped: 0x020000FF gives "#FF0000", as red is the lowest byte.
CString colorText(COLORREF color) {
    if (color == CZynColorBtn::kNoColor) return CString();
    CString text;
    text.Format(u"#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

// Reads two hex digits at the position, -1 when either is not one: "1F" gives 1 * 16 + 15 = 31.
// The caller makes sure both characters exist.
int hexValue(const CString& text, int at) {
    int value = 0;
    for (int i = at; i < at + 2; ++i) {
        const char16_t c = text[i];
        const int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10
                    : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}
}  // namespace

void CZynColorBtn::SetColor(COLORREF color) {
    color_ = color;
    // A colour set before the window exists is only stored.
    if (GetSafeHwnd()) Invalidate();
}

CString CZynColorBtn::GetColorText() const { return colorText(color_); }

void CZynColorBtn::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr;
    if (!dc) return;
    CRect r = item->rcItem;
    const bool pushed = (item->itemState & ODS_SELECTED) != 0;
    const bool enabled = !(item->itemState & ODS_DISABLED);
    dc->FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
    if (pushed) {
        dc->Draw3dRect(&r, RGB(64, 64, 64), RGB(255, 255, 255));
    } else {
        dc->Draw3dRect(&r, RGB(255, 255, 255), RGB(64, 64, 64));
        CRect in = r;
        in.DeflateRect(1, 1);
        dc->Draw3dRect(&in, GetSysColor(COLOR_3DFACE), RGB(128, 128, 128));
    }
    CRect swatch = r;
    swatch.DeflateRect(4, 4);
    if (pushed) swatch.OffsetRect(1, 1);
    // Beyond this point the inside is at least one pixel each way, so n below is never zero.
    if (swatch.Width() <= 2 || swatch.Height() <= 2) return;
    const COLORREF edge = enabled ? RGB(0, 0, 0) : RGB(128, 128, 128);
    dc->Draw3dRect(&swatch, edge, edge);
    CRect inside = swatch;
    inside.DeflateRect(1, 1);
    if (color_ != kNoColor) {
        // The mask removes the high byte that OnClicked sets.
        dc->FillSolidRect(&inside, color_ & 0x00FFFFFF);
        return;
    }
    // No colour: a stroke from corner to corner over the face.
    const int n = std::min(inside.Width(), inside.Height());
    // One pixel a row, from the bottom left upwards: inside 20 x 10, step 3 lands 6 pixels right
    // and 3 up.
    for (int i = 0; i < n; ++i)
        dc->FillSolidRect(inside.left + i * inside.Width() / n, inside.bottom - 1 - i, 1, 1, edge);
}

BOOL CZynColorBtn::OnClicked() {
    ZynDialogRequest request;
    request.kind = u"color";
    request.parent = GetParent();
    request.in[u"color"] = GetColorText();
    if (ZynUi::runDialog(request) == IDOK) {
        auto answer = request.out.find(u"color");
        if (answer != request.out.end()) {
            CString text = answer->second;
            if (text.Left(1) == u"#") text = text.Mid(1);
            // Each part is parsed only when the one before succeeded, so b >= 0 means six valid
            // digits.
            const int r = text.GetLength() == 6 ? hexValue(text, 0) : -1;
            const int g = r >= 0 ? hexValue(text, 2) : -1;
            const int b = g >= 0 ? hexValue(text, 4) : -1;
            // The untouched answer is tested, so only a truly empty one clears the colour; "#"
            // alone or a malformed text leaves it as it was.
            if (answer->second.IsEmpty()) SetColor(kNoColor);
            else if (b >= 0) SetColor(0x02000000u | RGB(r, g, b));
        }
    }
    return FALSE;  // the parent hears of the click too
}
