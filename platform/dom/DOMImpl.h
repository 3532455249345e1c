// DOMImpl and DOM: the DOM library's entry object. It makes and deletes documents, finds
// document types by name and holds the serialiser's format option, which is one setting of
// the whole process (ZynProcessState puts it back between tests).
#pragma once

#include <string>

class Document;
class DocumentType;

// How the serialiser writes tag names.
class FormatOption {
public:
    enum TagNameCase {
        TAGCASE_AS_WRITTEN = 0,  // as read; new elements upper case (lower in XHTML)
        TAGCASE_LOWER = 1,
        TAGCASE_UPPER = 2,
    };
    int getTagNameCaseType() const { return tagNameCase_; }
    void setTagNameCaseType(int type) {
        tagNameCase_ = (type == TAGCASE_LOWER || type == TAGCASE_UPPER) ? type : TAGCASE_AS_WRITTEN;
    }

private:
    int tagNameCase_ = TAGCASE_AS_WRITTEN;
};

class DOMImpl {
public:
    // JSP version values of documents (Document::getJSPVersion).
    enum JSPVersion { JSP_NONE = 0, JSP_091 = 91, JSP_100 = 100 };

    // A new empty document. "HTML" (any case) makes an HTML page; any other non-empty name
    // a document of plain markup. Null for an empty name. The caller holds one reference:
    // deleteDocument (or Node::releaseRef) gives it back.
    static Document* createDocument(const std::u16string& type, int jspVersion = JSP_NONE);
    static void deleteDocument(Document* document);
    // The built-in document type of that name ("HTML", "XHTML 1.0 Transitional", ...).
    static DocumentType* getDocumentType(const std::u16string& name);
    static FormatOption* getFormatOption();
};

class DOM : public DOMImpl {
public:
    // The process's DOM object.
    static DOM* getDOM();
};
