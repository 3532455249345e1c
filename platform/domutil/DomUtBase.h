// DomUtBase: the editing primitives over one page. It is bound to a Document (null allowed,
// for comparators and helpers that need no page) and gives the selection and the caret,
// element creation by kind, the kind classes and containment tests, searches, the edits
// that split, wrap, unwrap and move runs of nodes, the markup of nodes, find and replace,
// and the document-type questions of tag checks.
//
// The toolbox DomUtil derives from it. DomUtBase is copyable: a copy is bound to the same
// document. Its one virtual operation is deleteNodes, through which every removal of a
// whole node goes, so that a derived toolbox may change deletion.
//
// Every member accepts null nodes and documents and empty strings and then answers false,
// null, 0, -1 or the empty string without touching the tree. Members never let an exception
// out.
#pragma once

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementTable.h"
#include "platform/domutil/DomUtBaseCore.h"

#include <functional>
#include <string>

class CZynRegExpIF;
class DOMError;
class DocumentType;
class NodeList;

class DomUtBase : public DomUtBaseCore {
public:
    // Element-type classes (bits of getElementType): the values of the DOM's element table.
    static constexpr unsigned ELEMTYPE_NONE = ::ELEMTYPE_NONE;
    static constexpr unsigned ELEMTYPE_BLOCK = ::ELEMTYPE_BLOCK;
    static constexpr unsigned ELEMTYPE_BLOCK_LIST = ::ELEMTYPE_BLOCK_LIST;
    static constexpr unsigned ELEMTYPE_EMPTY = ::ELEMTYPE_EMPTY;
    static constexpr unsigned ELEMTYPE_EMPTY_TYPE2 = ::ELEMTYPE_EMPTY_TYPE2;
    static constexpr unsigned ELEMTYPE_EMPTY_TYPE = ::ELEMTYPE_EMPTY_TYPE;
    static constexpr unsigned ELEMTYPE_TABLE = ::ELEMTYPE_TABLE;
    static constexpr unsigned ELEMTYPE_TEXT_ATTRIBUTE = ::ELEMTYPE_TEXT_ATTRIBUTE;
    static constexpr unsigned ELEMTYPE_TEXT_ATTRIBUTE_EX = ::ELEMTYPE_TEXT_ATTRIBUTE_EX;
    static constexpr unsigned ELEMTYPE_TEXT_LGC_ATTRIBUTE = ::ELEMTYPE_TEXT_LGC_ATTRIBUTE;
    static constexpr unsigned ELEMTYPE_HEAD = ::ELEMTYPE_HEAD;
    static constexpr unsigned ELEMTYPE_FORM = ::ELEMTYPE_FORM;
    static constexpr unsigned ELEMTYPE_LINK = ::ELEMTYPE_LINK;
    static constexpr unsigned ELEMTYPE_FRAME = ::ELEMTYPE_FRAME;
    static constexpr unsigned ELEMTYPE_STRUCTURE = ::ELEMTYPE_STRUCTURE;
    static constexpr unsigned ELEMTYPE_SCRIPT = ::ELEMTYPE_SCRIPT;
    static constexpr unsigned ELEMTYPE_RUBY = ::ELEMTYPE_RUBY;

    // Search targets of find and replace (bits of the `targets` word; the options' default
    // 0x33 asks for text, attribute values, comments and hidden text).
    enum SearchTarget : unsigned {
        SEARCH_TEXT = 0x1,        // text nodes
        SEARCH_ATTRIBUTE = 0x2,   // reserved: attribute values (not searched in place)
        SEARCH_COMMENT = 0x10,    // comments
        SEARCH_HIDDEN = 0x20,     // text nodes the view does not show (HEAD, hidden parts)
    };

    explicit DomUtBase(Document* document = nullptr) : document_(document) {}
    DomUtBase(const DomUtBase&) = default;
    DomUtBase& operator=(const DomUtBase&) = default;
    virtual ~DomUtBase() = default;

    // Deletes the node and its subtree from the page (Document::deleteNodes); a node of
    // another document is refused. Virtual: a derived toolbox may change deletion.
    virtual void deleteNodes(Node* node) const;

    Document* getDocument() const { return document_; }
    void setDocument(Document* document) { document_ = document; }

    // ---- Selection and caret ------------------------------------------------------------

    // The document's first selection; null without one.
    const Document::Selection* getFirstSelection() const;
    // Lists the selected nodes: for each selection its start node, or, when the start is an
    // element position, the child at the start offset (the selected cell of a cell
    // selection). Answers the number of selections. The array is emptied first.
    int getSelections(ZynNodeArray& list) const;
    int getSelections(ZynElementArray& list) const;  // the element entries only
    // True when there is one non-empty selection. Otherwise false, and `node` and `offset`
    // take the caret (null and 0 without one).
    bool isSelection(Node** node, int& offset) const;
    bool isSelection(Node*& node, int& offset) const { return isSelection(&node, offset); }
    bool isSelection(Node** node, int* offset) const {
        int at = 0;
        bool any = isSelection(node, at);
        if (offset) *offset = at;
        return any;
    }
    bool isSelection() const;
    // The layout cursor (the caret).
    Node* getLayoutCursor(int* offset = nullptr) const;
    Node* getLayoutCursor(int& offset) const { return getLayoutCursor(&offset); }
    bool getLayoutCursor(Node*& node, int& offset) const;
    // Puts the caret at (node, offset), the offset clamped to the node; false for a node
    // outside the document's tree.
    bool setLayoutCursor(Node* node, int offset) const;
    // Puts the caret on a node: at its start, or with `atEnd` at its end (the text length or
    // the child count).
    bool setLayoutCurorEx(Node* node, bool atEnd) const;
    // The node an edge of a range stands on: a text or an element without children stays
    // itself (offset kept); an element position goes to the child at the offset (a start,
    // offset 0) or before it (an end, `isEnd`: the child at offset-1, offset its end).
    // `realOffset` (may be null) takes the offset in the answered node.
    Node* getRealNode(Node* node, int offset, int* realOffset, bool isEnd) const;
    // The caret position that ends a run of inserted siblings first..last (null last: to the
    // last sibling): the end of its last layout node, else after the run in its parent.
    Node* getSubTreeCursorPos(int& offset, Node* first, Node* last) const;
    // The same, putting the caret there; true when it was set.
    bool getSubTreeCursorPos(Node* first, Node* last) const;
    // The whole node is covered from `start` (null: no start limit) to `end` (null: no end
    // limit): `start` is the node, lies before it, or opens it (is its first layout node);
    // likewise `end` is the node, lies after it or closes it.
    bool isAllSelected(Node* node, Node* start, Node* end) const;

    // ---- Kinds and containment ------------------------------------------------------------

    // The element-type class bits of a kind (ELEMTYPE_*); 0 for unknown kinds.
    static unsigned getElementType(int elementId);
    // The upper-case tag name of a kind; empty for unknown kinds.
    static CString getElementName(int elementId);
    // The element's tag name as the page has it.
    static CString getTagName(const Element* element);
    // With `asChild` false: the node may hold an element of the kind. With `asChild` true:
    // an element of the kind may hold the node.
    bool canContainUt(Node* node, int elementId, bool asChild) const;
    // `parent` may hold every node of the sibling run first..last (null last: to the end).
    bool canContainAll(Node* parent, Node* first, Node* last) const;
    // Every child of the node could stand inside an element of the kind / inside container.
    bool isAllChildCanContain(Node* node, int elementId) const;
    bool isAllChildCanContain(Node* node, Node* container) const;
    // The node that an element of the kind (or like `element`) could be put around: the node
    // itself or its nearest ancestor whose parent may hold the element while the element may
    // hold it. With `skipBlocks` the climb does not pass a block; with `stopAtBody` it ends at
    // BODY. Null when there is no such place.
    Node* getCanContainNode(Node* node, int elementId, bool skipBlocks, bool stopAtBody) const;
    Node* getCanContainNode(Node* node, const Element* element, bool skipBlocks,
                            bool stopAtBody) const;
    // Putting an element of the kind (or `node`) into `parent` calls for a paragraph first:
    // the kind is inline content that a P may hold and the parent may hold a P but not the
    // content, or, with `strict`, the parent is BODY (or BLOCKQUOTE or FORM), whose
    // content the editor keeps in blocks.
    bool needP(Element* parent, int elementId, bool strict) const;
    bool needP(Element* parent, Node* node, bool strict) const;
    // The layout can place the caret in or at the node. A text qualifies unless it is empty
    // or lies in a raw-text or hidden element; an element when the view shows it. With `asContainer`
    // the element must also be able to hold text or an inline child.
    bool canLayoutHandle(Node* node, bool asContainer) const;
    // The attribute with that value is allowed on the element (on a kind) by the page's own
    // document type (the DOM's "HTML" type when the page names none).
    bool canApplyAttributeValue(const Element* element, const std::u16string& attr,
                                const std::u16string& value) const;
    bool canApplyAttributeValue(int elementId, const std::u16string& attr,
                                const std::u16string& value) const;
    // A block for the delete and join rules (group bit ELEMGROUP_BLOCK) / a block that takes
    // text / an element whose text is shown as written (PRE and its kin).
    static bool _isBlockElement(const Node* node);
    static bool _canContainText(const Node* node);
    static bool _isPlainElement(const Node* node);
    // White space that only lays out the markup: a text of blanks beside a block, or in an
    // element that takes no text (a list, a table part). It shows nothing, so the block
    // commands (indent, outdent, alignment, wrapping) never treat it as a block of its own.
    static bool isBlankBetweenBlocks(const Node* node);
    // Whether a kind calls for a child element of a fixed kind before it takes content
    // (UL/OL/DIR/MENU: LI, DL: DD, TABLE: TR, TBODY/THEAD/TFOOT: TR, TR: TD, SELECT:
    // OPTION, MAP: AREA); `childKind` takes that kind.
    static bool checkSpecialElement(int elementId, int* childKind);

    // ---- Document-type questions ----------------------------------------------------------
    // A null document type allows everything (answers true) and is no mobile target.

    static bool isTagDefined(const DocumentType* dtd, const std::u16string& tag);
    static bool isAttrDefined(const DocumentType* dtd, const std::u16string& tag,
                              const std::u16string& attr);
    static bool isAttrValueDefined(const DocumentType* dtd, const std::u16string& tag,
                                   const std::u16string& attr, const std::u16string& value);
    static bool is_i_mode(const DocumentType* dtd);
    static bool is_ezweb_mode(const DocumentType* dtd);
    static bool is_jsky_mode(const DocumentType* dtd);
    static bool is_iPhone_mode(const DocumentType* dtd);
    static bool is_iPad_mode(const DocumentType* dtd);
    static bool is_mw_mode(const DocumentType* dtd);
    // The same questions of the page's own DOCTYPE.
    bool is_i_mode() const;
    bool is_ezweb_mode() const;
    bool is_jsky_mode() const;
    bool is_iPhone_mode() const;
    bool is_iPad_mode() const;
    bool is_mw_mode() const;
    // The image formats the target shows ("GIF", "ANIMGIF", "JPEG", "PNG", ...), in its
    // order of preference; answers their number (0 for a null type). `list` is emptied first.
    static int getAvailableImageFormat(const DocumentType* dtd, CStringArray& list);
    // The largest image the target shows; 0 where there is no limit (and for a null type).
    static int getImageMaxWidth(const DocumentType* dtd);
    static int getImageMaxHeight(const DocumentType* dtd);

    // ---- Searches --------------------------------------------------------------------------
    // Collectors empty the array first and answer its final size. A null root searches the
    // whole document. Results are in document order.

    // The child elements of the kind(s). With `throughLogical` the children of inline
    // formatting elements standing between (a FONT around table rows) are looked at too.
    static int getChildElement(ZynElementArray& list, Node* parent, int elementId);
    static int getChildElementEx(ZynElementArray& list, Node* parent, const int* ids, int count,
                                 bool throughLogical);
    // The same elements handed to `visit` one at a time, in the same order, none listed.
    static void forEachChildElement(Node* parent, const int* ids, int count, bool throughLogical,
                                    const std::function<void(Element*)>& visit);
    // The elements of the kind(s) under the root; with `includeRoot` the root itself too.
    int getElementByTagId(ZynElementArray& list, int elementId, bool includeRoot,
                          Node* root) const;
    int getElementByTagIdEx(ZynElementArray& list, const int* ids, int count, bool includeRoot,
                            Node* root) const;
    // The elements of the kind below BODY (every depth).
    int getTagUnderBody(ZynElementArray& list, int elementId) const;
    // Every node of the node type under the root.
    int getAllNodeByType(ZynNodeArray& list, int nodeType, Node* root = nullptr) const;
    NodeList getAllNodeByType(int nodeType, Node* root = nullptr) const;
    // The elements that carry the attribute (name case ignored).
    int getElementByAttributrName(ZynElementArray& list, const std::u16string& name,
                                  Node* root) const;
    // ... whose value equals `value` (`ignoreCase`: letters compared without case). The Ex
    // forms look at the root itself too.
    int getElementByAttributrNameAndValue(ZynElementArray& list, const std::u16string& name,
                                          const std::u16string& value, bool ignoreCase,
                                          Node* root) const;
    int getElementByAttributrNameAndValueEx(ZynElementArray& list, const std::u16string& name,
                                            const std::u16string& value, bool ignoreCase,
                                            Node* root) const;
    // ... whose value contains `value`.
    int getElementByAttributrNameAndPartOfValue(ZynElementArray& list,
                                                const std::u16string& name,
                                                const std::u16string& value, bool ignoreCase,
                                                Node* root) const;
    int getElementByAttributrNameAndPartOfValueEx(ZynElementArray& list,
                                                  const std::u16string& name,
                                                  const std::u16string& value,
                                                  bool ignoreCase, Node* root) const;
    // ... whose value contains `value` and begins with `prefix`.
    int getElementByAttributrNameAndPartOfValue2(ZynElementArray& list,
                                                 const std::u16string& name,
                                                 const std::u16string& value, bool ignoreCase,
                                                 Node* root, const std::u16string& prefix) const;
    // The inline formatting elements of the kinds (null list: every such kind) in the subtree
    // of root, root included.
    static int gatherLogicalElements(ZynElementArray& list, Node& root, const int* ids,
                                     int count);
    // The first and last node the layout shows in the subtree (a text, or an element without
    // children that the view shows), with `includeSelf` the root itself when it is one.
    Node* getFirstLayoutNode(Node* root, bool includeSelf) const;
    Node* getLastLayoutNode(Node* root, bool includeSelf) const;
    // The same below `root` (not the root itself) as the view shows it when nothing above
    // `root` hides it: a walk of the subtree alone, none of the ancestors read. A caller whose
    // answer would be the same under a hidden ancestor need not climb a deep page.
    static Node* getFirstLayoutNodeInside(Node* root);
    static Node* getLastLayoutNodeInside(Node* root);
    // The next layout node after the node's subtree, in document order.
    Node* getNextLayoutNode(Node* node) const;
    Node* getPreviousLayoutNode(Node* node) const;
    // The node itself or its nearest ancestor that is an element; with a null node the
    // caret's node is the start.
    Element* getNearestElement(Node* node) const;
    // The first node of the content of the first element of the scope kind in the root
    // (the root's first child when there is none).
    Node* getElementFirstNode(Node* root, int scopeKind) const;
    // The ancestor-or-self of the node that is a child of BODY.
    Element* getParentElementUnderBody(Node* node) const;
    // The child of `parent` on the way down to `descendant`; null when it is not inside.
    static Node* getBorderChild(Node* parent, Node* descendant);
    // The text of the subtree (references resolved); with `viewableOnly` the texts the view
    // does not show (scripts, styles, comments) are left out.
    static CString getOnlyTextUnderElement(Node* node, bool viewableOnly);
    // The text of a STYLE element.
    static CString getStyleData(const Element* style);
    // The parse errors of the page; answers their number. The array is emptied first.
    int getError(CTypedPtrArray<CPtrArray, DOMError*>& list) const;
    // The page has a parse error above the format level.
    bool isFatalErrorExist() const;

    // ---- Markup ------------------------------------------------------------------------------

    // The markup of the node (a null node: the whole page). With `self` the node's own tags
    // are written, else only its children; with `designView` the markup as the design view
    // writes it.
    CString getSource(Node* node, bool self, bool designView) const;
    bool getSource(CString& out, Node* node, bool self, bool designView) const;
    // The markup of the first selection; with `textOnly` its text without markup. False
    // without a non-empty selection.
    bool getSelectedSource(CString& out, bool textOnly, bool designView) const;

    // ---- Making nodes ------------------------------------------------------------------------

    Element* createElementbyId(int elementId) const;
    // A detached text node; with `asSource` the text is markup with character references
    // ("&nbsp;"), otherwise it is taken as it stands.
    Text* createTextNodeUt(const std::u16string& text, bool asSource) const;
    // Parses markup into `target` (null: a new fragment that the caller then owns). Answers
    // the first node added, null when nothing was.
    Node* createNodesUt(const char16_t* text, unsigned length, Node* target) const;
    // A copy of the node made by this document; with a parent it goes in before `before`
    // (null: appended). `deep` copies the subtree.
    Node* copyNode(const Node* node, bool deep, Node* parent, Node* before) const;
    // A copy made by another document (for moving content between pages), detached.
    Node* copyNode(const Node* node, Document* target, bool deep) const;
    // The attributes that name one element of the page: ID, and NAME on an anchor (A). A
    // copy of an element that stays in the page must not carry them as well: removeIdentity
    // takes them off the copy; handOverIdentity moves them from one element to another (the
    // part of a broken element that now comes first).
    static void removeIdentity(Element* element);
    static void handOverIdentity(Element* from, Element* to);
    // An element of the kind with the children it needs to be valid and editable (a TABLE
    // with a row and a cell, a UL with an item, a SELECT with an OPTION, ...).
    Element* createSubTree(int elementId) const;
    // An element of the kind holding a text node of `text` (`textOut` takes it).
    Element* createElementWithCData(int elementId, Node** textOut, const std::u16string& text) const;
    // A copy of the part of a node between offsets (characters of a text, children of an
    // element); null when the range is empty.
    Node* copyElementSelection(Node* node, int from, int to) const;
    // Builds copies of the text-formatting elements at and above `base` around `node`
    // (innermost copy holding the node); answers the outermost copy, or `node` when there
    // is no formatting.
    Node* addTextAttributeNode(Node* base, Node* node) const;
    // The enclosing element of the kind around a text position that ends exactly there (the
    // position is at the end of its content); null when there is none. With `create` an
    // element whose content continues after the position is broken so that one ends there.
    Element* copyNodeTree(Node* node, int offset, int endOffset, int elementId, bool create,
                          bool textOnly, bool deep, Node* stop) const;
    // Copies of the inline formatting elements between the node and the element of the kind
    // (that element excluded), each in the previous, with an empty text innermost: the
    // caret's place after leaving the kind. `cursorNode` and `cursorOffset` take the caret.
    Node* createRemoveTextInsertedTree(Node* node, int elementId, Node*& cursorNode,
                                       int& cursorOffset, bool withText) const;

    // ---- Insertions ----------------------------------------------------------------------------

    // Puts an element (a new one of the kind) at the position (node, offset): a text is
    // split, an element takes it at the child offset. When endOffset > offset on the same
    // node the element is put around that range when it may hold it. Ancestors that may not
    // hold the element are broken at the position (`breakParents`), or the element goes
    // right after them. With `setCursor` the caret goes into the element (or after it).
    Element* insertElement(Node* node, int offset, int endOffset, int elementId,
                           bool setCursor, bool breakParents) const;
    Element* insertElement(Node* node, int offset, int endOffset, Element* element,
                           bool setCursor, bool breakParents) const;
    Element* insertElementWithCData(Node* node, int offset, int endOffset, int elementId,
                                    const std::u16string& text, bool setCursor,
                                    bool breakParents) const;
    // Puts a node and its following siblings (a run, a fragment's content) at the position
    // like insertElement (`endOffset` is not used: a run goes in, never around anything).
    // With `mergeText` text nodes that meet at the ends of the run are joined. With
    // `setCursor` the caret goes to the end of the run. Answers the first node put in (the
    // text it joined when merged).
    Node* insertNodeEx(Node* node, int offset, int endOffset, Node* newNode, bool setCursor,
                       bool breakParents, bool mergeText) const;
    // Inserts text at (node, offset): into a text node, or as a new text node at an element
    // position (joining the text on either side). `record` makes it an undo step; the space
    // mode is Text::SpaceMode; with `overwrite` as many characters as are put in are replaced.
    // Answers the number of characters put in.
    int insertString(Node* node, int offset, const std::u16string& text, bool record,
                     int spaceMode, bool overwrite) const;
    // Wraps the node in `wrapper` (taken out of where it was) / in a new element of the kind.
    // With `checkContent` nothing happens unless the parent may hold the wrapper and the
    // wrapper the node. Answers the wrapper, null when nothing was done.
    Element* insertParent(Node* node, Element* wrapper) const;
    Element* insertParent(Node* node, int elementId, bool checkContent) const;
    // Wraps the node, or, when its parent may not hold the wrapper, its nearest ancestor whose
    // parent may; `placed` takes the node that was wrapped.
    Element* insertParentEx(Node* node, Element* wrapper, Node** placed) const;
    // The element becomes the node's only child and holds the node's former children.
    Element* insertUnder(Node* node, Element* element) const;
    Element* insertUnder(Node* node, int elementId) const;
    // Merges the children of a fragment's HEAD into the page's HEAD: a TITLE, a META of the
    // same NAME or HTTP-EQUIV, a LINK of the same HREF, a BASE, a SCRIPT or STYLE with the
    // same text are already there and are skipped unless `overwrite` (then the page's one is
    // replaced). Children are copied, or moved with `move`. Answers the number merged.
    int copyHeadChild(Element* fromHead, Element* toHead, bool overwrite, bool move) const;

    // ---- Removals and replacements -------------------------------------------------------------

    // The nearest element of kind `fromId` at or above the node becomes an element of kind
    // `toId` holding the same children. With `keepAttributes` the attributes go along; with
    // `moveSelection` selections and the caret that named the old element name the new one.
    // Answers the new element.
    Element* replaceTag(int fromId, int toId, Node* node, bool keepAttributes,
                        bool moveSelection) const;
    // The newcomer (taken out of where it was) takes the place holder's place; the place
    // holder is taken out and kept alive (the caller deletes it). True when done.
    bool replaceElement(Element* placeHolder, Element* newcomer) const;
    // Removes the element keeping its children in its place. With `adjustCursor` a caret or
    // selection end on the element moves to the same place in its parent.
    bool deleteOnlySpecifiedNode(Node* node, bool adjustCursor) const;
    // Removes every element of the kind at or above the node, keeping their children; with
    // `alsoInside` those inside the node too.
    bool deleteElement(Node* node, int elementId, bool alsoInside) const;
    // Removes the kind around the node only: each element of the kind at or above it is first
    // broken before and after the node (`breakAround`) so that the rest keeps it; with
    // `alsoInside` the elements of the kind inside the node go too.
    bool removeElement(Node* node, int elementId, bool alsoInside, bool breakAround) const;
    // Deletes the node's children (with `self` the node too).
    bool deleteAllChild(Node* node, bool self) const;
    // With `self`: the node is taken out of its parent (deleted too with `destroy`). Without:
    // its children are taken out (deleted with `destroy`).
    bool removeAllChild(Node* node, bool self, bool destroy) const;
    // Deletes the node (with `deep` its subtree; without, it is unwrapped keeping its
    // children) and answers what followed it.
    Node* deleteChildNext(Node* node, bool deep) const;
    // Takes the sibling run first..last (null last: to the last sibling) out of its parent into
    // a new fragment, which is answered (the run stays linked as its children); with
    // `destroy` the run is deleted instead and null answered.
    Node* removeChildSpecified(Node* first, Node* last, bool destroy) const;

    // ---- Moves, breaks and splits --------------------------------------------------------------
    // The run first..last is a run of siblings (null last: up to the last sibling). Without
    // `force` nothing moves when the destination may not hold every node of the run. A run
    // cannot move into itself. True when it moved.

    bool moveNodeParent(Node* target, Node* first, Node* last, bool force) const;
    bool moveNodeBefore(Node* reference, Node* first, Node* last, bool force) const;
    bool moveNodeAfter(Node* reference, Node* first, Node* last, bool force) const;

    // Breaks `top` in two at a node inside it. With `start`: what comes before `start`
    // (inside top, at every level) goes into a new copy of top inserted before it, and that
    // copy is answered. With `end`: what comes after `end` goes into a new copy inserted after
    // top, which is answered. Both: the before part is answered. Nothing is broken (null)
    // where the part would be empty, unless `keepEmpty`. An element's identity (see
    // handOverIdentity) stays with its first part, so that a link to it still lands where it
    // did and the page never holds it twice.
    Element* breakTree(Node* top, Node* start, Node* end, bool keepEmpty) const;
    // The same for a location: the copy of `top` itself is always made (an empty paragraph at
    // the start of a block); inner elements are copied only when they keep something.
    Element* breakTreeLoc(Node* top, Node* start, Node* end, bool keepEmpty) const;
    // Splits a text in two at the offset (0 to its length; an end gives an empty part). With
    // `keepSecond` the node keeps the text from the offset and a new node with the text
    // before it is inserted before it; otherwise the node keeps the text before the offset
    // and the new node, inserted after it, takes the rest. Answers the new node.
    Text* splitText(Node* text, int offset, bool keepSecond) const;
    // Text in the run first..last written for a preformatted element, rewritten for an
    // ordinary block: line ends become BR elements, runs of blanks keep their width.
    bool normalizeChildren(Node* block, Node* first, Node* last) const;
    // Joins the element with the element after it (blank text between passed over with
    // `skipBlank`) when both are of one kind with the same attributes.
    bool _adjustNextSibling(Node* node, bool skipBlank) const;
    // Lifts each node of the run a..b out of ancestors that may not hold it (breaking them
    // around it with `breakParents`, else putting it after them), up to BODY.
    bool restructCorrectTreeEx(Node* first, Node* last, bool breakParents) const;
    // Tidies the tree around an inserted element: it is lifted out of parents that may not
    // hold it, and empty texts beside it go; with `deep` its subtree's misplaced children too.
    bool adjustTree(Node* node, bool deep) const;

    // ---- Find and replace ----------------------------------------------------------------------
    // The search runs over text nodes in document order from `start` (null: the caret, else
    // the document start), forward or `backward`, within `scope` (null: the page). The search
    // options: `matchCase`, `wholeWord`, `regExp` (the pattern goes to `engine`; without one
    // it is plain text), `backward`, `wrap` (go on from the other end), `widthFold` (half- and
    // full-width forms match), `select` (the hit becomes the selection, the caret at its end).
    // `targets` holds SearchTarget bits; 0 searches text. `startOffset` is the offset in
    // `start` (-1: the caret's when start is the caret's node). Answers the text node of the
    // hit, null when none.

    Node* searchString(Node* start, unsigned targets, const char16_t* text, bool matchCase,
                       bool wholeWord, bool regExp, bool backward, bool wrap, bool widthFold,
                       bool select, Node* scope, int startOffset, CZynRegExpIF* engine) const;
    // Replaces the hit at the selection when the selection is one, then finds the next one.
    // `found` takes the node of the replaced hit. Answers the node of the next hit.
    Node* replaceString(Node* start, unsigned targets, Node** found, const char16_t* find,
                        const char16_t* replace, bool matchCase, bool wholeWord, bool regExp,
                        bool backward, bool wrap, bool widthFold, Node* scope, int startOffset,
                        CZynRegExpIF* engine) const;
    // Replaces every hit from the start of the page (or of `start`'s subtree); `replaced`
    // tells whether any was. Answers the node of the last replacement.
    Node* replaceStringAll(Node* start, unsigned targets, bool& replaced, const char16_t* find,
                           const char16_t* replace, bool matchCase, bool wholeWord, bool regExp,
                           CZynRegExpIF* engine) const;
    // The next (previous) character-data node after `node` (from the scope's start without a
    // node) within `scope` (null: the page), hidden text included; `targets` as above (0:
    // every text node). With `wrap` the walk goes round at the ends of the scope (and so
    // comes back to `node` when nothing else qualifies); without it, null at the end.
    Node* searchNextCData(Node* scope, bool wrap, bool backward, Node* node,
                          unsigned targets) const;

protected:
    // The document's type for the DOCTYPE questions; null without one.
    const DocumentType* pageDocumentType() const;

private:
    Document* document_ = nullptr;
};
