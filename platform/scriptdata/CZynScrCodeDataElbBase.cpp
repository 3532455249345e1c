/*
 * Places, finds and removes the SCRIPT elements of a page through its DOM. Script files are
 * recognised by the file name in their SRC, inline blocks by their ID. A new SCRIPT is completed
 * while still detached and joins the HEAD last; when a step fails it is deleted, so no half-built
 * element stays behind.
 */
#include "platform/scriptdata/CZynScrCodeDataElbBase.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/CharacterData.h"

#include <string>

namespace {

// XHTML names are case-sensitive and lower case, so TYPE becomes type in a well-formed page;
// otherwise, or without a document, the name stays upper case.
std::u16string nameFor(const Document* doc, const char16_t* upper) {
    std::u16string name = upper;
    if (doc && doc->isWellFormed())
        for (char16_t& c : name)
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    return name;
}

// The file name an address names (without folder, query and fragment).
CString fileNameOf(std::u16string src) {
    // The query goes first because it may hold slashes itself: "js/zynelapi.js?p=a/b" gives
    // "zynelapi.js", while cutting at the last slash first would leave "b". An address ending in a
    // slash gives an empty name.
    const size_t params = src.find_first_of(u"?#");
    if (params != std::u16string::npos) src.erase(params);
    const size_t slash = src.find_last_of(u"/\\");
    if (slash != std::u16string::npos) src.erase(0, slash + 1);
    return CString(src);
}

}  // namespace

// Doesn't look for a script already there, so each successful call adds another; placeScriptFile
// makes that check before coming here.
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
    // scripts() hands back its own vector, so deleting nodes doesn't disturb the loop.
    for (Element* script : scripts())
        if (isCoreScript(script)) doc_->deleteNodes(script);
}

int CZynScrCodeDataElbBase::getCoreScriptPosition() const {
    const std::vector<Element*> list = scripts();
    // The index counts inline scripts and other files too: a core script after two others gives 2.
    for (size_t i = 0; i < list.size(); ++i)
        if (isCoreScript(list[i])) return int(i);
    return -1;
}

bool CZynScrCodeDataElbBase::isCoreScript(const Element* script) {
    return script && scriptFileName(script).CompareNoCase(kCoreScriptName) == 0;
}

CString CZynScrCodeDataElbBase::scriptFileName(const Element* script) {
    return script ? fileNameOf(script->getAttribute(u"src")) : CString();
}

bool CZynScrCodeDataElbBase::placeScriptFile(const CString& src) const {
    if (!doc_ || src.IsEmpty()) return false;
    const CString name = fileNameOf(src.str());
    // Folders are not compared, so "a/x.js" already in the page satisfies a request for "b/X.js".
    // An empty name matches nothing, else it would equal that of any SCRIPT without a file name.
    for (Element* script : scripts())
        if (!name.IsEmpty() && scriptFileName(script).CompareNoCase(name) == 0) return true;
    return insertElbScriptCore(src);
}

bool CZynScrCodeDataElbBase::placeScriptBlock(const CString& id, const CString& text) const {
    if (!doc_ || text.IsEmpty()) return false;
    Element* head = doc_->getHEADElement(nullptr, true);
    if (!head) return false;
    Element* script = doc_->createDefElement(EID_SCRIPT);
    if (!script) return false;
    script->setAttribute(nameFor(doc_, u"TYPE"), u"text/javascript");
    if (!id.IsEmpty()) script->setAttribute(nameFor(doc_, u"ID"), id.str());
    Text* body = doc_->createTextNode(text.str());
    if (!body || !script->appendChild(body)) {
        // The text node never got a parent here, so deleting the script would not take it along.
        if (body) doc_->deleteNodes(body);
        doc_->deleteNodes(script);
        return false;
    }
    // The block it replaces goes only once the new one stands.
    std::vector<Element*> old;
    // Collected before the new block is attached; afterwards the search by ID would find the new
    // one as well and delete it with the old.
    if (!id.IsEmpty())
        for (Element* existing : scripts())
            if (CString(existing->getAttribute(u"id")) == id) old.push_back(existing);
    if (!head->appendChild(script)) {
        doc_->deleteNodes(script);
        return false;
    }
    for (Element* existing : old) doc_->deleteNodes(existing);
    return true;
}

std::vector<Element*> CZynScrCodeDataElbBase::scripts() const {
    std::vector<Element*> out;
    if (!doc_) return out;
    for (Node* node : doc_->getFamilyElementsByID(EID_SCRIPT))
        if (node && node->isElement()) out.push_back(static_cast<Element*>(node));
    return out;
}
