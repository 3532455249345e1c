#include "platform/dom/ElementIndex.h"

#include "platform/dom/Document.h"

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

// Fills the lists of the kinds from `first` on, and the processing instructions when
// asked, with one walk.
void walk(std::size_t first, bool instructions) {
    const Document* doc = cache.doc;
    if (!doc) return;
    const std::vector<int>& slots = cache.slotOfKind;
    for (const Node* n = doc; n; n = n->nextInTree(doc)) {
        if (n->isElement()) {
            const int id = static_cast<const Element*>(n)->getElementID();
            const int slot = id >= 0 && std::size_t(id) < slots.size() ? slots[std::size_t(id)] : -1;
            if (slot >= 0 && std::size_t(slot) >= first)
                cache.byKind[std::size_t(slot)].push_back(static_cast<Element*>(const_cast<Node*>(n)));
        } else if (instructions && n->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE) {
            cache.instructions.push_back(static_cast<ProcessingInstruction*>(const_cast<Node*>(n)));
        }
    }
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

}  // namespace

uint64_t structureGeneration() { return generation.load(std::memory_order_relaxed); }

void structureChanged() { generation.fetch_add(1, std::memory_order_relaxed); }

const std::vector<Element*>& elementsOfKind(const Document* doc, int elementId) {
    sync(doc);
    static const std::vector<Element*> none;
    if (elementId < 0) return none;
    if (std::size_t(elementId) >= cache.slotOfKind.size()) cache.slotOfKind.resize(std::size_t(elementId) + 1, -1);
    int& slotOfKind = cache.slotOfKind[std::size_t(elementId)];
    const std::size_t slot = slotOfKind >= 0 ? std::size_t(slotOfKind) : cache.byKind.size();
    if (slotOfKind < 0) {
        slotOfKind = int(slot);
        cache.byKind.emplace_back();
        // A kind first asked for now: its list alone needs a walk when the rest are made.
        if (cache.walked) walk(slot, false);
    }
    if (!cache.walked) rebuild();
    return cache.byKind[slot];
}

const std::vector<ProcessingInstruction*>& processingInstructions(const Document* doc) {
    sync(doc);
    if (!cache.walked) rebuild();
    return cache.instructions;
}

}  // namespace ZynElementIndex
