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

namespace zynedit {

// What the open undo step changed, read from the nodes around it, as the page writes it
// after the step and before it: of the node that holds every change, the run of children
// from the first the step touched to the last, written before and after, and the text
// written before that run on its first line (`lead`) and after it on its last (`trail`),
// each kept to its `kept` characters nearest the run (`leadCut`, `trailCut` when there are
// more). Its cost is the changed run's and those windows', whatever the length of the lines,
// the attributes of the elements around or the depth of the nesting. `ok` false (with
// nothing else told) when a node at the run's edges is written in a way only the whole page
// tells (a text that could join what follows it, a comment the page ended in, an element
// whose end the page leaves out): changedLines answers then.
struct ChangedRun {
    bool ok = false;
    bool inPage = false;           // some changed node is in the page
    std::u16string before, after;  // the run as written before the step and after it
    std::u16string textBefore, textAfter;  // its characters (with `withText`)
    std::u16string lead, trail;
    bool leadCut = false, trailCut = false;
    // Where the run stands in the page after the step (with `ok`): the holder's children from
    // `from` to `to` (excluded).
    Node* holder = nullptr;
    int from = 0, to = 0;
};
ChangedRun changedRun(Document* document, bool withText, std::size_t kept);

// The deepest node of the page that holds in its children every change of the open undo step;
// null when no change lies in the page.
Node* openStepHolder(Document* document);

// The holder's children from `from` to `to` (excluded) as the page writes them; false when
// one of them is written in a way only the whole page tells (as changedRun refuses).
bool writtenChildren(const Node* holder, int from, int to, std::u16string& out);

}  // namespace zynedit
