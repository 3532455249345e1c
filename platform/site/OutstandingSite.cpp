// The application engineer's outstanding site, handed out with a reference (the toolkit
// declares the member; it is defined here, with the sites).
#include "platform/site/SiteIF.h"
#include "platform/toolkit/Engineers.h"

SiteIF* CZynAppEngineer::getOutStandingSiteIF(CWnd* /*parent*/) {
    if (outStandingSite) outStandingSite->addRef();
    return outStandingSite;
}
