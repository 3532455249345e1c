#include "document/CharsetDeclaration.h"

#include "document/QelDocUtilCore.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeList.h"
#include "platform/dom/ProcessingInstruction.h"

#include <algorithm>

namespace zyndoc {

namespace {

char16_t lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string trim(std::u16string_view text) {
    std::size_t from = 0, to = text.size();
    while (from < to && isBlank(text[from])) ++from;
    while (to > from && isBlank(text[to - 1])) --to;
    return std::u16string(text.substr(from, to - from));
}

// Whether a declared name already names the charset written ("UTF-16" names either byte order).
bool names(const std::u16string& name, int charset) { return !name.empty() && CodeConv::NamesCharset(name.c_str(), charset); }

// Whether the first META of the page that names a charset is a META CHARSET (rather than a
// Content-Type META): the one a browser takes.
bool charsetMetaComesFirst(Document* document) {
    NodeList metas = document->getFamilyElementsByID(EID_META);
    for (int i = 0; i < metas.getLength(); ++i) {
        auto* meta = static_cast<Element*>(metas.item(i));
        if (!meta) continue;
        if (!trim(meta->getAttribute(u"charset")).empty()) return true;
        std::u16string equiv = trim(meta->getAttribute(u"http-equiv"));
        for (char16_t& c : equiv) c = lower(c);
        if (equiv == u"content-type" && !trim(declaredValue(meta->getAttribute(u"content"), u"charset")).empty())
            return false;
    }
    return false;
}

bool isContentTypeMeta(const Element* meta) {
    std::u16string equiv = trim(meta->getAttribute(u"http-equiv"));
    for (char16_t& c : equiv) c = lower(c);
    return equiv == u"content-type";
}

// The charset a META names (its CHARSET, a Content-Type META's charset), as written; empty
// for none.
std::u16string metaLabel(const Element* meta) {
    if (meta->hasAttribute(u"charset")) return trim(meta->getAttribute(u"charset"));
    if (isContentTypeMeta(meta)) return trim(declaredValue(meta->getAttribute(u"content"), u"charset"));
    return std::u16string();
}

// The charset each META of the page names (a META CHARSET, a Content-Type META's charset), as
// written, in page order; labels browsers do not know are passed over, as they pass them.
std::vector<std::u16string> metaCharsets(Document* document) {
    std::vector<std::u16string> found;
    NodeList metas = document->getFamilyElementsByID(EID_META);
    for (int i = 0; i < metas.getLength(); ++i) {
        auto* meta = static_cast<Element*>(metas.item(i));
        if (!meta) continue;
        std::u16string name = metaLabel(meta);
        if (ZynDeclaredCharset::knownLabel(name)) found.push_back(std::move(name));
    }
    return found;
}

// The METAs after the first one naming a charset that name a charset the converter does not
// read: browsers follow the first, and a later one is the page's own word on its bytes, which
// a save in the charset it was read in keeps as written.
std::vector<const Element*> laterUnreadMetas(Document* document) {
    std::vector<const Element*> found;
    bool first = true;
    NodeList metas = document->getFamilyElementsByID(EID_META);
    for (int i = 0; i < metas.getLength(); ++i) {
        auto* meta = static_cast<Element*>(metas.item(i));
        if (!meta) continue;
        const std::u16string name = metaLabel(meta);
        if (!ZynDeclaredCharset::knownLabel(name)) continue;
        if (!first && !CodeConv::IsCharsetCode(CodeConv::CharsetName(name.c_str()))) found.push_back(meta);
        first = false;
    }
    return found;
}

// The first Content-Type META of the page, the one the toolbox reads and writes.
const Element* firstContentTypeMeta(Document* document) {
    NodeList metas = document->getFamilyElementsByID(EID_META);
    for (int i = 0; i < metas.getLength(); ++i) {
        auto* meta = static_cast<Element*>(metas.item(i));
        if (meta && isContentTypeMeta(meta)) return meta;
    }
    return nullptr;
}

Element* firstCharsetMetaUnder(const Node* root) {
    if (!root) return nullptr;
    NodeList metas = root->getFamilyElementsByID(EID_META);
    for (int i = 0; i < metas.getLength(); ++i) {
        auto* meta = static_cast<Element*>(metas.item(i));
        if (meta && meta->hasAttribute(u"charset")) return meta;
    }
    return nullptr;
}

}  // namespace

std::u16string declaredValue(const std::u16string& text, const std::u16string& key) {
    std::size_t at = 0, length = 0;
    return ZynDeclaredCharset::findValue(text, key, at, length) ? text.substr(at, length) : std::u16string();
}

std::u16string withEncoding(const std::u16string& declaration, const std::u16string& name, int charset) {
    std::size_t at = 0, length = 0;
    if (ZynDeclaredCharset::findValue(declaration, u"encoding", at, length)) {
        if (names(declaration.substr(at, length), charset)) return declaration;
        return declaration.substr(0, at) + name + declaration.substr(at + length);
    }
    if (charset == CodeConv::CHARSET_UTF8) return declaration;
    if (declaration.size() < 2 || declaration.compare(declaration.size() - 2, 2, u"?>") != 0) {
        // Not closed by "?>": the encoding goes before whatever ends it.
        std::size_t end = declaration.size();
        if (end > 0 && declaration[end - 1] == u'>') --end;
        return declaration.substr(0, end) + u" encoding=\"" + name + u"\"" + declaration.substr(end);
    }
    std::u16string folded(declaration);
    for (char16_t& c : folded) c = lower(c);
    std::size_t insertAt = folded.find(u"standalone");
    if (insertAt == std::u16string::npos) insertAt = declaration.rfind(u"?>");
    if (insertAt == std::u16string::npos) insertAt = declaration.size();
    while (insertAt > 0 && isBlank(declaration[insertAt - 1])) --insertAt;
    return declaration.substr(0, insertAt) + u" encoding=\"" + name + u"\"" + declaration.substr(insertAt);
}

Element* findCharsetMeta(Document* document) {
    if (!document) return nullptr;
    if (Element* head = document->getHEADElement(nullptr, false))
        if (Element* meta = firstCharsetMetaUnder(head)) return meta;
    return firstCharsetMetaUnder(document);
}

ZynDeclaredCharset pageDeclarations(Document* document, DomUtil& toolbox, int bom) {
    ZynDeclaredCharset found;
    found.bom = bom;
    if (!document) return found;
    found.contentType = trim(declaredValue(toolbox.getMeta(u"HTTP-EQUIV", u"Content-Type", nullptr), u"charset"));
    if (Element* meta = findCharsetMeta(document)) found.charsetMeta = trim(meta->getAttribute(u"charset"));
    if (!found.contentType.empty() && !found.charsetMeta.empty()) found.charsetMetaFirst = charsetMetaComesFirst(document);
    found.metas = metaCharsets(document);
    // Only a well-formed page is read as XML, whose declaration names its encoding.
    if (document->isWellFormed()) {
        if (ProcessingInstruction* declaration = CQelDocUtilCoreUtil::findXmlDeclaration(document)) {
            found.xmlDeclaration = true;
            found.xmlEncoding = trim(declaredValue(declaration->getSource(), u"encoding"));
        }
    }
    return found;
}

bool declareMetaCharset(Document* document, DomUtil& toolbox, const std::u16string& name, int charset,
                        bool add, std::vector<MetaRewrite>* rewrites, bool keepLaterUnread) {
    if (!document || name.empty()) return false;
    bool declared = false;
    std::vector<const Element*> kept;
    if (keepLaterUnread) kept = laterUnreadMetas(document);
    const auto keeps = [&](const Element* meta) { return std::find(kept.begin(), kept.end(), meta) != kept.end(); };

    // The Content-Type META: its charset is rewritten and its media type kept.
    const std::u16string content = toolbox.getMeta(u"HTTP-EQUIV", u"Content-Type", nullptr);
    if (!content.empty() && !kept.empty() && keeps(firstContentTypeMeta(document))) {
        // Kept as written, after the META that declares the page's charset.
        declared = true;
    } else if (!content.empty()) {
        std::size_t at = 0, length = 0;
        const bool hasCharset = ZynDeclaredCharset::findValue(content, u"charset", at, length);
        // One that names no charset, or a label browsers do not know, declares nothing: it
        // is kept as written unless the page is to declare its charset (`add`).
        const bool declares = hasCharset && ZynDeclaredCharset::knownLabel(content.substr(at, length));
        if (!declares && !add) {
            // kept
        } else if (!declares || !names(content.substr(at, length), charset)) {
            std::u16string type = trim(content.substr(0, content.find(u';')));
            if (type.empty()) type = u"text/html";
            const std::u16string written = type + u"; charset=" + name;
            if (toolbox.setMetaEx(u"HTTP-EQUIV", u"Content-Type", written, false, nullptr, false)) {
                declared = true;
                if (rewrites) rewrites->push_back({true, false, content, written});
            }
        } else {
            declared = true;
        }
    }

    // Every HTML5 META CHARSET="..." in its own form.
    bool html5 = false;
    NodeList metas = document->getFamilyElementsByID(EID_META);
    for (int i = 0; i < metas.getLength(); ++i) {
        auto* meta = static_cast<Element*>(metas.item(i));
        if (!meta || !meta->hasAttribute(u"charset") || keeps(meta)) continue;
        const std::u16string before = meta->getAttribute(u"charset");
        if (!add && !ZynDeclaredCharset::knownLabel(before)) continue;
        html5 = true;
        if (names(trim(before), charset)) continue;
        meta->setAttribute(u"charset", name);
        if (rewrites) rewrites->push_back({false, false, before, name});
    }
    declared = declared || html5;

    if (!declared && add) {
        const std::u16string written = u"text/html; charset=" + name;
        if (toolbox.setMetaEx(u"HTTP-EQUIV", u"Content-Type", written, false, nullptr, true)) {
            declared = true;
            if (rewrites) rewrites->push_back({true, true, std::u16string(), written});
        }
    }
    return declared;
}

}  // namespace zyndoc
