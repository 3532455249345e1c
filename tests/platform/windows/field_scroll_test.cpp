// An edit's view of its text as a program asks about it and scrolls it: EM_POSFROMCHAR and
// EM_CHARFROMPOS from where the text is scrolled to (a click lands on the character drawn
// under it), EM_LINESCROLL, EM_SCROLL, EM_SCROLLCARET and EM_GETFIRSTVISIBLELINE within the
// lines, lines broken at the right edge of a multi-line edit that does not scroll sideways,
// and a program's selection kept out of a line end.
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Services.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FieldScroll : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    void TearDown() override {
        top.DestroyWindow();
        ZynProcessState::resetAll();
    }
    CWnd top;
};

CPoint placeOf(CEdit& edit, int pos) { return edit.PosFromChar(static_cast<UINT>(pos)); }

int charAt(CEdit& edit, const CPoint& p) { return LOWORD(static_cast<DWORD>(edit.CharFromPos(p))); }

CString lines(int count) {
    CString text;
    for (int i = 0; i < count; ++i) text += (i ? CString(u"\r\n") : CString()) + CString::fromUtf8("line " + std::to_string(i));
    return text;
}

TEST_F(FieldScroll, PositionsAndClicksFollowTheScroll) {
    CEdit line, box;
    ASSERT_TRUE(line.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 120, 22), &top, 1));
    ASSERT_TRUE(box.Create(WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, CRect(0, 30, 200, 110), &top, 2));
    CString long_;
    for (int i = 0; i < 60; ++i) long_ += CString(static_cast<char16_t>(u'a' + i % 26));
    line.SetWindowText(long_);
    line.SetSel(60, 60);
    CRect client;
    line.GetClientRect(&client);
    EXPECT_LT(placeOf(line, 0).x, 0) << "the start is scrolled out to the left";
    EXPECT_GE(placeOf(line, 59).x, 0);
    EXPECT_LT(placeOf(line, 59).x, client.right);
    const int first = line.GetFirstVisibleLine();
    EXPECT_GT(first, 0);
    EXPECT_GE(placeOf(line, first).x, 0) << "the first character shown is shown whole";
    EXPECT_LT(placeOf(line, first - 1).x, 0);

    box.SetWindowText(lines(20));
    box.SetSel(box.LineIndex(19), box.LineIndex(19));
    EXPECT_GT(box.GetFirstVisibleLine(), 0);
    // Each place answers the character it came from, and a press there puts the caret there.
    for (CEdit* edit : {&line, &box}) {
        CString text;
        edit->GetWindowText(text);
        const int length = text.GetLength();
        for (int pos = 0; pos < length; ++pos) {
            if (pos > 0 && text[pos - 1] == u'\r') continue;  // inside a line end, where no caret stops
            const CPoint p = placeOf(*edit, pos);
            if (edit == &line && (p.x < 0 || p.x >= client.right)) continue;
            EXPECT_EQ(charAt(*edit, CPoint(p.x + 1, p.y + 1)), pos) << pos;
        }
        const int target = length - 3;
        const CPoint at = placeOf(*edit, target);
        const CPoint p(at.x + 1, at.y + 1);
        edit->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        edit->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        int start = -1, end = -1;
        edit->GetSel(start, end);
        EXPECT_EQ(start, target);
        EXPECT_EQ(end, target);
    }
}

TEST_F(FieldScroll, AProgramScrollsAMultiLineEditWithinItsLines) {
    CEdit box;
    ASSERT_TRUE(box.Create(WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, CRect(0, 0, 200, 80), &top, 1));
    box.SetWindowText(lines(20));
    RECT r;
    box.SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    const int lineHeight = placeOf(box, box.LineIndex(1)).y - placeOf(box, 0).y;
    ASSERT_GT(lineHeight, 0);
    const int page = (r.bottom - r.top) / lineHeight;
    ASSERT_GT(page, 1);
    ASSERT_LT(page, 20);
    const int last = 20 - page;
    EXPECT_EQ(box.GetFirstVisibleLine(), 0);
    box.LineScroll(3);
    EXPECT_EQ(box.GetFirstVisibleLine(), 3);
    EXPECT_EQ(placeOf(box, box.LineIndex(3)).y, r.top) << "the first line shown lies at the top";
    EXPECT_EQ(placeOf(box, 0).y, r.top - 3 * lineHeight);
    box.LineScroll(100);
    EXPECT_EQ(box.GetFirstVisibleLine(), last) << "the last page fills the edit";
    box.LineScroll(-1);
    EXPECT_EQ(box.GetFirstVisibleLine(), last - 1);
    EXPECT_EQ(box.SendMessage(EM_SCROLL, SB_PAGEUP), MAKELRESULT(static_cast<WORD>(-page), TRUE));
    EXPECT_EQ(box.GetFirstVisibleLine(), last - 1 - page);
    EXPECT_EQ(box.SendMessage(EM_SCROLL, SB_LINEDOWN), MAKELRESULT(1, TRUE));
    SCROLLINFO si;
    box.GetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(si.nPos, box.GetFirstVisibleLine()) << "the bar follows";
    // The caret stayed at the start: EM_SCROLLCARET brings it back into view.
    box.SendMessage(EM_SCROLLCARET);
    EXPECT_EQ(box.GetFirstVisibleLine(), 0);
    // A one-line edit takes no lines to scroll.
    CEdit line;
    ASSERT_TRUE(line.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 100, 200, 122), &top, 2));
    EXPECT_FALSE(line.SendMessage(EM_LINESCROLL, 0, 1));
}

// A multi-line edit without ES_AUTOHSCROLL breaks a long line after a space, or inside a word
// longer than the edit is wide; its lines are those lines to every message and key.
TEST_F(FieldScroll, AMultiLineEditBreaksLongLinesAtItsEdge) {
    CEdit box;
    ASSERT_TRUE(box.Create(WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, CRect(0, 0, 120, 120), &top, 1));
    const CString words = u"one two three four five six seven eight nine ten eleven twelve";
    box.SetWindowText(words + u"\r\n" + CString(u'W', 40));
    RECT r;
    box.SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    const int count = box.GetLineCount();
    ASSERT_GT(count, 3);
    CString joined;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const int start = box.LineIndex(i), length = box.LineLength(start);
        ASSERT_GE(start, 0);
        EXPECT_EQ(box.LineFromChar(start), i);
        char16_t buffer[200] = {200};
        const int got = box.GetLine(i, buffer, 200);
        EXPECT_EQ(got, length);
        const CString shown(buffer, got);
        // Every character of a line but the spaces it ends with lies inside the edit.
        CString trimmed = shown;
        trimmed.TrimRight(u' ');
        if (!trimmed.IsEmpty()) {
            EXPECT_LE(placeOf(box, start + trimmed.GetLength() - 1).x, r.right);
        }
        if (start > 0 && start < words.GetLength()) {
            EXPECT_EQ(words[start - 1], u' ') << "broken after a space";
        }
        joined += shown;
    }
    CString whole = words + CString(u'W', 40);
    EXPECT_EQ(joined, whole) << "the lines hold the whole text";
    // Down from the first line goes to the second line as broken, not to the second line of
    // text.
    box.SetSel(0, 0);
    box.SendMessage(WM_KEYDOWN, VK_DOWN);
    int start = -1, end = -1;
    box.GetSel(start, end);
    EXPECT_EQ(start, box.LineIndex(1));
}

TEST_F(FieldScroll, AProgramsSelectionIsKeptOutOfALineEnd) {
    CEdit box;
    ASSERT_TRUE(box.Create(WS_VISIBLE | WS_BORDER | ES_MULTILINE, CRect(0, 0, 200, 80), &top, 1));
    box.SetWindowText(u"ab\r\ncd");
    struct {
        int from, to, start, end;
    } cases[] = {{3, 3, 2, 2}, {1, 3, 1, 4}, {3, 5, 2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "," + std::to_string(c.to));
        box.SetSel(c.from, c.to);
        int start = -1, end = -1;
        box.GetSel(start, end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

}  // namespace
