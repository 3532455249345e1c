// The report of a service the host never installed (editing/ServiceSlot.h).
#include "editing/ServiceSlot.h"

#include "platform/windows/CString.h"
#include "platform/windows/UiHandler.h"

#include <string>

// Warns the host through its UI handler, building the message only when firstWarningOf accepts the
// "service\n" key made from the name, so repeats return early; `service` must not be null.
void zynReportMissingService(const char* service) {
    if (!ZynUi::firstWarningOf(u"service\n" + CString::fromUtf8(service).str())) return;
    ZynUi::warning(CString::fromUtf8(std::string("the ") + service +
                                     " service is not installed, so what it does was left undone (a host calls "
                                     "ZynServices::install() once at start)"));
}
