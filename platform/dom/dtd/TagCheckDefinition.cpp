/*
 * Builds a document type from a small XML definition, either from nothing or as changes to a type
 * that already exists. zynLoadTagCheckDefinition reads the file and hands its text to
 * zynReadTagCheckDefinition, which parses it and lets readDefinition drive a ZynDtdBuilder through
 * the root settings, the images and then each element with its attributes. Helpers report a bad
 * value by throwing, and the two entry points turn that into a null reference and a message.
 * CDOMEngineer::loadTagChkDtd sits on top and keeps the last good type, loading again only when
 * the path, time stamp or size differs or the caller forces it.
 */
#include "platform/dom/dtd/TagCheckDefinition.h"

#include "platform/files/FileStatus.h"
#include "platform/dom/dtd/DtdBuilder.h"
#include "platform/dom/dtd/NameCompare.h"
#include "platform/toolkit/Engineers.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace {

// Definition files are small; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

std::u16string u16(const char* utf8) { return zynUtf8ToUtf16(utf8 ? utf8 : ""); }

// Runs of separators yield no empty tokens: with commas on, "gif, jpeg,,png" gives gif, jpeg and
// png. With commas off, "a,b" stays one token.
std::vector<std::u16string> tokens(const char* utf8, bool commas = false) {
    std::vector<std::u16string> out;
    std::u16string current;
    for (char16_t c : u16(utf8)) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || (commas && c == u',')) {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

class DefinitionError {
public:
    explicit DefinitionError(std::u16string message) : message(std::move(message)) {}
    std::u16string message;
};

// Ends the whole reading, since the catch is in zynReadTagCheckDefinition. Being noreturn, it lets
// readBool and readFamily finish without a return value.
[[noreturn]] void fail(const std::u16string& message) { throw DefinitionError(message); }

// A missing attribute gives the fallback, but a present one must match exactly: "True" or an empty
// value is an error.
bool readBool(const pugi::xml_node& node, const char* name, bool fallback) {
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr) return fallback;
    std::string v = attr.value();
    if (v == "true" || v == "1" || v == "yes") return true;
    if (v == "false" || v == "0" || v == "no") return false;
    fail(u"\"" + u16(name) + u"\" must be true or false, not \"" + u16(attr.value()) + u"\"");
}

int readPixels(const pugi::xml_node& node, const char* name, int fallback) {
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr) return fallback;
    const char* text = attr.value();
    char* end = nullptr;
    // strtol does not reset errno on success, so an ERANGE left from earlier would refuse a good
    // number.
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // The whole text has to be a number from 0 to 1000000: "12px" stops at 'p' and fails, and an
    // empty value fails because end never moves.
    if (end == text || *end != '\0' || errno == ERANGE || value < 0 || value > 1000000) {
        fail(u"\"" + u16(name) + u"\" must be a number of pixels, not \"" + u16(text) + u"\"");
    }
    return static_cast<int>(value);
}

// Without the attribute the fallback, the base type's family, stays; family="" is different and
// sets MOBILE_NONE.
DocumentType::MobileFamily readFamily(const pugi::xml_node& root, DocumentType::MobileFamily fallback) {
    pugi::xml_attribute attr = root.attribute("family");
    if (!attr) return fallback;
    const std::u16string v = u16(attr.value());
    struct { const char16_t* name; DocumentType::MobileFamily family; } const kFamilies[] = {
        {u"", DocumentType::MOBILE_NONE},           {u"none", DocumentType::MOBILE_NONE},
        {u"i-mode", DocumentType::MOBILE_I_MODE},   {u"ezweb", DocumentType::MOBILE_EZWEB},
        {u"j-sky", DocumentType::MOBILE_J_SKY},     {u"iphone", DocumentType::MOBILE_IPHONE},
        {u"ipad", DocumentType::MOBILE_IPAD},       {u"mobile-web", DocumentType::MOBILE_WEB},
        {u"mobile web", DocumentType::MOBILE_WEB},
    };
    for (const auto& f : kFamilies) {
        if (zyndtd::equalsNoCase(f.name, v)) return f.family;
    }
    fail(u"unknown family \"" + v + u"\"");
}

std::vector<std::u16string> names(const pugi::xml_node& node, const char* what) {
    std::vector<std::u16string> list = tokens(node.attribute("name").value());
    if (list.empty()) fail(u"an <" + u16(what) + u"> without a name");
    return list;
}

void readAttr(ZynDtdBuilder& builder, ElementType& element, const pugi::xml_node& node,
              std::set<std::u16string>& named) {
    // One <attr> may name several attributes, and each gets the same settings.
    for (const std::u16string& name : names(node, "attr")) {
        named.insert(zyndtd::toUpper(name));
        if (readBool(node, "remove", false)) {
            builder.removeAttr(element, name);
            continue;
        }
        const AttrType* old = element.getAttrType(name);
        std::vector<std::u16string> values = tokens(node.attribute("values").value());
        // Presence counts, not content: values="" still makes this a listed attribute. <value>
        // children add to the same list and can hold values with spaces, which the attribute form
        // would split.
        bool listed = node.attribute("values") != nullptr;
        for (pugi::xml_node v = node.child("value"); v; v = v.next_sibling("value")) {
            values.push_back(u16(v.text().get()));
            listed = true;
        }
        // The type is settled in order: an explicit type, then enumerated if values are listed,
        // then the old declaration's type, then plain text.
        int type = AttrType::TYPE_CDATA;
        if (pugi::xml_attribute t = node.attribute("type")) {
            type = AttrType::dataTypeFromName(u16(t.value()));
            if (type < 0) fail(u"unknown attribute type \"" + u16(t.value()) + u"\"");
        } else if (listed) {
            type = AttrType::TYPE_ENUMERATED;
        } else if (old) {
            type = old->getDataType();
        }
        // Old values survive only if neither type nor values is given. So <attr name="align"
        // required="true"/> makes an existing list required and keeps its choices, while naming a
        // type drops them.
        if (!listed && old && !node.attribute("type")) values = old->getValues();
        // A boolean attribute without values gets its own name as its one value, as in
        // checked="checked".
        if (type == AttrType::TYPE_BOOLEAN && values.empty()) values.push_back(name);
        const bool required = readBool(node, "required", old ? old->isRequired() : false);
        builder.addAttr(element, builder.makeAttr(name, type, std::move(values), required));
    }
}

void readElement(ZynDtdBuilder& builder, const pugi::xml_node& node, std::set<std::u16string>& named) {
    for (const std::u16string& name : names(node, "element")) {
        named.insert(zyndtd::toUpper(name));
        if (readBool(node, "remove", false)) {
            builder.removeElement(name);
            continue;
        }
        // Has to be asked before builder.element, which supplies the element even when it was not
        // declared.
        const bool isNew = builder.findElement(name) == nullptr;
        ElementType& element = builder.element(name);
        if (isNew) {
            ZynDtdBuilder::Content text;
            text.text = true;
            builder.setContent(element, std::move(text));
        }
        if (pugi::xml_attribute content = node.attribute("content")) {
            ZynDtdBuilder::Content c;
            // The list replaces the former content rather than adding to it. "#PCDATA B -A +INS"
            // gives text, the child B, the exclusion A and the inclusion INS; a lone "-" or "+"
            // counts as a child name.
            for (const std::u16string& token : tokens(content.value())) {
                if (token == u"#PCDATA") c.text = true;
                else if (token.size() > 1 && token[0] == u'-') c.exclusions.push_back(token.substr(1));
                else if (token.size() > 1 && token[0] == u'+') c.inclusions.push_back(token.substr(1));
                else c.children.push_back(token);
            }
            builder.setContent(element, std::move(c));
        }
        // Comes after the content attribute, so empty="true" wins over it. The end tag becomes
        // omissible, as an empty element has none to write, while the start tag keeps its setting.
        if (readBool(node, "empty", element.isEmpty())) {
            builder.setContent(element, ZynDtdBuilder::Content{{}, {}, {}, false, true, false});
            builder.setTags(element, element.isStartTagOmissible(), true);
        }
        std::set<std::u16string> attrsNamed;
        for (pugi::xml_node attr = node.child("attr"); attr; attr = attr.next_sibling("attr")) {
            readAttr(builder, element, attr, attrsNamed);
        }
        // Keeps just the attributes named by this element's own <attr> children; with no such
        // children, all of them go. Names were stored in upper case, so case does not matter here.
        if (readBool(node, "restrict", false)) {
            std::vector<const AttrType*>& list = builder.attrs(element);
            std::erase_if(list, [&](const AttrType* a) { return !attrsNamed.count(zyndtd::toUpper(a->getName())); });
        }
    }
}

DocumentTypeRef readDefinition(const pugi::xml_document& doc, const std::u16string& defaultName) {
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "tag-check-definition") {
        fail(u"not a tag-check definition (the root element is <" + u16(root.name()) + u">)");
    }
    if (pugi::xml_attribute version = root.attribute("version"); version && std::string(version.value()) != "1") {
        fail(u"unsupported version \"" + u16(version.value()) + u"\"");
    }
    std::u16string name = root.attribute("name") ? u16(root.attribute("name").value()) : defaultName;
    const DocumentType* base = nullptr;
    if (pugi::xml_attribute b = root.attribute("base")) {
        base = zynFindDocumentType(u16(b.value()));
        if (!base) fail(u"unknown base type \"" + u16(b.value()) + u"\"");
    }
    ZynDtdBuilder builder = base ? ZynDtdBuilder(name, *base) : ZynDtdBuilder(name);
    builder.setFamily(readFamily(root, base ? base->getMobileFamily() : DocumentType::MOBILE_NONE));
    builder.setXml(readBool(root, "xml", base && base->isXml()));
    if (pugi::xml_node images = root.child("images")) {
        if (images.attribute("formats")) builder.setImageFormats(tokens(images.attribute("formats").value(), true));
        const DocumentType& now = builder.current();
        // A limit that is not given keeps its current value, so setting max-width alone leaves the
        // height as the base type has it.
        builder.setImageMaxSize(readPixels(images, "max-width", now.getImageMaxWidth()),
                                readPixels(images, "max-height", now.getImageMaxHeight()));
    }
    std::set<std::u16string> named;
    // Elements are applied in document order to the same builder, so a later entry for a name
    // works on the result of the earlier ones.
    for (pugi::xml_node element = root.child("element"); element; element = element.next_sibling("element")) {
        readElement(builder, element, named);
    }
    // Runs last because it needs the full set of names; an element of the base type that no
    // <element> mentioned is dropped.
    if (readBool(root, "restrict", false)) {
        for (ElementType* element : builder.allElements()) {
            if (!named.count(zyndtd::toUpper(element->getName()))) builder.removeElement(element->getName());
        }
    }
    return DocumentTypeRef(builder.finish(false).release());
}

std::u16string lineOf(std::string_view text, std::ptrdiff_t offset) {
    int line = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i) {
        if (text[static_cast<size_t>(i)] == '\n') ++line;
    }
    return zynUtf8ToUtf16(std::to_string(line));
}

std::filesystem::path toPath(const std::u16string& path) { return std::filesystem::path(zynNativePath(path.c_str())); }

}  // namespace

DocumentTypeRef zynReadTagCheckDefinition(std::string_view xml, const std::u16string& defaultName,
                                          std::u16string* error) {
    try {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
        if (!parsed) {
            fail(u"not well-formed XML (line " + lineOf(xml, parsed.offset) + u"): " + u16(parsed.description()));
        }
        DocumentTypeRef type = readDefinition(doc, defaultName);
        if (error) error->clear();
        return type;
    } catch (const DefinitionError& e) {
        if (error) *error = e.message;
    } catch (const std::exception& e) {
        if (error) *error = u"cannot read the definition: " + u16(e.what());
    }
    return DocumentTypeRef();
}

DocumentTypeRef zynLoadTagCheckDefinition(const std::u16string& path, std::u16string* error) {
    try {
        const std::filesystem::path file = toPath(path);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            if (error) *error = u"no definition file " + path;
            return DocumentTypeRef();
        }
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        // A file of exactly 4194304 bytes still passes. The check comes before the buffer is
        // allocated, so an oversized file costs no memory.
        if (ec || size > kMaxFileBytes) {
            if (error) *error = u"the definition file is too large or unreadable: " + path;
            return DocumentTypeRef();
        }
        std::ifstream in(file, std::ios::binary);
        std::string text(static_cast<size_t>(size), '\0');
        if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
            if (error) *error = u"cannot read the definition file " + path;
            return DocumentTypeRef();
        }
        const std::string stem = file.stem().string();
        DocumentTypeRef type = zynReadTagCheckDefinition(text, zynUtf8ToUtf16(stem), error);
        // The reader sets *error on each failure when error is not null, so there is a message to
        // put the path in front of.
        if (!type && error) *error = path + u": " + *error;
        return type;
    } catch (const std::exception& e) {
        if (error) *error = u"cannot read the definition file " + path + u": " + u16(e.what());
        return DocumentTypeRef();
    }
}

// The DOM engineer's loading lives with the document types it makes, so that the toolkit
// itself does not depend on the DOM library.
bool CDOMEngineer::loadTagChkDtd(const CString& path, bool forceReload) {
    // An empty path means no definition at all and counts as success. The plain pointer is cleared
    // before the hold that keeps its type alive is released.
    if (path.IsEmpty()) {
        tagChkDtd_ = nullptr;
        tagChkDtdHold_.reset();
        tagChkDtdPath_.Empty();
        tagChkDtdError_.Empty();
        return true;
    }
    try {
        std::error_code ec;
        const std::filesystem::path file = toPath(path.str());
        const auto written = std::filesystem::last_write_time(file, ec);
        // A failed query is stored as -1, which the test below never accepts as unchanged, so the
        // file is then read again.
        const long long stamp = ec ? -1 : static_cast<long long>(written.time_since_epoch().count());
        const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
        const long long size = ec ? -1 : static_cast<long long>(bytes);
        if (!forceReload && tagChkDtd_ && tagChkDtdHold_ && path == tagChkDtdPath_ && stamp != -1 &&
            stamp == tagChkDtdStamp_ && size == tagChkDtdSize_) {
            return true;
        }
        // Stamp and size were taken before this read, so a file changed during it differs at the
        // next call and is loaded again.
        std::u16string error;
        DocumentTypeRef type = zynLoadTagCheckDefinition(path.str(), &error);
        // On failure only the message changes; the previously loaded type and its path stay in
        // use.
        if (!type) {
            tagChkDtdError_ = CString(error);
            return false;
        }
        auto hold = std::make_shared<DocumentTypeRef>(std::move(type));
        // The pointer moves to the new type before the assignment below lets go of the old one.
        // After that, tagChkDtdHold_ no longer keeps alive a type pointer that a caller fetched
        // earlier.
        tagChkDtd_ = hold->get();
        tagChkDtdHold_ = std::move(hold);
        tagChkDtdPath_ = path;
        tagChkDtdError_.Empty();
        tagChkDtdStamp_ = stamp;
        tagChkDtdSize_ = size;
        return true;
    } catch (const std::exception& e) {
        tagChkDtdError_ = CString(u"cannot read the definition file " + path.str() + u": " + u16(e.what()));
        return false;
    }
}
