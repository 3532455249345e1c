// SCRIPT elements referencing outside script files, and imported script code.
#include "platform/scriptdata/CZynScrCodeDataEx.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

namespace {

// Attribute names as the page writes them: lower case in a well-formed (XHTML) page.
std::u16string nameFor(const Document* doc, const char16_t* upper) {
    std::u16string name = upper;
    if (doc && doc->isWellFormed())
        for (char16_t& c : name)
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    return name;
}

// Appends script to the end of the HEAD (made when missing); on failure the script is
// deleted and false answered.
bool appendToHead(Document* doc, Element* script) {
    Element* head = doc->getHEADElement(nullptr, true);
    if (head && head->appendChild(script)) return true;
    doc->deleteNodes(script);
    return false;
}

}  // namespace

Element* CZynScrCodeDataEx::zynScdAddExtScrData(Element* script, const CString& address, const CString& charset) const {
    if (!doc_ || address.IsEmpty()) return nullptr;
    if (script) return script;
    script = doc_->createDefElement(EID_SCRIPT);
    if (!script) return nullptr;
    script->setAttribute(nameFor(doc_, u"TYPE"), u"text/javascript");
    script->setAttribute(nameFor(doc_, u"SRC"), address.str());
    if (!charset.IsEmpty()) script->setAttribute(nameFor(doc_, u"CHARSET"), charset.str());
    return appendToHead(doc_, script) ? script : nullptr;
}

Element* CZynScrCodeDataEx::zynScdAddScriptCode(const CString& code, Element* script) const {
    if (!doc_) return nullptr;
    if (script && script->getElementID() != EID_SCRIPT) return nullptr;
    const bool made = !script;
    if (made) {
        script = doc_->createDefElement(EID_SCRIPT);
        if (!script) return nullptr;
        script->setAttribute(nameFor(doc_, u"TYPE"), u"text/javascript");
    }
    // The code is kept as the script's raw content, in one CDATA node, so that it is
    // written back exactly as read.
    while (Node* child = script->getFirstChild()) doc_->deleteNodes(child);
    if (!code.IsEmpty()) {
        CDATASection* data = doc_->createCDATASection(code.str());
        if (!data || !script->appendChild(data)) {
            if (data) doc_->deleteNodes(data);
            if (made) doc_->deleteNodes(script);
            return nullptr;
        }
    }
    if (made && !appendToHead(doc_, script)) return nullptr;
    return script;
}
