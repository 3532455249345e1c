// The spins of the cell-count dialog and of the layer sheet's layout page driven as a person
// drives them: a click on an arrow or Up and Down in the number's field step the number shown
// beside the spin, from the number as typed; OK hands on, or writes into the layer's style,
// the number shown. The z-order spin's arrows move the layer in the stack OK renumbers.
#include "tables_layers/CZynTblFreeDlg.h"
#include "tables_layers/VfxLayoutPage.h"
#include "tables_layers/VfxPropSheet.h"

#include "platform/common/VykCommon.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "support/PersonSteps.h"
#include "support/TestPrint.h"
#include "support/ScriptSteps.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// How a number is stepped: clicks on the spin's arrow, or the arrow key in its field, after
// a number is typed there when one is given.
struct Stepping {
    const char* name;
    UINT spin, field;
    bool byKey, up;
    int times;
    const char16_t* typed;
};

void addSteps(ZynScriptBuilder& steps, CWnd& parent, const Stepping& s) {
    if (s.typed || s.byKey) steps.clickIn(s.field, CPoint(4, 4));
    if (s.typed) steps.key('A', ZYN_CONTROL).chars(s.typed);
    for (int i = 0; i < s.times; ++i) {
        if (s.byKey) steps.key(s.up ? VK_UP : VK_DOWN);
        else zyntest::clickSpin(steps, parent, s.spin, s.up);
    }
}

class SpinPages : public zyntest::PersonDialogTest {
protected:
    void TearDown() override {
        PersonDialogTest::TearDown();
        if (!root.empty()) fs::remove_all(root);
    }
    // The layer sheet over the layer target of a page of body, its layout page stepped,
    // then OK: the styles of the layers named, blanks left out.
    std::vector<std::string> sheetOk(const std::string& body, const char16_t* target, const Stepping& step,
                                     const std::vector<const char16_t*>& layers) {
        if (root.empty()) {
            root = fs::temp_directory_path() / ("zyn_spin_pages_" + std::to_string(::getpid()));
            EXPECT_TRUE(zyntest::installProductData(root));
            CVykCommon::setProductRoot(CString::fromUtf8(root.string()));
        }
        ZynScript::clear();
        auto doc = zyntest::parseDoc("<html><body>" + body + "</body></html>");
        CCSSDataManager css(doc.get(), u"/site/a.html");
        CZynVfxPropSheet sheet(0, nullptr, doc.get(), doc->getElementByID(target), &css, nullptr, 0, nullptr, 0);
        EXPECT_TRUE(sheet.Create(nullptr));
        sheet.ShowWindow(SW_SHOW);
        EXPECT_EQ(sheet.GetActivePage(), sheet.layoutPage());
        auto steps = ZynScript::steps();
        addSteps(steps, *sheet.layoutPage(), step);
        zyntest::runSteps(&sheet);
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, 0));
        EXPECT_EQ(sheet.GetModalResult(), IDOK);
        std::vector<std::string> styles;
        for (const char16_t* id : layers) {
            std::string style;
            for (char16_t ch : doc->getElementByID(id)->getAttribute(u"style"))
                if (ch != u' ') style += static_cast<char>(ch);
            styles.push_back(style);
        }
        if (::IsWindow(sheet.m_hWnd)) sheet.DestroyWindow();
        return styles;
    }
    fs::path root;
};

TEST_F(SpinPages, TheCellCountIsTheNumberStepped) {
    using D = CZynTblFreeDlg;
    struct Case {
        Stepping step;
        int count;
    };
    // The dialog opens on 5 cells; its spin takes the count field before it by itself.
    const Case cases[] = {
        {{"click up", D::kSpinId, D::kCountId, false, true, 2, nullptr}, 7},
        {{"key down", D::kSpinId, D::kCountId, true, false, 3, nullptr}, 2},
        {{"key down at the bottom", D::kSpinId, D::kCountId, true, false, 6, nullptr}, 1},
        {{"typed, then click down", D::kSpinId, D::kCountId, false, false, 1, u"40"}, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.name);
        ZynScript::clear();
        ZynScript::ui().clear();
        zyntest::Opened<D> dlg(false, true, false, 5);
        dlg.opened = [&](D& d) {
            auto steps = ZynScript::when(D::IDD);
            addSteps(steps, d, c.step);
            steps.ok();
        };
        CString shown;
        dlg.beforeOk = [&](D& d) { d.GetDlgItemText(D::kCountId, shown); };
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nCount, c.count);
        EXPECT_EQ(shown.toUtf8(), std::to_string(c.count));
    }
}

TEST_F(SpinPages, TheLayersPlaceAndSizeAreTheNumbersStepped) {
    using P = CZynVfxLayoutPage;
    struct Case {
        Stepping step;
        const char* written;  // in the style, blanks left out
    };
    // The layer stands at 10, 20 and is 100 by 50.
    const Case cases[] = {
        {{"left by click up", P::kLeftSpin, P::kLeft, false, true, 2, nullptr}, "left:12px"},
        {{"left by key down below zero", P::kLeftSpin, P::kLeft, true, false, 12, nullptr}, "left:-2px"},
        {{"top by key down", P::kTopSpin, P::kTop, true, false, 1, nullptr}, "top:19px"},
        {{"top typed, then click up", P::kTopSpin, P::kTop, false, true, 1, u"300"}, "top:301px"},
        {{"width by click down", P::kWidthSpin, P::kWidth, false, false, 1, nullptr}, "width:99px"},
        {{"width typed, then key up", P::kWidthSpin, P::kWidth, true, true, 2, u"150"}, "width:152px"},
        {{"height by key up", P::kHeightSpin, P::kHeight, true, true, 1, nullptr}, "height:51px"},
        {{"height by click down", P::kHeightSpin, P::kHeight, false, false, 3, nullptr}, "height:47px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.name);
        const auto styles = sheetOk("<div id=\"Layer1\" style=\"position:absolute; left:10px; top:20px; width:100px; height:50px\">a</div>",
                                    u"Layer1", c.step, {u"Layer1"});
        EXPECT_NE(styles[0].find(c.written), std::string::npos) << styles[0];
    }
}

// The z-order spin moves the layer in the list from front to back, ▲ to the front; OK
// renumbers the layers in that order.
TEST_F(SpinPages, TheZOrderSpinMovesTheLayerInTheStack) {
    using P = CZynVfxLayoutPage;
    const char* layers = "<div id=\"A\" style=\"position:absolute; z-index:3\">a</div>"
                         "<div id=\"T\" style=\"position:absolute; z-index:2; width:5px; height:5px\">t</div>"
                         "<div id=\"B\" style=\"position:absolute; z-index:1\">b</div>";
    struct Case {
        const char* name;
        bool up;
        std::vector<const char*> written;  // A's, T's and B's
    };
    const Case cases[] = {
        {"to the front", true, {"z-index:2", "z-index:3", "z-index:1"}},
        {"to the back", false, {"z-index:3", "z-index:1", "z-index:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto styles = sheetOk(layers, u"T", {c.name, P::kZOrderSpin, P::kZOrder, false, c.up, 1, nullptr}, {u"A", u"T", u"B"});
        for (std::size_t i = 0; i < styles.size(); ++i) EXPECT_NE(styles[i].find(c.written[i]), std::string::npos) << styles[i];
    }
}

}  // namespace
