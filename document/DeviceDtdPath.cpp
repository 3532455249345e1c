#include "document/DeviceDtdPath.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"

namespace {

// Product folders searched for a device's tag-check definition given by a bare name.
constexpr int kDeviceDtdFolder = 22;
constexpr int kTagCheckFolder = 11;

}  // namespace

CString zynDeviceDtdPath(const CString& name) {
    if (name.IsEmpty() || is_full_path(name)) return name;
    CString path = CVykCommon::getProductFilePath(kDeviceDtdFolder, name, 0);
    if (path.IsEmpty()) path = CVykCommon::getProductFilePath(kTagCheckFolder, name, 0);
    return path;
}
