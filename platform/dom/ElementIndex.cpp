#include "platform/dom/ElementIndex.h"

#include "platform/dom/Document.h"
#include "platform/dom/TreeOps.h"

#include <algorithm>
#include <atomic>

namespace ZynElementIndex {

namespace {

std::atomic<uint64_t> generation{1};

// One cache per thread: the lists of the document asked last, made at one generation. The
// kinds asked for are remembered across generations, so that after a change of the tree
// one walk makes the lists of every kind the callers keep asking for, not one walk each.
struct Cache {
    const Document* doc = nullptr;
    uint64_t generation = 0;
    bool walked = false;                           // the lists below are of this generation
    std::vector<int> slotOfKind;                   // element id -> list, -1 for kinds not asked
    std::vector<std::vector<Element*>> byKind;     // a list per kind asked for this document
    std::vector<ProcessingInstruction*> instructions;
};

thread_local Cache cache;
thread_local uint64_t walks = 0;

// A change whose subtree holds more nodes than this leaves the lists to be made again:
// one walk of the page then costs no more than following it.
constexpr std::size_t kFollowedNodes = std::size_t(1) << 16;

// Fills the lists of the kinds from `first` on, and the processing instructions when
// asked, with one walk.
void walk(std::size_t first, bool instructions) {
    const Document* doc = cache.doc;
    if (!doc) return;
    ++walks;
    const std::vector<int>& slots = cache.slotOfKind;
    ZynTreeOps::forEachBelow(static_cast<const Node*>(doc), [&](const Node* n) {
        if (n->isElement()) {
            const int id = static_cast<const Element*>(n)->getElementID();
            const int slot = id >= 0 && std::size_t(id) < slots.size() ? slots[std::size_t(id)] : -1;
            if (slot >= 0 && std::size_t(slot) >= first)
                cache.byKind[std::size_t(slot)].push_back(static_cast<Element*>(const_cast<Node*>(n)));
        } else if (instructions && n->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE) {
            cache.instructions.push_back(static_cast<ProcessingInstruction*>(const_cast<Node*>(n)));
        }
    });
}

// Marks the lists stale when they are of another document or an earlier generation.
void sync(const Document* doc) {
    const uint64_t now = structureGeneration();
    if (cache.doc != doc) {
        cache.doc = doc;
        cache.slotOfKind.clear();
        cache.byKind.clear();
        cache.walked = false;
    }
    if (cache.generation != now) {
        cache.generation = now;
        cache.walked = false;
    }
}

// Makes every list once more with one walk.
void rebuild() {
    for (auto& list : cache.byKind) list.clear();
    cache.instructions.clear();
    walk(0, true);
    cache.walked = true;
}

// Whether `a` comes before `b` in document order (both in one tree).
bool precedes(const Node* a, const Node* b) {
    if (a == b) return false;
    int da = ZynTreeOps::depthOf(a), db = ZynTreeOps::depthOf(b);
    const Node* x = a;
    const Node* y = b;
    for (; da > db; --da) x = x->getParentNode();
    for (; db > da; --db) y = y->getParentNode();
    if (x == y) return x == a;  // one holds the other: the holder comes first
    while (x->getParentNode() != y->getParentNode()) {
        x = x->getParentNode();
        y = y->getParentNode();
    }
    return x->getChildIndex() < y->getChildIndex();
}

template <typename T>
void insertInOrder(std::vector<T*>& list, T* node) {
    if (list.empty() || precedes(list.back(), node)) {
        list.push_back(node);
        return;
    }
    list.insert(std::lower_bound(list.begin(), list.end(), node, [](const T* a, const T* b) { return precedes(a, b); }),
                node);
}

template <typename T>
void eraseFrom(std::vector<T*>& list, T* node) {
    auto at = std::lower_bound(list.begin(), list.end(), node, [](const T* a, const T* b) { return precedes(a, b); });
    if (at == list.end() || *at != node) at = std::find(list.begin(), list.end(), node);
    if (at != list.end()) list.erase(at);
}

// Puts the listed nodes of `node`'s subtree in their lists or takes them out; false when
// the subtree is too large to follow.
bool follow(const Node* node, bool inserted) {
    const std::vector<int>& slots = cache.slotOfKind;
    std::size_t seen = 0;
    for (const Node* n = node; n; n = n->nextInTree(node)) {
        if (++seen > kFollowedNodes) return false;
        if (n->isElement()) {
            const int id = static_cast<const Element*>(n)->getElementID();
            const int slot = id >= 0 && std::size_t(id) < slots.size() ? slots[std::size_t(id)] : -1;
            if (slot < 0) continue;
            auto* element = static_cast<Element*>(const_cast<Node*>(n));
            if (inserted) insertInOrder(cache.byKind[std::size_t(slot)], element);
            else eraseFrom(cache.byKind[std::size_t(slot)], element);
        } else if (n->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE) {
            auto* instruction = static_cast<ProcessingInstruction*>(const_cast<Node*>(n));
            if (inserted) insertInOrder(cache.instructions, instruction);
            else eraseFrom(cache.instructions, instruction);
        }
    }
    return true;
}

// A change whose subtree holds no more nodes than this is looked through for listed nodes
// before the page is climbed (an edit's texts and inline elements); a larger one is followed
// at once.
constexpr std::size_t kLookedNodes = 256;

// Whether `node`'s subtree may hold a node the lists keep: it holds one, or more nodes than
// are looked through.
bool mayMoveLists(const Node* node) {
    const std::vector<int>& slots = cache.slotOfKind;
    std::size_t seen = 0;
    for (const Node* n = node; n; n = n->nextInTree(node)) {
        if (++seen > kLookedNodes) return true;
        if (n->isElement()) {
            const int id = static_cast<const Element*>(n)->getElementID();
            if (id >= 0 && std::size_t(id) < slots.size() && slots[std::size_t(id)] >= 0) return true;
        } else if (n->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE) {
            return true;
        }
    }
    return false;
}

// A change of the structure at `node`: the lists of this thread follow it when they are
// up to date and of the page it is in; a change outside that page leaves them as they are.
// A small change that holds no listed node leaves them as they are too, wherever it is: the
// page is then not climbed to its root, which would cost its depth at every text split or
// element put in of an edit.
void changedAt(const Node* node, bool inserted) {
    const uint64_t was = generation.fetch_add(1, std::memory_order_relaxed);
    if (!cache.walked || cache.generation != was || !cache.doc) return;
    if (mayMoveLists(node)) {
        const Node* root = node;
        while (root->getParentNode()) root = root->getParentNode();
        if (root == cache.doc && !follow(node, inserted)) return;
    }
    cache.generation = was + 1;
}

}  // namespace

void nodeInserted(const Node* node) { changedAt(node, true); }

void nodeRemoving(const Node* node) { changedAt(node, false); }

uint64_t walkCount() { return walks; }

uint64_t structureGeneration() { return generation.load(std::memory_order_relaxed); }

void structureChanged() { generation.fetch_add(1, std::memory_order_relaxed); }

namespace {

// The list of a kind, made empty when the kind is first asked for; whether it is new.
std::size_t slotFor(int elementId, bool& added) {
    if (std::size_t(elementId) >= cache.slotOfKind.size()) cache.slotOfKind.resize(std::size_t(elementId) + 1, -1);
    int& slotOfKind = cache.slotOfKind[std::size_t(elementId)];
    added = slotOfKind < 0;
    if (added) {
        slotOfKind = int(cache.byKind.size());
        cache.byKind.emplace_back();
    }
    return std::size_t(slotOfKind);
}

}  // namespace

const std::vector<Element*>& elementsOfKind(const Document* doc, int elementId) {
    sync(doc);
    static const std::vector<Element*> none;
    if (elementId < 0) return none;
    bool added = false;
    const std::size_t slot = slotFor(elementId, added);
    // A kind first asked for now: its list alone needs a walk when the rest are made.
    if (added && cache.walked) walk(slot, false);
    if (!cache.walked) rebuild();
    return cache.byKind[slot];
}

void expectKinds(const Document* doc, std::initializer_list<int> elementIds) {
    sync(doc);
    const std::size_t first = cache.byKind.size();
    bool added = false;
    for (int elementId : elementIds)
        if (elementId >= 0) slotFor(elementId, added);
    if (cache.walked && cache.byKind.size() > first) walk(first, false);
}

const std::vector<ProcessingInstruction*>& processingInstructions(const Document* doc) {
    sync(doc);
    if (!cache.walked) rebuild();
    return cache.instructions;
}

}  // namespace ZynElementIndex
