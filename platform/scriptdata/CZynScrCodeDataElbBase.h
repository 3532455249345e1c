// CZynScrCodeDataElbBase: the SCORM API script of an e-learning page, a SCRIPT element in
// the HEAD that references the installation's "zynelapi.js". Built over one document for
// one operation.
#pragma once

#include "platform/windows/CString.h"

#include <vector>

class Document;
class Element;

class CZynScrCodeDataElbBase {
public:
    // The file name of the SCORM API script.
    static constexpr const char16_t* kCoreScriptName = u"zynelapi.js";

    explicit CZynScrCodeDataElbBase(Document* document) : doc_(document) {}
    virtual ~CZynScrCodeDataElbBase() = default;

    // Appends to the HEAD (made when missing) a SCRIPT of type "text/javascript" whose SRC is
    // `src`, the address the page uses for the script. False without a document, for an
    // empty address or when no SCRIPT could be placed.
    bool insertElbScriptCore(const CString& src) const;
    // Removes every SCORM API script of the page.
    void deleteElbScriptCore() const;
    // The position of the first SCORM API script among the page's SCRIPT elements; -1 when
    // the page holds none.
    int getCoreScriptPosition() const;
    // Whether a SCRIPT references the SCORM API script (the file name of its SRC, without
    // case, query and fragment).
    static bool isCoreScript(const Element* script);

protected:
    // Puts into the HEAD (made when missing) a SCRIPT of type "text/javascript" referencing
    // `src`, unless a SCRIPT of the page already references a file of that name (without
    // case, query and fragment), which then stands. False without a document, for an empty
    // address or when no SCRIPT could be placed.
    bool placeScriptFile(const CString& src) const;
    // Puts into the HEAD a SCRIPT of type "text/javascript" whose ID is `id` and whose text is
    // `text`; a SCRIPT with that ID already in the page is replaced, so a block is never
    // doubled. False without a document, for an empty text or when no SCRIPT could be placed.
    bool placeScriptBlock(const CString& id, const CString& text) const;
    // The file name that a SCRIPT's SRC names (without folder, query and fragment).
    static CString scriptFileName(const Element* script);
    std::vector<Element*> scripts() const;

    Document* doc_;
};
