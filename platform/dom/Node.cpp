#include "platform/dom/Node.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIndex.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/NodeArena.h"
#include "platform/dom/NodeList.h"
#include "platform/dom/TreeOps.h"
#include "platform/dom/UndoLog.h"

#include <algorithm>
#include <cstring>

// ---- inner operations --------------------------------------------------------------------

Document* ZynTreeOps::docOf(const Node* node) {
    if (!node) return nullptr;
    if (node->type_ == Node::DOCUMENT_NODE) return const_cast<Document*>(static_cast<const Document*>(node));
    return node->doc_;
}

void ZynTreeOps::noteLooseFlags(const Node* node) {
    if (Document* doc = docOf(node)) doc->looseFlags_ = true;
}

void ZynTreeOps::attach(Node* parent, Node* child, uint32_t index) {
    if (child->update_) noteLooseFlags(child);
    if (index > parent->count_) index = parent->count_;
    parent->kidsInsert(index, child);
    child->parent_ = parent;
    ZynElementIndex::nodeInserted(child);
    if (Document* d = docOf(parent)) d->nodeAttached(child);
}

void ZynTreeOps::detach(Node* child) {
    Node* parent = child->parent_;
    if (!parent) return;
    ZynElementIndex::nodeRemoving(child);
    parent->kidsErase(child->position());
    child->parent_ = nullptr;
    child->index_ = 0;
    if (Document* d = child->doc_) d->nodeDetached(child);
}

void ZynTreeOps::freeSubtree(Node* root, Document* doc) {
    if (!root) return;
    std::vector<Node*> stack{root};
    std::vector<Node*> doomed;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n != root && n->refs_ > 0) {
            // Still held: it lives on, parentless, until its last releaseRef.
            n->parent_ = nullptr;
            n->index_ = 0;
            n->flags_ |= Node::NF_PENDING_DELETE;
            if (doc && n->doc_ == doc) doc->roots_.insert(n);
            continue;
        }
        doomed.push_back(n);
        for (uint32_t i = 0; i < n->count_; ++i) stack.push_back(n->kid(i));
    }
    for (Node* n : doomed) {
        if (doc) doc->roots_.erase(n);
        // The children are freed (or cut loose) on their own; the node has no place left to
        // leave (Node::~Node).
        n->count_ = 0;
        n->parent_ = nullptr;
        n->flags_ &= uint8_t(~Node::NF_FLOATING);
        delete n;
    }
}

void ZynTreeOps::leave(Node* node) {
    Document* doc = node->doc_;
    if (Node* parent = node->parent_) {
        ZynElementIndex::nodeRemoving(node);
        parent->kidsErase(node->position());
        node->parent_ = nullptr;
        node->index_ = 0;
        if (doc) doc->markChanged(parent, Node::UPDATE_CHILD_REMOVED | Node::UPDATE_CHILD_MODIFIED);
    }
    if (doc && (node->flags_ & Node::NF_FLOATING)) doc->roots_.erase(node);
    node->flags_ &= uint8_t(~Node::NF_FLOATING);
    for (uint32_t i = 0; i < node->count_; ++i) {
        Node* kid = node->kid(i);
        kid->parent_ = nullptr;
        kid->index_ = 0;
        if (kid->refs_ > 0) {
            // Still held: it lives on, parentless, until its last releaseRef.
            kid->flags_ |= Node::NF_PENDING_DELETE;
            if (doc && kid->doc_ == doc) doc->roots_.insert(kid);
        } else {
            freeSubtree(kid, doc);
        }
    }
    node->count_ = 0;
    node->gap_ = 0;
}

void ZynTreeOps::orphan(Node* root) {
    root->flags_ |= Node::NF_PENDING_DELETE;
    root->parent_ = nullptr;
    root->index_ = 0;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->doc_ = nullptr;
        if (n->type_ == Node::ELEMENT_NODE) {
            if (Element* atv = static_cast<Element*>(n)->getATV()) stack.push_back(atv);
        }
        for (uint32_t i = 0; i < n->count_; ++i) stack.push_back(n->kid(i));
    }
}

// ---- memory -------------------------------------------------------------------------------

// The node part stays small: a text or an element of a large page is a block of its arena's
// 96-byte class.
static_assert(sizeof(void*) != 8 || sizeof(Node) <= 56, "the node part outgrew 56 bytes");
static_assert(alignof(Element) <= ZynNodeArena::kAlign && alignof(Text) <= ZynNodeArena::kAlign &&
              alignof(Attr) <= ZynNodeArena::kAlign, "arena blocks are not aligned enough");

namespace {

static_assert(sizeof(Element) <= ZynNodeArena::kMaxBlock && sizeof(Text) <= ZynNodeArena::kMaxBlock &&
              sizeof(Comment) <= ZynNodeArena::kMaxBlock && sizeof(CDATASection) <= ZynNodeArena::kMaxBlock &&
              sizeof(ProcessingInstruction) <= ZynNodeArena::kMaxBlock &&
              sizeof(DocumentTypeNode) <= ZynNodeArena::kMaxBlock && sizeof(Attr) <= ZynNodeArena::kMaxBlock,
              "a node or attribute too large for its arena");

// Children arrays of up to kMaxBlock bytes (32 children) come from the node's arena; longer
// ones from the general allocator.
Node** newKidArray(const Node* owner, uint32_t capacity) {
    const std::size_t bytes = std::size_t(capacity) * sizeof(Node*);
    if (bytes <= ZynNodeArena::kMaxBlock) return static_cast<Node**>(ZynNodeArena::of(owner)->allocate(bytes));
    return new Node*[capacity];
}

void freeKidArray(Node** kids, uint32_t capacity) {
    if (!kids) return;
    const std::size_t bytes = std::size_t(capacity) * sizeof(Node*);
    if (bytes <= ZynNodeArena::kMaxBlock) ZynNodeArena::release(kids, bytes);
    else delete[] kids;
}

}  // namespace

void* Node::operator new(std::size_t size, const Node* near) {
    if (!near || size > ZynNodeArena::kMaxBlock) throw std::bad_alloc();
    return ZynNodeArena::of(near)->allocate(size);
}

void Node::operator delete(void* block, std::size_t size) noexcept { ZynNodeArena::release(block, size); }

void* Document::operator new(std::size_t size, ZynNodeArena& arena) { return arena.allocateOwner(size); }

void Document::operator delete(void* block) noexcept {
    // The block itself goes with the arena.
    ZynNodeArena::of(block)->abandon();
}

void* Attr::operator new(std::size_t size, const Element* near) {
    if (!near || size > ZynNodeArena::kMaxBlock) throw std::bad_alloc();
    return ZynNodeArena::of(near)->allocate(size);
}

void Attr::operator delete(void* block, std::size_t size) noexcept { ZynNodeArena::release(block, size); }

void Attr::operator delete(void* block, const Element* near) noexcept {
    (void)near;
    ZynNodeArena::release(block, sizeof(Attr));
}

// ---- construction and children array ------------------------------------------------------

Node::Node(Document* doc, NodeType type) : doc_(doc), type_(uint16_t(type)) {}

void Node::clearUpdateFlags() {
    update_ = 0;
    // Its descendants' flags are no longer marked on the way up to it.
    ZynTreeOps::noteLooseFlags(this);
}

Node::~Node() {
    // A node its document frees comes here parentless, childless and off its lists; one
    // deleted on its own leaves its place first.
    if (parent_ || count_ || (flags_ & NF_FLOATING)) ZynTreeOps::leave(this);
    freeKidArray(kids_, capacity_);
}

void Node::kidsReserve(uint32_t n) {
    if (n <= capacity_) return;
    uint32_t cap = capacity_ ? capacity_ : 2;
    while (cap < n) cap = cap < 0x40000000u ? cap * 2 : n;
    Node** fresh = newKidArray(this, cap);
    // The children close up; the free slots go to the end.
    if (gap_) std::memcpy(fresh, kids_, gap_ * sizeof(Node*));
    if (count_ > gap_)
        std::memcpy(fresh + gap_, kids_ + gap_ + (capacity_ - count_), (count_ - gap_) * sizeof(Node*));
    freeKidArray(kids_, capacity_);
    kids_ = fresh;
    capacity_ = cap;
    gap_ = count_;
}

void Node::moveGap(uint32_t to) {
    if (to > count_) to = count_;
    if (to == gap_) return;
    const uint32_t free = capacity_ - count_;
    if (free == 0) {
        gap_ = to;
        return;
    }
    if (to < gap_) std::memmove(kids_ + to + free, kids_ + to, (gap_ - to) * sizeof(Node*));
    else std::memmove(kids_ + gap_, kids_ + gap_ + free, (to - gap_) * sizeof(Node*));
    gap_ = to;
}

uint32_t Node::position() const {
    const Node* p = parent_;
    if (!p || p->count_ == 0) return 0;
    const uint32_t n = p->count_;
    const uint32_t hint = index_ < n ? index_ : n - 1;
    if (p->kid(hint) == this) return index_ = hint;
    // Outward from the hint: the siblings put in or taken out before this child since its
    // index was last known moved it by that many places.
    constexpr uint32_t kNear = 32;
    for (uint32_t d = 1; d <= kNear && d < n; ++d) {
        const bool below = hint >= d, above = hint + d < n;
        if (below && p->kid(hint - d) == this) return index_ = hint - d;
        if (above && p->kid(hint + d) == this) return index_ = hint + d;
        if (!below && !above) break;
    }
    // Far away: many edits happened since the hints were last right; all of them are set
    // again at once, which at least kNear edits have paid for.
    for (uint32_t i = 0; i < n; ++i) p->kid(i)->index_ = i;
    return index_;
}

void Node::kidsInsert(uint32_t at, Node* child) {
    if (at > count_) at = count_;
    kidsReserve(count_ + 1);
    moveGap(at);
    kids_[at] = child;
    ++gap_;
    ++count_;
    child->index_ = at;
}

void Node::kidsErase(uint32_t at) {
    if (at >= count_) return;
    // The child stands right after the gap, which takes its slot.
    moveGap(at);
    --count_;
}

// ---- names and links ----------------------------------------------------------------------

std::u16string Node::getNodeName() const { return std::u16string(); }
std::u16string Node::getNodeValue() const { return std::u16string(); }

Node* Node::getNextSibling() const {
    if (!parent_) return nullptr;
    const uint32_t i = position();
    return i + 1 < parent_->count_ ? parent_->kid(i + 1) : nullptr;
}

Node* Node::getPreviousSibling() const {
    if (!parent_) return nullptr;
    const uint32_t i = position();
    return i > 0 ? parent_->kid(i - 1) : nullptr;
}

Node* Node::getChildNode(int index) const {
    return index >= 0 && uint32_t(index) < count_ ? kid(uint32_t(index)) : nullptr;
}

bool Node::hasNoChild() const {
    for (uint32_t i = 0; i < count_; ++i) {
        const Node* k = kid(i);
        if (k->type_ != TEXT_NODE || !static_cast<const Text*>(k)->data().empty()) return false;
    }
    return true;
}

Document* Node::getOwnerDocument() const { return type_ == DOCUMENT_NODE ? nullptr : doc_; }

Document* Node::getAncestorDocument() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->type_ == DOCUMENT_NODE ? const_cast<Document*>(static_cast<const Document*>(n)) : nullptr;
}

Element* Node::getParentElement() const {
    return parent_ && parent_->type_ == ELEMENT_NODE ? static_cast<Element*>(parent_) : nullptr;
}

bool Node::isAncestorOf(const Node* node) const {
    // A node without children is no one's ancestor: asked of a leaf (a new element put into
    // the page, a record replayed), the answer costs no climb from a deep node to the root.
    if (!node || count_ == 0) return false;
    for (const Node* p = node->parent_; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

namespace {
// White-space text and comments count as empty between blocks.
bool isEmptySibling(const Node* n) {
    if (n->getNodeType() == Node::COMMENT_NODE) return true;
    return n->getNodeType() == Node::TEXT_NODE && static_cast<const Text*>(n)->isSpaceText();
}
}  // namespace

Node* Node::getNonEmptyPreviousSibling() const {
    for (Node* n = getPreviousSibling(); n; n = n->getPreviousSibling())
        if (!isEmptySibling(n)) return n;
    return nullptr;
}

Node* Node::getNonEmptyNextSibling() const {
    for (Node* n = getNextSibling(); n; n = n->getNextSibling())
        if (!isEmptySibling(n)) return n;
    return nullptr;
}

Node* Node::getNonEmptyFirstChild() const {
    for (uint32_t i = 0; i < count_; ++i)
        if (!isEmptySibling(kid(i))) return kid(i);
    return nullptr;
}

Node* Node::getNonEmptyLastChild() const {
    for (uint32_t i = count_; i-- > 0;)
        if (!isEmptySibling(kid(i))) return kid(i);
    return nullptr;
}

Node* Node::getChildNodeByTagName(const std::u16string& name, int index) const {
    int seen = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        Node* k = kid(i);
        if (k->type_ != ELEMENT_NODE) continue;
        std::u16string tag = static_cast<Element*>(k)->getTagName();
        if (tag.size() != name.size()) continue;
        bool same = true;
        for (size_t j = 0; j < tag.size() && same; ++j) {
            char16_t a = tag[j], b = name[j];
            if (a >= u'a' && a <= u'z') a = char16_t(a - 32);
            if (b >= u'a' && b <= u'z') b = char16_t(b - 32);
            same = a == b;
        }
        if (same && ++seen == index) return k;
    }
    return nullptr;
}

// ---- edits --------------------------------------------------------------------------------

Node* Node::insertBefore(Node* newChild, Node* refChild) {
    Document* doc = ZynTreeOps::docOf(this);
    if (!newChild || !holdsChildren() || !doc) return nullptr;
    if (newChild->type_ == DOCUMENT_NODE || newChild == this || newChild->isAncestorOf(this)) return nullptr;
    if (ZynTreeOps::docOf(newChild) != doc) return nullptr;
    if (refChild && refChild->parent_ != this) return nullptr;
    if (newChild->type_ == DOCUMENT_FRAGMENT_NODE) {
        // A fragment gives up its children in order.
        while (newChild->count_ > 0) {
            Node* first = newChild->kid(0);
            if (!insertBefore(first, refChild)) return nullptr;
        }
        return newChild;
    }
    if (refChild == newChild) return newChild;
    if (newChild->parent_) {
        if (!newChild->parent_->removeChild(newChild)) return nullptr;
    }
    uint32_t index = refChild ? refChild->position() : count_;
    ZynTreeOps::attach(this, newChild, index);
    if (ZynUndoLog* log = doc->recorder()) log->recordInsert(this, newChild);
    doc->markChanged(newChild, UPDATE_ADDED);
    return newChild;
}

Node* Node::insertAfter(Node* newChild, Node* refChild) {
    if (refChild && refChild->parent_ != this) return nullptr;
    if (refChild == newChild) return newChild && newChild->parent_ == this ? newChild : nullptr;
    Node* before = refChild ? refChild->getNextSibling() : getFirstChild();
    if (before == newChild) {
        // Already in place, right after the reference.
        return newChild;
    }
    return insertBefore(newChild, before);
}

Node* Node::removeChild(Node* oldChild) {
    if (!oldChild || oldChild->parent_ != this) return nullptr;
    Document* doc = ZynTreeOps::docOf(this);
    if (doc) {
        if (ZynUndoLog* log = doc->recorder()) log->recordRemove(this, oldChild);
    }
    ZynTreeOps::detach(oldChild);
    if (doc) {
        oldChild->update_ |= UPDATE_REMOVED;
        doc->markChanged(this, UPDATE_CHILD_REMOVED | UPDATE_CHILD_MODIFIED);
    }
    return oldChild;
}

Node* Node::replaceChild(Node* newChild, Node* oldChild) {
    if (!newChild || !oldChild || oldChild->parent_ != this) return nullptr;
    if (newChild == oldChild) return oldChild;
    Node* next = oldChild->getNextSibling();
    if (next == newChild) next = newChild->getNextSibling();
    if (!removeChild(oldChild)) return nullptr;
    if (!insertBefore(newChild, next)) {
        insertBefore(oldChild, next);  // put the old one back
        return nullptr;
    }
    return oldChild;
}

NodeList Node::removeChildNodes(Node* first, Node* last) {
    NodeList out;
    if (!first) first = getFirstChild();
    if (!last) last = getLastChild();
    if (!first || !last || first->parent_ != this || last->parent_ != this) return out;
    const uint32_t from = first->position(), to = last->position();
    if (to < from) return out;
    std::vector<Node*> run;
    run.reserve(to - from + 1);
    for (uint32_t i = from; i <= to; ++i) run.push_back(kid(i));
    // From the last one back, so that the siblings still to go keep their places.
    std::vector<bool> removed(run.size(), false);
    for (size_t i = run.size(); i-- > 0;) removed[i] = removeChild(run[i]) != nullptr;
    for (size_t i = 0; i < run.size(); ++i)
        if (removed[i]) out.append(run[i]);
    return out;
}

Node* Node::cloneNode(bool deep) const {
    Document* doc = ZynTreeOps::docOf(this);
    if (!doc || type_ == DOCUMENT_NODE) return nullptr;
    Node* root = shallowCopy(doc);
    if (!root) return nullptr;
    if (deep) {
        std::vector<std::pair<const Node*, Node*>> stack{{this, root}};
        while (!stack.empty()) {
            auto [src, dst] = stack.back();
            stack.pop_back();
            dst->kidsReserve(src->count_);
            for (uint32_t i = 0; i < src->count_; ++i) {
                Node* copy = src->kid(i)->shallowCopy(doc);
                if (!copy) continue;
                copy->parent_ = dst;
                dst->kidsInsert(dst->count_, copy);
                if (src->kid(i)->count_) stack.emplace_back(src->kid(i), copy);
            }
        }
    }
    doc->adopt(root);
    return root;
}

bool Node::canContain(const Node* child) const {
    if (!child || !holdsChildren()) return false;
    switch (child->type_) {
    case ELEMENT_NODE:
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case COMMENT_NODE:
    case PROCESSING_INSTRUCTION_NODE:
    case DOCUMENT_TYPE_NODE:
    case DOCUMENT_FRAGMENT_NODE:
        return true;
    default:
        return false;
    }
}

bool Node::isInvalidContent() const { return parent_ && !parent_->canContain(this); }

// ---- references -----------------------------------------------------------------------------

void Node::addRef() { ++refs_; }

void Node::releaseRef() {
    if (refs_ <= 0) return;
    if (--refs_ > 0) return;
    if (type_ == DOCUMENT_NODE) {
        // The document stands in its own arena: the arena goes after it, or when the last of
        // its nodes still held elsewhere is freed.
        delete static_cast<Document*>(this);
        return;
    }
    if ((flags_ & NF_PENDING_DELETE) && !parent_) {
        if (doc_) doc_->freeNode(this);
        else ZynTreeOps::freeSubtree(this, nullptr);
    }
}

// ---- flags ----------------------------------------------------------------------------------

void Node::setAbsolute(bool on) {
    if (on) flags_ |= NF_ABSOLUTE;
    else flags_ &= uint16_t(~NF_ABSOLUTE);
}

void Node::setFloatedFlag(bool on) {
    if (on) flags_ |= NF_FLOATED;
    else flags_ &= uint16_t(~NF_FLOATED);
}

bool Node::isViewable() const {
    switch (type_) {
    case TEXT_NODE:
        break;
    case ELEMENT_NODE:
        return static_cast<const Element*>(this)->isViewable();
    default:
        return false;  // comments, instructions, declarations
    }
    // A text is shown when every element above it is: the nearest one answers for all of
    // them (each ancestor asked in turn would read the whole chain again).
    for (const Node* p = parent_; p; p = p->parent_)
        if (p->type_ == ELEMENT_NODE) return static_cast<const Element*>(p)->isViewable();
    return true;
}

bool Node::hasAncestorMetaElement() const {
    for (const Node* p = parent_; p; p = p->parent_) {
        if (p->type_ != ELEMENT_NODE) continue;
        switch (static_cast<const Element*>(p)->getElementID()) {
        case EID_META:
        case EID_TITLE:
        case EID_STYLE:
        case EID_SCRIPT:
            return true;
        default:
            break;
        }
    }
    return false;
}

// ---- walks ----------------------------------------------------------------------------------

Node* Node::nextInTree(const Node* boundary, bool skipChildren) const {
    if (!skipChildren && count_) return kid(0);
    const Node* n = this;
    while (n && n != boundary) {
        const Node* p = n->parent_;
        if (!p) return nullptr;
        // A walk meets each child where its hint says: the hint is looked at here, and
        // position() searches only when it is wrong.
        uint32_t i = n->index_;
        if (i >= p->count_ || p->kid(i) != n) i = n->position();
        if (i + 1 < p->count_) return p->kid(i + 1);
        n = p;
    }
    return nullptr;
}

Node* Node::previousInTree(const Node* boundary) const {
    if (this == boundary) return nullptr;
    Node* prev = getPreviousSibling();
    if (!prev) return parent_ && parent_ != boundary ? parent_ : nullptr;
    while (prev->count_) prev = prev->kid(prev->count_ - 1);
    return prev;
}
