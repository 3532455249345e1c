// The icon menu's item record and the command ids of the menu.
#include "platform/common/VykIconMenu.h"

#include <gtest/gtest.h>

TEST(VykIconMenu, RecordCopiesWholeAndSharesItsText) {
    CVykIconMenuData blank;
    EXPECT_EQ(blank.GetWideString(), nullptr);
    EXPECT_EQ(blank.id, -1);
    EXPECT_EQ(blank.subId, -1);
    static const char16_t text[] = u"開く";
    CVykIconMenuData item;
    item.text = text;
    item.id = 7;
    item.fields[3] = 9;
    blank = item;
    // Both sides are pointers, so this compares addresses: the assigned record points at the same
    // array, which must therefore outlive it. The array is static here.
    EXPECT_EQ(blank.GetWideString(), text);
    EXPECT_EQ(blank.id, 7);
    EXPECT_EQ(blank.fields[3], 9);

    CVykIconMenu menu;
    EXPECT_EQ(menu.idsCopied(), 0);
    menu.copyids(101, 102, 103);
    EXPECT_EQ(menu.idsCopied(), 1);
    // The index counts from 0, so 2 gives the third id copied, and 3, one past the last, gives 0.
    EXPECT_EQ(menu.commandId(2), 103u);
    EXPECT_EQ(menu.commandId(3), 0u);
}
