// Document types: the built-in HTML, XHTML and mobile types, their element and attribute
// declarations, and tag-check definition files with the DOM engineer that loads them.
#include "platform/dom/DocumentType.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/dtd/DtdBuilder.h"
#include "platform/dom/dtd/DtdTable.h"
#include "platform/dom/dtd/NameCompare.h"
#include "platform/dom/dtd/TagCheckDefinition.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string narrow(std::u16string_view s) { return zynUtf16ToUtf8(s); }

const DocumentType& type(const char16_t* name) {
    const DocumentType* t = zynFindDocumentType(name);
    if (!t) throw std::runtime_error("no built-in type " + narrow(name) + ": " + zyndtd::builtInTypeError(name));
    return *t;
}

std::vector<std::u16string> values(const DocumentType& t, const char16_t* tag, const char16_t* attr) {
    const ElementType* e = t.getElementType(tag);
    const AttrType* a = e ? e->getAttrType(attr) : nullptr;
    return a ? a->getValues() : std::vector<std::u16string>{u"<undeclared>"};
}

std::filesystem::path samplePhone() {
    return zyntest::sourceDir() / "platform/dom/dtd/definitions/sample-phone.eal";
}

// A definition file written for one test and removed after it.
class TempFile {
public:
    explicit TempFile(const std::string& text, const char* name = "definition.eal") {
        dir_ = std::filesystem::temp_directory_path() /
               ("zyn-doctype-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        path_ = dir_ / name;
        write(text);
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
    std::u16string path() const { return zynUtf8ToUtf16(path_.string()); }
    const std::filesystem::path& fsPath() const { return path_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path path_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Built-in types

TEST(BuiltInDocumentTypes, EveryNamedTypeIsMadeAndFoundIgnoringCase) {
    const auto names = zynBuiltInDocumentTypeNames();
    ASSERT_EQ(names.size(), 14u);
    for (const auto& name : names) {
        const DocumentType* t = zynFindDocumentType(name);
        ASSERT_NE(t, nullptr) << zyndtd::builtInTypeError(name);
        EXPECT_EQ(t->getName(), name);
        EXPECT_TRUE(t->isBuiltIn());
        EXPECT_GT(t->getElementTypes().size(), 20u) << narrow(name);
    }
    EXPECT_EQ(zynFindDocumentType(u"xhtml 1.0 transitional"), zynFindDocumentType(u"XHTML 1.0 Transitional"));
    EXPECT_EQ(zynFindDocumentType(u"EZWEB"), &type(u"EZweb"));
    EXPECT_EQ(zynFindDocumentType(u"HTML 5"), nullptr);
    EXPECT_EQ(zynFindDocumentType(u""), nullptr);
}

// Each type's content names only elements it declares, and every attribute is well formed.
TEST(BuiltInDocumentTypes, DeclarationsAreConsistent) {
    for (const auto& name : zynBuiltInDocumentTypeNames()) {
        const DocumentType& t = type(name.c_str());
        for (const ElementType* e : t.getElementTypes()) {
            ASSERT_FALSE(e->getName().empty());
            EXPECT_EQ(t.getElementType(e->getName()), e) << narrow(name) << " " << narrow(e->getName());
            for (const auto& child : e->getChildNames()) {
                EXPECT_NE(t.getElementType(child), nullptr)
                    << narrow(name) << ": " << narrow(e->getName()) << " holds undeclared " << narrow(child);
            }
            if (e->isEmpty()) {
                EXPECT_TRUE(e->getChildNames().empty()) << narrow(e->getName());
            }
            for (const AttrType* a : e->getAttrTypeList()) {
                EXPECT_FALSE(a->getName().empty());
                EXPECT_EQ(e->getAttrType(a->getName()), a);
                EXPECT_FALSE(AttrType::dataTypeName(a->getDataType()).empty());
                if (a->getDataType() == AttrType::TYPE_ENUMERATED || a->isBooleanType()) {
                    EXPECT_FALSE(a->getValues().empty()) << narrow(e->getName()) << " " << narrow(a->getName());
                }
                if (t.isXml()) {
                    EXPECT_EQ(a->getName(), zyndtd::toLower(a->getName()));
                }
            }
            if (t.isXml()) {
                EXPECT_EQ(e->getName(), zyndtd::toLower(e->getName()));
                EXPECT_FALSE(e->isStartTagOmissible() || e->isEndTagOmissible()) << narrow(e->getName());
            }
        }
    }
}

// What each type declares, as the editing commands and checks ask it.
TEST(BuiltInDocumentTypes, ElementsAndAttributesPerType) {
    struct Case {
        const char16_t* type;
        const char16_t* tag;
        const char16_t* attr;  // null: ask for the element only
        bool defined;
    };
    const Case cases[] = {
        {u"HTML 4.01 Strict", u"CENTER", nullptr, false},
        {u"HTML 4.01 Strict", u"FONT", nullptr, false},
        {u"HTML 4.01 Strict", u"FRAMESET", nullptr, false},
        {u"HTML 4.01 Strict", u"IMG", u"ALIGN", false},
        {u"HTML 4.01 Strict", u"BODY", u"BGCOLOR", false},
        {u"HTML 4.01 Strict", u"LINK", u"REL", true},
        {u"HTML 4.01 Transitional", u"CENTER", nullptr, true},
        {u"HTML 4.01 Transitional", u"DIV", u"ALIGN", true},
        {u"HTML 4.01 Transitional", u"TD", u"NOWRAP", true},
        {u"HTML 4.01 Transitional", u"FRAMESET", nullptr, false},
        {u"HTML 4.01 Transitional", u"EMBED", nullptr, false},
        {u"HTML 4.01 Frameset", u"FRAME", u"NORESIZE", true},
        {u"XHTML 1.0 Transitional", u"html", u"xmlns", true},
        {u"XHTML 1.0 Transitional", u"p", u"xml:lang", true},
        {u"XHTML 1.0 Transitional", u"form", u"name", true},
        {u"XHTML 1.0 Strict", u"form", u"name", false},
        {u"XHTML 1.0 Strict", u"a", u"name", true},
        {u"XHTML 1.0 Strict", u"center", nullptr, false},
        {u"HTML", u"EMBED", u"PLUGINSPAGE", true},
        {u"HTML", u"FRAMESET", nullptr, true},
        {u"HTML", u"TABLE", u"BACKGROUND", true},
        {u"HTML", u"ZYN:MOBILE", u"IMG", true},
        {u"XHTML", u"marquee", u"behavior", true},
        {u"i-mode", u"A", u"ACCESSKEY", true},
        {u"i-mode", u"A", u"DIRECTKEY", false},
        {u"i-mode", u"INPUT", u"ISTYLE", true},
        {u"i-mode", u"TABLE", nullptr, false},
        {u"i-mode", u"STYLE", nullptr, false},
        {u"i-mode", u"SCRIPT", nullptr, false},
        {u"i-mode", u"IMG", u"NAME", false},
        {u"J-Sky", u"A", u"DIRECTKEY", true},
        {u"J-Sky", u"A", u"NONUMBER", true},
        {u"J-Sky", u"TABLE", u"BORDER", true},
        {u"EZweb", u"BGSOUND", u"SRC", true},
        {u"EZweb", u"BGSOUND", u"LOOP", true},
        {u"EZweb", u"A", u"ACCESSKEY", true},
        {u"EZweb", u"TBODY", nullptr, false},
        {u"EZweb", u"EMBED", nullptr, false},
        {u"iPhone", u"APPLET", nullptr, false},
        {u"iPhone", u"CENTER", nullptr, true},
        {u"iPad", u"EMBED", nullptr, false},
        {u"mobile web", u"ZYN:MOBILE", u"IMG", true},
        {u"mobile web", u"FONT", u"COLOR", true},
    };
    for (const Case& c : cases) {
        const DocumentType& t = type(c.type);
        const bool got = c.attr ? t.isAttrDefined(c.tag, c.attr) : t.isTagDefined(c.tag);
        EXPECT_EQ(got, c.defined) << narrow(c.type) << " " << narrow(c.tag) << " "
                                  << (c.attr ? narrow(c.attr) : "");
    }
}

TEST(BuiltInDocumentTypes, NamesAreLookedUpIgnoringCaseAndKeepTheirOwn) {
    const DocumentType& html = type(u"HTML 4.01 Transitional");
    const ElementType* table = html.getElementType(u"table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getName(), u"TABLE");
    ASSERT_NE(table->getAttrType(u"Border"), nullptr);
    EXPECT_EQ(table->getAttrType(u"Border")->getName(), u"border");
    EXPECT_EQ(type(u"XHTML 1.0 Strict").getElementType(u"TABLE")->getName(), u"table");
    EXPECT_EQ(html.getElementType(u""), nullptr);
    EXPECT_EQ(table->getAttrType(u""), nullptr);
    EXPECT_EQ(table->getAttrType(u"borde"), nullptr);
    EXPECT_FALSE(html.isAttrDefined(u"NOSUCH", u"ID"));
}

TEST(BuiltInDocumentTypes, ValueListsKeepDeclarationOrder) {
    const DocumentType& loose = type(u"HTML 4.01 Transitional");
    EXPECT_EQ(values(loose, u"DIV", u"ALIGN"), (std::vector<std::u16string>{u"left", u"center", u"right", u"justify"}));
    EXPECT_EQ(values(loose, u"FORM", u"METHOD"), (std::vector<std::u16string>{u"GET", u"POST"}));
    EXPECT_EQ(values(type(u"XHTML 1.0 Transitional"), u"form", u"method"),
              (std::vector<std::u16string>{u"get", u"post"}));
    // One-letter list styles keep their case in XML too.
    EXPECT_EQ(values(type(u"XHTML 1.0 Transitional"), u"ol", u"type"),
              (std::vector<std::u16string>{u"1", u"a", u"A", u"i", u"I"}));
    EXPECT_TRUE(values(loose, u"A", u"HREF").empty());
    const std::vector<std::u16string> keys = {u"0", u"1", u"2", u"3", u"4", u"5", u"6",
                                              u"7", u"8", u"9", u"#", u"*"};
    EXPECT_EQ(values(type(u"i-mode"), u"A", u"ACCESSKEY"), keys);
    EXPECT_EQ(values(type(u"J-Sky"), u"A", u"DIRECTKEY"), keys);
}

TEST(BuiltInDocumentTypes, AttributeValuesAreCheckedAgainstTheirList) {
    const DocumentType& loose = type(u"HTML 4.01 Transitional");
    const DocumentType& imode = type(u"i-mode");
    struct Case {
        const DocumentType* t;
        const char16_t* tag;
        const char16_t* attr;
        const char16_t* value;
        bool allowed;
    };
    const Case cases[] = {
        {&loose, u"DIV", u"ALIGN", u"CENTER", true},  // case ignored
        {&loose, u"DIV", u"ALIGN", u"middle", false},
        {&loose, u"DIV", u"ALIGN", u"", false},
        {&loose, u"TD", u"ALIGN", u"RIGHT", true},
        {&loose, u"A", u"HREF", u"anything at all", true},  // no list: any value
        {&loose, u"A", u"HREF", u"", true},
        {&loose, u"BODY", u"BGCOLOR", u"orange", true},      // colours are free text in HTML
        {&loose, u"P", u"NOSUCH", u"x", false},
        {&imode, u"BODY", u"BGCOLOR", u"#FF00CC", true},
        {&imode, u"BODY", u"BGCOLOR", u"#ff00cc", true},
        {&imode, u"BODY", u"BGCOLOR", u"FF00CC", false},
        {&imode, u"BODY", u"BGCOLOR", u"#F0C", false},
        {&imode, u"BODY", u"BGCOLOR", u"#12zzzz", false},
        {&imode, u"BODY", u"BGCOLOR", u"#0x12ab", false},
        {&imode, u"BODY", u"BGCOLOR", u"Red", true},
        {&imode, u"BODY", u"BGCOLOR", u"orange", false},
        {&imode, u"BODY", u"BGCOLOR", u"_RGB", true},  // the entry is a value as well
        {&imode, u"A", u"ACCESSKEY", u"#", true},
        {&imode, u"A", u"ACCESSKEY", u"10", false},
        {&imode, u"INPUT", u"TYPE", u"file", false},
        {&imode, u"INPUT", u"TYPE", u"hidden", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t->isAttrValueDefined(c.tag, c.attr, c.value), c.allowed)
            << narrow(c.t->getName()) << " " << narrow(c.tag) << " " << narrow(c.attr) << "=" << narrow(c.value);
    }
}

TEST(BuiltInDocumentTypes, AttributeKindsBooleansAndRequiredOnes) {
    const DocumentType& loose = type(u"HTML 4.01 Transitional");
    const AttrType* nowrap = loose.getElementType(u"TD")->getAttrType(u"NOWRAP");
    ASSERT_NE(nowrap, nullptr);
    EXPECT_TRUE(nowrap->isBooleanType());
    EXPECT_EQ(nowrap->getValues(), std::vector<std::u16string>{u"nowrap"});
    const ElementType* img = loose.getElementType(u"IMG");
    EXPECT_EQ(img->getAttrType(u"SRC")->getDataType(), 10);  // URI
    EXPECT_EQ(img->getAttrType(u"LONGDESC")->getDataType(), AttrType::TYPE_URI);
    EXPECT_EQ(img->getAttrType(u"WIDTH")->getDataType(), AttrType::TYPE_LENGTH);
    EXPECT_NE(img->getAttrType(u"ALT")->getDataType(), AttrType::TYPE_URI);
    EXPECT_TRUE(img->getAttrType(u"SRC")->isRequired());
    EXPECT_FALSE(img->getAttrType(u"ALIGN")->isRequired());
    EXPECT_FALSE(img->getAttrType(u"ALIGN")->isBooleanType());
    EXPECT_EQ(loose.getElementType(u"BODY")->getAttrType(u"BACKGROUND")->getDataType(), AttrType::TYPE_URI);
    EXPECT_TRUE(type(u"EZweb").getElementType(u"input")->getAttrType(u"checked")->isBooleanType());
    EXPECT_EQ(AttrType::dataTypeFromName(u"URI"), 10);
    EXPECT_EQ(AttrType::dataTypeFromName(u"nonsense"), -1);
    EXPECT_EQ(AttrType::dataTypeName(AttrType::TYPE_BOOLEAN), u"boolean");
    EXPECT_TRUE(AttrType::dataTypeName(99).empty());
}

TEST(BuiltInDocumentTypes, ContentModels) {
    const DocumentType& loose = type(u"HTML 4.01 Transitional");
    const DocumentType& strict = type(u"HTML 4.01 Strict");
    auto el = [](const DocumentType& t, const char16_t* name) { return t.getElementType(name); };
    EXPECT_TRUE(el(loose, u"TABLE")->canContain(u"TBODY"));
    EXPECT_FALSE(el(loose, u"TABLE")->canContain(u"TR"));
    EXPECT_FALSE(el(loose, u"TABLE")->canContainText());
    EXPECT_TRUE(el(loose, u"TBODY")->canContain(u"tr"));
    EXPECT_TRUE(el(loose, u"P")->canContain(u"B"));
    EXPECT_TRUE(el(loose, u"P")->canContainText());
    EXPECT_FALSE(el(loose, u"P")->canContain(u"DIV"));
    EXPECT_FALSE(el(loose, u"P")->canContain(u"P"));
    EXPECT_TRUE(el(loose, u"BODY")->canContainText());   // loose BODY holds %flow
    EXPECT_FALSE(el(strict, u"BODY")->canContainText());  // strict BODY holds blocks
    EXPECT_FALSE(el(strict, u"BODY")->canContain(u"B"));
    EXPECT_TRUE(el(strict, u"BODY")->canContain(u"INS"));  // inclusion
    EXPECT_TRUE(el(loose, u"BODY")->includes(u"DEL"));
    EXPECT_TRUE(el(loose, u"A")->excludes(u"A"));
    EXPECT_FALSE(el(loose, u"A")->canContain(u"A"));
    EXPECT_TRUE(el(loose, u"FORM")->excludes(u"FORM"));
    EXPECT_TRUE(el(loose, u"PRE")->excludes(u"IMG"));
    EXPECT_TRUE(el(loose, u"BR")->isEmpty());
    EXPECT_FALSE(el(loose, u"BR")->canContain(u"B"));
    EXPECT_TRUE(el(loose, u"SCRIPT")->isRawText());
    EXPECT_TRUE(el(loose, u"SCRIPT")->canContainText());
    EXPECT_FALSE(el(loose, u"SCRIPT")->canContain(u"B"));
    EXPECT_TRUE(el(loose, u"TBODY")->isStartTagOmissible());
    EXPECT_TRUE(el(loose, u"P")->isEndTagOmissible());
    EXPECT_FALSE(el(loose, u"P")->isStartTagOmissible());
    EXPECT_FALSE(el(loose, u"DIV")->isEndTagOmissible());
    EXPECT_TRUE(el(type(u"HTML 4.01 Frameset"), u"HTML")->canContain(u"FRAMESET"));
    EXPECT_FALSE(el(loose, u"HTML")->canContain(u"FRAMESET"));
    // The DOM's own type lets the era's inline extensions stand where text formatting does.
    const DocumentType& html = type(u"HTML");
    EXPECT_TRUE(el(html, u"P")->canContain(u"NOBR"));
    EXPECT_TRUE(el(html, u"TD")->canContain(u"EMBED"));
    EXPECT_TRUE(el(html, u"HEAD")->canContain(u"BGSOUND"));
    EXPECT_TRUE(el(html, u"HTML")->canContain(u"BODY") && el(html, u"HTML")->canContain(u"FRAMESET"));
    // Mobile content is limited to what the target declares.
    EXPECT_TRUE(el(type(u"i-mode"), u"BODY")->canContain(u"MARQUEE"));
    EXPECT_FALSE(el(type(u"i-mode"), u"BODY")->canContain(u"TABLE"));
    EXPECT_TRUE(el(type(u"J-Sky"), u"TABLE")->canContain(u"TR"));
    EXPECT_TRUE(el(type(u"EZweb"), u"table")->canContain(u"tr"));
    EXPECT_EQ(el(type(u"EZweb"), u"html")->getChildNames(), (std::vector<std::u16string>{u"body", u"head"}));
}

TEST(BuiltInDocumentTypes, ElementsByDomKind) {
    const DocumentType& loose = type(u"HTML 4.01 Transitional");
    ASSERT_NE(loose.getDefElementType(EID_TABLE), nullptr);
    EXPECT_EQ(loose.getDefElementType(EID_TABLE)->getName(), u"TABLE");
    EXPECT_EQ(type(u"XHTML 1.0 Strict").getDefElementType(EID_TD)->getName(), u"td");
    EXPECT_EQ(loose.getDefElementType(EID_EMBED), nullptr);
    EXPECT_EQ(loose.getDefElementType(0), nullptr);
    EXPECT_EQ(loose.getDefElementType(-5), nullptr);
    EXPECT_EQ(loose.getDefElementType(100000), nullptr);
    const DocumentType& html = type(u"HTML");
    EXPECT_EQ(html.getDefElementType(EID_ZYN_MOBILE)->getName(), u"ZYN:MOBILE");
    EXPECT_EQ(html.getDefElementType(EID_BGSOUND)->getName(), u"BGSOUND");
    EXPECT_EQ(type(u"EZweb").getDefElementType(EID_BGSOUND)->getName(), u"bgsound");
    EXPECT_TRUE(loose.getDefElementType(EID_TBODY)->canContain(static_cast<int>(EID_TR)));
    EXPECT_FALSE(loose.getDefElementType(EID_TABLE)->canContain(static_cast<int>(EID_TR)));
    EXPECT_FALSE(loose.getDefElementType(EID_TABLE)->canContain(0));
    // Every kind of the element table is declared by the DOM's own type.
    for (int id = 1; id <= EID_LAST; ++id) {
        EXPECT_NE(html.getDefElementType(id), nullptr) << id;
        EXPECT_NE(type(u"XHTML").getDefElementType(id), nullptr) << id;
    }
    EXPECT_TRUE(html.isAttrValueDefined(u"jsp:useBean", u"SCOPE", u"session"));
    EXPECT_EQ(html.getDefElementType(EID_ZYN_FLASH)->getAttrType(u"FILE")->getDataType(), AttrType::TYPE_URI);
    EXPECT_TRUE(html.getDefElementType(EID_SRV_SCRIPTLET)->getAttrTypeList().empty());
}

TEST(BuiltInDocumentTypes, TargetsAndImageProfiles) {
    struct Case {
        const char16_t* name;
        DocumentType::MobileFamily family;
        bool phone;
        bool xml;
        int maxWidth;
        int maxHeight;
        std::vector<std::u16string> formats;
    };
    const Case cases[] = {
        {u"HTML 4.01 Transitional", DocumentType::MOBILE_NONE, false, false, 0, 0, {}},
        {u"XHTML 1.0 Strict", DocumentType::MOBILE_NONE, false, true, 0, 0, {}},
        {u"HTML", DocumentType::MOBILE_NONE, false, false, 0, 0, {}},
        {u"i-mode", DocumentType::MOBILE_I_MODE, true, false, 240, 320, {u"GIF", u"ANIMGIF", u"JPEG"}},
        {u"EZweb", DocumentType::MOBILE_EZWEB, true, true, 240, 320, {u"PNG", u"JPEG", u"GIF"}},
        {u"J-Sky", DocumentType::MOBILE_J_SKY, true, false, 240, 320, {u"PNG", u"JPEG"}},
        {u"iPhone", DocumentType::MOBILE_IPHONE, false, false, 640, 0, {u"GIF", u"ANIMGIF", u"JPEG", u"PNG"}},
        {u"iPad", DocumentType::MOBILE_IPAD, false, false, 1024, 0, {u"GIF", u"ANIMGIF", u"JPEG", u"PNG"}},
        {u"mobile web", DocumentType::MOBILE_WEB, false, false, 0, 0, {u"GIF", u"ANIMGIF", u"JPEG", u"PNG"}},
    };
    for (const Case& c : cases) {
        const DocumentType& t = type(c.name);
        EXPECT_EQ(t.getMobileFamily(), c.family) << narrow(c.name);
        EXPECT_EQ(t.isMobilePhone(), c.phone) << narrow(c.name);
        EXPECT_EQ(t.isXml(), c.xml) << narrow(c.name);
        EXPECT_EQ(t.getImageMaxWidth(), c.maxWidth) << narrow(c.name);
        EXPECT_EQ(t.getImageMaxHeight(), c.maxHeight) << narrow(c.name);
        EXPECT_EQ(t.getAvailableImageFormats(), c.formats) << narrow(c.name);
    }
    EXPECT_TRUE(type(u"i-mode").isIMode());
    EXPECT_TRUE(type(u"EZweb").isEzweb());
    EXPECT_TRUE(type(u"J-Sky").isJSky());
    EXPECT_TRUE(type(u"iPhone").isIPhone());
    EXPECT_TRUE(type(u"iPad").isIPad());
    EXPECT_TRUE(type(u"mobile web").isMobileWeb());
}

TEST(BuiltInDocumentTypes, FoundByPublicIdentifier) {
    EXPECT_EQ(zynFindDocumentTypeByPublicId(u"-//W3C//DTD HTML 4.01 Transitional//EN"), &type(u"HTML 4.01 Transitional"));
    EXPECT_EQ(zynFindDocumentTypeByPublicId(u"-//w3c//dtd html 4.01//en"), &type(u"HTML 4.01 Strict"));
    EXPECT_EQ(zynFindDocumentTypeByPublicId(u"-//W3C//DTD XHTML 1.0 Frameset//EN"), &type(u"XHTML 1.0 Frameset"));
    EXPECT_EQ(type(u"XHTML 1.0 Strict").getSystemId(), u"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd");
    EXPECT_EQ(zynFindDocumentTypeByPublicId(u"-//W3C//DTD HTML 3.2 Final//EN"), nullptr);
    EXPECT_EQ(zynFindDocumentTypeByPublicId(u""), nullptr);
}

// Every built-in type's identifier finds the first type made with it (the smartphone types
// share HTML 4.01 Transitional's), whatever types were made before.
TEST(BuiltInDocumentTypes, EachPublicIdentifierFindsTheFirstTypeWithIt) {
    std::vector<const DocumentType*> types;
    for (const std::u16string& name : zynBuiltInDocumentTypeNames()) types.push_back(&type(name.c_str()));
    for (const DocumentType* t : types) {
        if (t->getPublicId().empty()) continue;
        const DocumentType* first = nullptr;
        for (const DocumentType* u : types)
            if (!first && zyndtd::equalsNoCase(u->getPublicId(), t->getPublicId())) first = u;
        EXPECT_EQ(zynFindDocumentTypeByPublicId(t->getPublicId()), first) << narrow(t->getName());
    }
}

TEST(BuiltInDocumentTypes, ReferencesNeverDeleteThem) {
    DocumentType* t = zynFindDocumentType(u"i-mode");
    {
        DocumentTypeRef a(t);
        DocumentTypeRef b = a;
    }
    t->releaseRef();
    t->releaseRef();
    EXPECT_EQ(zynFindDocumentType(u"i-mode"), t);
    EXPECT_TRUE(t->isTagDefined(u"A"));
}

// ---------------------------------------------------------------------------------------
// Tag-check definition files

TEST(TagCheckDefinitions, TheSampleRestrictsAndExtendsItsBase) {
    ZYN_REQUIRE_TESTDATA(samplePhone());
    std::u16string error;
    DocumentTypeRef phone = zynLoadTagCheckDefinition(zynUtf8ToUtf16(samplePhone().string()), &error);
    ASSERT_TRUE(phone) << narrow(error);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(phone->getName(), u"Sample phone");
    EXPECT_FALSE(phone->isBuiltIn());
    EXPECT_TRUE(phone->isIMode());  // the base's family
    EXPECT_EQ(phone->getAvailableImageFormats(), (std::vector<std::u16string>{u"GIF", u"PNG"}));
    EXPECT_EQ(phone->getImageMaxWidth(), 176);
    EXPECT_EQ(phone->getImageMaxHeight(), 0);
    // Removed and added elements.
    EXPECT_FALSE(phone->isTagDefined(u"MARQUEE"));
    EXPECT_FALSE(phone->isTagDefined(u"BLINK"));
    EXPECT_TRUE(phone->isAttrValueDefined(u"TABLE", u"ALIGN", u"Center"));
    EXPECT_FALSE(phone->isAttrValueDefined(u"TABLE", u"ALIGN", u"justify"));
    EXPECT_EQ(phone->getElementType(u"TABLE")->getAttrType(u"BORDER")->getDataType(), AttrType::TYPE_NUMBER);
    EXPECT_TRUE(phone->getElementType(u"TABLE")->canContain(u"TR"));
    EXPECT_TRUE(phone->getElementType(u"TD")->canContainText());
    EXPECT_TRUE(phone->getElementType(u"TD")->getAttrType(u"NOWRAP")->isBooleanType());
    EXPECT_TRUE(phone->isAttrValueDefined(u"TD", u"BGCOLOR", u"#00ff00"));
    EXPECT_FALSE(phone->isAttrValueDefined(u"TD", u"BGCOLOR", u"red"));
    EXPECT_TRUE(phone->getElementType(u"ZYN:NOTE")->getAttrType(u"LABEL")->isRequired());
    // BODY keeps only the attributes the entry names; BGCOLOR keeps the base's declaration.
    const ElementType* body = phone->getElementType(u"BODY");
    EXPECT_EQ(body->getAttrTypeList().size(), 2u);
    EXPECT_FALSE(phone->isAttrDefined(u"BODY", u"LINK"));
    EXPECT_TRUE(phone->isAttrValueDefined(u"BODY", u"BGCOLOR", u"red"));
    EXPECT_FALSE(phone->isAttrValueDefined(u"BODY", u"TEXT", u"red"));
    EXPECT_TRUE(body->canContain(u"TABLE"));
    EXPECT_FALSE(body->canContain(u"MARQUEE"));
    // A's access keys replaced, two attributes removed, the rest kept.
    EXPECT_EQ(values(*phone, u"A", u"ACCESSKEY"), (std::vector<std::u16string>{u"1", u"2", u"3"}));
    EXPECT_FALSE(phone->isAttrDefined(u"A", u"CTI"));
    EXPECT_FALSE(phone->isAttrDefined(u"A", u"IJAM"));
    EXPECT_TRUE(phone->isAttrDefined(u"A", u"HREF"));
    // The built-in base is untouched.
    const DocumentType& imode = type(u"i-mode");
    EXPECT_TRUE(imode.isTagDefined(u"MARQUEE"));
    EXPECT_FALSE(imode.isTagDefined(u"TABLE"));
    EXPECT_EQ(values(imode, u"A", u"ACCESSKEY").size(), 12u);
}

TEST(TagCheckDefinitions, RootOptions) {
    std::u16string error;
    DocumentTypeRef t = zynReadTagCheckDefinition(
        R"(<tag-check-definition base="HTML 4.01 Transitional" family="mobile-web" xml="true" restrict="true">
             <element name="P B"/><element name="br" empty="true"/>
           </tag-check-definition>)",
        u"fallback", &error);
    ASSERT_TRUE(t) << narrow(error);
    EXPECT_EQ(t->getName(), u"fallback");
    EXPECT_TRUE(t->isMobileWeb());
    EXPECT_TRUE(t->isXml());
    EXPECT_EQ(t->getElementTypes().size(), 3u);
    EXPECT_TRUE(t->getElementType(u"P")->canContain(u"B"));   // content kept, limited to the type
    EXPECT_FALSE(t->getElementType(u"P")->canContain(u"I"));
    EXPECT_TRUE(t->getElementType(u"BR")->isEmpty());
    EXPECT_TRUE(t->isAttrDefined(u"P", u"ALIGN"));              // attributes kept

    DocumentTypeRef empty = zynReadTagCheckDefinition("<tag-check-definition/>", u"none", &error);
    ASSERT_TRUE(empty) << narrow(error);
    EXPECT_TRUE(empty->getElementTypes().empty());
    EXPECT_EQ(empty->getMobileFamily(), DocumentType::MOBILE_NONE);
    EXPECT_FALSE(empty->isTagDefined(u"P"));
}

TEST(TagCheckDefinitions, BadDefinitionsFailWithAReason) {
    struct Case {
        const char* text;
        const char* reason;  // a piece of the message
    };
    const Case cases[] = {
        {"", "well-formed"},
        {"<tag-check-definition>", "well-formed"},
        {"<other/>", "root element"},
        {"<tag-check-definition version='2'/>", "version"},
        {"<tag-check-definition base='HTML 9'/>", "base"},
        {"<tag-check-definition family='pager'/>", "family"},
        {"<tag-check-definition xml='maybe'/>", "true or false"},
        {"<tag-check-definition><images max-width='-1'/></tag-check-definition>", "pixels"},
        {"<tag-check-definition><images max-height='12px'/></tag-check-definition>", "pixels"},
        {"<tag-check-definition><images max-width='99999999999999999999'/></tag-check-definition>", "pixels"},
        {"<tag-check-definition><element/></tag-check-definition>", "without a name"},
        {"<tag-check-definition><element name='  '/></tag-check-definition>", "without a name"},
        {"<tag-check-definition><element name='P'><attr/></element></tag-check-definition>", "without a name"},
        {"<tag-check-definition><element name='P'><attr name='X' type='money'/></element></tag-check-definition>",
         "attribute type"},
        {"<tag-check-definition><element name='P' remove='perhaps'/></tag-check-definition>", "true or false"},
    };
    for (const Case& c : cases) {
        std::u16string error;
        DocumentTypeRef t = zynReadTagCheckDefinition(c.text, u"x", &error);
        EXPECT_FALSE(t) << c.text;
        EXPECT_NE(narrow(error).find(c.reason), std::string::npos) << c.text << " -> " << narrow(error);
    }
}

TEST(TagCheckDefinitions, FilesThatCannotBeRead) {
    std::u16string error;
    EXPECT_FALSE(zynLoadTagCheckDefinition(u"/nonexistent/zyn/phone.eal", &error));
    EXPECT_NE(narrow(error).find("no definition file"), std::string::npos);
    TempFile file("<tag-check-definition base='i-mode'><element name='P' remove='true'/></tag-check-definition>");
    EXPECT_FALSE(zynLoadTagCheckDefinition(zynUtf8ToUtf16(file.fsPath().parent_path().string()), &error));
    // Too large to be a definition.
    file.write(std::string(5 * 1024 * 1024, ' '));
    EXPECT_FALSE(zynLoadTagCheckDefinition(file.path(), &error));
    EXPECT_NE(narrow(error).find("too large"), std::string::npos);
    // Not well formed: the message names the file and the line.
    file.write("<tag-check-definition>\n<element name='P'>\n</tag-check-definition>");
    EXPECT_FALSE(zynLoadTagCheckDefinition(file.path(), &error));
    EXPECT_NE(narrow(error).find("definition.eal"), std::string::npos) << narrow(error);
    EXPECT_NE(narrow(error).find("line 3"), std::string::npos) << narrow(error);
}

TEST(TagCheckDefinitions, FileNameGivesTheDefaultNameAndUtf16BomIsRead) {
    TempFile file("", "ケータイ.eal");
    // The same definition in UTF-16 with a byte-order mark.
    const std::u16string text = u"\uFEFF<tag-check-definition base='J-Sky'/>";
    file.write(std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    std::u16string error;
    DocumentTypeRef t = zynLoadTagCheckDefinition(file.path(), &error);
    ASSERT_TRUE(t) << narrow(error);
    EXPECT_EQ(t->getName(), u"ケータイ");
    EXPECT_TRUE(t->isJSky());
}

TEST(TagCheckDefinitions, ALoadedTypeLivesWhileReferenced) {
    std::u16string error;
    DocumentTypeRef t = zynReadTagCheckDefinition(
        "<tag-check-definition base='EZweb'><element name='marquee'><attr name='loop'/></element>"
        "</tag-check-definition>", u"x", &error);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getRefCount(), 1);
    // A type made from a counted (not built-in) base copies the base's declarations, so it
    // outlives the base.
    ZynDtdBuilder builder(u"copy", *t);
    const AttrType* loop = t->getElementType(u"marquee")->getAttrType(u"loop");
    t = DocumentTypeRef();
    DocumentTypeRef copy(builder.finish(false).release());
    const AttrType* copied = copy->getElementType(u"marquee")->getAttrType(u"loop");
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, loop);
    EXPECT_EQ(copied->getName(), u"loop");
    EXPECT_TRUE(copy->isEzweb());
}

// ---------------------------------------------------------------------------------------
// The DOM engineer's tag-check document type

class DomEngineerTagCheck : public ::testing::Test {
protected:
    CDOMEngineer& engineer = CDOMEngineer::install();
};

TEST_F(DomEngineerTagCheck, LoadsAndClearsTheDefinition) {
    TempFile file("<tag-check-definition base='i-mode' name='Phone A'/>");
    EXPECT_EQ(engineer.getTagChkDtd(), nullptr);
    ASSERT_TRUE(engineer.loadTagChkDtd(file.path(), false)) << narrow(engineer.getTagChkDtdError().str());
    ASSERT_NE(engineer.getTagChkDtd(), nullptr);
    EXPECT_EQ(engineer.getTagChkDtd()->getName(), u"Phone A");
    EXPECT_EQ(engineer.getTagChkDtdPath(), CString(file.path()));
    // An empty path leaves no document type.
    EXPECT_TRUE(engineer.loadTagChkDtd(u"", false));
    EXPECT_EQ(engineer.getTagChkDtd(), nullptr);
    EXPECT_TRUE(engineer.getTagChkDtdPath().IsEmpty());
}

TEST_F(DomEngineerTagCheck, ABadFileLeavesTheCurrentDefinition) {
    TempFile good("<tag-check-definition base='EZweb' name='Good'/>", "good.eal");
    TempFile bad("<tag-check-definition base='nothing'/>", "bad.eal");
    ASSERT_TRUE(engineer.loadTagChkDtd(good.path(), false));
    DocumentType* current = engineer.getTagChkDtd();
    EXPECT_FALSE(engineer.loadTagChkDtd(bad.path(), false));
    EXPECT_NE(engineer.getTagChkDtdError().Find(u"base"), -1);
    EXPECT_EQ(engineer.getTagChkDtd(), current);
    EXPECT_EQ(engineer.getTagChkDtdPath(), CString(good.path()));
    EXPECT_TRUE(engineer.getTagChkDtd()->isEzweb());
    EXPECT_FALSE(engineer.loadTagChkDtd(u"/nonexistent/x.eal", true));
    EXPECT_EQ(engineer.getTagChkDtd(), current);
    // A later success clears the message.
    ASSERT_TRUE(engineer.loadTagChkDtd(good.path(), true));
    EXPECT_TRUE(engineer.getTagChkDtdError().IsEmpty());
}

TEST_F(DomEngineerTagCheck, AnUnchangedFileIsNotReadAgainUnlessForced) {
    TempFile file("<tag-check-definition base='i-mode' name='One'/>");
    ASSERT_TRUE(engineer.loadTagChkDtd(file.path(), false));
    DocumentTypeRef first(engineer.getTagChkDtd());
    ASSERT_TRUE(engineer.loadTagChkDtd(file.path(), false));
    EXPECT_EQ(engineer.getTagChkDtd(), first.get());
    ASSERT_TRUE(engineer.loadTagChkDtd(file.path(), true));
    EXPECT_NE(engineer.getTagChkDtd(), first.get());
    // A changed file is read again (its size differs, whatever the clock's resolution).
    file.write("<tag-check-definition base='i-mode' name='Two, changed'/>");
    ASSERT_TRUE(engineer.loadTagChkDtd(file.path(), false));
    EXPECT_EQ(engineer.getTagChkDtd()->getName(), u"Two, changed");
    // The first one lives on as long as this test holds it.
    EXPECT_EQ(first->getName(), u"One");
    EXPECT_EQ(first->getRefCount(), 1);
}

TEST_F(DomEngineerTagCheck, SetTakesBuiltInTypesAndDropsTheLoadedOne) {
    TempFile file("<tag-check-definition base='i-mode'/>");
    ASSERT_TRUE(engineer.loadTagChkDtd(file.path(), false));
    DocumentTypeRef loaded(engineer.getTagChkDtd());
    EXPECT_EQ(loaded->getRefCount(), 2);
    engineer.setTagChkDtd(engineer.getTagChkDtd());  // the same one: nothing changes
    EXPECT_EQ(loaded->getRefCount(), 2);
    EXPECT_FALSE(engineer.getTagChkDtdPath().IsEmpty());
    engineer.setTagChkDtd(zynFindDocumentType(u"J-Sky"));
    EXPECT_EQ(loaded->getRefCount(), 1);
    EXPECT_TRUE(engineer.getTagChkDtd()->isJSky());
    EXPECT_TRUE(engineer.getTagChkDtdPath().IsEmpty());
    engineer.setTagChkDtd(nullptr);
    EXPECT_EQ(engineer.getTagChkDtd(), nullptr);
}

TEST_F(DomEngineerTagCheck, ResettingTheProcessReleasesTheDefinition) {
    TempFile file("<tag-check-definition base='i-mode'/>");
    ASSERT_TRUE(engineer.loadTagChkDtd(file.path(), false));
    DocumentTypeRef held(engineer.getTagChkDtd());
    ZynProcessState::resetAll();
    EXPECT_EQ(CDOMEngineer::getInstance(), nullptr);
    EXPECT_EQ(held->getRefCount(), 1);  // only this test's reference is left
}
