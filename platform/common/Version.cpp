#include "platform/common/Version.h"

namespace {
constexpr int kMajor = 1;
constexpr int kMinor = 0;
}  // namespace

int CZynZynVersion::getMajorVersion() { return kMajor; }
int CZynZynVersion::getMinorVersion() { return kMinor; }

CString CZynZynVersion::getVersionString() {
    CString v;
    v.Format(u"%d.%d", kMajor, kMinor);
    return v;
}
