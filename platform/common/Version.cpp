/*
 * Holds the major version that catalogue files are checked against in a static the host may change
 * and a registered reset restores; the version text uses the constants and doesn't follow that
 * setting.
 */
#include "platform/common/Version.h"

#include "platform/windows/ProcessState.h"

namespace {
constexpr int kMajor = 1;
constexpr int kMinor = 0;

int& majorSetting() {
    static int major = kMajor;
    return major;
}

void resetMajor() { majorSetting() = kMajor; }
}  // namespace

int CZynZynVersion::getMajorVersion() { return majorSetting(); }

void CZynZynVersion::setMajorVersion(int major) {
    majorSetting() = major;
    ZynProcessState::registerReset(&resetMajor);
}

int CZynZynVersion::getMinorVersion() { return kMinor; }

CString CZynZynVersion::getVersionString() {
    CString v;
    v.Format(u"%d.%d", kMajor, kMinor);
    return v;
}
