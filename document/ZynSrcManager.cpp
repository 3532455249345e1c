#include "document/ZynSrcManager.h"

#include "editing/DomUtil.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/Node.h"
#include "platform/dom/Serializer.h"
#include "platform/domutil/DomUtBaseCore.h"

#include <algorithm>
#include <vector>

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

// The piece of a node, appended to `out`: an element's start tag (as written when it
// keeps it), the text of a character node, the source of a processing instruction or a
// document type; inside a META-like element a comment or CDATA section is its whole markup.
void appendNodeSource(const Node* node, std::u16string& out) {
    if (!node) return;
    switch (node->getNodeType()) {
    case Node::ELEMENT_NODE: {
        const auto* element = static_cast<const Element*>(node);
        ZynSerializer::appendStartTag(element, element->keepsSource(), out);
        return;
    }
    case Node::TEXT_NODE:
        out += static_cast<const CharacterData*>(node)->data();
        return;
    case Node::PROCESSING_INSTRUCTION_NODE:
    case Node::DOCUMENT_TYPE_NODE:
        out += node->getNodeValue();
        return;
    case Node::CDATA_SECTION_NODE:
    case Node::COMMENT_NODE:
        if (node->hasAncestorMetaElement())
            out += static_cast<const CharacterData*>(node)->getMetaSource();
        else
            out += node->getNodeValue();
        return;
    default:
        return;
    }
}

// An element's end tag (as written when it keeps it), appended to `out`.
void appendEndSource(const Element* element, std::u16string& out) {
    if (element) ZynSerializer::appendEndTag(element, element->keepsSource(), out);
}

// The source view shows no line feeds, so they take no position.
std::u16string withoutLineFeeds(std::u16string text) {
    text.erase(std::remove(text.begin(), text.end(), u'\n'), text.end());
    return text;
}

// Drops the line feeds of `text` from `from` on, in place.
void dropLineFeeds(std::u16string& text, size_t from) {
    text.erase(std::remove(text.begin() + std::ptrdiff_t(from), text.end(), u'\n'), text.end());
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
// Each piece is written straight onto the end of the source (of a scratch buffer without
// one) and its line feeds dropped there, so that a row costs no string of its own.
void buildTables(Document* document, ZynSrcNodeArray& nodes, ZynSrcRowArray& rows, Node* root,
                 std::u16string* source) {
    // A rebuild is usually of the same page after a few edits: the old tables tell how
    // much room the new ones take.
    const size_t oldLength = rows.IsEmpty() ? 0 : size_t(rows.GetData()[rows.GetSize() - 1].end);
    rows.RemoveAll();
    // The list is rebuilt in place: a node listed again at the same place keeps the
    // reference it holds; the nodes it replaces and the ones past the new end are released
    // once the new list stands, so a rebuild neither touches every node of the page twice
    // more nor lists a node it has let go.
    std::vector<Node*>& list = nodes.vector();
    const size_t oldCount = list.size();
    std::vector<Node*> leftOver;
    size_t listed = 0;
    auto finish = [&] {
        leftOver.insert(leftOver.end(), list.begin() + std::ptrdiff_t(listed), list.end());
        list.resize(listed);
        for (Node* node : leftOver)
            if (node) node->releaseRef();
    };
    Node* top = root ? root : document;
    if (!top->hasChildNodes()) {
        finish();
        return;
    }
    if (source) source->reserve(std::max(kSourceReserve, oldLength + oldLength / 8));
    std::u16string scratch;
    std::u16string& out = source ? *source : scratch;
    long position = 0;
    // Appends the row of the piece written from `from` to the end of `out`.
    auto addRow = [&](Node* node, size_t from, bool isStartTag) {
        dropLineFeeds(out, from);
        ZYNSRCMGRINFO_EX row;
        row.node = node;
        row.start = position;
        row.end = position + long(out.size() - from);
        row.isStartTag = isStartTag;
        position = row.end;
        rows.Add(row);
        if (!source) scratch.clear();
    };
    walkPieces(
        top,
        [&](Node* node) {
            if (!hasPiece(node)) return true;
            const size_t from = out.size();
            appendNodeSource(node, out);
            if (listed < oldCount) {
                if (list[listed] != node) {
                    leftOver.push_back(list[listed]);
                    node->addRef();
                    list[listed] = node;
                }
            } else {
                node->addRef();
                list.push_back(node);
            }
            ++listed;
            addRow(node, from, true);
            return true;
        },
        [&](Element* element) {
            const size_t from = out.size();
            appendEndSource(element, out);
            if (out.size() > from) addRow(element, from, false);
            return true;
        });
    finish();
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
    std::u16string out;
    appendNodeSource(node, out);
    return CString(std::move(out));
}

CString CZynSrcManager::getEndSource(const Element* element) {
    std::u16string out;
    appendEndSource(element, out);
    return CString(std::move(out));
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
