// The host's resources: the string table addressed by numeric id. The host (or a test)
// fills it; the library only reads it.
#pragma once

#include "platform/windows/CString.h"

class ZynResources {
public:
    // The text of a string id, or null when the host has none.
    static const CString* findString(UINT id);
    // The text of a string id, or a recognisable placeholder "#<id>" when the host has none.
    static CString getString(UINT id);
    static void setString(UINT id, const CString& text);
    static void clear();
};
