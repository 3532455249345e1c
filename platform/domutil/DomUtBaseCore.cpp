/*
 * Answers questions about a DOM tree and makes small changes to it: finding neighbours and
 * enclosing elements, judging element kinds, comparing and copying attributes, giving the source
 * of single nodes and inserting nodes. The upward tag searches share climb, while the sideways
 * ones test siblings and look inside them with firstInSubtree and lastInSubtree. Kinds come from
 * the flags of the element table; attribute declarations come from the element's own type, with
 * the HTML document type as the fallback. The insert methods settle parent and neighbour first and
 * leave the rules of a legal move to insertAt. Nothing is remembered between calls, so the methods
 * need no particular order.
 */
#include "platform/domutil/DomUtBaseCore.h"

#include "platform/dom/Attr.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/domutil/DomUtBaseText.h"

#include <algorithm>

using namespace zyn_dub;

// ---- text helpers shared by the base's sources ----------------------------------------------

std::u16string zyn_dub::upper(std::u16string_view s) {
    std::u16string out(s);
    // Characters are mapped one for one, so the length and the positions in the string stay the
    // same.
    for (auto& c : out) c = zynToUpper(c);
    return out;
}

size_t zyn_dub::findText(std::u16string_view hay, std::u16string_view needle, size_t from,
                         bool ignoreCase) {
    // The order of the tests matters: from is known to be within hay before it is subtracted, so
    // the unsigned difference cannot wrap. With 5 characters, from 3 and a needle of 3, only 2 are
    // left and the answer is npos. An empty needle is not found anywhere.
    if (needle.empty() || from > hay.size() || needle.size() > hay.size() - from)
        return std::u16string_view::npos;
    if (!ignoreCase) return hay.find(needle, from);
    // The bound includes the last position at which the needle still fits, so a match at the very
    // end of hay is found.
    for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
        if (equalsNoCase(hay.substr(i, needle.size()), needle)) return i;
    }
    return std::u16string_view::npos;
}

namespace {

// The declaration of an element in its page's document type, else in the DOM's own type.
const ElementType* declarationOf(const Element* e) {
    // The type known to the element itself wins. The HTML type is asked by tag name when there is
    // none, and the result is null if that does not know the tag either.
    if (const ElementType* t = e->getElementType()) return t;
    if (DocumentType* html = zynFindDocumentType(u"HTML")) return html->getElementType(e->getTagName());
    return nullptr;
}

// Walks up from the node (itself with includeSelf) and answers the nearest, or with
// `outermost` the farthest, element whose kind is listed; with `stopAtUnbreakable` the walk
// gives up at an element that cannot be broken.
Element* climb(Node* node, const int* ids, int count, bool includeSelf, bool outermost,
               bool stopAtUnbreakable) {
    if (!node) return nullptr;
    Element* found = nullptr;
    for (Node* n = includeSelf ? node : node->getParentNode(); n; n = n->getParentNode()) {
        Element* e = asElement(n);
        if (!e) continue;
        // The extra test of ids and count keeps an empty list from matching here, whatever
        // idInList answers for one.
        if (idInList(e->getElementID(), ids, count) && ids && count > 0) {
            if (!outermost) return e;
            found = e;
        }
        // Tested after the match, so an unbreakable element that is itself listed is still found.
        // Looking for B from a text in a LABEL inside B gives null, because LABEL ends the walk
        // first; looking for LABEL finds it. An outermost search answers the farthest match below
        // the barrier.
        if (stopAtUnbreakable && !DomUtBaseCore::canElementBreak(e)) return outermost ? found : nullptr;
    }
    return found;
}

// The first listed element in the subtree of `root` (root excluded), document order.
Element* firstInSubtree(Node* root, const int* ids, int count) {
    // nextInTree gets root as its limit, so the walk ends with the subtree and does not run on
    // into what follows root.
    for (Node* n = root->getFirstChild(); n; n = n->nextInTree(root)) {
        if (Element* e = asElement(n))
            if (idInList(e->getElementID(), ids, count)) return e;
    }
    return nullptr;
}

// The last listed element in the subtree of `root` (root excluded), document order.
Element* lastInSubtree(Node* root, const int* ids, int count) {
    Element* last = nullptr;
    // Goes through the whole subtree and keeps overwriting the match, so the one left over is the
    // last in document order.
    for (Node* n = root->getFirstChild(); n; n = n->nextInTree(root)) {
        if (Element* e = asElement(n))
            if (idInList(e->getElementID(), ids, count)) last = e;
    }
    return last;
}

bool insertAt(Node* node, Node* parent, Node* before, bool force) {
    // The checks on the tree itself hold even with force: no node into itself, no document as a
    // child, no ancestor into its own descendant, and before has to be a child of parent.
    if (!node || !parent || node == parent) return false;
    if (node->getNodeType() == Node::DOCUMENT_NODE) return false;
    if (node->isAncestorOf(parent)) return false;
    if (before && before->getParentNode() != parent) return false;
    // force lifts this one rule, whether parent may contain such a node. Moves that accept a
    // passing misfit, such as those in restructCorrectTreeEx, rely on it.
    if (!force && !parent->canContain(node)) return false;
    // A null before appends at the end. A node that already has a place in the tree is moved, not
    // copied.
    return parent->insertBefore(node, before) != nullptr;
}

}  // namespace

// ---- positions among siblings --------------------------------------------------------------

Node* DomUtBaseCore::getNthNode(Node* parent, int index, bool clampToLast) {
    // A negative index gives null even when clamping is asked for; clamping works at the far end
    // alone. With three children, index 5 gives the third one, or null without clampToLast.
    if (!parent || index < 0 || !parent->hasChildNodes()) return nullptr;
    if (Node* n = parent->getChildNode(index)) return n;
    return clampToLast ? parent->getLastChild() : nullptr;
}

int DomUtBaseCore::getPosFromNode(const Node* node) { return node ? node->getChildIndex() : -1; }

Node* DomUtBaseCore::getNextNode(Node* node, int nodeType) {
    if (!node) return nullptr;
    // The type 0 accepts a node of whatever type. The search stays among the siblings and does not
    // include node itself.
    for (Node* n = node->getNextSibling(); n; n = n->getNextSibling())
        if (nodeType == 0 || n->getNodeType() == nodeType) return n;
    return nullptr;
}

Node* DomUtBaseCore::getPreviousNode(Node* node, int nodeType) {
    if (!node) return nullptr;
    for (Node* n = node->getPreviousSibling(); n; n = n->getPreviousSibling())
        if (nodeType == 0 || n->getNodeType() == nodeType) return n;
    return nullptr;
}

Node* DomUtBaseCore::getNextNodeEx(Node* node, const int* types, int count) {
    if (!node) return nullptr;
    for (Node* n = node->getNextSibling(); n; n = n->getNextSibling())
        if (typeInList(n->getNodeType(), types, count)) return n;
    return nullptr;
}

Node* DomUtBaseCore::getPreviousNodeEx(Node* node, const int* types, int count) {
    if (!node) return nullptr;
    for (Node* n = node->getPreviousSibling(); n; n = n->getPreviousSibling())
        if (typeInList(n->getNodeType(), types, count)) return n;
    return nullptr;
}

Element* DomUtBaseCore::getNextElement(Node* node) {
    return asElement(getNextNode(node, Node::ELEMENT_NODE));
}

Element* DomUtBaseCore::getPreviousElement(Node* node) {
    return asElement(getPreviousNode(node, Node::ELEMENT_NODE));
}

Node* DomUtBaseCore::getLastSibling(Node* node) {
    if (!node) return nullptr;
    // A node without a parent is its own last sibling. The answer can also be node itself when it
    // is the last child.
    Node* parent = node->getParentNode();
    return parent ? parent->getLastChild() : node;
}

Node* DomUtBaseCore::getFirstSibling(Node* node) {
    if (!node) return nullptr;
    Node* parent = node->getParentNode();
    return parent ? parent->getFirstChild() : node;
}

bool DomUtBaseCore::isSibling(const Node* a, const Node* b) {
    // Two nodes without parents do not count as siblings, although their parents compare equal as
    // null. A node with a parent counts as its own sibling.
    return a && b && a->getParentNode() && a->getParentNode() == b->getParentNode();
}

bool DomUtBaseCore::_isNextNode(const Node* node, const Node* next) {
    if (!node || !next || node == next) return false;
    // Goes by the next sibling that is not empty, so next may stand further on when just empty
    // nodes lie between.
    return node->getNonEmptyNextSibling() == next;
}

bool DomUtBaseCore::isParentNode(const Node* node, const Node* parent) {
    if (!node || !parent) return false;
    // A node counts as its own parent here. Callers such as copyNodeTree use this to accept the
    // limit element itself, so a strict test has to rule out equality separately.
    return node == parent || parent->isAncestorOf(node);
}

// ---- searches up and across ------------------------------------------------------------------

Element* DomUtBaseCore::isTagExist(int elementId, Node* node, bool includeSelf) {
    // The single id serves as a list of one. This search walks through unbreakable elements; the
    // IgnoreBreak forms stop at them unless ignoreBreak is true.
    return climb(node, &elementId, 1, includeSelf, false, false);
}

Element* DomUtBaseCore::isTagExistEx(const int* ids, int count, Node* node, bool includeSelf,
                                     bool outermost) {
    return climb(node, ids, count, includeSelf, outermost, false);
}

Element* DomUtBaseCore::isTagExistIgnoreBreak(int elementId, Node* node, bool includeSelf,
                                              bool ignoreBreak) {
    // The flag is turned round on the way: ignoreBreak false makes climb give up at the first
    // element that canElementBreak refuses.
    return climb(node, &elementId, 1, includeSelf, false, !ignoreBreak);
}

Element* DomUtBaseCore::isTagExistExIgnoreBreak(const int* ids, int count, Node* node,
                                                bool includeSelf, bool outermost,
                                                bool ignoreBreak) {
    return climb(node, ids, count, includeSelf, outermost, !ignoreBreak);
}

Element* DomUtBaseCore::getNextTag(Node* node, int elementId) {
    return getNextTagEx(node, &elementId, 1, false);
}

Element* DomUtBaseCore::getPreviousTag(Node* node, int elementId) {
    return getPreviousTagEx(node, &elementId, 1, false);
}

Element* DomUtBaseCore::getNextTagEx(Node* node, const int* ids, int count, bool siblingsOnly) {
    if (!node) return nullptr;
    // The content of node comes first, then the later siblings with their content. The search does
    // not climb, so null means nothing was found below this parent, though a match may follow
    // further on in the page.
    if (!siblingsOnly)
        if (Element* e = firstInSubtree(node, ids, count)) return e;
    for (Node* s = node->getNextSibling(); s; s = s->getNextSibling()) {
        if (Element* e = asElement(s)) {
            // The sibling is tested before its content, which is document order going forward.
            if (idInList(e->getElementID(), ids, count)) return e;
            if (!siblingsOnly)
                if (Element* inner = firstInSubtree(e, ids, count)) return inner;
        }
    }
    return nullptr;
}

Element* DomUtBaseCore::getPreviousTagEx(Node* node, const int* ids, int count, bool siblingsOnly) {
    if (!node) return nullptr;
    // The content of node is not searched, since it lies after the start of node and not before
    // it.
    for (Node* s = node->getPreviousSibling(); s; s = s->getPreviousSibling()) {
        if (Element* e = asElement(s)) {
            // Going backward the sibling is tested before its content too. For a listed DIV that
            // holds another DIV, the outer one is the answer.
            if (idInList(e->getElementID(), ids, count)) return e;
            if (!siblingsOnly)
                if (Element* inner = lastInSubtree(e, ids, count)) return inner;
        }
    }
    return nullptr;
}

int DomUtBaseCore::getAllParentElement(ZynElementArray& list, Node* node, bool includeSelf) {
    return getAllParentElementEx(list, node, nullptr, 0, includeSelf);
}

int DomUtBaseCore::getAllParentElementEx(ZynElementArray& list, Node* node, const int* ids,
                                         int count, bool includeSelf) {
    // The list is emptied first, so results of an earlier call do not mix in, and a null node
    // leaves it empty. The elements are added from the nearest outwards.
    list.RemoveAll();
    if (!node) return 0;
    for (Node* n = includeSelf ? node : node->getParentNode(); n; n = n->getParentNode()) {
        Element* e = asElement(n);
        if (e && idInList(e->getElementID(), ids, count)) list.Add(e);
    }
    return list.GetSize();
}

// ---- kinds ----------------------------------------------------------------------------------

bool DomUtBaseCore::isLogicalElement(int elementId) {
    // One of the three text attribute classes is enough. formattingAbove relies on this test to
    // decide which elements are copied around moved text.
    return (zynElementTypeClass(elementId) &
            (ELEMTYPE_TEXT_ATTRIBUTE | ELEMTYPE_TEXT_ATTRIBUTE_EX | ELEMTYPE_TEXT_LGC_ATTRIBUTE)) != 0;
}

bool DomUtBaseCore::isNoWrapType(const Node* node, bool withOpaque) {
    const Element* e = asElement(node);
    if (!e) return false;
    int id = e->getElementID();
    // Ruled out before the groups are looked at, so a rule or a line break answers false whatever
    // its group.
    if (id == EID_HR || id == EID_BR) return false;
    unsigned group = zynElementGroup(id);
    if (group & ELEMGROUP_REPLACED) return true;
    // Opaque elements count on request, but not those that belong to the page structure.
    if (withOpaque && (group & ELEMGROUP_OPAQUE) && !(group & ELEMGROUP_STRUCTURE)) return true;
    return false;
}

bool DomUtBaseCore::canElementBreak(const Element* element) {
    if (!element) return false;
    int id = element->getElementID();
    // Has to come before the table lookups, which go by id and cannot tell unknown tags apart.
    if (id == 0) return true;  // an unknown tag is an ordinary container
    unsigned type = zynElementTypeClass(id);
    unsigned group = zynElementGroup(id);
    if (type & (ELEMTYPE_STRUCTURE | ELEMTYPE_TABLE | ELEMTYPE_FRAME)) return false;
    if (group & (ELEMGROUP_STRUCTURE | ELEMGROUP_REPLACED | ELEMGROUP_OPAQUE)) return false;
    // An element without content has nothing to divide between two halves.
    if (element->isEmptyElement()) return false;
    // These would be doubled by a break, not merely divided: a broken FORM would leave two forms,
    // each with a part of the fields.
    switch (id) {
    case EID_FORM:
    case EID_FIELDSET:
    case EID_OPTGROUP:
    case EID_OPTION:
    case EID_LEGEND:
    case EID_LABEL:
        return false;
    default:
        break;
    }
    return !zynElementHasFlag(id, EFLAG_SERVER_SCRIPT | EFLAG_DYNAMIC);
}

bool DomUtBaseCore::canRemoveElement(const Element* element) {
    if (!element) return false;
    Node* parent = element->getParentNode();
    // An element directly below the document, such as the root, has to stay, and so does one that
    // is not in a tree.
    if (!parent || parent->getNodeType() == Node::DOCUMENT_NODE) return false;
    if (zynElementGroup(element->getElementID()) & ELEMGROUP_STRUCTURE) return false;
    // Removing an element hands its children to the parent, so each child has to be allowed there.
    // An element without children passes this test.
    for (Node* k = element->getFirstChild(); k; k = k->getNextSibling())
        if (!parent->canContain(k)) return false;
    return true;
}

bool DomUtBaseCore::isScriptNode(const Node* node, bool withServer) {
    const Element* e = asElement(node);
    if (!e) return false;
    int id = e->getElementID();
    // SCRIPT counts with or without withServer. NOSCRIPT and the server script elements count when
    // the flag is set.
    if (id == EID_SCRIPT) return true;
    if (!withServer) return false;
    return id == EID_NOSCRIPT || zynElementHasFlag(id, EFLAG_SERVER_SCRIPT) || e->isServerScriptElement();
}

bool DomUtBaseCore::isJspDeclaration(const Node* node) {
    if (!node) return false;
    if (const Element* e = asElement(node))
        return e->getElementID() == EID_SRV_DECLARATION || e->getElementID() == EID_JSP_DECLARATION;
    if (node->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE ||
        node->getNodeType() == Node::COMMENT_NODE) {
        std::u16string v = node->getNodeValue();
        size_t i = v.find_first_not_of(u" \t\r\n");
        // Leading blanks are skipped before the opening characters are compared. The test for npos
        // has to come first, because compare throws when its position lies beyond the string, as
        // it would for a blank value.
        return i != std::u16string::npos && v.compare(i, 3, u"<%!") == 0;
    }
    return false;
}

// ---- attributes -------------------------------------------------------------------------------

bool DomUtBaseCore::hasAttributes(const Element* element) {
    return element && element->hasAttributes();
}

bool DomUtBaseCore::isSameAttribute(const Element* a, const Element* b) {
    if (!a || !b) return false;
    // With equal counts it is enough to look up the attributes of a in b: names are unique within
    // an element, so nothing extra can be left in b. The order of the attributes plays no part,
    // and values must match exactly.
    if (a->getAttributeCount() != b->getAttributeCount()) return false;
    for (Attr* attr : a->getAttrNodes()) {
        Attr* other = b->getAttributeNode(attr->getName());
        if (!other || other->getValue() != attr->getValue()) return false;
    }
    return true;
}

bool DomUtBaseCore::copyAttribute(const Element* from, Element* to, bool clearFirst, bool overwrite) {
    // Copying an element onto itself is refused, because clearFirst would delete the attributes
    // before they could be read.
    if (!from || !to || from == to) return false;
    bool changed = false;
    if (clearFirst && to->hasAttributes()) {
        to->removeAllAttributes();
        changed = true;
    }
    // Each copied as it is written (its references, and each place's code of a character
    // the page's charset holds at two), so that the copy is saved as the original is.
    for (const Attr* attr : from->getAttrNodes()) {
        if (to->hasAttribute(attr->getName())) {
            // An attribute that is already there stays as it is without overwrite, or when its
            // value is the same. The result then remains false unless something else changed.
            if (!overwrite || to->getAttribute(attr->getName()) == attr->getValue()) continue;
        }
        to->setAttributeAsWritten(*attr);
        changed = true;
    }
    return changed;
}

bool DomUtBaseCore::removeAttribute(const Element* model, Element* to) {
    if (!model || !to) return false;
    bool changed = false;
    // The names are copied before anything is removed, so the loop does not depend on attributes
    // that may be going away. The values in the model play no part.
    std::vector<std::u16string> names;
    for (Attr* attr : model->getAttrNodes()) names.push_back(attr->getName());
    for (const auto& name : names) {
        if (to->hasAttribute(name)) {
            to->removeAttribute(name);
            changed = true;
        }
    }
    return changed;
}

bool DomUtBaseCore::setOrRemoveAttr(Element* element, const std::u16string& name,
                                    const std::u16string& value) {
    if (!element || name.empty()) return false;
    // An empty value means removal, so this method cannot write an attribute with an empty value.
    // An unchanged value is not written again. True says that the arguments were usable, not that
    // something changed.
    if (value.empty()) {
        if (element->hasAttribute(name)) element->removeAttribute(name);
    } else if (!element->hasAttribute(name) || element->getAttribute(name) != value) {
        element->setAttribute(name, value);
    }
    return true;
}

bool DomUtBaseCore::isAttributeDefined(const Element* element, const std::u16string& name) {
    if (!element || name.empty()) return false;
    const ElementType* type = declarationOf(element);
    // Without a declaration, an attribute passes on an unknown element, because nothing is known
    // against it. An element that has an entry in the element table but no declaration answers
    // false.
    if (!type) return element->getElementID() == 0 || !zynElementInfo(element->getElementID());
    return type->getAttrType(name) != nullptr;
}

std::vector<std::u16string> DomUtBaseCore::getAllAttributeName(const Element* element, bool upperCase) {
    std::vector<std::u16string> out;
    if (!element) return out;
    for (Attr* attr : element->getAttrNodes())
        out.push_back(upperCase ? upper(attr->getName()) : attr->getName());
    return out;
}

std::vector<std::u16string> DomUtBaseCore::getAllAttributeName(const DocumentType* dtd,
                                                               const Element* element) {
    std::vector<std::u16string> out;
    if (!element) return out;
    // Unlike the other overload, this one lists the names the document type declares for the tag,
    // not those the element carries. Without a document type given, the HTML one is used.
    if (!dtd) dtd = zynFindDocumentType(u"HTML");
    if (!dtd) return out;
    const ElementType* type = dtd->getElementType(element->getTagName());
    if (!type) return out;
    for (const AttrType* attr : type->getAttrTypeList()) out.push_back(attr->getName());
    return out;
}

std::vector<Attr*> DomUtBaseCore::getAllAttributes(const Element* element) {
    return element ? element->getAttrNodes() : std::vector<Attr*>();
}

bool DomUtBaseCore::isEmptyAttrValue(const Element* element, const std::u16string& attrName,
                                     const std::u16string& value) {
    if (!element || attrName.empty()) return false;
    bool boolean = false;
    if (const ElementType* type = declarationOf(element)) {
        if (const AttrType* attr = type->getAttrType(attrName)) boolean = attr->isBooleanType();
    }
    // The list is also consulted when the attribute is declared but not as boolean, so a name
    // found here counts as boolean either way.
    if (!boolean) {
        // Boolean attributes of elements the document type does not declare.
        static const char16_t* const kBoolean[] = {
            u"CHECKED", u"SELECTED", u"DISABLED", u"READONLY", u"MULTIPLE", u"NOWRAP",
            u"NOSHADE", u"COMPACT", u"ISMAP", u"DECLARE", u"DEFER", u"NORESIZE", u"NOHREF"};
        for (const char16_t* b : kBoolean)
            if (equalsNoCase(attrName, b)) boolean = true;
    }
    // True for the two short ways to write a boolean attribute, no value or its own name in either
    // case. For CHECKED, an empty value and "checked" pass, while "1" does not.
    return boolean && (value.empty() || equalsNoCase(value, attrName));
}

// ---- markup pieces --------------------------------------------------------------------------

CString DomUtBaseCore::getTagString(const Node* node, bool endTag) {
    if (!node) return CString();
    switch (node->getNodeType()) {
    case Node::ELEMENT_NODE: {
        const Element* e = static_cast<const Element*>(node);
        // An element has separate start and end pieces, and a tag that is absent gives an empty
        // string. The other kinds give their whole source as the start and nothing as the end, so
        // writing start, children and end puts out their source once.
        if (endTag) return e->hasEndTag() ? CString(e->getEndSource()) : CString();
        return e->hasStartTag() ? CString(e->getStartSource()) : CString();
    }
    case Node::TEXT_NODE:
        return endTag ? CString() : CString(static_cast<const Text*>(node)->getSource());
    case Node::COMMENT_NODE:
        return endTag ? CString() : CString(static_cast<const Comment*>(node)->getSource());
    case Node::CDATA_SECTION_NODE:
        return endTag ? CString() : CString(static_cast<const CDATASection*>(node)->getSource());
    case Node::PROCESSING_INSTRUCTION_NODE:
        return endTag ? CString()
                      : CString(static_cast<const ProcessingInstruction*>(node)->getSource());
    case Node::DOCUMENT_TYPE_NODE:
        return endTag ? CString() : CString(static_cast<const DocumentTypeNode*>(node)->getSource());
    default:
        return CString();
    }
}

CString DomUtBaseCore::getScriptData(const Element* script) {
    if (!script) return CString();
    return CString(script->getCDATA());
}

// ---- plain insertions ---------------------------------------------------------------------------

bool DomUtBaseCore::insertBeforeUt(Node* node, Node* reference, Node* parent, bool force) {
    if (!node || !reference) return false;
    if (!parent) parent = reference->getParentNode();
    // A node asked to go before itself is already in place, so the tree is left alone. The answer
    // is still false if parent is not where it stands.
    if (node == reference) return reference->getParentNode() == parent && parent;
    return insertAt(node, parent, reference, force);
}

bool DomUtBaseCore::insertAfterUt(Node* node, Node* reference, Node* parent, bool force) {
    if (!node || !reference) return false;
    if (!parent) parent = reference->getParentNode();
    // Checked here because insertAt cannot do it: when reference is the last child, before is null
    // and the node would simply be appended to a parent that reference does not belong to.
    if (!parent || reference->getParentNode() != parent) return false;
    if (node == reference) return true;
    Node* before = reference->getNextSibling();
    // Without this, before would be node itself and the insertion would have to place it in front
    // of itself. With A, B, C and B asked to go after A, the tree stays as it is.
    if (before == node) return true;  // already right after it
    return insertAt(node, parent, before, force);
}

bool DomUtBaseCore::insertFirstUt(Node* node, Node* parent, bool force) {
    if (!node || !parent) return false;
    // In an empty parent first is null, which makes insertAt append, so the node still ends up
    // first.
    Node* first = parent->getFirstChild();
    if (first == node) return true;
    return insertAt(node, parent, first, force);
}

bool DomUtBaseCore::insertLastUt(Node* node, Node* parent, bool force) {
    if (!node || !parent) return false;
    // A node already in place succeeds without the content check, so true does not prove that
    // parent may contain it, even when force is false.
    if (parent->getLastChild() == node) return true;
    return insertAt(node, parent, nullptr, force);
}
