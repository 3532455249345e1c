// A password field is drawn with one password character for each character of its text,
// whether the style made it one (stars) or EM_SETPASSWORDCHAR did (the character it set).
#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Raster.h"
#include "platform/windows/Resources.h"

#include "support/DialogItems.h"

#include <gtest/gtest.h>

namespace {

using zyntest::dialogItem;

constexpr UINT kTemplate = 2463;
// kPlain has no password style and gets no password character; it shows literal text that the
// other three fields are compared with.
constexpr UINT kPlain = 10, kByMessage = 11, kByStyle = 12, kStyleAndMessage = 13;

// Compares exactly, with no tolerance. Sizes are checked first, so the loops read only coordinates
// that both rasters have.
bool samePicture(const ZynRaster& a, const ZynRaster& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

TEST(PasswordCharPicture, TheCharacterSetByMessageIsDrawnForEachCharacter) {
    ZynProcessState::resetAll();
    ZynDialogTemplate t;
    t.id = kTemplate;
    t.caption = u"password";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.rect = CRect(0, 0, 120, 80);
    int y = 5;
    // The fields lie at y = 5, 21, 37 and 53, the last ending at 65 inside the height of 80. All
    // share one size and border, so their pictures can differ only by what is drawn in them.
    for (UINT id : {kPlain, kByMessage, kByStyle, kStyleAndMessage}) {
        const DWORD password = id == kByStyle || id == kStyleAndMessage ? ES_PASSWORD : 0;
        t.items.push_back(dialogItem(id, u"Edit", WS_BORDER | ES_AUTOHSCROLL | password, CRect(5, y, 95, y + 12)));
        y += 16;
    }
    ZynResources::addDialog(t);
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(kTemplate));
    dlg.ShowWindow(SW_SHOW);
    // The cast is unchecked, so the id must be one of the four edit fields of the template.
    auto edit = [&](UINT id) -> CEdit& { return *static_cast<CEdit*>(dlg.GetDlgItem(static_cast<int>(id))); };
    for (UINT id : {kByMessage, kByStyle, kStyleAndMessage}) edit(id).SetWindowText(u"secret");
    edit(kByMessage).SetPasswordChar(u'#');
    edit(kStyleAndMessage).SetPasswordChar(u'#');

    auto pictureOf = [&](UINT id) { return zynRenderWindowPicture(&edit(id)); };
    // Each call replaces the text of kPlain, so the picture is taken at once, before the next
    // call. The texts passed have six characters, as "secret" has.
    auto pictureShowing = [&](const char16_t* text) {
        edit(kPlain).SetWindowText(text);
        return pictureOf(kPlain);
    };
    const ZynRaster hashes = pictureShowing(u"######");
    const ZynRaster stars = pictureShowing(u"******");
    const ZynRaster clear = pictureShowing(u"secret");
    // Without this check, fields that draw no text at all would look alike and pass the
    // comparisons below.
    EXPECT_FALSE(samePicture(hashes, clear));
    EXPECT_TRUE(samePicture(pictureOf(kByMessage), hashes)) << "drawn with the character set";
    EXPECT_TRUE(samePicture(pictureOf(kByStyle), stars)) << "drawn with stars";
    EXPECT_TRUE(samePicture(pictureOf(kStyleAndMessage), hashes)) << "the character set wins over the style's";
    dlg.DestroyWindow();
    ZynProcessState::resetAll();
}

}  // namespace
