// DomUtBase: breaking the tree, splitting text, wrapping and inserting at a position.
#include "platform/domutil/DomUtBase.h"

#include "platform/dom/TreeOps.h"
#include "platform/domutil/DomUtBaseText.h"

#include <vector>

using namespace zyn_dub;
using zyndom::endOffsetOf;

namespace {

// Content that keeps a copy alive: anything but an empty text.
bool keeps(const Node* n) { return !isBlankText(n, false); }

// Looks at siblings from first up to but not including stop; a null stop means to the end of the
// list. An empty range answers false.
bool anyKept(Node* first, Node* stop) {
    for (Node* n = first; n && n != stop; n = n->getNextSibling())
        if (keeps(n)) return true;
    return false;
}

bool anyKeptAfter(Node* node) {
    for (Node* n = node->getNextSibling(); n; n = n->getNextSibling())
        if (keeps(n)) return true;
    return false;
}

// The path from `top` down to `at`: path[0] is top's child on the way, the last entry `at`.
std::vector<Node*> pathBelow(Node* top, Node* at) {
    std::vector<Node*> path;
    // Climbing yields the nodes innermost first, hence the reverse below. If at is top itself, the
    // path comes out empty.
    for (Node* n = at; n && n != top; n = n->getParentNode()) path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

// Splits `top` before `at` (before == true) or after it. At each level the siblings on the
// far side of the path move into a shallow copy of that level's element; the copies nest like
// the originals. The copy of `top` goes beside it and is answered.
Element* split(Node* top, Node* at, bool before, bool keepTop, bool keepInner) {
    Element* topElement = asElement(top);
    // Requiring top to be an ancestor of at gives the path at least one entry, which the indexing
    // by level below relies on.
    if (!topElement || !at || !top->isAncestorOf(at)) return nullptr;
    Node* holder = top->getParentNode();
    // The copy of top becomes its sibling, so a top without a parent cannot be split.
    if (!holder) return nullptr;
    std::vector<Node*> path = pathBelow(top, at);
    // levels[i] is the element whose children are split at path[i].
    std::vector<Node*> levels;
    // levels and path have the same length, and path[i] is a child of levels[i]. For a p holding b
    // holding a text, split at the text, path is b, text and levels is p, b.
    levels.push_back(top);
    for (size_t i = 0; i + 1 < path.size(); ++i) levels.push_back(path[i]);
    // Whether each level's copy would keep something (from the innermost level up).
    std::vector<bool> kept(levels.size(), false);
    // Runs from the innermost level outwards because a level also counts as kept when the copy
    // nested in it is kept. So a level that keeps nothing has no deeper level that does.
    for (size_t i = levels.size(); i-- > 0;) {
        Node* child = path[i];
        bool own = before ? anyKept(levels[i]->getFirstChild(), child) : anyKeptAfter(child);
        bool inner = i + 1 < levels.size() && kept[i + 1];
        kept[i] = own || inner;
    }
    // With nothing but empty texts on the far side the tree stays untouched, so null can also mean
    // that there was nothing to split off.
    if (!kept[0] && !keepTop) return nullptr;
    // Make the copies, outermost first.
    std::vector<Node*> copies(levels.size(), nullptr);
    for (size_t i = 0; i < levels.size(); ++i) {
        // Stopping here drops no content: if this level keeps nothing, neither does a deeper one.
        // Empty texts at the skipped levels stay in the originals. The outermost level is exempt,
        // since line of control only gets here when top's copy is wanted.
        if (i > 0 && !kept[i] && !keepInner) break;
        Node* copy = levels[i]->cloneNode(false);
        if (!copy) break;
        copies[i] = copy;
    }
    if (!copies[0]) return nullptr;
    Document* doc = ZynTreeOps::docOf(top);
    // The copy of top is attached before any child moves, so if the holder refuses it, deleting
    // the copies is all the undoing needed.
    bool ok = before ? holder->insertBefore(copies[0], top) != nullptr
                     : holder->insertAfter(copies[0], top) != nullptr;
    if (!ok) {
        for (Node* c : copies)
            if (c && doc) doc->deleteNodes(c);
        return nullptr;
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        Node* copy = copies[i];
        if (!copy) break;
        Node* child = path[i];
        // The siblings are collected first because appendChild relinks a node, and a walk along
        // getNextSibling would then continue in the copy.
        std::vector<Node*> moving;
        if (before) {
            for (Node* n = levels[i]->getFirstChild(); n && n != child; n = n->getNextSibling())
                moving.push_back(n);
        } else {
            for (Node* n = child->getNextSibling(); n; n = n->getNextSibling()) moving.push_back(n);
        }
        for (Node* n : moving) copy->appendChild(n);
        // The nested copy takes the place nearest the split: last in a copy that goes before,
        // first in one that goes after. Take p with a, b, c, where b holds x, y, z. Splitting
        // before y gives p(a, b(x)) and p(b(y, z), c); splitting after y gives p(a, b(x, y)) and
        // p(b(z), c).
        if (i + 1 < levels.size() && copies[i + 1]) {
            if (before) copy->appendChild(copies[i + 1]);
            else copy->insertBefore(copies[i + 1], copy->getFirstChild());
        }
    }
    // Copies that were made but stayed unattached (an inner level that keeps nothing).
    for (size_t i = 1; i < copies.size(); ++i)
        if (copies[i] && !copies[i]->getParentNode() && doc) doc->deleteNodes(copies[i]);
    // An element's identity goes with its first part: the copy before it takes it over, a
    // copy after it goes without.
    for (size_t i = 0; i < copies.size() && copies[i]; ++i) {
        auto* copy = static_cast<Element*>(copies[i]);
        auto* original = asElement(levels[i]);
        if (!copy->getParentNode() || !original) continue;
        if (before) DomUtBase::handOverIdentity(original, copy);
        else DomUtBase::removeIdentity(copy);
    }
    return static_cast<Element*>(copies[0]);
}

}  // namespace

// ---- breaking the tree -----------------------------------------------------------------------

Element* DomUtBase::breakTree(Node* top, Node* start, Node* end, bool keepEmpty) const {
    // At least one of start and end is needed. The original top keeps everything from start to
    // end, and what lies outside goes to copies beside it. A list with items 1 to 4, broken with
    // start 2 and end 3, becomes a copy with 1, the original with 2 and 3, and a copy with 4.
    if (!top || (!start && !end)) return nullptr;
    NodeRef hold(top);
    Element* beforeCopy = start ? split(top, start, true, keepEmpty, keepEmpty) : nullptr;
    // The second split works on the same top, which still holds end because the first one only
    // moved out what came before start.
    Element* afterCopy = end ? split(top, end, false, keepEmpty, keepEmpty) : nullptr;
    // The copy in front has precedence, so when both were made the caller gets the later one only
    // by going through the siblings of top.
    return beforeCopy ? beforeCopy : afterCopy;
}

// Differs from breakTree in that top is always to get its copy, even one with nothing to keep, so
// a break at the very start or end still yields an element there. Here keepEmpty only decides
// about the inner levels.
Element* DomUtBase::breakTreeLoc(Node* top, Node* start, Node* end, bool keepEmpty) const {
    if (!top || (!start && !end)) return nullptr;
    NodeRef hold(top);
    Element* beforeCopy = start ? split(top, start, true, true, keepEmpty) : nullptr;
    Element* afterCopy = end ? split(top, end, false, true, keepEmpty) : nullptr;
    return beforeCopy ? beforeCopy : afterCopy;
}

// The passed node stays in use for one part and the new node for the other is answered: the first
// part with keepSecond, else the second. Offsets 0 and the full length are allowed and make one
// part empty. A text without a parent is split too, and the new node is then left unattached.
Text* DomUtBase::splitText(Node* node, int offset, bool keepSecond) const {
    Text* text = asText(node);
    if (!text || offset < 0 || offset > text->getLength()) return nullptr;
    Document* doc = ZynTreeOps::docOf(text);
    if (!doc) return nullptr;
    const std::u16string& data = text->data();
    // Never between a reference's ESC and its character, nor inside a surrogate pair.
    if (offset > 0 && offset < int(data.size())) {
        // The split point moves forward by one, so the pair stays whole in the first part. With
        // the ESC at index 1, offset 2 becomes 3. The check above ensures offset was below the
        // size, so it can reach the end but not pass it.
        if (data[size_t(offset) - 1] == u'\x1b') ++offset;
        else if (data[size_t(offset) - 1] >= 0xD800 && data[size_t(offset) - 1] <= 0xDBFF &&
                 data[size_t(offset)] >= 0xDC00 && data[size_t(offset)] <= 0xDFFF)
            ++offset;
    }
    Node* parent = text->getParentNode();
    // In both branches the new node gets its characters and source, and its place in the tree,
    // before the old text is cut. A failure on the way therefore leaves the old text complete.
    if (keepSecond) {
        Text* head = doc->createTextNode(data.substr(0, size_t(offset)));
        if (!head) return nullptr;
        head->keepSource(text->sourceOf(0, offset));  // its references stay as written
        if (parent && !parent->insertBefore(head, text)) {
            doc->deleteNodes(head);
            return nullptr;
        }
        if (offset > 0) text->deleteData(0, offset);
        return head;
    }
    Text* tail = doc->createTextNode(data.substr(size_t(offset)));
    if (!tail) return nullptr;
    tail->keepSource(text->sourceOf(offset, text->getLength() - offset));
    if (parent && !parent->insertAfter(tail, text)) {
        doc->deleteNodes(tail);
        return nullptr;
    }
    if (offset < text->getLength()) text->deleteData(offset, text->getLength() - offset);
    return tail;
}

// ---- wrapping ----------------------------------------------------------------------------------

Element* DomUtBase::insertParent(Node* node, Element* wrapper) const {
    if (!node || !wrapper || node == wrapper) return nullptr;
    Node* parent = node->getParentNode();
    // Both ancestor checks prevent a cycle: neither node may already lie inside the other.
    if (!parent || wrapper->isAncestorOf(node) || node->isAncestorOf(wrapper)) return nullptr;
    if (ZynTreeOps::docOf(wrapper) != ZynTreeOps::docOf(node)) return nullptr;
    // The wrapper first takes the position in front of node, then node moves in behind any
    // children the wrapper already has.
    if (!parent->insertBefore(wrapper, node)) return nullptr;
    if (!wrapper->appendChild(node)) {
        // Put things back as they were.
        parent->insertBefore(node, wrapper);
        // The wrapper marks the old position, so it may leave only after node is back in front of
        // it.
        parent->removeChild(wrapper);
        return nullptr;
    }
    return wrapper;
}

// Creates the wrapper itself and therefore deletes it on each failing way out; a caller who gets
// null has nothing to clean up.
Element* DomUtBase::insertParent(Node* node, int elementId, bool checkContent) const {
    if (!node || !node->getParentNode()) return nullptr;
    Element* wrapper = createElementbyId(elementId);
    if (!wrapper) return nullptr;
    // Both relations must hold: the parent has to accept the wrapper, and the wrapper has to
    // accept the node.
    if (checkContent && (!node->getParentNode()->canContain(wrapper) || !wrapper->canContain(node))) {
        deleteNodes(wrapper);
        return nullptr;
    }
    if (!insertParent(node, wrapper)) {
        deleteNodes(wrapper);
        return nullptr;
    }
    return wrapper;
}

// Climbs from node to the nearest ancestor-or-self where the wrapper fits on both sides. If a
// paragraph's parent accepts the wrapper but the paragraph does not, the whole paragraph is
// wrapped and reported through placed. On null the wrapper still belongs to the caller.
Element* DomUtBase::insertParentEx(Node* node, Element* wrapper, Node** placed) const {
    if (placed) *placed = nullptr;
    if (!node || !wrapper) return nullptr;
    for (Node* n = node; n; n = n->getParentNode()) {
        Node* parent = n->getParentNode();
        if (!parent || parent->getNodeType() == Node::DOCUMENT_NODE) break;
        if (parent->canContain(wrapper) && wrapper->canContain(n)) {
            if (!insertParent(n, wrapper)) return nullptr;
            if (placed) *placed = n;
            return wrapper;
        }
        // Tested after the attempt, so a direct child of the body can still be wrapped, but the
        // body itself is not.
        if (idOf(parent) == EID_BODY) break;
    }
    return nullptr;
}

// Slips element in between node and its children: node(a, b) becomes node(element(a, b)). Children
// that element already had come before the moved ones.
Element* DomUtBase::insertUnder(Node* node, Element* element) const {
    if (!node || !element || node == element || element->isAncestorOf(node)) return nullptr;
    if (!node->isElement() && node->getNodeType() != Node::DOCUMENT_FRAGMENT_NODE) return nullptr;
    if (ZynTreeOps::docOf(element) != ZynTreeOps::docOf(node)) return nullptr;
    // Must come before the children are collected: if element were already a child of node, it
    // would otherwise be in the list and be appended to itself.
    if (Node* old = element->getParentNode()) old->removeChild(element);
    std::vector<Node*> kids;
    for (Node* k = node->getFirstChild(); k; k = k->getNextSibling()) kids.push_back(k);
    for (Node* k : kids) element->appendChild(k);
    if (!node->appendChild(element)) {
        // Appending in the collected order restores the children; element stays detached and
        // remains the caller's.
        for (Node* k : kids) node->appendChild(k);
        return nullptr;
    }
    return element;
}

Element* DomUtBase::insertUnder(Node* node, int elementId) const {
    if (!node) return nullptr;
    Element* element = createElementbyId(elementId);
    if (!element) return nullptr;
    if (!insertUnder(node, element)) {
        deleteNodes(element);
        return nullptr;
    }
    return element;
}

// ---- inserting at a position ---------------------------------------------------------------------

namespace {

// Where content goes: the element or document `parent` before its child at `index`.
struct Place {
    Node* parent = nullptr;
    // Counts gaps: 0 is before the first child, the child count is behind the last. It holds only
    // as long as the children before it do not change.
    int index = 0;
};

}  // namespace

// Turns (node, offset) into a place between children; a text is split at the offset.
static bool placeOf(const DomUtBase& base, Node* node, int offset, Place& place) {
    if (!node) return false;
    if (Text* t = asText(node)) {
        Node* parent = t->getParentNode();
        if (!parent) return false;
        int len = t->getLength();
        // At either edge no split is needed, which avoids creating an empty text.
        if (offset <= 0) {
            place = {parent, t->getChildIndex()};
        } else if (offset >= len) {
            place = {parent, t->getChildIndex() + 1};
        } else {
            // With keepSecond false, t remains the first part, so the gap behind it is the wanted
            // position. "hello" at offset 2 leaves "he" in t and "llo" in the next node.
            if (!base.splitText(t, offset, false)) return false;
            place = {parent, t->getChildIndex() + 1};
        }
        return true;
    }
    if (node->getNodeType() == Node::COMMENT_NODE || node->getNodeType() == Node::CDATA_SECTION_NODE ||
        node->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE) {
        Node* parent = node->getParentNode();
        if (!parent) return false;
        // These nodes are not split: an offset above 0 means behind the node, anything else before
        // it.
        place = {parent, node->getChildIndex() + (offset > 0 ? 1 : 0)};
        return true;
    }
    int count = node->getChildLength();
    // An offset outside the children is clamped: with three children, 9 becomes 3 and -1 becomes
    // 0.
    place = {node, std::max(0, std::min(offset, count))};
    return true;
}

// Climbs from the place until its parent may hold every node of `run`: with `breakParents`
// the parents in the way are broken at the place, otherwise the run goes after (or, at their
// start, before) them.
static bool fitPlace(const DomUtBase& base, Place& place, const std::vector<Node*>& run,
                     bool breakParents) {
    // Each pass either accepts the parent or moves the place one level up. The run is not divided,
    // so a single node that does not fit sends all of it higher.
    for (int guard = 0; place.parent && guard < 100000; ++guard) {
        bool fits = true;
        for (Node* n : run)
            if (!place.parent->canContain(n)) fits = false;
        if (fits) return true;
        Node* p = place.parent;
        Node* up = p->getParentNode();
        int id = idOf(p);
        // The climb does not leave the body, head or html element; if the run does not fit there,
        // there is no place for it.
        if (!up || !p->isElement() || id == EID_BODY || id == EID_HEAD || id == EID_HTML) return false;
        int count = p->getChildLength();
        // At the start the place simply goes in front of the parent, which also covers a parent
        // without children.
        if (place.index <= 0) {
            place = {up, p->getChildIndex()};
        } else if (place.index >= count || !breakParents ||
                   !DomUtBaseCore::canElementBreak(static_cast<Element*>(p))) {
            place = {up, p->getChildIndex() + 1};
        } else {
            Node* at = p->getChildNode(place.index);
            // The original p keeps at and what follows, while the earlier children go to a copy in
            // front of it. If p was child 4 and is broken at its child 1, the copy becomes child 4
            // and p child 5, so p's new index is the gap between the two.
            if (!base.breakTree(p, at, nullptr, false)) return false;
            place = {up, p->getChildIndex()};
        }
    }
    return false;
}

// Owns the element it creates and deletes it when the insertion fails. The overload taking an
// element leaves that to its caller.
Element* DomUtBase::insertElement(Node* node, int offset, int endOffset, int elementId,
                                  bool setCursor, bool breakParents) const {
    if (!node) return nullptr;
    Element* element = createElementbyId(elementId);
    if (!element) return nullptr;
    Element* done = insertElement(node, offset, endOffset, element, setCursor, breakParents);
    if (!done) deleteNodes(element);
    return done;
}

Element* DomUtBase::insertElement(Node* node, int offset, int endOffset, Element* element,
                                  bool setCursor, bool breakParents) const {
    if (!node || !element || element == node || element->isAncestorOf(node)) return nullptr;
    if (ZynTreeOps::docOf(element) != ZynTreeOps::docOf(node)) return nullptr;
    NodeRef hold(node);
    // A range within one node that the element is to go around.
    std::vector<Node*> wrapped;
    // Only a non-empty range with a valid start can be wrapped. In other cases wrapped stays empty
    // and the element is just inserted at offset.
    if (endOffset > offset && offset >= 0) {
        if (Text* t = asText(node)) {
            int end = std::min(endOffset, t->getLength());
            if (end > offset && t->getParentNode() && element->canContainText()) {
                // The end is split off first so that offset still counts from the same start. The
                // second split keeps the later part in t, leaving t as exactly the range: "abcdef"
                // with 2 to 4 first gives "abcd" and "ef", then "ab" and "cd", with "cd" in t.
                if (end < t->getLength()) splitText(t, end, false);
                if (offset > 0) splitText(t, offset, true);
                wrapped.push_back(t);
            }
        } else if (node->isElement()) {
            for (int i = offset; i < endOffset && i < node->getChildLength(); ++i)
                wrapped.push_back(node->getChildNode(i));
            // All or nothing: one child that the element may not contain cancels the wrapping, and
            // the element goes in at offset without them.
            for (Node* n : wrapped)
                if (!element->canContain(n)) {
                    wrapped.clear();
                    break;
                }
        }
    }
    Place place;
    if (!wrapped.empty()) {
        // Taken from the node rather than from offset, because splitting a text may have put a new
        // node in front of it.
        place = {wrapped.front()->getParentNode(), wrapped.front()->getChildIndex()};
    } else if (!placeOf(*this, node, offset, place)) {
        return nullptr;
    }
    // Remembered to detect below whether fitPlace had to climb.
    Node* wrapParent = place.parent;
    std::vector<Node*> one{element};
    if (!fitPlace(*this, place, one, breakParents)) return nullptr;
    if (Node* old = element->getParentNode()) old->removeChild(element);
    if (!place.parent->insertBefore(element, place.parent->getChildNode(place.index))) return nullptr;
    // After a climb the element no longer stands directly in front of the range among the same
    // siblings, so the range stays where it is. Without one, the wrapped nodes move in, in their
    // order.
    if (!wrapped.empty() && place.parent == wrapParent) {
        for (Node* n : wrapped) element->appendChild(n);
    }
    if (setCursor) {
        // The caret goes by the content if there is some, into an empty element that takes text,
        // and otherwise behind the element.
        if (element->hasChildNodes()) {
            getSubTreeCursorPos(element->getFirstChild(), element->getLastChild());
        } else if (_canContainText(element)) {
            setLayoutCursor(element, 0);
        } else {
            setLayoutCursor(place.parent, element->getChildIndex() + 1);
        }
    }
    return element;
}

Element* DomUtBase::insertElementWithCData(Node* node, int offset, int endOffset, int elementId,
                                           const std::u16string& text, bool setCursor,
                                           bool breakParents) const {
    (void)endOffset;  // the element brings its own content
    if (!node) return nullptr;
    Node* textNode = nullptr;
    Element* element = createElementWithCData(elementId, &textNode, text);
    if (!element) return nullptr;
    // Passing offset twice makes the range empty, so nothing gets wrapped. The caret is left out
    // here because it belongs at the end of the new text, set below.
    if (!insertElement(node, offset, offset, element, false, breakParents)) {
        deleteNodes(element);
        return nullptr;
    }
    if (setCursor) {
        if (textNode) setLayoutCursor(textNode, endOffsetOf(textNode));
        else setLayoutCursor(element->getParentNode(), element->getChildIndex() + 1);
    }
    return element;
}

// Answers the first node of the inserted run, or the text it was merged into. A newNode that has
// following siblings brings them along, so a caller who wants just one node has to detach it
// first.
Node* DomUtBase::insertNodeEx(Node* node, int offset, int endOffset, Node* newNode,
                              bool setCursor, bool breakParents, bool mergeText) const {
    (void)endOffset;  // a run is put in, never around anything
    if (!node || !newNode || newNode == node || newNode->isAncestorOf(node)) return nullptr;
    if (ZynTreeOps::docOf(newNode) != ZynTreeOps::docOf(node)) return nullptr;
    // The run: a fragment's children, or the node and the siblings after it.
    std::vector<Node*> run;
    if (newNode->getNodeType() == Node::DOCUMENT_FRAGMENT_NODE) {
        // The run is listed beforehand because inserting a node changes its sibling links.
        for (Node* k = newNode->getFirstChild(); k; k = k->getNextSibling()) run.push_back(k);
    } else if (newNode->getNodeType() == Node::DOCUMENT_NODE) {
        return nullptr;
    } else {
        for (Node* k = newNode; k; k = k->getNextSibling()) run.push_back(k);
    }
    if (run.empty()) return nullptr;
    // No node of the run may be or contain the target, as the run would then be inserted into
    // itself.
    for (Node* n : run)
        if (n == node || n->isAncestorOf(node)) return nullptr;
    NodeRef hold(node);
    Place place;
    if (!placeOf(*this, node, offset, place)) return nullptr;
    if (!fitPlace(*this, place, run, breakParents)) return nullptr;
    // The position is held as a node because the index would shift with each insertion; placing
    // every node before the same ref keeps the run in order.
    Node* ref = place.parent->getChildNode(place.index);
    for (Node* n : run)
        if (!place.parent->insertBefore(n, ref)) return nullptr;
    Node* first = run.front();
    Node* last = run.back();
    // The caret goes after the run: the end of its last layout node.
    int caretOffset = 0;
    Node* caret = setCursor ? getSubTreeCursorPos(caretOffset, first, last) : nullptr;
    // Inserting "cd" into "abef" at offset 2 first splits the text into "ab" and "ef". The join at
    // the end gives "cdef" with the caret at 2, the join at the start gives "abcdef" and moves the
    // caret to 2 + 2 = 4.
    if (mergeText) {
        if (Text* t = asText(last))
            if (Text* after = asText(last->getNextSibling())) {
                int length = t->getLength();
                after->insertData(0, t->getData());
                // The run's text now leads the following one, so its former length is where the
                // caret belongs.
                if (caret == t) caret = after, caretOffset = length;
                // For a run of one text, first would otherwise point to the node deleted below,
                // and the second join works on first.
                if (first == last) first = after;
                last = after;
                deleteNodes(t);
            }
        if (Text* t = asText(first))
            if (Text* before = asText(first->getPreviousSibling())) {
                // Read before appending, since it is the distance by which a caret in the joined
                // text shifts.
                int joinAt = before->getLength();
                before->appendData(t->getData());
                if (caret == t) caret = before, caretOffset += joinAt;
                first = before;
                deleteNodes(t);
            }
    }
    // Set only now, because the joins may delete the node the caret was in.
    if (caret) setLayoutCursor(caret, caretOffset);
    return first;
}

// Answers what the text's own insert returns, or 0 when there was nothing to insert or no place
// for it. An offset outside the node is clamped.
int DomUtBase::insertString(Node* node, int offset, const std::u16string& text, bool record,
                            int spaceMode, bool overwrite) const {
    if (!node || text.empty()) return 0;
    if (Text* t = asText(node)) {
        offset = std::max(0, std::min(offset, t->getLength()));
        if (overwrite) {
            // Replaces at most as many characters as remain: writing "xyz" at offset 4 of "abcdef"
            // removes two and adds three.
            int remove = std::min(int(text.size()), t->getLength() - offset);
            if (remove > 0) t->Delete(offset, remove, record);
        }
        return t->insert(offset, text, record, spaceMode);
    }
    Element* e = asElement(node);
    if (!e || !_canContainText(e)) return 0;
    offset = std::max(0, std::min(offset, e->getChildLength()));
    // Join the text on either side of the position.
    if (Text* before = asText(e->getChildNode(offset - 1)))
        return before->insert(before->getLength(), text, record, spaceMode);
    if (Text* after = asText(e->getChildNode(offset)))
        return after->insert(0, text, record, spaceMode);
    Text* fresh = createTextNodeUt(std::u16string(), false);
    if (!fresh) return 0;
    // The new text is attached while still empty, so that the characters go in through the same
    // insert call, with record and spaceMode, as for an existing text.
    if (!e->insertBefore(fresh, e->getChildNode(offset))) {
        deleteNodes(fresh);
        return 0;
    }
    return fresh->insert(0, text, record, spaceMode);
}
