// Dialogs in a host set up as examples/host sets itself up (the engineers its setUpProcess
// installs, no temporary folder, the product root the library finds by default): the table
// dialog draws its preview, and product data that is missing is told to the host once,
// naming the file, with nothing offered that cannot work.
#include "controls/ZynColorListCtrl.h"
#include "insertion/InsertTableDlg.h"
#include "tables_layers/VfxEffectPage.h"
#include "tables_layers/VfxPropSheet.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/thumbnail/CZynPreviewWnd2.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/DialogPicture.h"
#include "support/HostedPage.h"
#include "support/RecordingHost.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The set-up examples/host/main.cpp makes.
void setUpAsTheExampleHost() { zynInstallUnattendedEngineers(); }

// The effect sheet opened on a page's DIV Layer1, with the style sheets it reads.
struct LayerSheet {
    LayerSheet(Document* doc, CZynCoreAdapterIF* host)
        : css(doc, u"/site/a.html"), sheet(2638, host, doc, doc->getElementByID(u"Layer1"), &css, nullptr, 0, nullptr, 1) {}
    CCSSDataManager css;
    CZynVfxPropSheet sheet;
};

class HostSetUp : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        if (const char* was = std::getenv("ZYNEDIT_PRODUCT_ROOT")) savedRoot = was;
        root = fs::temp_directory_path() / ("zyn_host_setup_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        start(root);
    }
    void TearDown() override {
        zyntest::releasePage(doc, domUtil, docUtil);
        ZynScript::clear();
        ZynProcessState::resetAll();
        if (savedRoot) ::setenv("ZYNEDIT_PRODUCT_ROOT", savedRoot->c_str(), 1);
        else ::unsetenv("ZYNEDIT_PRODUCT_ROOT");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A fresh process set up as the example host, its product root the one the user named.
    void start(const fs::path& productRoot) {
        ZynProcessState::resetAll();
        ::setenv("ZYNEDIT_PRODUCT_ROOT", productRoot.c_str(), 1);
        setUpAsTheExampleHost();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error)) << error.toUtf8();
        ZynScript::ui();
    }
    // The insert-table dialog opened and confirmed, two rows by two columns.
    static void confirmTableDialog() {
        CInsertTableDlg table;
        table.m_nRows = 2;
        table.m_nCols = 2;
        ZynScript::when(CInsertTableDlg::IDD).ok();
        EXPECT_EQ(table.DoModal(), IDOK);
    }
    // A page of one layer put in the host, and the effect sheet opened on the layer.
    void openLayerSheet(std::unique_ptr<LayerSheet>& out) {
        zyntest::hostPage(doc, domUtil, docUtil, host,
                          u"<html><body><div id=Layer1 style=\"position:absolute; left:10px; top:20px; width:100px; "
                          u"height:50px\">a</div></body></html>");
        out = std::make_unique<LayerSheet>(doc, &host);
        ASSERT_TRUE(out->sheet.Create(nullptr));
        ASSERT_NE(out->sheet.effectPage(), nullptr);
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (int i = 0; i < ZynScript::ui().warnings().GetSize(); ++i) out.push_back(ZynScript::ui().warnings()[i].toUtf8());
        return out;
    }

    std::optional<std::string> savedRoot;
    fs::path root;
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    zyntest::RecordingHost host;
    CQelHTMLDocUtil docUtil;
};

// The host sets no temporary folder: the preview is written in a private folder of the
// dialog's own (mode 0700) and drawn, each style in its own colours; the folder goes with the
// dialog.
TEST_F(HostSetUp, TheTablePreviewDrawsEachStyleWithoutATemporaryFolder) {
    ASSERT_TRUE(zyntest::installProductData(root));
    ASSERT_TRUE(CParamEngineer::getInstance()->getTempDirectory().IsEmpty());
    fs::path folder;
    {
        CInsertTableDlg dlg;
        ASSERT_TRUE(dlg.Create(CInsertTableDlg::IDD));
        dlg.ShowWindow(SW_SHOW);
        dlg.SetDlgItemText(CInsertTableDlg::kRowsId, u"3");
        dlg.SetDlgItemText(CInsertTableDlg::kColsId, u"4");
        dlg.CheckDlgButton(CInsertTableDlg::kUseStyleId, BST_CHECKED);
        ASSERT_FALSE(dlg.previewPath().IsEmpty());
        folder = fs::path(dlg.previewPath().toUtf8()).parent_path();
        struct stat info {};
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, ::getuid());

        auto* styles = dynamic_cast<CListBox*>(dlg.GetDlgItem(CInsertTableDlg::kStyleListId));
        ASSERT_NE(styles, nullptr);
        ASSERT_EQ(styles->GetCount(), 4);
        // Each style's header colour (its "head" class in the shipped sheet).
        const COLORREF heads[4] = {RGB(0x1f, 0x4e, 0x8c), RGB(0x2e, 0x7d, 0x32), RGB(0x61, 0x61, 0x61), RGB(0xe6, 0x51, 0x00)};
        std::vector<ZynRaster> previews;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            styles->SetCurSel(i);
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CInsertTableDlg::kStyleListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(styles->m_hWnd));
            zyntest::writeDialogPng(&dlg, "table-1340-host-style-" + std::to_string(i));
            previews.push_back(zynRenderWindowPicture(dlg.previewWindow()));
            const ZynRaster& p = previews.back();
            ASSERT_FALSE(p.isEmpty());
            const int area = p.width() * p.height();
            EXPECT_LT(p.countPixels(GetSysColor(COLOR_BTNFACE)), area / 2) << "not a bare grey area";
            EXPECT_GT(p.countPixels(heads[i]), area / 20) << "the header row in the style's colour";
        }
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                EXPECT_NE(previews[static_cast<std::size_t>(a)].pixels(), previews[static_cast<std::size_t>(b)].pixels()) << a << " and " << b;
        dlg.DestroyWindow();
    }
    EXPECT_FALSE(fs::exists(folder)) << "the preview's folder is removed with the dialog";
    EXPECT_TRUE(warnings().empty());
}

// With the product root empty or wrong, each feature whose data is missing tells the host
// once, naming the file, however often it is opened; the effect page has no clip to play, so
// its play button is off.
TEST_F(HostSetUp, MissingProductDataIsToldOnceNamingTheFile) {
    struct Case {
        const char* name;
        fs::path productRoot;
    };
    const Case cases[] = {{"empty product root", root}, {"wrong product root", root / "missing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start(c.productRoot));
        for (int round = 0; round < 2; ++round) {
            confirmTableDialog();
            CZynColorGalleryDlg gallery;
            ZynScript::when(CZynColorGalleryDlg::IDD).cancel();
            EXPECT_EQ(gallery.DoModal(), IDCANCEL);

            std::unique_ptr<LayerSheet> opened;
            ASSERT_NO_FATAL_FAILURE(openLayerSheet(opened));
            CZynVfxEffectPage* effects = opened->sheet.effectPage();
            ASSERT_TRUE(::IsWindow(effects->playButton.m_hWnd));
            EXPECT_EQ(effects->effectList.GetCount(), 0);
            EXPECT_FALSE(effects->playButton.IsWindowEnabled()) << "再生 with nothing to play";
            opened->sheet.DestroyWindow();
        }
        const std::vector<std::string> told = warnings();
        ASSERT_EQ(told.size(), 3u);
        const std::string rootText = c.productRoot.string() + "/";
        const char* files[] = {"folder44/tablestyles.xml", "folder14/ColorGallery.xml", "zyn_vfx.xml"};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NE(told[i].find(files[i]), std::string::npos) << told[i];
            EXPECT_NE(told[i].find(rootText), std::string::npos) << told[i];
        }
        ZynScript::ui().clear();
    }
}

// The catalogues are there but a file they name is not: the table styles' sheet (the preview
// would show the styles unstyled) and the effects' preview clips (再生 has nothing to play).
// Each is told once, naming the file, however often the dialog opens.
TEST_F(HostSetUp, AFileACatalogueNamesThatIsMissingIsToldOnce) {
    ASSERT_TRUE(zyntest::installProductData(root));
    ASSERT_NO_FATAL_FAILURE(start(root));
    const fs::path sheetFile = root / "folder44" / "tablestyles.css";
    const fs::path clip = root / "folder39" / "zyn_vfx_fade.avi";
    ASSERT_TRUE(fs::exists(sheetFile));
    ASSERT_TRUE(fs::exists(clip));
    fs::remove(sheetFile);
    fs::remove(clip);
    for (int round = 0; round < 2; ++round) {
        confirmTableDialog();

        std::unique_ptr<LayerSheet> opened;
        ASSERT_NO_FATAL_FAILURE(openLayerSheet(opened));
        CZynVfxEffectPage* effects = opened->sheet.effectPage();
        // Each effect chosen in turn: the fade's clip is missing, the others play.
        for (int i = 0; i < effects->effectList.GetCount(); ++i) {
            CString name;
            effects->effectList.GetText(i, name);
            effects->effectList.SetCurSel(i);
            effects->SendMessage(WM_COMMAND, MAKEWPARAM(CZynVfxEffectPage::kEffectList, LBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(effects->effectList.m_hWnd));
            if (char16_t(effects->effectList.GetItemData(i)) == u'0') continue;
            const bool fade = name.Find(u"フェード") >= 0;
            EXPECT_EQ(effects->playButton.IsWindowEnabled() != FALSE, !fade) << name.toUtf8() << ": 再生 only with a clip to play";
        }
        opened->sheet.DestroyWindow();
        zyntest::releasePage(doc, domUtil, docUtil);
    }
    const std::vector<std::string> told = warnings();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0].find(sheetFile.string()), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("unstyled"), std::string::npos) << told[0];
    EXPECT_NE(told[1].find(clip.string()), std::string::npos) << told[1];
    EXPECT_NE(told[1].find("preview"), std::string::npos) << told[1];
}

}  // namespace
