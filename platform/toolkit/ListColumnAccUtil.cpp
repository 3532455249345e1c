/*
 * Passes a report list's columns through the UI handler as plain strings and writes the accepted
 * widths back. The same numbered keys serve both directions, so the answer for column 2 is looked
 * up under "width2".
 */
#include "platform/toolkit/ListColumnAccUtil.h"

#include "platform/windows/ListCtrl.h"
#include "platform/windows/UiHandler.h"
#include "platform/windows/WideNumbers.h"

#include <vector>

namespace {

CString keyOf(const char16_t* name, int column) {
    CString key;
    key.Format(u"%s%d", name, column);
    return key;
}

}  // namespace

int CZynListColumnAccUtil::setColumnSize(CListCtrl* list, CWnd* parent) {
    if (!list || !::IsWindow(list->m_hWnd)) return IDCANCEL;
    ZynDialogRequest request;
    request.kind = u"CZynListColumnAccUtil";
    request.parent = parent;
    const int count = list->zynColumnCount();
    CString number;
    number.Format(u"%d", count);
    request.in[u"count"] = number;
    for (int column = 0; column < count; ++column) {
        // GetColumn writes the header text into this buffer, so text that does not fit in 256
        // characters with its terminator is cut.
        std::vector<char16_t> text(256, u'\0');
        LVCOLUMN info;
        info.mask = LVCF_TEXT;
        info.pszText = text.data();
        info.cchTextMax = static_cast<int>(text.size());
        list->GetColumn(column, &info);
        request.in[keyOf(u"name", column)] = CString(text.data());
        number.Format(u"%d", list->GetColumnWidth(column));
        request.in[keyOf(u"width", column)] = number;
    }
    const int result = ZynUi::runDialog(request);
    if (result != IDOK) return IDCANCEL;
    for (int column = 0; column < count; ++column) {
        const auto it = request.out.find(keyOf(u"width", column));
        // A missing or empty answer leaves the column as it is; _wtoi would turn empty text into 0
        // and collapse it.
        if (it == request.out.end() || it->second.IsEmpty()) continue;
        const int width = _wtoi(it->second);
        if (width >= 0) list->SetColumnWidth(column, width);
    }
    return IDOK;
}
