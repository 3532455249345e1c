#include "platform/scriptdata/CZynScrCodeDataElbBase.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

#include <string>

namespace {

std::u16string nameFor(const Document* doc, const char16_t* upper) {
    std::u16string name = upper;
    if (doc && doc->isWellFormed())
        for (char16_t& c : name)
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    return name;
}

}  // namespace

bool CZynScrCodeDataElbBase::insertElbScriptCore(const CString& src) const {
    if (!doc_ || src.IsEmpty()) return false;
    Element* head = doc_->getHEADElement(nullptr, true);
    if (!head) return false;
    Element* script = doc_->createDefElement(EID_SCRIPT);
    if (!script) return false;
    script->setAttribute(nameFor(doc_, u"TYPE"), u"text/javascript");
    script->setAttribute(nameFor(doc_, u"SRC"), src.str());
    if (!head->appendChild(script)) {
        doc_->deleteNodes(script);
        return false;
    }
    return true;
}

void CZynScrCodeDataElbBase::deleteElbScriptCore() const {
    if (!doc_) return;
    for (Element* script : scripts())
        if (isCoreScript(script)) doc_->deleteNodes(script);
}

int CZynScrCodeDataElbBase::getCoreScriptPosition() const {
    const std::vector<Element*> list = scripts();
    for (size_t i = 0; i < list.size(); ++i)
        if (isCoreScript(list[i])) return int(i);
    return -1;
}

bool CZynScrCodeDataElbBase::isCoreScript(const Element* script) {
    if (!script) return false;
    std::u16string src = script->getAttribute(u"src");
    const size_t params = src.find_first_of(u"?#");
    if (params != std::u16string::npos) src.erase(params);
    const size_t slash = src.find_last_of(u"/\\");
    if (slash != std::u16string::npos) src.erase(0, slash + 1);
    return CString(src).CompareNoCase(kCoreScriptName) == 0;
}

std::vector<Element*> CZynScrCodeDataElbBase::scripts() const {
    std::vector<Element*> out;
    if (!doc_) return out;
    for (Node* node : doc_->getFamilyElementsByID(EID_SCRIPT))
        if (node && node->isElement()) out.push_back(static_cast<Element*>(node));
    return out;
}
