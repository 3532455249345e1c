// The image-map dialog's arrows beside its list clicked as a person clicks them: the selected
// area moves up with the upper arrow and down with the lower, never past the default row, and
// OK writes the map's areas in that order.
#include "ImgMapTestDialog.h"

#include "platform/dom/NodeList.h"

#include "support/PersonSteps.h"
#include "support/ScriptSteps.h"

using namespace zyntest;

namespace {

class AreaSpin : public ImgMapDialogTest {};

TEST_F(AreaSpin, TheArrowsMoveTheSelectedAreaAndOkWritesTheOrder) {
    struct Case {
        const char* name;
        int row;
        bool up;
        int times;
        std::vector<std::string> written;  // the areas' links in the map
    };
    const Case cases[] = {
        {"the last to the top", 2, true, 3, {"2.html", "0.html", "1.html"}},
        {"the first down, never past the default row", 0, false, 4, {"1.html", "2.html", "0.html"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("<img src=photo.png usemap=#m><map name=m>"
             "<area coords='0,0,1,1' href=0.html><area coords='0,0,2,2' href=1.html><area coords='0,0,3,3' href=2.html></map>");
        // Painted once, the dialog lays itself out with its list hidden: its button shows it.
        dlg->ShowWindow(SW_SHOW);
        runSteps(dlg.get());
        auto show = ZynScript::steps();
        show.click(CZynImgMap::IDC_BTN_SHOWLIST);
        runSteps(dlg.get());
        ASSERT_TRUE(dlg->m_spin.IsWindowVisible());
        select(c.row);
        auto steps = ZynScript::steps();
        for (int i = 0; i < c.times; ++i) clickSpin(steps, *dlg, CZynImgMap::IDC_SPIN, c.up);
        runSteps(dlg.get());
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
        dlg->OnOK();
        ASSERT_TRUE(ended());
        NodeList areas = dlg->GetMapElement()->getChildElementsByName(u"AREA");
        std::vector<std::string> written;
        for (int i = 0; i < areas.getLength(); ++i) {
            const std::string href = attr(dynamic_cast<Element*>(areas.item(i)), u"HREF");
            if (href != "(none)") written.push_back(href);
        }
        EXPECT_EQ(written, c.written);
        dlg->DestroyWindow();
    }
}

}  // namespace
