// Steps of the dialog tests as a person makes them with keys and the mouse: a choice from an
// editable combo box's open list left with Tab, and a click on a spin's arrow where it shows;
// and a dialog that hands itself to the test once it is open, for steps that need the places
// of its controls.
#pragma once

#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Wnd.h"

#include "support/DialogProbe.h"

#include <functional>

#include <gtest/gtest.h>

namespace zyntest {

// A test of dialogs opened from the shipped resource file and answered by the script queue as
// a person would: the process state is reset around it, and every step given is used up.
class PersonDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        ZynScript::ui();
    }
    void TearDown() override {
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
        ZynProcessState::resetAll();
    }
};

// A dialog that calls opened(dialog) once its controls are made and filled.
template <class D>
struct Opened : Probed<D> {
    using Probed<D>::Probed;
    std::function<void(D&)> opened;
    BOOL OnInitDialog() override {
        const BOOL r = D::OnInitDialog();
        if (opened) opened(*this);
        return r;
    }
};

// The two ways out of an open list that take its item: Tab, and Shift+Tab (back).
struct Leave {
    const char* name;
    bool back;
};
inline constexpr Leave kLeaves[] = {{"Tab", false}, {"Shift+Tab", true}};

// A click into the box's field, F4 opens its list, Down moves the choice downs items on, and
// Tab (Shift+Tab when back) takes the item and leaves the box.
inline ZynScriptBuilder& tabOutOfList(ZynScriptBuilder& steps, UINT box, int downs, bool back) {
    steps.clickIn(box, CPoint(4, 4)).key(VK_F4);
    for (int i = 0; i < downs; ++i) steps.key(VK_DOWN);
    return steps.key(VK_TAB, back ? ZYN_SHIFT : 0);
}

// A click on the up arrow (the spin's top half) or the down arrow (its bottom half).
inline ZynScriptBuilder& clickSpin(ZynScriptBuilder& steps, CWnd& parent, UINT spin, bool up) {
    CRect r;
    if (CWnd* s = parent.GetDlgItem(static_cast<int>(spin))) s->GetClientRect(&r);
    return steps.clickIn(spin, CPoint(r.Width() / 2, up ? 1 : r.Height() - 2));
}

}  // namespace zyntest
