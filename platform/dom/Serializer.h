// The serialiser: writes nodes back as markup. Nodes read from a page are written as they
// were read; changed and new nodes are written from their data. Every walk is iterative.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class Element;
class Node;

class ZynSerializer {
public:
    // Appends the markup of `root` (with `self`, the node's own tags too).
    static void write(const Node* root, bool self, std::u16string& out);
    // The same markup handed out in pieces of about `piece` characters as it is written, so
    // that a whole page need not be held as text at once; `take` answering false stops the
    // writing. Answers whether the whole markup was handed out.
    static bool writeInPieces(const Node* root, bool self, std::size_t piece,
                              const std::function<bool(std::u16string_view)>& take);
    // The start tag of an element from its attributes, or as written when `asWritten` and
    // the element keeps it.
    static void appendStartTag(const Element* e, bool asWritten, std::u16string& out);
    static void appendEndTag(const Element* e, bool asWritten, std::u16string& out);
    // Of the same start tag only its first `keep` characters (its last when `fromEnd`) are
    // appended, so that a tag of many thousand attributes is never held whole for a look at
    // one end of it.
    static void appendStartTagPart(const Element* e, bool asWritten, std::size_t keep, bool fromEnd,
                                   std::u16string& out);
    // Whether the element is raw content (SCRIPT, STYLE, TEXTAREA, ...) the page ended in, so
    // that it has no end tag; and that end tag, written when markup now follows it.
    static bool needsRawEnd(const Element* e);
    static void appendRawEnd(const Element* e, std::u16string& out);

private:
    // The writer's steps over a text or a count, reading the nodes' own fields.
    struct Writer;
};
