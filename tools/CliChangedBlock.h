// The part of a page that a command changed, for listing the change without writing out
// the whole page twice: the smallest element that holds every node the command changed and
// stands on lines of its own, so that its lines are whole lines of the page's source.
#pragma once

#include <vector>

class Document;
class Node;

namespace zynedit {

// The block of `document` that holds every node of `changed` still in the page (nodes that
// left it are ignored; the parents they left are among the changed nodes). The document
// itself when no smaller part stands on whole lines; null when no changed node is in the
// page.
Node* changedBlock(Document* document, const std::vector<Node*>& changed);

}  // namespace zynedit
