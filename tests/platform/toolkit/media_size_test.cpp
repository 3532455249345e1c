// The frame sizes of Flash movies (also compressed ones, through the measuring function) and
// of FLV videos; files that are no such thing give no size.
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/FlvData.h"
#include "platform/toolkit/MediaInfo.h"
#include "platform/toolkit/SwfMeasure.h"
#include "platform/windows/ProcessState.h"
#include "support/SwfFiles.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using zyntest::TempFolder;

TEST(SwfMeasure, PlainAndCompressedMoviesAndTheRegisteredFunction) {
    TempFolder dir;
    CZynSwfMeasure measure;
    // The bytes are written under the same name each time and measured by one object, so no case
    // may depend on the one before. The movie cut to 12 bytes keeps its 8-byte header and only 4
    // bytes of compressed data, too little to unpack the frame size.
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"plain", zyntest::swfMovie(550, 400, 9), true},
        {"compressed", zyntest::swfMovie(550, 400, 9, true), true},
        {"compressed, cut short", zyntest::swfMovie(550, 400, 9, true).substr(0, 12), false},
        {"compressed, not zlib", "CWS\x09\x10\x00\x00\x00garbage-garbage-garbage", false},
        {"no movie", "GIF89a....", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = dir.write("m.swf", c.bytes);
        // Values no movie has: a failed measure must leave both as they were, which the checks
        // below see as -1.
        int width = -1, height = -1;
        // Takes a file URL here and a plain path further down; both must work.
        EXPECT_EQ(measure.measure(u"file://" + path, width, height), c.ok);
        EXPECT_EQ(width, c.ok ? 550 : -1);
        EXPECT_EQ(height, c.ok ? 400 : -1);
    }
    // Starts from a clean state, so that the function found below is the one registered on the
    // next line.
    ZynProcessState::resetAll();
    CZynSwfMeasure::registerFunction(CZynDllFunctionEngineer::install());
    // The engineer keeps bare addresses by number, so the caller must cast back to the exact
    // function type that was registered.
    auto create = reinterpret_cast<CreateSwfMeasureFunction>(
        CZynDllFunctionEngineer::getInstance()->GetFunctionAddr(CZynSwfMeasure::kFunction));
    ASSERT_NE(create, nullptr);
    CZynSwfMeasureIF* made = create();
    int width = 0, height = 0;
    EXPECT_TRUE(made->measure(dir.write("n.swf", zyntest::swfMovie(30, 20, 6, true)), width, height));
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 20);
    // The object made by the function belongs to the caller and is released through its own
    // deleteThis, not with delete.
    made->deleteThis();
    ZynProcessState::resetAll();
}

TEST(FlvData, TheVideoStreamsSize) {
    TempFolder dir;
    CZynFlvData video;
    ASSERT_TRUE(video.read(dir.write("v.flv", zyntest::flvWithMetadata(640, 360))));
    EXPECT_EQ(video.getWidth(), 640);
    EXPECT_EQ(video.getHeight(), 360);
    // Only FLV is read: another container, or no file, tells nothing.
    EXPECT_FALSE(video.read(dir.write("m.swf", zyntest::swfMovie(550, 400, 9))));
    // A failed read clears the 640 of the read before, so a reused object does not show an old
    // size. This differs from the movie measure, which leaves its outputs alone.
    EXPECT_EQ(video.getWidth(), 0);
    EXPECT_FALSE(video.read(dir / "missing.flv"));
    EXPECT_FALSE(video.read(CString()));
}

TEST(MediaModule, PictureSizeOfVideosAndTheModuleInPlace) {
    TempFolder dir;
    CZynAvMedia media;
    // Told by the file's content, whatever its name says.
    EXPECT_EQ(media.size(dir.write("v.mp4", zyntest::flvWithMetadata(320, 176))), CSize(320, 176));
    EXPECT_EQ(media.size(u"file://" + (dir / "v.mp4")), CSize(320, 176));
    // Only a lower bound: the test does not fix the length of the sample, just that it is not
    // negative.
    EXPECT_GE(media.duration(dir / "v.mp4"), 0.0);
    // No container of sound or video, no file, no name.
    EXPECT_EQ(media.size(dir.write("m.swf", zyntest::swfMovie(550, 400, 9))), CSize(0, 0));
    // The playlist names v.mp4, which does exist in this folder with a size of 320 by 176. The
    // result is still 0 by 0, so the entry is not followed.
    EXPECT_EQ(media.size(dir.write("list.m3u8", "#EXTM3U\n#EXTINF:1,\nv.mp4\n")), CSize(0, 0));
    EXPECT_EQ(media.size(dir / "missing.avi"), CSize(0, 0));
    EXPECT_EQ(media.duration(dir / "missing.avi"), 0.0);
    EXPECT_EQ(media.size(CString()), CSize(0, 0));

    // getMediaIF hands over an object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CZynMediaIF> builtIn(ZynMediaModule::getMediaIF());
    EXPECT_NE(dynamic_cast<CZynAvMedia*>(builtIn.get()), nullptr);
    // The cast gives the lambda the pointer type as its result instead of nullptr_t. A factory may
    // return null, and callers of getMediaIF then get null.
    ZynMediaModule::setFactory([] { return static_cast<CZynMediaIF*>(nullptr); });
    EXPECT_EQ(ZynMediaModule::getMediaIF(), nullptr);
    ZynProcessState::resetAll();
    // The reset also dropped the null factory, so a module is made again.
    std::unique_ptr<CZynMediaIF> again(ZynMediaModule::getMediaIF());
    EXPECT_NE(again, nullptr);
}
