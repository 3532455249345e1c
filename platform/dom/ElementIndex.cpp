#include "platform/dom/ElementIndex.h"

#include "platform/dom/Document.h"

#include <atomic>
#include <unordered_map>

namespace ZynElementIndex {

namespace {

std::atomic<uint64_t> generation{1};

// One cache per thread: the lists of the document asked last, made at one generation.
struct Cache {
    const Document* doc = nullptr;
    uint64_t generation = 0;
    std::unordered_map<int, std::vector<Element*>> byKind;
};

thread_local Cache cache;

}  // namespace

uint64_t structureGeneration() { return generation.load(std::memory_order_relaxed); }

void structureChanged() { generation.fetch_add(1, std::memory_order_relaxed); }

const std::vector<Element*>& elementsOfKind(const Document* doc, int elementId) {
    const uint64_t now = structureGeneration();
    if (cache.doc != doc || cache.generation != now) {
        cache.byKind.clear();
        cache.doc = doc;
        cache.generation = now;
    }
    auto found = cache.byKind.find(elementId);
    if (found != cache.byKind.end()) return found->second;
    std::vector<Element*>& list = cache.byKind[elementId];
    if (!doc) return list;
    for (const Node* n = doc; n; n = n->nextInTree(doc)) {
        if (n->isElement() && static_cast<const Element*>(n)->getElementID() == elementId)
            list.push_back(static_cast<Element*>(const_cast<Node*>(n)));
    }
    return list;
}

}  // namespace ZynElementIndex
