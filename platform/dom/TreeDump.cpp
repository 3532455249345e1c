/*
 * Turns the tree below a node into plain text, one entry per node in document order, so that two
 * trees can be compared as strings. An entry holds the node's depth and type number, then what its
 * type adds; the root itself gets no entry, and a null root gives an empty string.
 */
#include "platform/dom/TreeDump.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Element.h"
#include "platform/dom/ProcessingInstruction.h"

#include <string>

namespace {
void appendNumber(std::u16string& out, int n) {
    std::string s = std::to_string(n);
    // Decimal digits and a minus sign are ASCII, so widening char by char is exact.
    out.append(s.begin(), s.end());
}
}  // namespace

std::u16string zynDumpTree(const Node* root) {
    std::u16string out;
    if (!root) return out;
    for (const Node* n = root->getFirstChild(); n; n = n->nextInTree(root)) {
        int depth = 0;
        // Counted by climbing to the root: its children get 0, its grandchildren 1.
        for (const Node* p = n->getParentNode(); p && p != root; p = p->getParentNode()) ++depth;
        appendNumber(out, depth);
        out += u' ';
        appendNumber(out, n->getNodeType());
        out += u' ';
        switch (n->getNodeType()) {
        case Node::ELEMENT_NODE: {
            auto* e = static_cast<const Element*>(n);
            out += e->getTagName();
            // An element with a start tag but no end tag shows "s-"; an implied one shows "--".
            out += e->hasStartTag() ? u" s" : u" -";
            out += e->hasEndTag() ? u"e" : u"-";
            for (int i = 0; i < e->getAttributeCount(); ++i) {
                const Attr* a = e->getAttributeAt(i);
                out += u' ';
                out += a->getName();
                // Keeps an attribute without a value (name alone) apart from one with an empty
                // value (name=[]).
                if (a->hasValue()) {
                    out += u"=[";
                    out += a->getValue();
                    out += u']';
                }
            }
            break;
        }
        case Node::TEXT_NODE:
        case Node::COMMENT_NODE:
        case Node::CDATA_SECTION_NODE:
            out += u'[';
            // Unescaped, so a line break in the data splits the entry over several lines.
            out += static_cast<const CharacterData*>(n)->data();
            out += u']';
            break;
        case Node::PROCESSING_INSTRUCTION_NODE:
            out += static_cast<const ProcessingInstruction*>(n)->getSource();
            break;
        case Node::DOCUMENT_TYPE_NODE:
            out += static_cast<const DocumentTypeNode*>(n)->getSource();
            break;
        default:
            break;
        }
        out += u'\n';
    }
    return out;
}
