// Pasted HTML: roll-over image URLs made absolute against the page the text came from (or
// its BASE) and clashing roll-over names renamed; other URLs come back as pasted.
#include "links/ZynPasteHtml.h"

#include "platform/dom/Document.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The name ro stands in three places, both handlers and the image's name attribute, so a rename
// has to reach them all. o1.gif occurs in a handler alone, while n1.gif is in a handler and in
// src. The second link and its unnamed image are there to show what is left alone.
const std::u16string kPastedRollover =
    u"<a href=\"1.html\" onmouseover=\"zynRoSwap('ro', 'img/o1.gif');\" onmouseout=\"zynRoSwap('ro', 'img/n1.gif');\">"
    u"<img src=\"img/n1.gif\" name=\"ro\"></a><a href=\"other.html\"><img src=\"plain.gif\"></a>";

std::u16string rewrite(const std::u16string& html, CStringArray& names) {
    CZynUrlManSiteAdapter adapter;
    CZynPasteHtml paste(adapter, html.c_str(), static_cast<unsigned>(html.size()),
                        CString(u"http://origin.example/dir/page.html"), nullptr);
    return paste.getSourceForPasteData(names);
}

bool has(const std::u16string& text, const std::u16string& part) { return text.find(part) != std::u16string::npos; }

class PasteHtml : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        COptionEngineer::install();
        CDOMEngineer::install();
    }
    void TearDown() override { ZynProcessState::resetAll(); }
};

}  // namespace

TEST_F(PasteHtml, TextWithoutRolloversComesBackEmpty) {
    CStringArray names;
    // A link around a named image is not enough without a handler. The empty result means that
    // nothing was rewritten, and no name is added.
    EXPECT_TRUE(rewrite(u"<p><a href=\"x.html\"><img src=\"a.gif\" name=\"n\"></a></p>", names).empty());
    EXPECT_TRUE(rewrite(u"", names).empty());
    EXPECT_EQ(names.GetSize(), 0);
}

TEST_F(PasteHtml, ClashingRolloverGetsAFreshNameAndAbsoluteImages) {
    CStringArray names;
    // Taking ro beforehand forces the clash, so the fresh name lands at index 1.
    names.Add(u"ro");
    const std::u16string out = rewrite(kPastedRollover, names);
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(names.GetSize(), 2);
    const std::u16string fresh = names[1].str();
    // The prefix is 12 characters long; whatever follows it is left open.
    EXPECT_EQ(fresh.substr(0, 12), u"ZYN_ROLLOVER");
    EXPECT_TRUE(has(out, u"name=\"" + fresh + u"\"")) << CString(out).toUtf8();
    EXPECT_FALSE(has(out, u"'ro'"));
    EXPECT_TRUE(has(out, u"src=\"http://origin.example/dir/img/n1.gif\"")) << CString(out).toUtf8();
    EXPECT_TRUE(has(out, u"http://origin.example/dir/img/o1.gif")) << CString(out).toUtf8();
    // Everything else as pasted.
    EXPECT_TRUE(has(out, u"href=\"1.html\""));
    EXPECT_TRUE(has(out, u"href=\"other.html\""));
    EXPECT_TRUE(has(out, u"src=\"plain.gif\""));
}

TEST_F(PasteHtml, PastedBaseDecidesWhereTheRolloverImagesAre) {
    CStringArray names;
    // The BASE in the pasted text wins over the page URL that rewrite passes.
    const std::u16string out = rewrite(u"<base href=\"http://cdn.example/assets/\">" + kPastedRollover, names);
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(has(out, u"src=\"http://cdn.example/assets/img/n1.gif\"")) << CString(out).toUtf8();
    EXPECT_TRUE(has(out, u"http://cdn.example/assets/img/o1.gif"));
    EXPECT_EQ(names.GetSize(), 0);  // no clash, no new name
}
