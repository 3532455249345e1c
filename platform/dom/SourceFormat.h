// ZynSourceFormatter: re-formats the markup of a page (or of one element's subtree).
//
// Two things change, nothing else:
//   - Tag names take the case that the serialiser's format option asks for now (lower or
//     upper case; "as written" leaves them alone), so that they keep it when the option is
//     switched back. Unknown, XML and server-side (<% %>) tags keep their names.
//   - Line breaks: between two block-level elements, and between the start or end tag of a
//     block-level element and a block-level child, and after a DOCTYPE, the white space
//     becomes a line break (one is inserted where there was none). Text with content is
//     never touched, nor white space that already holds a line break, nor anything inside
//     preformatted, raw-text and server-side elements; empty elements stay empty.
// The line break is the page's own (pageNewline).
// Plain-markup (non-HTML) documents are left alone. Inserted line breaks are ordinary edits
// (recorded for undo while the document records).
#pragma once

#include <cstdint>
#include <string>

class Element;
class Node;

class ZynSourceFormatter {
public:
    // Answers whether anything changed.
    static bool format(Node* root);
    // The page's own line end, that of the first of its texts that holds one ("\r\n", "\n"
    // or "\r"); "\r\n" for a page without any. What the formatter and every declaration
    // added to a page write.
    static std::u16string pageNewline(Node* root);

private:
    // The case flags of an element in the case `caseType` asks for.
    static uint16_t caseFlagsFor(int caseType);
    // The element's name is in that case already: its flags say so and nothing of its name
    // is kept as written (baking it would change nothing).
    static bool inCase(const Element* element, uint16_t caseFlags);
    static bool bakeCase(Element* element, int caseType);
};
