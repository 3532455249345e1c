// Image format conversion: which sources are kept and which become GIF, JPEG or PNG, the
// formats of the target device, two colours, wished names, the work folder and unique
// names, the recycle record of metafile sources, pictures in memory, the matte colour, a
// failed write; and the material kind of an image by its folder.
#include "insertion/ZynElemFunc.h"

#include "platform/common/VykCommon.h"
#include "platform/dom/DocumentType.h"
#include "platform/image/picoImage.h"
#include "platform/scriptdata/CZynRecycledDB.h"
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/site/SiteIFNS.h"
#include "platform/windows/MemFile.h"
#include "platform/windows/Resources.h"
#include "platform/windows/UiHandler.h"

#include "../platform/files/TempFolder.h"

#include "support/TestPrint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using zyntest::TempFolder;

namespace {

using Pixels = std::vector<std::uint8_t>;

// More than 256 colours.
Pixels gradient(int w, int h) {
    // Both sides must be greater than 1, since the ramps below divide by w - 1 and h - 1. At 40 by
    // 30 each column has its own first channel and each row its own second channel, so the 1200
    // pixels are 1200 different colours.
    Pixels px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // The ramp runs from 0 in the first column to exactly 255 in the last; with w = 40, x
            // = 5 gives 5 * 255 / 39 = 32.
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 3) & 0xFF);
            p[3] = 255;
        }
    return px;
}

// Sixteen colours in stripes.
Pixels sixteen(int w, int h) {
    Pixels px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // Stripes are three pixels wide, so it takes 48 columns to show the whole set: a width
            // of 40 reaches c = 13 (14 colours) and a width of 30 reaches c = 9 (10 colours).
            // Either way the picture stays far below the 256 colours a GIF palette can hold.
            int c = (x / 3) % 16;
            p[0] = static_cast<std::uint8_t>(c * 16);
            p[1] = static_cast<std::uint8_t>(255 - c * 16);
            p[2] = static_cast<std::uint8_t>(c * 8);
            p[3] = 255;
        }
    return px;
}

// A 24-bit BMP of the pixels (bottom-up rows padded to 4 bytes), written by hand: the
// picture library reads BMP but does not write it.
std::string bmp(const Pixels& px, int w, int h) {
    // Rounds the row length up to a multiple of 4: w = 30 gives 90 + 3 = 93, masked to 92, so two
    // padding bytes; w = 40 gives 120, which needs none.
    int stride = (w * 3 + 3) & ~3;
    // The 54 bytes are the 14-byte file header and the 40-byte info header; the pixels start right
    // behind them, which is the offset stored at byte 10.
    std::uint32_t size = 54 + static_cast<std::uint32_t>(stride * h);
    // Filling with zeros matters: header fields not set below, such as the compression (0 means
    // uncompressed), and the row padding rely on it.
    std::string b(size, '\0');
    // BMP numbers are little-endian, so the lowest byte goes first whatever the byte order of the
    // machine.
    auto put32 = [&](std::size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i)); };
    b[0] = 'B'; b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    // A positive height means that the rows are stored bottom-up, which the pixel loop has to
    // match.
    put32(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // File row y takes picture row h - 1 - y, so the last picture row is written first.
            const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
            std::size_t at = 54 + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3;
            // BMP keeps a pixel as blue, green, red, so the first and third channel change places;
            // alpha is dropped.
            b[at] = static_cast<char>(p[2]);
            b[at + 1] = static_cast<char>(p[1]);
            b[at + 2] = static_cast<char>(p[0]);
        }
    return b;
}

// Gives the pixels as the bytes of a picture file, written into memory. A format other than GIF or
// JPEG falls through to PNG. The check is an EXPECT because an ASSERT can't be used in a function
// that returns a value.
std::string encoded(const Pixels& px, int w, int h, int format) {
    picoImage img;
    EXPECT_TRUE(img.set_rgba(w, h, px));
    CMemFile file;
    if (format == PICO_FORMAT_GIF) img.write_gif(&file, nullptr);
    else if (format == PICO_FORMAT_JPEG) img.write_jpeg(&file, nullptr);
    else img.write_png(&file, nullptr);
    std::vector<BYTE> bytes = file.GetBytes();
    return std::string(bytes.begin(), bytes.end());
}

// Counts the different colours, packing three channels into one number per pixel. Pixels with
// alpha 0 are left out, so a transparent palette entry does not count as a colour; partly
// transparent ones do count.
std::size_t opaqueColours(const picoImage& img) {
    std::set<std::uint32_t> s;
    const Pixels& px = img.rgba();
    for (std::size_t i = 0; i < px.size(); i += 4)
        if (px[i + 3]) s.insert(std::uint32_t(px[i]) << 16 | std::uint32_t(px[i + 1]) << 8 | px[i + 2]);
    return s.size();
}

// Shared set-up for the conversion tests. GoogleTest builds a new fixture for each test, so each
// has its own temporary folder and an empty work folder; the numbered names the tests expect, such
// as pic1.png, depend on that.
struct ConvertFixture : ::testing::Test {
    TempFolder dir;
    ZynScriptedUiHandler ui;
    SiteIF* site = nullptr;

    void SetUp() override {
        CVykCommon::setProductRoot(dir / "product");
        COptionEngineer::install();
        CDOMEngineer::install();
        ZynUi::setHandler(&ui);
        // The reference held here is given back in TearDown.
        site = OutSMgr::findOutSite();
    }
    void TearDown() override {
        site->release();
        // The handler is a member of the fixture, so it must be unhooked before the fixture is
        // destroyed, or the global pointer would outlive it.
        ZynUi::setHandler(nullptr);
    }

    // Ends with a slash, so a file name can be appended directly.
    CString work() const { return dir / "product/work/"; }
    // Names in the work folder without the recycle folder, so tests can compare just the converted
    // pictures. A work folder that was never made counts as empty.
    std::vector<std::string> workFiles() const {
        if (!std::filesystem::exists(dir.native("product/work"))) return {};
        std::vector<std::string> names;
        for (const std::string& n : dir.entries("product/work"))
            if (n != "__ZYN_Recycled") names.push_back(n);
        return names;
    }

    // Converts the file and answers the written path (empty when nothing was converted).
    CString convert(const CString& source, convert_policy policy, const CString& destName = CString(),
                    bool record = false) {
        // The property is held by a reference for the length of the call and released whether or
        // not there is a result. The result carries its own reference, so its path is copied out
        // before the release.
        auto* property = new FileProperty(site, source);
        property->addRef();
        BasePropertyIF* result = CZynElemFunc::convertImageFormatV5(site, property, policy, record, destName);
        property->release();
        if (!result) return CString();
        CString path = result->getFullPCPath();
        result->release();
        return path;
    }
};

}  // namespace

// With policy 0 the outcome depends on the picture's content: the gradient BMP, with 1200 colours,
// becomes JPEG, while the striped one, with 14, becomes GIF.
TEST_F(ConvertFixture, PolicyZeroKeepsWebFormatsAndConvertsTheRest) {
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* written;  // null: kept
        int format;
    } cases[] = {
        {"src/a.gif", encoded(sixteen(40, 30), 40, 30, PICO_FORMAT_GIF), nullptr, 0},
        {"src/b.jpg", encoded(gradient(40, 30), 40, 30, PICO_FORMAT_JPEG), nullptr, 0},
        {"src/c.png", encoded(gradient(40, 30), 40, 30, PICO_FORMAT_PNG), nullptr, 0},
        {"src/photo.bmp", bmp(gradient(40, 30), 40, 30), u"photo.jpg", PICO_FORMAT_JPEG},
        {"src/flat.bmp", bmp(sixteen(40, 30), 40, 30), u"flat.gif", PICO_FORMAT_GIF},
        // A PNG by its bytes is kept whatever its name says.
        {"src/png-inside.bmp", encoded(gradient(40, 30), 40, 30, PICO_FORMAT_PNG), nullptr, 0},
    };
    for (const auto& c : cases) {
        CString path = convert(dir.write(c.name, c.bytes), 0);
        if (!c.written) {
            EXPECT_EQ(path, u"") << c.name;
            continue;
        }
        EXPECT_EQ(path, work() + c.written) << c.name;
        picoImage back;
        ASSERT_TRUE(back.read(path.GetString())) << c.name;
        // The written file is read back, so this checks the real format of its bytes and not just
        // the extension.
        EXPECT_EQ(back.filetype(), c.format) << c.name;
        EXPECT_EQ(back.width(), 40) << c.name;
    }
    // Exactly two files: the kept pictures leave no copy in the work folder.
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"flat.gif", "photo.jpg"}));
    // Unreadable or missing pictures are not converted.
    EXPECT_EQ(convert(dir.write("src/broken.bmp", "BM not really"), 0), u"");
    EXPECT_EQ(convert(dir / "src/missing.bmp", 0), u"");
    // An unreadable or missing source is passed over silently, unlike a failed write, which shows
    // a message box.
    EXPECT_TRUE(ui.boxes().IsEmpty());
}

TEST_F(ConvertFixture, DeviceFormatsJoinThePolicy) {
    CString source = dir.write("src/pic.bmp", bmp(gradient(40, 30), 40, 30));
    EXPECT_EQ(CZynElemFunc::addDeviceFormats(0), 0);  // no document type: unchanged
    EXPECT_EQ(CZynElemFunc::addDeviceFormats(CZynElemFunc::POLICY_TWO_COLOUR), CZynElemFunc::POLICY_TWO_COLOUR);
    CDOMEngineer::getInstance()->setTagChkDtd(zynFindDocumentType(u"mobile web"));  // GIF, ANIMGIF, JPEG, PNG
    // The plain numbers here and below tie the test to the bit values of the policy flags, so
    // renumbering a flag breaks it.
    EXPECT_EQ(CZynElemFunc::addDeviceFormats(0), 7);
    CDOMEngineer::getInstance()->setTagChkDtd(zynFindDocumentType(u"i-mode"));  // GIF, ANIMGIF, JPEG
    EXPECT_EQ(CZynElemFunc::addDeviceFormats(CZynElemFunc::POLICY_TWO_COLOUR), 11);
    // Back to a device that takes PNG, because the conversions below expect .png results.
    CDOMEngineer::getInstance()->setTagChkDtd(zynFindDocumentType(u"mobile web"));
    auto* property = new FileProperty(site, source);
    property->addRef();
    BasePropertyIF* result = CZynElemFunc::convertImageFormatByDeviceMode(site, property, 0, false, CString());
    property->release();
    ASSERT_NE(result, nullptr);
    // The same gradient becomes a JPEG when policy 0 is used without device formats, so the PNG
    // shows that the document type took part in the choice.
    EXPECT_EQ(result->getFullPCPath(), work() + u"pic.png");
    EXPECT_EQ(result->getCT(), SiteIFNS::CT_PNG);
    result->release();
    // The path form, through the outstanding site.
    CString path = source;
    // The path is both input and output: on success it is replaced by the path of the new file.
    // The earlier pic.png still lies in the work folder, hence the number 1.
    EXPECT_TRUE(CZynElemFunc::convertImageFormat(path, false, CString()));
    EXPECT_EQ(path, work() + u"pic1.png");
    CString png = path;
    // When nothing is converted the answer is false and the path must stay as it was.
    EXPECT_FALSE(CZynElemFunc::convertImageFormat(path, false, CString()));  // a PNG is kept
    EXPECT_EQ(path, png);
    CString missing = dir / "src/none.bmp";
    EXPECT_FALSE(CZynElemFunc::convertImageFormatV5(missing, 0, false, CString()));
    EXPECT_EQ(missing, dir / "src/none.bmp");
}

TEST_F(ConvertFixture, TwoColourPolicyWritesATwoColourGif) {
    CString path = convert(dir.write("src/pic.png", encoded(gradient(64, 48), 64, 48, PICO_FORMAT_PNG)),
                           CZynElemFunc::POLICY_TWO_COLOUR);
    ASSERT_EQ(path, work() + u"pic.gif");
    picoImage back;
    ASSERT_TRUE(back.read(path.GetString()));
    // An upper bound, not an equality, since transparent pixels are not counted.
    EXPECT_LE(opaqueColours(back), 2u);
    // With PNG allowed, the PNG is reduced the same way.
    path = convert(dir / "src/pic.png", CZynElemFunc::POLICY_TWO_COLOUR | CZynElemFunc::POLICY_GIF);
    // The first run's pic.gif is still in the work folder, so this result takes the next free
    // name.
    ASSERT_EQ(path, work() + u"pic1.gif");
    // The name is kept free beside the source too, where pic.png is taken.
    path = convert(dir.write("src/pic.bmp", bmp(gradient(64, 48), 64, 48)),
                   CZynElemFunc::POLICY_TWO_COLOUR | CZynElemFunc::POLICY_PNG);
    // The work folder holds no pic.png at this point; it is the source's neighbour in src that
    // pushes the name on to pic1.
    ASSERT_EQ(path, work() + u"pic1.png");
    ASSERT_TRUE(back.read(path.GetString()));
    EXPECT_LE(opaqueColours(back), 2u);
}

TEST_F(ConvertFixture, WishedNameChoosesFormatAndName) {
    CString jpeg = dir.write("src/holiday.jpg", encoded(gradient(40, 30), 40, 30, PICO_FORMAT_JPEG));
    // With policy 0 a JPEG is normally kept; here the .gif ending of the wished name is what
    // forces a conversion.
    CString first = convert(jpeg, 0, u"photo.gif");
    EXPECT_EQ(first, work() + u"photo.gif");
    picoImage back;
    ASSERT_TRUE(back.read(first.GetString()));
    EXPECT_EQ(back.filetype(), PICO_FORMAT_GIF);
    // Taken in the work folder: numbered. Folders in the wish are dropped.
    EXPECT_EQ(convert(jpeg, 0, u"../x/photo.gif"), work() + u"photo1.gif");
    // Taken in the site's picture folder, when that counts.
    TempFolder siteDir;
    // Only the name matters, so the content need not be a picture.
    siteDir.write("photo2.gif", "x");
    SiteIF* own = new SiteIF(siteDir.path(), u"http://example.jp/");
    own->addRef();
    // Makes names in the site's own folder count as taken too.
    COptionEngineer::getInstance()->uniqueNameInOpenFolder = 1;
    auto* property = new FileProperty(own, jpeg);
    property->addRef();
    BasePropertyIF* result = CZynElemFunc::convertImageFormatV5(own, property, 0, false, u"photo.gif");
    ASSERT_NE(result, nullptr);
    // photo.gif and photo1.gif are taken in the work folder and photo2.gif in the site folder, so
    // 3 is the first number free in both.
    EXPECT_EQ(result->getFullPCPath(), work() + u"photo3.gif");
    result->release();
    property->release();
    own->release();
    // A wish of another kind with a policy: the policy's format, the wish's name.
    EXPECT_EQ(convert(jpeg, CZynElemFunc::POLICY_PNG, u"shot.gif"), work() + u"shot.png");
}

TEST_F(ConvertFixture, NothingWhenSwitchedOffOrWithoutSiteOrSource) {
    CString source = dir.write("src/pic.bmp", bmp(gradient(40, 30), 40, 30));
    COptionEngineer::getInstance()->convertImages = 0;
    EXPECT_EQ(convert(source, 0), u"");
    CString path = source;
    EXPECT_FALSE(CZynElemFunc::convertImageFormat(path, false, CString()));
    EXPECT_EQ(path, source);
    // Switched on again so that the refusals below come from the null arguments and not from the
    // option.
    COptionEngineer::getInstance()->convertImages = 1;
    auto* property = new FileProperty(site, source);
    property->addRef();
    EXPECT_EQ(CZynElemFunc::convertImageFormatV5(nullptr, property, 0, false, CString()), nullptr);
    EXPECT_EQ(CZynElemFunc::convertImageFormatV5(site, nullptr, 0, false, CString()), nullptr);
    // Comes after the last use of the option object in this test; from here on the conversion has
    // to cope with there being none.
    COptionEngineer::uninstall();
    EXPECT_EQ(CZynElemFunc::convertImageFormatV5(site, property, 0, false, CString()), nullptr);
    property->release();
    // None of the refused calls may leave a file behind.
    EXPECT_TRUE(workFiles().empty());
}

TEST_F(ConvertFixture, MetafileSourceIsFiledInTheRecycleDatabase) {
    // The material folder's "button" folder; the metafile's picture is read by its bytes.
    std::string picture = encoded(sixteen(30, 20), 30, 20, PICO_FORMAT_PNG);
    // The path decides how the source is filed: a "button" folder below the material folder gives
    // the button type checked below.
    CString mif = dir.write("product/folder19/mine/button/btn.mif", picture);
    CString first = convert(mif, 0, CString(), true);
    ASSERT_EQ(first, work() + u"btn.gif");
    CString recycled = CZynRecycledDB::GetTmpRecycledDBFolder();
    // The recycle folder receives the original bytes, not the converted picture.
    EXPECT_EQ(dir.read("product/work/__ZYN_Recycled/btn.mif"), picture);
    CString ref;
    // The lookup overwrites this with the type it found, so it is set back to DT_ANY before each
    // further lookup.
    int type = ZYNRECYCLEDDB::DT_ANY;
    ASSERT_TRUE(CZynRecycledDB::GetReferenceFileName(first, ref, type));
    EXPECT_EQ(type, ZYNRECYCLEDDB::DT_BUTTON);
    EXPECT_EQ(ref, recycled + u"btn.mif");
    // The first copy goes; the next conversion of the same name gets a copy of its own.
    std::filesystem::remove(first.toUtf8());
    CString second = convert(mif, 0, CString(), true);
    ASSERT_EQ(second, first);
    type = ZYNRECYCLEDDB::DT_ANY;
    ASSERT_TRUE(CZynRecycledDB::GetReferenceFileName(second, ref, type));
    EXPECT_EQ(ref, recycled + u"btn1.mif");
    // A metafile outside the material folders is filed as a plain metafile; without record
    // or with the option off nothing is copied.
    CString plain = dir.write("src/plain.mif", picture);
    CString third = convert(plain, 0, CString(), true);
    type = ZYNRECYCLEDDB::DT_ANY;
    ASSERT_TRUE(CZynRecycledDB::GetReferenceFileName(third, ref, type));
    EXPECT_EQ(type, ZYNRECYCLEDDB::DT_MIF);
    // Taken after the three recorded conversions; the two that follow must not add to it.
    std::size_t before = dir.entries("product/work/__ZYN_Recycled").size();
    CString notRecorded = convert(plain, 0, CString(), false);
    COptionEngineer::getInstance()->recordConvertedSources = 0;
    CString optionOff = convert(plain, 0, CString(), true);
    // Leaving out the record must not stop the conversion itself.
    EXPECT_FALSE(notRecorded.IsEmpty());
    EXPECT_FALSE(optionOff.IsEmpty());
    EXPECT_EQ(dir.entries("product/work/__ZYN_Recycled").size(), before);
}

TEST_F(ConvertFixture, PictureInMemoryIsWrittenBesideThePath) {
    picoImage image;
    ASSERT_TRUE(image.set_rgba(40, 30, gradient(40, 30)));
    CString path = dir / "shots/shot.bmp";
    // The picture is written next to the given path, so that folder has to exist. No shot.bmp is
    // ever created: the path only supplies the folder and the base name.
    std::filesystem::create_directories(dir.native("shots"));
    EXPECT_EQ(CZynElemFunc::convertImageFormatV5DBAccess(&image, CZynElemFunc::POLICY_PNG, path), 1);
    EXPECT_EQ(path, dir / "shots/shot.png");
    picoImage back;
    ASSERT_TRUE(back.read(path.GetString()));
    EXPECT_EQ(back.filetype(), PICO_FORMAT_PNG);
    EXPECT_EQ(back.width(), 40);
    // Starts from the same path again; shot.png now exists, so the result is numbered.
    CString again = dir / "shots/shot.bmp";
    EXPECT_EQ(CZynElemFunc::convertImageFormatV5DBAccess(&image, CZynElemFunc::POLICY_PNG, again), 1);
    EXPECT_EQ(again, dir / "shots/shot1.png");
    // The caller's picture was reduced for the PNG: now it is no longer true colour.
    EXPECT_EQ(image.image_type(), 0);
    // True colour without a policy becomes JPEG; the device's formats count.
    picoImage rich;
    // A fresh picture is needed, because the first one is no longer true colour and would not show
    // the JPEG choice.
    ASSERT_TRUE(rich.set_rgba(40, 30, gradient(40, 30)));
    CString jpeg = dir / "shots/x.bmp";
    EXPECT_EQ(CZynElemFunc::convertImageFormatV5DBAccess(&rich, 0, jpeg), 1);
    EXPECT_EQ(jpeg, dir / "shots/x.jpg");
    CDOMEngineer::getInstance()->setTagChkDtd(zynFindDocumentType(u"i-mode"));  // GIF, ANIMGIF, JPEG
    CString device = dir / "shots/d.bmp";
    // With the device's GIF and JPEG joined to policy 0 the result is a GIF, where policy 0 alone
    // gave a JPEG above.
    EXPECT_EQ(CZynElemFunc::convertImageFormatByDeviceModeDBAccess(&rich, device, 0), 1);
    EXPECT_EQ(device, dir / "shots/d.gif");
    CString none = dir / "shots/n.bmp";
    // Without a picture the answer is 0 and the path is left alone.
    EXPECT_EQ(CZynElemFunc::convertImageFormatV5DBAccess(nullptr, 0, none), 0);
    EXPECT_EQ(none, dir / "shots/n.bmp");
}

TEST_F(ConvertFixture, TransparentPixelsBecomeWhiteInAJpeg) {
    Pixels px = gradient(40, 30);
    // Clears only the alpha of the top left 10 by 10 pixels. Their colours stay dark: pixel (5, 5)
    // is 32, 43, 50, so a light result can't come from the stored colour showing through.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) px[(static_cast<std::size_t>(y) * 40 + x) * 4 + 3] = 0;
    CString path = convert(dir.write("src/hole.png", encoded(px, 40, 30, PICO_FORMAT_PNG)), CZynElemFunc::POLICY_JPEG);
    ASSERT_EQ(path, work() + u"hole.jpg");
    picoImage back;
    ASSERT_TRUE(back.read(path.GetString()));
    // Pixel (5, 5), byte offset 820, lies in the middle of the cleared block, away from its border
    // with the gradient.
    const std::uint8_t* corner = &back.rgba()[(5 * 40 + 5) * 4];
    // JPEG is lossy, so near white is accepted in place of exactly 255.
    for (int c = 0; c < 3; ++c) EXPECT_GE(corner[c], 235);
}

TEST_F(ConvertFixture, FailedWriteTellsTheUserAndGivesNothing) {
    // Gives the message a known text, so the box can be recognised below.
    ZynResources::setString(1997, u"Cannot write %s.");
    CString source = dir.write("src/pic.bmp", bmp(gradient(40, 30), 40, 30));
    // The work folder cannot be made: a file stands where it would be.
    dir.write("product/work", "a file");
    EXPECT_EQ(convert(source, 0), u"");
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    // Compares just the 13 characters before the inserted name.
    EXPECT_EQ(ui.boxes()[0].text.Left(13), u"Cannot write ");
    CString path = source;
    EXPECT_FALSE(CZynElemFunc::convertImageFormat(path, false, CString()));
    EXPECT_EQ(path, source);
    picoImage image;
    ASSERT_TRUE(image.set_rgba(40, 30, gradient(40, 30)));
    // Same trick for the in-memory form: a file takes the place of the folder it would write into.
    dir.write("nowhere", "a file");
    CString beside = dir / "nowhere/x.bmp";
    EXPECT_EQ(CZynElemFunc::convertImageFormatV5DBAccess(&image, CZynElemFunc::POLICY_GIF, beside), 0);
    EXPECT_EQ(beside, dir / "nowhere/x.bmp");
    // One box for each of the three failed calls in this test.
    EXPECT_EQ(ui.boxes().GetSize(), 3);
}

// Needs only the product root, so it runs without the fixture's site and engines. An empty kind
// means that the image belongs to no material folder.
TEST(MaterialKind, ByTheFolderAnImageLiesIn) {
    TempFolder dir;
    CVykCommon::setProductRoot(dir / "product");
    CString graphics = CVykCommon::getProductFolder(27), photo = CVykCommon::getProductFolder(20);
    CString materials = CVykCommon::getProductFolder(19);
    auto sub = [](int n) { return CVykCommon::getProductSubFolder(n); };
    // Only the product folder part is put in capitals, to show that its case is ignored. By
    // contrast, the folder name "Button" below the materials is not accepted for "button".
    CString upperGraphics = graphics;
    upperGraphics.MakeUpper();
    // For the numbered sub folders the image must lie directly inside: one level deeper gives no
    // kind. Below the materials the last folder's name decides, with or without a set folder in
    // between, and the same name elsewhere counts for nothing.
    struct Case {
        const char* name;
        CString path;
        const char16_t* kind;
    } cases[] = {
        {"logo folder", graphics + sub(80) + u"/a.mif", u"logo"},
        {"logo folder in other case", upperGraphics + sub(80) + u"/a.mif", u"logo"},
        {"photo logo folder", photo + sub(53) + u"/" + sub(58) + u"/a.mif", u"logo"},
        {"button folder", graphics + sub(79) + u"/a.gif", u"button"},
        {"shape folder", graphics + sub(85) + u"/a.gif", u"shape"},
        {"below the logo folder", graphics + sub(80) + u"/deeper/a.mif", u""},
        {"materials: logo", materials + u"set1/logo/a.mif", u"logo"},
        {"materials: button", materials + u"set1/button/a.mif", u"button"},
        {"materials: Button", materials + u"set1/Button/a.mif", u""},
        {"materials: shape", materials + u"shape/a.mif", u"shape"},
        {"button outside the materials", dir / "elsewhere/button/a.mif", u""},
        {"no folder", CString(u"a.mif"), u""},
    };
    for (const auto& c : cases) EXPECT_EQ(getMaterialKind(c.path), CString(c.kind)) << c.name;
}
