// CZynMenuUtil: texts of the host's commands as menus show them. A command's host string
// holds its long description, then optionally "\n" and its short one.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class CMenu;

class CZynMenuUtil {
public:
    // The short description of a command: the text after the first "\n" of its host
    // string, or the whole string when it has none; empty when the host has no string.
    static CString getShortDesc(UINT commandId);
    // Appends the commands to the menu under their short descriptions; an id of 0 is a
    // separator, left out before the first command. True when a command was appended.
    static bool appendCommands(CMenu& menu, const CUIntArray& ids);
};
