// The script library's XML data files kept as DOM documents: reading (nothing outside the
// file is pulled in), the child and text look-ups, paths against the file's folder, and the
// writer (declaration, heading comment, escaping, whole-or-nothing).
#include "platform/scriptdata/CZynScrXmlData.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

using zyntest::TempFolder;

TEST(ScrXmlData, ReadsOnlyWhatTheFileHolds) {
    TempFolder dir;
    // The file really exists, so the entity below could be resolved; a missing file would make the
    // check pass for the wrong reason.
    dir.write("secret.txt", "SECRET");
    struct Case {
        const char* name;
        std::string text;
        bool root;
    } cases[] = {
        {"missing file", "", false},
        {"not well-formed", "<csslayout><theme></csslayout>", false},
        {"no element", "<?xml version=\"1.0\"?>", false},
        {"outside entity not expanded",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + dir.native("secret.txt") +
             "\">]><r><name>&x;</name></r>",
         true},
        {"plain", "<r a=\"1 &amp; 2\"><name> N &lt; </name><x/><name>second</name></r>", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // An empty text stands for the missing file: nothing is written and the path leads
        // nowhere.
        CString path = k.text.empty() ? dir / "none.xml" : dir.write("f.xml", k.text);
        CZynScrXmlData data(path);
        // Failure shows only as a null root: a missing file, broken nesting and a text without
        // element all end the same way, so callers must test the root before using it.
        ASSERT_EQ(data.getRootElement() != nullptr, k.root);
        if (!k.root) continue;
        const CString name = CZynScrXmlData::getChildText(data.getRootElement(), u"name");
        // Find gives -1 when the text is absent. The entity row still has a root; it just must not
        // carry the other file's content.
        EXPECT_EQ(name.Find(u"SECRET"), -1);
        if (std::string(k.name) == "plain") {
            // The first name child wins, its entities are resolved and the blanks around it are
            // cut: " N &lt; " becomes "N <".
            EXPECT_EQ(name, CString(u"N <"));
            EXPECT_EQ(CZynScrXmlData::getAttribute(data.getRootElement(), u"a"), CString(u"1 & 2"));
            ZynNodePtrArray names;
            // Only children with the asked tag are collected, so the x between the two names is
            // passed over.
            EXPECT_EQ(CZynScrXmlData::getChildElements(data.getRootElement(), u"name", names), 2);
        }
    }
}

TEST(ScrXmlData, PathsResolveAgainstTheFileFolder) {
    TempFolder dir;
    CString path = dir.write("cat/c.cly", "<r><a>img/p.png</a><b>../x/y.css</b><c>/abs/z.css</c>"
                                          "<d>  </d><e>http://h/x.css</e></r>");
    CZynCSSLayoutXmlData data(path);
    data.updateBaseDirAttributes();
    // Resolves the text of the first child with the given tag; the child must exist, as the first
    // list entry is taken without a check.
    const auto child = [&](const char16_t* name) {
        ZynNodePtrArray list;
        CZynScrXmlData::getChildElements(data.getRootElement(), name, list);
        return data.getAbsoluteFilePath(list.GetAt(0));
    };
    EXPECT_EQ(child(u"a"), dir / "cat/img/p.png");
    // The file lies in cat, so ../x/y.css climbs out of it and the dot segments are folded away.
    // An absolute path, as in c, is kept as written.
    EXPECT_EQ(child(u"b"), dir / "x/y.css");
    EXPECT_EQ(child(u"c"), CString(u"/abs/z.css"));
    // Text of blanks only gives an empty path, not the folder itself; a null element does the
    // same.
    EXPECT_EQ(child(u"d"), CString());
    EXPECT_EQ(child(u"e"), CString());  // no file of this machine
    EXPECT_EQ(data.getAbsoluteFilePath(nullptr), CString());
}

TEST(ScrXmlData, WritesTheDocumentWhole) {
    TempFolder dir;
    // An empty path starts the object without a file; its document comes from the text passed in
    // next.
    CZynScrXmlData data(CString{});
    const std::u16string text = u"<?xml version=\"1.0\"?>\r\n<!--\r\n heading\r\n-->\r\n<root/>";
    ASSERT_TRUE(data.zynSxdCreateNodeDataFromData(text.c_str(), int(text.size()), nullptr));
    Document* doc = data.getDocument();
    Element* root = data.getRootElement();
    ASSERT_NE(root, nullptr);
    Element* item = doc->createElement(u"item");
    // Holds the characters that need escaping in an attribute. The line feed must be written as
    // &#10;, because an XML reader turns a bare one into a blank.
    item->setAttribute(u"v", u"a\"<b>&\n");
    item->appendChild(doc->createTextNode(u"x < y & z"));
    root->appendChild(item);
    root->appendChild(doc->createElement(u"empty"));
    ASSERT_TRUE(data.zynSxdSaveXmlData2(dir / "out.xml", true, true));
    // The declaration gains the encoding, the heading comment is kept and lines end in CR LF.
    // Children are indented by one tab per level, but an element with text stays on one line, so
    // no blanks are added to its value.
    EXPECT_EQ(dir.read("out.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!--\r\n heading\r\n-->\r\n<root>\r\n"
              "\t<item v=\"a&quot;&lt;b&gt;&amp;&#10;\">x &lt; y &amp; z</item>\r\n\t<empty/>\r\n</root>\r\n");
    // Read back, the values are the same.
    CZynScrXmlData again(dir / "out.xml");
    ASSERT_NE(again.getRootElement(), nullptr);
    EXPECT_EQ(CZynScrXmlData::getChildText(again.getRootElement(), u"item"), CString(u"x < y & z"));
    // A folder that is not there: false, nothing written.
    EXPECT_FALSE(data.zynSxdSaveXmlData2(dir / "no/out.xml", true, true));

    // A text without element gets a root on request; a destroyed document has none.
    const std::u16string bare = u"<!-- only -->";
    // Parsing succeeds although there is no element, so a true result does not promise a root. The
    // new text also replaces the document built above.
    ASSERT_TRUE(data.zynSxdCreateNodeDataFromData(bare.c_str(), int(bare.size()), nullptr));
    EXPECT_EQ(data.getRootElement(), nullptr);
    Element* made = data.createRootElement(data.getDocument(), u"HTMLlayout");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(data.getRootElement(), made);
    // The tag name keeps its mixed case, as XML requires, and is not raised to capitals like an
    // HTML tag.
    EXPECT_EQ(made->getTagName(), u"HTMLlayout");
    // After this the object holds no document, and saving is refused with false until another one
    // is created.
    data.zynSxdDestroyNodeData();
    EXPECT_EQ(data.getDocument(), nullptr);
    EXPECT_FALSE(data.zynSxdSaveXmlData2(dir / "out2.xml", true, true));
}
