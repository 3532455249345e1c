// CZynUtil: static text helpers of the editor: the title of a page given as bytes, as a file
// or as a site file, and the search for runs of half-width katakana in a text.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class BasePropertyIF;
class Node;

// One run of half-width katakana found in a text node.
struct FOUND_INFO {
    Node* node = nullptr;  // the text node
    CString text;          // the run found
    int offset = 0;        // index of the run's first character in the node's text
    int length = 0;        // characters in `text`
};

class CZynUtil {
public:
    // Reads the bytes as a page (charset detected) into a scratch document and puts its
    // TITLE text into `title`; with `makeTitle` a page without a title gets the title the
    // editor makes from its content. 1 when the page could be read; 0 without the DOM
    // engineer or a document (title then unchanged).
    static int getDocumentTitle(const void* bytes, unsigned long length, CString& title,
                                bool makeTitle);
    // The same for a file; 0, title unchanged, when the file cannot be read.
    static int getDocumentTitle(const char16_t* path, CString& title, bool makeTitle);

    // Appends to `found` (emptied first) one record per run of half-width katakana in
    // `text` (the text of `node`); a run right after ESC (the mark of a character reference)
    // is not reported. Answers the number of records.
    static int isHankakuContain(Node* node, const char16_t* text,
                                CArray<FOUND_INFO, const FOUND_INFO&>& found);
};

// The title of the page that a site file holds (its bytes from the property, no title
// made up); 0 for a null property or a file without data.
int getDocumentTitleFromProperty(BasePropertyIF* file, CString& title);
