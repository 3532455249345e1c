// Element: an element of the page. Its kind is an ElementIDDef id (0 for a tag the element
// table does not know, whose name is then kept as written). Attribute names are matched
// ignoring case. An element read from a page keeps its start and end tags as written until
// it is changed; the serialiser writes them back unchanged.
#pragma once

#include "platform/dom/Attr.h"
#include "platform/dom/Node.h"
#include "platform/dom/NodeList.h"

#include <memory>
#include <string>
#include <vector>

class ElementType;

class Element : public Node {
public:
    ~Element() override;

    int getElementID() const { return id_; }
    // The tag name: upper case for the kinds of the element table in HTML documents, as
    // written otherwise (unknown tags, XML documents).
    std::u16string getTagName() const;
    std::u16string getNodeName() const override { return getTagName(); }
    // The name under which the element is shown (its tag name).
    std::u16string getTypeName() const { return getTagName(); }
    // Element::getElementGroup bits (ZynElementGroup) and type classes (ZynElementTypeClass).
    unsigned getElementGroup() const;
    unsigned getElementTypeClass() const;
    // The declaration of the element in its document's document type; null without one.
    const ElementType* getElementType() const;

    // Attributes (names ignoring case).
    std::u16string getAttribute(const std::u16string& name) const;  // empty when absent
    bool hasAttribute(const std::u16string& name) const;
    // Sets or adds the attribute. An empty value of a boolean attribute (CHECKED, NOWRAP,
    // ...) is written as the bare name in HTML and as name="name" in XHTML.
    void setAttribute(const std::u16string& name, const std::u16string& value);
    // Sets or adds an attribute as another element of the same document writes it: its
    // character references and quote, and each place's code of a character its charset holds
    // at two (the marks the page's text keeps), so that a copy is written as the original
    // is. An attribute of another document, or one whose quote this document does not write,
    // is set by its value.
    void setAttributeAsWritten(const Attr& from);
    void removeAttribute(const std::u16string& name);
    void removeAllAttributes();
    Attr* getAttributeNode(const std::u16string& name) const;
    std::vector<Attr*> getAttrNodes() const;
    // Event handler attributes (names beginning with "on").
    std::vector<Attr*> getEventAttrNodes() const;
    bool hasAttributes() const { return !attrs_.empty(); }
    int getAttributeCount() const { return int(attrs_.size()); }
    Attr* getAttributeAt(int index) const;
    // The CLASS attribute holds the class (case ignored).
    bool isClassDefined(const std::u16string& className) const;

    // Tags. An element whose tags are omitted is kept in the tree but written without them.
    bool hasStartTag() const { return (eflags_ & EF_START_TAG) != 0; }
    bool hasEndTag() const { return (eflags_ & EF_END_TAG) != 0; }
    void omitTag();     // start and end tag become implicit
    void specifyTag();  // start tag (and end tag for a kind with content) become explicit
    void setEndTag(bool on);
    // A kind without content (BR, IMG, ...).
    bool isEmptyElement() const;
    // Written as <x/> (XML style).
    bool isSelfClosing() const { return (eflags_ & EF_SELF_CLOSING) != 0; }
    // The tags as the serialiser writes them for the current attributes.
    std::u16string getStartTag() const;
    std::u16string getEndTag() const;
    // The tags as written in the page when the element keeps them, else as getStartTag.
    std::u16string getStartSource() const;
    std::u16string getEndSource() const;
    bool keepsSource() const;
    // Drops the start tag as written, so that it is written from the attributes (repairs a
    // tag with a missing quote or a repeated attribute).
    void rewriteStartTag();

    // Content.
    bool canContain(const Node* child) const override;
    bool canContainId(int elementId) const;
    bool canContainText() const;
    // A child that this element may not hold (a MAP with something besides AREA).
    bool hasUnexpectedChild() const;
    // Its content is a fixed structure that takes no moved content (tables, lists of
    // options, empty and opaque elements).
    bool isSolidElement() const;
    // The text of the subtree (character references resolved, scripts and comments left out).
    std::u16string getText() const;
    // The markup of the children.
    std::u16string getTextSource() const { return getInnerSource(); }
    // The raw content of a SCRIPT, STYLE or server-side element.
    std::u16string getCDATA() const;
    NodeList getTextNodes() const;
    // The text node that typing into the element goes to: its last child when that is a
    // text, else a new empty text appended (null when the element holds no text).
    Node* getTextInsertNode();
    NodeList getChildElementsByID(int elementId) const;
    NodeList getChildElementsByName(const std::u16string& tagName) const;

    // Kinds.
    bool isRollOver() const;
    void setRollOver(bool on);
    bool isActiveX() const;
    void setActiveX(bool on);
    bool isDTC() const;
    bool isJSPElement() const;
    bool isServerScriptElement() const;
    bool isDynamicElement() const;
    // A layout part placed by the layout templates (its ID holds "ZYN_LPT").
    bool isLayoutMaterial() const;
    bool isViewable() const override;
    // Whether the element itself may be shown (not a head part, a hidden input, a server
    // script or display:none), its ancestors aside: a walk down from a shown node knows a
    // node is shown from this alone.
    bool isSelfViewable() const;
    // The attached design-time view (kind 150) of a server element; the element owns it.
    Element* getATV() const;
    void setATV(Element* atv);

protected:
    Node* shallowCopy(Document* doc) const override;

private:
    friend class Document;
    friend class ZynHtmlParser;
    friend class ZynSerializer;
    friend class ZynSourceFormatter;
    friend class ZynUndoLog;

    enum ElementFlag : uint16_t {
        EF_START_TAG = 0x1,
        EF_END_TAG = 0x2,
        EF_SELF_CLOSING = 0x4,       // <x/>
        EF_SELF_CLOSING_SPACE = 0x8, // <x />
        EF_NAME_LOWER = 0x10,        // start tag name written in lower case (table kinds)
        EF_NAME_MIXED = 0x20,        // written in its own case (kept in the extras)
        EF_END_LOWER = 0x40,
        EF_END_MIXED = 0x80,         // end tag kept as written in the extras
        EF_ROLLOVER = 0x100,
        EF_ACTIVEX = 0x200,
        EF_RAW_START = 0x400,        // the start tag as written is kept in the extras
        EF_XML_NAME = 0x800,         // name kept exactly (XML documents)
    };

    struct Extras {
        std::u16string name;      // the tag name as written (unknown kinds, mixed case)
        std::u16string rawStart;  // the start tag as written
        std::u16string rawEnd;    // the end tag as written
        Element* atv = nullptr;
    };

    Element(Document* doc, int id);

    Extras& extras();
    const std::u16string& writtenName() const;  // the name as written, or the table's
    int findAttr(const std::u16string& name) const;
    void attributeChanged(const std::u16string& name);
    void dropRawStart();
    void matchEndCaseToStart();
    // Sets the tag flags to `after`, as an undo step and a change of the element.
    void changeTagFlags(uint16_t after);
    void updateStyleFlags();
    // Sets an attribute without recording (undo and parser use).
    // Sets the attribute to its written form, recorded for undo and told to the document
    // (nothing when it is written so already).
    void storeAttribute(const std::u16string& name, std::u16string raw, char16_t quote, bool noValue, bool hasRefs);
    void putAttribute(std::u16string name, std::u16string raw, char16_t quote, bool noValue, bool hasRefs,
                      int position);

    // The kind and the tag flags first, beside each other in one word.
    int16_t id_ = 0;
    uint16_t eflags_ = 0;
    // Each attribute's block is its arena's: the pointer's delete gives it back there (Attr.h).
    std::vector<std::unique_ptr<Attr>> attrs_;
    std::unique_ptr<Extras> extras_;
};
