// CZynActiveDocProviderIF: the host's view of its active document, child frame and blog, and
// the monitor interfaces through which it tells registered plug-ins that they changed. The
// host calls monitors on its user-interface thread until they are removed; every monitor
// operation has an empty default body, so an implementer overrides only what it needs.
#pragma once

class CZynCoreAdapterIF;

class CZynActiveViewMonitorIF {
public:
    virtual ~CZynActiveViewMonitorIF() = default;
    virtual void onActiveViewChanged() {}
    virtual void onViewNotification2() {}
    virtual void onViewNotification3() {}
    virtual void onViewNotification4() {}
    virtual void onViewNotification5() {}
    virtual void onViewNotification6(int, int, int) {}
};

class CZynActiveChildframeMonitorIF {
public:
    virtual ~CZynActiveChildframeMonitorIF() = default;
    virtual void onChildframeNotification1(int) {}
    virtual void onChildframeNotification2(int) {}
    virtual void onChildframeNotification3(int) {}
    virtual void onChildframeNotification4(int) {}
    virtual void onChildframeNotification5(int) {}
};

class CZynActiveBlogMonitorIF {
public:
    virtual ~CZynActiveBlogMonitorIF() = default;
    virtual void onActiveBlogChanged(int, int) {}
};

class CZynActiveDocProviderIF {
public:
    // A plug-in handed a provider owns it and deletes it through this destructor.
    virtual ~CZynActiveDocProviderIF() = default;
    // A new host interface of the active document, or null when there is none; the caller
    // deletes it after use.
    virtual CZynCoreAdapterIF* createActiveAdapterIF() = 0;
    virtual void addViewMonitor(CZynActiveViewMonitorIF* monitor) = 0;
    virtual void removeViewMonitor(CZynActiveViewMonitorIF* monitor) = 0;
    virtual void addChildframeMonitor(CZynActiveChildframeMonitorIF* monitor) = 0;
    virtual void removeChildframeMonitor(CZynActiveChildframeMonitorIF* monitor) = 0;
    // Two operations of the host's interface that this library never calls; they keep
    // their places so that the later slots stay where the host has them.
    virtual void reserved7() {}
    virtual void reserved8() {}
    virtual int addBlogMonitor(CZynActiveBlogMonitorIF* monitor) = 0;
    virtual int removeBlogMonitor(CZynActiveBlogMonitorIF* monitor) = 0;
};
