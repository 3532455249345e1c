// Document: a page and everything the editor keeps with it: the tree, the selection list,
// the layout cursor (the caret), the undo log, the parse-error list and the change flags.
//
// Entry points:
//
//   Document* doc = DOMImpl::createDocument(u"HTML");     // a new, empty page
//   doc->parse(text, length);                             // read a page from UTF-16 markup
//   std::u16string markup = doc->getSource();             // the page written back
//   Node* first = doc->createNodes(text, length, parent, true);  // markup in a context
//   DOMImpl::deleteDocument(doc);                         // or doc->releaseRef()
//
// A page read and written without an edit comes back as it was read (text, comments, white
// space, attribute order, values and quoting); only the tag-name case may follow the format
// option (DOMImpl::getFormatOption) and what the parser had to correct may differ (it is
// listed in getErrorList). Implied HTML, HEAD, BODY and TBODY elements are created with
// their tags omitted and are not written.
//
// The document owns every node it makes. Nodes taken out of the tree stay alive until
// deleteNodes (or the end of the document); selections, the layout cursor, the source
// cursor, the undo log and the error list hold references, so nothing they name is ever
// freed under them.
#pragma once

#include "platform/common/DuplicateCodes.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMError.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/Element.h"
#include "platform/dom/NodeList.h"
#include "platform/dom/ProcessingInstruction.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class DocumentType;
class TagLibIF;
class ZynNodeArena;
class ZynUndoLog;

class Document : public DocumentFragment {
public:
    // One selection: start and end positions (node, offset). It holds its two nodes.
    class Selection {
    public:
        Selection() = default;
        Selection(Node* start, int startOffset, Node* end, int endOffset)
            : start_(start), end_(end), startOffset_(startOffset), endOffset_(endOffset) {}
        Node* getStartNode() const { return start_.get(); }
        int getStartOffset() const { return startOffset_; }
        Node* getEndNode() const { return end_.get(); }
        int getEndOffset() const { return endOffset_; }
        void set(Node* start, int startOffset, Node* end, int endOffset) {
            start_.reset(start);
            end_.reset(end);
            startOffset_ = startOffset;
            endOffset_ = endOffset;
        }
        bool isCollapsed() const {
            return start_.get() == end_.get() && startOffset_ == endOffset_;
        }

    private:
        NodeRef start_;
        NodeRef end_;
        int startOffset_ = 0;
        int endOffset_ = 0;
    };

    // Format types.
    enum FormatType { FORMAT_HTML = 0, FORMAT_XHTML = 1, FORMAT_XHTML_STRICT = 2 };

    ~Document() override;

    // The document stands at the head of its own arena (DOMImpl::createDocument makes it with
    // `new (*arena) Document(...)`); deleting it ends the arena with it, or when the last of
    // its nodes still held elsewhere is freed.
    static void* operator new(std::size_t size, ZynNodeArena& arena);
    static void operator delete(void* block) noexcept;

    std::u16string getNodeName() const override { return u"#document"; }
    // An HTML page holds its HTML element, declarations, comments, blank text and
    // server-side blocks; plain markup holds anything.
    bool canContain(const Node* child) const override;
    // The type name the document was made with ("HTML", or another name for plain markup).
    const std::u16string& getTypeName() const { return typeName_; }
    bool isHTMLDocument() const { return html_; }
    // JSP version values of DOMImpl::JSPVersion (0: not a JSP page).
    int getJSPVersion() const { return jspVersion_; }
    void setJSPVersion(int version) { jspVersion_ = version; }
    // 0 HTML, 1 XHTML 1.0 Transitional or Frameset (and other XHTML), 2 XHTML Strict or 1.1.
    int getFormatType() const { return formatType_; }
    void setFormatType(int type);
    // Well-formed (XML syntax) documents write lower-case tags, every end tag, quoted values
    // and empty elements as <br />.
    bool isWellFormed() const { return wellFormed_; }
    void wellFormed(bool on) { wellFormed_ = on; }
    // New elements and attributes get lower-case names (as in well-formed documents), so that
    // markup added to a page written in lower case matches it; tags already in the page are
    // written as they stand. Off by default: new markup is upper case.
    bool isLowerCaseMarkup() const { return lowerCaseMarkup_ || wellFormed_; }
    void setLowerCaseMarkup(bool on) { lowerCaseMarkup_ = on; }
    // The start tags of known HTML elements written in lower and in upper case (tags of mixed
    // case count for neither): of the whole tree, and of one element (none for null).
    struct TagCases {
        long lower = 0, upper = 0;
        bool mostlyLower() const { return lower > upper; }
        TagCases& operator+=(const TagCases& other) {
            lower += other.lower;
            upper += other.upper;
            return *this;
        }
        TagCases& operator-=(const TagCases& other) {
            lower -= other.lower;
            upper -= other.upper;
            return *this;
        }
    };
    TagCases countTagCases() const;
    static TagCases tagCasesOf(const Element* element);
    // Whether more start tags of known HTML elements are written in lower case than in
    // upper case: countTagCases().mostlyLower(), or what a TagCasesKnown tells.
    bool hasMostlyLowerCaseTags() const;
    // While one lives, the document's tag cases are the ones it was given (those of the tree
    // as it stands, which a load has from its reading) and not counted again, unless the tree
    // changes meanwhile.
    class TagCasesKnown {
    public:
        TagCasesKnown(Document& document, const TagCases& cases);
        ~TagCasesKnown();
        TagCasesKnown(const TagCasesKnown&) = delete;
        TagCasesKnown& operator=(const TagCasesKnown&) = delete;

    private:
        Document& document_;
    };
    // The codes the page's bytes used for characters that their charset holds at more than
    // one (CodeConv::GetCodeChoices of its reading): a save in that charset writes them.
    const ZynCharsetCodec::CodeChoices& getCodeChoices() const { return codeChoices_; }
    void setCodeChoices(ZynCharsetCodec::CodeChoices choices) { codeChoices_ = std::move(choices); }
    // The document type of the page (from its DOCTYPE), null when none is known.
    DocumentType* getDocumentType() const;
    DocumentTypeNode* getDoctypeNode() const;
    // 1 when the DOCTYPE text puts a browser into standards mode, 2 into quirks mode, 0 for
    // something that is no DOCTYPE.
    static unsigned checkDocType(const std::u16string& text);

    // Reading markup. parse replaces the whole content by the page read from `text`
    // (length -1: up to the first null); false for a null text or on failure.
    bool parse(const char16_t* text, int length);
    // Parses markup into `parent` (null: the document, as a whole page), in the context of
    // the parent's elements: "<td>x" inside a TR gives a TD. `html` false reads plain markup
    // (XML-like: no implied elements, names kept as written). Answers the first node added,
    // null when nothing was added. `consumed`, when given, is told now and then how far the
    // reading has got: the text before that position is not read again (its memory can go).
    Node* createNodes(const char16_t* text, int length, Node* parent, bool html,
                      const std::function<void(std::size_t)>& consumed = {});

    // Making nodes (they start detached).
    Element* createElement(const std::u16string& tagName);
    Element* createDefElement(int elementId);
    Text* createTextNode(const std::u16string& data);
    Comment* createComment(const std::u16string& data);
    CDATASection* createCDATASection(const std::u16string& data);
    ProcessingInstruction* createProcessingInstruction(const std::u16string& target,
                                                       const std::u16string& data);
    DocumentFragment* createDocumentFragment();
    // Frees a node and its subtree, taking it out of its parent first; nodes of it that are
    // still referenced are freed at their last releaseRef. The document itself is refused.
    void deleteNodes(Node* node);

    // Structure. The create forms make a missing element with explicit tags.
    Element* getDocumentElement() const;
    Element* getHTMLElement(bool create = false);
    Element* getHEADElement(Element* html = nullptr, bool create = false);
    Element* getBODYElement(Element* html = nullptr, bool create = false);
    // The page was read without HTML, HEAD and BODY tags (a page part).
    bool isHTMLFragment() const;

    // Order. compareNode: negative when a comes before b, 0 when one holds the other (or
    // they are the same), positive after; nodes of different trees compare positive.
    int compareNode(const Node* a, const Node* b) const;
    // The nearest node holding both, and the nodes directly below it on the way to each
    // (a node itself when it is the ancestor's child; the ancestor when it is that node).
    Node* getCommonAncestor(Node* a, Node* b, Node** startChild = nullptr,
                            Node** endChild = nullptr) const;
    // The node after `node` in document order, within `boundary` (null: the document).
    // `leafOnly` descends to the first leaf of the next subtree; `skipChildren` steps over
    // the node's own children.
    Node* findNextNode(Node* node, Node* boundary, bool leafOnly, bool skipChildren) const;
    Node* findPreviousNode(Node* node, Node* boundary, bool leafOnly) const;
    // Whether the node shows nothing: empty text (or only collapsible blanks with
    // `blanksToo`), comments, and elements that are not empty kinds and hold only such.
    bool isEmptyNode(const Node* node, bool blanksToo) const;

    // Selections. `add` appends a selection (selected table cells); otherwise the list
    // becomes this one. False for nodes that are not this document's.
    bool select(Node* start, int startOffset, Node* end, int endOffset, bool add = false);
    void eraseSelections();
    int getNumOfSelections() const { return int(selections_.size()); }
    const Selection* getSelection(int index) const;
    const Selection* getFirstSelection() const { return getSelection(0); }
    // The selection when there is exactly one, else null.
    const Selection* getSingleSelection() const;
    // The node lies within the first selection.
    bool isSelected(const Node* node) const;

    // The layout cursor (the caret).
    bool getLayoutCursor(Node*& node, int& offset) const;
    Node* getLayoutCursor(int* offset = nullptr) const;
    bool setLayoutCursor(Node* node, int offset);
    void clearLayoutCursor();
    // The cursor of the source view.
    bool setSourceCursor(Node* node, int offset);
    Node* getSourceCursor(int* offset = nullptr) const;
    // A source offset in a text node's markup as an offset in its text; -1 when it cannot be
    // mapped.
    int convertOffsetSource2Layout(const Node* node, int sourceOffset) const;
    // Spaces held as &nbsp; in the texts of the subtree become plain spaces (for PRE).
    void restorePlainTexts(Node* node);
    // The page can be laid out: an HTML page without fatal errors.
    bool canLayout() const;

    // Undo. Changes are recorded into the open step; closeUndoStep ends the step (the host
    // does so after each command). Edits between enableRecord(false) and enableRecord(true)
    // are not recorded (calls nest). suspendRecord(true) ... (false) marks changes that join
    // the step before them when that was suspended too (a run of Delete keys is one step);
    // the mark also ends with the step.
    void enableRecord(bool on);
    bool isRecordEnabled() const { return recordOff_ == 0; }
    void suspendRecord(bool on);
    bool isRecordSuspended() const;
    void closeUndoStep();
    // The nodes the open step changed so far (the parent of each child moved), and a look
    // at the tree as it stood before the open step: `look` runs with the step undone, and
    // the step is replayed after it. A host lists what a command changed with them.
    void getOpenStepNodes(std::vector<Node*>& nodes) const;
    void lookBeforeOpenStep(const std::function<void()>& look);
    bool canUndo() const;
    bool canRedo() const;
    bool undo();
    bool redo();
    void clearUndo();
    int getUndoStepCount() const;
    void setUndoLimit(int steps);

    // Change flags: the document's update word gathers every node's flags.
    void endUpdate();
    // A count of the changes made to the tree (nodes, texts, attributes) since the document
    // was made; a selection or caret move does not count. Unlike the update flags it is
    // never reset, so a reader that keeps derived data (a layout) can tell it is stale.
    unsigned long getChangeCount() const { return changeCount_; }

    // Parse errors.
    DOMErrorList& getErrorList() { return errors_; }
    unsigned getErrorLevel() const { return errors_.getLevel(); }
    // Repairs the errors of the subtree of `node` (all with null); answers how many records
    // it removed. Records it cannot repair stay in the list.
    int correctError(Node* node);

    // JSP beans: the USEBEAN elements of the page, then the beans declared outside it.
    void getBeanListBegin();
    bool getBeanListNext(std::u16string& id, std::u16string& className);
    void getBeanListEnd();
    void addOutBoundBean(const std::u16string& id, const std::u16string& className);
    void delOutBoundBean(const std::u16string& id);

    void setTagLibIF(TagLibIF* tagLib) { tagLib_ = tagLib; }
    TagLibIF* getTagLibIF() const { return tagLib_; }

protected:
    Node* shallowCopy(Document* doc) const override;

private:
    friend class DOMImpl;
    friend class Node;
    friend class Element;
    friend class CharacterData;
    friend class Text;
    friend class ZynHtmlParser;
    friend class ZynUndoLog;
    friend class ZynTreeOps;
    friend class ProcessingInstruction;
    friend class DocumentTypeNode;
    friend class ZynSerializer;

    Document(const std::u16string& typeName, int jspVersion);

    // Bookkeeping of the nodes the document owns.
    void adopt(Node* node);          // a new detached node
    void nodeAttached(Node* node);   // it got a parent
    void nodeDetached(Node* node);   // it lost its parent
    void freeNode(Node* node);       // at the last releaseRef of a deleted node
    void markChanged(Node* node, unsigned flags);
    void markSelectionChanged();
    ZynUndoLog* recorder();          // the undo log when this change is to be recorded

    std::u16string typeName_;
    bool html_ = true;
    bool wellFormed_ = false;
    bool lowerCaseMarkup_ = false;
    int formatType_ = FORMAT_HTML;
    int jspVersion_ = 0;
    bool tearingDown_ = false;
    unsigned long changeCount_ = 0;
    // The tag cases a TagCasesKnown gives, at the change count they hold for.
    bool tagCasesKnown_ = false;
    TagCases knownTagCases_;
    unsigned long tagCasesAt_ = 0;
    // A node came into the tree carrying update flags without its new ancestors marked (the
    // parser's moves): endUpdate then looks at every node, not only below marked ones.
    bool looseFlags_ = false;
    std::size_t parsedLength_ = 0;  // units of the markup the page was last read from whole
    ZynCharsetCodec::CodeChoices codeChoices_;

    std::unordered_set<Node*> roots_;  // detached nodes the document owns
    std::vector<Selection> selections_;
    Selection cursor_;
    bool hasCursor_ = false;
    Selection sourceCursor_;
    bool hasSourceCursor_ = false;
    std::unique_ptr<ZynUndoLog> undo_;
    int recordOff_ = 0;
    DOMErrorList errors_;
    TagLibIF* tagLib_ = nullptr;
    std::vector<std::pair<std::u16string, std::u16string>> outBoundBeans_;
    std::vector<std::pair<std::u16string, std::u16string>> beanIteration_;
    size_t beanCursor_ = 0;
};
