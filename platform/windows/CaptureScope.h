// Holds the mouse capture for a window while a modal drag loop runs, and releases it
// however the loop ends (release, cancel, an exception from a handler).
#pragma once

#include "platform/windows/Wnd.h"

class ZynCaptureScope {
public:
    explicit ZynCaptureScope(CWnd* wnd) { wnd->SetCapture(); }
    ~ZynCaptureScope() { ReleaseCapture(); }
    ZynCaptureScope(const ZynCaptureScope&) = delete;
    ZynCaptureScope& operator=(const ZynCaptureScope&) = delete;
};
