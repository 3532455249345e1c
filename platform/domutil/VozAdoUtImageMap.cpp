/*
 * Finds MAP elements by name, adds missing ones, proposes free names and gathers a map's AREA
 * elements. Name look-ups meet in findMap, which compares the cleaned request with each
 * candidate's own name. getMapElement changes the tree only after that search fails, and
 * CheckMapname repeats the search until a name is free.
 */
#include "platform/domutil/VozAdoUtImageMap.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtStatic.h"

namespace {
using S = DomUtStatic;

std::u16string mapName(const Element* map) {
    std::u16string name = map->getAttribute(u"NAME");
    return name.empty() ? map->getAttribute(u"ID") : name;
}

std::u16string bareName(const CString& name) {
    std::u16string n = S::trimBlanks(name.str());
    // Trimming comes first, so " #nav " gives "nav". Only one "#" goes; a lone "#" leaves an empty
    // name, which findMap answers with null.
    if (!n.empty() && n.front() == u'#') n.erase(0, 1);
    return n;
}
}  // namespace

Element* CVozAdoUtImageMap::findMap(const Node* root, const CString& name) const {
    std::u16string wanted = bareName(name);
    if (!root || wanted.empty()) return nullptr;
    return S::findFirst(root, [&](const Element* e) {
        return e->getElementID() == EID_MAP && S::equalsNoCase(mapName(e), wanted);
    });
}

Element* CVozAdoUtImageMap::getMapElement(const CString& name, bool create, Node* start) const {
    Document* doc = doc_;
    if (start) {
        doc = start->getNodeType() == Node::DOCUMENT_NODE ? static_cast<Document*>(start) : start->getOwnerDocument();
    }
    if (!doc) return nullptr;
    if (Element* map = findMap(doc, name)) return map;
    std::u16string wanted = bareName(name);
    // A start node from another document has that document searched, but a MAP is made only in
    // doc_.
    if (!create || wanted.empty() || doc != doc_) return nullptr;

    Element* map = doc->createDefElement(EID_MAP);
    if (!map) return nullptr;
    map->setAttribute(doc->isWellFormed() ? u"name" : u"NAME", wanted);
    bool placed = false;
    if (start && start->isElement()) {
        Node* parent = start->getParentNode();
        if (parent && parent->getNodeType() == Node::ELEMENT_NODE && parent->canContain(map))
            placed = parent->insertAfter(map, start) != nullptr;
    }
    // Reached without a start element, or when its parent cannot take the MAP or the insertion
    // fails.
    if (!placed) {
        if (Element* body = doc->getBODYElement(nullptr, true)) placed = body->appendChild(map) != nullptr;
    }
    if (!placed) {
        doc->deleteNodes(map);
        return nullptr;
    }
    return map;
}

bool CVozAdoUtImageMap::FindMapname(const CString& name) const { return findMap(doc_, name) != nullptr; }

CString CVozAdoUtImageMap::CheckMapname(const CString& proposal) const {
    std::u16string base = bareName(proposal);
    if (base.empty()) base = u"map";
    if (!FindMapname(CString(base))) return CString(base);
    // With "nav" and "nav_1" taken, n = 2 gives "nav_2". The loop ends because a page holds
    // finitely many MAPs.
    for (int n = 1;; ++n) {
        CString candidate;
        candidate.Format(u"%s_%d", base, n);
        if (!FindMapname(candidate)) return candidate;
    }
}

int CVozAdoUtImageMap::getAllAreaElement(Element* map, CTypedPtrArray<CPtrArray, Element*>& out) const {
    out.RemoveAll();
    if (!map || map->getElementID() != EID_MAP) return 0;
    S::collect(map, [](const Element* e) { return e->getElementID() == EID_AREA; }, out);
    return out.GetSize();
}
