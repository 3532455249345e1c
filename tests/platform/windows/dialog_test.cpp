// Dialogs driven through the script: data exchange with refused values, the empty script,
// the default button, Escape and closing, templates that are missing, and combo-box texts.
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Input.h"
#include "platform/windows/WindowRecord.h"

#include "support/DialogItems.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using zyntest::dialogItem;

// Dialog 1573: an edit 21581 for a number, OK and Cancel.
void addNumberDialog() {
    ZynDialogTemplate t;
    t.id = 1573;
    t.caption = u"数値";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.rect = CRect(0, 0, 200, 80);
    t.items.push_back(dialogItem(21581, u"Edit", WS_TABSTOP | WS_BORDER, CRect(10, 10, 100, 24)));
    // The 0x1 bit is BS_DEFPUSHBUTTON. It makes OK the default button, which Enter presses until
    // SetDefID names another.
    t.items.push_back(dialogItem(IDOK, u"Button", WS_TABSTOP | 0x1, CRect(110, 50, 150, 64), u"OK"));
    t.items.push_back(dialogItem(IDCANCEL, u"Button", WS_TABSTOP, CRect(155, 50, 195, 64), u"キャンセル"));
    ZynResources::addDialog(t);
}

class NumberDialog : public CDialog {
public:
    explicit NumberDialog(CWnd* parent = nullptr) : CDialog(1573, parent) {}
    int value = 0;
    // A snapshot taken as each OnOK finishes: whether the dialog is still running, and which
    // control has the focus, or 0 for none.
    struct AfterOk {
        bool open;
        int focusId;
    };
    std::vector<AfterOk> afterOk;
    // Counts calls of OnCancel only. A dialog that ends because its script ran out also returns
    // IDCANCEL but leaves this at 0, which lets tests tell the two apart.
    int cancels = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        // The transfer must come before the range check: DDV_MinMaxInt tests the value just read,
        // and a refusal puts the focus on the control that the preceding DDX call named.
        DDX_Text(pDX, 21581, value);
        DDV_MinMaxInt(pDX, value, -32768, 32767);
    }
    void OnOK() override {
        // The base class does the data exchange and ends the dialog if it succeeds, so the
        // snapshot is only meaningful after this call.
        CDialog::OnOK();
        CWnd* focus = CWnd::GetFocus();
        // Ending a modal dialog marks it as ended before its window is destroyed, so IsWindow
        // alone could still report an accepted dialog as open.
        afterOk.push_back({!m_bEnded && IsWindow(m_hWnd), focus ? focus->GetDlgCtrlID() : 0});
    }
    void OnCancel() override {
        ++cancels;
        CDialog::OnCancel();
    }
};

class DialogTest : public testing::Test {
protected:
    void SetUp() override { addNumberDialog(); }
};

}  // namespace

TEST_F(DialogTest, ARefusedValueKeepsTheDialogOpenWithTheFocusOnTheControl) {
    ZynScriptedUiHandler& ui = ZynScript::ui();
    // 40000 is above the limit of 32767, so the first OK is refused with a message box and the
    // dialog stays. The second OK carries 100 and ends it.
    ZynScript::when(1573u).setText(21581, u"40000").ok().setText(21581, u"100").ok();
    NumberDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.value, 100);
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].text, u"-32768 から 32767 までの整数を入力してください。");
    ASSERT_EQ(dlg.afterOk.size(), 2u);
    EXPECT_TRUE(dlg.afterOk[0].open);
    EXPECT_EQ(dlg.afterOk[0].focusId, 21581);
    EXPECT_FALSE(dlg.afterOk[1].open);
    // The refused OK keeps the same dialog running instead of starting it again, so initialisation
    // happens once.
    EXPECT_EQ(dlg.zynInitCount(), 1);
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
    // Zero is the right count only because this test creates no window besides the dialog and its
    // controls.
    EXPECT_EQ(ZynWindows::liveCount(), 0);
}

TEST_F(DialogTest, AnEmptyScriptCancelsAfterOneInitAndEnablesTheOwnerAgain) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, u"ZynWnd", u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    struct Watcher : NumberDialog {
        using NumberDialog::NumberDialog;
        bool ownerDisabledInside = false;
        BOOL OnInitDialog() override {
            // The owner is disabled only while the modal run lasts, so this has to be sampled from
            // inside it; after DoModal the owner is enabled again.
            ownerDisabledInside = !GetOwner()->IsWindowEnabled();
            return NumberDialog::OnInitDialog();
        }
    } dlg(&owner);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.zynInitCount(), 1);
    EXPECT_TRUE(dlg.ownerDisabledInside);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // No step asked for a cancel: the run ended because there were no steps left, and that path
    // does not go through OnCancel.
    EXPECT_EQ(dlg.cancels, 0);
}

TEST_F(DialogTest, AMissingTemplateAnswersMinusOne) {
    CDialog dlg(9999);
    // -1 differs from both IDOK and IDCANCEL, so a caller can tell a dialog that never opened from
    // one the user closed.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(ZynWindows::liveCount(), 0);
}

TEST_F(DialogTest, ClosingAndEscapeReachOnCancel) {
    struct Case {
        const char* name;
        std::function<void()> script;
    };
    for (const Case& c : {Case{"close", [] { ZynScript::when(1573u).close(); }},
                          Case{"escape", [] { ZynScript::when(1573u).key(VK_ESCAPE); }}}) {
        SCOPED_TRACE(c.name);
        c.script();
        // The dialog is created anew in each pass, so one OnCancel call is expected per case and
        // not a running total.
        NumberDialog dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.cancels, 1);
    }
}

namespace {
// A control that wants every key: Escape goes to it, not to the dialog's Cancel.
class GreedyControl : public CWnd {
public:
    int escapes = 0;

protected:
    // The dialog asks the focused control for this code before it turns Escape or Enter into a
    // command. With DLGC_WANTALLKEYS both keys reach OnKeyDown instead.
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    void OnKeyDown(UINT key, UINT, UINT) {
        if (key == VK_ESCAPE) ++escapes;
    }
    DECLARE_MESSAGE_MAP()
};
// OnGetDlgCode and OnKeyDown are connected to their messages through this map, not by virtual
// dispatch, so without the entries neither would be called.
BEGIN_MESSAGE_MAP(GreedyControl, CWnd)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class GreedyDialog : public NumberDialog {
public:
    GreedyControl greedy;

protected:
    BOOL OnInitDialog() override {
        NumberDialog::OnInitDialog();
        // Attaches the object to the edit already created from the template, so the control keeps
        // its id 21581 and setText still finds it.
        greedy.SubclassDlgItem(21581, this);
        GotoDlgCtrl(&greedy);
        // TRUE would let the dialog choose the focus, and the keys of the script might then miss
        // the greedy control.
        return FALSE;
    }
};
}  // namespace

TEST_F(DialogTest, EscapeGoesToAControlThatWantsAllKeys) {
    ZynScript::when(1573u).key(VK_ESCAPE).setText(21581, u"5").key(VK_RETURN);
    GreedyDialog dlg;
    // Enter is taken by the control too, so the script runs out and the dialog cancels.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.greedy.escapes, 1);
    EXPECT_EQ(dlg.cancels, 0);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonThatSetDefIdChanges) {
    struct Dlg : NumberDialog {
        int applied = 0;
        void OnApply() { ++applied; }
        BOOL OnInitDialog() override {
            NumberDialog::OnInitDialog();
            // The default id is in the low word and DC_HASDEFID in the high word, so both are
            // compared as one value.
            EXPECT_EQ(GetDefID(), static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));
            SetDefID(IDCANCEL);
            return TRUE;
        }
    } dlg;
    ZynScript::when(1573u).setText(21581, u"12").key(VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // IDCANCEL alone would prove little, since a script that runs out returns it too. One OnCancel
    // call shows that Enter pressed the new default button.
    EXPECT_EQ(dlg.cancels, 1);
}

TEST_F(DialogTest, StepsOnMissingOrDisabledControlsAreListed) {
    struct Dlg : NumberDialog {
        BOOL OnInitDialog() override {
            NumberDialog::OnInitDialog();
            GetDlgItem(IDOK)->EnableWindow(FALSE);
            return TRUE;
        }
    } dlg;
    // The template has no control 20909, and OK is disabled in OnInitDialog. Neither step ends the
    // dialog, so the script runs out and the result is IDCANCEL.
    ZynScript::when(1573u).click(20909).ok();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Steps that could not be carried out are listed in script order with the reason. The second
    // names control 1, the value of IDOK.
    ASSERT_EQ(ZynScript::unapplied().GetSize(), 2);
    EXPECT_EQ(ZynScript::unapplied()[0], u"click 20909: missing");
    EXPECT_EQ(ZynScript::unapplied()[1], u"click 1: disabled");
}

TEST_F(DialogTest, ModelessDialogsEndByDestroyingThemselves) {
    // The dialog deletes itself, so the count must live outside it, and a local class can only use
    // a static variable of its function. It is reset below in case the test runs more than once in
    // a process.
    static int freed;
    freed = 0;
    struct Modeless : CDialog {
        Modeless() = default;
        ~Modeless() override { ++freed; }
        // A modeless dialog has no modal loop to end, so it destroys its window directly instead
        // of calling the base class, which would only end a modal run.
        void OnCancel() override { DestroyWindow(); }
        // This is the last call made for the window, so the object can be deleted here. That
        // requires it to come from new.
        void PostNcDestroy() override { delete this; }
    };
    auto* dlg = new Modeless;
    ASSERT_TRUE(dlg->Create(1573));
    // The handle is copied now because dlg is dangling once the messages have been pumped.
    HWND h = dlg->m_hWnd;
    dlg->ShowWindow(SW_SHOW);
    // Posting only queues the close. The pump below then delivers it, leading to OnCancel,
    // DestroyWindow, PostNcDestroy and the delete.
    PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    AfxPumpMessages();
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(IsWindow(h));
}

TEST(DialogResources, TemplatesFromTheResourceFile) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<resources>
  <string id="2073">保存しますか？</string>
  <dialog id="1600" caption="テスト" style="WS_POPUP | WS_CAPTION | DS_CENTER" x="0" y="0" cx="100" cy="50">
    <control id="10" class="Edit" style="WS_TABSTOP | ES_AUTOHSCROLL" x="4" y="4" cx="60" cy="12" text="abc"/>
    <control id="1" class="Button" style="BS_DEFPUSHBUTTON | WS_TABSTOP" x="4" y="30" cx="40" cy="14" text="OK"/>
  </dialog>
  <menu id="300"><popup text="ファイル"><item id="31082" text="開く" flags="grayed"/><separator/></popup></menu>
  <bitmap id="400" width="16" height="15"/>
  <profile section="windows" key="oleinplaceborderwidth" value="6"/>
</resources>)";
    CString error;
    ASSERT_TRUE(ZynResources::loadXml(xml, &error)) << error.toUtf8();
    EXPECT_EQ(ZynResources::getString(2073), u"保存しますか？");
    const ZynDialogTemplate* t = ZynResources::findDialog(1600);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->items.size(), 2u);
    // The file gives position and size, the template holds edges: 4 + 60 = 64 and 4 + 12 = 16.
    EXPECT_EQ(t->items[0].rect, CRect(4, 4, 64, 16));
    EXPECT_EQ(t->items[1].style, 0x1u | WS_TABSTOP);
    ASSERT_NE(ZynResources::findMenu(300), nullptr);
    // The popup is items[0] and the entry inside it children[0]; the word "grayed" becomes flag
    // 0x1.
    EXPECT_EQ(ZynResources::findMenu(300)->items[0].children[0].flags, 0x1u);
    EXPECT_EQ(ZynResources::findImage(ZynImageResource::Bitmap, 400)->width, 16);
    // The default of 4 is passed in both calls, so 6 can only come from the file, and the key the
    // file lacks falls back to 4.
    EXPECT_EQ(GetProfileInt(u"windows", u"oleinplaceborderwidth", 4), 6u);
    EXPECT_EQ(GetProfileInt(u"windows", u"other", 4), 4u);

    CDialog dlg(1600);
    ZynScript::when(1600u).ok();
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(DialogResources, BadFilesAreRefusedWhole) {
    struct Case {
        const char* name;
        std::string xml;
    };
    // The padding alone is as long as the limit, so the tags push the text over it. It is
    // otherwise well formed, leaving size as the only ground for refusal.
    std::string big = "<resources>" + std::string(ZynResources::kMaxFileSize, ' ') + "</resources>";
    const Case cases[] = {
        {"not xml", "<resources><string id='1'>x</resources>"},
        {"wrong root", "<things/>"},
        {"unknown style", "<resources><dialog id='1' cx='1' cy='1' style='WS_NOPE'/></resources>"},
        {"missing id", "<resources><string>x</string></resources>"},
        {"over 4 MiB", big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString error;
        EXPECT_FALSE(ZynResources::loadXml(c.xml, &error));
        EXPECT_FALSE(error.IsEmpty());
    }
    // An entity declared in a DTD is never expanded, let alone fetched from outside.
    std::string entity = "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
                         "<resources><string id='5'>&x;</string></resources>";
    CString error;
    // Refusing the file and loading it without the entity's content are both accepted. Only text
    // from the referenced file, recognised by the word "root", fails the test.
    if (ZynResources::loadXml(entity, &error)) {
        EXPECT_EQ(ZynResources::getString(5).Find(u"root"), -1);
    }
    EXPECT_FALSE(ZynResources::loadFile(u"/nonexistent/zyn.xml", &error));
}

TEST(DialogResources, TheShippedResourceFileLoads) {
    CString error;
    EXPECT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error)) << error.toUtf8();
}

namespace {
// Whether a text holds a missing string's placeholder, "#" and digits.
bool hasPlaceholder(const CString& text) {
    // Stopping one short of the end keeps text[i + 1] in range, so an empty or one-character text
    // gives false. "#12" is a placeholder, "#a" is not.
    for (int i = 0; i + 1 < text.GetLength(); ++i)
        if (text[i] == u'#' && text[i + 1] >= u'0' && text[i + 1] <= u'9') return true;
    return false;
}

// Notes the caption and the text of every control when it opens.
class TextProbe : public CDialog {
public:
    explicit TextProbe(UINT id) : CDialog(id) {}
    std::vector<CString> texts;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CString text;
        GetWindowText(text);
        // The caption goes in first even when empty, so an empty list after the run means that
        // OnInitDialog was never reached.
        texts.push_back(text);
        for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
            c->GetWindowText(text);
            texts.push_back(text);
        }
        return TRUE;
    }
};
}  // namespace

TEST(DialogResources, EveryShippedDialogOpensWithoutAMissingText) {
    CString error;
    // Removes templates left by other tests, which the walk over the ids below would otherwise
    // open as well.
    ZynResources::clear();
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error)) << error.toUtf8();
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, u"ZynWnd", u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    int opened = 0;
    // Resource ids fit in 16 bits, so trying each one finds all the dialogs. A wider counter is
    // needed, as a 16-bit one would wrap and never pass 0xFFFF.
    for (UINT id = 1; id <= 0xFFFF; ++id) {
        const ZynDialogTemplate* t = ZynResources::findDialog(id);
        if (!t) continue;
        SCOPED_TRACE(id);
        TextProbe dlg(id);
        // A child template cannot run as a modal dialog, so it is created directly. Create already
        // calls OnInitDialog, so the texts are collected before the window is destroyed.
        if (t->style & WS_CHILD) {
            // A page or a panel opens inside a window of its host.
            ASSERT_TRUE(dlg.Create(id, &frame));
            dlg.DestroyWindow();
        } else {
            ZynScript::when(id).cancel();
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            ZynScript::clear();
        }
        ASSERT_FALSE(dlg.texts.empty());
        for (const CString& text : dlg.texts) EXPECT_FALSE(hasPlaceholder(text)) << text.toUtf8();
        ++opened;
    }
    // Without this lower bound the test would pass even if the loop found no dialogs and checked
    // nothing.
    EXPECT_GT(opened, 30);
}

TEST(DialogExchange, ComboBoxTextsGoInByPrefixAndComeBackAsShown) {
    ZynDialogTemplate t;
    t.id = 1579;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.rect = CRect(0, 0, 200, 80);
    t.items.push_back(dialogItem(100, u"ComboBox", WS_TABSTOP | CBS_DROPDOWN, CRect(10, 10, 100, 60)));
    t.items.push_back(dialogItem(101, u"ComboBox", WS_TABSTOP | CBS_DROPDOWNLIST, CRect(10, 30, 100, 80)));
    t.items.push_back(dialogItem(IDOK, u"Button", WS_TABSTOP | 0x1, CRect(110, 50, 150, 64), u"OK"));
    ZynResources::addDialog(t);
    struct Combos : CDialog {
        Combos() : CDialog(1579) {}
        // "typed before" matches no entry and can only appear in the edit field, while "TO" finds
        // "top" by prefix without regard to case.
        CString field = u"typed before", list = u"TO";
        CString fieldShown;
        // -2 is neither a valid index nor the -1 that GetCurSel returns for no selection, so an
        // unset value cannot be mistaken for a result.
        int listAfterUnknown = -2;
        void DoDataExchange(CDataExchange* pDX) override {
            DDX_CBString(pDX, 100, field);
            DDX_CBString(pDX, 101, list);
        }
        BOOL OnInitDialog() override {
            // The base class makes the first transfer to the controls while both lists are still
            // empty, so it has to be repeated after the entries are added.
            CDialog::OnInitDialog();
            for (UINT id : {100u, 101u})
                for (const char16_t* text : {u"nav2", u"nav", u"top"})
                    static_cast<CComboBox*>(GetDlgItem(id))->AddString(text);
            UpdateData(FALSE);  // no entry for the field's text; the list's by prefix, case ignored
            GetDlgItemText(100, fieldShown);
            list = u"unknown";
            UpdateData(FALSE);  // a drop-down list keeps its entry
            // The entries are nav2, nav and top, so "top" has index 2, and the failed search for
            // "unknown" leaves it selected.
            listAfterUnknown = static_cast<CComboBox*>(GetDlgItem(101))->GetCurSel();
            return TRUE;
        }
    } dlg;
    // Entry 1 is "nav". OK then reads both boxes back, replacing "typed before" and "unknown" in
    // the members.
    ZynScript::when(1579u).setText(100, u"mine").pick(101, 1).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.fieldShown, u"typed before");
    EXPECT_EQ(dlg.listAfterUnknown, 2);
    EXPECT_EQ(dlg.field, u"mine");
    EXPECT_EQ(dlg.list, u"nav");
}

// A handler's exception ends the modal run as any end does: the owner is enabled and the
// dialog's window gone, for a dialog and for a property sheet alike.
TEST_F(DialogTest, AnExceptionInsideTheRunLeavesTheOwnerEnabled) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, u"ZynWnd", u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    // The owner is already alive, so the count is compared with this baseline and not with zero.
    const int live = ZynWindows::liveCount();
    struct Throwing : NumberDialog {
        using NumberDialog::NumberDialog;
        BOOL OnInitDialog() override {
            NumberDialog::OnInitDialog();
            // Thrown after the base initialisation, when the window and its controls exist and the
            // owner is disabled, so there is something to undo.
            throw std::runtime_error("init failed");
        }
    } dlg(&owner);
    EXPECT_THROW(dlg.DoModal(), std::runtime_error);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_FALSE(dlg.IsModal());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(ZynWindows::liveCount(), live);
}
