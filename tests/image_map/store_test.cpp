// The image-map shape store and the editor's registered messages.
#include "image_map/ImgMapList.h"
#include "image_map/ImgMapMessages.h"

#include "platform/windows/Wnd.h"

#include "ImgMapTestPrint.h"

#include <gtest/gtest.h>

namespace {

// The store's operations of one kind, so each case runs for all three lists.
struct KindOps {
    // GoogleTest appends this to the test name, and it accepts letters, digits and underscores
    // there, so a kind's name must not contain spaces or punctuation.
    const char* name;
    int (*add)(CZynImgMapList&, const CString&);
    int (*insert)(CZynImgMapList&, int, const CString&);
    int (*remove)(CZynImgMapList&, int);
    int (*text)(const CZynImgMapList&, int, CString&);
    int (*count)(const CZynImgMapList&);
    int (*find)(const CZynImgMapList&, int, const CString&);
};

// Pasting Kind into the method names turns Rect into AddRect, InsertRect, DeleteRect, GetRectText,
// GetRectCount and FindRect, so a further kind needs all six methods under that pattern. The
// lambdas capture nothing, which lets them convert to the plain function pointers. Their order
// must match the members of KindOps.
#define ZYN_KIND_OPS(Kind)                                                                          \
    KindOps {                                                                                        \
        #Kind, [](CZynImgMapList& s, const CString& t) { return s.Add##Kind(t); },                   \
            [](CZynImgMapList& s, int i, const CString& t) { return s.Insert##Kind(i, t); },         \
            [](CZynImgMapList& s, int i) { return s.Delete##Kind(i); },                              \
            [](const CZynImgMapList& s, int i, CString& o) { return s.Get##Kind##Text(i, o); },      \
            [](const CZynImgMapList& s) { return s.Get##Kind##Count(); },                            \
            [](const CZynImgMapList& s, int i, const CString& t) { return s.Find##Kind(i, t); }      \
    }

const KindOps kKinds[] = {ZYN_KIND_OPS(Rect), ZYN_KIND_OPS(Circle), ZYN_KIND_OPS(Poly)};

class StoreKind : public testing::TestWithParam<KindOps> {
protected:
    // The store is one global object shared by all cases, so SetUp calls Create to drop whatever
    // an earlier case left in it.
    CZynImgMapList& s = theImgMapList;
    void SetUp() override { s.Create(nullptr); }
    // Drops the result code: an index out of range shows up only as an empty string.
    CString textAt(int i) {
        CString out;
        GetParam().text(s, i, out);
        return out;
    }
};

// The start index is exclusive, so -1 searches from item 0. An item matches only as a whole:
// "1,2,3" finds nothing although two items begin with it.
TEST_P(StoreKind, FindMatchesWholeItemsAfterTheStart) {
    const KindOps& k = GetParam();
    EXPECT_EQ(k.add(s, u"1,2,3,4"), 0);
    EXPECT_EQ(k.add(s, u"1,2,3,45"), 1);
    EXPECT_EQ(k.find(s, -1, u"1,2,3,4"), 0);
    EXPECT_EQ(k.find(s, -1, u"1,2,3,45"), 1);
    EXPECT_EQ(k.find(s, -1, u"1,2,3"), -1);
    EXPECT_EQ(k.find(s, 0, u"1,2,3,4"), -1);  // the start item itself is skipped
    EXPECT_EQ(k.add(s, u"1,2,3,4"), 2);        // the same text may occur twice
    EXPECT_EQ(k.find(s, 0, u"1,2,3,4"), 2);
    EXPECT_EQ(k.find(s, 2, u"1,2,3,4"), -1);   // no wrapping round to the top
}

// Add and insert return the new item's index, remove returns the number of items left, and a bad
// index gives -1.
TEST_P(StoreKind, InsertDeleteAndTextKeepIndicesInOrder) {
    const KindOps& k = GetParam();
    k.add(s, u"a");
    k.add(s, u"c");
    EXPECT_EQ(k.insert(s, 1, u"b"), 1);
    // Index -1 appends: a, b and c are there already, so d lands at 3.
    EXPECT_EQ(k.insert(s, -1, u"d"), 3);
    EXPECT_EQ(k.insert(s, 9, u"x"), -1);
    EXPECT_EQ(k.count(s), 4);
    EXPECT_EQ(textAt(0) + textAt(1) + textAt(2) + textAt(3), CString(u"abcd"));
    // The later items move up by one, so b is now at 0 and d at 2.
    EXPECT_EQ(k.remove(s, 0), 3);
    EXPECT_EQ(textAt(0), CString(u"b"));
    // Three items are left, so 3 is one past the last valid index.
    EXPECT_EQ(k.remove(s, 3), -1);
    // Filled beforehand to show that a failed read empties the output instead of leaving the old
    // text.
    CString out(u"left over");
    EXPECT_EQ(k.text(s, 7, out), -1);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(k.text(s, 2, out), 1);
    EXPECT_EQ(out, CString(u"d"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreKind, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindOps>& info) { return std::string(info.param.name); });

TEST(Store, TheKindsKeepSeparateListsAndEachRunStartsEmpty) {
    CZynImgMapList& s = theImgMapList;
    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    s.Create(&dialog);
    s.AddRect(u"0,0,50,50");
    s.AddCircle(u"0,0,50,50");
    s.AddPoly(u"0,0,50,0,50,50,0,50");
    s.AddPoly(u"1,1,2,2,3,3");
    EXPECT_EQ(s.GetRectCount(), 1);
    EXPECT_EQ(s.GetCircleCount(), 1);
    EXPECT_EQ(s.GetPolyCount(), 2);
    // This text is in the polygon list only, so a search among the circles must miss it.
    EXPECT_EQ(s.FindCircle(-1, u"0,0,50,0,50,50,0,50"), -1);
    // A second editing run while the host keeps running.
    s.Create(&dialog);
    EXPECT_EQ(s.GetRectCount() + s.GetCircleCount() + s.GetPolyCount(), 0);
    EXPECT_EQ(dialog.GetWindow(GW_CHILD), nullptr);  // the lists are no windows
}

TEST(EditorMessages, BothSidesHoldTheSameIdsAndZeroNeverMatches) {
    CZynImgMapMessages dialog;
    CZynImgMapMessages canvas;
    EXPECT_FALSE(dialog.registered());
    // Has to run before registerAll, while the ids are still unregistered: a message number of 0
    // must not be taken for one of them.
    EXPECT_FALSE(CZynImgMapMessages::is(0, dialog.list));
    dialog.registerAll();
    canvas.registerAll();
    EXPECT_TRUE(dialog.registered());
    const UINT ids[] = {dialog.list, dialog.listSel, dialog.listPosChange, dialog.listDel, dialog.listAttr, dialog.listCopy};
    // Windows gives registered messages ids from 0xC000 up and returns 0 on failure, so this also
    // catches a registration that failed.
    for (UINT id : ids) EXPECT_GE(id, 0xC000u);
    for (size_t i = 0; i < 6; ++i)
        for (size_t j = i + 1; j < 6; ++j) EXPECT_NE(ids[i], ids[j]);
    EXPECT_EQ(canvas.listPosChange, dialog.listPosChange);
    // Registering the same string again yields the same id. The text is therefore what ties two
    // sides together, and changing it on one side alone would part them.
    EXPECT_EQ(RegisterWindowMessage(u"ZYN4_IMGMAP_LIST_ATTR"), dialog.listAttr);
    EXPECT_TRUE(CZynImgMapMessages::is(dialog.listDel, canvas.listDel));
    EXPECT_FALSE(CZynImgMapMessages::is(dialog.listDel, canvas.listAttr));
}

}  // namespace
