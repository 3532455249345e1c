// The list box whose horizontal scroll bar reaches its widest entry.
#include "platform/common/ListBoxHscrl.h"

#include "platform/windows/PaintDC.h"

#include <gtest/gtest.h>

TEST(ListBoxHscrl, TheExtentFollowsTheWidestEntry) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    CListBoxHscrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_HSCROLL, CRect(0, 0, 80, 200), &top, 5));
    const CString wide(u"a theme name far wider than the list box");
    int wideWidth = 0;
    {
        CClientDC dc(&list);
        wideWidth = dc.GetTextExtent(wide).cx;
    }
    // The two loop calls bracket a refill: this one empties the list, and afterAddStringLoop sets
    // the extent from the widest entry added in between.
    list.beforeAddStringLoop(1);
    list.AddString(u"short");
    list.AddString(wide.GetString());
    EXPECT_EQ(list.GetHorizontalExtent(), 0);  // set once the loop ends
    list.afterAddStringLoop();
    // Strictly greater: the extent holds some room beyond the bare text width.
    EXPECT_GT(list.GetHorizontalExtent(), wideWidth);
    const int extent = list.GetHorizontalExtent();

    list.AddString(u"x");  // outside a loop: never narrower
    EXPECT_EQ(list.GetHorizontalExtent(), extent);

    list.beforeAddStringLoop(1);
    list.AddString(u"x");
    list.afterAddStringLoop();
    EXPECT_EQ(list.GetCount(), 1);
    // The refill forgets the earlier widths, so the extent can shrink; a lone AddString leaves it
    // as it was.
    EXPECT_LT(list.GetHorizontalExtent(), extent);
}
