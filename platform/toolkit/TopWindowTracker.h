// CTWTrend: the toolkit's tracker of the editor's top-level windows. A window tells it when
// its title changed (the host rebuilds its window menu and task-bar entries from it) and when
// it ends, so the tracker never holds a window that is gone.
#pragma once

#include "platform/windows/ProcessState.h"

#include <functional>
#include <vector>

class CWnd;

class CTWTrend : public ZynSingleton<CTWTrend> {
public:
    virtual ~CTWTrend() = default;

    // The window's title changed; the window is tracked from its first title on.
    virtual void titleChange(CWnd* window);
    // The window ends: it is tracked no more.
    virtual void runOut(CWnd* window);

    // The tracked windows, in the order of their first title.
    const std::vector<CWnd*>& windows() const { return windows_; }
    bool isTracked(const CWnd* window) const;
    // How many title changes were told, over all windows.
    int titleChangeCount() const { return titleChanges_; }

    // Set by the host: called after every title change with the window.
    std::function<void(CWnd*)> onTitleChange;

private:
    std::vector<CWnd*> windows_;
    int titleChanges_ = 0;
};
