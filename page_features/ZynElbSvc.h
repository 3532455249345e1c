// CZynElbSvc: the e-learning page service, built over one page for one operation. A page is
// a SCORM 1.2 content object when it carries the SCORM version META (NAME "SCORM_VERSION",
// CONTENT "1.2"), the SCORM API script and the start and end statements of the SCORM
// communication in BODY's load and unload handlers.
#pragma once

class Document;

class CZynElbSvc {
public:
    static constexpr const char16_t* kVersionMetaName = u"SCORM_VERSION";
    static constexpr const char16_t* kVersion = u"1.2";
    static constexpr const char16_t* kInit = u"ZynSCOInit();";
    static constexpr const char16_t* kInitZero = u"ZynSCOInit(0);";
    static constexpr const char16_t* kExit = u"ZynSCOExit();";
    // The product folder that holds the SCORM API script.
    static constexpr int kScriptFolder = 39;

    // document: not owned; null allowed (every operation then answers false).
    explicit CZynElbSvc(Document* document) : doc_(document) {}
    virtual ~CZynElbSvc() = default;
    CZynElbSvc(const CZynElbSvc&) = delete;
    CZynElbSvc& operator=(const CZynElbSvc&) = delete;

    // enable true: puts the version META, the SCORM API script and the handler statements
    // in place ("ZynSCOInit(0);" with initZero, else "ZynSCOInit();", first in the load
    // handler, replacing the other form; "ZynSCOExit();" last in the unload handler); true
    // when all three are in place. enable false: removes the version METAs, the SCORM API
    // script and the three statements (a handler left without statements is removed);
    // true. False without a document.
    bool enableSCORM(bool enable, bool initZero);

private:
    bool switchOn(bool initZero);
    bool switchOff();

    Document* doc_;
};
