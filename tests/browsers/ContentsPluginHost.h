// The host's side of the contents plug-ins as the tests play it: an active-document provider
// that records what plug-ins register and when it is deleted, a host interface of one
// document, and an updater that counts its requests.
#pragma once

#include "platform/dom/Document.h"
#include "platform/host/ActiveDocProviderIF.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ContentsPluginUpdaterIF.h"
#include "platform/host/VykContentsPluginIF.h"

#include <string>
#include <vector>

namespace zyntest {

using Log = std::vector<std::string>;

// The commands a plug-in offers for an item, as a list.
inline std::vector<UINT> menuOf(CVykContentsPluginIF& plugin, DWORD key) {
    CUIntArray ids;
    plugin.getMenuCommands(key, &ids);
    std::vector<UINT> out;
    for (int i = 0; i < ids.GetSize(); ++i) out.push_back(ids[i]);
    return out;
}

class CountingUpdater : public CVykContentsPluginUpdaterIF {
public:
    void requestUpdate() override { ++requests; }
    int requests = 0;
};

// The host interface of the active document: its path, URL and parsed page.
class DocAdapter : public CZynCoreAdapterIF {
public:
    DocAdapter(const CString& path, Document* document) : path_(path), document_(document) {}
    CString getPathName() override { return path_; }
    CString getmyabsurl() override { return path_; }
    Document* getDocument() override { return document_; }

private:
    CString path_;
    Document* document_;
};

// The active document is the one the test sets (none: empty path and no page). The log
// records every call a plug-in makes, and `deleted` (when given) is set by the destructor.
class RecordingProvider : public CZynActiveDocProviderIF {
public:
    explicit RecordingProvider(std::vector<std::string>* log = nullptr, bool* deleted = nullptr)
        : log_(log), deleted_(deleted) {}
    ~RecordingProvider() override {
        note("deleted");
        if (deleted_) *deleted_ = true;
    }

    CZynCoreAdapterIF* createActiveAdapterIF() override {
        if (!active) return nullptr;
        return new DocAdapter(activePath, document);
    }
    void addViewMonitor(CZynActiveViewMonitorIF* m) override { note("addView", m); }
    void removeViewMonitor(CZynActiveViewMonitorIF* m) override { note("removeView", m); }
    void addChildframeMonitor(CZynActiveChildframeMonitorIF* m) override { note("addChildframe", m); }
    void removeChildframeMonitor(CZynActiveChildframeMonitorIF* m) override { note("removeChildframe", m); }
    int addBlogMonitor(CZynActiveBlogMonitorIF* m) override { return note("addBlog", m), 1; }
    int removeBlogMonitor(CZynActiveBlogMonitorIF* m) override { return note("removeBlog", m), 1; }

    // The active document: none until set.
    void activate(const CString& path, Document* page = nullptr) {
        active = true;
        activePath = path;
        document = page;
    }

    bool active = false;
    CString activePath;
    Document* document = nullptr;
    std::vector<const void*> monitors;  // the objects registered, in order

private:
    void note(const char* what, const void* monitor = nullptr) {
        if (monitor) monitors.push_back(monitor);
        if (log_) log_->push_back(what);
    }
    std::vector<std::string>* log_;
    bool* deleted_;
};

}  // namespace zyntest
