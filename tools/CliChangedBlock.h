// The part of a page that a command changed, for listing the change without writing out
// the whole page twice: the smallest element that holds every node the command changed and
// stands on lines of its own, so that its lines are whole lines of the page's source.
#pragma once

#include <string>
#include <vector>

class Document;
class Node;

namespace zynedit {

// The block of `document` that holds every node of `changed` still in the page (nodes that
// left it are ignored; the parents they left are among the changed nodes). The document
// itself when no smaller part stands on whole lines; null when no changed node is in the
// page.
Node* changedBlock(Document* document, const std::vector<Node*>& changed);

// The lines of the page that hold a change, read from the nodes around it: the smallest
// element written with both its tags that holds every changed node still in the page, and
// the text written before it on its first line and after it on its last, so that
// lead + its source + trail are whole lines of the page's source. Where a node beside it is
// written in a way only the whole page tells (a text that could join what follows it, a
// comment the page ended in), the block of changedBlock is taken, with no lead or trail.
// The cost is the block's and its lines', never the page's (unless the page is one line).
struct ChangedLines {
    Node* block = nullptr;  // null when no changed node is in the page
    std::u16string lead;    // written before the block on its first line
    std::u16string trail;   // written after the block on its last line
};
ChangedLines changedLines(Document* document, const std::vector<Node*>& changed);

}  // namespace zynedit
