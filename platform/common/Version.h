// The product's version, as written into generated pages and checked against the version
// of catalogue files.
#pragma once

#include "platform/windows/CString.h"

class CZynZynVersion {
public:
    // The major version catalogue files must carry when they name one. The host may set
    // another (0 makes every file acceptable); ZynProcessState::resetAll puts it back.
    static int getMajorVersion();
    static void setMajorVersion(int major);
    static int getMinorVersion();
    // "1.0"
    static CString getVersionString();
};
