// The data source of copies and drags: each format rendered on request into a block of
// its own, the text formats, the value, the block and the PNG picture.
#include "controls/ZynOleDataSource.h"
#include "platform/image/picoImage.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks build a source, ask for one clipboard format through render() and compare the bytes of
// the block as a string. render() calls OnRenderGlobalData directly, so a format need not be
// offered first; GetData serves where a handle itself is examined. The ids of the editor's own
// formats come from the CParamEngineer that SetUp installs, so it has to exist before a source is
// asked. TearDown resets the process state, which keeps options set by one test out of the next.
class DataSource : public ::testing::Test {
protected:
    void SetUp() override { param = &CParamEngineer::install(); }
    void TearDown() override { ZynProcessState::resetAll(); }

    // What a consumer gets for the format, or "<none>"; the block is freed again.
    static std::string render(CZynOleDataSource& source, UINT format) {
        FORMATETC request;
        request.cfFormat = static_cast<CLIPFORMAT>(format);
        // A render that fails must null this handle. If it returns FALSE and leaves the value, the
        // helper answers "<failed with a block>", which no test expects.
        HGLOBAL block = reinterpret_cast<HGLOBAL>(std::uintptr_t{1234567});  // never filled
        BOOL ok = source.OnRenderGlobalData(&request, &block);
        if (!ok) return block ? "<failed with a block>" : "<none>";
        EXPECT_EQ(GlobalLockCount(block), 0u);
        auto* p = static_cast<const char*>(GlobalLock(block));
        // Copying by GlobalSize keeps embedded and trailing zeros, so terminators and any padding
        // of the block count in the comparisons.
        std::string bytes(p, p + GlobalSize(block));
        GlobalUnlock(block);
        GlobalFree(block);
        return bytes;
    }

    CParamEngineer* param = nullptr;
};

TEST_F(DataSource, SetHtmlDataOffersThreeFormatsInOrder) {
    CZynOleDataSource source(u"ab");
    EXPECT_TRUE(source.GetOfferedFormats().empty());  // the constructors offer nothing
    source.SetHtmlData();
    EXPECT_EQ(source.GetOfferedFormats(),
              (std::vector<CLIPFORMAT>{static_cast<CLIPFORMAT>(param->CF_EDITOR_HTML), CF_UNICODETEXT, CF_TEXT}));
    HGLOBAL html = source.GetData(static_cast<CLIPFORMAT>(param->CF_EDITOR_HTML));
    ASSERT_NE(html, nullptr);
    // Two UTF-16 units and the terminator: 3 * 2 = 6 bytes.
    EXPECT_EQ(GlobalSize(html), 6u);
    GlobalFree(html);

    // With no CParamEngineer installed nothing is offered, and even the standard text formats give
    // no data.
    CParamEngineer::uninstall();
    CZynOleDataSource without(u"ab");
    without.SetHtmlData();
    EXPECT_TRUE(without.GetOfferedFormats().empty());
    EXPECT_EQ(render(without, CF_UNICODETEXT), "<none>");
    EXPECT_EQ(render(without, CF_TEXT), "<none>");
}

TEST_F(DataSource, TextFormats) {
    const std::string ab("a\0b\0\0\0", 6);
    CZynOleDataSource source(u"ab");
    for (UINT format : {param->CF_EDITOR_HTML, param->CF_EDITOR_TEXT, static_cast<UINT>(CF_UNICODETEXT)})
        EXPECT_EQ(render(source, format), ab) << format;
    // The editor's second HTML format is read by the paste, never written here.
    EXPECT_EQ(render(source, param->CF_EDITOR_HTML2), "<none>");

    // Empty text is still data: the block holds just the terminator, two bytes in the wide format
    // and one in the narrow.
    CZynOleDataSource empty(u"");
    EXPECT_EQ(render(empty, CF_UNICODETEXT), std::string("\0\0", 2));
    EXPECT_EQ(render(empty, CF_TEXT), std::string("\0", 1));

    CZynOleDataSource astral(u"x\U0001F600");
    // The second character becomes the surrogate pair D83D DE00, stored low byte first, so the
    // block is 2 + 4 + 2 = 8 bytes.
    EXPECT_EQ(render(astral, CF_UNICODETEXT), std::string("x\0\x3D\xD8\x00\xDE\0\0", 8));
}

TEST_F(DataSource, NarrowTextInTheSystemCodePage) {
    CZynOleDataSource markup(u"<p>日本</p>");
    // Shift_JIS, the default system code page: 日 is 93 FA, 本 is 96 7B.
    EXPECT_EQ(render(markup, CF_TEXT), std::string("<p>\x93\xFA\x96\x7B</p>\0", 12));
    CZynOleDataSource lossy(u"a\u00E9\U0001F600");  // no Shift_JIS for these
    // One character without a mapping fails the whole narrow format; no substitute is written for
    // it.
    EXPECT_EQ(render(lossy, CF_TEXT), "<none>");
    EXPECT_NE(render(lossy, CF_UNICODETEXT), "<none>");

    // The source was built before the options, so the code page is looked up when rendering. In
    // UTF-8 the text takes 1 + 2 + 4 bytes and a terminator.
    COptionEngineer::install().defaultCodePage = 65001;
    EXPECT_EQ(render(lossy, CF_TEXT), std::string("a\xC3\xA9\xF0\x9F\x98\x80\0", 8));
    COptionEngineer::getInstance()->defaultCodePage = 1200;  // not a narrow code page
    EXPECT_EQ(render(markup, CF_TEXT), "<none>");
}

TEST_F(DataSource, ValueBlockAndFormatsWithoutData) {
    CZynOleDataSource text(u"t");
    EXPECT_EQ(render(text, param->CF_EDITOR_VALUE), "\xFF\xFF\xFF\xFF");
    CZynOleDataSource value(DWORD{0x01020304});
    EXPECT_EQ(render(value, param->CF_EDITOR_VALUE), "\x04\x03\x02\x01");
    // A source built from a value has no text at all, so these give nothing, unlike the source
    // built from an empty string.
    for (UINT format : {param->CF_EDITOR_HTML, param->CF_EDITOR_TEXT, static_cast<UINT>(CF_UNICODETEXT),
                        static_cast<UINT>(CF_TEXT), param->CF_PNG_IMAGE})
        EXPECT_EQ(render(value, format), "<none>") << format;
    EXPECT_EQ(render(value, param->CF_EDITOR_BLOCK), std::string(9, '\0'));
    for (UINT format : {CF_DIB, CF_METAFILEPICT, CF_HDROP, 0xFFFFu})
        EXPECT_EQ(render(text, format), "<none>") << format;

    // Asked twice: two blocks of their own with equal bytes.
    text.DelayRenderData(static_cast<CLIPFORMAT>(param->CF_EDITOR_BLOCK));
    HGLOBAL one = text.GetData(static_cast<CLIPFORMAT>(param->CF_EDITOR_BLOCK));
    HGLOBAL two = text.GetData(static_cast<CLIPFORMAT>(param->CF_EDITOR_BLOCK));
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    EXPECT_EQ(GlobalSize(one), 9u);
    EXPECT_EQ(std::memcmp(GlobalLock(one), GlobalLock(two), 9), 0);
    GlobalUnlock(one);
    GlobalUnlock(two);
    GlobalFree(one);
    GlobalFree(two);

    FORMATETC request;
    request.cfFormat = CF_UNICODETEXT;
    EXPECT_FALSE(text.OnRenderGlobalData(&request, nullptr));
}

TEST_F(DataSource, PngPictureReadsBack) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 6 * 4; ++i) rgba.push_back(static_cast<std::uint8_t>(i * 10));
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    picoImage picture;
    ASSERT_TRUE(picture.set_rgba(3, 2, rgba));
    CZynOleDataSource source(u"", 0, &picture);
    std::string png = render(source, param->CF_PNG_IMAGE);
    ASSERT_GT(png.size(), 8u);
    // The block's size is a whole number of 4096-byte steps, so what read() gets below runs on
    // past the end of the PNG.
    EXPECT_EQ(png.size() % 4096, 0u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    picoImage back;
    ASSERT_TRUE(back.read(reinterpret_cast<const unsigned char*>(png.data()), static_cast<int>(png.size())));
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_EQ(back.rgba(), rgba);

    picoImage empty;  // the image library writes nothing for an empty picture
    CZynOleDataSource nothing(u"", 0, &empty);
    EXPECT_EQ(render(nothing, param->CF_PNG_IMAGE), "<none>");
}

}  // namespace
