/*
 * Builds script elements for the document and can append one to its HEAD. Both builders create the
 * element, set TYPE where it applies, then pass the text to setRawContent, which wraps it in a
 * CDATA child. When filling or placing fails, the new element goes to deleteNodes and the caller
 * gets null.
 */
#include "platform/domutil/DomUtScr.h"

#include "platform/dom/ElementIDDef.h"

namespace {
constexpr int kServerScriptKind = EID_SRV_SERVER;

std::u16string attrName(const Document* doc, const char16_t* upper) {
    std::u16string name(upper);
    // Callers give the name in capitals; a well-formed document gets it in lower case, so TYPE
    // becomes type.
    if (doc && doc->isWellFormed())
        for (auto& c : name)
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    return name;
}
}  // namespace

bool DomUtScr::setRawContent(Element* element, const CString& text) const {
    Document* doc = getDocument();
    // Empty text counts as success and leaves the element without a child.
    if (!doc || !element || text.IsEmpty()) return true;
    CDATASection* data = doc->createCDATASection(text.str());
    if (!data) return false;
    if (!element->appendChild(data)) {
        doc->deleteNodes(data);
        return false;
    }
    return true;
}

Element* DomUtScr::createScriptElement(const CString& text, int kind) const {
    Document* doc = getDocument();
    if (!doc) return nullptr;
    Element* element = nullptr;
    if (kind == 0 || kind == EID_SCRIPT || kind == kServerScriptKind) {
        element = createElementbyId(EID_SCRIPT);
        if (element && kind != kServerScriptKind) element->setAttribute(attrName(doc, u"TYPE"), u"text/javascript");
    } else if (kind > 0 && (getElementType(kind) & ELEMTYPE_SCRIPT)) {
        element = createElementbyId(kind);
    }
    if (!element) return nullptr;
    if (!setRawContent(element, text)) {
        doc->deleteNodes(element);
        return nullptr;
    }
    return element;
}

Element* DomUtScr::addScriptToHeadLast(const CString& text, const CString& type) const {
    Document* doc = getDocument();
    if (!doc) return nullptr;
    Element* head = doc->getHEADElement(nullptr, true);
    if (!head) return nullptr;
    Element* script = createElementbyId(EID_SCRIPT);
    if (!script) return nullptr;
    if (!type.IsEmpty()) script->setAttribute(attrName(doc, u"TYPE"), type.str());
    // The text goes in before the script joins the HEAD, so a failed fill does not leave an empty
    // script there.
    if (!setRawContent(script, text) || !head->appendChild(script)) {
        doc->deleteNodes(script);
        return nullptr;
    }
    return script;
}

CString DomUtScr::getScriptText(const Element* script) { return DomUtBaseCore::getScriptData(script); }
