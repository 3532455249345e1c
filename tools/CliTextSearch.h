// Finding a text of the page as the reader sees it, for the commands that select a text or
// put the caret beside one. The search runs over the text nodes of BODY in document order
// (skipping the content of SCRIPT, STYLE and other elements whose content is no shown text).
// A text may run across formatting tags and links ("good <b>day</b>" holds "good day"),
// not across blocks, line breaks or images. A
// character written as a reference counts as the character it stands for, and a no-break
// space matches a space.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class Document;
class Node;

namespace zynedit {

struct TextHit {
    Node* startNode = nullptr;  // the text node of the first character
    int startOffset = 0;        // offset of the first character in it
    Node* endNode = nullptr;    // the text node of the last character
    int endOffset = 0;          // offset just after the last character in it
    int occurrences = 0;        // how many times the page holds the text
};

// The `nth` (1-based) occurrence of `text`; false (hit.occurrences still counted) when
// the page holds fewer, or the text is empty.
bool findText(Document* document, const std::u16string& text, int nth, TextHit& hit);

// From the start of the first occurrence of `from` to the end of the first occurrence of
// `to` that begins after it; the two may lie in different blocks. False when either is
// missing (`missing` then says which: 1 for `from`, 2 for `to`) or empty.
bool findRange(Document* document, const std::u16string& from, const std::u16string& to, TextHit& hit,
               int& missing);

// The page's shown text gathered once, for a run that places the selection or the caret many
// times: each look-up reads the gathered characters, not the page's nodes. It follows the
// page's edits by gathering again only the block an edit changed (follow), and is read anew
// from the page whenever the page changed in any other way since it was gathered.
class ShownTextIndex {
public:
    // As findText answers, for the page as it stands.
    bool find(Document* document, const std::u16string& text, int nth, TextHit& hit);
    // After an edit whose every change the undo log's open step holds, made while the index
    // was current (changeCount: the document's count before the edit), with `holder` the node
    // holding every change in its children (null when none lies in the page): brings the index
    // up to date. Looks at the tree that leave it as it was may follow; settle takes them in.
    void follow(Document* document, unsigned long changeCount, Node* holder);
    // The page is as follow left it (looks before the edit have undone and replayed it).
    void settle(Document* document);
    // Lets the gathered text go (before a save, whose memory is the run's largest).
    void drop();
    // Whether the index is the page's as it stands.
    bool current(const Document* document) const;

private:
    // Each shown character is held in one byte, its fold: a character below 0x80 as itself,
    // any other as 0x80 and its low seven bits. A text of characters below 0x80 is found
    // exactly in the folds; a place where a text with others is found is checked against the
    // text nodes' characters.
    struct Units {
        std::unique_ptr<unsigned char[]> data;
        std::size_t size = 0;
        std::size_t capacity = 0;
    };
    // The text nodes whose shown characters are gathered and where each begins in `shown_`
    // (apart: no padding between a node and its place). Held in small blocks: the table grows
    // and takes the nodes an edit adds without being moved whole (which would take the memory
    // of both, and leave the old one's unused). A text node of white space alone between two
    // places where a text may not run on is left out: only a text of white space alone could
    // be found in it, and such a text is looked for by walking the page.
    struct Entries {
        std::deque<Node*> nodes;
        std::deque<std::uint32_t> starts;
        std::size_t size() const { return nodes.size(); }
    };
    void build(Document* document);
    // The shown text of root's subtree (its own edges left out) into new units, with `edges`
    // units of room at each end and a NUL before each text after a break; the entries' starts
    // are places in those units. False when its places would not fit in 32 bits.
    static bool gather(Node* root, Units& units, Entries& entries, std::size_t edges);
    // Whether the text found at `at` in the folds is `wanted` in the text nodes.
    bool holds(std::size_t at, const std::u16string& wanted) const;
    // The entry of the gathered character at `at`.
    std::size_t entryOf(std::size_t at) const;

    Units shown_;                 // every shown character's fold, a NUL where a text may not run on
    Entries entries_;             // in document order
    Node* root_ = nullptr;        // where the text was gathered from (BODY)
    bool built_ = false;
    bool following_ = false;      // follow brought it up to date; settle takes the count
    unsigned long changes_ = 0;   // the document's change count it is current at
};

}  // namespace zynedit
