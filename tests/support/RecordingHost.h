// A host for tests: answers each operation of the per-document interface from settable
// values and records every view refresh it is asked for.
#pragma once

#include "platform/host/CZynCoreAdapterIF.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zyntest {

// One call of a host operation that the library asks of the host, with its arguments.
struct HostCall {
    std::string name;
    Element* element = nullptr;
    CWnd* parent = nullptr;
    CString text;
};

// The arguments of one updateAllViews call, kept as passed. The pointers are not owned, so a test
// that looks behind them must keep their targets alive.
struct ViewUpdate {
    CView* sender = nullptr;
    LPARAM hint = 0;
    CObject* object = nullptr;
};

// The public fields are the test's controls: getters answer straight from them, and setters such
// as setCharset write the same field that the getter reads. The records only grow, so a test that
// reuses a host for a second step must clear them or compare from the earlier size. The page
// pointers are borrowed: hostPage sets document, domUtil and docUtil, and releasePage leaves them
// as they are, so they hold good only while that page is held.
class RecordingHost : public CZynCoreAdapterIF {
public:
    Document* document = nullptr;
    DomUtil* domUtil = nullptr;
    CQelHTMLDocUtil* docUtil = nullptr;
    CCSSDataManager* cssManager = nullptr;
    // Answers both getmysif() and getsif(), so a test cannot give the two different sites.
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
    // Answers of the dialog, drop and media operations (the neutral ones by default).
    bool insertedDialogAnswer = true;
    int elementDialogAnswer = 1;
    bool backgroundTargetAnswer = false;
    bool beansAnswer = false;
    // Handed out by getBeansInJar only while beansAnswer is true.
    CString beanNames;
    CString imageSaveFolder;
    CString documentFolder;
    CString flvPlayerUrl;
    // One list for all the logged operations, so it also shows their order relative to each other.
    // View updates, setCssModified and the tracker calls have records of their own, and the plain
    // getters and setters leave none.
    std::vector<HostCall> calls;
    // Region-edit mode's editable regions, and the host commands of the CSS menu it offers.
    std::vector<Element*> editableRegions;
    // Holds command numbers: with 49193 in the set, canCssMenu49193 answers true and the others
    // stay false. The run operations do not consult it, so a command that was not offered is still
    // recorded when it is run.
    std::set<unsigned> cssMenuOffered;
    // setCssModified: the value, and how many view updates had been asked for before it.
    int cssModifiedCalls = 0;
    // Overwritten by each call, so it describes the last one. With two updates recorded before the
    // call it is 2, and a third update afterwards leaves it at 2. As 0 is also the starting value,
    // read it together with cssModifiedCalls.
    std::size_t cssModifiedAtUpdate = 0;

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
    // Changes the document alone; domUtil and docUtil go on naming what they named before.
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
    // Nothing is redrawn and repeated requests are not merged, so two equal calls give two
    // entries.
    void updateAllViews(CView* sender, LPARAM hint, CObject* object) override {
        updates.push_back({sender, hint, object});
    }

    // Assignment replaces whatever the caller's vector held; with no regions set, the caller gets
    // an empty one.
    void getEditableRegions(std::vector<Element*>& regions) override { regions = editableRegions; }
    // The value passed is dropped and modified is not touched; only the count and the position
    // among the updates are kept.
    void setCssModified(bool) override {
        ++cssModifiedCalls;
        cssModifiedAtUpdate = updates.size();
    }
    // The element is ignored in these answers, so a command is offered for every element or for
    // none.
    bool canCssMenu54302(Element*) override { return cssMenuOffered.count(54302) > 0; }
    bool canCssMenu54303(Element*) override { return cssMenuOffered.count(54303) > 0; }
    bool canCssMenu54304() override { return cssMenuOffered.count(54304) > 0; }
    bool canCssMenu49193(Element*) override { return cssMenuOffered.count(49193) > 0; }
    bool canCssMenu49411(Element*) override { return cssMenuOffered.count(49411) > 0; }
    bool canCssMenu49436(Element*) override { return cssMenuOffered.count(49436) > 0; }
    void runCssMenu54302(Element* e, CWnd* w) override { calls.push_back({"runCssMenu54302", e, w, CString()}); }
    void runCssMenu54303(Element* e, CWnd* w) override { calls.push_back({"runCssMenu54303", e, w, CString()}); }
    void runCssMenu54304(CWnd* w) override { calls.push_back({"runCssMenu54304", nullptr, w, CString()}); }
    // The three commands that take a bool do not record it, and their entry has a null parent.
    void runCssMenu49193(Element* e, bool) override { calls.push_back({"runCssMenu49193", e, nullptr, CString()}); }
    void runCssMenu49411(Element* e, bool) override { calls.push_back({"runCssMenu49411", e, nullptr, CString()}); }
    void runCssMenu49436(Element* e, bool) override { calls.push_back({"runCssMenu49436", e, nullptr, CString()}); }

    // The call is logged before the answer is given, so a refused dialog shows in calls as well.
    bool openInsertedElementDialog(Element* e) override {
        calls.push_back({"openInsertedElementDialog", e, nullptr, CString()});
        return insertedDialogAnswer;
    }
    int openElementDialog(Element* e, CWnd* parent) override {
        calls.push_back({"openElementDialog", e, parent, CString()});
        return elementDialogAnswer;
    }
    void OnMenuSelect(UINT id, UINT flags, HMENU menu) override {
        (void)flags;
        (void)menu;
        CString text;
        // The id is kept as decimal text, so 54302 is compared as "54302"; the flags and the menu
        // are not recorded.
        text.Format(u"%u", id);
        calls.push_back({"OnMenuSelect", nullptr, nullptr, text});
    }
    bool checkBackgroundTarget(Element* e) override {
        calls.push_back({"checkBackgroundTarget", e, nullptr, CString()});
        return backgroundTargetAnswer;
    }
    void notifyRemoteStyleLink() override {
        calls.push_back({"notifyRemoteStyleLink", nullptr, nullptr, CString()});
    }
    void openDroppedFile(const CString& url) override {
        calls.push_back({"openDroppedFile", nullptr, nullptr, url});
    }
    bool getBeansInJar(const CString& jarPath, CString& names) override {
        calls.push_back({"getBeansInJar", nullptr, nullptr, jarPath});
        // On a false answer the caller's names stay as they were, which lets a test see whether
        // the caller relies on them after a failure.
        if (beansAnswer) names = beanNames;
        return beansAnswer;
    }
    // Unlike getPathName, this folder getter and the two getters after it log each call, so a test
    // can tell whether the value was asked for at all.
    CString getImageSaveFolder() override {
        calls.push_back({"getImageSaveFolder", nullptr, nullptr, CString()});
        return imageSaveFolder;
    }
    CString getDocumentFolder() override {
        calls.push_back({"getDocumentFolder", nullptr, nullptr, CString()});
        return documentFolder;
    }
    CString getFLVPlayerURL() override {
        calls.push_back({"getFLVPlayerURL", nullptr, nullptr, CString()});
        return flvPlayerUrl;
    }

    // Rectangle trackers: every point and rectangle offered for alignment (as offered) and
    // every position shown. The aligners, when set, move what they are given.
    struct TrackerInfo {
        int x = 0;
        int y = 0;
        CSize size;
    };
    std::vector<CPoint> trackerPoints;
    std::vector<CRect> trackerRects;
    std::vector<TrackerInfo> trackerInfos;
    // Left unset, an aligner changes nothing and the caller gets its own point or rectangle back.
    std::function<void(CPoint&)> pointAligner;
    std::function<void(CRect&)> rectAligner;
    void alignTrackerPoint(POINT* point) override {
        // The copy is taken before the aligner runs. If an aligner moves x from 13 to 10,
        // trackerPoints holds 13 while the caller sees 10. The pointer is read without a check, so
        // it must not be null.
        trackerPoints.push_back(*point);
        if (pointAligner) pointAligner(*point);
    }
    void alignTrackerRect(RECT* rect) override {
        trackerRects.push_back(*rect);
        if (rectAligner) rectAligner(*rect);
    }
    void showTrackerInfo(int x, int y, const SIZE* size) override {
        // The size may be null; a default CSize is stored then, so the record does not tell a
        // missing size from a default one passed in.
        trackerInfos.push_back({x, y, size ? *size : CSize()});
    }

    // Names in call order with repeats kept, so one comparison checks both the sequence and the
    // number of calls.
    std::vector<std::string> callNames() const {
        std::vector<std::string> n;
        for (const auto& c : calls) n.push_back(c.name);
        return n;
    }

    // The hints in the order the updates came, for tests that do not care about sender or object.
    std::vector<LPARAM> hints() const {
        std::vector<LPARAM> h;
        for (const auto& u : updates) h.push_back(u.hint);
        return h;
    }
};

}  // namespace zyntest
