// Feeds arbitrary bytes to the tag-check definition reader, either as the whole file or as
// the body of a definition with a built-in base (the first byte chooses the base), so that
// the entries themselves are reached. Checks: every input gives either a definition and no
// message, or no definition and a message; reading is repeatable (the same bytes give the
// same definition: nothing of a failed reading is kept); the definition given is whole
// (each element it lists is found by its name, with each attribute it lists); entities
// other than XML's own are never expanded.
#include "FuzzEntry.h"

#include "platform/dom/AttrType.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/ElementType.h"
#include "platform/dom/dtd/TagCheckDefinition.h"

#include <string>
#include <string_view>

namespace {

// A printed form of a definition, to compare two readings.
std::u16string describe(const DocumentType& type) {
    std::u16string out = type.getName() + u"|" + (type.isXml() ? u"x" : u"-") + u"|" +
                         char16_t(u'0' + int(type.getMobileFamily())) + u"|";
    for (const auto& f : type.getAvailableImageFormats()) out += f + u",";
    for (const ElementType* e : type.getElementTypes()) {
        if (type.getElementType(e->getName()) != e) zynFuzzFail("an element of the definition is not found by its name");
        out += u"\n" + e->getName() + (e->isEmpty() ? u"/" : u"") + (e->canContainText() ? u"#" : u"") + u":";
        for (const auto& c : e->getChildNames()) out += c + u" ";
        for (const AttrType* a : e->getAttrTypeList()) {
            if (e->getAttrType(a->getName()) != a) zynFuzzFail("an attribute of the definition is not found by its name");
            out += u" @" + a->getName();
        }
    }
    return out;
}

void check(std::string_view xml) {
    std::u16string error = u"(unset)";
    DocumentTypeRef type = zynReadTagCheckDefinition(xml, u"fuzz", &error);
    if (type ? !error.empty() : error.empty() || error == u"(unset)")
        zynFuzzFail("a reading gave a definition with a message, or no definition without one");
    std::u16string error2;
    DocumentTypeRef again = zynReadTagCheckDefinition(xml, u"fuzz", &error2);
    if (bool(type) != bool(again) || error != error2) zynFuzzFail("a second reading of the same bytes differs");
    if (!type) return;
    const std::u16string described = describe(*type);
    if (described != describe(*again)) zynFuzzFail("a second reading gives another definition");
    if (described.find(u"zyn-entity-secret") != std::u16string::npos) zynFuzzFail("an entity was expanded");
    if (type->isBuiltIn()) zynFuzzFail("a definition read from a file claims to be built in");
}

}  // namespace

ZYN_FUZZ_ENTRY(tag_check)(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536) return 0;
    static const char* const kBases[] = {"", "i-mode", "HTML 4.01 Transitional", "XHTML 1.0 Strict", "iPhone", "HTML"};
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 0x80) {
        check(rest);
    } else {
        std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE tag-check-definition [\n"
                          "<!ENTITY secret \"zyn-entity-secret\">\n<!ENTITY file SYSTEM \"file:///etc/hostname\">]>\n"
                          "<tag-check-definition version=\"1\" name=\"fuzz\" base=\"";
        xml += kBases[data[0] % std::size(kBases)];
        xml += "\">\n";
        xml.append(rest);
        xml += "\n</tag-check-definition>\n";
        check(xml);
    }
    return 0;
}
