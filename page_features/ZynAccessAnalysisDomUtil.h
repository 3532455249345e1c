// CZynAccessAnalysisDomUtil: pages that are not open in the editor, read into scratch
// documents and written back. The code converter given to both members carries the
// page's charset from the reading to the writing, so a page goes back in the charset it
// was read in. The layout catalogues, the shared-part copier and the site-wide
// tracking-code runs build one on the stack for one operation.
#pragma once

class CAutoCodeConv;
class Document;

class CZynAccessAnalysisDomUtil {
public:
    CZynAccessAnalysisDomUtil() = default;
    virtual ~CZynAccessAnalysisDomUtil() = default;

    // A new HTML document parsed from the file at path, its charset found by conv (which
    // keeps it for writeDocumentToFile). The caller owns the document and deletes it
    // through DOM::deleteDocument. Null without the DOM engineer.
    //
    // A file that does not exist, cannot be read or whose charset cannot be found gives an
    // empty document, not null, as callers that only look for something in the page rely
    // on. fileRead (when given) tells the two apart: true only when the file's text is in
    // the document (an existing empty file counts as read). A caller that changes the
    // document must not write it back when fileRead is false: it would replace a page it
    // never read.
    Document* createDocumentFromFile(const char16_t* path, CAutoCodeConv* conv,
                                     bool* fileRead = nullptr);

    // Writes the document's source to path in conv's charset and newline kind (as found
    // when the page was read). The file is replaced whole or not at all: false, with any
    // existing file left byte for byte as it was, when the folder is missing, the target
    // cannot be written, or the text holds a character that the charset cannot (the page
    // would otherwise go out in a charset its META does not name).
    bool writeDocumentToFile(Document* document, const char16_t* path, CAutoCodeConv* conv);
};
