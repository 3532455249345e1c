// The product's version, as written into generated pages and checked against the version
// of catalogue files.
#pragma once

#include "platform/windows/CString.h"

class CZynZynVersion {
public:
    static int getMajorVersion();
    static int getMinorVersion();
    // "1.0"
    static CString getVersionString();
};
