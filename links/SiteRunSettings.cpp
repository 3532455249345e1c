// The process settings a site run makes for itself (SiteRunSettings.h).
#include "links/SiteRunSettings.h"

#include "platform/common/CodeConv.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/toolkit/Engineers.h"

namespace zynlinks {

// The initializer list reads the host's values before the body overwrites them; getInstance(false)
// returning null marks the CSS engineer as this run's own.
SiteRunSettings::SiteRunSettings()
    : keptIllFormedBytes_(CodeConv::GetKeepIllFormedBytes()),
      madeCssEngineer_(!CCSSBaseEngineer::getInstance(false)),
      hostInputCharset_(CZynAppEngineer::getInstance() ? CZynAppEngineer::getInstance()->inputCharset : 0) {
    CodeConv::SetKeepIllFormedBytes(true);
    CCSSBaseEngineer::getInstance(true);
    if (CZynAppEngineer* app = CZynAppEngineer::getInstance()) app->inputCharset = 0;
}

SiteRunSettings::~SiteRunSettings() {
    CodeConv::SetKeepIllFormedBytes(keptIllFormedBytes_);
    // An engineer the host already had must outlive the run.
    if (madeCssEngineer_) CCSSBaseEngineer::destroyInstance();
    if (CZynAppEngineer* app = CZynAppEngineer::getInstance()) app->inputCharset = hostInputCharset_;
}

UndeclaredCharset::UndeclaredCharset(int charset) {
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    // app_ stays null here, so the destructor writes nothing.
    if (!app || !charset) return;
    app_ = app;
    app->inputCharset = charset;
}

UndeclaredCharset::~UndeclaredCharset() {
    // Goes back to the 0 that SiteRunSettings set, not to a saved value: outside that object's
    // lifetime, a charset chosen by the host would be lost.
    if (app_) app_->inputCharset = 0;
}

}  // namespace zynlinks
