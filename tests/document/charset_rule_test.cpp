// One rule from bytes to saved file: a page declaring its charset in each way the library
// reads (a byte-order mark, the Content-Type META, the META CHARSET, the XML declaration;
// alone and together, agreeing and not, in each charset) is opened in the charset it
// declares, dressed naming that charset, and saved by the library's save with its
// declarations and bytes intact; a page that declares nothing gets a declaration once
// non-ASCII text goes into it.
#include "load_fixture.h"

#include "document/CharsetDeclaration.h"
#include "document/PageSave.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeList.h"

namespace load_test {
namespace {

const char* const kXhtmlDoctype =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n";

std::string contentTypeMeta(const std::string& name) {
    return "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + name + "\" />";
}
std::string charsetMeta(const std::string& name) { return "<meta charset=\"" + name + "\" />"; }
std::string xmlDeclaration(const std::string& name) { return "<?xml version=\"1.0\" encoding=\"" + name + "\"?>\n"; }

// A page with its declarations: `prolog` before the DOCTYPE, `metas` in the HEAD.
std::string page(const std::string& prolog, const std::string& metas, const std::string& body) {
    return prolog + kXhtmlDoctype + "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>" + metas +
           "<title>t</title></head>\n<body><p>" + body + "</p></body></html>\n";
}

// The first text node of the tree whose text is `text`.
Text* textHolding(Node* node, const std::u16string& text) {
    for (; node; node = node->getNextSibling()) {
        if (node->getNodeType() == Node::TEXT_NODE && static_cast<Text*>(node)->data() == text)
            return static_cast<Text*>(node);
        if (Text* found = textHolding(node->getFirstChild(), text)) return found;
    }
    return nullptr;
}

class CharsetRule : public LoadTest {
protected:
    void SetUp() override {
        LoadTest::SetUp();
        // Ill-formed bytes kept as read, as the command-line host reads pages.
        CodeConv::SetKeepIllFormedBytes(true);
        hostDocument();
        host.dress = true;
    }
    void TearDown() override {
        CodeConv::SetKeepIllFormedBytes(false);
        LoadTest::TearDown();
    }

    // Saves the open page through the library's save; the bytes written, empty on failure.
    std::string save(int charset, zyndoc::PageSaveResult& result) {
        zyndoc::PageSaveRequest request;
        request.document = doc();
        request.toolbox = host.getDomUtil();
        request.path = CString::fromUtf8((tempFolder() / "saved.html").string());
        request.charset = charset;
        request.pageCharset = host.charset;
        request.readCharset = host.charset;
        request.charsetInBytes = util.getLoadCharsetInBytes();
        std::filesystem::remove(tempFolder() / "saved.html");
        if (!zyndoc::savePage(request, result)) return std::string();
        return readFile(tempFolder() / "saved.html");
    }
};

TEST_F(CharsetRule, EachDeclarationIsReadDressedAndSavedAsThePageHasIt) {
    const std::string latin = "St\xE9phane \xA9 2024";
    const std::string sjis = encode("日本の四季", CodeConv::CHARSET_SHIFT_JIS);
    const std::string euc = encode("日本の四季", CodeConv::CHARSET_EUC_JP);
    const std::string utf8 = "日本の四季";
    const std::string gb = encode("中文网页的内容", CodeConv::CHARSET_GB18030);
    const std::string jis = encode("日本の四季", CodeConv::CHARSET_ISO2022JP);
    const struct Row {
        const char* name;
        std::string bytes;
        int charset;                       // read in
        ZynDeclaredCharset::Source source; // the declaration that counts
        const char* declared;              // the name the page gives
    } rows[] = {
        {"XML declaration alone, Latin-1", page(xmlDeclaration("ISO-8859-1"), "", latin), CodeConv::CHARSET_WINDOWS1252,
         ZynDeclaredCharset::XML_DECLARATION, "ISO-8859-1"},
        {"Content-Type META alone, Latin-1", page("", contentTypeMeta("ISO-8859-1"), latin), CodeConv::CHARSET_WINDOWS1252,
         ZynDeclaredCharset::CONTENT_TYPE_META, "ISO-8859-1"},
        {"META CHARSET alone, Latin-1", page("", charsetMeta("windows-1252"), latin), CodeConv::CHARSET_WINDOWS1252,
         ZynDeclaredCharset::CHARSET_META, "windows-1252"},
        {"XML declaration and META agreeing", page(xmlDeclaration("ISO-8859-1"), contentTypeMeta("ISO-8859-1"), latin),
         CodeConv::CHARSET_WINDOWS1252, ZynDeclaredCharset::CONTENT_TYPE_META, "ISO-8859-1"},
        {"XML declaration EUC-JP, META Shift_JIS over Shift_JIS bytes",
         page(xmlDeclaration("EUC-JP"), contentTypeMeta("Shift_JIS"), sjis), CodeConv::CHARSET_SHIFT_JIS,
         ZynDeclaredCharset::CONTENT_TYPE_META, "Shift_JIS"},
        {"XML declaration alone, EUC-JP", page(xmlDeclaration("EUC-JP"), "", euc), CodeConv::CHARSET_EUC_JP,
         ZynDeclaredCharset::XML_DECLARATION, "EUC-JP"},
        {"XML declaration alone, GB18030", page(xmlDeclaration("GB18030"), "", gb), CodeConv::CHARSET_GB18030,
         ZynDeclaredCharset::XML_DECLARATION, "GB18030"},
        {"META CHARSET alone, ISO-2022-JP", page("", charsetMeta("iso-2022-jp"), jis), CodeConv::CHARSET_ISO2022JP,
         ZynDeclaredCharset::CHARSET_META, "iso-2022-jp"},
        {"XML declaration without an encoding, UTF-8", page("<?xml version=\"1.0\"?>\n", "", utf8), CodeConv::CHARSET_UTF8,
         ZynDeclaredCharset::XML_DECLARATION, "UTF-8"},
        {"byte-order mark before a META", "\xEF\xBB\xBF" + page("", contentTypeMeta("UTF-8"), utf8), CodeConv::CHARSET_UTF8,
         ZynDeclaredCharset::BYTE_ORDER_MARK, "UTF-8"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.newlines.clear();
        ASSERT_TRUE(loadBytes(r.bytes));
        // Open: the declared charset, and the declaration that named it.
        EXPECT_EQ(host.charset, r.charset);
        const ZynDeclaredCharset& declared = util.getLoadDeclarations();
        EXPECT_EQ(declared.source(), r.source);
        EXPECT_EQ(declared.charset(), r.charset);
        EXPECT_EQ(CString(declared.name()).toUtf8(), r.declared);

        // Dress: the load's dressing named the page's own charset in the page's own words.
        const std::string dressed = source();
        if (r.source == ZynDeclaredCharset::XML_DECLARATION && r.bytes.find("encoding=") != std::string::npos) {
            EXPECT_NE(dressed.find(std::string("encoding=\"") + r.declared + "\""), std::string::npos) << dressed;
        }
        if (r.charset != CodeConv::CHARSET_SHIFT_JIS) {
            EXPECT_EQ(dressed.find("Shift_JIS"), std::string::npos) << "the system's default named: " << dressed;
        }

        // Save: in its own charset the page's bytes come back as they were written.
        zyndoc::PageSaveResult result;
        const std::string saved = save(0, result);
        EXPECT_EQ(result.failure, zyndoc::PageSaveResult::SAVED);
        EXPECT_EQ(result.charset, r.charset);
        EXPECT_TRUE(result.declarations.empty()) << "no declaration is rewritten in the page's own charset";
        const std::string body = r.bytes.substr(r.bytes.find("<p>"), r.bytes.find("</p>") - r.bytes.find("<p>"));
        EXPECT_NE(saved.find(body), std::string::npos) << saved;
    }
}

TEST_F(CharsetRule, SavedInAnotherCharsetEveryDeclarationNamesIt) {
    ASSERT_TRUE(loadBytes(page(xmlDeclaration("ISO-8859-1"), contentTypeMeta("ISO-8859-1") + charsetMeta("latin1"),
                               "St\xE9phane")));
    zyndoc::PageSaveResult result;
    const std::string saved = save(CodeConv::CHARSET_UTF8, result);
    ASSERT_EQ(result.failure, zyndoc::PageSaveResult::SAVED);
    EXPECT_EQ(result.declarations.size(), 3u);
    EXPECT_NE(saved.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("charset=UTF-8\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<meta charset=\"UTF-8\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("St\xC3\xA9phane"), std::string::npos) << saved;
}

TEST_F(CharsetRule, AnUndeclaredPageGetsADeclarationOnceNonAsciiTextGoesIn) {
    const std::string plain = "<html><head><title>t</title></head><body><p>hello</p></body></html>";
    ASSERT_TRUE(loadBytes(plain));
    EXPECT_EQ(host.charset, CodeConv::GetDefaultCharset());
    EXPECT_FALSE(util.getLoadDeclarations().any());
    zyndoc::PageSaveResult result;
    // Written back as it was, ASCII: nothing to declare.
    EXPECT_EQ(save(0, result), plain);
    ASSERT_EQ(result.failure, zyndoc::PageSaveResult::SAVED);
    EXPECT_TRUE(result.declarations.empty());

    // Japanese typed into it: saved with a Content-Type META naming the bytes' charset.
    Text* hello = textHolding(doc(), u"hello");
    ASSERT_NE(hello, nullptr);
    hello->setData(u"日本語");
    const std::string saved = save(0, result);
    ASSERT_EQ(result.failure, zyndoc::PageSaveResult::SAVED);
    ASSERT_EQ(result.declarations.size(), 1u);
    EXPECT_TRUE(result.declarations[0].undeclared);
    EXPECT_NE(saved.find("CONTENT=\"text/html; charset=Shift_JIS\">"), std::string::npos) << saved;
    EXPECT_NE(saved.find(encode("日本語", CodeConv::CHARSET_SHIFT_JIS)), std::string::npos);

    // An XHTML page gets an XML declaration too, its XML readers' default being UTF-8 (here
    // from a host that does not dress the HEAD on loading, which would have made one).
    host.dress = false;
    ASSERT_TRUE(loadBytes(page("", "", "hello")));
    hello = textHolding(doc(), u"hello");
    ASSERT_NE(hello, nullptr);
    hello->setData(u"日本語");
    const std::string xhtml = save(0, result);
    EXPECT_EQ(xhtml.rfind("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n", 0), 0u) << xhtml;
    EXPECT_NE(xhtml.find("charset=Shift_JIS"), std::string::npos) << xhtml;
}

// What the load tells every host about the bytes, and the save's one rule on it: a page left
// declaring nothing declares the charset written unless its bytes told that charset alone.
TEST_F(CharsetRule, ASaveDeclaresTheCharsetItWritesWhenTheBytesCannotTellIt) {
    const std::string japanese = encode("今日は東京で会議があります。", CodeConv::CHARSET_SHIFT_JIS);
    const struct Row {
        const char* name;
        std::string bytes;
        bool inBytes;  // the bytes alone tell the charset read
        bool guessed;  // nothing told it
        bool declares; // a save without the page's declarations declares the charset written
    } rows[] = {
        {"undeclared Shift_JIS text", page("", "", japanese), true, false, false},
        {"undeclared ASCII", page("", "", "hello"), false, true, false},
        {"Latin-1 declared by the XML declaration alone", page(xmlDeclaration("ISO-8859-1"), "", "St\xE9phane"), false,
         false, true},
        {"Shift_JIS declared by a META", page("", contentTypeMeta("Shift_JIS"), japanese), false, false, true},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + page("", "", "caf\xC3\xA9"), true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(loadBytes(r.bytes));
        EXPECT_EQ(util.getLoadCharsetInBytes(), r.inBytes);
        EXPECT_EQ(util.getLoadCharsetGuessed(), r.guessed);
        // Whatever declared the charset goes (a DOCTYPE change takes the XML declaration).
        CQelDocUtilCoreUtil().removePI(doc());
        NodeList metas = doc()->getFamilyElementsByID(EID_META);
        std::vector<Node*> gone;
        for (int i = 0; i < metas.getLength(); ++i) gone.push_back(metas.item(i));
        for (Node* meta : gone) doc()->deleteNodes(meta);
        ASSERT_FALSE(zyndoc::pageDeclarations(doc(), *host.getDomUtil()).any());
        zyndoc::PageSaveResult result;
        const std::string saved = save(0, result);
        ASSERT_EQ(result.failure, zyndoc::PageSaveResult::SAVED);
        EXPECT_EQ(saved.find("charset=") != std::string::npos, r.declares) << saved;
    }
}

// A page declaring a charset the library does not read: ASCII is read as US-ASCII and written
// back with its declaration as written; anything else is refused.
TEST_F(CharsetRule, ACharsetWithoutACodeIsReadAsAsciiOrNotAtAll) {
    const std::string ascii = page("", contentTypeMeta("EUC-KR"), "hello");
    ASSERT_TRUE(loadBytes(ascii));
    EXPECT_EQ(host.charset, CodeConv::CHARSET_ASCII);
    EXPECT_TRUE(util.getLoadDeclarations().unread());
    EXPECT_EQ(source().find("Shift_JIS"), std::string::npos) << source();
    zyndoc::PageSaveResult result;
    const std::string saved = save(0, result);
    EXPECT_NE(saved.find("charset=EUC-KR"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("US-ASCII"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Shift_JIS"), std::string::npos) << saved;
    EXPECT_TRUE(result.declarations.empty());
    Text* hello = textHolding(doc(), u"hello");
    ASSERT_NE(hello, nullptr);
    hello->setData(u"h\u00e9llo");
    EXPECT_EQ(save(0, result), std::string());
    EXPECT_EQ(result.failure, zyndoc::PageSaveResult::UNMAPPABLE);

    EXPECT_FALSE(loadBytes(page("", contentTypeMeta("EUC-KR"),
                                "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4 \xC7\xD1\xB1\xB9\xBE\xEE")));
}

}  // namespace
}  // namespace load_test
