// Finding records: a new finding, the look-up of its texts by code, its node list, and
// nodes that a clean-up deleted while the host kept the finding.
#include "checking/AccElem.h"

#include "platform/dom/DomTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using zyntest::parseDoc;

class DefinitionTable {
public:
    void add(ACCDEF def) {
        defs_.push_back(std::make_unique<ACCDEF>(std::move(def)));
        table.Add(defs_.back().get());
    }
    ACCDEFArray table;

private:
    std::vector<std::unique_ptr<ACCDEF>> defs_;
};

TEST(AccElem, NewFindingHoldsNothing) {
    CAccElem e;
    EXPECT_EQ(e.m_strWarnCode, u"NO_WARN");
    EXPECT_EQ(e.m_pNode.get(), nullptr);
    EXPECT_EQ(e.m_pNodeArray, nullptr);
    EXPECT_TRUE(e.m_strDefaultString.IsEmpty());
    EXPECT_TRUE(e.m_strLineNumber.IsEmpty());
    EXPECT_TRUE(e.m_strTargetString.IsEmpty());
    EXPECT_FALSE(e.m_bHostFlag1 || e.m_bHostFlag2 || e.m_bHostFlag3);
    EXPECT_EQ(e.m_nSource, 0);
    EXPECT_EQ(e.m_nHostValue, 0);
    EXPECT_EQ(e.m_nExtra, 0);
    // The view word holds a whole pointer.
    static_assert(sizeof(e.m_nSource) == sizeof(void*));
    static_assert(sizeof(e.m_nExtra) == sizeof(void*));
}

TEST(AccElem, TextsComeFromTheFirstDefinitionOfTheExactCode) {
    DefinitionTable defs;
    defs.add({u"IMG_ALT", u"IMG", u"alt", u"No alternative text", u"MODE_TEXT_AND_BUTTON", u"Enter",
              u"Describe the picture", u"setAlt"});
    defs.add({u"IMG_ALT", u"X", u"x", u"second", u"MODE_RADIO_ONLY", u"x", u"x", u"x"});
    defs.add({u"LOW_MODE", u"", u"", u"", u"mode_text_only", u"", u"", u""});

    CAccElem e;
    e.m_strWarnCode = u"IMG_ALT";
    CString out = u"stale";
    e.GetTagName(&defs.table, out);
    EXPECT_EQ(out, u"IMG");
    e.GetAttrName(&defs.table, out);
    EXPECT_EQ(out, u"alt");
    e.GetDescription(&defs.table, out);
    EXPECT_EQ(out, u"No alternative text");
    e.GetFixLabel(&defs.table, out);
    EXPECT_EQ(out, u"Enter");
    EXPECT_EQ(e.GetHint(&defs.table), u"Describe the picture");
    EXPECT_EQ(e.GetFixLogic(&defs.table), u"setAlt");
    EXPECT_EQ(e.GetFixMode(&defs.table), CAccElem::MODE_TEXT_AND_BUTTON);
    // Any other field name answers the code itself.
    EXPECT_EQ(e.getValueByCodeStr(&defs.table, u"IMG_ALT", u"code"), u"IMG_ALT");
    EXPECT_EQ(e.getValueByCodeStr(&defs.table, u"IMG_ALT", u"TagName"), u"IMG_ALT");

    // Codes and mode words are compared with their letter case.
    for (const char16_t* code : {u"img_alt", u"UNKNOWN", u""}) {
        SCOPED_TRACE(CString(code).toUtf8());
        CAccElem other;
        other.m_strWarnCode = code;
        out = u"stale";
        other.GetTagName(&defs.table, out);
        EXPECT_TRUE(out.IsEmpty());
        out = u"stale";
        other.GetDescription(&defs.table, out);
        EXPECT_TRUE(out.IsEmpty());
        EXPECT_TRUE(other.GetHint(&defs.table).IsEmpty());
        EXPECT_EQ(other.GetFixMode(&defs.table), CAccElem::MODE_NONE);
    }
    CAccElem low;
    low.m_strWarnCode = u"LOW_MODE";
    EXPECT_EQ(low.GetFixMode(&defs.table), CAccElem::MODE_NONE);
    EXPECT_TRUE(low.getValueByCodeStr(nullptr, u"IMG_ALT", u"hint").IsEmpty());
}

TEST(AccElem, EachModeWordGivesItsMode) {
    const struct {
        const char16_t* word;
        CAccElem::FixMode mode;
    } cases[] = {
        {u"MODE_TEXT_ONLY", CAccElem::MODE_TEXT_ONLY},
        {u"MODE_TEXT_AND_BUTTON", CAccElem::MODE_TEXT_AND_BUTTON},
        {u"MODE_RADIO_ONLY", CAccElem::MODE_RADIO_ONLY},
        {u"MODE_RADIO_AND_TEXT", CAccElem::MODE_RADIO_AND_TEXT},
        {u"MODE_TH_BUTTON", CAccElem::MODE_TH_BUTTON},
        {u"MODE_IMGMAP_BUTTON", CAccElem::MODE_IMGMAP_BUTTON},
        {u"MODE_NONE", CAccElem::MODE_NONE},
        {u"", CAccElem::MODE_NONE},
    };
    for (const auto& c : cases) {
        DefinitionTable defs;
        defs.add({u"C", u"", u"", u"", c.word, u"", u"", u""});
        CAccElem e;
        e.m_strWarnCode = u"C";
        EXPECT_EQ(e.GetFixMode(&defs.table), c.mode) << CString(c.word).toUtf8();
    }
}

TEST(AccElem, NodeListKeepsEveryAddition) {
    auto doc = parseDoc("<p>a</p>");
    Node* p = doc->getBODYElement()->getFirstChild();
    auto* e = new CAccElem;
    e->AddNodeArray(p);
    e->AddNodeArray(p);
    e->AddNodeArray(p);
    ASSERT_NE(e->m_pNodeArray, nullptr);
    EXPECT_EQ(e->m_pNodeArray->GetSize(), 3);
    EXPECT_EQ(e->m_pNodeArray->GetAt(2), p);
    EXPECT_EQ(e->m_pNodeArray->GetAt(3), nullptr);

    // The list lets go of its findings; the holder deletes them, the nodes stay.
    {
        CAccArray list;
        list.Add(e);
    }
    delete e;
    EXPECT_EQ(doc->getBODYElement()->getFirstChild(), p);
    EXPECT_EQ(p->getRefCount(), 0);
}

// The host keeps the findings while it carries out clean-ups: a finding whose node was
// deleted reads null instead of pointing at freed memory.
TEST(AccElem, NodesDeletedWhileHeldReadNull) {
    auto doc = parseDoc("<p><b>x</b></p><p>y</p>");
    Node* p1 = doc->getBODYElement()->getFirstChild();
    Node* b = p1->getFirstChild();
    Node* p2 = p1->getNextSibling();
    CAccElem finding;
    finding.m_pNode = b;
    finding.AddNodeArray(p1);
    finding.AddNodeArray(p2);

    doc->deleteNodes(p1);  // takes the B with it
    EXPECT_EQ(finding.m_pNode.get(), nullptr);
    EXPECT_EQ(finding.m_pNodeArray->GetAt(0), nullptr);
    EXPECT_EQ(finding.m_pNodeArray->GetAt(1), p2);

    // Taken out of the tree without being deleted: not in the page either.
    Node* detached = doc->getBODYElement()->removeChild(p2);
    EXPECT_EQ(finding.m_pNodeArray->GetAt(1), nullptr);
    doc->deleteNodes(detached);

    // The document node is not counted by references and reads as itself.
    finding.m_pNode = doc.get();
    EXPECT_EQ(finding.m_pNode.get(), doc.get());
}

}  // namespace
