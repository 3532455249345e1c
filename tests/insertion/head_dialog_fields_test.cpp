// The text fields of the title, BASE and comment dialogs as a person types into them: a
// title or address longer than its field scrolls sideways to keep the caret in view and is
// drawn from where it is scrolled to; the comment's box scrolls by lines to its caret, with
// its scroll bar and the wheel; in the box a line end is one character to every key, and
// Up, Down, PgUp, PgDn, Home and End move by lines. Each case checks the text OK hands on.
#include "insertion/ZynInsertBaseDialog.h"
#include "insertion/ZynInsertCommentDlg.h"
#include "insertion/ZynInsertTitleDialog.h"

#include "platform/windows/Clipboard.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "platform/windows/WindowRecord.h"

#include "support/DialogPicture.h"
#include "support/DialogProbe.h"
#include "support/PersonSteps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using zyntest::Probed;
using B = ZynScriptBuilder;

class HeadDialogFields : public zyntest::PersonDialogTest {};

CString repeated(const CString& part, int times) {
    CString out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// A position's place in an edit's client area, as EM_POSFROMCHAR answers it.
CPoint placeOf(CWnd* edit, int pos) {
    const LRESULT r = edit->SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(pos));
    return CPoint(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(r))), static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(r))));
}

// Whether the characters on both sides of a place in a one-line edit lie in its client area
// (where the caret between them shows).
bool showsPlace(CWnd* edit, int pos) {
    CRect client;
    edit->GetClientRect(&client);
    const int length = edit->GetWindowTextLength();
    for (int at : {pos - 1, pos}) {
        if (at < 0 || at >= length) continue;
        const CPoint p = placeOf(edit, at);
        if (p.x < 0 || p.x >= client.right) return false;
    }
    return true;
}

// The dark pixels of a picture inside a rectangle: how much text is drawn there.
int inkIn(const ZynRaster& picture, const CRect& r) {
    int ink = 0;
    for (int y = std::max<int>(0, r.top); y < std::min<int>(picture.height(), r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(picture.width(), r.right); ++x) {
            const COLORREF c = picture.pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++ink;
        }
    return ink;
}

// The inside of an edit's picture, its border left out.
CRect insideOf(const ZynRaster& picture) { return CRect(3, 3, picture.width() - 3, picture.height() - 3); }

// ---- One-line fields ---------------------------------------------------------------------

// What a one-line field shows when OK is pressed, and the text OK hands on.
struct LineView {
    CString text;          // handed on by OK
    bool showsCaret = false;
    bool showsStart = false;  // the first character at its unscrolled place
    int first = -1;        // EM_GETFIRSTVISIBLELINE: the first character shown
    int inkRight = 0;      // text drawn in the right half of the field
};

// Types into the title dialog's field (or the BASE dialog's address) with the steps; what it
// shows at OK.
LineView runLine(UINT templateId, const std::function<void(B&)>& steps, const char* png = nullptr) {
    LineView view;
    const UINT id = templateId == CZynInsertTitleDialog::IDD ? CZynInsertTitleDialog::kTextId : CZynInsertBaseDialog::kAddressId;
    auto look = [&](CDialog& d) {
        CWnd* edit = d.GetDlgItem(static_cast<int>(id));
        int start = 0, end = 0;
        static_cast<CEdit*>(edit)->GetSel(start, end);
        // The caret is the end a selection was extended to: the start after Shift+Home.
        const int caret = start == end ? start : (start == 0 ? 0 : end);
        view.showsCaret = showsPlace(edit, caret);
        view.showsStart = placeOf(edit, 0).x >= 0 && placeOf(edit, 0).x <= 3;
        view.first = static_cast<int>(edit->SendMessage(EM_GETFIRSTVISIBLELINE));
        const ZynRaster picture = zynRenderWindowPicture(edit);
        CRect right = insideOf(picture);
        right.left = right.CenterPoint().x;
        view.inkRight = inkIn(picture, right);
        if (png) {
            EXPECT_FALSE(zyntest::writeDialogPng(&d, png).empty());
        }
    };
    B b = ZynScript::when(templateId);
    b.clickIn(id, CPoint(5, 5));
    steps(b);
    b.ok();
    if (templateId == CZynInsertTitleDialog::IDD) {
        Probed<CZynInsertTitleDialog> dlg(CString(u"タイトル"), CString());
        dlg.beforeOk = [&](CZynInsertTitleDialog& d) { look(d); };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        view.text = dlg.m_strText;
    } else {
        Probed<CZynInsertBaseDialog> dlg(nullptr);
        dlg.beforeOk = [&](CZynInsertBaseDialog& d) { look(d); };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        view.text = dlg.m_strHref;
    }
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
    ZynScript::clear();
    return view;
}

// Dots the field cannot show all of, then ten wide letters: at the text's end the letters
// fill the right of the field with ink; at its start only dots show there.
const CString kLong = repeated(u".", 150) + repeated(u"M", 10);

TEST_F(HeadDialogFields, AOneLineFieldScrollsSidewaysToItsCaret) {
    struct Row {
        const char* name;
        std::function<void(B&)> steps;
        bool atStart;  // the text's start shows, not its end
    } rows[] = {
        {"typed past the edge", [](B& b) { b.chars(kLong); }, false},
        {"Home", [](B& b) { b.chars(kLong).key(VK_HOME); }, true},
        {"End after Home", [](B& b) { b.chars(kLong).key(VK_HOME).key(VK_END); }, false},
        {"Right from Home past the right edge",
         [](B& b) {
             b.chars(kLong).key(VK_HOME);
             for (int i = 0; i < 152; ++i) b.key(VK_RIGHT);
         },
         false},
        {"Left from the end past the left edge",
         [](B& b) {
             b.chars(kLong);
             for (int i = 0; i < 160; ++i) b.key(VK_LEFT);
         },
         true},
        {"Shift+Home selects back to the start", [](B& b) { b.chars(kLong).key(VK_HOME, ZYN_SHIFT); }, true},
        {"pasted", [](B& b) { b.key('V', ZYN_CONTROL); }, false},
    };
    ASSERT_TRUE(zynPutClipboardText(nullptr, kLong));
    for (UINT dialog : {CZynInsertTitleDialog::IDD, CZynInsertBaseDialog::IDD}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::to_string(dialog) + ": " + r.name);
            const LineView v = runLine(dialog, r.steps);
            EXPECT_EQ(v.text, kLong) << "OK hands on the whole text";
            EXPECT_TRUE(v.showsCaret);
            EXPECT_EQ(v.showsStart, r.atStart);
            EXPECT_EQ(v.first == 0, r.atStart) << "first character shown: " << v.first;
        }
    }
}

TEST_F(HeadDialogFields, AOneLineFieldIsDrawnFromWhereItIsScrolledTo) {
    const LineView end = runLine(CZynInsertTitleDialog::IDD, [](B& b) { b.chars(kLong); }, "title-long-text-end");
    const LineView start = runLine(CZynInsertTitleDialog::IDD, [](B& b) { b.chars(kLong).key(VK_HOME); }, "title-long-text-start");
    EXPECT_GT(end.inkRight, 3 * start.inkRight) << "the letters at the text's end show; from its start, only dots";
}

// The BASE dialog's target is a combo box whose field scrolls the same way.
TEST_F(HeadDialogFields, ACombosFieldIsDrawnFromWhereItIsScrolledTo) {
    const UINT id = CZynInsertBaseDialog::kTargetListId;
    auto run = [&](const std::function<void(B&)>& steps, CString* target, const char* png) {
        int ink = 0;
        Probed<CZynInsertBaseDialog> dlg(nullptr);
        dlg.beforeOk = [&](CZynInsertBaseDialog& d) {
            CWnd* combo = d.GetDlgItem(static_cast<int>(id));
            const ZynRaster picture = zynRenderWindowPicture(combo);
            // The field's right half, short of the arrow (the box's window reaches down over
            // the buttons, where its list would show).
            const int right = picture.width() - 4 - GetSystemMetrics(SM_CXVSCROLL);
            ink = inkIn(picture, CRect((3 + right) / 2, 3, right, zynComboClosedHeight(combo) - 3));
            if (png) {
                EXPECT_FALSE(zyntest::writeDialogPng(&d, png).empty());
            }
        };
        B b = ZynScript::when(CZynInsertBaseDialog::IDD);
        b.clickIn(id, CPoint(5, 5));
        steps(b);
        b.ok();
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
        ZynScript::clear();
        if (target) *target = dlg.m_strTarget;
        return ink;
    };
    CString target;
    const int end = run([](B& b) { b.chars(kLong); }, &target, "base-target-long-text-end");
    EXPECT_EQ(target, kLong) << "OK hands on the whole text";
    const int start = run([](B& b) { b.chars(kLong).key(VK_HOME); }, nullptr, "base-target-long-text-start");
    EXPECT_GT(end, 3 * start) << "the letters at the text's end show; from its start, only dots";
}

// ---- The comment's box -------------------------------------------------------------------

constexpr UINT kBox = CZynInsertCommentDlg::kTextId;

// Fifteen lines, the last of wide letters and the rest of dots.
CString fifteenLines() {
    CString text;
    for (int i = 1; i <= 14; ++i) text += CString(u".") + CString::fromUtf8(std::to_string(i)) + u"\r\n";
    return text + repeated(u"M", 12);
}

void typeLines(B& b, const CString& text) {
    int from = 0;
    for (int at = text.Find(u"\r\n"); at >= 0; from = at + 2, at = text.Find(u"\r\n", from)) b.chars(text.Mid(from, at - from)).key(VK_RETURN);
    b.chars(text.Mid(from));
}

struct BoxView {
    CString text;        // handed on by OK
    int first = -1;      // EM_GETFIRSTVISIBLELINE
    int page = 0;        // whole lines the box shows
    int lineHeight = 0;
    SCROLLINFO bar;      // the box's scroll bar
    CPoint lastLine;     // EM_POSFROMCHAR of the last line's start
    CRect rect;          // EM_GETRECT
    CRect client;
    int inkLastLine = 0;  // text drawn where the bottom line shows
};

// The comment dialog with the steps given after a click in its box; what it shows at OK.
BoxView runBox(const std::function<void(B&, CWnd*)>& steps, const char* png = nullptr) {
    BoxView view;
    const UINT id = CZynInsertCommentDlg::kTextId;
    Probed<CZynInsertCommentDlg> dlg;
    dlg.beforeOk = [&](CZynInsertCommentDlg& d) {
        CWnd* edit = d.GetDlgItem(static_cast<int>(id));
        view.first = static_cast<int>(edit->SendMessage(EM_GETFIRSTVISIBLELINE));
        edit->SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&view.rect));
        edit->GetClientRect(&view.client);
        view.lineHeight = placeOf(edit, static_cast<int>(edit->SendMessage(EM_LINEINDEX, 1))).y - placeOf(edit, 0).y;
        if (view.lineHeight > 0) view.page = view.rect.Height() / view.lineHeight;
        edit->GetScrollInfo(SB_VERT, &view.bar);
        const int lines = static_cast<int>(edit->SendMessage(EM_GETLINECOUNT));
        view.lastLine = placeOf(edit, static_cast<int>(edit->SendMessage(EM_LINEINDEX, static_cast<WPARAM>(lines - 1))));
        // The bottom line the box shows whole, in the picture (its border one pixel).
        const ZynRaster picture = zynRenderWindowPicture(edit);
        const int bottom = view.rect.top + (view.page - 1) * view.lineHeight + 1;
        view.inkLastLine = inkIn(picture, CRect(3, bottom, view.rect.right, bottom + view.lineHeight));
        if (png) {
            EXPECT_FALSE(zyntest::writeDialogPng(&d, png).empty());
        }
    };
    B b = ZynScript::when(CZynInsertCommentDlg::IDD);
    b.clickIn(id, CPoint(5, 5));
    // The steps may need the box's place on the screen: a dialog of the same template shows it.
    CZynInsertCommentDlg probe;
    EXPECT_TRUE(probe.Create(CZynInsertCommentDlg::IDD));
    steps(b, probe.GetDlgItem(static_cast<int>(id)));
    probe.DestroyWindow();
    b.ok();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
    ZynScript::clear();
    view.text = dlg.m_strComment;
    return view;
}

TEST_F(HeadDialogFields, TheCommentBoxScrollsToItsCaretAndIsDrawnFromThere) {
    const BoxView typed = runBox([](B& b, CWnd*) { typeLines(b, fifteenLines()); }, "comment-fifteen-lines");
    EXPECT_EQ(typed.text, fifteenLines());
    ASSERT_GT(typed.lineHeight, 0);
    ASSERT_GT(typed.page, 1);
    ASSERT_LT(typed.page, 15);
    EXPECT_EQ(typed.first, 15 - typed.page) << "the caret's line, the fifteenth, is the last shown";
    EXPECT_EQ(typed.lastLine.y, typed.rect.top + (typed.page - 1) * typed.lineHeight);
    EXPECT_LE(typed.lastLine.y + typed.lineHeight, typed.client.bottom);
    EXPECT_EQ(typed.bar.nPos, typed.first);
    EXPECT_EQ(typed.bar.nMax, 14);
    EXPECT_EQ(static_cast<int>(typed.bar.nPage), typed.page);

    const BoxView home = runBox([](B& b, CWnd*) { typeLines(b, fifteenLines()); b.key(VK_HOME, ZYN_CONTROL); });
    EXPECT_EQ(home.first, 0);
    EXPECT_EQ(home.lastLine.y, home.rect.top + 14 * home.lineHeight) << "the last line lies below the box";
    EXPECT_GT(typed.inkLastLine, 4 * home.inkLastLine) << "the letters of the last line are drawn at the bottom";
}

// Where the parts of the box's scroll bar lie, in its client coordinates (the bar lies to
// the right of them): the thumb laid as a bar lays it for the first line shown, the page and
// the lines.
struct BarPoints {
    CPoint up, down, belowThumb, thumb;
};

BarPoints barOf(CWnd* edit, int first, int page, int lines) {
    CRect client;
    edit->GetClientRect(&client);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    const int x = client.right + width / 2;
    const int track = client.Height() - 2 * width;
    const int size = std::max(8, track * page / lines);
    const int thumbTop = width + (track - size) * first / (lines - page);
    return {CPoint(x, width / 2), CPoint(x, client.bottom - width / 2), CPoint(x, (thumbTop + size + client.bottom - width) / 2),
            CPoint(x, thumbTop + size / 2)};
}

TEST_F(HeadDialogFields, TheCommentBoxScrollsByItsBarAndTheWheel) {
    const BoxView typed = runBox([](B& b, CWnd*) { typeLines(b, fifteenLines()); });
    const int page = typed.page, last = 15 - page;
    ASSERT_GT(last, 2);
    struct Row {
        const char* name;
        std::function<void(B&, CWnd*)> steps;
        int first;
    } rows[] = {
        {"the up arrow", [&](B& b, CWnd* e) { b.clickIn(kBox, barOf(e, last, page, 15).up); }, last - 1},
        {"the up arrow twice, the down arrow once",
         [&](B& b, CWnd* e) {
             const BarPoints p = barOf(e, last, page, 15);
             b.clickIn(kBox, p.up).wait(1000).clickIn(kBox, p.up).wait(1000).clickIn(kBox, p.down);
         },
         last - 1},
        {"the track below the thumb pages down",
         [&](B& b, CWnd* e) { b.key(VK_HOME, ZYN_CONTROL).clickIn(kBox, barOf(e, 0, page, 15).belowThumb); }, std::min(page, last)},
        {"the thumb dragged to the top",
         [&](B& b, CWnd* e) {
             const BarPoints p = barOf(e, last, page, 15);
             const CPoint above(p.thumb.x, -200);
             b.pressIn(kBox, p.thumb).mouseMoveIn(kBox, above, MK_LBUTTON).releaseIn(kBox, above);
         },
         0},
        {"a notch of the wheel up scrolls three lines", [&](B& b, CWnd*) { b.wheelIn(kBox, CPoint(10, 10), WHEEL_DELTA); },
         last - 3},
        {"the wheel up and down", [&](B& b, CWnd*) {
             b.wheelIn(kBox, CPoint(10, 10), 2 * WHEEL_DELTA).wheelIn(kBox, CPoint(10, 10), -WHEEL_DELTA);
         },
         last - 3},
        {"the wheel never scrolls past the last line", [&](B& b, CWnd*) { b.wheelIn(kBox, CPoint(10, 10), -WHEEL_DELTA); },
         last},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const BoxView v = runBox([&](B& b, CWnd* e) {
            typeLines(b, fifteenLines());
            r.steps(b, e);
        });
        EXPECT_EQ(v.first, r.first);
        EXPECT_EQ(v.bar.nPos, r.first) << "the thumb follows";
        EXPECT_EQ(v.text, fifteenLines()) << "scrolling changes no text";
    }
}

// ---- Keys in the comment's box -----------------------------------------------------------

TEST_F(HeadDialogFields, TheCommentBoxTakesALineEndAsOneCharacterAndMovesByLines) {
    const int page = runBox([](B& b, CWnd*) { typeLines(b, fifteenLines()); }).page;
    ASSERT_GT(page, 1);
    // Lines "L0" to "L14", one of them starting with X.
    auto withX = [&](int line) {
        CString out;
        for (int i = 0; i < 15; ++i) {
            if (i) out += u"\r\n";
            out += CString(i == line ? u"XL" : u"L") + CString::fromUtf8(std::to_string(i));
        }
        return out;
    };
    const CString numbered = withX(-1);
    struct Row {
        const char* name;
        CString typed;  // typed first, its line ends by Enter
        std::function<void(B&)> steps;
        CString text;              // the text OK hands on
        const char16_t* board;     // the clipboard's text after, null where it is not looked at
    } rows[] = {
        {"Backspace after a line end takes it whole", u"a\r\nb", [](B& b) { b.key(VK_LEFT).key(VK_BACK); }, u"ab", nullptr},
        {"Left steps over a line end whole", u"a\r\nb", [](B& b) { b.key(VK_LEFT).key(VK_LEFT).chars(u"X"); }, u"aX\r\nb", nullptr},
        {"Right steps over a line end whole", u"a\r\nb", [](B& b) { b.key(VK_HOME, ZYN_CONTROL).key(VK_RIGHT).key(VK_RIGHT).chars(u"X"); },
         u"a\r\nXb", nullptr},
        {"Delete before a line end takes it whole", u"a\r\nb", [](B& b) { b.key(VK_UP).key(VK_END).key(VK_DELETE); }, u"ab", nullptr},
        {"Shift+Left selects a line end whole and Ctrl+X cuts it", u"a\r\n", [](B& b) { b.key(VK_LEFT, ZYN_SHIFT).key('X', ZYN_CONTROL); },
         u"a", u"\r\n"},
        {"Shift+Left twice and Ctrl+C copy a line end and a letter", u"a\r\nb",
         [](B& b) { b.key(VK_LEFT, ZYN_SHIFT).key(VK_LEFT, ZYN_SHIFT).key('C', ZYN_CONTROL); }, u"a\r\nb", u"\r\nb"},
        {"Up and Up keep the column over a short line", u"abcdef\r\nx\r\nabcdef",
         [](B& b) { b.key(VK_LEFT).key(VK_LEFT).key(VK_UP).key(VK_UP).chars(u"Z"); }, u"abcdZef\r\nx\r\nabcdef", nullptr},
        {"Down and Down keep the column too", u"abcdef\r\nx\r\nabcdef",
         [](B& b) { b.key(VK_HOME, ZYN_CONTROL).key(VK_RIGHT).key(VK_RIGHT).key(VK_DOWN).key(VK_DOWN).chars(u"Z"); },
         u"abcdef\r\nx\r\nabZcdef", nullptr},
        {"Up on the first line stays", u"ab", [](B& b) { b.key(VK_UP).chars(u"X"); }, u"abX", nullptr},
        {"Down on the last line stays", u"ab\r\ncd", [](B& b) { b.key(VK_LEFT).key(VK_DOWN).chars(u"X"); }, u"ab\r\ncXd", nullptr},
        {"Home goes to the line's start", u"abc\r\ndef", [](B& b) { b.key(VK_HOME).chars(u"X"); }, u"abc\r\nXdef", nullptr},
        {"End goes to the line's end", u"abc\r\ndef", [](B& b) { b.key(VK_UP).key(VK_HOME).key(VK_END).chars(u"X"); }, u"abcX\r\ndef",
         nullptr},
        {"Ctrl+Home and Ctrl+End go to the text's ends", u"abc\r\ndef",
         [](B& b) { b.key(VK_HOME, ZYN_CONTROL).chars(u"X").key(VK_END, ZYN_CONTROL).chars(u"Y"); }, u"Xabc\r\ndefY", nullptr},
        {"Shift+Home selects to the line's start", u"abc\r\ndef", [](B& b) { b.key(VK_HOME, ZYN_SHIFT).chars(u"X"); }, u"abc\r\nX", nullptr},
        {"Shift+Up selects the line end and a line", u"abc\r\nabc", [](B& b) { b.key(VK_UP, ZYN_SHIFT).chars(u"X"); }, u"abcX", nullptr},
        {"Shift+Ctrl+Home selects the whole text back", u"abc\r\ndef", [](B& b) { b.key(VK_HOME, ZYN_SHIFT | ZYN_CONTROL).chars(u"X"); },
         u"X", nullptr},
        {"PgDn goes a page down", numbered, [](B& b) { b.key(VK_HOME, ZYN_CONTROL).key(VK_NEXT).key(VK_HOME).chars(u"X"); }, withX(page),
         nullptr},
        {"PgUp goes a page up", numbered, [](B& b) { b.key(VK_PRIOR).key(VK_HOME).chars(u"X"); }, withX(14 - page), nullptr},
        {"PgDn on the last page goes to the last line", numbered, [](B& b) { b.key(VK_UP).key(VK_NEXT).key(VK_HOME).chars(u"X"); },
         withX(14), nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(zynPutClipboardText(nullptr, u"-"));
        const BoxView v = runBox([&](B& b, CWnd*) {
            typeLines(b, r.typed);
            r.steps(b);
        });
        EXPECT_EQ(v.text, r.text);
        CString lineEndsOut = v.text;
        lineEndsOut.Replace(u"\r\n", u"");
        EXPECT_LT(lineEndsOut.Find(u'\r'), 0) << "no bare CR";
        if (r.board) {
            EXPECT_EQ(zynClipboardText(nullptr).value_or(u"<none>"), r.board);
        }
    }
}

}  // namespace
