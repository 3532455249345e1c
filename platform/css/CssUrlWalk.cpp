/*
 * Visits the style addresses of a document or of a single sheet and lets a callback replace them.
 * walkDocumentUrls goes through the elements in tree order, hands the sheet of each STYLE element
 * to walkSheetUrls, and treats link addresses and style attributes in its own loop.
 * walkSheetFileUrls puts a wrapper around the callback and then uses the same walkSheetUrls. A
 * spot holds only positions counted during the walk, so a later walk finds the same reference only
 * while the owners and references before it keep their number and order.
 */
#include "platform/css/CssUrlWalk.h"

#include "platform/css/CssDeclarations.h"
#include "platform/css/CssDomAccess.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

namespace zyncss {

namespace {

std::vector<std::u16string> lowerWords(const std::u16string& text) {
    std::vector<std::u16string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isCssWhitespace(text[i])) ++i;
        std::size_t j = i;
        while (j < text.size() && !isCssWhitespace(text[j])) ++j;
        // After trailing whitespace j equals i, so no empty word is added: " Alternate  StyleSheet
        // " gives "alternate" and "stylesheet".
        if (j > i) out.push_back(toLowerAscii(text.substr(i, j - i)));
        i = j;
    }
    return out;
}

bool cssType(const Element* e) {
    // A blank type counts as CSS. One with a parameter does not: "text/css; charset=utf-8" splits
    // into two words.
    const auto w = lowerWords(e->getAttribute(u"type"));
    return w.empty() || (w.size() == 1 && w[0] == u"text/css");
}

}  // namespace

bool isCssStyleElement(const Element* element) {
    return element && element->getElementID() == EID_STYLE && cssType(element);
}

bool isStyleSheetLink(const Element* element, bool* alternate) {
    // This early return leaves *alternate unwritten, so a caller that reads it after a false
    // answer must have set it beforehand.
    if (!element || element->getElementID() != EID_LINK || !cssType(element)) return false;
    bool sheet = false, alt = false;
    for (const auto& w : lowerWords(element->getAttribute(u"rel"))) {
        sheet = sheet || w == u"stylesheet";
        alt = alt || w == u"alternate";
    }
    if (alternate) *alternate = alt;
    return sheet;
}

int walkSheetUrls(CCSSStyleSheet& sheet, int ownerKind, int ownerIndex, const UrlVisitor& visit) {
    int ref = 0;
    return sheet.rewriteUrls([&](CRule*, const std::u16string& url, bool isImport, std::u16string& out) {
        UrlSpot spot;
        spot.ownerKind = ownerKind;
        spot.ownerIndex = ownerIndex;
        // The index advances for a reference the visitor declines too, so the numbering does not
        // depend on what gets changed.
        spot.refIndex = ref++;
        spot.type = isImport ? URL_IMPORT : URL_IN_STYLE;
        return visit(spot, url, out);
    });
}

int walkSheetFileUrls(CCSSStyleSheet& sheet, const FileEncoding& encoding, int ownerIndex, const UrlVisitor& visit) {
    // Whether the sheet declares its charset is read once, from the text before any change.
    const std::u16string text = sheet.text();
    return walkSheetUrls(sheet, OWNER_SHEET_FILE, ownerIndex,
                         [&](const UrlSpot& spot, const std::u16string& url, std::u16string& replacement) {
                             if (!visit(spot, url, replacement)) return false;
                             // The visitor's address is first put into the form the file can carry
                             // and only then compared, so a replacement that ends up equal to the
                             // present url counts as no change.
                             replacement = referenceForSheetFile(replacement, text, encoding, url);
                             return replacement != url;
                         });
}

int walkDocumentUrls(Document* document, const std::function<CCSSStyleSheet*(Element*)>& sheetFor,
                     const UrlVisitor& visit) {
    if (!document) return 0;
    int changed = 0;
    int styles = 0, links = 0, attributes = 0;
    for (Node* n = document->getFirstChild(); n; n = n->nextInTree(nullptr)) {
        Element* e = asElement(n);
        if (!e) continue;
        if (isCssStyleElement(e)) {
            CCSSStyleSheet* sheet = sheetFor ? sheetFor(e) : nullptr;
            if (sheet) {
                changed += walkSheetUrls(*sheet, OWNER_STYLE_ELEMENT, styles, visit);
            } else {
                auto own = CCSSStyleSheet::Parse(styleElementText(e));
                const int n2 = walkSheetUrls(*own, OWNER_STYLE_ELEMENT, styles, visit);
                // The changes exist only in the temporary sheet until the element takes its text,
                // so a write that fails adds nothing to the count.
                if (n2 > 0 && setStyleElementText(e, own->text())) changed += n2;
            }
            ++styles;
        } else if (isStyleSheetLink(e)) {
            const std::u16string href = e->getAttribute(u"href");
            if (!href.empty()) {
                UrlSpot spot;
                spot.ownerKind = OWNER_LINK_ELEMENT;
                spot.ownerIndex = links;
                spot.type = URL_LINK;
                std::u16string replacement;
                if (visit(spot, href, replacement) && replacement != href) {
                    e->setAttribute(u"href", replacement);
                    ++changed;
                }
            }
            // A link with an empty href takes a number as well, which keeps the indexes of the
            // links after it independent of its address.
            ++links;
        }
        // Tested apart from the branches above, since a STYLE or LINK element may carry a style
        // attribute too.
        if (e->hasAttribute(u"style")) {
            const std::u16string style = e->getAttribute(u"style");
            if (style.empty()) continue;
            auto block = DeclarationBlock::parseText(style, true);
            int ref = 0;
            int count = 0;
            block.rewriteUrls([&](const std::u16string& url, std::u16string& out) {
                UrlSpot spot;
                spot.ownerKind = OWNER_STYLE_ATTRIBUTE;
                spot.ownerIndex = attributes;
                spot.refIndex = ref++;
                spot.type = URL_IN_ATTRIBUTE;
                if (!visit(spot, url, out) || out == url) return false;
                ++count;
                return true;
            });
            // The attribute is set only after a real change; otherwise it keeps its text as
            // written instead of the text the parsed block would give.
            if (count > 0) {
                e->setAttribute(u"style", block.text());
                changed += count;
            }
            ++attributes;
        }
    }
    return changed;
}

}  // namespace zyncss
