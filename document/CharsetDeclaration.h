// Reading and rewriting what a page says about its charset, in the form the page uses: the
// Content-Type META (`content="text/html; charset=..."`), the HTML5 META
// (`<meta charset="...">`) and the XML declaration (`encoding="..."`). Every reader of "the
// charset the page's tree declares" and every writer of it goes through here, so a page
// declaring its charset in any of the forms is read and written back the same way; which
// declaration counts is ZynDeclaredCharset's rule.
#pragma once

#include "platform/common/DeclaredCharset.h"

#include <cstddef>
#include <string>
#include <vector>

class Document;
class DomUtil;
class Element;

namespace zyndoc {

// The value of `key` (ASCII, lower case) in a declaration text (`text/html; charset=UTF-8`,
// `version="1.0" encoding='UTF-8'`), read as ZynDeclaredCharset::findValue reads it; empty
// when there is none.
std::u16string declaredValue(const std::u16string& text, const std::u16string& key);

// The XML declaration with its encoding naming the charset `name` (code `charset`): only the
// value of an existing encoding changes, and every other pseudo-attribute keeps its place and
// quotes. The text itself when it names the charset already; a declaration without an
// encoding is UTF-8 and keeps that form for UTF-8, and gets the encoding before `standalone`
// (or at the end) for another charset.
std::u16string withEncoding(const std::u16string& declaration, const std::u16string& name, int charset);

// The first META of the page with a CHARSET attribute (the HEAD first, then the whole page).
Element* findCharsetMeta(Document* document);

// What the page's tree declares about its charset: its Content-Type META, its HTML5 META
// CHARSET and its XML declaration (in a well-formed page), with `bom`, the charset of the
// byte-order mark its file began with (0: none), which the tree cannot tell. The
// declaration that counts is the record's (ZynDeclaredCharset::source).
ZynDeclaredCharset pageDeclarations(Document* document, DomUtil& toolbox, int bom = 0);

// One META rewritten by declareMetaCharset.
struct MetaRewrite {
    bool contentType = false;  // the Content-Type META (else an HTML5 charset META)
    bool added = false;        // a Content-Type META that was not there
    std::u16string before;     // the content or charset value it had
    std::u16string after;
};

// Makes every charset META of the page name `name` (code `charset`), each in its own form:
// the Content-Type META's charset is rewritten (its media type kept) and the CHARSET of an
// HTML5 META replaced; a META that names the charset already is left as written. A page with
// neither gets a Content-Type META when `add` is set. `rewrites`, when given, receives what
// changed. False when nothing names the charset afterwards. With `keepLaterUnread` a META
// that follows the page's first charset META and names a charset the converter does not read
// is kept as written (a save in the charset the page was read in): browsers follow the first,
// and the later one may be the page's only right word on its bytes.
bool declareMetaCharset(Document* document, DomUtil& toolbox, const std::u16string& name, int charset,
                        bool add, std::vector<MetaRewrite>* rewrites = nullptr, bool keepLaterUnread = false);

}  // namespace zyndoc
