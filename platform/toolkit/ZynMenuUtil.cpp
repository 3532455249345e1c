/*
 * Fills a menu from a list of command ids, taking each label from the host's string for that
 * command.
 */
#include "platform/toolkit/ZynMenuUtil.h"

#include "platform/windows/Menu.h"
#include "platform/windows/Resources.h"

CString CZynMenuUtil::getShortDesc(UINT commandId) {
    const CString* text = ZynResources::findString(commandId);
    if (!text) return CString();
    const int newline = text->Find(u'\n');
    return newline >= 0 ? text->Mid(newline + 1) : *text;
}

bool CZynMenuUtil::appendCommands(CMenu& menu, const CUIntArray& ids) {
    bool anyCommand = false;
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (ids[i]) {
            menu.AppendMenu(MF_STRING, ids[i], getShortDesc(ids[i]));
            anyCommand = true;
        } else if (anyCommand) {
            // Ids 0, 7, 0, 9 give command 7, a separator and command 9; the leading 0 adds
            // nothing.
            menu.AppendMenu(MF_SEPARATOR);
        }
    }
    return anyCommand;
}
