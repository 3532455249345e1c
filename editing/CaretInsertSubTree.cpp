// DomUtil: markup fragments parsed and inserted at the caret (paste, design templates): the
// fragment is parsed, the run of nodes to insert is taken out of it (wrapped in a paragraph
// where the page keeps its content in blocks), and its HEAD and BODY are handed out.
#include "editing/DomUtil.h"

#include "editing/SelectionHelpers.h"
#include "platform/dom/DocumentFragment.h"

using namespace zyn_sel;

namespace {

bool isBlankText(const Node* n) {
    return n && n->isText() && static_cast<const Text*>(n)->isSpaceText();
}

// Takes the node out of its parent (if it has one).
void detach(Node* n) {
    if (n && n->getParentNode()) n->getParentNode()->removeChild(n);
}

}  // namespace

Node* DomUtil::getInsertedSubTree(const char16_t* html, unsigned length, Node** position,
                                  int& offset, Node** first, Node** last, Element** body,
                                  Element** head, bool deleteSel, bool wrapAtCaret, int startKind,
                                  int scopeKind) {
    if (position) *position = nullptr;
    if (first) *first = nullptr;
    if (last) *last = nullptr;
    if (body) *body = nullptr;
    if (head) *head = nullptr;
    offset = 0;
    Document* doc = getDocument();
    if (!doc || !html || length == 0) return nullptr;

    int pointOffset = 0;
    Node* point = getInsertPoint(pointOffset, deleteSel);
    if (!point) return nullptr;
    NodeRef holdPoint(point);
    DocumentFragment* fragment = createSubTree(html, length);
    if (!fragment) return nullptr;
    const bool inPre = isTagExist(EID_PRE, point, true) != nullptr;
    if (inPre) doc->restorePlainTexts(fragment);

    ZynElementArray found;
    Element* fragmentBody = getElementByTagId(found, EID_BODY, true, fragment) > 0 ? found[0] : nullptr;
    Element* fragmentHead = getElementByTagId(found, EID_HEAD, true, fragment) > 0 ? found[0] : nullptr;

    Node* start = nullptr;
    if (startKind < 0) {
        start = getElementFirstNode(fragment, scopeKind);
    } else if (startKind == EID_BODY) {
        start = fragmentBody;
    } else if (startKind == EID_HEAD) {
        start = fragmentHead;
    } else if (getElementByTagId(found, startKind, false, fragment) > 0) {
        start = found[0];
    }

    Node* result = nullptr;
    if (start) {
        Node* runFirst = start;
        Node* runLast = startKind >= 0 ? start : getLastSibling(start);
        if (!inPre) {
            // White space before the content is left out.
            while (runFirst != runLast && isBlankText(runFirst)) runFirst = runFirst->getNextSibling();
            Element* pointElement = getNearestElement(point);
            // Content that belongs in a paragraph where the insertion point is.
            bool needsParagraph = false;
            for (Node* n = runFirst; n; n = n->getNextSibling()) {
                if (n->isElement()) {
                    if (canContainUt(n, EID_P, true) && needP(pointElement, n, true)) needsParagraph = true;
                } else if (Text* t = asText(n)) {
                    if (t->getLength() > 0 && !t->isSpaceText() && canContainUt(n, EID_P, true))
                        needsParagraph = true;
                }
                if (needsParagraph || n == runLast) break;
            }
            if (needsParagraph && canContainUt(point, EID_P, false) && isKind(point, scopeKind)) {
                if (Element* p = createElementbyId(EID_P)) {
                    if (wrapAtCaret) {
                        insertNode(point, pointOffset, 0, p, true, false);
                        if (p->getParentNode()) {
                            point = p;
                            pointOffset = 0;
                            holdPoint.reset(p);
                        } else {
                            deleteNodes(p);
                        }
                    } else if (Node* holder = removeChildSpecified(runFirst, runLast, false)) {
                        insertNode(p, 0, 0, runFirst, false, true);
                        if (!holder->hasChildNodes()) deleteNodes(holder);
                        runFirst = runLast = p;
                    } else {
                        deleteNodes(p);
                    }
                }
            }
        }
        // The run leaves the fragment; it stays linked as the children of a holder of its own.
        if (runFirst->getParentNode()) removeChildSpecified(runFirst, runLast, false);
        if (position) *position = point;
        offset = pointOffset;
        if (first) *first = runFirst;
        if (last) *last = runLast;
        result = runFirst;
    }

    // The fragment's BODY and HEAD go to the caller; the rest of the fragment is deleted. A
    // BODY or HEAD that is (or lies in) the run stays where it is.
    Node* runHolder = result ? result->getParentNode() : nullptr;
    auto inRun = [&](Node* n) {
        return n && result && (isParentNode(n, result) || (runHolder && isParentNode(n, runHolder)));
    };
    for (Element* part : {fragmentBody, fragmentHead}) {
        if (!part || inRun(part)) continue;
        detach(part);
    }
    if (body) *body = fragmentBody;
    else if (fragmentBody && !inRun(fragmentBody)) deleteNodes(fragmentBody);
    if (head) *head = fragmentHead;
    else if (fragmentHead && !inRun(fragmentHead)) deleteNodes(fragmentHead);
    deleteNodes(fragment);
    return result;
}

Node* DomUtil::getInsertedHeadSubTree(const char16_t* html, unsigned length, Node** position,
                                      int& offset, Node** first, Node** last, Element** head,
                                      int startKind) {
    Element* body = nullptr;
    Node* result = getInsertedSubTree(html, length, position, offset, first, last, &body, head,
                                      true, false, startKind, EID_HEAD);
    if (body && body != result && !body->getParentNode()) deleteNodes(body);
    return result;
}

Node* DomUtil::getInsertedBodySubTree(const char16_t* html, unsigned length, Node** position,
                                      int& offset, Node** first, Node** last, Element** body,
                                      int startKind) {
    Element* head = nullptr;
    Node* result = getInsertedSubTree(html, length, position, offset, first, last, body, &head,
                                      true, true, startKind, EID_BODY);
    if (head && head != result && !head->getParentNode()) deleteNodes(head);
    return result;
}

Node* DomUtil::insertSubTree(const char16_t* html, unsigned length, int startKind, bool setCursor,
                             bool copyHead, bool copyBodyAttributes) {
    Document* doc = getDocument();
    if (!doc) return nullptr;
    Node* point = nullptr;
    int offset = 0;
    Node* first = nullptr;
    Node* last = nullptr;
    Element* fragmentBody = nullptr;
    Element* fragmentHead = nullptr;
    Node* result = getInsertedSubTree(html, length, &point, offset, &first, &last, &fragmentBody,
                                      &fragmentHead, true, true, startKind, EID_BODY);
    if (result) {
        NodeRef holdFirst(first);
        NodeRef holdLast(last);
        Node* holder = first->getParentNode();
        insertNode(point, offset, 0, first, setCursor, false);
        if (!first->getAncestorDocument()) {
            // No place took the run: it is deleted, and nothing was inserted.
            Node* doomed = holder && holder->getNodeType() == Node::DOCUMENT_FRAGMENT_NODE ? holder : first;
            if (fragmentBody && isParentNode(fragmentBody, doomed)) fragmentBody = nullptr;
            if (fragmentHead && isParentNode(fragmentHead, doomed)) fragmentHead = nullptr;
            deleteNodes(doomed);
            result = nullptr;
            first = last = nullptr;
        } else if (holder && holder->getNodeType() == Node::DOCUMENT_FRAGMENT_NODE &&
                   !holder->hasChildNodes()) {
            deleteNodes(holder);  // the holder the run waited in is empty now
        }
    }
    if (result) {
        if (copyHead && fragmentHead)
            if (Element* pageHead = doc->getHEADElement(nullptr, false))
                copyHeadChild(fragmentHead, pageHead, false, false);
        if (copyBodyAttributes && fragmentBody)
            if (Element* pageBody = doc->getBODYElement(nullptr, true))
                copyAttribute(fragmentBody, pageBody, true, false);
        if (setCursor && first->getAncestorDocument()) {
            int caretOffset = 0;
            if (Node* caret = getSubTreeCursorPos(caretOffset, first, last))
                setLayoutCursor(caret, caretOffset);
        }
    }
    // The fragment's own HEAD and BODY are not inserted (unless the run was one of them).
    if (fragmentHead && !fragmentHead->getParentNode()) deleteNodes(fragmentHead);
    if (fragmentBody && !fragmentBody->getParentNode()) deleteNodes(fragmentBody);
    return result;
}
