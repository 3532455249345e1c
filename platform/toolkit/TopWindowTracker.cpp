/*
 * Windows are listed by pointer, without duplicates, from their first title change until they end.
 */
#include "platform/toolkit/TopWindowTracker.h"

#include <algorithm>

bool CTWTrend::isTracked(const CWnd* window) const {
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

void CTWTrend::titleChange(CWnd* window) {
    if (!window) return;
    ++titleChanges_;
    if (!isTracked(window)) windows_.push_back(window);
    // By now the window is listed and counted, so the callback sees current state.
    if (onTitleChange) onTitleChange(window);
}

void CTWTrend::runOut(CWnd* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}
