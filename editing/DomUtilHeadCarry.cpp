// DomUtil: carrying a page's HEAD content and BODY presentation out of the page and back,
// and linking a theme's style sheet. The HEAD's standard content (BASE, TITLE, LINK, STYLE,
// META, scripts and server-script elements) stays put; everything else in it is the user's
// extra markup, which can be read as text, edited and written back.
#include "editing/DomUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/ElementIDDef.h"

#include <vector>

namespace {

bool isStandardHeadElement(const Element* element) {
    switch (element->getElementID()) {
        case EID_BASE:
        case EID_TITLE:
        case EID_LINK:
        case EID_STYLE:
        case EID_META:
        case 117:
        case 118:
        case 119:
        case 120:
        case 121:
        case 131:
            return true;
        default:
            return DomUtBaseCore::isScriptNode(element, false);
    }
}

// The HEAD's children that are extra content: extra elements and the non-element nodes
// that follow one (a comment belongs to the element before it). Document types never are.
std::vector<Node*> extraHeadNodes(Node* head) {
    std::vector<Node*> extra;
    bool lastExtra = false;
    for (Node* child = head ? head->getFirstChild() : nullptr; child; child = child->getNextSibling()) {
        if (child->getNodeType() == Node::ELEMENT_NODE) {
            lastExtra = !isStandardHeadElement(static_cast<Element*>(child));
            if (lastExtra) extra.push_back(child);
        } else if (child->getNodeType() != Node::DOCUMENT_TYPE_NODE && lastExtra) {
            extra.push_back(child);
        }
    }
    return extra;
}

const char16_t* const kBodyPresentation[] = {u"BACKGROUND", u"BGCOLOR", u"TEXT", u"LINK", u"VLINK", u"ALINK"};

}  // namespace

bool DomUtil::setThemeCssFile(CString& id, CString& href) {
    Document* document = getDocument();
    if (!document || id.IsEmpty() || href.IsEmpty()) return false;
    Element* head = document->getHEADElement(nullptr, true);
    Element* link = head ? createElementbyId(EID_LINK) : nullptr;
    if (!link) return false;
    link->setAttribute(u"ID", id.GetString());
    link->setAttribute(u"REL", u"stylesheet");
    link->setAttribute(u"HREF", href.GetString());
    head->appendChild(link);
    return true;
}

Element* DomUtil::copyHeadAttribute() {
    Document* document = getDocument();
    Element* head = document ? document->getHEADElement(nullptr, false) : nullptr;
    if (!head) return nullptr;
    Node* copy = copyNode(head, true, nullptr, nullptr);
    if (copy && copy->getNodeType() != Node::ELEMENT_NODE) {
        deleteNodes(copy);
        return nullptr;
    }
    return static_cast<Element*>(copy);
}

Element* DomUtil::copyBodyAttribute() {
    Document* document = getDocument();
    Element* body = document ? document->getBODYElement(nullptr, true) : nullptr;
    Element* copy = body ? createElementbyId(EID_BODY) : nullptr;
    if (!copy) return nullptr;
    for (const char16_t* name : kBodyPresentation) setOrRemoveAttr(copy, name, body->getAttribute(name));
    return copy;
}

CString DomUtil::readHtmlFromHead() {
    Document* document = getDocument();
    Element* head = document ? document->getHEADElement(nullptr, false) : nullptr;
    Element* scratch = head ? createElementbyId(EID_HEAD) : nullptr;
    if (!scratch) return CString();
    for (Node* node : extraHeadNodes(head)) {
        Node* copy = node->getNodeType() == Node::ELEMENT_NODE &&
                             static_cast<Element*>(node)->getElementID() == 0 && !node->hasChildNodes()
                         ? node->cloneNode(false)
                         : copyNode(node, true, nullptr, nullptr);
        if (copy) insertLastUt(copy, scratch, true);
    }
    CString markup;
    getSource(markup, scratch, false, false);
    deleteNodes(scratch);
    return markup;
}

CString DomUtil::writeHtmlToHead(CString& html, bool scriptsOnly) {
    Document* document = getDocument();
    if (html.IsEmpty() || !document) return CString();
    Element* head = document->getHEADElement(nullptr, true);
    if (!head) return CString();
    if (!scriptsOnly && head->hasChildNodes()) {
        // The old extra content gives way to the new.
        DocumentFragment* old = document->createDocumentFragment();
        for (Node* node : extraHeadNodes(head)) moveNodeParent(old, node, node, true);
        document->deleteNodes(old);
    }
    DocumentFragment* fragment = document->createDocumentFragment();
    createNodesUt(html.GetString(), unsigned(html.GetLength()), fragment);
    CString refused;
    std::vector<Node*> nodes;
    for (Node* node = fragment->getFirstChild(); node; node = node->getNextSibling()) nodes.push_back(node);
    for (Node* node : nodes) {
        if (head->canContain(node)) {
            if (!scriptsOnly || isScriptNode(node, false)) moveNodeParent(head, node, node, true);
            continue;
        }
        const CString tag = getTagString(node, false);
        if (tag.IsEmpty()) continue;
        if (!refused.IsEmpty()) refused += u",";
        refused += tag;
    }
    if (scriptsOnly) getSource(html, fragment, false, false);
    document->deleteNodes(fragment);
    return refused;
}
