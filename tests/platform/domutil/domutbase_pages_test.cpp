// The base's edits on a real page: breaking, unwrapping and moving keep every character of
// the page, and the edits are recorded so that one undo step brings the page back.
#include "platform/domutil/DomUtBase.h"

#include "platform/dom/DomTestUtil.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace zyntest;

namespace {

std::u16string readUtf8(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return zynUtf8ToUtf16(ss.str());
}

}  // namespace

TEST(DomUtBasePages, EditsKeepTheTextAndUndoBringsThePageBack) {
    auto path = testdataDir() / "pages" / "debref-ch01.ja.utf-8.html";
    ZYN_REQUIRE_TESTDATA(path);
    std::u16string text = readUtf8(path);
    DocPtr doc = newDoc();
    ASSERT_TRUE(doc->parse(text.c_str(), int(text.size())));
    doc->clearUndo();
    DomUtBase base(doc.get());
    Element* body = doc->getBODYElement();
    ASSERT_NE(body, nullptr);
    const CString before = DomUtBase::getOnlyTextUnderElement(body, false);

    ZynElementArray all;
    ASSERT_GT(base.getElementByTagId(all, EID_P, false, body), 10);
    int broken = 0;
    for (int i = 0; i < all.GetSize(); i += 3) {
        Element* p = all[i];
        Node* mid = p->getChildNode(p->getChildLength() / 2);
        if (mid && base.breakTree(p, mid, nullptr, false)) ++broken;
    }
    EXPECT_GT(broken, 0);

    // Unwrap every link, SPAN and inline formatting element, then move each DIV's children
    // out after it.
    const int inline_kinds[] = {EID_A, EID_SPAN, EID_CODE, EID_EM, EID_B, EID_TT};
    ZynElementArray formatting;
    base.getElementByTagIdEx(formatting, inline_kinds, int(std::size(inline_kinds)), false, body);
    for (Element* e : formatting) EXPECT_TRUE(base.deleteOnlySpecifiedNode(e, true));
    ZynElementArray divs;
    base.getElementByTagId(divs, EID_DIV, false, body);
    for (Element* div : divs)
        if (Node* firstChild = div->getFirstChild()) base.moveNodeAfter(div, firstChild, nullptr, true);

    EXPECT_TRUE(DomUtBase::getOnlyTextUnderElement(body, false) == before);

    doc->closeUndoStep();
    ASSERT_TRUE(doc->canUndo());
    ASSERT_TRUE(doc->undo());
    EXPECT_TRUE(doc->getSource() == text);
}
