// Image-title parts: finding the DIVs, turning one back into a plain DIV and taking the
// template's scripts out of a page.
#include "page_features/DomUtIPTitle.h"

#include "platform/common/VykCommon.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using zyntest::DocPtr;
using zyntest::parseDoc;
using zyntest::u8;

namespace fs = std::filesystem;

CString cs(const std::string& utf8) { return CString::fromUtf8(utf8); }

DocPtr page(const std::string& head, const std::string& body) {
    return parseDoc("<html><head><title>t</title>" + head + "</head><body>" + body + "</body></html>");
}

std::vector<std::string> scriptSources(Document* doc) {
    std::vector<std::string> out;
    for (Node* n : doc->getFamilyElementsByID(EID_SCRIPT)) {
        auto* e = static_cast<Element*>(n);
        std::string src = u8(e->getAttribute(u"src"));
        out.push_back(src.empty() ? "inline:" + u8(e->getCDATA()) : src);
    }
    return out;
}

std::vector<std::string> ids(const CTypedPtrArray<CPtrArray, Element*>& list) {
    std::vector<std::string> out;
    for (Element* e : list) out.push_back(u8(e->getAttribute(u"id")));
    return out;
}

// A scratch folder removed at the end of the test.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name, const std::string& content) const {
        const fs::path p = path_ / name;
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    std::string path() const { return path_.string() + "/"; }

private:
    fs::path path_;
};

// The installed template of the product's own data.
class IPTitleScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = (zyntest::sourceDir() / "page_features" / "data").string() + "/";
        ASSERT_TRUE(fs::exists(data_ + "iptitle.html"));
        CVykCommon::setProductFolder(DomUtIPTitle::kTemplateFolder, cs(data_));
    }
    std::string data_;
};

TEST_F(IPTitleScriptTest, RemovesTheScriptThatReferencesTheTemplateFile) {
    const std::string url = "file://" + data_ + "zyniptitle.js";
    DocPtr doc = page("<script type=\"text/javascript\" src=\"other.js\"></script>"
                      "<script type=\"text/javascript\" src=\"" + url + "\"></script>",
                      "<div name=\"ZYNTITLE\"><img src=\"t.gif\"></div>");
    DomUtIPTitle title(doc.get(), u"/somewhere/page.html");
    EXPECT_TRUE(title.deleteScript(nullptr));
    EXPECT_EQ(scriptSources(doc.get()), (std::vector<std::string>{"other.js"}));
    // Nothing left to remove.
    EXPECT_FALSE(title.deleteScript(nullptr));
}

TEST_F(IPTitleScriptTest, RemovesACopyOfTheScriptBesideThePage) {
    ScratchFolder site("zyn_iptitle_page");
    std::ifstream in(data_ + "zyniptitle.js", std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    site.file("zyniptitle.js", script);
    site.file("other.js", "var other = 1;\n");
    DocPtr doc = page("<script src=\"other.js\"></script><script src=\"zyniptitle.js\"></script>", "");
    DomUtIPTitle title(doc.get(), cs(site.path() + "page.html"));
    EXPECT_TRUE(title.deleteScript(nullptr));
    EXPECT_EQ(scriptSources(doc.get()), (std::vector<std::string>{"other.js"}));
}

TEST_F(IPTitleScriptTest, LeavesThePageAloneWhenNoScriptMatchesOrTheTemplateIsMissing) {
    DocPtr doc = page("<script src=\"http://cdn.example/zyniptitle.js\"></script>", "");
    const std::string before = zyntest::source(doc.get());
    EXPECT_FALSE(DomUtIPTitle(doc.get(), u"/somewhere/page.html").deleteScript(nullptr));
    EXPECT_EQ(zyntest::source(doc.get()), before);

    CVykCommon::setProductFolder(DomUtIPTitle::kTemplateFolder, u"/nonexistent/zyn/folder/");
    DocPtr withScript = page("<script src=\"file://" + data_ + "zyniptitle.js\"></script>", "");
    EXPECT_FALSE(DomUtIPTitle(withScript.get(), u"/p.html").deleteScript(nullptr));
    EXPECT_EQ(scriptSources(withScript.get()).size(), 1u);
    EXPECT_FALSE(DomUtIPTitle(nullptr, u"/p.html").deleteScript(nullptr));
}

TEST(IPTitleScript, InlineTemplateScriptsAndHttpSourcesAreMatchedToo) {
    ScratchFolder folder("zyn_iptitle_template");
    folder.file("iptitle.html",
                "<html><head><script type=\"text/javascript\">function zyniptitle(p, i) {}</script>"
                "<script type=\"text/javascript\" src=\"http://cdn.example/title.js\"></script>"
                "</head><body></body></html>");
    CVykCommon::setProductFolder(DomUtIPTitle::kTemplateFolder, cs(folder.path()));
    DocPtr doc = page("<script>FUNCTION ZYNIPTITLE(p, i) {}</script>"
                      "<script>function zyniptitle(p, i) {}</script>"
                      "<script src=\"HTTP://CDN.EXAMPLE/title.js\"></script>"
                      "<script src=\"http://cdn.example/title.js\"></script>",
                      "");
    EXPECT_TRUE(DomUtIPTitle(doc.get(), u"/p.html").deleteScript(nullptr));
    // The first of each: text compared without case, addresses by their canonical form.
    EXPECT_EQ(scriptSources(doc.get()),
              (std::vector<std::string>{"inline:function zyniptitle(p, i) {}", "http://cdn.example/title.js"}));
}

TEST(IPTitleDivs, CollectsTheTitleDivsOfThePageOrUnderAnElement) {
    DocPtr doc = page("", "<div id=\"a\" name=\"ZYNTITLE\"><div id=\"b\" name=\"ZYNTITLE2\"></div>"
                          "<div id=\"c\" name=\"zyntitle\"></div></div>"
                          "<div id=\"d\"></div><p id=\"e\" name=\"ZYNTITLE\">x</p>");
    CTypedPtrArray<CPtrArray, Element*> out;
    out.Add(nullptr);
    EXPECT_EQ(DomUtIPTitle::getIPTitleDivElement(doc.get(), out, nullptr), 2);
    EXPECT_EQ(ids(out), (std::vector<std::string>{"a", "b"}));

    Element* a = doc->getElementByID(u"a");
    EXPECT_EQ(DomUtIPTitle::getIPTitleDivElement(doc.get(), out, a), 2);
    EXPECT_EQ(ids(out), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(DomUtIPTitle::getIPTitleDivElement(doc.get(), out, doc->getElementByID(u"d")), 0);
    EXPECT_EQ(DomUtIPTitle::getIPTitleDivElement(nullptr, out, a), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(IPTitleReset, ClearsNameAndSizeOfATitleInNormalFlowOnly) {
    DocPtr doc = page("", "<div id=\"flow\" name=\"ZYNTITLE\" style=\"width: 300px; height: 200px; color: red\"></div>"
                          "<div id=\"abs\" name=\"ZYNTITLE\" style=\"position: absolute; width: 300px; height: 200px\"></div>"
                          "<div id=\"plain\" style=\"width: 10px\"></div>");
    CCSSDataManager css(doc.get(), u"/p.html");
    DomUtIPTitle title(doc.get(), u"/p.html");
    auto style = [&](const char16_t* id) { return u8(doc->getElementByID(id)->getAttribute(u"style")); };

    EXPECT_FALSE(title.resetIPTitle(doc->getElementByID(u"flow"), &css));
    EXPECT_FALSE(doc->getElementByID(u"flow")->hasAttribute(u"name"));
    EXPECT_EQ(style(u"flow"), "color: red");

    EXPECT_FALSE(title.resetIPTitle(doc->getElementByID(u"abs"), &css));
    EXPECT_FALSE(doc->getElementByID(u"abs")->hasAttribute(u"name"));
    EXPECT_EQ(style(u"abs"), "position: absolute; width: 300px; height: 200px");

    EXPECT_FALSE(title.resetIPTitle(doc->getElementByID(u"plain"), &css));
    EXPECT_EQ(style(u"plain"), "width: 10px");
    EXPECT_FALSE(title.resetIPTitle(nullptr, &css));

    CTypedPtrArray<CPtrArray, Element*> out;
    EXPECT_EQ(DomUtIPTitle::getIPTitleDivElement(doc.get(), out, nullptr), 0);
}

TEST(IPTitleReset, WithoutACssManagerTheSizeStays) {
    DocPtr doc = page("", "<div id=\"t\" name=\"ZYNTITLE\" style=\"width: 300px; height: 200px\"></div>");
    Element* div = doc->getElementByID(u"t");
    EXPECT_FALSE(DomUtIPTitle(doc.get(), u"/p.html").resetIPTitle(div, nullptr));
    EXPECT_FALSE(div->hasAttribute(u"name"));
    EXPECT_EQ(u8(div->getAttribute(u"style")), "width: 300px; height: 200px");
}

}  // namespace
