// Finding a text of the page as the reader sees it, for the commands that select a text or
// put the caret beside one. The search runs over the text nodes of BODY in document order
// (skipping the content of SCRIPT, STYLE and other elements whose content is no shown text).
// A text may run across formatting tags and links ("good <b>day</b>" holds "good day"),
// not across blocks, line breaks or images. A
// character written as a reference counts as the character it stands for, and a no-break
// space matches a space.
#pragma once

#include <string>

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

}  // namespace zynedit
