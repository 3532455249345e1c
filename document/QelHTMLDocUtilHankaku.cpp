// CQelHTMLDocUtil: the half-width katakana search. It walks the page's text nodes from the
// caret (forward or backward, within a scope, going round when asked) and answers the runs
// of the first text node that holds any. The caret's own node is searched only on the far
// side of the caret first; the near side is looked at last, once the walk has come round
// (or has nowhere else to go).
#include "document/QelHTMLDocUtil.h"

#include "editing/DomUtil.h"
#include "editing/ZynUtil.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Node.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/domutil/DomUtStatic.h"
#include "platform/toolkit/ToolkitUi.h"
#include "platform/windows/ResourceIds.h"

namespace {

constexpr UINT kMsgCannotLayout = IDS_CANNOT_LAYOUT;

using FoundList = CArray<FOUND_INFO, const FOUND_INFO&>;

bool isText(const Node* node) { return node && node->getNodeType() == Node::TEXT_NODE; }

int textLength(const Node* node) {
    return isText(node) ? static_cast<const CharacterData*>(node)->getLength() : 0;
}

// Text the user sees and may search: shown by the view and not inside an opaque element.
bool searchable(const Node* node) {
    return isText(node) && node->isViewable() && !DomUtStatic::isParentNoWrap(node);
}

int searchRuns(Node* node, FoundList& found) {
    // The text is read in place: the walk may pass thousands of nodes without a run.
    return CZynUtil::isHankakuContain(node, static_cast<CharacterData*>(node)->data().c_str(), found);
}

// Keeps the runs whose start satisfies `keep`.
template <typename Keep>
int keepRuns(FoundList& found, Keep keep) {
    for (int i = found.GetSize() - 1; i >= 0; --i)
        if (!keep(found[i].offset)) found.RemoveAt(i);
    return found.GetSize();
}

// The runs of the caret's node on the side the walk has not looked at yet: before the caret
// going forward, after it going backward.
int runsBehindCaret(Node* node, int caretOffset, bool backward, FoundList& found) {
    searchRuns(node, found);
    return keepRuns(found, [&](int offset) {
        return backward ? offset > caretOffset : offset < caretOffset;
    });
}

}  // namespace

int CQelHTMLDocUtil::findHankaku(Node* scope, FoundList& found, bool fromCaret, bool backward,
                                 bool scopeFlag, bool includeCaret) {
    if (!canLayout()) {
        zyn::afxMessageBox(kMsgCannotLayout, 0, -1);
        return 0;
    }
    Document* document = getDocument();
    if (!document) return 0;
    DomUtil search(document, nullptr);

    int caretOffset = 0;
    Node* caret = search.getLayoutCursor(&caretOffset);
    if (scope && !DomUtBaseCore::isParentNode(caret, scope)) {
        caret = backward ? search.getLastLayoutNode(scope, true)
                         : search.getFirstLayoutNode(scope, true);
        caretOffset = 0;
        if (backward && caret)
            caretOffset = caret->hasChildNodes() ? caret->getChildLength() : textLength(caret);
    }

    bool offsetApplies = fromCaret && isText(caret) && textLength(caret) > 0;
    Node* node = offsetApplies ? caret
                               : search.searchNextCData(scope, scopeFlag, backward, caret, 0);
    Node* const first = node;
    Node* const marker = isText(caret) && textLength(caret) == 0 ? caret : node;
    // The walk is back where it started when it reaches the marker or the first node it
    // examined (the two differ only when the caret sits on an empty text).
    auto cameRound = [&](const Node* next) { return next && (next == marker || next == first); };

    while (node) {
        Node* next = nullptr;
        if (searchable(node)) {
            if (searchRuns(node, found) > 0) {
                if (!offsetApplies) return found.GetSize();
                int left = keepRuns(found, [&](int offset) {
                    if (offset == caretOffset) return includeCaret;
                    return backward ? offset < caretOffset : offset > caretOffset;
                });
                if (left > 0) return left;
                next = search.searchNextCData(scope, scopeFlag, backward, node, 0);
                // Nowhere else to go: the runs on the near side of the caret are the answer.
                if (!next && !scope) return runsBehindCaret(node, caretOffset, backward, found);
            } else {
                next = search.searchNextCData(scope, scopeFlag, backward, node, 0);
            }
            if (cameRound(next)) {
                // Round again to the caret's node: only its near side is left to look at.
                if (fromCaret && first == caret && isText(caret) && textLength(caret) > 0)
                    return runsBehindCaret(caret, caretOffset, backward, found);
                found.RemoveAll();
                return 0;
            }
        } else {
            next = search.searchNextCData(scope, scopeFlag, backward, node, 0);
            if (cameRound(next)) {
                found.RemoveAll();
                return 0;
            }
        }
        offsetApplies = false;
        node = next;
    }
    found.RemoveAll();
    return 0;
}
