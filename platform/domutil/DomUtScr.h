// DomUtScr: making and placing script elements of a page, over the editing primitives of
// DomUtBase (its deleteNodes removes a script).
#pragma once

#include "platform/domutil/DomUtBase.h"
#include "platform/windows/CString.h"

class DomUtScr : public DomUtBase {
public:
    explicit DomUtScr(Document* document) : DomUtBase(document) {}

    // A new, detached script element of the kind holding `text` as its raw content:
    // SCRIPT (74, also for 0) gets TYPE "text/javascript"; 116 (a server script edited as a
    // SCRIPT) gives a SCRIPT without TYPE; any other script kind (NOSCRIPT, the server-side
    // blocks) an element of that kind. Null for other kinds and without a document.
    Element* createScriptElement(const CString& text, int kind) const;
    // A SCRIPT holding `text` appended at the end of the HEAD (made when the page has none),
    // with TYPE `type` when that is not empty. Null when none could be placed.
    Element* addScriptToHeadLast(const CString& text, const CString& type = CString()) const;
    // The raw content of a script element.
    static CString getScriptText(const Element* script);

private:
    bool setRawContent(Element* element, const CString& text) const;
};
