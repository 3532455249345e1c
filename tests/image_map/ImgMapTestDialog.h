// A page with one picture in a folder of its own and the image-map dialog opened on it
// (modeless, so that its controls can be read), for the tests of the dialog's commands
// and of OK.
#pragma once

#include "image_map/ImgMap.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/image/picoImage.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/RecordingHost.h"
#include "support/TestData.h"

#include "ImgMapTestPrint.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zyntest {

// The dialog keeps pointers to the host and to an element of the document, so doc and host must
// outlive dlg. TearDown therefore ends the dialog first, and the member order gives the same
// result on destruction.
class ImgMapDialogTest : public testing::Test {
protected:
    std::filesystem::path dir;
    RecordingHost host;
    DocPtr doc;
    std::unique_ptr<CZynImgMap> dlg;

    // A failed assertion here makes GoogleTest skip the test body, so open() can rely on the
    // resources, the folder and the picture being there.
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8((sourceDir() / "resources/zynedit.xml").string()), &error))
            << error.toUtf8();
        COptionEngineer::install();
        COptionEngineer::getInstance()->imageMapType = 3;
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("zyn_imgmapw_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "maps");
        picoImage picture;
        ASSERT_TRUE(picture.set_rgba(300, 300, std::vector<std::uint8_t>(300u * 300u * 4u, 200)));
        ASSERT_GT(picture.write_png(CString::fromUtf8((dir / "photo.png").string()), nullptr), 0);
        ZynScript::ui().clear();
    }
    void TearDown() override {
        // A test may already have destroyed the window or given up the dialog object, so both are
        // checked before the window is destroyed.
        if (dlg && ::IsWindow(dlg->m_hWnd)) dlg->DestroyWindow();
        dlg.reset();
        ZynScript::clear();
        ZynScript::ui().clear();
        COptionEngineer::getInstance()->accessibilityFlags = 0;
        // With an error code, a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // May be called again within a test, but the previous window should be destroyed first: the
    // new dialog is built before the assignment to dlg deletes the old object.
    void open(const std::string& body) {
        doc = parseDoc("<html><body>" + body + "</body></html>");
        host.document = doc.get();
        host.absUrl = CString::fromUtf8("file://" + (dir / "page.html").string());
        dlg = std::make_unique<CZynImgMap>(img(), &host, nullptr);
        ASSERT_TRUE(dlg->Create(CZynImgMap::IDD, nullptr));
    }
    Element* img() { return dynamic_cast<Element*>(doc->getElementsByTagName(u"IMG").item(0)); }
    // "(none)" tells a missing attribute, or a null element, from an attribute that is present but
    // empty.
    std::string attr(Element* e, const char16_t* name) {
        return e && e->hasAttribute(name) ? CString(e->getAttribute(name).c_str()).toUtf8() : std::string("(none)");
    }
    // Joins the five columns of each row with "|", so a row without link data reads like
    // "label|0,0,50,50|||" and the default row is its label followed by "||||".
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        CListCtrl& list = dlg->GetList();
        for (int i = 0; i < list.GetItemCount(); ++i) {
            std::string row;
            for (int c = 0; c < 5; ++c) row += (c ? "|" : "") + list.GetItemText(i, c).toUtf8();
            out.push_back(row);
        }
        return out;
    }
    int selected() { return dlg->GetList().GetNextItem(-1, LVNI_SELECTED); }
    // Clears every row first, so that exactly the given row ends up selected.
    void select(int row) {
        CListCtrl& list = dlg->GetList();
        for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    void setType(const char16_t* type) {
        dlg->m_comboType.SetCurSel(dlg->m_comboType.FindStringExact(-1, type));
    }
    void setName(const CString& name) {
        dlg->m_strMapName = name;
        dlg->UpdateData(FALSE);
    }
    std::string label(int kind) { return dlg->GetRowLabel(kind).toUtf8(); }
    // Binary mode keeps CR LF pairs as they are on disk. A file that cannot be opened reads as an
    // empty string.
    std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // test goes on. The folder must already exist.
    void write(const std::filesystem::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    // The ids of the boxes shown so far (0 for a box asked by text).
    std::vector<UINT> boxes() {
        std::vector<UINT> ids;
        const auto& shown = ZynScript::ui().boxes();
        for (int i = 0; i < shown.GetSize(); ++i) ids.push_back(shown[i].id);
        return ids;
    }
    // Tells OK from both other outcomes the tests meet: IDCANCEL, and -1 while the dialog is still
    // open.
    bool ended() { return dlg->GetModalResult() == IDOK; }
};

}  // namespace zyntest
