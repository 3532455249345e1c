// CZynHtmlData: the file library's page reader and writer. A page file (or a text) becomes
// a document tree the object owns; the charset and newline kind the file was read in are
// kept, so that WriteNodeData(path, 0, 0) writes the page back as it was read. Below it,
// the two steps every scratch-document reader shares: a page file parsed into a given
// document, and a document's source written to a file whole or not at all.
#pragma once

#include "platform/common/AutoCodeConv.h"
#include "platform/windows/CString.h"

class Document;
class Node;

// Parses the page file at path into document (empty, made by the caller) with conv, which
// finds the charset and keeps it. True when the file's text is in the document; an existing
// empty file counts as read. False, with the document left empty, when the file is missing,
// is not a regular file, cannot be read or its charset cannot be found.
bool zynReadPageFile(Document& document, const char16_t* path, CodeConv& conv);

// Writes the document's source to path in charset and newline kind (0: conv's own, as
// found on reading). Converted before the file is touched and then written whole through a
// temporary file beside it: false, with any existing file left byte for byte as it was,
// when the text holds a character the charset cannot, the folder is missing, the target is
// a folder or read-only, or the write fails.
bool zynWritePageFile(const Document& document, const char16_t* path, CodeConv& conv,
                      int charset = 0, int newline = 0);

// As zynWritePageFile, except that a regular file already holding exactly the bytes it would
// get is left alone (its time and inode kept) and counts as written. A run over many pages
// that leaves most of them as they were then makes no new file, and flushes nothing, for
// each of those; a file system that looks past its recently freed inodes on every new file
// would otherwise make such a run slower per page the more pages it rewrites. In a write run
// every page is written as zynWritePageFile does: the run takes, and checks, every file.
bool zynUpdatePageFile(const Document& document, const char16_t* path, CodeConv& conv,
                       int charset = 0, int newline = 0);

class CZynHtmlData {
public:
    // kind: the document kind of DOMImpl::createDocument ("HTML" for pages).
    explicit CZynHtmlData(const CString& kind = u"HTML");
    virtual ~CZynHtmlData();  // destroys the node data
    CZynHtmlData(const CZynHtmlData&) = delete;
    CZynHtmlData& operator=(const CZynHtmlData&) = delete;

    // Reads the file into a new document (replacing any node data). The document, owned by
    // this object; null when the file could not be read (there is then no node data, so
    // that nothing written later can replace a page that was never read).
    Node* CreateNodeData(const CString& path);
    // A new document from length characters of text (-1: up to its NUL). With parent, the
    // nodes are made under parent in parent's document instead, and the first of them is
    // answered (the object then owns nothing). Null for no text or a failure.
    Node* CreateNodeDataFromData(const char16_t* text, int length, Node* parent);
    // Deletes the document this object owns.
    void DestroyNodeData();

    // The document made by the last CreateNodeData or CreateNodeDataFromData; null when none.
    Node* GetRootNode() const;
    Document* GetDocument() const { return document_; }

    // Writes the document to path (see zynWritePageFile): charset 0 is the charset the file
    // was read in (the default charset for a document made from text), newline 0 its
    // newline kind. False without a document.
    bool WriteNodeData(const CString& path, int charset, int newline);

    // The charset (CodeConv::Charset) and newline kind the file was read in.
    int GetCharset() const { return conv_.GetCharset(); }
    int GetNewline() const { return conv_.GetNewline(); }

private:
    CString kind_;
    Document* document_ = nullptr;
    CAutoCodeConv conv_;
};
