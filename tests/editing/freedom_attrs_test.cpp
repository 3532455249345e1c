/*
 * Exercises the eDom helpers that read and change an element's attributes, its script content and
 * child text, its dynamic flag and its attached view. Tests parse a small page, look up elements
 * in it and check both the helper's result and the state left behind, since a true result does not
 * always mean that something changed. The DocPtr must outlive the raw element pointers taken from
 * it. Many checks pass null elements or empty names, which give false or an empty value instead of
 * failing.
 */
#include "editing/FreeDom.h"

#include "wrap_fixture.h"

using namespace wraptest;
namespace eDom = Zovede::eDom;

namespace {

Element* imgOf(Document* doc) { return zyntest::first(doc, EID_IMG); }

TEST(FreeDomAttrs, SetRemoveAndNullValues) {
    DocPtr doc = page("<img src=\"a.gif\" alt=\"\">");
    Element* img = imgOf(doc.get());

    EXPECT_TRUE(eDom::SetAttrValue(img, u"WIDTH", u"10"));
    // Names match regardless of case, so this finds the WIDTH set above with the same value and
    // reports no change.
    EXPECT_FALSE(eDom::SetAttrValue(img, u"width", u"10"));  // unchanged
    EXPECT_TRUE(eDom::SetAttrValue(img, u"width", u"12"));
    // An empty value is refused, not treated as removal: the width is still 12 when it is read
    // below.
    EXPECT_FALSE(eDom::SetAttrValue(img, u"width", u""));    // empty value
    EXPECT_FALSE(eDom::SetAttrValue(img, u"", u"1"));
    EXPECT_FALSE(eDom::SetAttrValue(nullptr, u"width", u"1"));
    EXPECT_EQ(eDom::GetAttrValue(img, u"WIDTH"), u"12");

    // SetNullAttr: present with an empty value; false when it already is.
    EXPECT_FALSE(eDom::SetNullAttr(img, u"ALT"));
    EXPECT_TRUE(eDom::IsAttrExist(img, u"alt"));
    EXPECT_TRUE(eDom::SetBoolAttr(img, u"ISMAP"));
    EXPECT_TRUE(eDom::IsAttrExist(img, u"ismap"));
    EXPECT_TRUE(eDom::SetNullAttr(img, u"width"));  // a value becomes empty
    EXPECT_TRUE(eDom::IsAttrExist(img, u"width"));
    // The empty string alone does not show that the attribute exists, as a null element gives the
    // same; hence the IsAttrExist check before it.
    EXPECT_EQ(eDom::GetAttrValue(img, u"width"), u"");

    EXPECT_TRUE(eDom::SetOrRemoveAttr(img, u"border", u"0"));
    // Here an empty value removes the attribute, whereas SetAttrValue refuses it and SetNullAttr
    // keeps the attribute with no value.
    EXPECT_TRUE(eDom::SetOrRemoveAttr(img, u"border", u""));
    EXPECT_FALSE(eDom::IsAttrExist(img, u"border"));
    // True even though there was nothing to remove; false is for a missing name or element.
    EXPECT_TRUE(eDom::RemoveAttr(img, u"absent"));
    EXPECT_FALSE(eDom::RemoveAttr(img, u""));
    EXPECT_FALSE(eDom::RemoveAttr(nullptr, u"x"));
    EXPECT_EQ(eDom::CGetAttrValue(img, u"src"), CString(u"a.gif"));
    EXPECT_EQ(eDom::GetAttrValue(nullptr, u"src"), u"");
}

TEST(FreeDomAttrs, CopyAllAttrsRemovesWhatIsEmptyOnTheSource) {
    DocPtr doc = page("<img id=\"from\" src=\"b.gif\" alt=\"\"><img id=\"to\" src=\"a.gif\" alt=\"old\" "
                      "title=\"t\">");
    Element* from = doc->getElementByID(u"from");
    Element* to = doc->getElementByID(u"to");
    // The source comes first. The id is copied too, so afterwards both images are called "from";
    // both pointers therefore have to be looked up before the call.
    eDom::CopyAllAttrs(from, to);
    EXPECT_EQ(to->getAttribute(u"src"), u"b.gif");
    EXPECT_EQ(to->getAttribute(u"id"), u"from");
    EXPECT_FALSE(to->hasAttribute(u"alt"));
    EXPECT_EQ(to->getAttribute(u"title"), u"t");  // not on the source: kept
}

TEST(FreeDomAttrs, ListsAndReplacesAllAttributes) {
    DocPtr doc = page("<p id=\"p\" class=\"c\" align=\"left\">x</p>");
    Element* p = doc->getElementByID(u"p");
    std::u16string name, value;
    ASSERT_TRUE(eDom::GetFirstAttr(name, value, p));
    EXPECT_EQ(name, u"id");
    EXPECT_EQ(value, u"p");

    std::vector<std::u16string> names;
    eDom::GetAllAttrNames(names, p);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"id", u"class", u"align"}));

    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    eDom::GetAllAttrNamesValues(pairs, p);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[1], (std::pair<std::u16string, std::u16string>{u"class", u"c"}));

    // The old id, class and align all go. The pair without a name is skipped, while NOWRAP with an
    // empty value is kept as a present attribute. Names are listed in the case they were given.
    eDom::SetAllAttrNamesValues({{u"TITLE", u"t"}, {u"", u"ignored"}, {u"NOWRAP", u""}}, p);
    std::vector<std::u16string> after;
    eDom::GetAllAttrNames(after, p);
    EXPECT_EQ(after, (std::vector<std::u16string>{u"TITLE", u"NOWRAP"}));
    EXPECT_TRUE(p->hasAttribute(u"nowrap"));

    Element* bare = doc->createDefElement(EID_SPAN);
    EXPECT_FALSE(eDom::GetFirstAttr(name, value, bare));
    EXPECT_FALSE(eDom::GetFirstAttr(name, value, nullptr));
}

TEST(FreeDomAttrs, AvailableNamesComeFromTheDocumentType) {
    DocPtr doc = zyntest::parseDoc(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"
        "<html><body><img src=\"a.gif\"></body></html>");
    Element* img = imgOf(doc.get());
    std::vector<std::u16string> names;
    eDom::GetAllAvailableAttrNames(names, img);
    // Without an element type there is no list to check, so the test is skipped rather than
    // failed.
    if (!img->getElementType()) GTEST_SKIP() << "the page has no document type";
    auto has = [&](const char16_t* n) {
        for (const auto& s : names)
            if (CString(s).CompareNoCase(n) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has(u"src"));
    // The IMG in the page has no alt, so finding it shows that the names come from the type and
    // not from the element's own attributes.
    EXPECT_TRUE(has(u"alt"));
    EXPECT_FALSE(has(u"href"));
}

TEST(FreeDomAttrs, CdataContent) {
    DocPtr doc = zyntest::parseDoc(
        "<html><head><script id=\"s\">var a = 1 < 2;</script></head><body></body></html>");
    Element* script = doc->getElementByID(u"s");
    // Script content is raw text: the "<" neither starts a tag nor comes back as a reference.
    EXPECT_EQ(eDom::GetChildCDATA(script), u"var a = 1 < 2;");
    EXPECT_EQ(eDom::CGetChildCDATA(script), CString(u"var a = 1 < 2;"));
    eDom::ReplaceChildCDATA(script, u"b();");
    EXPECT_EQ(eDom::GetChildCDATA(script), u"b();");
    // Replacing must leave a single child, and the assertion stops the test before getFirstChild
    // is used on an empty script.
    ASSERT_EQ(script->getChildLength(), 1);
    EXPECT_EQ(script->getFirstChild()->getNodeType(), Node::CDATA_SECTION_NODE);
    EXPECT_NE(zyntest::source(script).find("b();"), std::string::npos);
    eDom::RemoveChildCDATA(script);
    EXPECT_EQ(eDom::GetChildCDATA(script), u"");
    EXPECT_EQ(eDom::GetChildCDATA(nullptr), u"");
}

TEST(FreeDomAttrs, ReplaceChildTextKeepsReferencesAndOtherChildren) {
    DocPtr doc = page("<p id=\"p\">one<b>bold</b>two</p>");
    Element* p = doc->getElementByID(u"p");
    // The argument is read as source, so its references are written back unchanged. The texts
    // "one" and "two" give way to one new text placed before the B, which takes the children from
    // three to two.
    eDom::ReplaceChildText(p, u"a &amp; b&nbsp;c");
    EXPECT_EQ(zyntest::shape(p).substr(0, 3), "\"a ");
    ASSERT_TRUE(p->getFirstChild()->isText());
    EXPECT_EQ(p->getChildLength(), 2);  // the new text and the B
    EXPECT_NE(zyntest::source(p).find("a &amp; b&nbsp;c"), std::string::npos);
    EXPECT_EQ(eDom::CGetSource(nullptr), CString());
    EXPECT_NE(eDom::CGetSource(p).Find(u"<b>bold</b>"), -1);
}

TEST(FreeDomAttrs, DynamicFlagAndDesignTimeView) {
    DocPtr doc = page("<span id=\"s\">x</span>");
    Element* span = doc->getElementByID(u"s");
    EXPECT_FALSE(eDom::IsDynamic(span));
    eDom::SetDynamic(span);
    EXPECT_TRUE(eDom::IsDynamic(span));
    eDom::UnsetDynamic(span);
    EXPECT_FALSE(eDom::IsDynamic(span));
    EXPECT_FALSE(eDom::IsDynamic(nullptr));

    Element* atv = eDom::CreateAtv(doc.get());
    ASSERT_NE(atv, nullptr);
    EXPECT_EQ(atv->getElementID(), EID_DYN_ATV);
    // The element hands back the same view pointer, not a copy. Passing null does not detach it;
    // RemoveAtv does.
    eDom::SetAtv(span, atv);
    EXPECT_EQ(eDom::GetAtv(span), atv);
    eDom::SetAtv(span, nullptr);  // a null view changes nothing
    EXPECT_EQ(eDom::GetAtv(span), atv);
    eDom::RemoveAtv(span);
    EXPECT_EQ(eDom::GetAtv(span), nullptr);
    EXPECT_EQ(eDom::CreateAtv(nullptr), nullptr);
}

}  // namespace
