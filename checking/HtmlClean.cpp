// The clean operations on a page's tree.
#include "checking/HtmlClean.h"

#include "checking/CheckText.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/dom/NodeList.h"

using zyndom::asElement;
using zyndom::idOf;

namespace {

// Line breaks that stand in for an unwrapped P after the node before it: none where the
// text already breaks (a P, a double BR), one after a single BR or a block that breaks by
// itself, two after text or inline content.
int breaksAfter(const Node* before) {
    // A P with nothing before it starts its parent's content, so no break is needed.
    if (!before) return 0;
    if (!before->isElement()) return 2;
    switch (idOf(before)) {
    // With BR BR before the P the answer is 0; with text and then one BR it is 1, which completes
    // the pair.
    case EID_BR: return idOf(before->getNonEmptyPreviousSibling()) == EID_BR ? 0 : 1;
    case EID_P: return 0;
    case EID_CENTER:
    case EID_TABLE: return 1;
    default: return 2;
    }
}

}  // namespace

CString CHtmlClean::getUsedStyleSelector(Document* doc, const CString& selectors) const {
    if (!doc) return CString();
    CString used;
    for (const CString& piece : splitPieces(selectors, u',')) {
        // Cut at the first dot: "TD.a.b" gives the tag "TD" and the class "a.b". Pieces without a
        // dot are left out of the answer.
        const int dot = piece.Find(u'.');
        if (dot < 0) continue;
        CString tag = piece.Left(dot);
        CString cls = piece.Mid(dot + 1);
        tag.Trim();
        cls.Trim();
        for (Node* n : doc->getElementsByTagName(tag)) {
            const Element* e = asElement(n);
            // The attribute is compared as a whole, so class="note big" does not count as a use of
            // "P.note".
            if (e && e->hasAttribute(u"class") && isSameTextNoCase(e->getAttribute(u"class"), cls)) {
                used += piece;
                used += u", ";
                // One matching element is enough; going on would list the piece once per element.
                break;
            }
        }
    }
    // Removes the separator left by the last piece: "P.a, TD.b, " becomes "P.a, TD.b".
    used.Trim(u", ");
    return used;
}

void CHtmlClean::deleteExternStyleSheets(Document* doc, bool alsoAlternate) {
    if (!doc) return;
    for (Node* n : doc->getFamilyElementsByID(EID_LINK)) {
        const CString rel = static_cast<Element*>(n)->getAttribute(u"rel");
        if (rel.IsEmpty()) continue;
        if (isSameTextNoCase(rel, u"stylesheet") || (alsoAlternate && isSameTextNoCase(rel, u"alternate stylesheet")))
            doc->deleteNodes(n);
    }
}

void CHtmlClean::deleteHeadStyle(Document* doc) {
    if (!doc) return;
    for (Node* n : doc->getFamilyElementsByID(EID_STYLE)) doc->deleteNodes(n);
}

CString CHtmlClean::deleteStyleStringByNameArray(CString style, CStringArray& names) {
    // Both sides are lower-cased because Find respects case. With the name "color", "COLOR:Red;
    // Margin:0" becomes "margin:0; ".
    style.MakeLower();
    CString kept;
    for (CString declaration : splitPieces(style, u';')) {
        declaration.Trim();
        if (declaration.IsEmpty()) continue;
        bool drop = false;
        for (int i = 0; i < names.GetSize() && !drop; ++i) {
            CString name = names[i];
            // A blank entry would be found in every declaration and wipe the whole style.
            if (name.IsEmpty()) continue;
            name.MakeLower();
            // The search covers the whole declaration, value included: the name "red" drops
            // "color:red" as well.
            drop = declaration.Find(name) >= 0;
        }
        if (drop) continue;
        kept += declaration;
        kept += u"; ";
    }
    return kept;
}

void CHtmlClean::deleteStyleFromNodeByNameArray(Node* node, CStringArray& names) {
    Element* e = asElement(node);
    if (!e || names.IsEmpty() || !e->hasAttribute(u"style")) return;
    const CString before = e->getAttribute(u"style");
    const CString after = deleteStyleStringByNameArray(before, names);
    if (after.IsEmpty())
        e->removeAttribute(u"style");
    else if (after != before)
        e->setAttribute(u"style", after);
}

void CHtmlClean::deleteStyleByNameArray(Document* doc, CStringArray& names) {
    if (!doc || names.IsEmpty()) return;
    // Only attributes change here, so the walk can safely continue from the node just handled.
    for (Node* n = doc->findNextNode(doc, doc, false, false); n; n = doc->findNextNode(n, doc, false, false))
        deleteStyleFromNodeByNameArray(n, names);
}

void CHtmlClean::deleteAttributesByNameArray(Document* doc, CStringArray& names) {
    if (!doc) return;
    for (Node* n = doc->findNextNode(doc, doc, false, false); n; n = doc->findNextNode(n, doc, false, false)) {
        Element* e = asElement(n);
        if (!e) continue;
        for (int i = 0; i < names.GetSize(); ++i)
            if (e->getAttributeNode(names[i])) e->removeAttribute(names[i]);
    }
}

void CHtmlClean::deleteAttributesByName(Document* doc, const CString& name) {
    CStringArray names;
    names.Add(name);
    deleteAttributesByNameArray(doc, names);
}

Node* CHtmlClean::deleteElement(Document* doc, Node* node) {
    if (!doc || !node) return nullptr;
    Node* parent = node->getParentNode();
    // A node outside a tree has no place for its content to take.
    if (!parent) return nullptr;

    if (isSameTextNoCase(node->getNodeName(), u"P")) {
        // These breaks go in front of the P and stay there when it is unwrapped. For text directly
        // before the P there are two.
        for (int i = breaksAfter(node->getNonEmptyPreviousSibling()); i > 0; --i)
            parent->insertBefore(doc->createDefElement(EID_BR), node);
        if (parent->getNonEmptyLastChild() != node) {
            // Read before the first append, which would give even an empty P a child. A P with
            // content gets two breaks, an empty one gets one.
            const bool hadContent = !node->hasNoChild();
            // Appended inside the P, so that the loop below moves them out behind the content. A P
            // that is the last non-empty child needs none.
            node->appendChild(doc->createDefElement(EID_BR));
            if (hadContent) node->appendChild(doc->createDefElement(EID_BR));
        }
    }

    // Moves on with each child to keep their order: x goes behind the node, y behind x. Inserting
    // every child directly behind the node would reverse them.
    Node* after = node;
    for (Node* child : node->removeChildNodes()) {
        parent->insertAfter(child, after);
        after = child;
    }
    // Deleted last, since the first child is placed relative to it. The parent is answered so that
    // a walk has a node still in the tree to go on from.
    doc->deleteNodes(node);
    return parent;
}

void CHtmlClean::deleteElementsByName(Document* doc, const CString& name) {
    CStringArray names;
    names.Add(name);
    deleteElementsByNameArray(doc, names);
}

void CHtmlClean::deleteElementsByNameArray(Document* doc, CStringArray& names) {
    if (!doc || names.IsEmpty()) return;
    for (Node* n = doc->findNextNode(doc, doc, false, false); n; n = doc->findNextNode(n, doc, false, false)) {
        // After an unwrap the walk goes on from the parent, passing the moved content again,
        // so that nested elements of the name are unwrapped too.
        for (int i = 0; i < names.GetSize() && n && n->isElement(); ++i)
            if (isSameTextNoCase(n->getNodeName(), names[i])) n = deleteElement(doc, n);
        if (!n) return;
    }
}
