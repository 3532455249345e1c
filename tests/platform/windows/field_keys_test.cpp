// The keys of a text field as a person gives them, in an edit and in a combo box's field
// alike: a character beyond the BMP (a surrogate pair) is one character to typing,
// Backspace, Delete, the arrows with and without Shift, Home and End, a click and a
// program's selection, and no text the field hands out holds half of one; Ctrl+A selects
// all; Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Insert, Shift+Delete and Shift+Insert copy, cut and paste
// through the clipboard, Ctrl+Z undoes; WM_COPY, WM_CUT, WM_PASTE and WM_UNDO as a program
// sends them, with the rules of read-only, password, digit-only, limited and multi-line edits.
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/Clipboard.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"

#include "support/DialogItems.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using zyntest::dialogItem;

// FieldDialog is built from this template id and run hangs its script on the same id, so the two
// have to agree.
constexpr UINT kTemplate = 2461;
constexpr UINT kEdit = 10;   // a one-line edit
constexpr UINT kCombo = 11;  // a combo box with an edit field

// Four characters in six UTF-16 units. The caret and selection numbers in the tables below count
// units, so 1 and 5 fall inside a pair, while 0, 2, 3, 4 and 6 are borders between characters.
const CString kTyped = u"𠮷野家🍣";  // units: 𠮷 0-1, 野 2, 家 3, 🍣 4-5

void addFieldDialog() {
    ZynDialogTemplate t;
    t.id = kTemplate;
    t.caption = u"fields";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.rect = CRect(0, 0, 200, 120);
    t.items.push_back(dialogItem(kEdit, u"Edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, CRect(5, 5, 150, 17)));
    t.items.push_back(dialogItem(kCombo, u"ComboBox", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, CRect(5, 25, 150, 90)));
    t.items.push_back(dialogItem(IDOK, u"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(105, 100, 145, 114), u"OK"));
    t.items.push_back(dialogItem(IDCANCEL, u"Button", WS_TABSTOP, CRect(150, 100, 195, 114), u"Cancel"));
    ZynResources::addDialog(t);
}

// Walks the text unit by unit and accepts a high surrogate only with a low one right after it.
// D842 DFB7 passes as a whole 𠮷; D842 alone, D842 followed by 'x', or DFB7 with nothing before it
// gives true. Empty text gives false.
bool holdsHalfAPair(const CString& t) {
    for (int i = 0; i < t.GetLength(); ++i) {
        const char16_t c = t[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The length test comes first, so the next unit is read only when there is one; a high
            // half at the very end counts as split.
            if (i + 1 >= t.GetLength() || t[i + 1] < 0xDC00 || t[i + 1] > 0xDFFF) return true;
            // Steps over the low half just checked. Otherwise the next round would meet it alone
            // and report a whole pair as split.
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            // A low half that belongs to a pair was skipped with its high half, so one met here
            // has no partner.
            return true;
        }
    }
    return false;
}

// Records each text its fields tell of while they change, and their texts at OK.
class FieldDialog : public CDialog {
public:
    FieldDialog() : CDialog(kTemplate) {}
    // Filled when IDOK arrives; they stay empty if the dialog ends any other way.
    CString edit, combo;
    std::vector<CString> seen;

protected:
    // Reads the fields before passing the command on, because the base class ends the dialog on
    // IDOK and run needs the texts after DoModal has returned. The members outlive the controls.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT id = LOWORD(wParam), code = HIWORD(wParam);
        // The two kinds of control report a change with different codes, so the code is tested
        // together with the id.
        if ((id == kEdit && code == EN_CHANGE) || (id == kCombo && code == CBN_EDITCHANGE)) {
            CString now;
            GetDlgItem(static_cast<int>(id))->GetWindowText(now);
            seen.push_back(now);
        }
        if (id == IDOK) {
            GetDlgItem(kEdit)->GetWindowText(edit);
            GetDlgItem(kCombo)->GetWindowText(combo);
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

// Writes surrogate units as decimal numbers and other units as UTF-8, so that half a pair stays
// visible in a failed comparison. 𠮷 becomes <55362><57271>; its first half alone would be <55362>.
// Expected and actual texts both go through it before they are compared.
std::string shown(const CString& t) {
    std::string out;
    for (int i = 0; i < t.GetLength(); ++i) {
        const char16_t c = t[i];
        if (c >= 0xD800 && c <= 0xDFFF) out += "<" + std::to_string(static_cast<unsigned>(c)) + ">";
        else out += CString(c).toUtf8();
    }
    return out;
}

class FieldKeys : public ::testing::Test {
protected:
    // The order matters: state is reset first, then the template is added, and only then can the
    // probe dialog be created from it. A fatal failure here keeps the test body from running with
    // unmeasured fields.
    void SetUp() override {
        ZynProcessState::resetAll();
        ZynPlatform::setTickCount(10000);
        addFieldDialog();
        // Where a press lands in each field and how wide the first character of kTyped is
        // drawn there, taken from a dialog of the same template.
        FieldDialog probe;
        // Created without a modal loop, so the controls exist and can be measured directly while
        // no script is set up.
        ASSERT_TRUE(probe.Create(kTemplate));
        auto* combo = static_cast<CComboBox*>(probe.GetDlgItem(kCombo));
        comboField = CPoint(12, zynComboClosedHeight(combo) / 2);
        CClientDC dc(combo);
        // The text extent depends on the font selected in the DC, so the combo box's own font has
        // to be in place before measuring.
        zynSelectWindowFont(dc, combo);
        // The first two units are 𠮷 as a whole; one unit would measure half a pair.
        comboPairWidth = static_cast<int>(dc.GetTextExtent(kTyped.Left(2)).cx);
        auto* edit = static_cast<CEdit*>(probe.GetDlgItem(kEdit));
        edit->SetWindowText(kTyped);
        editLeft = edit->PosFromChar(0).x;
        // Unit 2 is where 野 begins, so its x less that of unit 0 is the drawn width of 𠮷. The text
        // has to be set before either position is asked for.
        editPairWidth = edit->PosFromChar(2).x - editLeft;
        probe.DestroyWindow();
    }
    void TearDown() override { ZynProcessState::resetAll(); }

    // Usable only after SetUp has measured the combo box; until then its point is not set.
    CPoint fieldPoint(UINT id) const { return id == kEdit ? CPoint(80, 4) : comboField; }

    // Runs steps in a modal dialog after a press in the field; the field's text at OK.
    CString run(UINT id, const std::function<void(ZynScriptBuilder&)>& steps, std::vector<CString>* seen = nullptr) {
        FieldDialog dlg;
        // The script is prepared before DoModal, which does not return until the dialog has ended.
        // The press comes first to put the focus in the field, then the caller's steps, then OK,
        // which makes FieldDialog record the texts.
        ZynScriptBuilder b = ZynScript::when(kTemplate);
        b.clickIn(id, fieldPoint(id));
        steps(b);
        b.ok();
        // A non-fatal check, since gtest's fatal ones need a function that returns void. The steps
        // after it run in any case, so a failed run does not leave its script to the next one.
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The message is built only when the check fails, that is, when the list has a first entry
        // to show.
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
        ZynScript::clear();
        // The tests call run many times on one clock, so this sets the presses of one run apart in
        // time from those of the next.
        ZynPlatform::advanceTickCount(2000);
        if (seen) *seen = dlg.seen;
        return id == kEdit ? dlg.edit : dlg.combo;
    }

    CPoint comboField;
    int comboPairWidth = 0;
    int editLeft = 0;
    int editPairWidth = 0;
};

const char* fieldName(UINT id) { return id == kEdit ? "edit" : "combo field"; }

// The steps start with the caret at unit 6, after kTyped has been typed. For "End, Left, Left,
// Delete" it goes 6, 4, 3 and Delete takes 家. With Shift held, two Lefts select 3 to 6; a plain
// Left then puts the caret at 3 and not one character further, so x lands between 野 and 家.
TEST_F(FieldKeys, APairIsOneCharacterToTypingAndEveryKey) {
    using B = ZynScriptBuilder;
    struct Row {
        const char* name;
        std::function<void(B&)> steps;
        CString text;
    } rows[] = {
        {"typed whole", [](B&) {}, kTyped},
        {"Backspace takes the last character whole", [](B& b) { b.key(VK_BACK); }, u"𠮷野家"},
        {"four Backspaces take all four", [](B& b) { b.key(VK_BACK).key(VK_BACK).key(VK_BACK).key(VK_BACK); }, u""},
        {"Home, Delete", [](B& b) { b.key(VK_HOME).key(VK_DELETE); }, u"野家🍣"},
        {"Home, Right, Delete", [](B& b) { b.key(VK_HOME).key(VK_RIGHT).key(VK_DELETE); }, u"𠮷家🍣"},
        {"four Deletes from Home take all four",
         [](B& b) { b.key(VK_HOME).key(VK_DELETE).key(VK_DELETE).key(VK_DELETE).key(VK_DELETE); }, u""},
        {"End, Left, Left, Delete", [](B& b) { b.key(VK_END).key(VK_LEFT).key(VK_LEFT).key(VK_DELETE); }, u"𠮷野🍣"},
        {"Shift+Left selects the last character whole", [](B& b) { b.key(VK_LEFT, ZYN_SHIFT).chars(u"x"); }, u"𠮷野家x"},
        {"Shift+Right from Home selects the first whole", [](B& b) { b.key(VK_HOME).key(VK_RIGHT, ZYN_SHIFT).chars(u"a"); },
         u"a野家🍣"},
        {"Right, Shift+End, Backspace", [](B& b) { b.key(VK_HOME).key(VK_RIGHT).key(VK_END, ZYN_SHIFT).key(VK_BACK); }, u"𠮷"},
        {"Left without Shift ends a selection at its start",
         [](B& b) { b.key(VK_LEFT, ZYN_SHIFT).key(VK_LEFT, ZYN_SHIFT).key(VK_LEFT).chars(u"x"); }, u"𠮷野x家🍣"},
    };
    for (UINT id : {kEdit, kCombo}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(fieldName(id)) + ": " + r.name);
            std::vector<CString> seen;
            const CString text = run(
                id,
                [&](B& b) {
                    b.chars(kTyped);
                    r.steps(b);
                },
                &seen);
            EXPECT_EQ(shown(text), shown(r.text));
            // Checks the texts told on the way as well: the final text can be whole even if a
            // change notice in between showed half a pair.
            for (const CString& s : seen) EXPECT_FALSE(holdsHalfAPair(s)) << "told " << shown(s);
        }
    }
}

// Presses on both sides of the middle of 𠮷. With a width of 16 the presses are 5 and 11 units from
// its left edge, around a middle of 8, so the first puts the caret before the character and the
// second after it.
TEST_F(FieldKeys, APressInsideAPairsGlyphPlacesTheCaretAtItsNearerSide) {
    // Each field measures its text in its font as it draws it: the edit from where
    // EM_POSFROMCHAR places the first character, the combo field from x = 4.
    for (UINT id : {kEdit, kCombo}) {
        const int left = id == kEdit ? editLeft : 4;
        const int width = id == kEdit ? editPairWidth : comboPairWidth;
        // Below 3, width / 3 would be 0 and the presses would fall on the glyph's edges instead of
        // inside it. At 3 they are 1 and 2 from the left.
        ASSERT_GE(width, 3);
        const int y = fieldPoint(id).y;
        struct {
            const char* name;
            int x;
            CString text;
        } cases[] = {
            {"a third in", left + width / 3, u"x𠮷野"},
            {"two thirds in", left + width - width / 3, u"𠮷x野"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(fieldName(id)) + ": " + c.name);
            // The wait separates this press from the one run makes first, as two presses close
            // together can count as a double click, which selects text instead of placing the
            // caret. The x typed afterwards shows where the caret went.
            const CString text = run(id, [&](ZynScriptBuilder& b) { b.chars(u"𠮷野").wait(2000).clickIn(id, CPoint(c.x, y)).chars(u"x"); });
            EXPECT_EQ(shown(text), shown(c.text));
        }
    }
}

// A program's selection that starts or ends inside a pair takes the pair whole; text read
// back into a buffer too small ends before a pair, not inside it.
TEST_F(FieldKeys, AProgramsSelectionAndReadBackNeverSplitAPair) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CEdit edit;
    CComboBox combo;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, CRect(0, 0, 200, 20), &top, 1));
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, CRect(0, 30, 200, 120), &top, 2));
    struct {
        // A start inside a pair moves back and an end inside one moves forward: 1,3 becomes 0,3
        // and 3,5 becomes 3,6. An empty selection stays empty and moves back, 5,5 to 4,4. Reversed
        // ends are put in order first, so 5,1 becomes 0,6.
        int from, to;
        int start, end;  // the selection taken
        CString replaced;  // the edit's text after ReplaceSel("x")
    } cases[] = {
        {1, 1, 0, 0, u"x𠮷野家🍣"},
        {1, 3, 0, 3, u"x家🍣"},
        {3, 5, 3, 6, u"𠮷野x"},
        {5, 5, 4, 4, u"𠮷野家x🍣"},
        {5, 1, 0, 6, u"x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "," + std::to_string(c.to));
        edit.SetWindowText(kTyped);
        edit.SetSel(c.from, c.to);
        // Neither value is a possible answer here, so a GetSel that wrote nothing would fail the
        // checks below.
        int start = -1, end = -1;
        edit.GetSel(start, end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        edit.ReplaceSel(u"x");
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(shown(text), shown(c.replaced));

        // The combo box gets the same text and ends as the edit and has to take the same
        // selection; the replacement is tried in the edit alone.
        combo.SetWindowText(kTyped);
        combo.SetEditSel(c.from, c.to);
        // The answer packs both ends into one value, the start in the low word and the end in the
        // high word.
        const DWORD sel = combo.GetEditSel();
        EXPECT_EQ(static_cast<int>(LOWORD(sel)), c.start);
        EXPECT_EQ(static_cast<int>(HIWORD(sel)), c.end);
    }
    // Room for one unit and its NUL: nothing rather than half of 𠮷.
    for (CWnd* w : {static_cast<CWnd*>(&edit), static_cast<CWnd*>(&combo)}) {
        w->SetWindowText(kTyped);
        // Filled with question marks so that the NUL expected at the front must have been written
        // by the call.
        char16_t buffer[8] = {u'?', u'?', u'?'};
        EXPECT_EQ(w->GetWindowText(buffer, 2), 0);
        EXPECT_EQ(buffer[0], u'\0');
        // Three units hold the pair and its NUL. The returned length leaves the NUL out, hence 2.
        EXPECT_EQ(w->GetWindowText(buffer, 3), 2);
        EXPECT_EQ(CString(buffer), u"𠮷");
    }
    // Here the size is the number of units to copy, with no NUL counted: 1 has no room for 𠮷 and
    // gives 0, while 3 holds 𠮷 and 野 exactly. The text is therefore built with an explicit length.
    char16_t line[8] = {1};
    EXPECT_EQ(edit.GetLine(0, line, 1), 0);
    EXPECT_EQ(edit.GetLine(0, line, 3), 3);
    EXPECT_EQ(CString(line, 3), u"𠮷野");
}

// Undo has one level that turns back and forth: after pasting XY behind ab, the first Ctrl+Z gives
// ab and the second abXY again. Typing in a row counts as one step, so ab and then c vanish
// together, and two Backspaces come back together.
TEST_F(FieldKeys, SelectAllCopyCutPasteAndUndoByTheKeys) {
    using B = ZynScriptBuilder;
    struct Row {
        const char* name;
        const char16_t* board;  // the clipboard's text before, null for none
        std::function<void(B&)> steps;
        CString text;
        const char16_t* boardAfter;  // null: as before
    } rows[] = {
        {"Ctrl+A selects all, so that typing replaces it", nullptr,
         [](B& b) { b.chars(u"abc").key(VK_HOME).key('A', ZYN_CONTROL).chars(u"z"); }, u"z", nullptr},
        {"Ctrl+A, Ctrl+C copy; End, Ctrl+V paste", nullptr,
         [](B& b) { b.chars(u"東京").key('A', ZYN_CONTROL).key('C', ZYN_CONTROL).key(VK_END).key('V', ZYN_CONTROL); },
         u"東京東京", u"東京"},
        {"Ctrl+X cuts", u"old", [](B& b) { b.chars(u"東京").key(VK_HOME, ZYN_SHIFT).key('X', ZYN_CONTROL); }, u"", u"東京"},
        {"Ctrl+Insert copies a pair whole, Shift+Insert pastes", nullptr,
         [](B& b) { b.chars(u"a🍣").key(VK_LEFT, ZYN_SHIFT).key(VK_INSERT, ZYN_CONTROL).key(VK_RIGHT).key(VK_INSERT, ZYN_SHIFT); },
         u"a🍣🍣", u"🍣"},
        {"Shift+Delete cuts", nullptr, [](B& b) { b.chars(u"ab").key(VK_LEFT, ZYN_SHIFT).key(VK_DELETE, ZYN_SHIFT); }, u"a", u"b"},
        {"Ctrl+V pastes what another program put there", u"http://example.com/", [](B& b) { b.key('V', ZYN_CONTROL); },
         u"http://example.com/", nullptr},
        {"a one-line field drops a pasted line end and what follows it", u"http://example.com/\r\nnext line",
         [](B& b) { b.key('V', ZYN_CONTROL); }, u"http://example.com/", nullptr},
        {"half a pair on the clipboard is pasted as U+FFFD", u"🍣\xD800x", [](B& b) { b.key('V', ZYN_CONTROL); }, u"🍣\xFFFDx",
         nullptr},
        {"Ctrl+Z undoes a run of typing", nullptr, [](B& b) { b.chars(u"ab").chars(u"c").key('Z', ZYN_CONTROL); }, u"", nullptr},
        {"Ctrl+Z undoes a paste", u"XY", [](B& b) { b.chars(u"ab").key('V', ZYN_CONTROL).key('Z', ZYN_CONTROL); }, u"ab", nullptr},
        {"Ctrl+Z again redoes it", u"XY",
         [](B& b) { b.chars(u"ab").key('V', ZYN_CONTROL).key('Z', ZYN_CONTROL).key('Z', ZYN_CONTROL); }, u"abXY", nullptr},
        {"Ctrl+Z brings back what Backspace took", nullptr,
         [](B& b) { b.chars(u"ab🍣").key(VK_BACK).key(VK_BACK).key('Z', ZYN_CONTROL); }, u"ab🍣", nullptr},
    };
    for (UINT id : {kEdit, kCombo}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(fieldName(id)) + ": " + r.name);
            // The clipboard outlives a run, so it is emptied before each row; otherwise a row that
            // expects no text would find what an earlier one copied.
            ASSERT_TRUE(OpenClipboard(nullptr));
            EmptyClipboard();
            CloseClipboard();
            if (r.board) {
                ASSERT_TRUE(zynPutClipboardText(nullptr, r.board));
            }
            const CString text = run(id, r.steps);
            EXPECT_EQ(shown(text), shown(r.text));
            const std::optional<CString> board = zynClipboardText(nullptr);
            // When both are null the row neither put text there nor copied any, and the clipboard
            // must still have none.
            const char16_t* expected = r.boardAfter ? r.boardAfter : r.board;
            if (expected) {
                // A missing text is compared as a marker word, so it fails with a readable message
                // instead of reading an empty optional.
                EXPECT_EQ(shown(board.value_or(u"<none>")), shown(expected));
            } else {
                EXPECT_FALSE(board.has_value());
            }
        }
    }
}

// WM_COPY, WM_CUT, WM_PASTE and WM_UNDO sent by a program, under each kind of edit's rules.
TEST_F(FieldKeys, ClipboardMessagesKeepEachEditsRules) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    struct {
        const char* name;
        DWORD style;
        // Counted in units. With a limit of 3, replacing b leaves a and room for two: 野 takes one,
        // and 𠮷 needs two where one is left, so the paste stops at a野.
        int limit;  // 0: the default
        UINT message;
        CString board;
        CString text;       // the edit's text after, from "ab" with "b" selected
        CString boardAfter;
        // A refusal is told by a beep and changes neither the text nor the clipboard. A paste with
        // a wrong character is refused whole: 12x in a digits-only edit leaves ab, not a12. A
        // paste shortened by the limit does not beep.
        bool beeps;
    } cases[] = {
        {"copy", 0, 0, WM_COPY, u"-", u"ab", u"b", false},
        {"cut", 0, 0, WM_CUT, u"-", u"a", u"b", false},
        {"paste", 0, 0, WM_PASTE, u"東京", u"a東京", u"東京", false},
        {"read-only copies", ES_READONLY, 0, WM_COPY, u"-", u"ab", u"b", false},
        {"read-only refuses a cut", ES_READONLY, 0, WM_CUT, u"-", u"ab", u"-", true},
        {"read-only refuses a paste", ES_READONLY, 0, WM_PASTE, u"x", u"ab", u"x", true},
        {"a password is not copied", ES_PASSWORD, 0, WM_COPY, u"-", u"ab", u"-", true},
        {"a password is not cut", ES_PASSWORD, 0, WM_CUT, u"-", u"ab", u"-", true},
        {"a password field takes a paste", ES_PASSWORD, 0, WM_PASTE, u"xy", u"axy", u"xy", false},
        {"digits only take digits", ES_NUMBER, 0, WM_PASTE, u"123", u"a123", u"123", false},
        {"digits only refuse a letter", ES_NUMBER, 0, WM_PASTE, u"12x", u"ab", u"12x", true},
        {"a limit cuts a paste between whole characters", 0, 3, WM_PASTE, u"野𠮷", u"a野", u"野𠮷", false},
        {"a multi-line edit keeps pasted line ends", ES_MULTILINE, 0, WM_PASTE, u"1\r\n2", u"a1\r\n2", u"1\r\n2", false},
        {"WM_UNDO undoes the paste", 0, 0, WM_UNDO, u"xy", u"ab", u"xy", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEdit edit;
        // A new edit for each case, since the rules under test come from the style it is created
        // with.
        ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | c.style, CRect(0, 0, 200, 60), &top, 1));
        if (c.limit) edit.LimitText(c.limit);
        edit.SetWindowText(u"ab");
        edit.SetSel(1, 2);
        // The copy and cut cases start from a dash, so that a refused copy is seen by the dash
        // still being there.
        ASSERT_TRUE(zynPutClipboardText(nullptr, c.board));
        // Undo needs a change to take back, so the paste is sent first; the case's own message
        // then restores ab.
        if (c.message == WM_UNDO) edit.SendMessage(WM_PASTE);
        // Taken after that preparing paste, so that only the message under test can change the
        // count.
        const int beeps = ZynPlatform::beepCount();
        edit.SendMessage(c.message);
        EXPECT_EQ(ZynPlatform::beepCount() != beeps, c.beeps);
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(shown(text), shown(c.text));
        const std::optional<CString> board = zynClipboardText(nullptr);
        EXPECT_EQ(shown(board.value_or(u"<none>")), shown(c.boardAfter));
        edit.DestroyWindow();
    }
    // A combo box's field takes the same messages.
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 200, 100), &top, 2));
    combo.SetWindowText(u"ab");
    combo.SetEditSel(1, 2);
    // The cut leaves a with b on the clipboard, and two pastes make abb. Copying the first
    // character then replaces the clipboard's text with a but leaves the field alone.
    combo.SendMessage(WM_CUT);
    combo.SendMessage(WM_PASTE);
    combo.SendMessage(WM_PASTE);
    combo.SetEditSel(0, 1);
    combo.SendMessage(WM_COPY);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(shown(text), "abb");
    EXPECT_EQ(shown(zynClipboardText(nullptr).value_or(u"<none>")), "a");
    // Takes back the second paste only, giving ab. The selection and copy made since then do not
    // use up the undo step.
    EXPECT_TRUE(combo.SendMessage(WM_UNDO));
    combo.GetWindowText(text);
    EXPECT_EQ(shown(text), "ab");
}

}  // namespace
