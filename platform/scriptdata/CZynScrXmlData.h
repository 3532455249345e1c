// CZynScrXmlData: the data files of the script library that are plain XML trees kept as
// documents of the DOM (the layout catalogues, the colour gallery). A file is parsed with
// pugixml's default options (no DTD is read, no outside entity expanded) and copied into a
// DOM document of kind "XML", whose element names keep their case. The document is written
// back by its own small serialiser, whole or not at all.
//
// CZynCSSLayoutXmlData: a CSS-layout catalogue file (root "csslayout"): themes, their
// designs, the designs' layouts and their style sheets, with the shared parts each level
// declares. Paths in the file are relative to its folder.
//
// CZynHTMLLayoutXmlData: an HTML-layout catalogue file (root "htmllayout"), built the same
// way with the pages of a layout ("HTML" elements) in place of the style sheets.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <cstddef>

class Document;
class Element;
class Node;

using ZynNodePtrArray = CTypedPtrArray<CPtrArray, Node*>;

class CZynScrXmlData {
public:
    // Files larger than this are not read.
    static constexpr std::size_t kMaxFileSize = std::size_t(32) << 20;

    // Reads and parses the file at the path; without a file, or with one that is not
    // well-formed XML, the document and the root element stay null.
    explicit CZynScrXmlData(const CString& path);
    virtual ~CZynScrXmlData();
    CZynScrXmlData(const CZynScrXmlData&) = delete;
    CZynScrXmlData& operator=(const CZynScrXmlData&) = delete;

    Document* getDocument() const { return m_pDocument; }
    Element* getRootElement() const { return m_pRoot; }
    const CString& getFilePath() const { return m_filePath; }
    // The charset the file is written in (a CodeConv code); UTF-8 unless set.
    int getCharset() const { return m_charset; }
    void setCharset(int charset) { m_charset = charset; }

    // Replaces the document with one built from the text; the root element is the first
    // element of the text (null when it has none). False when the text is not well-formed.
    // reserved: unused.
    bool zynSxdCreateNodeDataFromData(const char16_t* text, int length, void* reserved);
    // Writes the document to the path: the XML declaration, the comments before the root as
    // the document holds them, then the root element indented with tabs; lines end with
    // CR LF. The file is replaced whole or not at all. withDeclaration / indent: kept for
    // callers; the file always has both. False without a document or when writing fails.
    bool zynSxdSaveXmlData2(const CString& path, bool withDeclaration, bool indent);
    // zynSxdSaveXmlData2 with the declaration and indentation, to path, or with a null or
    // empty path to the file the data was read from.
    bool zynSxdSaveXmlData(const char16_t* path = nullptr);
    // Drops the document (and with it the root element).
    void zynSxdDestroyNodeData();
    // Makes a root element of that name for a document that has none, and answers it.
    virtual Element* createRootElement(Document* document, const CString& name);

    // Paths in the document are read against the folder of the file from now on.
    void updateBaseDirAttributes();
    const CString& getBaseDir() const { return m_baseDir; }
    // The absolute path that the element's own text (its text children, trimmed) names;
    // empty when it names none. A relative path is taken against the file's folder.
    CString getAbsoluteFilePath(Node* node) const;

    // The child elements of node named name (case-sensitive), in document order, appended to
    // the list. Answers how many were appended.
    static int getChildElements(Node* node, const char16_t* name, ZynNodePtrArray& list);
    // The text of the first child element named name (trimmed); empty when there is none.
    static CString getChildText(Node* node, const char16_t* name);
    // The element's own text: its text children joined, trimmed.
    static CString getOwnText(Node* node);
    // An attribute of an element node; empty for any other node or when absent.
    static CString getAttribute(Node* node, const char16_t* name);

private:
    bool buildFromUtf8(const char* bytes, std::size_t size);

    CString m_filePath;
    CString m_baseDir;
    Document* m_pDocument = nullptr;
    Element* m_pRoot = nullptr;
    int m_charset;
};

// A layout catalogue file, CSS ("cly") or HTML ("hly"): themes, their designs and the
// designs' layouts, with shared parts at each level.
class CZynLayoutXmlData : public CZynScrXmlData {
public:
    explicit CZynLayoutXmlData(const CString& path) : CZynScrXmlData(path) {}

    // The theme elements under the root; the design, layout and share children of an
    // element; each appended to the list in document order.
    void getThemeNodeArray(ZynNodePtrArray& list) const;
    static void getDesignNodeArray(Node* node, ZynNodePtrArray& list);
    static void getLayoutNodeArray(Node* node, ZynNodePtrArray& list);
    static void getShareNodeArray(Node* node, ZynNodePtrArray& list);
};

class CZynCSSLayoutXmlData : public CZynLayoutXmlData {
public:
    explicit CZynCSSLayoutXmlData(const CString& path) : CZynLayoutXmlData(path) {}

    // The css children of an element (a layout's style sheets).
    static void getCSSNodeArray(Node* node, ZynNodePtrArray& list);
};

class CZynHTMLLayoutXmlData : public CZynLayoutXmlData {
public:
    explicit CZynHTMLLayoutXmlData(const CString& path) : CZynLayoutXmlData(path) {}

    // The HTML children of an element (a layout's pages, a design's own page).
    static void getHTMLNodeArray(Node* node, ZynNodePtrArray& list);
};
