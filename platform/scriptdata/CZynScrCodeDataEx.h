// CZynScrCodeDataEx: SCRIPT elements of a page that the script library keeps: scripts that
// reference an outside script file, and scripts whose code was imported into the page.
#pragma once

#include "platform/windows/CString.h"

class Document;
class Element;

class CZynScrCodeDataEx {
public:
    explicit CZynScrCodeDataEx(Document* document) : doc_(document) {}
    virtual ~CZynScrCodeDataEx() = default;

    // Records a SCRIPT that references the outside script at `address`. script: a SCRIPT the
    // caller has placed already (it references address); it is taken as it stands and
    // answered. Null: a new SCRIPT of type "text/javascript" referencing address, with the
    // charset when one is given, at the end of the HEAD (made when missing). Null without a
    // document, for an empty address or when it could not be placed.
    Element* zynScdAddExtScrData(Element* script, const CString& address, const CString& charset) const;
    // Stores `code` as the code of a SCRIPT. script: a SCRIPT the caller has placed; its
    // code is replaced. Null: a new SCRIPT of type "text/javascript" holding the code at the
    // end of the HEAD (made when missing). The SCRIPT, or null without a document, for a
    // script that is no SCRIPT or when it could not be placed.
    Element* zynScdAddScriptCode(const CString& code, Element* script) const;

private:
    Document* doc_;
};
