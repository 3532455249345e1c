// CQelHTMLDocUtil: the questions the host's menus and the insertion code ask about the page:
// what the tag-check document type allows, where the caret is and which elements enclose
// it, the focus level, and whether the roll-over, format, table and event commands may run.
// All are read-only except setFocusLevel.
#include "document/QelHTMLDocUtil.h"

#include "editing/VozAdoUtMbl.h"
#include "document/eDom.h"
#include "editing/DomUtil.h"
#include "document/ZynEvtNodeData.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/scriptdata/CZynRollOverStatus.h"
#include "platform/toolkit/Engineers.h"

#include <algorithm>

namespace {

// Checks the node type before the cast, because the cast to Element holds only for element nodes.
// A null node or a text node answers false.
bool isKind(const Node* node, int elementId) {
    return node && node->getNodeType() == Node::ELEMENT_NODE &&
           static_cast<const Element*>(node)->getElementID() == elementId;
}

}  // namespace

// ---- What the tag-check document type allows -----------------------------------------------

bool CQelHTMLDocUtil::isTagDefined(int elementId) const {
    // Without the host's toolbox the tag counts as defined, so a missing definition never disables
    // a command. With it, the id is turned into a tag name and the name form decides.
    if (!getDomUtil()) return true;
    return isTagDefined(DomUtBase::getElementName(elementId));
}

// A null element answers false, unlike the missing toolbox of the id form, which answers true.
bool CQelHTMLDocUtil::isTagDefined(const Element* element) const {
    if (!element) return false;
    return isTagDefined(CString(element->getTagName()));
}

bool CQelHTMLDocUtil::isAttrDefined(int elementId, const CString& attrName) const {
    if (!getDomUtil()) return true;
    return isAttrDefined(DomUtBase::getElementName(elementId), attrName);
}

bool CQelHTMLDocUtil::isAttrDefined(const Element* element, const CString& attrName) const {
    if (!element) return false;
    return isAttrDefined(CString(element->getTagName()), attrName);
}

// ---- Caret and structure -------------------------------------------------------------------

Node* CQelHTMLDocUtil::getCursorPos(int& offset) const {
    // Without a document the offset is left untouched, so callers set it before the call. A null
    // node can come back and has to be checked.
    Document* document = getDocument();
    if (!document) return nullptr;
    Node* node = nullptr;
    int at = 0;
    document->getLayoutCursor(node, at);
    offset = at;
    return node;
}

Node* CQelHTMLDocUtil::getLayoutCursor(int& offset) const { return getCursorPos(offset); }

// A null node stands for the caret. The node itself counts if it is an element; otherwise the walk
// climbs, so a text node yields the element around it.
Element* CQelHTMLDocUtil::getNearestElement(Node* node) const {
    if (!node) {
        int offset = 0;
        node = getCursorPos(offset);
    }
    for (Node* n = node; n; n = n->getParentNode())
        if (n->getNodeType() == Node::ELEMENT_NODE) return static_cast<Element*>(n);
    return nullptr;
}

// Counts the steps from the caret's nearest element up to BODY, BODY itself excluded. With the
// caret in text inside B inside P inside BODY, B and P are counted and the level is 2; directly in
// BODY it is 0. With no BODY above the caret, the count runs on to the topmost element.
int CQelHTMLDocUtil::getBodyLevel() const {
    int level = 0;
    for (Element* e = getNearestElement(nullptr); e && e->getElementID() != EID_BODY;
         e = e->getParentElement())
        ++level;
    return level;
}

// The upper limit is taken from the caret at the time of this call. The stored level is not
// clamped again here when the caret moves, so a reader may find it deeper than the new position
// allows.
void CQelHTMLDocUtil::setFocusLevel(int level) { focusLevel = std::clamp(level, 0, getBodyLevel()); }

// Level 0 is the nearest element and each further level is one parent up: for text in B in P in
// BODY, level 1 gives P and level 2 gives BODY, which matches the largest level setFocusLevel
// accepts there. A level beyond the topmost element gives null.
Node* CQelHTMLDocUtil::getNodeByLevel(Node* node, int level) const {
    Node* start = getNearestElement(node);
    if (!start) start = node;
    // Negative levels act like 0. If no element encloses the node, the node itself is returned, so
    // the result need not be an element and callers must check its type.
    if (level <= 0 || !start) return start;
    for (Element* e = start->getParentElement(); e; e = e->getParentElement())
        if (--level == 0) return e;
    return nullptr;
}

Node* CQelHTMLDocUtil::getNodeByLevel(int level) const { return getNodeByLevel(nullptr, level); }

Element* CQelHTMLDocUtil::isTagExist(int elementId, Node* node) const {
    // Here a missing toolbox means "not found", the opposite of the definition checks above, since
    // the caller would use the returned element.
    if (!getDomUtil()) return nullptr;
    if (!node) {
        int offset = 0;
        node = getCursorPos(offset);
    }
    return node ? DomUtBaseCore::isTagExist(elementId, node, true) : nullptr;
}

Element* CQelHTMLDocUtil::isTagExistEx(int* ids, int count, Node* node) const {
    if (!getDomUtil() || !ids || count <= 0) return nullptr;
    if (!node) {
        int offset = 0;
        node = getCursorPos(offset);
    }
    return node ? DomUtBaseCore::isTagExistEx(ids, count, node, true, false) : nullptr;
}

bool CQelHTMLDocUtil::isSpecifiedFormatExist(int elementId) const {
    DomUtil* domUtil = getDomUtil();
    Node* node = domUtil ? domUtil->getCommonParent() : nullptr;
    // A null common parent makes isTagExist search from the caret instead. With several selections
    // the search is skipped, and only the option below can still enable the command.
    bool found = !isMultiSelection() && isTagExist(elementId, node) != nullptr;
    COptionEngineer* options = COptionEngineer::getInstance();
    // The option lets a command wrap a selection that no single element holds.
    if (!found && domUtil && options && (options->editFlags & 0x2))
        found = domUtil->canInsertElementToSelection(elementId);
    return found;
}

bool CQelHTMLDocUtil::canLayout() const {
    Document* document = getDocument();
    return document && document->canLayout();
}

bool CQelHTMLDocUtil::isMultiSelection() const {
    Document* document = getDocument();
    return document && document->getNumOfSelections() > 1;
}

Element* CQelHTMLDocUtil::canModifyTable() const {
    // Table commands work from one caret position, so several selected cells give null before any
    // search is made.
    if (isMultiSelection()) return nullptr;
    int ids[] = {EID_TD, EID_TH, EID_TABLE, EID_CAPTION};
    return isTagExistEx(ids, 4, nullptr);
}

// ---- Command predicates --------------------------------------------------------------------

bool CQelHTMLDocUtil::canReleaseRollover() const {
    Element* img = isTagExist(EID_IMG, nullptr);
    if (!img) return false;
    return CZynRollOverStatus(getDocument()).isRollOverSource(img);
}

bool CQelHTMLDocUtil::canEditRolloverImage() const {
    // Editing a roll-over relies on all four attributes, so one that the document type lacks is
    // enough to disable the command.
    if (!isAttrDefined(CString(u"IMG"), CString(u"NAME")) ||
        !isAttrDefined(CString(u"A"), CString(u"ID")) ||
        !isAttrDefined(CString(u"A"), CString(u"ONMOUSEOVER")) ||
        !isAttrDefined(CString(u"A"), CString(u"ONMOUSEOUT")))
        return false;
    Element* img = isTagExist(EID_IMG, nullptr);
    if (!img) return false;
    CZynRollOverStatus status(getDocument());
    // An image that takes no part in a roll-over can be edited even if it is dynamic; the dynamic
    // check applies only to the source image below.
    if (!status.isRollOver(img)) return true;
    if (status.isRollOverSource(img)) return !img->isDynamicElement();
    return false;  // the image a roll-over swaps in
}

bool CQelHTMLDocUtil::canInsertRollover() const {
    if (!isAttrDefined(CString(u"A"), CString(u"ONMOUSEOVER")) ||
        !isAttrDefined(CString(u"A"), CString(u"ONMOUSEOUT")) ||
        !isAttrDefined(CString(u"A"), CString(u"ID")) || !isAttrDefined(EID_IMG, CString(u"NAME")))
        return false;
    Element* img = isTagExist(EID_IMG, nullptr);
    // With no image at the caret there is nothing to conflict with, so insertion is allowed.
    if (!img) return true;
    CZynRollOverStatus status(getDocument());
    bool source = status.isRollOverSource(img);
    if (status.isRollOverTarget(img) && !source) return false;
    // An image that is both source and target passes the line above and is refused here. An
    // existing NAME also refuses the insertion.
    return !img->isDynamicElement() && !source && img->getAttribute(u"NAME").empty();
}

bool CQelHTMLDocUtil::canReleaseFormat() const {
    // Several selections enable the command at once, without looking for formats inside them.
    if (isMultiSelection()) return true;
    DomUtil* domUtil = getDomUtil();
    Document* document = getDocument();
    if (!domUtil || !document) return false;
    // A cell selected as a whole.
    if (const Document::Selection* only = document->getSingleSelection()) {
        Node* start = only->getStartNode();
        if (start && start == only->getEndNode() && only->getStartOffset() == 0 &&
            only->getEndOffset() == 0 && (isKind(start, EID_TD) || isKind(start, EID_TH)))
            return true;
    }
    Node* node = nullptr;
    int offset = 0;
    // A real selection is enough, whatever it contains. Otherwise the node filled in by this call
    // is where the search for enclosing format elements starts.
    if (domUtil->isSelection(&node, offset)) return true;
    if (!node) return false;
    static const int kFormats[] = {EID_B,     EID_BIG,  EID_BLINK,  EID_CITE,   EID_CODE,   EID_DFN,
                                   EID_EM,    EID_FONT, EID_I,      EID_KBD,    EID_S,      EID_SAMP,
                                   EID_SMALL, EID_SPAN, EID_STRIKE, EID_STRONG, EID_SUB,    EID_SUP,
                                   EID_TT,    EID_U,    EID_VAR};
    ZynElementArray parents;
    DomUtBaseCore::getAllParentElement(parents, node, true);
    for (int i = 0; i < parents.GetSize(); ++i) {
        Element* e = parents.GetAt(i);
        if (e && std::find(std::begin(kFormats), std::end(kFormats), e->getElementID()) !=
                     std::end(kFormats))
            return true;
    }
    return false;
}

bool CQelHTMLDocUtil::canEditEvent(Element* element) const {
    if (!element) return false;
    if (isMWInstalled() && isMobileWebTag(element)) return false;
    if (isRollOverLink(element)) return false;
    int id = element->getElementID();
    if (eDom::isJsp(id) || eDom::isNativeDyn(id) || id == 0 || id == EID_SCRIPT) return false;
    Document* document = getDocument();
    if (!document) return false;
    CZynEvtNodeDataEx events(document, element);
    // Starts from all events associated with the element and drops each named one whose attribute
    // the document type lacks: 3 events with 1 undefined leave 2, so editing is allowed. Unnamed
    // events stay counted. The loop asks for the total again rather than using count, which
    // shrinks as it runs.
    int count = events.zynEvdGetAssocDataCount();
    for (int i = 0; i < events.zynEvdGetAssocDataCount(); ++i) {
        CString name;
        events.zynEvdGetAssocEventName(i, name);
        if (!name.IsEmpty() && !isAttrDefined(element, name)) --count;
    }
    return count > 0;
}

bool CQelHTMLDocUtil::canEditEvent() const {
    Node* node = nullptr;
    DomUtil* domUtil = getDomUtil();
    ZynNodeArray selected;
    // From two selected nodes on, the selection decides and the focus level is ignored. If none of
    // them is an element, node stays null and the answer is false.
    if (domUtil && domUtil->getSelections(selected) >= 2) {
        // Selected cells: the first one that is an element.
        for (int i = 0; i < selected.GetSize() && !node; ++i)
            if (selected.GetAt(i) && selected.GetAt(i)->getNodeType() == Node::ELEMENT_NODE)
                node = selected.GetAt(i);
    } else {
        // Counts up from the caret by the stored focus level. The result may be null or not an
        // element, hence the check before the cast.
        node = getNodeByLevel(focusLevel);
    }
    return node && node->getNodeType() == Node::ELEMENT_NODE &&
           canEditEvent(static_cast<Element*>(node));
}

bool CQelHTMLDocUtil::isMWInstalled() {
    COptionEngineer* options = COptionEngineer::getInstance();
    return options && options->mwInstalled;
}

bool CQelHTMLDocUtil::isMobileWebTag(const Element* element) const {
    // Repeats the installed check that canEditEvent makes, so that other callers get false without
    // the option too.
    if (!element || !isMWInstalled()) return false;
    return VozAdoUtMbl(getDocument()).isMobileWebTag(element);
}
