// Controls of the dialog templates that tests build in code: a visible child with the
// template's id, class, style, rectangle and text.
#pragma once

#include "platform/windows/Resources.h"

namespace zyntest {

inline ZynDialogItem dialogItem(UINT id, const char16_t* cls, DWORD style, CRect r, const char16_t* text = u"") {
    ZynDialogItem i;
    i.id = id;
    i.className = cls;
    i.style = style | WS_CHILD | WS_VISIBLE;
    i.rect = r;
    i.text = text;
    return i;
}

}  // namespace zyntest
