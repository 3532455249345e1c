#include "platform/guicontrols/VykIMOffEdit.h"
#include "platform/guicontrols/VykPreviewFileDialog.h"

IMPLEMENT_DYNAMIC(CVykIMOffEdit, CEdit)
IMPLEMENT_DYNAMIC(CVykPreviewFileDialog, CFileDialog)

INT_PTR CVykPreviewFileDialog::DoModal() {
    zynSetRequestInput(u"preview", u"1");
    return CFileDialog::DoModal();
}

// ---- The colour button.

#include "platform/guicontrols/ZynColorBtn.h"
#include "platform/windows/UiHandler.h"

IMPLEMENT_DYNAMIC(CZynColorBtn, CButton)

BEGIN_MESSAGE_MAP(CZynColorBtn, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CZynColorBtn::OnClicked)
END_MESSAGE_MAP()

namespace {
CString colorText(COLORREF color) {
    if (color == CZynColorBtn::kNoColor) return CString();
    CString text;
    text.Format(u"#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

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
    if (GetSafeHwnd()) Invalidate();
}

CString CZynColorBtn::GetColorText() const { return colorText(color_); }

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
            const int r = text.GetLength() == 6 ? hexValue(text, 0) : -1;
            const int g = r >= 0 ? hexValue(text, 2) : -1;
            const int b = g >= 0 ? hexValue(text, 4) : -1;
            if (answer->second.IsEmpty()) SetColor(kNoColor);
            else if (b >= 0) SetColor(0x02000000u | RGB(r, g, b));
        }
    }
    return FALSE;  // the parent hears of the click too
}
