// Clip and icon files read from disk: the animation control's AVI frames and an icon file's
// pixels, and files cut short or damaged at any byte opening as far as they are whole,
// never read past their end.
#include "platform/windows/CommonControls.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/GdiObjects.h"
#include "platform/windows/ProcessState.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ClipAndIconFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        file = fs::temp_directory_path() / ("zyn_clip_" + std::to_string(::getpid()));
        ZynDialogTemplate t;
        t.id = 1999;
        t.caption = u"clip";
        t.style = WS_POPUP | WS_CAPTION;
        t.rect = CRect(0, 0, 100, 80);
        ZynResources::addDialog(t);
        ASSERT_TRUE(dlg.Create(1999u));
        ASSERT_TRUE(clip.Create(WS_VISIBLE | ACS_CENTER, CRect(0, 0, 90, 80), &dlg, 100));
    }
    void TearDown() override {
        dlg.DestroyWindow();
        std::error_code ec;
        fs::remove(file, ec);
        ZynProcessState::resetAll();
    }
    CString write(const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
        return CString::fromUtf8(file.string());
    }
    fs::path file;
    CDialog dlg;
    CAnimateCtrl clip;
};

TEST_F(ClipAndIconFiles, AShippedClipShowsEachFrameAndACutOneOnlyWhatIsWhole) {
    const std::string whole = readAll(zyntest::sourceDir() / "platform/scriptdata/data/zyn_vfx_blink.avi");
    ASSERT_TRUE(clip.Open(write(whole).GetString()));
    const UINT frames = clip.zynFrameCount();
    ASSERT_GE(frames, 2u);
    ASSERT_NE(clip.zynFramePicture(), nullptr);
    EXPECT_EQ(clip.zynShownFrame(), 0u);
    // Cut at every byte up to the frames and at a few places among them: the control opens
    // the clip when its header is whole, shows frames only when all of them are, and never
    // reads past the end.
    for (std::size_t cut = 0; cut < whole.size(); cut += cut < 1200 ? 1 : 997) {
        SCOPED_TRACE(cut);
        const bool opened = clip.Open(write(whole.substr(0, cut)).GetString()) != FALSE;
        if (!opened) {
            EXPECT_TRUE(clip.zynOpened().IsEmpty());
            continue;
        }
        EXPECT_EQ(clip.zynFrameCount(), frames);
        const bool framesWhole = cut >= whole.find("idx1");
        EXPECT_EQ(clip.zynFramePicture() != nullptr, framesWhole) << "frames are shown only when all are whole";
    }
}

TEST_F(ClipAndIconFiles, AnIconFileGivesItsPixelsAndACutOneABlankIconOrNone) {
    const std::string whole = readAll(zyntest::sourceDir() / "platform/scriptdata/data/zyn_vfx_fade.ico");
    HICON icon = ExtractIconW(nullptr, write(whole).GetString(), 0);
    ASSERT_NE(icon, nullptr);
    const ZynIconImage* image = zynIconImage(icon);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image.width(), 32);
    EXPECT_GT(image->mask.countPixels(RGB(255, 255, 255)), 0) << "transparent corners";
    EXPECT_LT(image->image.countPixels(RGB(255, 255, 255)), 32 * 32) << "drawn, not blank";
    DestroyIcon(icon);
    EXPECT_EQ(ExtractIconW(nullptr, write(whole).GetString(), 1), nullptr) << "one picture only";
    for (std::size_t cut = 0; cut < whole.size(); cut += cut < 200 ? 1 : 331) {
        SCOPED_TRACE(cut);
        HICON part = ExtractIconW(nullptr, write(whole.substr(0, cut)).GetString(), 0);
        if (cut < 22) {
            EXPECT_EQ(part, nullptr);
        } else if (part) {
            ASSERT_NE(zynIconImage(part), nullptr);
            EXPECT_EQ(zynIconImage(part)->image.width(), 32);
            DestroyIcon(part);
        }
    }
}

}  // namespace
