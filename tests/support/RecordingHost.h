// A host for tests: answers each operation of the per-document interface from settable
// values and records every view refresh it is asked for.
#pragma once

#include "platform/host/CZynCoreAdapterIF.h"

#include <vector>

namespace zyntest {

struct ViewUpdate {
    CView* sender = nullptr;
    LPARAM hint = 0;
    CObject* object = nullptr;
};

class RecordingHost : public CZynCoreAdapterIF {
public:
    Document* document = nullptr;
    DomUtil* domUtil = nullptr;
    CQelHTMLDocUtil* docUtil = nullptr;
    CCSSDataManager* cssManager = nullptr;
    SiteIF* site = nullptr;
    CString pathName;
    CString absUrl;
    CString baseHref;
    int charset = 0;
    int inputCharset = 0;
    int outCharset = 0;
    int mobileMode = -1;
    bool regionEditMode = false;
    bool newDocument = false;
    bool modified = false;
    std::vector<ViewUpdate> updates;
    int beginLoads = 0;
    int endLoads = 0;

    Document* getDocument() override { return document; }
    DomUtil* getDomUtil() override { return domUtil; }
    CQelHTMLDocUtil* getDocUtil() override { return docUtil; }
    CCSSDataManager* getCssDataManager() override { return cssManager; }
    SiteIF* getmysif() override { return site; }
    SiteIF* getsif() override { return site; }
    CString getPathName() override { return pathName; }
    CString getmyabsurl() override { return absUrl; }
    void setmyabsurl(const CString& url) override { absUrl = url; }
    CString getBaseHref() override { return baseHref; }
    void setDocument(Document* d) override { document = d; }
    void onBeginLoadDocument() override { ++beginLoads; }
    void onEndLoadDocument() override { ++endLoads; }
    void setCharset(int c) override { charset = c; }
    int getCharset() override { return charset; }
    int getInputCharset() override { return inputCharset; }
    void setInputCharset(int c) override { inputCharset = c; }
    int getOutCharset() override { return outCharset; }
    void setOutCharset(int c) override { outCharset = c; }
    int getMobileMode() override { return mobileMode; }
    bool isRegionEditMode() override { return regionEditMode; }
    bool isNewDocument() override { return newDocument; }
    bool isModified() override { return modified; }
    void setModifiedFlag(bool m) override { modified = m; }
    void updateAllViews(CView* sender, LPARAM hint, CObject* object) override {
        updates.push_back({sender, hint, object});
    }

    std::vector<LPARAM> hints() const {
        std::vector<LPARAM> h;
        for (const auto& u : updates) h.push_back(u.hint);
        return h;
    }
};

}  // namespace zyntest
