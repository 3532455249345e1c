#include "platform/toolkit/ZynMenuUtil.h"

#include "platform/windows/Resources.h"

CString CZynMenuUtil::getShortDesc(UINT commandId) {
    const CString* text = ZynResources::findString(commandId);
    if (!text) return CString();
    const int newline = text->Find(u'\n');
    return newline >= 0 ? text->Mid(newline + 1) : *text;
}
