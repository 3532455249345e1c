// The implementation installed for a service interface: a lower folder declares the
// interface of a call it makes into a folder built on it, the higher folder implements it
// and installs it here once at start (its own install function), and the caller finds it
// here. Null until installed; a caller whose service is missing does nothing and answers
// its neutral result. An installed service is the program's wiring, not state a test could
// leave behind: ZynProcessState::resetAll keeps it.
#pragma once

template <typename Interface>
Interface*& zynService() {
    static Interface* installed = nullptr;
    return installed;
}
