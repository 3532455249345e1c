// The IDs of a duplicated parts item settled against the page: the ID-kind dialog asked for
// each plain clash, roll-over IDs repaired without a question.
#include "editing/VozAdoUtNormalizer.h"
#include "editing/VozAdoUtPartsItem.h"

#include "../editing/delete_fixture.h"
#include "controls/ZynIdTypeDlg.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

namespace {

using namespace deltest;

class NormalizerTest : public testing::Test {
protected:
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error));
    }
    // Clones the parts item holding `needle` and answers the copy.
    Element* cloneItemOf(Document* doc, DomUtil& du, const char* needle) {
        caretAt(doc, needle);
        CVozAdoUtPartsItem parts(&du, true);
        parts.updateCommandState(0);
        EXPECT_TRUE(parts.clonePartsItem());
        return parts.getPartsItem() ? static_cast<Element*>(parts.getPartsItem()->getNextSibling()) : nullptr;
    }
    static std::u16string idOf(Element* copy, int child) {
        Node* n = copy->getFirstChild();
        for (int i = 0; n && i < child; ++i) n = n->getNextSibling();
        return n && n->isElement() ? static_cast<Element*>(n)->getAttribute(u"id") : u"?";
    }
};

TEST_F(NormalizerTest, PlainClashesAskEachTimeAndATypedIdCountsForTheNext) {
    COptionEngineer::install().idPolicyFlags = 0x10002000;
    DocPtr doc = page("<div class=p><span id=a>A</span><span id=b>B</span><span id=c2>C</span></div>");
    DomUtil du(doc.get());
    // The first answer gives "c"; the second asks for "c" too, is warned, and tries to close
    // the dialog, which has no Cancel: it stays until the script runs out, as a host that
    // shows no dialogs ends it, unanswered.
    ZynScript::when(CZynIdTypeDlg::IDD).click(60048).setText(60050, u"c").ok();
    ZynScript::when(CZynIdTypeDlg::IDD).click(60048).setText(60050, u"c").answerBox(IDNO).ok().close().key(VK_ESCAPE);
    Element* copy = cloneItemOf(doc.get(), du, "A");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(idOf(copy, 0), u"c");
    EXPECT_EQ(idOf(copy, 1), u"") << "unanswered, the repeated ID is not kept";
    EXPECT_EQ(idOf(copy, 2), u"") << "the third clash, asked with no answer scripted";
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(COptionEngineer::getInstance()->idPolicyFlags, 0x10004000u) << "the kind last chosen stays";
    EXPECT_TRUE(ZynScript::empty());
}

TEST_F(NormalizerTest, TheDialogOpensOnTheKindLastChosen) {
    struct Case {
        DWORD flags;
        const char16_t* idAfter;  // OK pressed on the preselected choice
        DWORD flagsAfter;
    } cases[] = {{0x10002000, u"a", 0x10002000}, {0x10003000, u"", 0x10001000}, {0x1000, u"", 0x1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        COptionEngineer::install().idPolicyFlags = c.flags;
        DocPtr doc = page("<div class=p><span id=a>A</span></div>");
        DomUtil du(doc.get());
        ZynScript::when(CZynIdTypeDlg::IDD).ok();
        Element* copy = cloneItemOf(doc.get(), du, "A");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(idOf(copy, 0), c.idAfter);
        EXPECT_EQ(COptionEngineer::getInstance()->idPolicyFlags, c.flagsAfter);
    }
}

TEST_F(NormalizerTest, RollOverIdsAreRepairedWithoutAQuestion) {
    DocPtr doc = page(
        "<div class=p><a href=x.html onmouseover=\"ZynRollOver('r1','over.gif')\" "
        "onmouseout=\"ZynRollOver('r1','out.gif')\"><img id=ZYN_ROLLOVER1 name=r1 src=out.gif>R</a></div>");
    DomUtil du(doc.get());
    ZynScript::when(CZynIdTypeDlg::IDD).ok();  // left unused: no dialog opens
    Element* copy = cloneItemOf(doc.get(), du, "R");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(ZynScript::empty());
    ZynScript::clear();

    CVozAdoUtNormalizer normalizer(doc.get());
    EXPECT_FALSE(normalizer.normalize(nullptr));
    EXPECT_TRUE(CVozAdoUtNormalizer(nullptr).normalize(copy));
}

}  // namespace
