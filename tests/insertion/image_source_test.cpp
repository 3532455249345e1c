// The image source chooser beside a path field (the host's image chooser at once, or the
// menu of image file and sample image) and markup reduced to its plain text.
#include "insertion/ZynFileSelectUtil.h"

#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/Menu.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "support/TestPrint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The host's two choosers, answering what the test sets and recording what they were asked.
class ChooserHost : public CZynCoreAdapterIF {
public:
    CString imageAnswer, sampleAnswer;
    std::vector<CString> imageCalls;  // the text handed as the fourth argument
    std::vector<int> sampleCalls;
    CString getmyabsurl() override { return u"http://site/page.html"; }
    // The base has to be the address from getmyabsurl above and the first text empty; a wrong
    // argument fails the test here, inside the call. Just the second text is recorded, because it
    // varies between calls.
    CString GetImageFile(SiteIF*, const CString& base, const CString& a, const CString& b, CWnd*) override {
        EXPECT_EQ(base, u"http://site/page.html");
        EXPECT_TRUE(a.IsEmpty());
        imageCalls.push_back(b);
        return imageAnswer;
    }
    CString GetSampleFile(int kind, CWnd*) override {
        sampleCalls.push_back(kind);
        return sampleAnswer;
    }
};

class ImageSource : public ::testing::Test {
protected:
    // The reset comes before the windows are made. The tests without a menu template rely on
    // finding neither a template nor an option or mode left by an earlier test.
    void SetUp() override {
        ZynProcessState::resetAll();
        ASSERT_TRUE(owner.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0));
        ASSERT_TRUE(button.Create(u"...", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 20, 60, 40), &owner, 77));
    }
    void TearDown() override {
        // The child goes before its parent: destroying the owner would destroy the button's window
        // with it.
        button.DestroyWindow();
        owner.DestroyWindow();
        ZynProcessState::resetAll();
    }
    // Registers one popup that holds the two commands. The shown menu is expected to have two
    // items, so the popup's children are what gets tracked, not the single top-level entry.
    static void addSourceMenu() {
        ZynMenuTemplate menu;
        menu.id = CZynFileSelectUtil::kSourceMenu;
        ZynMenuTemplateItem popup;
        popup.text = u"sources";
        popup.flags = MF_POPUP;
        popup.children.push_back({CZynFileSelectUtil::kImageFileCommand, u"Image file...", 0, {}});
        popup.children.push_back({CZynFileSelectUtil::kSampleCommand, u"Sample image...", 0, {}});
        menu.items.push_back(popup);
        ZynResources::addMenu(menu);
    }
    CWnd owner;
    CButton button;
    ChooserHost host;
};

TEST_F(ImageSource, WithoutTheMenuTheImageChooserOpensAtOnce) {
    CZynFileSelectUtil chooser(&host);
    CString path = u"old.gif";
    host.imageAnswer = u"/site/img/new.png";
    // Neither the option nor the variant mode is installed, so the host is asked directly. It
    // receives the typed text, not the old path, and its answer replaces the path.
    EXPECT_TRUE(chooser.selectImageMenu(button, path, u"typed.gif", 0, &owner));
    EXPECT_EQ(path, u"/site/img/new.png");
    EXPECT_EQ(host.imageCalls, std::vector<CString>{u"typed.gif"});
    EXPECT_TRUE(zynLastTrackedMenu().items.empty()) << "no menu shown";

    // An empty answer counts as a cancel: the call returns false and the path keeps the picture
    // from the first call.
    host.imageAnswer.Empty();
    EXPECT_FALSE(chooser.selectImageMenu(button, path, u"", 0, &owner)) << "cancelled";
    EXPECT_EQ(path, u"/site/img/new.png");

    CZynFileSelectUtil none(nullptr);
    EXPECT_FALSE(none.selectImageMenu(button, path, u"", 0, &owner));
}

TEST_F(ImageSource, TheMenuOffersImageFileAndSample) {
    addSourceMenu();
    struct Case {
        const char* label;
        bool byOption;  // else the variant mode
        bool pick;
        // 0 when the menu is closed: it equals neither command, so both host call lists are then
        // expected to be empty.
        UINT command;
        bool result;
        const char16_t* path;
    };
    const std::vector<Case> cases = {
        {"sample by option", true, true, CZynFileSelectUtil::kSampleCommand, true, u"/samples/a.gif"},
        {"image file by variant mode", false, true, CZynFileSelectUtil::kImageFileCommand, true, u"/site/b.png"},
        {"closed without a choice", true, false, 0, false, u"keep.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both are removed in each round, because either one is enough to bring up the menu. An
        // option left from the first row would let the second pass without the variant mode.
        COptionEngineer::uninstall();
        CZynAppEngineer::uninstall();
        if (c.byOption) COptionEngineer::install().imageSourceMenu = 1;
        else CZynAppEngineer::install().variantMode = true;
        host = ChooserHost();
        host.imageAnswer = u"/site/b.png";
        host.sampleAnswer = u"/samples/a.gif";
        ZynScript::clear();
        if (c.pick) ZynScript::steps().menuPick(c.command);
        else ZynScript::steps().menuCancel();
        CZynFileSelectUtil chooser(&host);
        CString path = u"keep.gif";
        EXPECT_EQ(chooser.selectImageMenu(button, path, u"t", 3, &owner), c.result);
        EXPECT_EQ(path, c.path);
        const ZynTrackedMenu& shown = zynLastTrackedMenu();
        ASSERT_EQ(shown.items.size(), 2u);
        CRect rect;
        button.GetWindowRect(&rect);
        // The menu opens two pixels right of the button's left edge and two below its bottom: left
        // 110 and bottom 140 give (112, 142).
        EXPECT_EQ(shown.point, CPoint(rect.left + 2, rect.bottom + 2));
        EXPECT_EQ(shown.owner, button.m_hWnd);
        EXPECT_EQ(host.sampleCalls, c.command == CZynFileSelectUtil::kSampleCommand ? std::vector<int>{3} : std::vector<int>{});
        EXPECT_EQ(host.imageCalls.size(), c.command == CZynFileSelectUtil::kImageFileCommand ? 1u : 0u);
    }
}

TEST_F(ImageSource, AMissingMenuChoosesNothing) {
    COptionEngineer::install().imageSourceMenu = 1;
    CZynFileSelectUtil chooser(&host);
    CString path = u"keep.gif";
    // With an answer ready, a fallback to the image chooser would show up as a changed path. The
    // option asks for the menu, no template is registered, and the call just returns false.
    host.imageAnswer = u"/x.png";
    EXPECT_FALSE(chooser.selectImageMenu(button, path, u"", 0, &owner));
    EXPECT_EQ(path, u"keep.gif");
    EXPECT_TRUE(host.imageCalls.empty());
}

TEST(RemoveHtmlTag, MarkupBecomesItsText) {
    struct Case {
        const char16_t* html;
        bool fragment;
        // Null where the way blocks are joined is left open; then just the order of the words is
        // checked.
        const char16_t* text;
    };
    for (const Case& c : {Case{u"<b>a<i>b</i></b>", true, u"ab"}, Case{u"", true, u""}, Case{u"", false, u""},
                          Case{u"plain &amp; simple", true, u"plain & simple"},
                          Case{u"<p>one</p><p>two <span>three</span></p>", false, nullptr},
                          Case{u"<b>x</b>y", false, u"xy"}}) {
        SCOPED_TRACE(CString(c.html).toUtf8());
        const CString text = CZynHtmlUtil::removeHtmlTag(c.html, c.fragment);
        EXPECT_EQ(text.Find(u'<'), -1);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        } else {
            // Texts of separate blocks keep their order, however the DOM joins them.
            const int one = text.Find(u"one"), two = text.Find(u"two"), three = text.Find(u"three");
            // A missing word gives -1 and breaks the chain at some link, so this also proves that
            // all three words were found.
            EXPECT_TRUE(one >= 0 && one < two && two < three) << text.toUtf8();
        }
    }
}

}  // namespace
