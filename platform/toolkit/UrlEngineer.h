// CUrlEngineer: the toolkit's settings for questions asked of other machines: a stop request
// that a long run of questions may honour, and the time-out of every request.
#pragma once

#include "platform/windows/ProcessState.h"

class CUrlEngineer : public ZynSingleton<CUrlEngineer> {
public:
    static constexpr int kDefaultRequestTimeoutMs = 60000;

    virtual ~CUrlEngineer() = default;

    void setStopRequired(bool stop) { stopRequired_ = stop; }
    bool isStopRequired() const { return stopRequired_; }

    // How long one request may take in all, in milliseconds (at least 1).
    int getRequestTimeoutMs() const { return requestTimeoutMs_; }
    void setRequestTimeoutMs(int ms) { requestTimeoutMs_ = ms > 0 ? ms : 1; }

private:
    bool stopRequired_ = false;
    int requestTimeoutMs_ = kDefaultRequestTimeoutMs;
};
