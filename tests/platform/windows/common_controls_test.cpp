// The smaller controls: combo boxes picked by the script, spins that may be refused,
// progress bars driven by raw messages, animations, tool tips, rich edits filtering the
// mouse, image lists.
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/ImageList.h"
#include "platform/windows/RichEditCtrl.h"
#include "platform/windows/Script.h"
#include "platform/windows/WindowRecord.h"

#include "support/ScriptSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <vector>

namespace {

// Parent window for the tests below. It turns WM_COMMAND and two notifications into short strings
// in arrival order, so a test can check both what a control sent and when.
class Host : public CWnd {
public:
    std::vector<CString> events;
    // Both flags become the notification's result, where nonzero means the parent rejects the step
    // or takes the mouse message for itself.
    bool refuseSpin = false;
    bool swallowMouse = false;

    void make() { ASSERT_TRUE(CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0)); }

protected:
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        CString s;
        // The low word is the control id and the high word the notification code, so CBN_SELCHANGE
        // (1) from control 2 reads "command 2/1".
        s.Format(u"command %u/%u", LOWORD(w), HIWORD(w));
        events.push_back(s);
        return CWnd::OnCommand(w, l);
    }
    void OnDeltaPos(NMHDR* h, LRESULT* result) {
        auto* n = reinterpret_cast<NMUPDOWN*>(h);
        CString s;
        // iPos is the position before the step and %+d keeps the sign of the delta: a step up from
        // 5 reads "delta 5+1".
        s.Format(u"delta %d%+d", n->iPos, n->iDelta);
        events.push_back(s);
        *result = refuseSpin;
    }
    void OnMsgFilter(NMHDR* h, LRESULT* result) {
        CString s;
        s.Format(u"filter %u", reinterpret_cast<MSGFILTER*>(h)->msg);
        events.push_back(s);
        *result = swallowMouse;
    }
    DECLARE_MESSAGE_MAP()
};

// The ids 3 and 8 must match those the spin and rich edit tests pass to Create, or the handlers
// are never called.
BEGIN_MESSAGE_MAP(Host, CWnd)
    ON_NOTIFY(UDN_DELTAPOS, 3, &Host::OnDeltaPos)
    ON_NOTIFY(EN_MSGFILTER, 8, &Host::OnMsgFilter)
END_MESSAGE_MAP()

}  // namespace

TEST(ComboBox, RawMessagesAndAScriptedPick) {
    Host h;
    h.make();
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &h, 2));
    h.SendDlgItemMessage(2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Shift_JIS"));
    combo.AddString(u"UTF-8");
    combo.SetItemData(1, 65001);
    // A start of -1 searches from the first item, and the exact match ignores case.
    EXPECT_EQ(combo.FindStringExact(-1, u"utf-8"), 1);
    combo.SetCurSel(0);
    // Selecting by program sends no command, so the events compared further down come from the
    // scripted pick alone.
    EXPECT_TRUE(h.events.empty());
    ZynScript::steps().pickText(2, u"UTF-8");
    zyntest::runSteps(&h);
    EXPECT_EQ(combo.GetCurSel(), 1);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, u"UTF-8");
    // Codes in order: CBN_DROPDOWN (7), CBN_SELCHANGE (1), CBN_CLOSEUP (8), CBN_SELENDOK (9).
    EXPECT_EQ(h.events, (std::vector<CString>{u"command 2/7", u"command 2/1", u"command 2/8", u"command 2/9"}));

    CComboBoxEx ex;
    ASSERT_TRUE(ex.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &h, 4));
    COMBOBOXEXITEM item;
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_INDENT | CBEIF_LPARAM;
    item.iItem = 0;
    item.pszText = const_cast<LPTSTR>(u"フォルダー");
    item.iImage = 3;
    item.iIndent = 2;
    item.lParam = 77;
    EXPECT_EQ(ex.InsertItem(&item), 0);
    COMBOBOXEXITEM back;
    // The mask names the fields to fill in; text is left out, so no buffer has to be supplied.
    back.mask = CBEIF_IMAGE | CBEIF_INDENT | CBEIF_LPARAM;
    back.iItem = 0;
    ASSERT_TRUE(ex.GetItem(&back));
    EXPECT_EQ(back.iImage, 3);
    EXPECT_EQ(back.iIndent, 2);
    EXPECT_EQ(back.lParam, 77);
}

TEST(Spin, TheParentMayRefuseAStep) {
    Host h;
    h.make();
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE, CRect(0, 0, 16, 20), &h, 3));
    spin.SetRange32(0, 10);
    spin.SetPos32(5);
    // The parent is asked first and answers 0, so 5 becomes 6.
    EXPECT_TRUE(spin.zynStep(1));
    EXPECT_EQ(spin.GetPos32(), 6);
    h.refuseSpin = true;
    EXPECT_FALSE(spin.zynStep(1));
    EXPECT_EQ(spin.GetPos32(), 6);
    // The first event belongs to the accepted step and shows the old position, 5, as the parent is
    // asked before the change.
    EXPECT_EQ(h.events.front(), u"delta 5+1");
}

TEST(Progress, RawMessagesAndMembersShareOneModel) {
    Host h;
    h.make();
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(0, 0, 100, 10), &h, 5));
    // PBM_SETRANGE32 carries the lower limit in wParam and the upper one in lParam.
    h.SendDlgItemMessage(5, PBM_SETRANGE32, 0, 1000);
    h.SendDlgItemMessage(5, PBM_SETPOS, 250);
    EXPECT_EQ(bar.GetPos(), 250);
    int lo = -1, hi = -1;
    bar.GetRange(lo, hi);
    EXPECT_EQ(hi, 1000);
    // A position beyond the range is clamped to the upper limit, 1000.
    bar.SetPos(5000);
    EXPECT_EQ(bar.GetPos(), 1000);
}

TEST(Animation, OpeningPlayingAndStoppingAreHeard) {
    Host h;
    h.make();
    CAnimateCtrl anim;
    ASSERT_TRUE(anim.Create(WS_VISIBLE, CRect(0, 0, 50, 50), &h, 6));
    // With no clip open Play fails and sends nothing; the event list at the end holds just one
    // start.
    EXPECT_FALSE(anim.Play(0, 0xFFFF, 1));
    // Only a RIFF AVI opens; its main header tells the frame count.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zyn_anim_" + std::to_string(getpid()));
    // The process id in the directory name keeps test runs going on at the same time from sharing
    // files.
    std::filesystem::create_directories(dir);
    // RIFF sizes are little-endian: 7 becomes the bytes 07 00 00 00.
    auto le32 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)}; };
    std::string header(56, '\0');
    // The total frame count sits 16 bytes into the 56-byte main header, after four 32-bit fields.
    header.replace(16, 4, le32(7));
    // The list size counts its type tag too: 4 + 4 + 4 + 56 = 68 bytes.
    const std::string hdrl = "hdrl" + std::string("avih") + le32(56) + header;
    const std::string body = "AVI LIST" + le32(unsigned(hdrl.size())) + hdrl;
    // The temporary stream closes at the end of the statement, so the file is complete before
    // ACM_OPEN reads it.
    std::ofstream(dir / "wait.avi", std::ios::binary) << "RIFF" + le32(unsigned(body.size())) + body;
    std::ofstream(dir / "not.avi", std::ios::binary) << "RIFF\x04\0\0\0WAVE";
    const CString wait = CString::fromUtf8((dir / "wait.avi").string());
    const CString other = CString::fromUtf8((dir / "not.avi").string());
    EXPECT_FALSE(h.SendDlgItemMessage(6, ACM_OPEN, 0, reinterpret_cast<LPARAM>(other.GetString())));
    EXPECT_FALSE(h.SendDlgItemMessage(6, ACM_OPEN, 0, reinterpret_cast<LPARAM>(u"/nonexistent/wait.avi")));
    // A failed open leaves no file name behind.
    EXPECT_TRUE(anim.zynOpened().IsEmpty());
    EXPECT_TRUE(h.SendDlgItemMessage(6, ACM_OPEN, 0, reinterpret_cast<LPARAM>(wait.GetString())));
    EXPECT_EQ(anim.zynOpened(), wait);
    EXPECT_EQ(anim.zynFrameCount(), 7u);
    std::filesystem::remove_all(dir);
    // The files are already gone, so playing relies on what opening kept; a repeat count of -1
    // loops until stopped.
    EXPECT_TRUE(anim.Play(0, 0xFFFF, static_cast<UINT>(-1)));
    EXPECT_TRUE(anim.Stop());
    // ACN_START is 1 and ACN_STOP is 2.
    EXPECT_EQ(h.events, (std::vector<CString>{u"command 6/1", u"command 6/2"}));
}

TEST(ToolTip, ToolsAreRecorded) {
    Host h;
    h.make();
    CWnd button;
    button.Create(nullptr, u"b", WS_VISIBLE, CRect(0, 0, 20, 20), &h, 9);
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&h));
    tip.AddTool(&button, u"太字");
    tip.UpdateTipText(u"斜体", &button);
    CString text;
    tip.GetText(text, &button);
    EXPECT_EQ(text, u"斜体");
    // UpdateTipText replaces the text of the tool already registered for the button and adds no
    // second one.
    EXPECT_EQ(tip.GetToolCount(), 1);
    EXPECT_EQ(tip.zynTools()[0].rect, CRect(0, 0, 20, 20));
}

TEST(RichEdit, TheMouseGoesThroughTheParentsFilter) {
    Host h;
    h.make();
    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_VISIBLE, CRect(0, 0, 200, 100), &h, 8));
    rich.SetWindowText(u"本文");
    // An end of -1 selects up to the end of the text, so the following ReplaceSel replaces all of
    // it.
    rich.SetSel(0, -1);
    EXPECT_EQ(rich.GetSelText(), u"本文");
    rich.ReplaceSel(u"見出し");
    CString text;
    rich.GetWindowText(text);
    EXPECT_EQ(text, u"見出し");
    EXPECT_TRUE(h.events.empty());  // no change events without ENM_CHANGE
    rich.SetEventMask(ENM_MOUSEEVENTS | ENM_CHANGE);
    h.swallowMouse = true;
    rich.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_NE(CWnd::GetFocus(), &rich);  // the filter took the press
    h.swallowMouse = false;
    rich.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(CWnd::GetFocus(), &rich);
    // 513 is WM_LBUTTONDOWN. Both presses reach the filter; its answer decides whether the control
    // acts on them.
    EXPECT_EQ(h.events, (std::vector<CString>{u"filter 513", u"filter 513"}));
    rich.ReplaceSel(u"!");
    // 768 is EN_CHANGE, sent as a command now that the event mask includes ENM_CHANGE.
    EXPECT_EQ(h.events.back(), u"command 8/768");
}

TEST(ImageList, BitmapsAreCutIntoImages) {
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24, 0, 4));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(48, 16, 1, 32, nullptr));
    // Add cuts the 48-pixel strip into 48 / 16 = 3 images and returns the index of the first, not
    // their number.
    EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(list.zynImages()[2].column, 2);
    ZynRaster target(40, 20, RGB(255, 255, 255));
    CDC dc;
    ASSERT_TRUE(dc.CreateOverRaster(&target));
    EXPECT_TRUE(list.Draw(&dc, 1, CPoint(4, 2), ILD_NORMAL));
    CRect cell(4, 2, 20, 18);
    // The target starts white, so the 16 * 16 = 256 black pixels show that the image covered its
    // whole cell at (4,2).
    EXPECT_EQ(target.countPixels(RGB(0, 0, 0), &cell), 256);
    // Valid indexes are 0 to 2; 3 is one past the last.
    EXPECT_FALSE(list.Draw(&dc, 3, CPoint(0, 0), ILD_NORMAL));
}
