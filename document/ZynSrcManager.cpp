#include "document/ZynSrcManager.h"

#include "editing/DomUtil.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/Node.h"
#include "platform/domutil/DomUtBaseCore.h"

#include <algorithm>

namespace {

// The source string is reserved for this many characters, so that the usual page is
// assembled without growing.
constexpr size_t kSourceReserve = 0x20000;

// Attributes, entity references, entities and documents have no piece of their own (nor do
// kinds past the document type).
bool hasPiece(const Node* node) {
    int type = node->getNodeType();
    return type == Node::ELEMENT_NODE || type == Node::TEXT_NODE ||
           type == Node::CDATA_SECTION_NODE || type == Node::PROCESSING_INSTRUCTION_NODE ||
           type == Node::COMMENT_NODE || type == Node::DOCUMENT_TYPE_NODE;
}

bool isElement(const Node* node) { return node && node->getNodeType() == Node::ELEMENT_NODE; }

// The source view shows no line feeds, so they take no position.
std::u16string withoutLineFeeds(std::u16string text) {
    text.erase(std::remove(text.begin(), text.end(), u'\n'), text.end());
    return text;
}

// Visits the subtree under `root` (root itself excluded) depth first: `open` at each node
// before its children, `close` at each element after them. Either stops the walk by
// answering false. Iterative, so that a deeply nested page cannot exhaust the stack.
template <typename Open, typename Close>
void walkPieces(Node* root, Open open, Close close) {
    Node* node = root->getFirstChild();
    while (node) {
        if (!open(node)) return;
        if (Node* child = node->getFirstChild()) {
            node = child;
            continue;
        }
        for (;;) {
            if (isElement(node) && !close(static_cast<Element*>(node))) return;
            if (Node* sibling = node->getNextSibling()) {
                node = sibling;
                break;
            }
            node = node->getParentNode();
            if (!node || node == root) return;
        }
    }
}

// Builds both tables (and the source when `source` is given) for the subtree under root.
void buildTables(Document* document, ZynSrcNodeArray& nodes, ZynSrcRowArray& rows, Node* root,
                 std::u16string* source) {
    CZynSrcManager::detachHtml(nodes);
    rows.RemoveAll();
    Node* top = root ? root : document;
    if (!top->hasChildNodes()) return;
    long position = 0;
    auto addRow = [&](Node* node, const std::u16string& piece, bool isStartTag) {
        ZYNSRCMGRINFO_EX row;
        row.node = node;
        row.start = position;
        row.end = position + long(piece.size());
        row.isStartTag = isStartTag;
        position = row.end;
        rows.Add(row);
        if (source) *source += piece;
    };
    walkPieces(
        top,
        [&](Node* node) {
            if (!hasPiece(node)) return true;
            std::u16string piece = withoutLineFeeds(CZynSrcManager::getNodeSource(node).str());
            node->addRef();
            nodes.Add(node);
            addRow(node, piece, true);
            return true;
        },
        [&](Element* element) {
            std::u16string piece = withoutLineFeeds(CZynSrcManager::getEndSource(element).str());
            if (!piece.empty()) addRow(element, piece, false);
            return true;
        });
}

// The row's kind agrees with the one asked for; any row of a node that is no element.
bool rowMatches(const ZYNSRCMGRINFO_EX& row, const Node* node, bool startTag) {
    return row.node == node && (!isElement(node) || row.isStartTag == startTag);
}

// The first matching row from `index` to the end, then from 0 up to `index`; -1 for none.
int scanRows(const ZynSrcRowArray& rows, const Node* node, bool startTag, int index) {
    const int count = rows.GetSize();
    const int from = std::clamp(index, 0, count);
    for (int i = from; i < count; ++i)
        if (rowMatches(rows[i], node, startTag)) return i;
    for (int i = 0; i < from; ++i)
        if (rowMatches(rows[i], node, startTag)) return i;
    return -1;
}

}  // namespace

CZynSrcManager::CZynSrcManager(Document* doc) : document(doc) {
    if (doc) domUtil = new DomUtil(doc, nullptr);
}

CZynSrcManager::~CZynSrcManager() { delete domUtil; }

// ---- Source pieces -------------------------------------------------------------------------

CString CZynSrcManager::getNodeSource(const Node* node) {
    if (!node) return CString();
    switch (node->getNodeType()) {
    case Node::ELEMENT_NODE: {
        const auto* element = static_cast<const Element*>(node);
        return element->keepsSource() ? element->getStartSource() : element->getStartTag();
    }
    case Node::TEXT_NODE:
    case Node::PROCESSING_INSTRUCTION_NODE:
    case Node::DOCUMENT_TYPE_NODE:
        return node->getNodeValue();
    case Node::CDATA_SECTION_NODE:
    case Node::COMMENT_NODE:
        // Inside a META-like element the whole markup is the piece.
        if (node->hasAncestorMetaElement())
            return static_cast<const CharacterData*>(node)->getMetaSource();
        return node->getNodeValue();
    default:
        return CString();
    }
}

CString CZynSrcManager::getEndSource(const Element* element) {
    if (!element) return CString();
    return element->keepsSource() ? element->getEndSource() : element->getEndTag();
}

// ---- Building the tables -------------------------------------------------------------------

void CZynSrcManager::updateSrcInfo(ZynSrcNodeArray& nodes, ZynSrcRowArray& rows, Node* root) {
    if (!document) return;
    buildTables(document, nodes, rows, root, nullptr);
}

CString CZynSrcManager::getHtmlSource(ZynSrcNodeArray& nodes, ZynSrcRowArray& rows,
                                      Node* root) const {
    if (!document) return CString();
    std::u16string source;
    source.reserve(kSourceReserve);
    buildTables(document, nodes, rows, root, &source);
    return CString(std::move(source));
}

// ---- Look-ups --------------------------------------------------------------------------------

Node* CZynSrcManager::getNode(const ZynSrcRowArray& rows, long position, int index) const {
    const int count = rows.GetSize();
    if (count == 0) return nullptr;
    // The caller's hint is tried first (the source view asks near where it asked last); a
    // hint outside the rows is clamped into them.
    index = std::clamp(index, 0, count - 1);
    const ZYNSRCMGRINFO_EX* all = rows.GetData();
    if (position < all[0].start || position > all[count - 1].end) return nullptr;
    auto holds = [&](int i) { return all[i].end >= position && (i == 0 || all[i - 1].end < position); };
    if (holds(index)) return all[index].node;
    // The row that holds a position is the first whose end is not below it (the ends only
    // grow), the last row included.
    const ZYNSRCMGRINFO_EX* row = std::lower_bound(
        all, all + count, position,
        [](const ZYNSRCMGRINFO_EX& r, long p) { return r.end < p; });
    return row == all + count ? nullptr : row->node;
}

bool CZynSrcManager::getPositionEx(const ZynSrcRowArray& rows, Node* node, bool endTag,
                                   long& start, long& end, int index) const {
    int i = scanRows(rows, node, !endTag, index);
    if (i < 0) return false;
    start = rows[i].start;
    end = rows[i].end;
    return true;
}

int CZynSrcManager::getArrayExPos(ZynSrcRowArray& rows, Node* node, bool startTag,
                                  int index) const {
    return scanRows(rows, node, startTag, index);
}

Node* CZynSrcManager::getLayoutCursor(int position, int& offset, Node* root) const {
    offset = -1;
    if (!document) return nullptr;
    Node* top = root ? root : document;
    if (!top->hasChildNodes()) return nullptr;
    long counter = 0;
    Node* answer = nullptr;
    walkPieces(
        top,
        [&](Node* node) {
            if (!hasPiece(node)) return true;
            long length = long(withoutLineFeeds(DomUtBaseCore::getTagString(node, false).str()).size());
            if (counter + length > position) {
                answer = node;
                offset = 0;
                if (node->getNodeType() == Node::TEXT_NODE) {
                    offset = int(position - counter);
                    int layout = document->convertOffsetSource2Layout(node, offset);
                    if (layout >= 0) offset = layout;
                }
                return false;
            }
            counter += length;
            return true;
        },
        [&](Element* element) {
            long length = long(withoutLineFeeds(DomUtBaseCore::getTagString(element, true).str()).size());
            if (length > 0 && counter + length > position) {
                answer = element;
                offset = element->getChildLength();
                return false;
            }
            counter += length;
            return true;
        });
    return answer;
}

// ---- References ------------------------------------------------------------------------------

void CZynSrcManager::ChangeRef(Node* node, int delta, bool /*flag*/) {
    if (!node) return;
    for (int i = 0; i < delta; ++i) node->addRef();
    for (int i = 0; i > delta; --i) node->releaseRef();
}

void CZynSrcManager::detachHtml(ZynSrcNodeArray& nodes) {
    // The list is emptied before any reference goes, so that a node freed by its last
    // release is never reached through the list again; the nodes are then released in the
    // list's order, from the front.
    ZynSrcNodeArray taken;
    taken.Copy(nodes);
    nodes.RemoveAll();
    for (int i = 0; i < taken.GetSize(); ++i)
        if (Node* node = taken.GetAt(i)) node->releaseRef();
}
