// Image-title parts: inserting one at the caret with its image fitted, reading its XML path
// and box back, finding the DIVs, turning one back into a plain DIV, and bringing the
// template's scripts into a page and out again.
#include "page_features/DomUtIPTitle.h"

#include "editing/DomUtil.h"
#include "platform/dom/ZynHtmlData.h"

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
        // Inline scripts are listed by their text behind a marker. One list then shows the order
        // of both kinds and which copy of a script has survived.
        out.push_back(src.empty() ? "inline:" + u8(e->getCDATA()) : src);
    }
    return out;
}

std::vector<std::string> ids(const CTypedPtrArray<CPtrArray, Element*>& list) {
    std::vector<std::string> out;
    // The tests compare IDs instead of pointers, so a wrong or misplaced element is named in the
    // message.
    for (Element* e : list) out.push_back(u8(e->getAttribute(u"id")));
    return out;
}

// A scratch folder removed at the end of the test.
class ScratchFolder {
public:
    // The process ID in the name keeps test runs that go on at the same time apart.
    explicit ScratchFolder(const std::string& name)
        : path_(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        // An earlier run that broke off may have left a folder of this name, and a file in it
        // could be mistaken for part of the page.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The form with an error code doesn't throw, which matters in a destructor: a folder that
        // can't be removed must not end the test program.
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name, const std::string& content) const {
        const fs::path p = path_ / name;
        // Binary mode keeps the bytes as given. The stream is a temporary and is closed at the end
        // of this statement, so the content is on disk before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    // The slash at the end is needed because callers put a file name right behind the path, or set
    // it as the product folder.
    std::string path() const { return path_.string() + "/"; }

private:
    fs::path path_;
};

// The installed template of the product's own data.
class IPTitleScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The template is taken from the source tree, so these tests run against the files of the
        // product and not against a copy made for them.
        data_ = (zyntest::sourceDir() / "page_features" / "data").string() + "/";
        // Without the template the script calls just return false, and the tests that expect false
        // would pass for the wrong reason. A failure here keeps the test body from running.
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
    // The page lies in another folder than the template. The script can only be matched by its
    // full file address.
    DomUtIPTitle title(doc.get(), u"/somewhere/page.html");
    EXPECT_TRUE(title.deleteScript(nullptr));
    EXPECT_EQ(scriptSources(doc.get()), (std::vector<std::string>{"other.js"}));
    // Nothing left to remove.
    EXPECT_FALSE(title.deleteScript(nullptr));
}

TEST_F(IPTitleScriptTest, RemovesACopyOfTheScriptBesideThePage) {
    ScratchFolder site("zyn_iptitle_page");
    std::ifstream in(data_ + "zyniptitle.js", std::ios::binary);
    // The extra parentheses around the first iterator are needed. Without them the compiler would
    // read the line as the declaration of a function named script.
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    site.file("zyniptitle.js", script);
    site.file("other.js", "var other = 1;\n");
    // Both addresses are relative and are resolved against the folder of the page's path, so that
    // path has to point into the scratch folder. The copy there has the same content as the
    // template's script; other.js differs in name and content.
    DocPtr doc = page("<script src=\"other.js\"></script><script src=\"zyniptitle.js\"></script>", "");
    DomUtIPTitle title(doc.get(), cs(site.path() + "page.html"));
    EXPECT_TRUE(title.deleteScript(nullptr));
    EXPECT_EQ(scriptSources(doc.get()), (std::vector<std::string>{"other.js"}));
}

TEST_F(IPTitleScriptTest, LeavesThePageAloneWhenNoScriptMatchesOrTheTemplateIsMissing) {
    DocPtr doc = page("<script src=\"http://cdn.example/zyniptitle.js\"></script>", "");
    const std::string before = zyntest::source(doc.get());
    // The same file name at a web address is not enough for a match, as the template refers to its
    // script as a local file.
    EXPECT_FALSE(DomUtIPTitle(doc.get(), u"/somewhere/page.html").deleteScript(nullptr));
    EXPECT_EQ(zyntest::source(doc.get()), before);

    CVykCommon::setProductFolder(DomUtIPTitle::kTemplateFolder, u"/nonexistent/zyn/folder/");
    DocPtr withScript = page("<script src=\"file://" + data_ + "zyniptitle.js\"></script>", "");
    // The page refers to the right file, but the list of scripts to remove comes from the
    // template. With the template out of reach nothing can be matched, and the script stays.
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
    // This test doesn't use the fixture, so it has to set the folder itself. The setting stays in
    // force after the test, which is why the fixture sets it anew each time.
    CVykCommon::setProductFolder(DomUtIPTitle::kTemplateFolder, cs(folder.path()));
    DocPtr doc = page("<script>FUNCTION ZYNIPTITLE(p, i) {}</script>"
                      "<script>function zyniptitle(p, i) {}</script>"
                      "<script src=\"HTTP://CDN.EXAMPLE/title.js\"></script>"
                      "<script src=\"http://cdn.example/title.js\"></script>",
                      "");
    // One call handles all scripts of the template: here it removes one inline script and one with
    // an address.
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
    // The name has to begin with ZYNTITLE in upper case, so ZYNTITLE2 counts and zyntitle does
    // not. The P has the right name but is no DIV. The null put in before must be gone, as the
    // array is emptied first.
    EXPECT_EQ(DomUtIPTitle::getIPTitleDivElement(doc.get(), out, nullptr), 2);
    EXPECT_EQ(ids(out), (std::vector<std::string>{"a", "b"}));

    Element* a = doc->getElementByID(u"a");
    // The element given as the root is part of the search: "a" is found along with "b" inside it.
    EXPECT_EQ(DomUtIPTitle::getIPTitleDivElement(doc.get(), out, a), 2);
    EXPECT_EQ(ids(out), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(DomUtIPTitle::getIPTitleDivElement(doc.get(), out, doc->getElementByID(u"d")), 0);
    EXPECT_EQ(DomUtIPTitle::getIPTitleDivElement(nullptr, out, a), 0);
    // The array was empty already after the search under "d", and the call without a document
    // leaves it so.
    EXPECT_TRUE(out.IsEmpty());
}

TEST(IPTitleReset, ClearsNameAndSizeOfATitleInNormalFlowOnly) {
    DocPtr doc = page("", "<div id=\"flow\" name=\"ZYNTITLE\" style=\"width: 300px; height: 200px; color: red\"></div>"
                          "<div id=\"abs\" name=\"ZYNTITLE\" style=\"position: absolute; width: 300px; height: 200px\"></div>"
                          "<div id=\"plain\" style=\"width: 10px\"></div>");
    CCSSDataManager css(doc.get(), u"/p.html");
    DomUtIPTitle title(doc.get(), u"/p.html");
    // The lambda looks the element up again at each call, so it always gives the style as it
    // stands after the reset.
    auto style = [&](const char16_t* id) { return u8(doc->getElementByID(id)->getAttribute(u"style")); };

    // The result is false although the DIV is changed, and it is false in the other calls of this
    // test too. What the reset did can be told only from the element.
    EXPECT_FALSE(title.resetIPTitle(doc->getElementByID(u"flow"), &css));
    EXPECT_FALSE(doc->getElementByID(u"flow")->hasAttribute(u"name"));
    // Only the width and height that the title brought are taken out; other declarations of the
    // same style stay.
    EXPECT_EQ(style(u"flow"), "color: red");

    EXPECT_FALSE(title.resetIPTitle(doc->getElementByID(u"abs"), &css));
    EXPECT_FALSE(doc->getElementByID(u"abs")->hasAttribute(u"name"));
    // A positioned title loses its name but keeps its size. Taking the size away would change the
    // box of a DIV placed freely on the page.
    EXPECT_EQ(style(u"abs"), "position: absolute; width: 300px; height: 200px");

    EXPECT_FALSE(title.resetIPTitle(doc->getElementByID(u"plain"), &css));
    // A DIV that isn't a title is left as it is, its width included.
    EXPECT_EQ(style(u"plain"), "width: 10px");
    EXPECT_FALSE(title.resetIPTitle(nullptr, &css));

    CTypedPtrArray<CPtrArray, Element*> out;
    // With the names gone neither DIV is found as a title any more, which is what makes them plain
    // DIVs again.
    EXPECT_EQ(DomUtIPTitle::getIPTitleDivElement(doc.get(), out, nullptr), 0);
}

TEST(IPTitleReset, WithoutACssManagerTheSizeStays) {
    DocPtr doc = page("", "<div id=\"t\" name=\"ZYNTITLE\" style=\"width: 300px; height: 200px\"></div>");
    Element* div = doc->getElementByID(u"t");
    // The size is removed by way of the CSS manager, so passing null leaves the style alone. The
    // name is cleared without it.
    EXPECT_FALSE(DomUtIPTitle(doc.get(), u"/p.html").resetIPTitle(div, nullptr));
    EXPECT_FALSE(div->hasAttribute(u"name"));
    EXPECT_EQ(u8(div->getAttribute(u"style")), "width: 300px; height: 200px");
}

}  // namespace

// ---- Inserting titles ------------------------------------------------------------------------

namespace {

// A page with the caret in its only paragraph, and the title inserted there.
struct Inserted {
    DocPtr doc;
    // Points into doc and is null when nothing was inserted, so a test checks it before reading
    // attributes.
    Element* div = nullptr;
};

Inserted insertTitle(const CString& link, const CString& target, const CString& xmlPath, int boxW, int boxH,
                     int imgW, int imgH) {
    Inserted out;
    out.doc = page("", "<p id=\"p\">text</p>");
    Node* text = out.doc->getElementByID(u"p")->getFirstChild();
    // The caret is set between "te" and "xt", inside the text node. It is kept with the document
    // and not with the temporary DomUtil, because the insertion below finds it through another
    // object.
    DomUtil(out.doc.get()).setLayoutCursor(text, 2);
    out.div = DomUtIPTitle(out.doc.get(), u"/site/page.html")
                  .insertHtml(link, target, u"title.gif", xmlPath, boxW, boxH, imgW, imgH);
    return out;
}

Element* imgOf(Element* div) {
    // The search goes through all levels, so it finds the image directly in the DIV as well as
    // inside a link.
    auto list = div->getElementsByTagName(u"img");
    return list.empty() ? nullptr : static_cast<Element*>(list.item(0));
}

}  // namespace

TEST(IPTitleInsert, TheImageIsFittedIntoTheBox) {
    struct Case {
        const char* name;
        // The image's own size. The box is 300 by 200 in each case.
        int w, h;
        const char* width;
        const char* height;
        // The margins stand in the order top, right, bottom, left and fill what the image leaves
        // free. For 200 by 100 the rest is 100 each way, so 50 on each side. 600 by 200 is halved
        // to 300 by 100, which leaves 50 above and below. 300 by 600 shrinks to a third, 100 by
        // 200, with 100 at each side. For 301 by 200 the height is 200 * 300 / 301 = 199.3, cut to
        // 199, and the one spare pixel goes to the bottom.
        const char* margin;
    } cases[] = {
        {"smaller", 200, 100, "200", "100", "margin:50px 50px 50px 50px;"},
        {"wider", 600, 200, "300", "100", "margin:50px 0px 50px 0px;"},
        {"taller", 300, 600, "100", "200", "margin:0px 100px 0px 100px;"},
        {"one pixel wider", 301, 200, "300", "199", "margin:0px 0px 1px 0px;"},
        {"the box's size", 300, 200, "300", "200", "margin: 0px;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inserted t = insertTitle(u"", u"", u"t.xml", 300, 200, c.w, c.h);
        ASSERT_NE(t.div, nullptr);
        // The DIV always gets the size of the box, whatever the image measures.
        EXPECT_EQ(u8(t.div->getAttribute(u"style")), "width: 300px; height: 200px;");
        EXPECT_EQ(u8(t.div->getAttribute(u"name")), "ZYNTITLE");
        Element* img = imgOf(t.div);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->getParentNode(), t.div);  // no link: no A
        EXPECT_EQ(u8(img->getAttribute(u"width")), c.width);
        EXPECT_EQ(u8(img->getAttribute(u"height")), c.height);
        EXPECT_EQ(u8(img->getAttribute(u"style")), c.margin);
        EXPECT_EQ(u8(img->getAttribute(u"alt")), "");
        // An empty text is also what an absent attribute gives, so the check before this one can't
        // show that alt was written.
        EXPECT_TRUE(img->hasAttribute(u"alt"));
        EXPECT_EQ(u8(img->getAttribute(u"border")), "0");
        // The XML path is stored nowhere else in this markup than in the load handler, and
        // getXMLPath reads it back from there. The form of this call is therefore fixed for both
        // sides.
        EXPECT_EQ(u8(img->getAttribute(u"onload")), "zyniptitle('t.xml', this)");
        EXPECT_EQ(t.div->getOwnerDocument(), t.doc.get());
        // The DIV must stand in the page's tree. Belonging to the document isn't enough, since an
        // element that was only created does so too.
        EXPECT_NE(t.div->getParentNode(), nullptr);
    }
}

TEST(IPTitleInsert, LinksTargetsAndEmptyBoxes) {
    Inserted linked = insertTitle(u"", u"_blank", u"t.xml", 300, 200, 300, 200);
    ASSERT_NE(linked.div, nullptr);
    Element* a = static_cast<Element*>(linked.div->getFirstChild());
    ASSERT_TRUE(a && a->getElementID() == EID_A);
    // A target alone is enough for a link. It has no address to lead to, so "#" takes the place of
    // the href.
    EXPECT_EQ(u8(a->getAttribute(u"href")), "#");
    EXPECT_EQ(u8(a->getAttribute(u"target")), "_blank");
    EXPECT_EQ(imgOf(linked.div)->getParentNode(), a);

    Inserted plainLink = insertTitle(u"next.html", u"", u"t.xml", 300, 200, 300, 200);
    Element* a2 = static_cast<Element*>(plainLink.div->getFirstChild());
    EXPECT_EQ(u8(a2->getAttribute(u"href")), "next.html");
    // An empty target writes no attribute at all, unlike the empty alt text.
    EXPECT_FALSE(a2->hasAttribute(u"target"));

    // No box: the style is there and empty; the image keeps its size.
    Inserted empty = insertTitle(u"", u"", u"t.xml", 0, 0, 40, 30);
    ASSERT_NE(empty.div, nullptr);
    EXPECT_TRUE(empty.div->hasAttribute(u"style"));
    EXPECT_EQ(u8(empty.div->getAttribute(u"style")), "");
    // With a box of 0 by 0 there is nothing to fit into, so the width of 40 is written as it was
    // given.
    EXPECT_EQ(u8(imgOf(empty.div)->getAttribute(u"width")), "40");

    EXPECT_EQ(DomUtIPTitle(nullptr, u"/p.html").insertHtml(u"", u"", u"a.gif", u"t.xml", 1, 1, 1, 1), nullptr);
}

TEST(IPTitleInsert, TheXmlPathComesBackExactly) {
    // The path sits in a quoted script string inside an HTML attribute. Quotes of both kinds and
    // backslashes must therefore be escaped on the way in and restored on the way out. The
    // Japanese names check the same for text outside ASCII.
    for (const char16_t* path : {u"title.xml", u"C:\\titles\\a'b.xml", u"/日本語/タイトル.xml", u"a\"b\\'c"}) {
        SCOPED_TRACE(CString(path).toUtf8());
        Inserted t = insertTitle(u"", u"", path, 300, 200, 300, 200);
        ASSERT_NE(t.div, nullptr);
        DomUtIPTitle title(t.doc.get(), u"/site/page.html");
        EXPECT_EQ(title.getXMLPath(t.div), CString(path));
        // Through the page's source and back.
        DocPtr again = parseDoc(zyntest::source(t.doc.get()));
        CTypedPtrArray<CPtrArray, Element*> list;
        ASSERT_EQ(DomUtIPTitle::getIPTitleDivElement(again.get(), list, nullptr), 1);
        EXPECT_EQ(DomUtIPTitle(again.get(), u"/p.html").getXMLPath(list[0]), CString(path));
    }
    // Handlers of another shape give nothing, short ones included.
    for (const char* handler : {"zyniptitle", "zyniptitle(')", "zyniptitle('', this)", "zyniptitle(\"a.xml\", this)",
                                "zyniptitle('a.xml', this);", "other('a.xml', this)", "zyniptitle('a'b', this)"}) {
        SCOPED_TRACE(handler);
        DocPtr doc = page("", "<div name=\"ZYNTITLE\" id=\"d\"><img id=\"i\" src=\"a.gif\"></div>");
        // The handler is set through the document and not written into the markup, because one of
        // the texts contains double quotes that would need escaping there. Only the exact form
        // that the insertion writes is accepted: a semicolon at the end or a bare quote within the
        // path is enough to give an empty result.
        doc->getElementByID(u"i")->setAttribute(u"onload", CString::fromUtf8(handler).str());
        EXPECT_TRUE(DomUtIPTitle(doc.get(), u"/p.html").getXMLPath(doc->getElementByID(u"d")).IsEmpty());
    }
}

TEST(IPTitleInsert, TheSizeOfATitleDiv) {
    DocPtr doc = page("", "<div id=\"d\" name=\"ZYNTITLE\" style=\"width: 300px; height: 200px\"></div>");
    CCSSDataManager css(doc.get(), u"/site/a.html");
    DomUtIPTitle title(doc.get(), u"/site/a.html");
    // No real size is -1, so the value shows later whether an output was written at all.
    int width = -1, height = -1;
    EXPECT_TRUE(title.getIPTitleDivSize(doc->getElementByID(u"d"), &css, width, height));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
    width = height = -1;
    EXPECT_FALSE(title.getIPTitleDivSize(doc->getElementByID(u"d"), nullptr, width, height));
    // The size is worked out through the CSS manager. Without it the call fails and leaves both
    // outputs untouched, so a caller can keep defaults in them.
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
}

TEST(IPTitleInsert, TheCaretsTitleDiv) {
    DocPtr doc = page("", "<div id=\"t\" name=\"ZYNTITLE\"><div id=\"inner\"><p id=\"p\">x</p></div></div>"
                          "<div id=\"plain\"><p id=\"q\">y</p></div>");
    DomUtil(doc.get()).setLayoutCursor(doc->getElementByID(u"p")->getFirstChild(), 0);
    // The search climbs from the caret through all enclosing elements. The nearest DIV, "inner",
    // is no title and must not end it.
    EXPECT_EQ(DomUtIPTitle::getIPTitleDiv(doc.get()), doc->getElementByID(u"t"));
    DomUtil(doc.get()).setLayoutCursor(doc->getElementByID(u"q")->getFirstChild(), 0);
    // The second caret is in a DIV that has no title around it. The title elsewhere in the page
    // isn't taken instead.
    EXPECT_EQ(DomUtIPTitle::getIPTitleDiv(doc.get()), nullptr);
    EXPECT_EQ(DomUtIPTitle::getIPTitleDiv(nullptr), nullptr);
}

TEST_F(IPTitleScriptTest, BringsTheTemplatesScriptsInOnce) {
    DocPtr doc = page("<script src=\"other.js\"></script>", "");
    DomUtIPTitle title(doc.get(), u"/somewhere/page.html");
    EXPECT_TRUE(title.modifyScript(nullptr));
    // The new script goes behind those of the page and refers to the installed file by its full
    // address, since the page lies elsewhere.
    EXPECT_EQ(scriptSources(doc.get()),
              (std::vector<std::string>{"other.js", "file://" + data_ + "zyniptitle.js"}));
    // The script is recognised as present, so false here means that no change was needed. A caller
    // can't tell that apart from a missing template by the result alone.
    EXPECT_FALSE(title.modifyScript(nullptr));
    EXPECT_EQ(scriptSources(doc.get()).size(), 2u);
    // And out again.
    EXPECT_TRUE(title.deleteScript(nullptr));
    EXPECT_EQ(scriptSources(doc.get()), (std::vector<std::string>{"other.js"}));

    // A copy of the script beside the page is referenced in its place.
    ScratchFolder site("zyn_iptitle_modify");
    std::ifstream in(data_ + "zyniptitle.js", std::ios::binary);
    site.file("zyniptitle.js", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    DocPtr beside = page("", "");
    EXPECT_TRUE(DomUtIPTitle(beside.get(), cs(site.path() + "page.html")).modifyScript(nullptr));
    // The file beside the page wins over the installed one, so a page that has its own copy
    // doesn't depend on the product folder.
    EXPECT_EQ(scriptSources(beside.get()), (std::vector<std::string>{"file://" + site.path() + "zyniptitle.js"}));

    // Without the template nothing changes.
    CVykCommon::setProductFolder(DomUtIPTitle::kTemplateFolder, u"/nonexistent/zyn/folder/");
    DocPtr none = page("", "");
    // The source is taken after the folder is changed and before the call, so the comparison
    // covers just what modifyScript does.
    const std::string before = zyntest::source(none.get());
    EXPECT_FALSE(DomUtIPTitle(none.get(), u"/p.html").modifyScript(nullptr));
    EXPECT_EQ(zyntest::source(none.get()), before);
}

TEST_F(IPTitleScriptTest, TheTemplatesAreHandedOut) {
    // No document is needed, because the templates are read from the product folder and not from a
    // page.
    DomUtIPTitle title(nullptr, u"/p.html");
    for (CZynHtmlData* data : {title.getBaseHTMLData(), title.getBasePreviewHTMLData()}) {
        ASSERT_NE(data, nullptr);
        EXPECT_NE(data->GetRootNode(), nullptr);
        // The caller owns each template it gets. The nodes are released first and then the object
        // that holds them.
        data->DestroyNodeData();
        delete data;
    }
    CVykCommon::setProductFolder(DomUtIPTitle::kTemplateFolder, u"/nonexistent/zyn/folder/");
    // The same object gives null once the folder is changed, so the folder is looked up at each
    // call and not remembered from the first one.
    EXPECT_EQ(title.getBaseHTMLData(), nullptr);
    EXPECT_EQ(title.getBasePreviewHTMLData(), nullptr);
}

TEST(IPTitleInsert, NothingInsertedLeavesNothingBehind) {
    DocPtr doc = page("", "<p id=\"p\">text</p>");
    const std::string before = zyntest::source(doc.get());
    // No caret is set in this page, which is what sets it apart from insertTitle. The insertion
    // has no place to go to and returns null, and the page must not keep any part of a title.
    Element* div = DomUtIPTitle(doc.get(), u"/site/page.html").insertHtml(u"", u"", u"t.gif", u"t.xml", 300, 200, 300, 200);
    EXPECT_EQ(div, nullptr) << zyntest::source(doc.get());
    EXPECT_EQ(zyntest::source(doc.get()), before);
}

// The browser check iptitle_onload_check.html runs these titles' load handlers: each DIV
// there must be the markup the library writes.
TEST(IPTitleInsert, TheBrowserCheckHoldsTheTitlesAsWritten) {
    const fs::path check = zyntest::sourceDir() / "tests" / "browser" / "iptitle_onload_check.html";
    std::ifstream in(check, std::ios::binary);
    // A check page that is missing stops the test at once; otherwise each path would fail later
    // with a misleading message.
    ASSERT_TRUE(in) << check;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The image is held in the address itself, so the check page needs no image file beside it.
    // The text must be the same as in that page, as it is part of the compared markup.
    const CString gif = u"data:image/gif;base64,R0lGODlhAQABAAAAACH5BAEAAAAALAAAAAABAAEAAAI=";
    // These paths add the characters that HTML treats specially, and real line breaks. The last
    // one has a line feed, a carriage return, and then a backslash followed by the letter n, which
    // must not be turned into a line feed.
    for (const char16_t* path : {u"C:\\titles\\a'b\".xml", u"/日本語/タイトル&<>.xml", u"a\nb\r\\n"}) {
        SCOPED_TRACE(CString(path).toUtf8());
        DocPtr doc = page("", "<p id=\"p\">text</p>");
        DomUtil(doc.get()).setLayoutCursor(doc->getElementByID(u"p")->getFirstChild(), 2);
        Element* div = DomUtIPTitle(doc.get(), u"/site/page.html").insertHtml(u"", u"", gif, path, 300, 200, 300, 200);
        ASSERT_NE(div, nullptr);
        // The DIV is searched for as exact text. A change in the order of attributes, in the
        // escaping or in the style that insertHtml writes makes this fail until the check page
        // holds the new markup.
        EXPECT_NE(text.find(zyntest::source(div)), std::string::npos) << zyntest::source(div);
    }
}
