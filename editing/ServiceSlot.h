// The implementation installed for a service interface: a lower folder declares the
// interface of a call it makes into a folder built on it, the higher folder implements it,
// and the host installs every implementation once at start (ZynServices::install(),
// services/Services.h); the caller finds it here. A caller whose service is missing does
// nothing and answers its neutral result, and the host is told once through its UI handler
// (ZynUiHandler::onWarning) that a service it never installed was wanted.
//
// An installed service is the program's wiring, not state a test could leave behind:
// ZynProcessState::resetAll keeps it (and forgets which missing services were reported).
// Each interface names itself for that report with `static constexpr const char* kServiceName`.
#pragma once

// Tells the host that a call wanted `service` and found nothing installed; once per service
// until ZynProcessState::resetAll.
void zynReportMissingService(const char* service);

template <typename Interface>
Interface*& zynServiceSlot() {
    static Interface* installed = nullptr;
    return installed;
}

template <typename Interface>
void zynInstallService(Interface& implementation) {
    zynServiceSlot<Interface>() = &implementation;
}

// Whether the interface has an implementation, without asking for it.
template <typename Interface>
bool zynServiceInstalled() {
    return zynServiceSlot<Interface>() != nullptr;
}

// The installed implementation for a call about to be made; null (and reported) when the
// host installed none. Asked for only where the call is really made, so that the report
// names a function the page lost.
template <typename Interface>
Interface* zynService() {
    Interface* installed = zynServiceSlot<Interface>();
    if (!installed) zynReportMissingService(Interface::kServiceName);
    return installed;
}
