// ZynSourceFormatter: re-formats the markup of a page (or of one element's subtree).
//
// Two things change, nothing else:
//   - Tag names take the case that the serialiser's format option asks for now (lower or
//     upper case; "as written" leaves them alone), so that they keep it when the option is
//     switched back. Unknown, XML and server-side (<% %>) tags keep their names.
//   - Line breaks: between two block-level elements, and between the start or end tag of a
//     block-level element and a block-level child, the white space becomes a line break
//     (one is inserted where there was none). Text with content is never touched, nor
//     white space that already holds a line break, nor anything inside preformatted,
//     raw-text and server-side elements; empty elements stay empty.
// The line break is the page's own ("\r\n" or "\n", as its text uses; "\r\n" by default).
// Plain-markup (non-HTML) documents are left alone. Inserted line breaks are ordinary edits
// (recorded for undo while the document records).
#pragma once

class Element;
class Node;

class ZynSourceFormatter {
public:
    // Answers whether anything changed.
    static bool format(Node* root);

private:
    static bool bakeCase(Element* element, int caseType);
};
