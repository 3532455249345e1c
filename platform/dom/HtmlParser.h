// The tolerant parser of pages of the HTML 4 and XHTML era. It never fails and never drops
// text: markup it cannot read is kept as text, elements stay where they were written (a
// record in the document's error list says what did not fit), and omitted HTML, HEAD, BODY,
// TBODY and TR elements are created with their tags left out. Nesting is kept on an explicit
// stack, so any depth is safe. In plain-markup mode (XML-like documents) no element is
// implied and names keep their case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class Document;
class Element;
class Node;
class Text;

class ZynHtmlParser {
public:
    ZynHtmlParser(Document* doc, bool html);
    // Parses text into `target` (the document, a fragment or an element of the document);
    // answers the first node put into `target`, null when none was. `consumed` is told,
    // every so often, the position before which the text will not be read again.
    Node* parse(const char16_t* text, size_t length, Node* target,
                const std::function<void(size_t)>& consumed = {});

private:
    struct PendingAttr {
        size_t nameStart, nameLen;
        size_t valueStart, valueLen;
        char16_t quote;
        bool noValue;
        bool unterminated;
    };
    // A start tag as scanned, before anything is built from it.
    struct TagScan {
        size_t start = 0, end = 0;
        size_t nameStart = 0, nameLen = 0;
        std::vector<PendingAttr> attrs;
        bool canonical = true, selfClosing = false, selfClosingSpace = false;
        bool duplicate = false, unterminated = false;
    };

    // Reading.
    bool looksLikeMarkup(size_t p) const;
    bool tryMarkup();
    void readText();
    bool markupParses(size_t p);
    bool scanStartTag(size_t at, TagScan& out) const;
    bool readStartTag();
    bool readEndTag();
    // Reads a run from its opener (`openLength` characters) to `close` into the node `make`
    // gives for its text; a run left open takes the rest of the input and is reported.
    template <class Make>
    void readDelimited(size_t openLength, std::u16string_view close, const char16_t* opener, Make make);
    void readComment();
    void readBogusComment();
    void readCData();
    void readDoctype();
    void readInstruction();
    void readServerBlock();
    void readRawContent(Element* e);
    size_t skipServerBlock(size_t p) const;  // past "<%...%>" or "<?...?>" at p, or p

    // Building.
    Node* current() const { return stack_.back(); }
    int currentId() const;
    void append(Node* node);
    void push(Element* e);
    void pop();
    void closeImplicitly();  // pops the current element, noting a missing end tag
    Element* newElement(int id, std::u16string_view name);
    // The element id of a tag name (0 for an unknown tag or outside HTML).
    int tagId(std::u16string_view name) const;
    Element* openImplied(int id);
    void prepareForElement(int id);
    void prepareForText();
    void enterBodyLevel();
    void reenterBody();  // the BODY, left open, is the current element again
    static bool onlyBlanksAfter(const Node* node);  // blank texts and comments follow it
    bool closeOptionalFor(int id);
    void closeTo(size_t index, bool implicitTarget);
    size_t findOpen(int id, std::u16string_view name, bool stopAtScope) const;
    bool adoptLate(int id, std::u16string_view name, std::u16string_view endSource);
    bool reclaimHead(std::u16string_view name, std::u16string_view endSource);
    bool placeHeadBeforeBody(Element* head, std::u16string_view name);
    void setEndTagFromSource(Element* e, std::u16string_view name, std::u16string_view source);
    void noteMisplaced(Node* parent, Element* e);
    void appendText(size_t start, size_t end, bool decode);
    void error(Node* node, int code, unsigned level, std::u16string detail);
    void finish();
    std::u16string upperName(std::u16string_view name) const;
    int countOf(int id, std::u16string_view name) const;

    Document* doc_;
    bool html_;
    // The text marks places of characters at another of their codes (the document's code
    // choices say so): such a mark is held in the source only.
    bool codeMarks_;
    const char16_t* s_ = nullptr;
    size_t n_ = 0;
    size_t pos_ = 0;
    size_t lastGt_ = 0;  // position of the last '>' in the input (tags need one)
    bool anyGt_ = false;
    TagScan scan_;           // the last start tag scanned ahead by readText
    bool scanValid_ = false;

    Node* target_ = nullptr;
    size_t base_ = 0;  // index of target_ in stack_; entries at or below are never closed
    uint32_t targetInitialCount_ = 0;
    std::vector<Node*> stack_;
    std::vector<uint32_t> idCount_;
    std::unordered_map<std::u16string, uint32_t> nameCount_;
    Node* firstAdded_ = nullptr;
    Text* lastText_ = nullptr;

    Element* htmlElement_ = nullptr;
    Element* headElement_ = nullptr;
    Element* bodyElement_ = nullptr;
    bool bodyClosed_ = false;
    bool htmlClosed_ = false;

    // What the BODY implied by text before the page held when the page's HEAD was placed
    // before it (placeHeadBeforeBody): the HEAD's late end tag takes back only what came
    // after (reclaimHead).
    struct StrayContent {
        Element* body = nullptr;
        uint32_t count = 0;      // its children then
        bool endsInText = false; // the last of them is a text, which text read later may run on
        std::u16string data;     // that text's data and source then
        std::u16string source;
    } stray_;
    // Moves what `body` holds after its stray content into `head`; false, with nothing moved,
    // when that content can no longer be told apart.
    bool moveAfterStray(Element* body, Element* head);
};
