// The tab switcher window: pages made on first use, shown and hidden with their
// notifications, laid out under the tab strip, deleted with the window.
#include "controls/ZynTabSwitchBaseWnd.h"

#include "platform/windows/Exceptions.h"
#include "platform/windows/Script.h"
#include "platform/windows/TabCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Concrete tab window whose overrides write each call into log, so a test can compare page
// requests, showing, hiding and change notices as one ordered list. The overrides read the public
// fields at the moment the base calls them, so a setting meant for the first page must be made
// before create().
class Pages : public CZynTabSwitchBaseWnd {
public:
    int count = 3;
    int initial = 0;
    bool refuse = false;
    bool bottom = false;
    std::vector<CString> captions{u"One", u"Two", u"Three"};
    std::vector<std::string> log;
    int made = 0;
    // Static, so it carries over between tests in one process: a check for 0 holds only if earlier
    // tests have had their pages deleted too.
    static int alive;

    struct Page : CWnd {
        Page() { ++alive; }
        ~Page() override {
            --alive;
            if (m_hWnd) DestroyWindow();
        }
    };

    // Set at construction, before there is a window. A test that wants the other style calls
    // tabsAtBottom() between construction and create().
    Pages() { m_bTabsOnTop = true; }
    void tabsAtBottom() { m_bTabsOnTop = false; }
    CTabCtrl* tabs() const { return m_pTabCtrl; }
    CWnd* page(unsigned i) const { return _getWnd(i); }
    int tableSize() const { return m_tabWnds.GetSize(); }

    // The index goes straight into the vector, so count must not exceed captions.size().
    CString getTabText(int index) override { return captions[std::size_t(index)]; }
    CWnd* createTabWnd(int index) override {
        log.push_back("create " + std::to_string(index));
        // The request is already logged here, so a refusal shows in log while made stays as it
        // was.
        if (refuse) return nullptr;
        auto* p = new Page;
        // Made without WS_VISIBLE and at 10 by 10, so a page later found visible or as wide as the
        // client area got that way through the base class.
        p->CreateEx(0, u"ZynWnd", u"", WS_CHILD, CRect(0, 0, 10, 10), this, 100 + index);
        ++made;
        return p;
    }
    int getTabCount() override { return count; }
    int getInitialTab() override { return initial; }
    void onShowTabWnd(CWnd*, int index, bool shown) override {
        log.push_back((shown ? "show " : "hide ") + std::to_string(index));
    }
    void onTabChanged(int index) override { log.push_back("changed " + std::to_string(index)); }
};
int Pages::alive = 0;

class TabSwitch : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    void create(Pages& pages, const CRect& rect = CRect(0, 0, 300, 200)) {
        ASSERT_TRUE(pages.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, rect, &frame, 7));
    }
    void pickTab(Pages& pages, int index) {
        ZynStep step;
        step.kind = ZynStepKind::PickTab;
        step.control = CZynTabSwitchBaseWnd::kTabCtrlId;
        step.index = index;
        ASSERT_TRUE(ZynScript::apply(step, &pages));
    }
    // A fixture member, so it outlives the Pages object local to each test body, whose window is
    // its child.
    CWnd frame;
};

TEST_F(TabSwitch, PagesAreMadeOnceAndSwitchedWithTheirNotifications) {
    Pages pages;
    create(pages);
    // Only the initial tab gets a page, and the first showing sends no "changed"; that notice
    // comes with a pick.
    EXPECT_EQ(pages.log, (std::vector<std::string>{"create 0", "show 0"}));
    EXPECT_EQ(pages.page(1), nullptr);
    EXPECT_EQ(pages.tabs()->GetItemCount(), 3);
    EXPECT_EQ(pages.tabs()->zynItemText(1), u"Two");

    pages.log.clear();
    pickTab(pages, 2);
    // The new page is created before the old one is hidden, and "changed" comes last, when the
    // switch is complete.
    EXPECT_EQ(pages.log, (std::vector<std::string>{"create 2", "hide 0", "show 2", "changed 2"}));
    CWnd* third = pages.page(2);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->IsWindowVisible());
    EXPECT_FALSE(pages.page(0)->IsWindowVisible());

    pickTab(pages, 0);
    pickTab(pages, 2);
    EXPECT_EQ(pages.page(2), third);
    // Three picks but two pages made: 0 at creation and 2 at the first pick. Going back reuses the
    // stored windows.
    EXPECT_EQ(pages.made, 2);

    // The pages sit under the tab row and its gap, across the whole width.
    CRect tab, client, placed;
    pages.tabs()->GetItemRect(0, &tab);
    pages.GetClientRect(&client);
    third->GetWindowRect(&placed);
    pages.ScreenToClient(&placed);
    EXPECT_EQ(placed.top, tab.Height() + CZynTabSwitchBaseWnd::kPageGap);
    EXPECT_EQ(placed.Width(), client.Width());
    EXPECT_EQ(placed.bottom, client.bottom);

    pages.DestroyWindow();
    // Checked while the Pages object still exists: destroying its window is enough to delete the
    // pages and empty the table.
    EXPECT_EQ(Pages::alive, 0);
    EXPECT_EQ(pages.tableSize(), 0);
}

TEST_F(TabSwitch, BottomTabsStillSitAtTheTop) {
    Pages pages;
    pages.tabsAtBottom();
    create(pages);
    EXPECT_TRUE(pages.tabs()->GetStyle() & TCS_BOTTOM);
    EXPECT_TRUE(pages.tabs()->GetExStyle() & WS_EX_CLIENTEDGE);
    CRect strip;
    pages.tabs()->GetWindowRect(&strip);
    pages.ScreenToClient(&strip);
    EXPECT_EQ(strip.top, 0);
    pages.DestroyWindow();
}

TEST_F(TabSwitch, RefusedPagesAreAskedForAgain) {
    Pages pages;
    pages.refuse = true;
    create(pages);
    EXPECT_EQ(pages.page(0), nullptr);
    pickTab(pages, 1);
    pickTab(pages, 0);
    // With no page there is nothing to hide or show, yet "changed" is still sent. Tab 0 is
    // requested a second time because a null result is not remembered as an answer.
    EXPECT_EQ(pages.log, (std::vector<std::string>{"create 0", "create 1", "changed 1", "create 0", "changed 0"}));
    // An index outside the table throws, unlike a valid index without a page, which gives null as
    // above.
    EXPECT_THROW(pages.page(99), CInvalidArgException);
    pages.DestroyWindow();
}

TEST_F(TabSwitch, LongCaptionsAreCut) {
    Pages pages;
    pages.captions[0] = CString(std::u16string(300, u'x'));
    create(pages);
    EXPECT_EQ(pages.tabs()->zynItemText(0).GetLength(), 255);
    pages.DestroyWindow();
}

TEST_F(TabSwitch, EmptyClientAreaLaysNothingOut) {
    Pages pages;
    create(pages, CRect(0, 0, 0, 0));
    CRect strip;
    pages.tabs()->GetWindowRect(&strip);
    pages.ScreenToClient(&strip);
    // Still where it was made.
    EXPECT_EQ(strip.Width(), 200);
    EXPECT_EQ(strip.Height(), 500);
    pages.DestroyWindow();
}

}  // namespace
