// DomUtil: collectors and small tree edits.
#include "editing/DomUtil.h"

#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/VozAdoUtImageMap.h"
#include "platform/scriptdata/CZynScrSlideShowData.h"

namespace {

using zyndom::asElement;

// Keeps the null entries and those the test accepts, in order.
template <typename Keep>
int filterList(ZynElementArray& list, Keep keep) {
    auto& v = list.vector();
    // The null test comes first, so the predicate never sees a null entry. Nulls that stay are
    // part of the count the collectors return.
    std::erase_if(v, [&](Element* e) { return e && !keep(e); });
    return list.GetSize();
}

// Goes by the first two letters of the name in either case, so "onclick" and "ONLOAD" both match;
// the value is not looked at.
bool hasEventAttribute(const Element* element) {
    for (Attr* attr : element->getAttrNodes()) {
        if (!attr) continue;
        const std::u16string name = attr->getName();
        if (name.size() >= 2 && (name[0] == u'o' || name[0] == u'O') && (name[1] == u'n' || name[1] == u'N'))
            return true;
    }
    return false;
}

}  // namespace

// ---- collectors ----------------------------------------------------------------------------

int DomUtil::getHiddenInput(ZynElementArray& list, Element* under) const {
    getElementByTagId(list, EID_INPUT, false, under);
    return filterList(list, [&](Element* e) { return isHiddenInput(e); });
}

int DomUtil::getAdvancedAttrElement(ZynElementArray& list, Node* node) const {
    list.RemoveAll();
    // A null node means the whole page. With no document either, node stays null and the walk
    // leaves the list empty.
    if (!node) {
        Document* document = getDocument();
        node = document ? document->getDocumentElement() : nullptr;
    }
    _getAdvancedAttrElement(list, node);
    return list.GetSize();
}

void DomUtil::_getAdvancedAttrElement(ZynElementArray& list, Node* node) const {
    // Elements only, in document order, without descending into other nodes; iterative so
    // that any depth of nesting is safe.
    Element* root = asElement(node);
    if (!root) return;
    for (Node* n = root; n;) {
        // The cast holds because n starts as an element and is only ever replaced by a node that
        // passed isElement().
        Element* e = static_cast<Element*>(n);
        if (hasEventAttribute(e)) list.Add(e);
        Node* next = nullptr;
        for (Node* c = e->getFirstChild(); c && !next; c = c->getNextSibling())
            if (c->isElement()) next = c;
        // With no element child, climb until some level has a later element sibling. For a DIV
        // root holding P(B) and UL, B leads up to P and across to UL; after UL the climb reaches
        // the root and the walk ends. Stopping there keeps the root's own siblings out.
        for (Node* up = e; !next && up != root; up = up->getParentNode()) {
            for (Node* s = up->getNextSibling(); s && !next; s = s->getNextSibling())
                if (s->isElement()) next = s;
        }
        n = next;
    }
}

int DomUtil::getSlideShowDiv(ZynElementArray& list, Node* node) const {
    // The DIV given is looked at too: deleting a slide-show DIV itself must take its script
    // along, or the page keeps a call for a DIV it no longer has.
    static const int kDiv[] = {EID_DIV};
    getElementByTagIdEx(list, kDiv, 1, true, node);
    if (list.GetSize() == 0) return 0;
    // One data object serves every DIV tested, and it is built only when there is a DIV to test.
    CZynScrSlideShowData data(getDocument());
    return filterList(list, [&](Element* e) { return isSlideShowDiv(e, &data); });
}

int DomUtil::getVfxDiv(ZynElementArray& list, Node* node) const {
    getElementByTagId(list, EID_DIV, true, node);
    return filterList(list, [&](Element* e) { return isLayoutDiv(e); });
}

int DomUtil::getRollOverImage(ZynElementArray& list, Node* node) const {
    getElementByTagId(list, EID_IMG, true, node);
    return filterList(list, [](Element* e) { return e->isRollOver(); });
}

int DomUtil::getAllAreaElement(Element* map, ZynElementArray& list) const {
    return CVozAdoUtImageMap(getDocument()).getAllAreaElement(map, list);
}

// ---- small tree edits ----------------------------------------------------------------------

bool DomUtil::deleteEmptyLink(Node* node) {
    // Removes at most one link per call, possibly the given node itself, and returns at once
    // because the walk cannot go on from a deleted node. To clear them all, call again until it
    // returns false. A link holding even a blank text node counts as filled.
    if (!node) return false;
    for (Node* n = node; n; n = n->nextInTree(node)) {
        Element* e = asElement(n);
        if (!e || e->getElementID() != EID_A) continue;
        if (e->hasChildNodes() || e->hasAttribute(u"name") || e->isRollOver()) continue;
        deleteNodes(e);
        return true;
    }
    return false;
}

bool DomUtil::removeEmptyAttributeElement(Node* node) {
    bool removed = false;
    for (Node* n = node; n;) {
        // Read before the deletion, which may take n out of the tree; the climb then goes on from
        // here.
        Node* parent = n->getParentNode();
        if (Element* e = asElement(n)) {
            const int id = e->getElementID();
            if (id == EID_BODY || id == EID_HEAD) break;
            if ((id == EID_A || id == EID_FONT) && !hasAttributes(e))
                removed = deleteOnlySpecifiedNode(e, false) || removed;
        }
        n = parent;
    }
    return removed;
}

void DomUtil::deleteLogicalElements(Node* root, bool includeRoot, const int* ids, int count) {
    if (!root) return;
    ZynElementArray list;
    // Gathered in full before anything is deleted, so the edits cannot disturb the search.
    gatherLogicalElements(list, *root, ids, count);
    for (Element* e : list) {
        // An element without a parent, whether detached by an earlier deletion or a root standing
        // alone, is left as it is.
        if (!e || !e->getParentNode()) continue;
        if (e == root && !includeRoot) continue;
        deleteOnlySpecifiedNode(e, false);
    }
}

void DomUtil::copyAdvancedAttribute(Element* from, Element* to) {
    // The identifying and event attributes that a replacing element takes over.
    static const char16_t* const kNames[] = {
        u"id",          u"class",       u"onload",     u"onunload",    u"onclick",
        u"ondblclk",    u"onmousedown", u"onmouseup",  u"onmouseover", u"onmousemove",
        u"onmouseout",  u"onfocus",     u"onblur",     u"onkeypress",  u"onkeydown",
        u"onkeyup",     u"onsubmit",    u"onreset",    u"onselect",    u"onchange",
        // The double-click handler under its real name: the short spelling above names no
        // attribute a browser knows and is kept only for pages that carry it.
        u"ondblclick"};
    if (!from || !to || from == to) return;
    for (const char16_t* name : kNames) {
        std::u16string value = from->getAttribute(name);
        // An empty value is skipped, so the target keeps its own; a filled one overwrites it. The
        // source keeps its attributes, so both elements carry the same id while both exist.
        if (!value.empty()) to->setAttribute(name, value);
    }
}

bool DomUtil::setIndentation(Element* element, const std::u16string& indent) {
    if (!element) return false;
    if (indent.empty()) return true;
    Node* previous = element->getPreviousSibling();
    Node* next = element->getNextSibling();
    Element* parent = element->getParentElement();
    // Both sides are decided before any text goes in. An only child gets indentation before it, if
    // its parent has a start tag, and after it; next to an existing text node nothing is added on
    // that side.
    const bool before = (previous && previous->isElement()) ||
                        (!previous && parent && parent->hasStartTag());
    const bool after = !next || next->isElement();
    if (before) {
        if (Text* text = createTextNodeUt(indent, true)) {
            // Text that could not be inserted belongs to no tree, so it is deleted here.
            if (!insertBeforeUt(text, element, nullptr, true)) deleteNodes(text);
        }
    }
    if (after && element->getParentNode()) {
        if (Text* text = createTextNodeUt(indent, true)) {
            if (!insertAfterUt(text, element, nullptr, true)) deleteNodes(text);
        }
    }
    return true;
}

DocumentFragment* DomUtil::createSubTree(const char16_t* html, unsigned length) const {
    Document* document = getDocument();
    if (!document) return nullptr;
    DocumentFragment* fragment = document->createDocumentFragment();
    if (!fragment) return nullptr;
    // Null or empty HTML still yields a fragment, just an empty one; null is returned only when
    // the document or fragment is lacking.
    if (html && length) createNodesUt(html, length, fragment);
    return fragment;
}

// The qualified name is needed: an unqualified call would choose this same function and recurse
// without end.
Element* DomUtil::createSubTree(int elementId) const { return DomUtBase::createSubTree(elementId); }
