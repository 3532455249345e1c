/*
 * Turns XML into a DOM document that the object owns, answers simple questions about its elements,
 * and writes it back as UTF-8. File content and text in memory both pass through buildFromUtf8,
 * which parses with pugixml and copies the result node by node. The document and root pointers are
 * set and cleared together, and the root is part of the document, so pointers to nodes end with
 * the next build or destroy. The catalogue classes at the end only choose element names for
 * getChildElements.
 */
#include "platform/scriptdata/CZynScrXmlData.h"

#include "platform/common/CodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Attr.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/WholeFileRead.h"

#include <pugixml.hpp>

#include <string>

namespace {

std::u16string u16(const char* utf8) { return zynUtf8ToUtf16(utf8 ? utf8 : ""); }

// Copies the children of a pugixml node below parent: elements with their attributes,
// text and CDATA as text, comments as comments; declarations and instructions are dropped.
void copyChildren(Document* doc, const pugi::xml_node& from, Node* parent) {
    // Works through one level and calls itself for each element. An element the document refuses
    // to create is left out with everything below it.
    for (pugi::xml_node child = from.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
        case pugi::node_element: {
            Element* element = doc->createElement(u16(child.name()));
            if (!element) break;
            for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute())
                element->setAttribute(u16(a.name()), u16(a.value()));
            parent->appendChild(element);
            copyChildren(doc, child, element);
            break;
        }
        case pugi::node_comment:
            // Only the comments around the root are kept (the file's heading).
            if (parent == doc)
                if (Node* comment = doc->createComment(u16(child.value()))) parent->appendChild(comment);
            break;
        // CDATA loses its marking here, so saving writes it as ordinary escaped text.
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (Node* text = doc->createTextNode(u16(child.value()))) parent->appendChild(text);
            break;
        default: break;
        }
    }
}

// Writes text so that a parser reads the same characters back. A bare CR would be read as a line
// feed, and line feeds and tabs in an attribute as spaces, hence the character references. A quote
// needs escaping only in attributes, which writeElement puts in double quotes.
void escape(std::u16string& out, const std::u16string& text, bool attribute) {
    for (char16_t c : text) {
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"':
            if (attribute) out += u"&quot;";
            else out += c;
            break;
        case u'\r': out += u"&#13;"; break;
        case u'\n':
            if (attribute) out += u"&#10;";
            else out += c;
            break;
        case u'\t':
            if (attribute) out += u"&#9;";
            else out += c;
            break;
        default: out += c;
        }
    }
}

bool hasChildElement(const Node* node) {
    for (Node* c = node->getFirstChild(); c; c = c->getNextSibling())
        if (c->isElement()) return true;
    return false;
}

// Uses one of three forms: an element without children closes itself, one with only text stays on
// one line, and one with child elements gives each child its own line, one tab deeper. An element
// a holding an empty b is written as three lines, with b behind one tab.
void writeElement(std::u16string& out, const Element* element, int depth) {
    const std::u16string indent(std::size_t(depth), u'\t');
    out += indent;
    out += u'<';
    out += element->getTagName();
    for (int i = 0; i < element->getAttributeCount(); ++i) {
        const Attr* a = element->getAttributeAt(i);
        if (!a) continue;
        out += u' ';
        out += a->getName();
        out += u"=\"";
        escape(out, a->getValue(), true);
        out += u'"';
    }
    if (!element->hasChildNodes()) {
        out += u"/>\r\n";
        return;
    }
    out += u'>';
    if (!hasChildElement(element)) {
        // Text only: on one line, exactly as held.
        for (Node* c = element->getFirstChild(); c; c = c->getNextSibling())
            if (c->isText()) escape(out, static_cast<const CharacterData*>(c)->getData(), false);
    } else {
        out += u"\r\n";
        for (Node* c = element->getFirstChild(); c; c = c->getNextSibling()) {
            if (c->isElement()) {
                writeElement(out, static_cast<const Element*>(c), depth + 1);
            } else if (c->isText()) {
                // Text beside elements is trimmed, because the line breaks and tabs added around
                // it would otherwise grow with each reading and saving.
                CString text = static_cast<const CharacterData*>(c)->getData().c_str();
                text.Trim();
                if (text.IsEmpty()) continue;  // the indentation of a read file
                out += indent + u'\t';
                escape(out, text.GetString(), false);
                out += u"\r\n";
            }
        }
        // The closing tag is indented only in this branch; after plain text the tabs would become
        // part of the text.
        out += indent;
    }
    out += u"</";
    out += element->getTagName();
    out += u">\r\n";
}

}  // namespace

// The path is kept even when reading or parsing fails, so a document built later from text can
// still be saved to it by zynSxdSaveXmlData without a path.
CZynScrXmlData::CZynScrXmlData(const CString& path)
    : m_filePath(path), m_charset(CodeConv::CHARSET_UTF8) {
    if (path.IsEmpty()) return;
    std::string bytes;
    if (zynReadWholeFile(path, kMaxFileSize, bytes) != ZynReadResult::Ok) return;
    buildFromUtf8(bytes.data(), bytes.size());
}

CZynScrXmlData::~CZynScrXmlData() { zynSxdDestroyNodeData(); }

bool CZynScrXmlData::buildFromUtf8(const char* bytes, std::size_t size) {
    // The old document goes before parsing, so a failure leaves the object without one.
    zynSxdDestroyNodeData();
    pugi::xml_document xml;
    // Default options (and comments, which keep a file's heading): no DTD is read and only the predefined and character entities are
    // expanded, so a file cannot pull in anything outside it.
    const pugi::xml_parse_result parsed = xml.load_buffer(
        bytes, size, pugi::parse_default | pugi::parse_comments, pugi::encoding_auto);
    // A text without any element still makes a document (its root can be created).
    if (!parsed && parsed.status != pugi::status_no_document_element) return false;
    Document* doc = DOMImpl::createDocument(u"XML");
    if (!doc) return false;
    doc->enableRecord(false);
    copyChildren(doc, xml, doc);
    // Set only after the whole tree is copied. The root stays null when the text has no element.
    m_pDocument = doc;
    m_pRoot = doc->getDocumentElement();
    return true;
}

// The old document is dropped even when the arguments are refused, and before the text is read, so
// text must not point into that document.
bool CZynScrXmlData::zynSxdCreateNodeDataFromData(const char16_t* text, int length, void*) {
    zynSxdDestroyNodeData();
    if (!text || length < 0) return false;
    const std::string utf8 = zynUtf16ToUtf8(std::u16string_view(text, std::size_t(length)));
    return buildFromUtf8(utf8.data(), utf8.size());
}

// May be called repeatedly: with the pointers null it does nothing.
void CZynScrXmlData::zynSxdDestroyNodeData() {
    if (m_pDocument) DOMImpl::deleteDocument(m_pDocument);
    m_pDocument = nullptr;
    m_pRoot = nullptr;
}

Element* CZynScrXmlData::createRootElement(Document* document, const CString& name) {
    if (!document || name.IsEmpty()) return nullptr;
    // An existing root is answered whatever its name; name counts only when a root has to be made.
    if (Element* existing = document->getDocumentElement()) return existing;
    Element* root = document->createElement(name.GetString());
    if (!root || !document->appendChild(root)) return nullptr;
    // The document may be a foreign one; m_pRoot follows only when it is this object's own.
    if (document == m_pDocument) m_pRoot = root;
    return root;
}

bool CZynScrXmlData::zynSxdSaveXmlData2(const CString& path, bool, bool) {
    if (!m_pDocument || path.IsEmpty()) return false;
    std::u16string out = u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
    // Goes through the document's top level in order, so comments after the root are written as
    // well as those before it.
    for (Node* c = m_pDocument->getFirstChild(); c; c = c->getNextSibling()) {
        if (c->isElement()) writeElement(out, static_cast<const Element*>(c), 0);
        else if (c->getNodeType() == Node::COMMENT_NODE) {
            // Lines of the comment end as the file's do.
            for (char16_t ch : c->getSource()) {
                // Each line feed gets a CR in front and CRs already there are dropped, so both LF
                // and CR LF come out as CR LF, never doubled.
                if (ch == u'\n') out += u'\r';
                if (ch != u'\r') out += ch;
            }
            out += u"\r\n";
        }
    }
    // Only UTF-8 is written: the declaration says so.
    const std::string bytes = zynUtf16ToUtf8(out);
    return zynWriteFileAtomic(path.GetString(), bytes.data(), bytes.size());
}

// If the object was made with an empty path too, zynSxdSaveXmlData2 refuses and the answer is
// false.
bool CZynScrXmlData::zynSxdSaveXmlData(const char16_t* path) {
    return zynSxdSaveXmlData2(path && *path ? CString(path) : m_filePath, true, true);
}

void CZynScrXmlData::updateBaseDirAttributes() { m_baseDir = getBasePath(m_filePath.GetString()); }

CString CZynScrXmlData::getAbsoluteFilePath(Node* node) const {
    CString text = getOwnText(node);
    if (text.IsEmpty()) return CString();
    // The order matters: the text is rewritten by strip_file_colon and conv_pc_path first, and
    // is_full_url judges the result.
    text = strip_file_colon(text.GetString());
    conv_pc_path(text);
    if (is_full_url(text.GetString())) return CString();  // not a file of this machine
    // Without an earlier updateBaseDirAttributes the folder is worked out here from the same file
    // path.
    const CString base = m_baseDir.IsEmpty() ? getBasePath(m_filePath.GetString()) : m_baseDir;
    return make_fullurl(text.GetString(), base.GetString());
}

// Looks at direct children only and does not empty the list first, so results of several calls can
// be gathered in one list.
int CZynScrXmlData::getChildElements(Node* node, const char16_t* name, ZynNodePtrArray& list) {
    if (!node || !name) return 0;
    int added = 0;
    for (Node* c = node->getFirstChild(); c; c = c->getNextSibling()) {
        if (!c->isElement() || static_cast<Element*>(c)->getTagName() != name) continue;
        list.Add(c);
        ++added;
    }
    return added;
}

// The first element of that name decides, even if its text is empty; later ones are not tried.
CString CZynScrXmlData::getChildText(Node* node, const char16_t* name) {
    if (!node || !name) return CString();
    for (Node* c = node->getFirstChild(); c; c = c->getNextSibling())
        if (c->isElement() && static_cast<Element*>(c)->getTagName() == name) return getOwnText(c);
    return CString();
}

// Text inside child elements is not included. Trimming comes after joining, so spaces where two
// parts meet survive: "  a " and "b " give "a b".
CString CZynScrXmlData::getOwnText(Node* node) {
    if (!node) return CString();
    std::u16string text;
    for (Node* c = node->getFirstChild(); c; c = c->getNextSibling())
        if (c->isText()) text += static_cast<const CharacterData*>(c)->getData();
    CString result(text.c_str());
    result.Trim();
    return result;
}

CString CZynScrXmlData::getAttribute(Node* node, const char16_t* name) {
    if (!node || !node->isElement() || !name) return CString();
    return CString(static_cast<Element*>(node)->getAttribute(name).c_str());
}

// Without a document the root is null, and getChildElements then appends nothing.
void CZynLayoutXmlData::getThemeNodeArray(ZynNodePtrArray& list) const {
    getChildElements(getRootElement(), u"theme", list);
}
void CZynLayoutXmlData::getDesignNodeArray(Node* node, ZynNodePtrArray& list) {
    getChildElements(node, u"design", list);
}
void CZynLayoutXmlData::getLayoutNodeArray(Node* node, ZynNodePtrArray& list) {
    getChildElements(node, u"layout", list);
}
void CZynLayoutXmlData::getShareNodeArray(Node* node, ZynNodePtrArray& list) {
    getChildElements(node, u"share", list);
}
void CZynCSSLayoutXmlData::getCSSNodeArray(Node* node, ZynNodePtrArray& list) {
    getChildElements(node, u"css", list);
}
// The name is compared by case, so elements written as "html" are not found.
void CZynHTMLLayoutXmlData::getHTMLNodeArray(Node* node, ZynNodePtrArray& list) {
    getChildElements(node, u"HTML", list);
}
