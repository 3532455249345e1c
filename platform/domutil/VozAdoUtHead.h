// CVozAdoUtHead: reads and writes what a page keeps in its HEAD: the TITLE, META elements
// (keywords, description, robots and any NAME or HTTP-EQUIV META), the BASE element, the
// ISINDEX prompt, icon and feed (RSS) links, and the page's document type declaration.
// Built over one document for one operation and dropped.
//
// Scope. The `Node* scope` / `Element* head` arguments choose the HEAD worked on: null means
// the document's HEAD (created when a write needs it); a HEAD element means that HEAD; any
// other node means the first HEAD inside it (and nothing is created). Reads with a null
// scope look in the HEAD, and in the whole page when the HEAD holds no such element.
//
// META look-ups compare the value of the NAME or HTTP-EQUIV attribute ignoring case. A
// write with an empty content removes the META. Attribute names are written as given in
// HTML pages and in lower case in well-formed (XHTML) pages. Every edit goes through the
// DOM and is recorded for undo. Null documents, null nodes and empty keys answer null,
// false or an empty text without touching the tree.
#pragma once

#include "platform/windows/CString.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Document;
class DocumentTypeNode;
class Element;
class Node;

class CVozAdoUtHead {
public:
    // The feed type a feed link gets when none is given.
    static constexpr const char16_t* kRssType = u"application/rss+xml";
    // Icon kinds of setIcon/getIcon (bits).
    enum IconKind { ICON_SHORTCUT = 0x1, ICON_PLAIN = 0x2, ICON_TOUCH = 0x4 };
    // Longest title createTitleString proposes, in UTF-16 units.
    static constexpr int kMaxProposedTitle = 64;

    explicit CVozAdoUtHead(Document* document) : doc_(document) {}
    virtual ~CVozAdoUtHead() = default;
    Document* getDocument() const { return doc_; }

    // ---- TITLE
    // Proposes a title for the page: the text of its first heading (H1 to H6), else its
    // first visible text, white space compacted, at most kMaxProposedTitle units. Searches
    // `scope` (null: the BODY). True with a non-empty proposal; out is emptied first.
    bool createTitleString(CString& out, Node* scope) const;
    // With `overwrite`, the TITLE's text becomes `title` (a TITLE is made when missing).
    // Without it, only a missing TITLE is made (holding `title`); an existing one keeps its
    // text. Answers the TITLE, null when there is none.
    Element* setDocumentTitle(const CString& title, bool overwrite, Node* scope);
    // out receives the TITLE's text (empty without a TITLE); with `compact` runs of blanks
    // become one space and the ends are trimmed. Answers the TITLE, null when none.
    Element* getDocumentTitle(CString& out, bool compact, Node* scope) const;

    // ---- document type declaration
    // The DOCTYPE declaration as written ("<!DOCTYPE ...>"), empty when the page has none.
    std::u16string getPI() const;
    // Makes `text` the page's declaration. A text that does not begin with "<!DOCTYPE" is
    // taken as what follows the root name: "<!DOCTYPE root text>". An empty text removes
    // the declaration. Text that is no single declaration (a second '>' or markup after it)
    // is refused. True when the page then has the declaration asked for.
    bool setPI(const std::u16string& text, const std::u16string& root);

    // ---- META
    // The META of the scope whose attribute `attrName` ("NAME" or "HTTP-EQUIV") equals
    // `key` (ignoring case): its CONTENT is set, or, with an empty content, every such META
    // is removed (answer null). A missing META is made after the HEAD's last META (or first
    // in the HEAD). Answers the META.
    Element* setMeta(const std::u16string& attrName, const std::u16string& key,
                     const std::u16string& content, Element* head);
    // setMeta with two choices: `first` moves the META to the front of its HEAD (a charset
    // META must come before anything the browser reads), `createHead` allows making the
    // HEAD (and HTML) when the page has none.
    Element* setMetaEx(const std::u16string& attrName, const std::u16string& key,
                       const std::u16string& content, bool first, Element* head, bool createHead);
    // The CONTENT of that META; empty when there is none.
    std::u16string getMeta(const std::u16string& attrName, const std::u16string& key, Element* head) const;
    // The META itself, or null.
    Element* findMeta(const std::u16string& attrName, const std::u16string& key, Node* scope) const;

    // Keywords, description and robots (NAME "keywords", "description", "robots"). Lists
    // are written joined by "," and read split at ",", "、" and "，" with blanks trimmed and
    // empty words dropped; an empty list or text removes the META.
    Element* setMetaKeyWords(const std::vector<std::u16string>& words);
    std::vector<std::u16string> getMetaKeyWords() const;
    Element* setMetaDescription(const std::u16string& text);
    std::u16string getMetaDescription() const;
    Element* setMetaRobotLists(const std::vector<std::u16string>& words);
    Element* setMetaRobots(const std::u16string& text);
    std::vector<std::u16string> getMetaRobotLists() const;
    // The words a list META with this CONTENT is read as (split, trimmed, empty ones dropped).
    static std::vector<std::u16string> splitListWords(std::u16string_view text);

    // ---- BASE
    // Sets the BASE's attribute `attrName` ("HREF", "TARGET"); an empty value removes the
    // attribute, and the BASE goes when no attribute is left (answer null). A missing BASE
    // is made before the HEAD's first LINK, SCRIPT or STYLE. Answers the BASE.
    Element* setBase(const CString& value, const CString& attrName, Node* scope);
    // out receives the BASE's attribute (emptied first); true when it is not empty.
    bool getBase(CString& out, const CString& attrName, Node* scope) const;

    // ---- ISINDEX
    // Makes sure the HEAD holds an ISINDEX, with PROMPT `prompt` (none when empty).
    Element* setIsIndex(const std::u16string& prompt, Element* head);

    // ---- feed links: LINK REL="alternate" with a feed TYPE (empty type: kRssType)
    // A feed link of that type exists whose HREF equals `href` (any HREF when empty) and
    // whose TITLE equals `title` (any TITLE when empty).
    bool hasRssLink(const CString& href, const CString& title, const CString& type, Node* scope) const;
    // Makes sure a feed link to `href` exists, with `title` when not empty. With
    // `replace`, an existing feed link of the type is pointed at href instead of adding a
    // second one. Answers the link; null for an empty href.
    Element* setRssLink(const CString& href, const CString& title, const CString& type, bool replace,
                        Node* scope);
    // Removes the feed links that hasRssLink would match; true when one was removed.
    bool removeRssLink(const CString& href, const CString& title, const CString& type, Node* scope);

    // ---- icons: LINK REL "shortcut icon" (1), "icon" (2), "apple-touch-icon" (4)
    // Each kind of `kinds` gets HREF `url` (its LINK made when missing, removed when url is
    // empty). True when something was written or removed.
    bool setIcon(int kinds, const CString& url);
    // The HREF of the first icon link of the kinds; empty when none.
    CString getIcon(int kinds) const;

private:
    // Deletes the page's DOCTYPE and the line end of its line.
    void removeDoctype(DocumentTypeNode* doctype);
    // Writes touch only this document's nodes.
    bool writable(const Node* scope) const;
    Element* headFor(Node* scope, bool create) const;
    // The elements that pass the test: in the scope's subtree, or with a null scope in the
    // HEAD, else in the whole page.
    std::vector<Element*> inScope(const Node* scope, const std::function<bool(const Element*)>& test) const;
    // The same for elements of one kind only (`test` still decides).
    std::vector<Element*> inScope(const Node* scope, int elementId,
                                  const std::function<bool(const Element*)>& test) const;
    Element* firstInScope(const Node* scope, const std::function<bool(const Element*)>& test) const;
    std::u16string attrNameFor(const std::u16string& name) const;
    Element* newElement(int elementId) const;
    std::vector<Element*> findMetas(const std::u16string& attrName, const std::u16string& key,
                                    const Node* scope) const;
    std::vector<Element*> findFeedLinks(const CString& href, const CString& title, const CString& type,
                                        const Node* scope) const;
    Element* findBase(const Node* scope) const;
    Element* findTitle(const Node* scope) const;

    Document* doc_;
};
