// The script blocks of the three kinds of e-learning content, each on the SCORM base: the
// questionnaire (ELQ), the lecture with its media player (ELL) and the test (ELT). A kind's
// core script is a file the page references from its HEAD (placed once); its code (the
// functions the page's own blocks call) and its data (the questions, tests or player list
// the dialogs composed) are inline SCRIPT blocks in the HEAD, one of each per page: a block
// inserted again replaces the one already there.
#pragma once

#include "platform/scriptdata/CZynScrCodeDataElbBase.h"

class CZynScrCodeDataElq : public CZynScrCodeDataElbBase {
public:
    static constexpr const char16_t* kCodeId = u"ZYN_ELQ_CODE";
    static constexpr const char16_t* kDataId = u"ZYN_ELQ_DATA";
    using CZynScrCodeDataElbBase::CZynScrCodeDataElbBase;

    // The core script, referenced by `src` (the address the page uses).
    bool insertElScriptCore(const CString& src) const { return placeScriptFile(src); }
    bool insertElScriptCode(const CString& text) const { return placeScriptBlock(kCodeId, text); }
    bool insertElScriptData(const CString& text) const { return placeScriptBlock(kDataId, text); }
};

class CZynScrCodeDataElt : public CZynScrCodeDataElbBase {
public:
    static constexpr const char16_t* kCodeId = u"ZYN_ELT_CODE";
    static constexpr const char16_t* kDataId = u"ZYN_ELT_DATA";
    using CZynScrCodeDataElbBase::CZynScrCodeDataElbBase;

    bool insertElScriptCore(const CString& src) const { return placeScriptFile(src); }
    bool insertElScriptCode(const CString& text) const { return placeScriptBlock(kCodeId, text); }
    bool insertElScriptData(const CString& text) const { return placeScriptBlock(kDataId, text); }
};

class CZynScrCodeDataEll : public CZynScrCodeDataElbBase {
public:
    using CZynScrCodeDataElbBase::CZynScrCodeDataElbBase;

    // The lecture's core script (its player control), referenced by `src`.
    bool insertEllScriptCore(const CString& src) const { return placeScriptFile(src); }
};
