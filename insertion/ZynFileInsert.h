// CZynFileInsert: turns the text of a file, of a site file's property or of pasted text into
// markup text (paragraphs, lines with breaks, a PRE element, a table from tab- or
// comma-separated text, the markup of an HTML or JSP file with its URLs converted) that its
// caller hands to the host's insertSubTree; it never edits the page itself. Its path
// conversion of a document also serves the layout catalogues for page parts. Built on the caller's stack for one insertion, with a site adapter and
// the document's site, which both outlive it.
//
//   reading text and the text insertions     ZynFileInsertText.cpp
//   tab and CSV tables                        ZynFileInsertTable.cpp
//   one URL, one attribute, a document        ZynFileInsertConvert.cpp
//   style data, style sheets, event handlers  ZynFileInsertCss.cpp
//   markup files and their linked files       ZynFileInsertMarkup.cpp
#pragma once

#include "platform/windows/CString.h"

class BasePropertyIF;
class CCSSDataManager;
class CZynEventUrl;
class CZynFlvItemParser;
class Document;
class Element;
class Node;
class CZynUrlManSiteAdapterIF;
class SiteIF;

class CZynFileInsert {
public:
    CZynFileInsert(CZynUrlManSiteAdapterIF& adapter, SiteIF* site);

    SiteIF* getmysif() const { return site; }

    // Markup is written in lower case when the options ask for lower-case tags or
    // well-formed documents, or the tag-check document type is the EZweb mobile one.
    static bool useLowerCaseTags();

    // ---- Reading text ------------------------------------------------------------------------
    // The text of a file, its charset detected; escaped into markup unless raw. Empty when
    // the file cannot be opened (no message).
    CString read_file(const char16_t* path, bool raw);
    // The text of bytes, their charset detected; escaped unless raw. Empty without bytes
    // or when no charset is found.
    CString read_mem(const void* bytes, unsigned long size, bool raw);
    // The text, escaped unless raw.
    CString read_mem(const char16_t* text, bool raw);

    // ---- Text insertions (each file insertion shows the wait cursor) --------------------------
    // Paragraphs: one P per piece of the text between blank lines ("\r\n\r\n"). 1 when out
    // holds them; 0 (out emptied) for a null file or an empty text.
    int para_insert_file(BasePropertyIF* file, CString& out);
    // Lines with breaks: each "\r\n" becomes "<BR>\r\n" ("<br />\r\n" in lower case). 1 when
    // out holds them; 0 (out unchanged) for a null file or an empty text.
    int br_insert_file(BasePropertyIF* file, CString& out);
    // Pasted text: without any "\r\n" out becomes the escaped text and the result is 0 (the
    // caller inserts it as it is); otherwise lines with "<BR>\r\n" ("<br>\r\n") and 1.
    int br_insert_mem(const char16_t* text, CString& out);
    // A PRE element holding the text; false (out unchanged) for a null file or an empty text.
    bool pre_insert_file(BasePropertyIF* file, CString& out);

    // ---- Tables ------------------------------------------------------------------------------
    // Pasted text: without any "\r\n" out becomes the escaped text and the result is 0; tab
    // text gives its table and 1; other text 0 with out empty.
    int tab_insert_mem(const char16_t* text, CString& out);
    // A text file as a tab table; without force, text that is no tab text comes back
    // unchanged (and unescaped). 1 when out was filled.
    int tab_insert_file(BasePropertyIF* file, CString& out, bool force);
    // A CSV file as a table, tag and attribute case by the options. 1 when out is not empty.
    int csv_insert_file(BasePropertyIF* file, CString& out, bool tbody, bool border, bool alignNumbers);

    // ---- URL conversion (ZynFileInsertConvert.cpp) ----------------------------------------
    // Markup written for the file src (a URL or path) is made right for another place: each
    // URL becomes absolute (absolute) or relative to the document. base: the BASE HREF of
    // the document holding the markup (empty: none). Values are converted as written: a
    // %-escape stays one.

    // One URL. False (out unchanged) for an empty url, a reference to a place in the same
    // page ("#top") and a relative URL that cannot be made. A root-relative url stays
    // root-relative in relative mode.
    bool convertUrl(const CString& src, const CString& base, const CString& url, CString& out, bool absolute);
    // The player item under key: value takes it converted. An item beginning with "/" is
    // changed only for a remote source (its scheme, host and port put before it).
    bool convertFlvItem(CString& out, CString& value, const CString& src, const CString& base,
                        CZynFlvItemParser& parser, const CString& key, bool srcIsRemote, bool absolute);
    // Without a parser the URL; with one, the player string's five items (out: the string
    // again, when one item was converted; url is not used then).
    bool convertPath(const CString& src, const CString& base, const CString& url, CString& out, bool absolute,
                     CZynFlvItemParser* parser);
    // The attribute of an element, against the BASE of its document. 1 when rewritten. A
    // file: result naming a missing folder (ending in a separator) is not written.
    int convertPath(bool absolute, Node* node, CString attrName, const CString& src, CZynFlvItemParser* parser);
    bool convertToRelativePath(Node* node, CString attrName, const CString& src, CZynFlvItemParser* parser);
    bool convertToFullPath(Node* node, CString attrName, const CString& src, CZynFlvItemParser* parser);
    // The attribute as a player string.
    bool convertFlvAttr(Element* element, bool absolute, const CString& src, const CString& attrName);
    // The attribute; in relative mode a root-relative value is left alone. With fetchRemote
    // in absolute mode, a remote http(s) resource is fetched into the HTTP cache and, when
    // its bytes are a picture, the attribute names the cache file instead.
    bool conv(Element* element, bool absolute, const CString& src, const CString& attrName, bool fetchRemote);
    // Every URL-bearing attribute of the elements under scope (null: the whole document)
    // by element kind, with the program's own encodings inside values (player strings, the
    // Flash-contents prefix, the image-title call, caption parameters); with eventUrls the
    // URLs of event handlers and roll-overs too; with styleSheets (whole document only) the
    // style sheets linked from src. Answers the attributes rewritten plus, with eventUrls,
    // the event URLs found.
    int convertPath(bool absolute, Document* doc, CCSSDataManager* css, const CString& src, Node* scope,
                    bool styleSheets, bool eventUrls, bool fetchRemote);

    // ---- Style data and event handlers (ZynFileInsertCss.cpp) -----------------------------
    // The URLs of the document's STYLE elements and style attributes (not the LINKs to style
    // sheets); answers how many were replaced.
    int convertCssPath(Document* doc, const CString& src, bool absolute);
    // The style sheets linked from the page src: references held by the page take their
    // absolute URL, references inside the sheets keep pointing where they did. Answers the
    // number of URL objects handed back.
    int convertCssFiles(const CString& src, bool unused);
    // One style sheet written for the destination dest; answers the number of URL objects.
    int convertCssEx(const CString& cssFile, const CString& dest, bool unused);
    // The URLs of event handlers (from the first SCRIPT on, or everywhere when the page has
    // script-library elements) and of roll-over images under scope. Answers the URLs found.
    int convertEventUrls(const CString& src, Document* doc, CCSSDataManager* css, bool absolute, Node* scope);

    // ---- Markup files (ZynFileInsertMarkup.cpp) -------------------------------------------
    // The markup of an HTML or JSP file: of the whole document or of its BODY. convert: every
    // URL made absolute against the file (against dest after copying the linked files there
    // when dest is given), remote pictures fetched unless the file is one of the product's
    // own. siteMenu: the site-menu table file, converted against the folder above it. 1 when
    // out holds the markup.
    int ml_insert_file_conv(BasePropertyIF* file, CString& out, bool wholeDocument, bool convert,
                            const CString& dest, bool siteMenu);
    int ml_insert_file_ex(BasePropertyIF* file, CString& out, bool wholeDocument, const CString& dest);
    int ml_insert_file(BasePropertyIF* file, CString& out, bool wholeDocument);
    int ml_get_file(BasePropertyIF* file, CString& out, bool wholeDocument, bool siteMenu);
    // Copies the files that doc (written for src) links into the site for dest and rewrites
    // their URLs. Only files of web-resource kinds are listed, nothing hidden.
    void copyLinkedFiles(Document* doc, CCSSDataManager* css, const CString& src, const CString& dest);

private:
    // convertPath of an attribute with the document's base already read.
    int convertAttribute(bool absolute, Element* element, const CString& attrName, const CString& src,
                         const CString& base, CZynFlvItemParser* parser);
    bool convAttribute(Element* element, bool absolute, const CString& src, const CString& attrName,
                       const CString& base, bool fetchRemote);
    bool convFlvAttribute(Element* element, bool absolute, const CString& src, const CString& attrName,
                          const CString& base);
    // A value carrying the prefix: the rest converted and the prefix put back; the whole
    // value as it was on failure.
    bool convPrefixed(Element* element, bool absolute, const CString& src, const CString& attrName,
                      const CString& base, const CString& prefix);
    // The image-title load handler: its URL converted, the call written again.
    bool convTitleCall(Element* element, bool absolute, const CString& src, const CString& base);
    // A remote picture fetched into the cache: the attribute names the cache file.
    void fetchIntoCache(Element* element, const CString& attrName);
    // The document converted against source: elements, event handlers, linked style sheets,
    // then its own style data.
    void convertDocument(Document* doc, const CString& source, bool fetchRemote);

    // The text of a site file: through its local path, else through its bytes (freed here).
    CString readProperty(BasePropertyIF* file, bool raw);

    SiteIF* site;                          // not owned, may be null
    CZynUrlManSiteAdapterIF* siteAdapter;  // not owned
};
