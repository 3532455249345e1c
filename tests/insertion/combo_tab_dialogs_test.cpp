// The editable combo boxes of the font, META and BASE dialogs chosen as a person chooses: a
// click into the field, F4, Down to an item, then Tab or Shift+Tab out of the open list and
// OK. The item is what the dialog hands on or writes into the page, with no tab in it. The
// font dialog's face list also names each installed font once.
#include "insertion/ZynInsFontDialog.h"
#include "insertion/ZynInsertBaseDialog.h"
#include "insertion/ZynInsertMetaDialog.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/guicontrols/ZynFontListComboBox.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "support/DialogProbe.h"
#include "support/PersonSteps.h"
#include "support/TestPrint.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using zyntest::Probed;

// Holds one page and what works on it. The dialogs reach the page by raw pointers: docUtil points
// at host, and host points at doc and domUtil. load sets these links for each page and TearDown
// undoes them. The META and BASE tests never call load, so doc stays null there.
class ComboTabDialogs : public zyntest::PersonDialogTest {
protected:
    // The order matters. docUtil lets go of the host first, then the DomUtil goes while the
    // document it was built on still exists, then the document, and the base class cleans up last.
    void TearDown() override {
        docUtil.coreAdapter = nullptr;
        domUtil.reset();
        if (doc) DOMImpl::deleteDocument(doc);
        PersonDialogTest::TearDown();
    }
    // Can run many times in one test. Each call gives a fresh document and DomUtil and points the
    // host at them, so nothing written in one case can satisfy the checks of the next.
    void load(const std::u16string& html) {
        if (doc) DOMImpl::deleteDocument(doc);
        doc = DOMImpl::createDocument(u"HTML");
        doc->parse(html.c_str(), static_cast<int>(html.size()));
        domUtil = std::make_unique<DomUtil>(doc);
        host.document = doc;
        host.domUtil = domUtil.get();
        docUtil.coreAdapter = &host;
    }
    // Needs a loaded page that has an element with id n and a child inside it, because the caret
    // is put at the start of that child. The dialog is handed the document and the DomUtil by
    // pointer, so make it after load and drop it before the next load.
    std::unique_ptr<Probed<CZynInsFontDialog>> fontDialog() {
        Element* n = doc->getElementByID(u"n");
        doc->setLayoutCursor(n->getFirstChild(), 0);
        return std::make_unique<Probed<CZynInsFontDialog>>(nullptr, n, nullptr, doc, &docUtil, nullptr, domUtil.get(),
                                                          CString(), nullptr, false);
    }

    // Owned by the fixture although it is a raw pointer: load and TearDown hand it to
    // DOMImpl::deleteDocument.
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    zyntest::RecordingHost host;
    CQelHTMLDocUtil docUtil;
};

TEST_F(ComboTabDialogs, FontColourSizeAndFaceAreWrittenAsChosen) {
    // Two fixed family names stand in for the machine's fonts, so that two steps down the face
    // list end on Serif wherever the test runs.
    CZynFontListComboBox::setFamilySource([] { return std::vector<CString>{u"Serif", u"Mono"}; });
    struct Case {
        const char* name;
        UINT box;
        int downs;
        const char16_t* attribute;
        const char16_t* written;
    };
    const Case cases[] = {
        {"colour", CZynInsFontDialog::kColorListId, 2, u"COLOR", u"Black"},
        {"size", CZynInsFontDialog::kSizeListId, 2, u"SIZE", u"2"},
        {"face", CZynInsFontDialog::kFaceListId, 2, u"FACE", u"Serif"},
    };
    // Each box is tried with each way of leaving the list, on a page and a dialog of its own.
    for (const Case& c : cases)
        for (const zyntest::Leave& leave : zyntest::kLeaves) {
            SCOPED_TRACE(std::string(c.name) + ", " + leave.name);
            load(u"<body><p><span id=n>t</span></p></body>");
            auto dlg = fontDialog();
            ZynScript::clear();
            auto steps = ZynScript::when(CZynInsFontDialog::IDD);
            zyntest::tabOutOfList(steps, c.box, c.downs, leave.back).ok();
            ASSERT_EQ(dlg->DoModal(), IDOK);
            // The span is looked up again after OK, and its parent tells the result. The dialog
            // has to wrap the span in a FONT; had it written nothing, the parent would still be
            // the P and the element check below would fail.
            auto* font = dynamic_cast<Element*>(doc->getElementByID(u"n")->getParentNode());
            ASSERT_NE(font, nullptr);
            ASSERT_EQ(font->getElementID(), EID_FONT);
            EXPECT_EQ(font->getAttribute(c.attribute), c.written);
            // Only the box that was touched may leave an attribute. In the colour case, for
            // example, SIZE and FACE must be absent. The names are compared as strings because
            // comparing the char16_t pointers would compare addresses.
            for (const char16_t* other : {u"COLOR", u"SIZE", u"FACE"}) {
                if (std::u16string(other) != c.attribute) {
                    EXPECT_FALSE(font->hasAttribute(other)) << CString(other).toUtf8();
                }
            }
        }
}

// Each installed font once, under the name it is drawn with, however many family names it has.
TEST_F(ComboTabDialogs, TheFaceListNamesEachFontOnce) {
    const std::vector<CString> installed = CZynFontListComboBox::installedFamilies();
    auto has = [&](const char16_t* name) { return std::find(installed.begin(), installed.end(), CString(name)) != installed.end(); };
    // Either name is enough to go on, as a system may list the font under its Latin or its
    // Japanese name. Without the font there is nothing to count, so the test is skipped instead of
    // passing emptily.
    if (!has(u"IPAGothic") && !has(u"IPAゴシック")) GTEST_SKIP() << "IPA Gothic is not installed";
    load(u"<body><p><span id=n>t</span></p></body>");
    auto dlg = fontDialog();
    std::vector<CString> faces;
    // The entries are copied out by a hook that runs before OK, while the list box still has its
    // window; after DoModal there would be no list left to read.
    dlg->beforeOk = [&](CZynInsFontDialog& d) { faces = zyntest::entries(d.m_faceList); };
    ZynScript::when(CZynInsFontDialog::IDD).ok();
    ASSERT_EQ(dlg->DoModal(), IDOK);
    for (const char16_t* latin : {u"IPAGothic", u"IPAPGothic", u"IPAMincho", u"IPAPMincho"}) {
        // A count of exactly 1 catches a font that is missing as well as one listed twice. Faces
        // that are not installed are passed over, so a partial set of the fonts does not fail the
        // test.
        if (has(latin)) {
            EXPECT_EQ(std::count(faces.begin(), faces.end(), CString(latin)), 1) << CString(latin).toUtf8();
        }
    }
    // No check for installation is needed here: the Japanese names must be absent whether or not
    // the fonts are there.
    for (const char16_t* japanese : {u"IPAゴシック", u"IPA Pゴシック", u"IPA明朝", u"IPA P明朝"})
        EXPECT_EQ(std::count(faces.begin(), faces.end(), CString(japanese)), 0) << CString(japanese).toUtf8();
}

TEST_F(ComboTabDialogs, MetaNameAndContentAreHandedOnAsChosen) {
    struct Case {
        const char* name;
        UINT box;
        int downs;
        const char16_t* expectedName;
        const char16_t* expectedContent;
    };
    // The content list offers Robots' values once Robots is the name.
    const Case cases[] = {
        {"name", CZynInsertMetaDialog::kNameListId, 2, u"Author", u""},
        {"content", CZynInsertMetaDialog::kContentListId, 2, u"Robots", u"index,follow"},
    };
    for (const Case& c : cases)
        for (const zyntest::Leave& leave : zyntest::kLeaves) {
            SCOPED_TRACE(std::string(c.name) + ", " + leave.name);
            // The script is shared by the whole process, so steps left over from a failed round
            // are dropped before new ones are queued.
            ZynScript::clear();
            Probed<CZynInsertMetaDialog> dlg;
            auto steps = ZynScript::when(CZynInsertMetaDialog::IDD);
            // The name has to be picked before the content list is opened, since the content list
            // depends on it. That pick is also why the content case expects the name Robots, while
            // the name case leaves the content empty.
            if (c.box == CZynInsertMetaDialog::kContentListId) steps.pickText(CZynInsertMetaDialog::kNameListId, u"Robots");
            zyntest::tabOutOfList(steps, c.box, c.downs, leave.back).ok();
            ASSERT_EQ(dlg.DoModal(), IDOK);
            EXPECT_EQ(dlg.m_strName, c.expectedName);
            EXPECT_EQ(dlg.m_strContent, c.expectedContent);
        }
}

TEST_F(ComboTabDialogs, BaseTargetIsHandedOnAsChosen) {
    // The dialog gets the frame list by pointer, so the list is declared outside the loop and
    // outlives each dialog.
    CStringArray frames;
    frames.Add(u"main");
    for (const zyntest::Leave& leave : zyntest::kLeaves) {
        SCOPED_TRACE(leave.name);
        ZynScript::clear();
        Probed<CZynInsertBaseDialog> dlg(&frames);
        auto steps = ZynScript::when(CZynInsertBaseDialog::IDD);
        // The address is typed before the target list is used, and the check of m_strHref at the
        // end shows that tabbing out of the list leaves it alone.
        steps.setText(CZynInsertBaseDialog::kAddressId, u"http://example.com/");
        zyntest::tabOutOfList(steps, CZynInsertBaseDialog::kTargetListId, 2, leave.back).ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strTarget, u"_self");
        EXPECT_EQ(dlg.m_strHref, u"http://example.com/");
    }
}

}  // namespace
