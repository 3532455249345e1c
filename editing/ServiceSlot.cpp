// The report of a service the host never installed (editing/ServiceSlot.h).
#include "editing/ServiceSlot.h"

#include "platform/windows/CString.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/UiHandler.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Reported {
    std::mutex lock;
    std::vector<const char*> services;
};

Reported& reported() {
    static Reported r;
    return r;
}

void forgetReported() {
    Reported& r = reported();
    std::lock_guard<std::mutex> hold(r.lock);
    r.services.clear();
}

}  // namespace

void zynReportMissingService(const char* service) {
    {
        Reported& r = reported();
        std::lock_guard<std::mutex> hold(r.lock);
        for (const char* named : r.services)
            if (std::strcmp(named, service) == 0) return;
        r.services.push_back(service);
    }
    ZynProcessState::registerReset(&forgetReported);
    ZynUi::warning(CString::fromUtf8(std::string("the ") + service +
                                     " service is not installed, so what it does was left undone (a host calls "
                                     "ZynServices::install() once at start)"));
}
