/*
 * Puts the edit-type question to the UI handler and copies its answers back into the dialog's
 * fields. Callers set the fields first, run DoModal, then read them; any result but IDOK leaves
 * them untouched.
 */
#include "platform/toolkit/CssEditMethodDlg.h"

#include "platform/windows/UiHandler.h"
#include "platform/windows/WideNumbers.h"

int CZynCssEditMethodDlg::DoModal() {
    ZynDialogRequest request;
    request.kind = u"CZynCssEditMethodDlg";
    request.parent = parent_;
    CString type;
    type.Format(u"%d", editType_);
    request.in[u"editType"] = type;
    request.in[u"selector"] = selector_;
    request.in[u"showFlag"] = showFlag_ ? u"1" : u"0";
    int result = ZynUi::runDialog(request);
    if (result != IDOK) return result;
    auto it = request.out.find(u"editType");
    if (it != request.out.end() && !it->second.IsEmpty()) editType_ = _wtoi(it->second);
    it = request.out.find(u"showFlag");
    // A missing or empty answer keeps the current flag; any non-zero number sets it.
    if (it != request.out.end() && !it->second.IsEmpty()) showFlag_ = _wtoi(it->second) != 0;
    return result;
}
