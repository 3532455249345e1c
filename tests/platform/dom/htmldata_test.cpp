// The page reader and writer: a page read and written back keeps its bytes, an unreadable
// file gives no document, and a write that cannot be made leaves the page as it was.
#include "platform/dom/ZynHtmlData.h"

#include "platform/files/TempFolder.h"

#include "platform/files/FileRun.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

using zyntest::TempFolder;

// "漢字" in EUC-JP, in a page that declares that charset; lines end with LF.
const std::string kEucKanji = "\xb4\xc1\xbb\xfa";
const std::string kEucPage =
    "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">\n"
    "</head>\n<body>\n<p>" + kEucKanji + "</p>\n</body>\n</html>\n";

TEST(HtmlData, PageReadAndWrittenBackKeepsItsBytes) {
    TempFolder dir;
    const CString page = dir.write("page.html", kEucPage);
    CZynHtmlData data(u"HTML");
    Node* root = data.CreateNodeData(page);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, data.GetDocument());
    EXPECT_EQ(data.GetCharset(), CodeConv::CHARSET_EUC_JP);
    EXPECT_EQ(data.GetNewline(), CodeConv::NEWLINE_LF);
    ASSERT_TRUE(data.WriteNodeData(page, 0, 0));
    EXPECT_TRUE(dir.read("page.html") == kEucPage);

    // Asked for another charset and newline kind, it writes those.
    ASSERT_TRUE(data.WriteNodeData(dir / "utf8.html", CodeConv::CHARSET_UTF8, CodeConv::NEWLINE_CRLF));
    const std::string utf8 = dir.read("utf8.html");
    EXPECT_NE(utf8.find("\xe6\xbc\xa2\xe5\xad\x97"), std::string::npos);
    EXPECT_NE(utf8.find("<html>\r\n"), std::string::npos);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"page.html", "utf8.html"}));
}

TEST(HtmlData, UnreadableFilesGiveNoDocument) {
    TempFolder dir;
    dir.write("sub/x", "");
    CZynHtmlData data;
    ASSERT_NE(data.CreateNodeData(dir.write("a.html", "<p>a</p>")), nullptr);
    EXPECT_EQ(data.CreateNodeData(dir / "missing.html"), nullptr);
    EXPECT_EQ(data.GetRootNode(), nullptr) << "the earlier page was replaced";
    EXPECT_EQ(data.CreateNodeData(dir / "sub"), nullptr);
    EXPECT_FALSE(data.WriteNodeData(dir / "out.html", 0, 0)) << "nothing to write";
    EXPECT_FALSE(dir.entries() != std::vector<std::string>({"a.html", "sub"}));

    // An existing empty file is read: an empty document.
    Node* empty = data.CreateNodeData(dir.write("empty.html", ""));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getFirstChild(), nullptr);
}

TEST(HtmlData, DocumentFromTextIsWrittenInTheDefaultCharset) {
    TempFolder dir;
    const std::u16string text = u"<html>\r\n<body>\r\n<p>\u6f22\u5b57</p>\r\n</body>\r\n</html>\r\n";
    CZynHtmlData data(u"HTML");
    ASSERT_NE(data.CreateNodeDataFromData(text.c_str(), -1, nullptr), nullptr);
    Element* body = data.GetDocument()->getBODYElement();
    ASSERT_NE(body, nullptr);

    // Under a parent, the nodes go into the parent's document and this object owns no new one.
    Node* added = data.CreateNodeDataFromData(u"<b>x</b>", 8, body);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getOwnerDocument(), data.GetDocument());

    ASSERT_TRUE(data.WriteNodeData(dir / "t.html", 0, 0));
    const std::string written = dir.read("t.html");
    EXPECT_NE(written.find("\x8a\xbf\x8e\x9a"), std::string::npos) << "Shift_JIS expected";
    EXPECT_NE(written.find("<b>x</b>"), std::string::npos);
    EXPECT_NE(written.find("\r\n"), std::string::npos);
    EXPECT_EQ(data.CreateNodeDataFromData(nullptr, 0, nullptr), nullptr);
}

TEST(HtmlData, FailedWritesLeaveTheFileAsItWas) {
    TempFolder dir;
    const CString page = dir.write("page.html", kEucPage);
    dir.write("folder.html/x", "");
    CZynHtmlData data;
    ASSERT_NE(data.CreateNodeData(page), nullptr);
    Element* body = data.GetDocument()->getBODYElement();
    ASSERT_NE(body, nullptr);
    body->setAttribute(u"TITLE", u"\U0001F600");  // EUC-JP cannot hold it

    EXPECT_FALSE(data.WriteNodeData(page, 0, 0));
    EXPECT_FALSE(data.WriteNodeData(dir / "none/page.html", CodeConv::CHARSET_UTF8, 0));
    EXPECT_FALSE(data.WriteNodeData(dir / "folder.html", CodeConv::CHARSET_UTF8, 0));
    EXPECT_TRUE(dir.read("page.html") == kEucPage);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"folder.html", "page.html"}));
    EXPECT_TRUE(data.WriteNodeData(page, CodeConv::CHARSET_UTF8, 0)) << "UTF-8 holds it";
}

// The file's inode: a whole-file write puts a new file in place, so a new inode tells that
// the page was written again.
ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The update leaves a page that already holds its bytes alone; a changed page and any page
// in a write run go as a plain write does.
TEST(HtmlData, UpdateLeavesAPageThatHoldsItsBytes) {
    TempFolder dir;
    const CString page = dir.write("page.html", kEucPage);
    CZynHtmlData data;
    ASSERT_NE(data.CreateNodeData(page), nullptr);
    CodeConv conv;
    conv.SetCharset(data.GetCharset());
    conv.SetNewline(data.GetNewline());
    const ino_t before = inodeOf(dir.native("page.html"));
    ASSERT_NE(before, ino_t(0));

    EXPECT_TRUE(zynUpdatePageFile(*data.GetDocument(), page.GetString(), conv));
    EXPECT_EQ(inodeOf(dir.native("page.html")), before) << "same bytes: not written again";
    EXPECT_TRUE(zynWritePageFile(*data.GetDocument(), page.GetString(), conv));
    EXPECT_NE(inodeOf(dir.native("page.html")), before) << "the plain write always writes";

    ZynFileRun run;
    const ino_t beforeRun = inodeOf(dir.native("page.html"));
    {
        ZynFileRunScope scope(run);
        EXPECT_TRUE(zynUpdatePageFile(*data.GetDocument(), page.GetString(), conv));
    }
    ASSERT_TRUE(run.commit());
    EXPECT_NE(inodeOf(dir.native("page.html")), beforeRun) << "a write run takes every page";

    data.GetDocument()->getBODYElement()->setAttribute(u"TITLE", u"t");
    const ino_t unchanged = inodeOf(dir.native("page.html"));
    EXPECT_TRUE(zynUpdatePageFile(*data.GetDocument(), page.GetString(), conv));
    EXPECT_NE(inodeOf(dir.native("page.html")), unchanged);
    EXPECT_NE(dir.read("page.html").find("TITLE=\"t\""), std::string::npos);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"page.html"}));
}

}  // namespace

// A Shift_JIS page writing U+7E8A at two codes (FA 5C and ED 40): its text, attributes and
// comments say the character whichever code it has, and every place is written back at its
// own, after its text is split and a character beside it deleted too.
TEST(HtmlData, EachPlaceOfACharacterWithTwoCodesIsWrittenAtItsOwn) {
    TempFolder dir;
    const std::string page =
        "<html><head><meta charset=\"Shift_JIS\"><title>t</title></head>\n<body><p title=\"\xED\x40\xFA\x5C\">"
        "a\xFA\x5C\xED\x40x\xED\x40</p><!-- \xED\x40 --></body></html>\n";
    const CString path = dir.write("page.html", page);
    CZynHtmlData data(u"HTML");
    ASSERT_NE(data.CreateNodeData(path), nullptr);
    Document* document = data.GetDocument();
    Element* p = nullptr;
    for (Node* n = document; n; n = n->nextInTree(nullptr))
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == EID_P) p = static_cast<Element*>(n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getAttribute(u"title"), u"\u7E8A\u7E8A");
    auto* text = static_cast<Text*>(p->getFirstChild());
    ASSERT_TRUE(text && text->isText());
    EXPECT_EQ(text->getData(), u"a\u7E8A\u7E8Ax\u7E8A");

    ASSERT_NE(text->splitText(2), nullptr);
    ASSERT_TRUE(data.WriteNodeData(path, 0, 0));
    EXPECT_TRUE(dir.read("page.html") == page);
    auto* rest = static_cast<Text*>(text->getNextSibling());
    ASSERT_TRUE(rest && rest->isText());
    EXPECT_EQ(rest->getData(), u"\u7E8Ax\u7E8A");
    ASSERT_TRUE(rest->Delete(1, 1, false));
    ASSERT_TRUE(data.WriteNodeData(path, 0, 0));
    std::string edited = page;
    edited.erase(edited.find("x\xED\x40<"), 1);
    EXPECT_TRUE(dir.read("page.html") == edited);
}
