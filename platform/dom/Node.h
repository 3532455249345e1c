// Node: one node of the page tree. A node belongs to the document that made it; the document
// frees it when the node is deleted (Document::deleteNodes) or when the document ends.
// removeChild only detaches: the node stays alive, parentless, until it is inserted again or
// deleted. addRef/releaseRef keep a node alive across edits: a deleted node that is still
// referenced is freed at its last releaseRef, and a referenced node outlives even its
// document (it is then detached and belongs to no document).
//
// Positions inside the tree are (node, offset) pairs: characters in a text node, children in
// an element. Every walk of the tree is iterative, so any nesting depth is safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Document;
class Element;
class NodeList;

class Node {
public:
    enum NodeType {
        ELEMENT_NODE = 1,
        ATTRIBUTE_NODE = 2,
        TEXT_NODE = 3,
        CDATA_SECTION_NODE = 4,
        ENTITY_REFERENCE_NODE = 5,
        ENTITY_NODE = 6,
        PROCESSING_INSTRUCTION_NODE = 7,
        COMMENT_NODE = 8,
        DOCUMENT_NODE = 9,
        DOCUMENT_TYPE_NODE = 10,
        DOCUMENT_FRAGMENT_NODE = 11,
    };

    // What changed in or under a node since the host last refreshed its views
    // (Document::endUpdate clears them). The document's own update word gathers them all.
    enum UpdateFlag : unsigned {
        UPDATE_CREATED = 0x1,             // made since the last refresh
        UPDATE_ADDED = 0x2,               // put into a parent
        UPDATE_REMOVED = 0x4,             // taken out of its parent
        UPDATE_CHILD_REMOVED = 0x8,       // one of its children was taken out
        UPDATE_CHILD_MODIFIED = 0x10,     // something below it changed
        UPDATE_ATTRIBUTE_MODIFIED = 0x20, // an attribute changed
        UPDATE_STYLE_CHANGED = 0x40,      // the STYLE or CLASS attribute changed
        UPDATE_SELECTION_CHANGED = 0x80,  // the selection or the layout cursor moved
        UPDATE_DATA_MODIFIED = 0x100,     // the text of a character node changed
    };

    // Parse-error levels of a node (Document::getErrorList): a level above
    // FORMAT_ERROR_LEVEL is fatal.
    enum ErrorLevel : unsigned {
        NO_ERROR_LEVEL = 0,
        FORMAT_ERROR_LEVEL = 1,   // written loosely, read without loss (a missing end tag)
        LAYOUT_ERROR_LEVEL = 2,   // the structure had to be guessed (a cell outside a table)
    };

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    // A node lives in its document's arena (NodeArena.h): `new (near) Text(doc, data)` makes
    // one in the arena of `near` (the document or any node of it), and a plain `delete node`
    // runs its destructor and gives the block back there, the size being that of the node's
    // own class. No node comes from the general heap. (A block whose constructor throws
    // stays counted as handed out, as a node still held would.)
    static void* operator new(std::size_t size, const Node* near);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size) = delete;
    static void* operator new[](std::size_t size) = delete;

    int getNodeType() const { return type_; }
    // Element: its tag name; text "#text", comment "#comment", document "#document", ...
    virtual std::u16string getNodeName() const;
    // Character nodes: their text; processing instruction and document type: their source.
    virtual std::u16string getNodeValue() const;
    bool isElement() const { return type_ == ELEMENT_NODE; }
    bool isText() const { return type_ == TEXT_NODE; }

    // Links.
    Node* getParentNode() const { return parent_; }
    Node* getFirstChild() const { return count_ ? kid(0) : nullptr; }
    Node* getLastChild() const { return count_ ? kid(count_ - 1) : nullptr; }
    Node* getNextSibling() const;
    Node* getPreviousSibling() const;
    Node* getChildNode(int index) const;
    // Position among the parent's children; -1 without a parent.
    int getChildIndex() const { return parent_ ? int(position()) : -1; }
    int getChildLength() const { return int(count_); }
    bool hasChildNodes() const { return count_ != 0; }
    // No children, or only empty text nodes.
    bool hasNoChild() const;
    // The document that made the node (null for the document itself and for a node that
    // outlived its document).
    Document* getOwnerDocument() const;
    // The document when the node is part of its tree; null for a detached node.
    Document* getAncestorDocument() const;
    // The parent when it is an element.
    Element* getParentElement() const;
    bool isAncestorOf(const Node* node) const;  // strictly above `node`

    // Siblings and children that are not white-space text (nor comments).
    Node* getNonEmptyPreviousSibling() const;
    Node* getNonEmptyNextSibling() const;
    Node* getNonEmptyFirstChild() const;
    Node* getNonEmptyLastChild() const;
    // The index-th child element (from 1) whose tag name is `name` (case ignored).
    Node* getChildNodeByTagName(const std::u16string& name, int index = 1) const;

    // Tree edits. Each answers the node it put in or took out, or null when the edit is not
    // possible (a null or foreign node, a reference that is not a child, a node that would
    // become its own ancestor, a parent that holds no children). A node that has a parent is
    // taken out of it first. A DocumentFragment puts its children in, in order.
    Node* insertBefore(Node* newChild, Node* refChild);  // null reference appends
    Node* appendChild(Node* newChild) { return insertBefore(newChild, nullptr); }
    // Puts newChild right after refChild; a null reference puts it first.
    Node* insertAfter(Node* newChild, Node* refChild);
    Node* removeChild(Node* oldChild);
    Node* replaceChild(Node* newChild, Node* oldChild);
    // Takes the run of children from `first` to `last` (null: the first child, the last
    // child) out of this node and answers them in order.
    NodeList removeChildNodes(Node* first = nullptr, Node* last = nullptr);
    // A copy made by the same document, detached; `deep` copies the whole subtree.
    Node* cloneNode(bool deep) const;
    // Whether this node may hold `child` as a child (the content model of the page).
    virtual bool canContain(const Node* child) const;
    // The node stands where its parent may not hold it.
    bool isInvalidContent() const;

    // References.
    void addRef();
    void releaseRef();
    int getRefCount() const { return refs_; }

    // Change flags.
    unsigned getUpdateFlags() const { return update_; }
    void clearUpdateFlags();

    // Parse errors: the highest level of the errors recorded on this node.
    unsigned getErrorLevel() const { return errorLevel_; }
    void setErrorLevel(unsigned level) { errorLevel_ = uint16_t(level < 7 ? level : 7); }

    // Positioned and floated elements (from the inline style; setAbsolute marks one).
    bool isAbsolute() const { return (flags_ & NF_ABSOLUTE) != 0; }
    void setAbsolute(bool on);
    bool isFloated() const { return (flags_ & NF_FLOATED) != 0; }
    // A byte a walk over the tree may set and clear for its own use (the clean-up check marks
    // the elements it reported); no operation of the tree reads or changes it.
    uint8_t getMark() const { return mark_; }
    void setMark(uint8_t mark) { mark_ = mark; }
    // Whether the page view shows the node: not HEAD content, scripts, comments, hidden
    // inputs, MAPs or elements hidden by their inline style.
    virtual bool isViewable() const;
    // The node lies inside a META-like element of the HEAD (META, TITLE, STYLE, SCRIPT).
    bool hasAncestorMetaElement() const;

    // Markup of the node and its subtree (the whole page for a document); of its children.
    std::u16string getSource() const;
    std::u16string getMarkup() const { return getSource(); }
    std::u16string getInnerSource() const;
    // The markup as the design view writes it: with `childrenOnly` the children's markup.
    std::u16string getDesignSource(bool childrenOnly) const;

    // Descendant searches, in document order (the node itself excluded).
    NodeList getElementsByTagName(const std::u16string& name) const;
    Element* getElementByID(const std::u16string& id) const;
    NodeList getElementsByAttr(const std::u16string& name, const std::u16string& value) const;
    NodeList getFamilyElementsByID(int elementId) const;
    NodeList getFamilyElementsByIDs(const std::vector<int>& elementIds) const;

    // The next node in document order below `boundary` (null: the whole tree).
    Node* nextInTree(const Node* boundary, bool skipChildren = false) const;
    Node* previousInTree(const Node* boundary) const;

protected:
    enum NodeFlag : uint8_t {
        NF_PENDING_DELETE = 0x1,  // deleted while referenced; freed at the last releaseRef
        NF_ABSOLUTE = 0x2,
        NF_FLOATED = 0x4,
        NF_FLOATING = 0x8,        // a parentless node listed by its document
    };

    Node(Document* doc, NodeType type);

    // Children, in an array of their own with a gap at the place of the last insertion or
    // removal: children before the gap stand at their index, the others after it. Putting a
    // child in or taking one out moves only the children between the gap and that place, so
    // edits at one place of a long list of siblings cost the same as in a short one.
    Node* kid(uint32_t i) const { return kids_[i < gap_ ? i : i + (capacity_ - count_)]; }
    void moveGap(uint32_t to);
    // A child keeps the index where it was last seen as a hint; position() finds the true
    // index by looking outward from the hint (and corrects the hint), so that putting a child
    // in or taking one out costs no walk over the siblings after it. A hint that many edits
    // have moved far away has all the parent's hints set again in one pass.
    uint32_t position() const;
    void kidsInsert(uint32_t at, Node* child);
    void kidsErase(uint32_t at);
    void kidsReserve(uint32_t n);
    void setFloatedFlag(bool on);

    // Copies the node without its children (clone support of the subclasses).
    virtual Node* shallowCopy(Document* doc) const = 0;
    bool holdsChildren() const {
        return type_ == ELEMENT_NODE || type_ == DOCUMENT_NODE || type_ == DOCUMENT_FRAGMENT_NODE;
    }

private:
    friend class Document;
    friend class DocumentFragment;
    friend class Element;
    friend class ZynTreeOps;

    Node* parent_ = nullptr;
    Document* doc_ = nullptr;
    Node** kids_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    uint32_t gap_ = 0;  // index where the free slots of kids_ begin (0..count_)
    mutable uint32_t index_ = 0;  // hint of the position among the parent's children
    int32_t refs_ = 0;
    // The small fields last and packed into one word, so that a node is 56 bytes and an
    // element or a text of a large page stays in the allocator's 96-byte size class.
    uint16_t update_ : 9 = 0;      // UPDATE_* (nine flags)
    uint16_t errorLevel_ : 3 = 0;  // ErrorLevel
    uint16_t type_ : 4;            // NodeType
    uint8_t flags_ = 0;            // NF_*
    uint8_t mark_ = 0;
};

// A held reference: addRef while it points at a node, releaseRef when it lets go. A
// document is not counted: the selections, records and cursors a document keeps may name
// the document itself, and documents end only by DOMImpl::deleteDocument (or the releaseRef
// of the reference their maker got).
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(Node* node) : node_(node) { hold(); }
    NodeRef(const NodeRef& o) : node_(o.node_) { hold(); }
    NodeRef(NodeRef&& o) noexcept : node_(o.node_) { o.node_ = nullptr; }
    NodeRef& operator=(NodeRef o) noexcept { std::swap(node_, o.node_); return *this; }
    ~NodeRef() { if (node_ && node_->getNodeType() != Node::DOCUMENT_NODE) node_->releaseRef(); }
    Node* get() const { return node_; }
    Node* operator->() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }
    void reset(Node* node = nullptr) { *this = NodeRef(node); }

private:
    void hold() { if (node_ && node_->getNodeType() != Node::DOCUMENT_NODE) node_->addRef(); }
    Node* node_ = nullptr;
};
