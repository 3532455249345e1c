/*
 * Checks the arrays, lists, string map and rectangle at their edges: bad indexes, empty
 * containers, containers added to themselves and touching rectangles. Bad reads mostly answer an
 * empty value instead of failing, while the array's operator[] throws. Lists and maps are walked
 * with a POSITION that each step advances and that becomes null at the end. Each test builds its
 * own objects, so the tests can run in any order.
 */
#include "platform/windows/Arrays.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/Lists.h"
#include "platform/windows/Maps.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

TEST(CArray, IndexErrorsNeverCrash) {
    CStringArray a;
    EXPECT_EQ(a.GetAt(0), u"");
    a.SetAt(3, u"x");  // ignored
    EXPECT_EQ(a.GetSize(), 0);
    a.Add(u"a");
    a.Add(CString(u"c"));
    a.InsertAt(1, CString(u"b"));
    // An index past the end appends without padding: the size goes from 3 to 4, not to 100.
    a.InsertAt(99, CString(u"d"));
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[1], u"b");
    a.RemoveAt(2, 10);
    EXPECT_EQ(a.GetSize(), 2);
    a.RemoveAt(-1);
    // Unlike InsertAt, this pads: from size 2, indexes 2 and 3 become empty strings and "e" lands
    // at 4.
    a.SetAtGrow(4, u"e");
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a.GetAt(3), u"");
    EXPECT_THROW(a[10], std::out_of_range);
    // Adding 1 and INT_MAX would overflow an int, so the count has to be limited to the 4 elements
    // left.
    a.RemoveAt(1, INT_MAX);  // a count past the end takes the rest
    EXPECT_EQ(a.GetSize(), 1);
}

TEST(CArray, AddedToItselfTakesACopy) {
    CStringArray a;
    a.Add(u"a");
    a.Add(u"b");
    // Append answers the index of the first element added, here the old size 2.
    EXPECT_EQ(a.Append(a), 2);
    // The source is the array as it stood, a b a b, placed after the first element: a, then a b a
    // b, then b a b.
    a.InsertAt(1, &a);
    std::vector<CString> want{u"a", u"a", u"b", u"a", u"b", u"b", u"a", u"b"};
    EXPECT_EQ(a.vector(), want);
}

TEST(CList, EmptyListsAndNullPositionsAnswerDefaults) {
    CStringList empty;
    EXPECT_EQ(empty.GetHead(), u"");
    EXPECT_EQ(empty.GetTail(), u"");
    POSITION p = nullptr;
    EXPECT_EQ(empty.GetNext(p), u"");
    EXPECT_EQ(empty.GetPrev(p), u"");
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(empty.GetAt(empty.FindIndex(3)), u"");
    empty.GetHead() = u"scratch";  // writing to the answer changes no list
    EXPECT_TRUE(empty.IsEmpty());
    // The scratch text written above must not turn up in a later answer either.
    EXPECT_EQ(empty.GetTail(), u"");

    CPtrList ptrs;
    EXPECT_EQ(ptrs.GetHead(), nullptr);

    CStringList l;
    l.AddTail(CString(u"a"));
    l.AddTail(CString(u"b"));
    l.AddTail(&l);  // a list added to itself is doubled once
    std::vector<CString> seen;
    for (POSITION q = l.GetHeadPosition(); q;) seen.push_back(l.GetNext(q));
    EXPECT_EQ(seen, (std::vector<CString>{u"a", u"b", u"a", u"b"}));
}

TEST(CList, PositionsWalkAndSurviveOtherRemovals) {
    CStringList l;
    POSITION pa = l.AddTail(CString(u"a"));
    l.AddTail(CString(u"c"));
    l.InsertAfter(pa, CString(u"b"));
    l.AddHead(CString(u"0"));
    POSITION pb = l.Find(CString(u"b"));
    // Only pa becomes invalid; pb, found before the removal, still reaches its own element below.
    l.RemoveAt(pa);
    std::vector<CString> seen;
    for (POSITION p = l.GetHeadPosition(); p;) seen.push_back(l.GetNext(p));
    EXPECT_EQ(seen, (std::vector<CString>{u"0", u"b", u"c"}));
    EXPECT_EQ(l.GetAt(pb), u"b");
    EXPECT_EQ(l.GetAt(l.FindIndex(2)), u"c");
    EXPECT_EQ(l.FindIndex(5), nullptr);
    EXPECT_EQ(l.RemoveTail(), u"c");
    CStringList copy(l);
    l.RemoveAll();
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(l.RemoveHead(), u"");
}

TEST(CMapStringToString, IteratesInHashOrderNotInsertionOrder) {
    // Both insertion orders must give the same walk, so the order can depend only on the keys.
    for (bool widthFirst : {true, false}) {
        CMapStringToString m(10);
        if (widthFirst) {
            m.SetAt(u"pagewidth", u"800");
            m.SetAt(u"pageheight", u"600");
        } else {
            m.SetAt(u"pageheight", u"600");
            m.SetAt(u"pagewidth", u"800");
        }
        std::vector<CString> keys;
        CString k, v;
        for (POSITION p = m.GetStartPosition(); p;) {
            m.GetNextAssoc(p, k, v);
            keys.push_back(k);
        }
        EXPECT_EQ(keys, (std::vector<CString>{u"pagewidth", u"pageheight"}));
    }
    CMapStringToString m;
    m[u"a"] = u"1";
    m[u"a"] = u"2";
    CString v;
    EXPECT_TRUE(m.Lookup(u"a", v));
    EXPECT_EQ(v, u"2");
    EXPECT_FALSE(m.Lookup(u"A", v));  // keys compare with case
    EXPECT_TRUE(m.RemoveKey(u"a"));
    EXPECT_FALSE(m.RemoveKey(u"a"));
    EXPECT_EQ(m.GetStartPosition(), nullptr);
}

TEST(CRect, ExcludesRightAndBottomEdges) {
    CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect({10, 20}));
    EXPECT_FALSE(r.PtInRect({30, 25}));
    EXPECT_FALSE(r.PtInRect({15, 40}));
    EXPECT_EQ(r.Width(), 20);
    CRect i;
    // The rectangles touch at x = 30, which the first one excludes, so they share no point.
    EXPECT_FALSE(i.IntersectRect(r, CRect(30, 20, 50, 40)));
    EXPECT_TRUE(i.IntersectRect(r, CRect(25, 0, 50, 25)));
    // The larger left and top and the smaller right and bottom: max(10, 25), max(20, 0), min(30,
    // 50), min(40, 25).
    EXPECT_EQ(i, CRect(25, 20, 30, 25));
}
