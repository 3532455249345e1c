// Feeds arbitrary text (UTF-8) to the CSS library as a style sheet and as an inline style.
// Checks: a sheet is written back as read, and the written text reads back as the same
// rules; a rule added and the url() references rewritten survive a second reading; an
// inline style read into an element's STYLE attribute keeps its declarations through the
// element and the page's source; a property set with SetStyle reads back as exactly that
// one property with that value (a value or name that would slip in a second declaration
// is refused).
#include "FuzzEntry.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSParser.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/css/CCSSStyleSheet.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/windows/CString.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Declarations = std::vector<std::pair<std::u16string, std::u16string>>;

struct RuleShape {
    std::u16string selector;
    std::vector<std::u16string> declarations;
    bool operator==(const RuleShape&) const = default;
};

std::vector<RuleShape> shapeOf(const CCSSStyleSheet& sheet) {
    CCSSParser parser;
    std::vector<RuleShape> shape;
    for (CRule* rule : sheet.GetAllRules()) {
        RuleShape r{parser.GetSelectorString(rule).str(), {}};
        for (const auto& d : parser.GetDeclarationString(rule))
            r.declarations.push_back(d.property.str() + u":" + d.value.str() + (d.important ? u"!" : u""));
        shape.push_back(std::move(r));
    }
    return shape;
}

std::vector<std::u16string> urlsOf(const CCSSStyleSheet& sheet) {
    std::vector<std::u16string> urls;
    sheet.forEachUrl([&](CRule*, const std::u16string& url, bool isImport) {
        urls.push_back((isImport ? u"@" : u"") + url);
    });
    return urls;
}

void checkSheet(const std::u16string& text) {
    auto sheet = CCSSStyleSheet::Parse(text);
    const std::u16string written = sheet->text();
    if (written != text) zynFuzzFail("sheet not written back as read");
    auto again = CCSSStyleSheet::Parse(written);
    if (again->text() != written) zynFuzzFail("written sheet not written back as read");
    if (shapeOf(*sheet) != shapeOf(*again)) zynFuzzFail("written sheet reads back as other rules");

    // A rule added at the end: the sheet it makes reads back with the rule and as written.
    if (sheet->AddRule(u"p.zyn-fuzz", u"color: red")) {
        const std::u16string added = sheet->text();
        auto reread = CCSSStyleSheet::Parse(added);
        if (reread->text() != added) zynFuzzFail("sheet with an added rule not written back as read");
        CRule* rule = reread->FindRule(u"p.zyn-fuzz");
        if (!rule) zynFuzzFail("added rule lost on reading");
        auto declarations = CCSSParser().GetDeclarationString(rule);
        if (declarations.size() != 1 || declarations[0].property != u"color" || declarations[0].value != u"red")
            zynFuzzFail("added rule reads back with other declarations");
    }

    // Every reference rewritten: a second reading finds the new addresses, in order.
    auto rewritten = CCSSStyleSheet::Parse(text);
    int n = 0;
    std::vector<std::u16string> expected;
    rewritten->rewriteUrls([&](CRule*, const std::u16string&, bool isImport, std::u16string& out) {
        std::u16string name(u"z");
        name += zynUtf8ToUtf16(std::to_string(n++));
        name += u".png";
        expected.push_back(isImport ? std::u16string(u"@") + name : name);
        out = std::move(name);
        return true;
    });
    auto reread = CCSSStyleSheet::Parse(rewritten->text());
    if (urlsOf(*reread) != expected) zynFuzzFail("rewritten references read back differently");
}

struct Page {
    Page() : doc(DOMImpl::createDocument(u"HTML")) {
        static const std::u16string markup = u"<html><head></head><body><div id=\"a\">x</div><div id=\"b\">y</div></body></html>";
        doc->parse(markup.c_str(), int(markup.size()));
    }
    ~Page() { DOMImpl::deleteDocument(doc); }
    Document* doc;
};

Declarations declarationsOf(const CCSSStyleAttribute& style) {
    Declarations out;
    for (int i = 0; i < style.GetCount(); ++i) out.emplace_back(style.GetName(i).str(), style.GetValue(i).str());
    return out;
}

// The STYLE attribute of the element after the page is written and read again.
std::u16string styleAfterRereading(Document* doc, const std::u16string& id) {
    const std::u16string source = doc->getSource();
    Document* again = DOMImpl::createDocument(u"HTML");
    again->parse(source.c_str(), int(source.size()));
    Element* e = again->getElementByID(id);
    std::u16string style = e ? e->getAttribute(u"style") : u"<lost>";
    DOMImpl::deleteDocument(again);
    return style;
}

// Blanks in a row as one space: a value is kept with the blanks between its parts
// shortened so (strings excepted).
std::u16string squeezed(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) {
        const bool blank = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
        if (!blank) out += c;
        else if (out.empty() || out.back() != u' ') out += u' ';
    }
    return out;
}

// The text with each comment ("/* ... */", an open one to the end) read as the blank that
// separates what stands around it, as a value is kept. A quoted string is kept whole, as
// "/*" inside it opens no comment: it runs to its closing quote, past a quote or line end
// escaped by a backslash (CR LF as one), and stops before a line end that is not (a bad
// string) or at the end of the text.
std::u16string withoutComments(const std::u16string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"' || c == u'\'') {
            out += c;
            for (++i; i < text.size(); ++i) {
                const char16_t s = text[i];
                if (s == u'\n' || s == u'\r' || s == u'\f') {
                    --i;  // the line end is not part of the string
                    break;
                }
                out += s;
                if (s == c) break;
                if (s == u'\\' && i + 1 < text.size()) {
                    out += text[++i];
                    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') out += text[++i];
                }
            }
            continue;
        }
        if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            const std::size_t end = text.find(u"*/", i + 2);
            out += u' ';
            if (end == std::u16string::npos) break;
            i = end + 1;
            continue;
        }
        out += c;
    }
    return out;
}

// A property set alone on an element reads back as that property alone, with the value
// given (without the blanks around it and a priority at its end, its inner blanks
// shortened, a comment read as a blank), which set once more
// reads back unchanged. A blank value sets nothing.
void checkSetStyle(CCSSDataManager& manager, Element* element, const std::u16string& name,
                   const std::u16string& value) {
    element->removeAttribute(u"style");
    CCSSStyleAttribute style(&manager, element);
    if (!style.SetStyle(name, value) || value.empty()) return;
    style.UpdateElement(false);
    CCSSStyleAttribute back(&manager, element);
    if (back.GetCount() == 0) {
        if (value.find_first_not_of(u" \t\r\n\f") != std::u16string::npos) zynFuzzFail("a property set is lost");
        return;
    }
    if (back.GetCount() != 1) zynFuzzFail("a property set alone reads back as several");
    CString read;
    if (!back.GetStyle(name, read) || read.IsEmpty() ||
        squeezed(withoutComments(value)).find(squeezed(read.str())) == std::u16string::npos)
        zynFuzzFail("a property set reads back with another value");
    const std::u16string text = back.GetText().str();
    element->removeAttribute(u"style");
    CCSSStyleAttribute again(&manager, element);
    if (!again.SetStyle(name, read) || !again.GetStyle(name, read) || again.GetCount() != 1)
        zynFuzzFail("a value read back cannot be set again");
    if (!back.IsImportant(name) && again.GetText().str() != text) zynFuzzFail("a value read back and set again is written differently");
}

void checkInline(const std::u16string& text) {
    Page page;
    CCSSDataManager manager(page.doc, u"/site/index.html");
    Element* a = page.doc->getElementByID(u"a");
    Element* b = page.doc->getElementByID(u"b");
    CCSSStyleAttribute style(&manager, a);
    style.SetText(text);
    const Declarations declared = declarationsOf(style);
    const std::u16string written = style.GetText().str();
    style.UpdateElement(false);
    if (style.IsModified()) zynFuzzFail("inline style still modified after writing");
    CCSSStyleAttribute back(&manager, a);
    if (back.GetText().str() != written) zynFuzzFail("inline style not read back as written");
    if (declarationsOf(back) != declared) zynFuzzFail("inline style reads back with other declarations");
    // The page parser reads "<%" and "<?" in an attribute value as the start of a server
    // script block (up to "%>" or "?>"), so such a value does not come back from the page's
    // source unchanged: that is the page parser's reading, left to it.
    if (!written.empty() && written.find(u"<%") == std::u16string::npos &&
        written.find(u"<?") == std::u16string::npos &&
        styleAfterRereading(page.doc, u"a") != written)
        zynFuzzFail("inline style changed by writing the page");

    // Each declaration accepted, set alone; then the whole text as one value and, cut at
    // its first colon, as a name.
    for (const auto& [name, value] : declared) checkSetStyle(manager, b, name, value);
    checkSetStyle(manager, b, u"color", text);
    const std::size_t colon = text.find(u':');
    if (colon != std::u16string::npos) checkSetStyle(manager, b, text.substr(0, colon), text.substr(colon + 1));
}

}  // namespace

ZYN_FUZZ_ENTRY(css)(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::u16string text = zynUtf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
    checkSheet(text);
    // The DOM keeps U+001B as its own mark of a character written as a reference and
    // drops it from attribute values: an inline style cannot hold it.
    std::u16string inlineText = text;
    std::erase(inlineText, char16_t(0x1B));
    checkInline(inlineText);
    return 0;
}
