// The built-in document types: made from the tables on first use and kept for the whole
// process. A type never changes once made, so every caller may share it.
#include "platform/dom/DocumentType.h"

#include "platform/dom/ElementTable.h"
#include "platform/dom/dtd/DtdTable.h"
#include "platform/dom/dtd/NameCompare.h"

#include <array>
#include <functional>
#include <stdexcept>

namespace {

using zyndtd::builtInTable;

// One row of the registry: the constructor sets how a type is found and made, and builtIn() alone
// fills in the last three fields, once, when the type is first asked for.
struct BuiltIn {
    // Both pointers are kept as they are, not copied, so they must point at text that lasts as
    // long as the process, as string literals do.
    BuiltIn(const char16_t* n, const char16_t* id, std::function<std::unique_ptr<DocumentType>()> m)
        : name(n), publicId(id), make(std::move(m)) {}
    const char16_t* name;
    // The public identifier the type is made with (its own, or its base's): a page's DOCTYPE
    // finds its type without every type being made to compare it.
    const char16_t* publicId;
    std::function<std::unique_ptr<DocumentType>()> make;
    std::unique_ptr<DocumentType> type;
    // What the exception said when making the type failed; still empty when it succeeded or when
    // nobody has asked for the type yet.
    std::string error;
    // Means "tried", not "succeeded": a failed row has made == true and a null type, and is not
    // tried again.
    bool made = false;
};

// Declared early because the makers below fetch their base types through it, while its body needs
// the registry, which in turn names the makers.
DocumentType* builtIn(size_t index);

// A fault of the tables is a fault of this library: it shows at once in every test.
void check(bool ok, const std::string& error) {
    // The exception does not leave this file's lookups: builtIn() catches it and keeps its text in
    // the row's error.
    if (!ok) throw std::logic_error("document type table: " + error);
}

// The HTML 4.01 types share one table section; `variant` picks the marked lines and tokens that
// apply. No source type is passed, so a "=" field in that section would be an error.
std::unique_ptr<DocumentType> makeHtml4(const char16_t* name, int variant, const char16_t* publicId,
                                        const char16_t* systemId) {
    ZynDtdBuilder builder(name);
    std::string error;
    // check() takes the message by reference, so it sees what apply() wrote even if the arguments
    // are evaluated in another order.
    check(builtInTable().apply(builder, "html4", variant, nullptr, &error), error);
    builder.setIds(publicId, systemId);
    return builder.finish(true);
}

// Works on a copy of the content and writes it back, so the text, empty and raw-text flags come
// through unchanged while the three name lists are lowered.
void lowerContent(ZynDtdBuilder& builder, ElementType& element) {
    ZynDtdBuilder::Content content = ZynDtdBuilder::contentOf(element);
    for (auto* list : {&content.children, &content.inclusions, &content.exclusions}) {
        for (auto& name : *list) name = zyndtd::toLower(name);
    }
    builder.setContent(element, std::move(content));
    builder.setTags(element, false, false);
}

// The XML form of an HTML type: lower-case names, every tag written, the XML attributes.
std::unique_ptr<DocumentType> makeXhtml(const char16_t* name, const DocumentType& html, bool strict,
                                        const char16_t* publicId, const char16_t* systemId) {
    // Starts as a full copy of `html`, including its identifiers: with a null publicId those stay
    // in force.
    ZynDtdBuilder builder(name, html);
    builder.setXml(true);
    if (publicId) builder.setIds(publicId, systemId);
    // The pointers stay good throughout the loop, since renaming changes an element in place and
    // nothing here adds or removes one.
    for (ElementType* element : builder.allElements()) {
        std::u16string lowerName = zyndtd::toLower(element->getName());
        builder.renameElement(*element, lowerName);
        lowerContent(builder, *element);
        // Attribute types are const and may be shared by several elements and by the base type, so
        // lowered ones are made anew and collected here instead of being edited.
        std::vector<const AttrType*> attrs;
        for (const AttrType* attr : builder.attrs(*element)) {
            std::vector<std::u16string> values = attr->getValues();
            // Enumerated keywords are lower case in XML; one-letter list styles keep their case.
            for (auto& v : values) {
                // So "LEFT" becomes "left", but "A" and "a" remain two different values.
                if (v.size() > 1) v = zyndtd::toLower(v);
            }
            const AttrType* lowered = builder.makeAttr(zyndtd::toLower(attr->getName()), attr->getDataType(),
                                                       std::move(values), attr->isRequired());
            attrs.push_back(lowered);
            // The plain attribute stays and its XML twin is added right after it.
            if (zyndtd::equalsNoCase(attr->getName(), u"lang")) {
                attrs.push_back(builder.makeAttr(u"xml:lang", AttrType::TYPE_LANGUAGECODE, {}, false));
            }
        }
        // Replaced only after the loop, which is still reading the old list, and before the
        // additions below, which would otherwise be lost.
        builder.attrs(*element) = std::move(attrs);
        if (lowerName == u"html") {
            builder.addAttr(*element, builder.makeAttr(u"xmlns", AttrType::TYPE_URI, {}, false));
        }
        if (lowerName == u"pre" || lowerName == u"script" || lowerName == u"style") {
            builder.addAttr(*element, builder.makeAttr(u"xml:space", AttrType::TYPE_ENUMERATED, {u"preserve"}, false));
        }
        // Only these two elements lose the attribute; others that declare it keep it.
        if (strict && (lowerName == u"form" || lowerName == u"img")) builder.removeAttr(*element, u"name");
    }
    return builder.finish(true);
}

// What a mobile row sets on its type beyond the table section. The values overwrite those copied
// from a base.
struct Target {
    DocumentType::MobileFamily family;
    std::vector<std::u16string> imageFormats;
    int maxWidth;
    int maxHeight;
    // Null leaves the identifiers as the builder has them: those of the base, or none when there
    // is no base.
    const char16_t* publicId;
    const char16_t* systemId;
};

// A target type: `base` (or nothing) with the lines of `section`; "=" in the section reads
// the DOM's own type. An XML target gets lower-case child names and every tag written.
std::unique_ptr<DocumentType> makeTarget(const char16_t* name, const DocumentType* base, const char* section,
                                         const Target& target, bool xml) {
    // The source for "=" fields, whatever the base is. Asking for "iPhone" first therefore makes
    // row 1 as its base, then row 6 here, which makes row 2 for itself.
    const DocumentType* html = builtIn(6);
    check(html != nullptr, "the HTML type is missing");
    ZynDtdBuilder builder = base ? ZynDtdBuilder(name, *base) : ZynDtdBuilder(name);
    std::string error;
    check(builtInTable().apply(builder, section, zyndtd::VARIANT_ALL, html, &error), error);
    builder.setFamily(target.family);
    builder.setImageFormats(target.imageFormats);
    builder.setImageMaxSize(target.maxWidth, target.maxHeight);
    // A string cannot be built from a null pointer, so a missing system identifier becomes an
    // empty one, as for i-mode.
    if (target.publicId) builder.setIds(target.publicId, target.systemId ? target.systemId : u"");
    if (xml) {
        builder.setXml(true);
        // Content taken over with "=" carries the HTML type's spelling of child names, so lowering
        // has to follow apply(). The elements' own names stay as the section writes them.
        for (ElementType* element : builder.allElements()) lowerContent(builder, *element);
    }
    return builder.finish(true);
}

// Builds in layers: a copy of Frameset, the extensions, a plain declaration for each DOM element
// still lacking one, then the server lines.
std::unique_ptr<DocumentType> makeHtml() {
    const DocumentType* frameset = builtIn(2);
    check(frameset != nullptr, "the HTML 4.01 Frameset type is missing");
    ZynDtdBuilder builder(u"HTML", *frameset);
    // Clears the identifiers copied from Frameset, which would make this type report itself as
    // HTML 4.01 Frameset.
    builder.setIds(u"", u"");
    std::string error;
    // Frameset is also the source, so "=" reads its untouched declaration and not one already
    // altered in the builder.
    check(builtInTable().apply(builder, "extensions", zyndtd::VARIANT_FRAMESET, frameset, &error), error);
    // Every other kind of the DOM's element table (server-side, dynamic and the editor's own
    // kinds) is declared too, so that each element id has its declaration.
    for (int id = 1; id <= EID_LAST; ++id) {
        const std::u16string_view kind = zynElementNameFromId(id);
        // A declaration that came from the tables wins over the one derived from the element
        // flags.
        if (kind.empty() || builder.findElement(kind)) continue;
        ElementType& element = builder.element(kind);
        ZynDtdBuilder::Content content;
        content.empty = zynElementHasFlag(id, EFLAG_EMPTY);
        content.rawText = zynElementHasFlag(id, EFLAG_RAWTEXT);
        content.text = zynElementCanContainText(id);
        // An empty element has no end tag to write, so its end tag counts as omissible. Read
        // before `content` is moved away.
        const bool endOptional = content.empty || zynElementHasFlag(id, EFLAG_END_OPTIONAL);
        builder.setContent(element, std::move(content));
        builder.setTags(element, false, endOptional);
    }
    // Applied after the loop so that attribute lines can name elements declared there; such a line
    // fails when its element is missing.
    check(builtInTable().apply(builder, "server", zyndtd::VARIANT_FRAMESET, frameset, &error), error);
    return builder.finish(true);
}

// Turns a missing base into an exception, so the dependent row fails with a message of its own
// instead of dereferencing null. The root cause stays in the base row's error.
const DocumentType& need(size_t index) {
    const DocumentType* type = builtIn(index);
    check(type != nullptr, "a base type is missing");
    return *type;
}

// Must equal the number of rows: BuiltIn has no default constructor, so a row too few fails to
// compile just as one too many does.
constexpr size_t kBuiltInCount = 14;

// Each identifier is used both in the row and in its maker, so that the lookup by public
// identifier, which compares both, finds them equal.
constexpr const char16_t* kHtml401Strict = u"-//W3C//DTD HTML 4.01//EN";
constexpr const char16_t* kHtml401Transitional = u"-//W3C//DTD HTML 4.01 Transitional//EN";
constexpr const char16_t* kHtml401Frameset = u"-//W3C//DTD HTML 4.01 Frameset//EN";
constexpr const char16_t* kXhtml10Strict = u"-//W3C//DTD XHTML 1.0 Strict//EN";
constexpr const char16_t* kXhtml10Transitional = u"-//W3C//DTD XHTML 1.0 Transitional//EN";
constexpr const char16_t* kXhtml10Frameset = u"-//W3C//DTD XHTML 1.0 Frameset//EN";
constexpr const char16_t* kCompactHtml = u"-//W3C//DTD Compact HTML 1.0 Draft//EN";
constexpr const char16_t* kXhtmlMobile = u"-//WAPFORUM//DTD XHTML Mobile 1.0//EN";

// Row positions matter: the makers refer to rows 0, 1, 2 and 6 by number. Transitional must also
// stand before the smartphone rows, which share its identifier, because the lookup returns the
// first match.
std::array<BuiltIn, kBuiltInCount>& registry() {
    // Static, so the captureless lambdas below can name the lists and still find them when they
    // run later.
    static const std::vector<std::u16string> kPhoneGif = {u"GIF", u"ANIMGIF", u"JPEG"};
    static const std::vector<std::u16string> kAllFormats = {u"GIF", u"ANIMGIF", u"JPEG", u"PNG"};
    // The smartphone types are made on HTML 4.01 Transitional and keep its identifiers.
    static std::array<BuiltIn, kBuiltInCount> list = {{
        {u"HTML 4.01 Strict", kHtml401Strict, [] {
             return makeHtml4(u"HTML 4.01 Strict", zyndtd::VARIANT_STRICT, kHtml401Strict,
                              u"http://www.w3.org/TR/html4/strict.dtd");
         }},
        {u"HTML 4.01 Transitional", kHtml401Transitional, [] {
             return makeHtml4(u"HTML 4.01 Transitional", zyndtd::VARIANT_TRANSITIONAL, kHtml401Transitional,
                              u"http://www.w3.org/TR/html4/loose.dtd");
         }},
        {u"HTML 4.01 Frameset", kHtml401Frameset, [] {
             return makeHtml4(u"HTML 4.01 Frameset", zyndtd::VARIANT_FRAMESET, kHtml401Frameset,
                              u"http://www.w3.org/TR/html4/frameset.dtd");
         }},
        {u"XHTML 1.0 Strict", kXhtml10Strict, [] {
             return makeXhtml(u"XHTML 1.0 Strict", need(0), true, kXhtml10Strict,
                              u"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd");
         }},
        {u"XHTML 1.0 Transitional", kXhtml10Transitional, [] {
             return makeXhtml(u"XHTML 1.0 Transitional", need(1), false, kXhtml10Transitional,
                              u"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd");
         }},
        {u"XHTML 1.0 Frameset", kXhtml10Frameset, [] {
             return makeXhtml(u"XHTML 1.0 Frameset", need(2), false, kXhtml10Frameset,
                              u"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd");
         }},
        {u"HTML", u"", [] { return makeHtml(); }},
        {u"XHTML", u"", [] { return makeXhtml(u"XHTML", need(6), false, nullptr, nullptr); }},
        {u"i-mode", kCompactHtml, [] {
             return makeTarget(u"i-mode", nullptr, "i-mode",
                               {DocumentType::MOBILE_I_MODE, kPhoneGif, 240, 320, kCompactHtml, nullptr}, false);
         }},
        {u"EZweb", kXhtmlMobile, [] {
             return makeTarget(u"EZweb", nullptr, "ezweb",
                               {DocumentType::MOBILE_EZWEB, {u"PNG", u"JPEG", u"GIF"}, 240, 320, kXhtmlMobile,
                                u"http://www.wapforum.org/DTD/xhtml-mobile10.dtd"}, true);
         }},
        {u"J-Sky", u"", [] {
             return makeTarget(u"J-Sky", nullptr, "j-sky",
                               {DocumentType::MOBILE_J_SKY, {u"PNG", u"JPEG"}, 240, 320, nullptr, nullptr}, false);
         }},
        {u"iPhone", kHtml401Transitional, [] {
             return makeTarget(u"iPhone", &need(1), "smartphone",
                               {DocumentType::MOBILE_IPHONE, kAllFormats, 640, 0, nullptr, nullptr}, false);
         }},
        {u"iPad", kHtml401Transitional, [] {
             return makeTarget(u"iPad", &need(1), "smartphone",
                               {DocumentType::MOBILE_IPAD, kAllFormats, 1024, 0, nullptr, nullptr}, false);
         }},
        {u"mobile web", kHtml401Transitional, [] {
             return makeTarget(u"mobile web", &need(1), "mobile web",
                               {DocumentType::MOBILE_WEB, kAllFormats, 0, 0, nullptr, nullptr}, false);
         }},
    }};
    return list;
}

// Makes the row's type on the first call and returns the kept result afterwards; null for an index
// out of range or a type that failed. The registry keeps ownership.
DocumentType* builtIn(size_t index) {
    auto& list = registry();
    if (index >= list.size()) return nullptr;
    BuiltIn& entry = list[index];
    if (!entry.made) {
        entry.made = true;  // also keeps a (faulty) cycle of bases from recursing
        try {
            // May call builtIn() again for a base. `entry` stays valid because the array never
            // grows; in a cycle the inner call finds made set and returns null.
            entry.type = entry.make();
        } catch (const std::exception& e) {
            entry.type.reset();  // a fault of the tables: the type is missing, which tests catch
            entry.error = e.what();
        }
    }
    return entry.type.get();
}

}  // namespace

// Compares names from the rows, so only the matching type gets made.
DocumentType* zynFindDocumentType(const std::u16string& name) {
    auto& list = registry();
    for (size_t i = 0; i < list.size(); ++i) {
        if (zyndtd::equalsNoCase(list[i].name, name)) return builtIn(i);
    }
    return nullptr;
}

DocumentType* zynFindDocumentTypeByPublicId(const std::u16string& publicId) {
    // Rows without an identifier hold an empty one, and an empty request would match the first of
    // them.
    if (publicId.empty()) return nullptr;
    auto& list = registry();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!zyndtd::equalsNoCase(list[i].publicId, publicId)) continue;
        DocumentType* type = builtIn(i);
        // The row is only a hint; the made type has the last word. A row whose type failed is
        // passed over and the search goes on.
        if (type && zyndtd::equalsNoCase(type->getPublicId(), publicId)) return type;
    }
    return nullptr;
}

// Lists the names in registry order without making a type, so a name listed here may still turn
// out to have failed.
std::vector<std::u16string> zynBuiltInDocumentTypeNames() {
    std::vector<std::u16string> names;
    for (const auto& entry : registry()) names.emplace_back(entry.name);
    return names;
}

namespace zyndtd {

std::string builtInTypeError(const std::u16string& name) {
    auto& list = registry();
    for (size_t i = 0; i < list.size(); ++i) {
        if (equalsNoCase(list[i].name, name)) {
            // The error is known only once making has been tried, so the type is made first; an
            // empty result then means success.
            builtIn(i);
            return list[i].error;
        }
    }
    return "unknown type";
}

}  // namespace zyndtd
