// Elements of one kind in a page, found with one walk and kept while no node of any page is
// put in or taken out. Look-ups that the loader, the checks and the HEAD dressing repeat
// over a whole page (every META of a name that the HEAD does not hold, say) then cost one
// walk per change of the tree instead of one walk each.
#pragma once

#include <cstdint>
#include <vector>

class Document;
class Element;
class ProcessingInstruction;

namespace ZynElementIndex {

// The elements of kind `elementId` in `doc`'s tree, in document order. The list stays
// valid until the next change of the tree's structure (of any document).
const std::vector<Element*>& elementsOfKind(const Document* doc, int elementId);
// The processing instructions of `doc`'s tree in document order, kept the same way.
const std::vector<ProcessingInstruction*>& processingInstructions(const Document* doc);

// Counts every change of a tree's structure (a child put in or taken out, a document
// made or destroyed); the lists above are kept while it stands still.
uint64_t structureGeneration();
void structureChanged();

}  // namespace ZynElementIndex
