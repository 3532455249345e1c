// The process settings a site run makes for itself (SiteRunSettings.h).
#include "links/SiteRunSettings.h"

#include "platform/common/CodeConv.h"
#include "platform/css/CCSSBaseEngineer.h"

namespace zynlinks {

SiteRunSettings::SiteRunSettings()
    : keptIllFormedBytes_(CodeConv::GetKeepIllFormedBytes()), madeCssEngineer_(!CCSSBaseEngineer::getInstance(false)) {
    CodeConv::SetKeepIllFormedBytes(true);
    CCSSBaseEngineer::getInstance(true);
}

SiteRunSettings::~SiteRunSettings() {
    CodeConv::SetKeepIllFormedBytes(keptIllFormedBytes_);
    if (madeCssEngineer_) CCSSBaseEngineer::destroyInstance();
}

}  // namespace zynlinks
