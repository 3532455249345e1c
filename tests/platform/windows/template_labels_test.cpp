// Every label of every dialog template the library ships is shown whole at the dialog font:
// each template is opened as a dialog (so that its rectangles become pixels as for the
// picture) and the text of each static, check box, radio button, group box and push button
// is measured with the font the control draws with, against the room the picture gives it.
// A label's room must also stay inside its dialog and off the other controls. A label the
// dialog fills as it opens is measured with the longest text it is given.
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/StaticCtrl.h"
#include "support/ShippedResources.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace {

class TemplateLabels : public ::testing::Test {
protected:
    void SetUp() override { ZynProcessState::resetAll(); }
    void TearDown() override { ZynProcessState::resetAll(); }
};

bool isClass(CWnd* w, const char16_t* name) { return w->GetClassName().CompareNoCase(name) == 0; }

// The room a control's picture gives its text, and how the text is laid out there; an empty
// room for a control that shows no text of its own.
struct Room {
    CRect rect;
    UINT format = 0;
};

Room roomOf(CWnd* control) {
    CRect r;
    control->GetClientRect(&r);
    const DWORD style = control->GetStyle();
    if (isClass(control, u"Static")) {
        const DWORD kind = style & SS_TYPEMASK;
        if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP && kind != SS_SIMPLE) return {};
        if (style & SS_SUNKEN) r.DeflateRect(1, 1);
        UINT format = DT_WORDBREAK;
        if (kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE || (style & SS_CENTERIMAGE)) format = DT_SINGLELINE;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        return {r, format};
    }
    if (!isClass(control, u"Button") || (style & (BS_ICON | BS_BITMAP))) return {};
    const DWORD kind = style & BS_TYPEMASK;
    switch (kind) {
    case BS_OWNERDRAW:
        return {};
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        if (style & BS_PUSHLIKE) break;
        // Beside the 13-pixel box and its 4-pixel gap.
        r.left += 17;
        return {r, DT_SINGLELINE};
    case BS_GROUPBOX:
        r.DeflateRect(8, 0);
        return {r, DT_SINGLELINE};
    default:
        break;
    }
    // A push button's text keeps off its two-pixel raised edges.
    r.DeflateRect(2, 2);
    return {r, DT_SINGLELINE};
}

// Labels whose longest text the dialog gives them as it opens, from strings of the
// resource file: the font dialog's preview label with its no-selection note.
struct LaterText {
    UINT dialog, control;
    std::vector<UINT> strings;
};
const LaterText kLaterTexts[] = {{1354, 21759, {2480, 2479}}};

TEST_F(TemplateLabels, EveryLabelFitsItsControlAtTheDialogFont) {
    pugi::xml_document xml;
    ASSERT_NO_FATAL_FAILURE(zyntest::loadShippedTemplates(xml));
    const UINT hostId = zyntest::kTemplateHostId;
    int measured = 0;
    for (pugi::xml_node d : xml.child("resources").children("dialog")) {
        const UINT id = d.attribute("id").as_uint();
        CDialog host, dlg;
        const bool child = std::string(d.attribute("style").value()).find("WS_CHILD") != std::string::npos;
        if (child) {
            ASSERT_TRUE(host.Create(hostId));
        }
        ASSERT_TRUE(dlg.Create(id, child ? &host : nullptr)) << "dialog " << id;
        CRect client;
        dlg.GetClientRect(&client);
        std::vector<CWnd*> controls;
        for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) controls.push_back(c);
        for (CWnd* control : controls) {
            CString text;
            control->GetWindowText(text);
            for (const LaterText& later : kLaterTexts)
                if (later.dialog == id && later.control == static_cast<UINT>(control->GetDlgCtrlID())) {
                    text.Empty();
                    for (UINT string : later.strings) text += ZynResources::getString(string);
                }
            Room room = roomOf(control);
            if (text.IsEmpty() || room.rect.IsRectEmpty()) continue;
            const std::string where = "dialog " + std::to_string(id) + ", control " + std::to_string(control->GetDlgCtrlID()) +
                                      " \"" + text.toUtf8() + "\"";
            CClientDC dc(control);
            ::SelectObject(dc.GetSafeHdc(), control->GetFont() ? static_cast<HFONT>(control->GetFont()->GetSafeHandle())
                                                               : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
            CRect need = room.rect;
            dc.DrawText(text, &need, room.format | DT_CALCRECT);
            TEXTMETRIC tm;
            dc.GetTextMetrics(&tm);
            EXPECT_LE(need.Width(), room.rect.Width()) << where << ": the text is " << need.Width() << " pixels wide";
            EXPECT_LE(std::max<LONG>(need.Height(), tm.tmHeight), std::max<LONG>(room.rect.Height(), tm.tmHeight))
                << where << ": the text is " << need.Height() << " pixels high";
            ++measured;
            // The label stays in its dialog and off every other control but the group boxes
            // and frames that hold it.
            CRect mine;
            control->GetWindowRect(&mine);
            dlg.ScreenToClient(&mine);
            CRect inside;
            inside.IntersectRect(mine, client);
            EXPECT_EQ(inside, mine) << where << ": the control leaves its dialog";
            for (CWnd* other : controls) {
                if (other == control || !(other->GetStyle() & WS_VISIBLE)) continue;
                CRect theirs, both;
                other->GetWindowRect(&theirs);
                dlg.ScreenToClient(&theirs);
                // A combo box covers its field; its list drops only while it is open.
                if (isClass(other, u"ComboBox") || isClass(other, u"ComboBoxEx32"))
                    theirs.bottom = theirs.top + std::min<LONG>(theirs.Height(), zynComboClosedHeight(other));
                if (!both.IntersectRect(mine, theirs)) continue;
                CRect outer;
                outer.UnionRect(mine, theirs);
                if (outer == mine || outer == theirs) continue;  // one holds the other
                EXPECT_TRUE(both.IsRectEmpty()) << where << ": overlaps control " << other->GetDlgCtrlID();
            }
        }
        dlg.DestroyWindow();
        if (child) host.DestroyWindow();
    }
    EXPECT_GT(measured, 150);
}

// A field's label is the static just before it (so that it names the field and its mnemonic
// reaches it), on the field's row to its left or above it.
TEST_F(TemplateLabels, FieldsHaveTheirLabelsJustBeforeThem) {
    pugi::xml_document xml;
    ASSERT_NO_FATAL_FAILURE(zyntest::loadShippedTemplates(xml));
    struct Case {
        UINT dialog, field;
        const char16_t* label;
    } cases[] = {
        {1356, 21056, u"形式"},
        {1356, 21061, u"マップ名"},
        {1356, 21075, u"代替テキスト"},
        {1302, 21307, u"動き:"},  // the effect page's patterns: 表示する/表示しない, フェードイン...
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + "/" + std::to_string(c.field));
        // A page of a sheet opens inside a window of its own.
        const ZynDialogTemplate* shipped = ZynResources::findDialog(c.dialog);
        ASSERT_NE(shipped, nullptr);
        CDialog host, dlg;
        const bool child = (shipped->style & WS_CHILD) != 0;
        if (child) {
            ASSERT_TRUE(host.Create(zyntest::kTemplateHostId));
        }
        ASSERT_TRUE(dlg.Create(c.dialog, child ? &host : nullptr));
        CWnd* field = dlg.GetDlgItem(static_cast<int>(c.field));
        ASSERT_NE(field, nullptr);
        CWnd* label = field->GetWindow(GW_HWNDPREV);
        ASSERT_NE(label, nullptr) << "nothing before the field";
        EXPECT_EQ(label->GetClassName().CompareNoCase(u"Static"), 0);
        CString text;
        label->GetWindowText(text);
        EXPECT_EQ(text, CString(c.label));
        CRect f, l;
        field->GetWindowRect(&f);
        label->GetWindowRect(&l);
        const bool before = l.right <= f.left && l.top < f.bottom && l.bottom > f.top;
        const bool above = l.bottom <= f.top && l.left < f.right && l.right > f.left;
        EXPECT_TRUE(before || above) << "the label lies beside or above its field";
        dlg.DestroyWindow();
        if (child) host.DestroyWindow();
    }
}

}  // namespace
