// Elements of one kind in a page, found with one walk and then kept up to date as nodes are
// put into the page and taken out of it. Look-ups that the loader, the checks, the HEAD
// dressing and the saves repeat over a whole page (every META of a name that the HEAD does
// not hold, say) then cost one walk per page, and an edit what it puts in or takes out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

class Document;
class Element;
class Node;
class ProcessingInstruction;

namespace ZynElementIndex {

// The elements of kind `elementId` in `doc`'s tree, in document order. The list stays
// valid until the next change of the tree's structure (of any document).
const std::vector<Element*>& elementsOfKind(const Document* doc, int elementId);
// Kinds a caller is about to ask for, one after another: their lists are made by the one
// walk that makes the first, not by a walk each.
void expectKinds(const Document* doc, std::initializer_list<int> elementIds);
// The processing instructions of `doc`'s tree in document order, kept the same way.
const std::vector<ProcessingInstruction*>& processingInstructions(const Document* doc);

// Counts every change of a tree's structure (a child put in or taken out, a document
// made or destroyed); lists that did not follow a change are made again.
uint64_t structureGeneration();
void structureChanged();
// The tree's own calls: `node` was just put in (it has its parent), or is about to be taken
// out (it still has it). The lists follow the change by what the node's subtree holds.
void nodeInserted(const Node* node);
void nodeRemoving(const Node* node);
// How many whole walks the lists took so far (on this thread).
uint64_t walkCount();

}  // namespace ZynElementIndex
