// SCRIPT elements referencing outside script files.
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

}  // namespace

Element* CZynScrCodeDataEx::zynScdAddExtScrData(Element* after, const CString& address, const CString& charset) const {
    if (!doc_ || address.IsEmpty()) return nullptr;
    Node* parent = after ? after->getParentNode() : doc_->getHEADElement(nullptr, true);
    if (!parent) return nullptr;
    Element* script = doc_->createDefElement(EID_SCRIPT);
    if (!script) return nullptr;
    script->setAttribute(nameFor(doc_, u"TYPE"), u"text/javascript");
    script->setAttribute(nameFor(doc_, u"SRC"), address.str());
    if (!charset.IsEmpty()) script->setAttribute(nameFor(doc_, u"CHARSET"), charset.str());
    const bool placed = after ? parent->insertBefore(script, after->getNextSibling()) != nullptr
                              : parent->appendChild(script) != nullptr;
    if (!placed) {
        doc_->deleteNodes(script);
        return nullptr;
    }
    return script;
}
