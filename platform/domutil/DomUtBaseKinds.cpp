// DomUtBase: element-type classes, containment tests and the document-type questions.
#include "platform/domutil/DomUtBase.h"

#include "platform/dom/DocumentType.h"
#include "platform/dom/TreeOps.h"
#include "platform/domutil/DomUtBaseText.h"

using namespace zyn_dub;

namespace {

// Whether the node's document reads markup as HTML (plain-markup documents hold anything).
bool htmlRules(const Node* node) {
    // A node that belongs to no document counts as HTML, so the containment tables apply to it
    // too; only a document that says it is not HTML switches them off.
    Document* doc = ZynTreeOps::docOf(node);
    return !doc || doc->isHTMLDocument();
}

// Whether an element of kind `parentId` may hold `child`.
bool kindHolds(int parentId, const Node* child) {
    // The null test must come first, because htmlRules reads the child's document. Outside HTML
    // the answer is yes before any flag is read, so there even a kind marked as empty may hold
    // children.
    if (!child) return false;
    if (!htmlRules(child)) return true;
    if (parentId > 0 && zynElementHasFlag(parentId, EFLAG_EMPTY)) return false;
    // A raw kind holds characters, not markup: elements, comments and processing instructions are
    // refused below, while text is still left to the table.
    bool raw = parentId > 0 && zynElementHasFlag(parentId, EFLAG_RAWTEXT | EFLAG_RCDATA);
    switch (child->getNodeType()) {
    case Node::ELEMENT_NODE:
        return !raw && zynElementCanContain(parentId, static_cast<const Element*>(child)->getElementID());
    case Node::TEXT_NODE:
        // White space is let in even where the kind takes no text, so the line breaks between the
        // rows of a TABLE do not make the table refuse its own content.
        return zynElementCanContainText(parentId) || static_cast<const Text*>(child)->isSpaceText();
    case Node::CDATA_SECTION_NODE:
        return true;
    case Node::COMMENT_NODE:
    case Node::PROCESSING_INSTRUCTION_NODE:
        return !raw;
    default:
        return false;
    }
}

// The node's own document decides, then the fallback, and when neither names a type the built-in
// HTML type does. The cast only lets both documents share one variable; nothing is changed through
// it here.
const DocumentType* typeForRules(const Node* node, const Document* fallback) {
    Document* doc = ZynTreeOps::docOf(node);
    if (!doc) doc = const_cast<Document*>(fallback);
    if (doc)
        if (DocumentType* t = doc->getDocumentType()) return t;
    return zynFindDocumentType(u"HTML");
}

}  // namespace

// ---- kinds ----------------------------------------------------------------------------------

unsigned DomUtBase::getElementType(int elementId) {
    unsigned type = zynElementTypeClass(elementId);
    // FONT carries its formatting in attributes and is a text attribute as well.
    if (elementId == EID_FONT) type |= ELEMTYPE_TEXT_ATTRIBUTE;
    return type;
}

CString DomUtBase::getElementName(int elementId) {
    return CString(zynElementNameFromId(elementId));
}

CString DomUtBase::getTagName(const Element* element) {
    return element ? CString(element->getTagName()) : CString();
}

// The group is a set of bits, so an element that belongs to other groups as well still counts as a
// block.
bool DomUtBase::_isBlockElement(const Node* node) {
    const Element* e = asElement(node);
    return e && (zynElementGroup(e->getElementID()) & ELEMGROUP_BLOCK) != 0;
}

// One block neighbour is enough: a line break after a P and before a B counts as blank. Without a
// block beside it, the text counts only when its parent takes no text, as between table rows. A
// text of length 0 is not blank here.
bool DomUtBase::isBlankBetweenBlocks(const Node* node) {
    const Text* text = asText(node);
    if (!text || text->getLength() == 0 || !text->isSpaceText()) return false;
    if (_isBlockElement(node->getPreviousSibling()) || _isBlockElement(node->getNextSibling())) return true;
    const Element* parent = asElement(node->getParentNode());
    return parent && !parent->canContainText();
}

// Stricter than the element's own canContainText, which is asked last: empty, raw, opaque and
// replaced kinds are refused first, whatever their content rules say about text.
bool DomUtBase::_canContainText(const Node* node) {
    const Element* e = asElement(node);
    if (!e || e->isEmptyElement()) return false;
    int id = e->getElementID();
    if (zynElementHasFlag(id, EFLAG_RAWTEXT | EFLAG_RCDATA)) return false;
    if (zynElementGroup(id) & (ELEMGROUP_OPAQUE | ELEMGROUP_REPLACED)) return false;
    return e->canContainText();
}

bool DomUtBase::_isPlainElement(const Node* node) {
    const Element* e = asElement(node);
    return e && (zynElementGroup(e->getElementID()) & ELEMGROUP_PREFORMATTED) != 0;
}

// Gives the kind of child a structured container is built from, one kind for each container: a DL
// answers DD, not DT, and a TABLE answers TR directly, just as its sections do.
bool DomUtBase::checkSpecialElement(int elementId, int* childKind) {
    int child = 0;
    switch (elementId) {
    case EID_UL:
    case EID_OL:
    case EID_DIR:
    case EID_MENU:
        child = EID_LI;
        break;
    case EID_DL:
        child = EID_DD;
        break;
    case EID_TABLE:
    case EID_TBODY:
    case EID_THEAD:
    case EID_TFOOT:
        child = EID_TR;
        break;
    case EID_TR:
        child = EID_TD;
        break;
    case EID_SELECT:
    case EID_OPTGROUP:
        child = EID_OPTION;
        break;
    case EID_MAP:
        child = EID_AREA;
        break;
    case EID_FRAMESET:
        child = EID_FRAME;
        break;
    default:
        break;
    }
    // Written in both outcomes, so a caller gets 0 for an ordinary element and not a stale value.
    if (childKind) *childKind = child;
    return child != 0;
}

// ---- containment -------------------------------------------------------------------------

bool DomUtBase::canContainUt(Node* node, int elementId, bool asChild) const {
    // The question has two directions. With asChild the node would go into a new element of the
    // given kind; without it an element of that kind would go into the node.
    if (!node || elementId <= 0) return false;
    if (asChild) return kindHolds(elementId, node);
    switch (node->getNodeType()) {
    case Node::ELEMENT_NODE:
        return static_cast<Element*>(node)->canContainId(elementId);
    case Node::DOCUMENT_NODE:
    case Node::DOCUMENT_FRAGMENT_NODE:
        return true;
    default:
        return false;
    }
}

bool DomUtBase::canContainAll(Node* parent, Node* first, Node* last) const {
    // Tests the run of siblings from first to last, both included; without a last node the run
    // goes on to the end of the siblings. The two must share a parent, or the loop would never
    // meet last.
    if (!parent || !first) return false;
    if (last && last->getParentNode() != first->getParentNode()) return false;
    for (Node* n = first; n; n = n->getNextSibling()) {
        if (!parent->canContain(n)) return false;
        if (n == last) break;
    }
    return true;
}

bool DomUtBase::isAllChildCanContain(Node* node, int elementId) const {
    // Only a kind is known here, so kindHolds decides; the overload below asks a real container.
    // In both, a node without children gives true.
    if (!node || elementId <= 0) return false;
    for (Node* k = node->getFirstChild(); k; k = k->getNextSibling())
        if (!kindHolds(elementId, k)) return false;
    return true;
}

bool DomUtBase::isAllChildCanContain(Node* node, Node* container) const {
    if (!node || !container) return false;
    for (Node* k = node->getFirstChild(); k; k = k->getNextSibling())
        if (!container->canContain(k)) return false;
    return true;
}

Node* DomUtBase::getCanContainNode(Node* node, int elementId, bool skipBlocks,
                                   bool stopAtBody) const {
    if (!node || elementId <= 0) return nullptr;
    // Climbs to the nearest node that a new element could be wrapped around: the parent must hold
    // the new kind, and the new kind must hold the node. For a DIV and a text in B in P in BODY, B
    // and P refuse a DIV under the HTML rules, so the answer is the P, which BODY can hold inside
    // a DIV.
    for (Node* n = node; n; n = n->getParentNode()) {
        Node* parent = n->getParentNode();
        if (!parent || parent->getNodeType() == Node::DOCUMENT_NODE) return nullptr;
        int id = idOf(n);
        // The page's frame is never wrapped, so the climb ends here without a result.
        if (id == EID_BODY || id == EID_HTML || id == EID_HEAD) return nullptr;
        if (canContainUt(parent, elementId, false) && kindHolds(elementId, n)) return n;
        // Tested after the match, so with skipBlocks a block can still be the answer itself, but
        // nothing above it can.
        if (skipBlocks && _isBlockElement(n)) return nullptr;
        if (stopAtBody && idOf(parent) == EID_BODY) return nullptr;
    }
    return nullptr;
}

Node* DomUtBase::getCanContainNode(Node* node, const Element* element, bool skipBlocks,
                                   bool stopAtBody) const {
    if (!element) return nullptr;
    return getCanContainNode(node, element->getElementID(), skipBlocks, stopAtBody);
}

bool DomUtBase::needP(Element* parent, int elementId, bool strict) const {
    if (!parent || elementId <= 0) return false;
    const ZynElementInfo* info = zynElementInfo(elementId);
    if (!info || !(info->category & ECAT_INLINE)) return false;  // blocks need no paragraph
    if (!zynElementCanContain(EID_P, elementId)) return false;
    if (!parent->canContainId(EID_P)) return false;
    // Past this line the parent takes both a P and the element. For an A put into BODY the answer
    // is then false, and true only when strict asks for paragraphs in BODY, BLOCKQUOTE and FORM.
    if (!parent->canContainId(elementId)) return true;
    if (!strict) return false;
    int pid = parent->getElementID();
    return pid == EID_BODY || pid == EID_BLOCKQUOTE || pid == EID_FORM;
}

bool DomUtBase::needP(Element* parent, Node* node, bool strict) const {
    if (!parent || !node) return false;
    if (const Element* e = asElement(node)) return needP(parent, e->getElementID(), strict);
    const Text* t = asText(node);
    // White space and nodes that are neither element nor text never call for a paragraph.
    if (!t || t->isSpaceText()) return false;
    if (!parent->canContainId(EID_P)) return false;
    if (!parent->canContainText()) return true;
    if (!strict) return false;
    int pid = parent->getElementID();
    return pid == EID_BODY || pid == EID_BLOCKQUOTE || pid == EID_FORM;
}

bool DomUtBase::canLayoutHandle(Node* node, bool asContainer) const {
    if (!node) return false;
    if (const Text* t = asText(node)) {
        if (t->getLength() == 0) return false;  // an empty text shows nothing
        // The whole chain of ancestors is read, since a raw element at any height makes the text
        // source and not something laid out.
        for (Node* p = node->getParentNode(); p; p = p->getParentNode()) {
            int id = idOf(p);
            if (id > 0 && zynElementHasFlag(id, EFLAG_RAWTEXT | EFLAG_RCDATA)) return false;
        }
        return !asContainer && node->isViewable();
    }
    Element* e = asElement(node);
    if (!e || !e->isViewable()) return false;
    int id = e->getElementID();
    if (id == EID_HTML || id == EID_HEAD) return false;
    if (!asContainer) return true;
    if (e->isEmptyElement() || isNoWrapType(e, true)) return false;
    // The SPAN test also admits containers that take inline elements but no bare text.
    return e->canContainText() || e->canContainId(EID_SPAN);
}

bool DomUtBase::canApplyAttributeValue(const Element* element, const std::u16string& attr,
                                       const std::u16string& value) const {
    if (!element || attr.empty()) return false;
    const DocumentType* type = typeForRules(element, document_);
    if (!type) return true;
    // An element the type does not list takes any attribute if its kind id is 0; a known kind that
    // this type leaves out takes none.
    if (!type->getElementType(element->getTagName())) return element->getElementID() == 0;
    return type->isAttrValueDefined(element->getTagName(), attr, value);
}

bool DomUtBase::canApplyAttributeValue(int elementId, const std::u16string& attr,
                                       const std::u16string& value) const {
    // Works from the kind alone, against the page's own type; an id without a name is refused.
    std::u16string_view name = zynElementNameFromId(elementId);
    if (name.empty() || attr.empty()) return false;
    const DocumentType* type = typeForRules(document_, document_);
    if (!type) return true;
    return type->isAttrValueDefined(name, attr, value);
}

// ---- document-type questions ----------------------------------------------------------------

bool DomUtBase::isTagDefined(const DocumentType* dtd, const std::u16string& tag) {
    if (tag.empty()) return false;
    // Without a type nothing can be ruled out, so each of these three questions answers yes once
    // the names are not empty. An empty attribute value is still passed on to the type.
    return !dtd || dtd->isTagDefined(tag);
}

bool DomUtBase::isAttrDefined(const DocumentType* dtd, const std::u16string& tag,
                              const std::u16string& attr) {
    if (tag.empty() || attr.empty()) return false;
    return !dtd || dtd->isAttrDefined(tag, attr);
}

bool DomUtBase::isAttrValueDefined(const DocumentType* dtd, const std::u16string& tag,
                                   const std::u16string& attr, const std::u16string& value) {
    if (tag.empty() || attr.empty()) return false;
    return !dtd || dtd->isAttrValueDefined(tag, attr, value);
}

// Here a missing type means no, the reverse of the questions above: a page is treated as made for
// a device only when its type says so.
bool DomUtBase::is_i_mode(const DocumentType* dtd) { return dtd && dtd->isIMode(); }
bool DomUtBase::is_ezweb_mode(const DocumentType* dtd) { return dtd && dtd->isEzweb(); }
bool DomUtBase::is_jsky_mode(const DocumentType* dtd) { return dtd && dtd->isJSky(); }
bool DomUtBase::is_iPhone_mode(const DocumentType* dtd) { return dtd && dtd->isIPhone(); }
bool DomUtBase::is_iPad_mode(const DocumentType* dtd) { return dtd && dtd->isIPad(); }
bool DomUtBase::is_mw_mode(const DocumentType* dtd) { return dtd && dtd->isMobileWeb(); }

bool DomUtBase::is_i_mode() const { return is_i_mode(pageDocumentType()); }
bool DomUtBase::is_ezweb_mode() const { return is_ezweb_mode(pageDocumentType()); }
bool DomUtBase::is_jsky_mode() const { return is_jsky_mode(pageDocumentType()); }
bool DomUtBase::is_iPhone_mode() const { return is_iPhone_mode(pageDocumentType()); }
bool DomUtBase::is_iPad_mode() const { return is_iPad_mode(pageDocumentType()); }
bool DomUtBase::is_mw_mode() const { return is_mw_mode(pageDocumentType()); }

int DomUtBase::getAvailableImageFormat(const DocumentType* dtd, CStringArray& list) {
    // Emptied before the type is tested, so a missing type leaves no formats from an earlier call.
    list.RemoveAll();
    if (!dtd) return 0;
    for (const auto& format : dtd->getAvailableImageFormats()) list.Add(CString(format));
    return list.GetSize();
}

// Without a type both sizes come back as 0, so test for 0 before scaling an image by them.
int DomUtBase::getImageMaxWidth(const DocumentType* dtd) { return dtd ? dtd->getImageMaxWidth() : 0; }
int DomUtBase::getImageMaxHeight(const DocumentType* dtd) { return dtd ? dtd->getImageMaxHeight() : 0; }
