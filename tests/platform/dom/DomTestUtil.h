// Helpers of the DOM tests: documents from UTF-8 markup and a compact picture of a tree.
#pragma once

#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/TreeDump.h"
#include "platform/windows/CString.h"

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace zyntest {

struct DocDeleter {
    void operator()(Document* d) const { DOMImpl::deleteDocument(d); }
};
using DocPtr = std::unique_ptr<Document, DocDeleter>;

inline std::u16string u16(std::string_view utf8) { return zynUtf8ToUtf16(utf8); }
inline std::string u8(std::u16string_view utf16) { return zynUtf16ToUtf8(utf16); }

inline DocPtr newDoc(const char16_t* type = u"HTML") { return DocPtr(DOMImpl::createDocument(type)); }

inline DocPtr parseDoc(std::string_view utf8, const char16_t* type = u"HTML") {
    DocPtr doc = newDoc(type);
    std::u16string text = u16(utf8);
    doc->parse(text.c_str(), int(text.size()));
    return doc;
}

inline std::string source(const Node* n) { return u8(n->getSource()); }

// The shape of a subtree: elements by tag name ("~" marks omitted tags), texts quoted,
// comments as "#c", instructions as "#pi", DOCTYPE as "#dt", CDATA as "#cd".
inline std::string shape(const Node* n) {
    std::string out;
    auto one = [&](const Node* k, std::string& o) {
        switch (k->getNodeType()) {
        case Node::ELEMENT_NODE: {
            auto* e = static_cast<const Element*>(k);
            o += u8(e->getTagName());
            if (!e->hasStartTag()) o += "~";
            break;
        }
        case Node::TEXT_NODE: o += "\"" + u8(static_cast<const Text*>(k)->data()) + "\""; break;
        case Node::COMMENT_NODE: o += "#c"; break;
        case Node::PROCESSING_INSTRUCTION_NODE: o += "#pi"; break;
        case Node::DOCUMENT_TYPE_NODE: o += "#dt"; break;
        case Node::CDATA_SECTION_NODE: o += "#cd"; break;
        default: o += "?"; break;
        }
    };
    // Iterative walk writing "name(child child)".
    const Node* root = n;
    const Node* k = root->getFirstChild();
    if (!k) return out;
    while (k) {
        one(k, out);
        if (k->getFirstChild()) {
            out += "(";
            k = k->getFirstChild();
            continue;
        }
        while (k && k != root && !k->getNextSibling()) {
            k = k->getParentNode();
            if (k && k != root) out += ")";
        }
        if (!k || k == root) break;
        k = k->getNextSibling();
        out += " ";
    }
    return out;
}

// The first element of a kind below a node.
inline Element* first(const Node* root, int id) {
    for (Node* n = root->getFirstChild(); n; n = n->nextInTree(root))
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == id) return static_cast<Element*>(n);
    return nullptr;
}

// The n-th element (from 0) of a kind below `root`, in document order.
inline Element* nth(const Node* root, int elementId, int n = 0) {
    for (Node* k = root->getFirstChild(); k; k = k->nextInTree(root))
        if (k->isElement() && static_cast<Element*>(k)->getElementID() == elementId && n-- == 0)
            return static_cast<Element*>(k);
    return nullptr;
}

// The first text node below `root` whose text contains `needle`.
inline Text* textWith(const Node* root, std::string_view needle) {
    std::u16string want = u16(needle);
    for (Node* n = root->getFirstChild(); n; n = n->nextInTree(root))
        if (n->isText() && static_cast<Text*>(n)->data().find(want) != std::u16string::npos)
            return static_cast<Text*>(n);
    return nullptr;
}

// The first text node below `root` whose text is exactly `data`.
inline Text* textIn(const Node* root, std::u16string_view data) {
    for (Node* n = root->getFirstChild(); n; n = n->nextInTree(root))
        if (n->isText() && static_cast<Text*>(n)->data() == data) return static_cast<Text*>(n);
    return nullptr;
}

// Parses `text` as a whole page while the part of it the parser reports as read is
// overwritten with '<' (what a discarded text gives back is not the page's): the tree and
// markup must be those of a plain parse. Answers how often the parser reported.
inline int expectReadsForwardOnly(const std::u16string& text, const std::string& label) {
    DocPtr plain = newDoc();
    plain->createNodes(text.c_str(), int(text.size()), nullptr, true);
    std::u16string spoilt = text;
    std::size_t spoiltTo = 0;
    int reports = 0;
    DocPtr forward = newDoc();
    forward->createNodes(spoilt.c_str(), int(spoilt.size()), nullptr, true, [&](std::size_t at) {
        EXPECT_GE(at, spoiltTo) << label;
        for (; spoiltTo < at && spoiltTo < spoilt.size(); ++spoiltTo) spoilt[spoiltTo] = u'<';
        ++reports;
    });
    EXPECT_TRUE(zynDumpTree(forward.get()) == zynDumpTree(plain.get())) << label;
    EXPECT_TRUE(forward->getSource() == plain->getSource()) << label;
    return reports;
}

}  // namespace zyntest
