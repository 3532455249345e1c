// Bitmaps and icons with pixels: XPM pictures read with the resource file, what the
// resources' bitmaps and icons give the drawing (CBitmap::LoadBitmap, LoadIcon, image lists
// with a mask colour, bitmap buttons), their pictures on buttons and statics, and a
// window's scroll bars taking and giving back their room.
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ImageList.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"
#include "platform/windows/StaticCtrl.h"
#include "platform/windows/XpmImage.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Fixture tests write XPM and XML text into a temporary folder and load it through ZynResources;
// the results are then judged by pixel counts and single pixels of a raster, or by window
// rectangles and styles. What is loaded is process-wide state: LoadBitmap, LoadIcon, CImageList
// and dialogs made by id read it, so a load has to succeed before they are called. The two reader
// tests pass XPM text straight to ZynXpm without any file, and one test loads the shipped resource
// file in place of a written one.
const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// 4 x 3: a red row, a row red, None, blue, None, and a blue row.
const char* const kXpm = "/* XPM */\n"
                         "static const char *a[] = {\n"
                         "/* columns rows colours chars-per-pixel */\n"
                         "\"4 3 3 1\",\n"
                         "\"r c #FF0000\",\n"
                         "\". c None\",\n"
                         "\"b c #00f\",\n"
                         "\"rrrr\",\n"
                         "\"r.b.\",\n"
                         "\"bbbb\"};\n";

// Gives a test clean process state and a folder holding bitmaps/a.xpm, which is kXpm. A test adds
// its own pictures under bitmaps/ before it calls load, since the pictures are read during the
// load.
class ResourcePictures : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests of one process share the path, which TearDown empties between them.
        dir = fs::temp_directory_path() / ("zyn_pictures_" + std::to_string(::getpid()));
        fs::create_directories(dir / "bitmaps");
        // The unnamed stream closes at the end of the statement, so the whole text is on disk
        // before anything reads it. The other one-line writes here rely on the same.
        std::ofstream(dir / "bitmaps/a.xpm") << kXpm;
    }
    void TearDown() override {
        ZynProcessState::resetAll();
        std::error_code ec;
        // With an error code given, a folder that cannot be removed does not throw out of the
        // teardown.
        fs::remove_all(dir, ec);
    }
    // Wraps the entries in the root element, overwrites r.xml with them and loads that file.
    // Picture paths in the entries are relative to the folder of r.xml, hence 'bitmaps/a.xpm'. A
    // second call in one test replaces the file, not the resources already loaded.
    bool load(const std::string& entries, CString* error) {
        std::ofstream(dir / "r.xml") << "<resources>" << entries << "</resources>";
        return ZynResources::loadFile(CString::fromUtf8((dir / "r.xml").string()), error);
    }
    fs::path dir;
};

TEST(Xpm, ReadsColoursTransparencyAndRows) {
    ZynRaster image, mask;
    CString error;
    ASSERT_TRUE(ZynXpm::read(kXpm, image, mask, &error)) << error.toUtf8();
    ASSERT_EQ(image.width(), 4);
    ASSERT_EQ(image.height(), 3);
    // Of the 12 pixels, red has the first row and one more (4 + 1), blue one and the last row (1 +
    // 4), and None the remaining two. The blue is written #00f, so the count also shows that a
    // three-digit colour reads as 0000FF.
    EXPECT_EQ(image.countPixels(kRed), 5);
    EXPECT_EQ(image.countPixels(kBlue), 5);
    EXPECT_EQ(mask.countPixels(RGB(255, 255, 255)), 2);
    // The mask is white where the picture is transparent: column 1 of row 1 is the first '.' of
    // "r.b.". The image itself holds black there, so a reader of the image alone cannot tell None
    // from real black.
    EXPECT_EQ(mask.pixel(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 1), RGB(0, 0, 0));
    // Two characters a pixel.
    ASSERT_TRUE(ZynXpm::read("/* XPM */ {\"2 1 2 2\", \"aa c #FF0000\", \"ab c None\", \"abaa\"};", image, mask, &error))
        << error.toUtf8();
    // The row "abaa" splits into the keys "ab" and "aa", a transparent pixel and then a red one.
    // Both keys begin with the same letter, so a reader comparing just one character would mix
    // them up. The rasters of the first picture are reused and take the new size.
    EXPECT_EQ(image.pixel(1, 0), kRed);
    EXPECT_EQ(mask.pixel(0, 0), RGB(255, 255, 255));
}

// Each text departs from a valid picture in one point, so a refusal can be put down to the rule
// its case is named after.
TEST(Xpm, RefusesWhatIsNotAPictureWithAReason) {
    const std::string head = "/* XPM */ static const char *a[] = {";
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"no XPM comment", "static const char *a[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};"},
        {"no strings", head + "};"},
        {"short header", head + "\"1 1 1\", \"a c #000000\", \"a\"};"},
        {"too wide", head + "\"1025 1 1 1\", \"a c #000000\", \"a\"};"},
        {"three characters a pixel", head + "\"1 1 1 3\", \"aaa c #000000\", \"aaa\"};"},
        {"a row missing", head + "\"1 2 1 1\", \"a c #000000\", \"a\"};"},
        {"a row too short", head + "\"2 1 1 1\", \"a c #000000\", \"a\"};"},
        {"an unlisted key", head + "\"1 1 1 1\", \"a c #000000\", \"b\"};"},
        {"a named colour", head + "\"1 1 1 1\", \"a c red\", \"a\"};"},
        {"no c value", head + "\"1 1 1 1\", \"a m #000000\", \"a\"};"},
        {"a key twice", head + "\"1 1 2 1\", \"a c #000000\", \"a c #FFFFFF\", \"a\"};"},
        {"a string left open", head + "\"1 1 1 1\", \"a c #000000\", \"a};"},
        {"an escape", head + "\"1 1 1 1\", \"a c #000000\", \"\\a\"};"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image starts as one red pixel so that a half-finished read would show: a refused
        // picture must not touch what the caller passed in.
        ZynRaster image(1, 1, kRed), mask;
        CString error;
        EXPECT_FALSE(ZynXpm::read(c.text, image, mask, &error));
        // The 16 characters are the common start of the messages, trailing space included; the
        // reason that follows differs from case to case and is not compared.
        EXPECT_EQ(error.Left(16), CString(u"The XPM picture "));
        EXPECT_EQ(image.pixel(0, 0), kRed) << "left as it was";
    }
}

TEST_F(ResourcePictures, PicturesAreReadBesideTheResourceFile) {
    CString error;
    // Three ways to declare an image: by its file alone, by a file with a size that agrees with
    // it, and by a size alone. The last has no pixels of its own.
    ASSERT_TRUE(load("<bitmap id='7' file='bitmaps/a.xpm'/><icon id='8' width='4' height='3' file='bitmaps/a.xpm'/>"
                     "<bitmap id='9' width='5' height='6'/>",
                     &error))
        << error.toUtf8();
    const ZynImageResource* bitmap = ZynResources::findImage(ZynImageResource::Bitmap, 7);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->hasPixels());
    EXPECT_EQ(CSize(bitmap->width, bitmap->height), CSize(4, 3)) << "the size is the picture's";
    EXPECT_EQ(bitmap->image.countPixels(kRed), 5);
    EXPECT_FALSE(ZynResources::findImage(ZynImageResource::Bitmap, 9)->hasPixels());

    // A bitmap by id: its pixels; one declared by its size alone: white; none: refused.
    CBitmap loaded, blank, missing;
    ASSERT_TRUE(loaded.LoadBitmap(7));
    EXPECT_EQ(loaded.GetRaster()->countPixels(kBlue), 5);
    ASSERT_TRUE(blank.LoadBitmap(9));
    // 5 x 6 = 30, so the blank bitmap is white all over.
    EXPECT_EQ(blank.GetRaster()->countPixels(RGB(255, 255, 255)), 30);
    EXPECT_FALSE(missing.LoadBitmap(10));

    // A resource icon draws its pixels and leaves its transparent ones alone.
    HICON icon = LoadIcon(nullptr, 8);
    ASSERT_NE(zynIconImage(icon), nullptr);
    // Green occurs nowhere in the picture, so a green pixel inside the icon's area is one the
    // drawing left alone. The 6 x 5 target leaves a border of one pixel around the 4 x 3 icon
    // drawn at (1, 1).
    ZynRaster target(6, 5, RGB(0, 255, 0));
    CDC dc;
    ASSERT_TRUE(dc.CreateOverRaster(&target));
    EXPECT_TRUE(dc.DrawIcon(1, 1, icon));
    EXPECT_EQ(target.countPixels(kRed), 5);
    // Target (2, 2) is icon pixel (1, 1), which is None; target (3, 2) is icon pixel (2, 1), which
    // is blue.
    EXPECT_EQ(target.pixel(2, 2), RGB(0, 255, 0));
    EXPECT_EQ(target.pixel(3, 2), kBlue);
    // Loaded again with another picture, the icon shows the new one.
    std::ofstream(dir / "bitmaps/a.xpm") << "/* XPM */ static const char *a[] = {\"4 3 1 1\", \"a c #0000FF\", \"aaaa\", \"aaaa\", \"aaaa\"};";
    ASSERT_TRUE(load("<icon id='8' file='bitmaps/a.xpm'/>", &error)) << error.toUtf8();
    // The handle dates from before the second load, so a holder of an icon needs no new LoadIcon
    // after a reload. The new picture is blue throughout, 4 x 3 = 12 pixels, where the old one had
    // 5 blue ones.
    EXPECT_EQ(zynIconImage(icon)->image.countPixels(kBlue), 12);
}

// A load is all or nothing: the valid string that stands before the bad entry must not be found
// afterwards either.
TEST_F(ResourcePictures, AMissingOrBadPictureFailsTheWholeLoad) {
    std::ofstream(dir / "bitmaps/bad.xpm") << "/* XPM */ static const char *a[] = {\"1 1 1 1\"};";
    const struct Case {
        const char* name;
        // Null stands for the entries built in `many`, which are too long to write out in the
        // table.
        const char* entry;
        const char* said;
    } cases[] = {
        {"missing", "<bitmap id='7' file='bitmaps/none.xpm'/>", "The picture bitmaps/none.xpm of <bitmap> 7 cannot be read: it cannot be opened"},
        {"bad", "<icon id='7' file='bitmaps/bad.xpm'/>", "The picture bitmaps/bad.xpm of <icon> 7 cannot be read: The XPM picture"},
        {"other size", "<bitmap id='7' width='5' height='3' file='bitmaps/a.xpm'/>", "The resource file has a size its picture does not have"},
        {"too many pixels", nullptr, "The picture bitmaps/big.xpm of <bitmap> 7 cannot be read: the file's pictures hold more than"},
    };
    // A 1024-pixel square picture named five times holds more than the file may.
    {
        // The inner scope closes the stream before the load. The file takes 1024 rows of 1027
        // characters plus a short header, about 1 MiB, so it passes the limit on a file's size and
        // fails on the sum of pixels.
        std::ofstream big(dir / "bitmaps/big.xpm");
        big << "/* XPM */ static const char *b[] = {\"1024 1024 1 1\", \"a c #000000\"";
        for (int y = 0; y < 1024; ++y) big << ",\"" << std::string(1024, 'a') << "\"";
        big << "};";
    }
    std::string many;
    // The ids run from 3 to 7 and the expected message names 7: four pictures of 1,048,576 pixels
    // still fit, and the fifth, bringing the sum to 5,242,880, is refused.
    for (int i = 3; i <= 7; ++i) many += "<bitmap id='" + std::to_string(i) + "' file='bitmaps/big.xpm'/>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString error;
        EXPECT_FALSE(load(std::string("<string id='3'>three</string>") + (c.entry ? c.entry : many.c_str()), &error));
        // Found at position 0 means the message begins with the expected text; what follows, such
        // as the system's reason, is left open here.
        EXPECT_EQ(error.Find(CString::fromUtf8(c.said)), 0) << error.toUtf8();
        EXPECT_EQ(ZynResources::findString(3), nullptr) << "nothing is added";
        EXPECT_EQ(ZynResources::findImage(ZynImageResource::Bitmap, 7), nullptr);
    }
}

// A file that is refused says why, in full: the system's reason a file cannot be opened,
// where the XML goes wrong (line and column) and which picture is missing or too large.
TEST_F(ResourcePictures, ARefusedFileSaysWhyAndWhere) {
    // The third line closes the wrong element. Counted from 1, its column 21 is the 'r' of
    // "</resources>", just after the "</", and that is the place the message has to give.
    std::ofstream(dir / "bad.xml") << "<resources>\n<string id='1'>x</string>\n  <string id='2'>y</resources>\n";
    // The two tags add 23 bytes to the maximum. The XML is well-formed, so nothing but its size
    // can have it refused.
    std::ofstream(dir / "big.xml") << "<resources>" << std::string(ZynResources::kMaxFileSize, ' ') << "</resources>";
    // One byte over the limit. Blanks are no XPM picture either, so the expected message also
    // shows that the size is judged before the contents.
    std::ofstream(dir / "bitmaps/huge.xpm") << std::string(ZynResources::kMaxFileSize + 1, ' ');
    const struct Case {
        const char* name;
        std::string file;     // loaded as it is, or
        const char* entries;  // the entries of r.xml
        const char* said;
    } cases[] = {
        {"missing file", (dir / "none.xml").string(), nullptr, "The resource file cannot be opened: No such file or directory."},
        {"a folder", dir.string(), nullptr, "The resource file cannot be opened: Is a directory."},
        {"too large", (dir / "big.xml").string(), nullptr, "The resource file is larger than 4 MiB."},
        {"not well-formed", (dir / "bad.xml").string(), nullptr,
         "The resource file is not well-formed XML: Start-end tags mismatch (line 3, column 21)."},
        {"missing picture", "", "<bitmap id='7' file='bitmaps/none.xpm'/>",
         "The picture bitmaps/none.xpm of <bitmap> 7 cannot be read: it cannot be opened: No such file or directory."},
        {"picture too large", "", "<icon id='8' file='bitmaps/huge.xpm'/>",
         "The picture bitmaps/huge.xpm of <icon> 8 cannot be read: it is larger than 4 MiB."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString error;
        EXPECT_FALSE(c.entries ? load(c.entries, &error) : ZynResources::loadFile(CString::fromUtf8(c.file), &error));
        // Messages are compared whole, so a change of wording in the loader has to be made here
        // too.
        EXPECT_EQ(error.toUtf8(), c.said);
    }
}

// Every bitmap and icon of the shipped resource file has pixels of the size it declares,
// and they are drawn, not one flat colour.
TEST(ShippedPictures, EveryBitmapAndIconHasItsPixels) {
    // This test has no fixture, so it clears the process state itself, before the load and again
    // at the end.
    ZynProcessState::resetAll();
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error)) << error.toUtf8();
    // The same file is parsed a second time, apart from the loader, so that the ids and declared
    // sizes come from the XML and not from the data under test.
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(ZYN_SOURCE_DIR "/resources/zynedit.xml"));
    int pictures = 0;
    for (pugi::xml_node n : xml.child("resources").children()) {
        const std::string name = n.name();
        if (name != "bitmap" && name != "icon") continue;
        const UINT id = n.attribute("id").as_uint();
        SCOPED_TRACE(name + " " + std::to_string(id));
        const ZynImageResource* r = ZynResources::findImage(name == "bitmap" ? ZynImageResource::Bitmap : ZynImageResource::Icon, id);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->hasPixels());
        EXPECT_EQ(r->image.width(), n.attribute("width").as_int());
        EXPECT_EQ(r->image.height(), n.attribute("height").as_int());
        // Drawn: a tenth of it or more is opaque, in more than one colour.
        int opaque = 0;
        std::set<COLORREF> colours;
        // A pixel is transparent where the mask is white. An empty mask means the picture has no
        // transparent pixels, so all of them count as opaque; it must be tested first because it
        // has no pixels to read.
        for (int y = 0; y < r->image.height(); ++y)
            for (int x = 0; x < r->image.width(); ++x)
                if (r->mask.isEmpty() || r->mask.at(x, y) != RGB(255, 255, 255)) {
                    ++opaque;
                    colours.insert(r->image.at(x, y));
                }
        // Multiplying avoids the rounding of a division by ten: a 32 x 32 picture has 1024 pixels
        // and needs 103 opaque ones, as 1020 falls short and 1030 does not.
        EXPECT_GE(opaque * 10, r->image.width() * r->image.height());
        EXPECT_GE(colours.size(), 2u);
        ++pictures;
    }
    // A lower bound on the pictures seen keeps the test from passing when the loop finds few or
    // none. It allows pictures to be added, but removing some may need a smaller number.
    EXPECT_GE(pictures, 34);
    ZynProcessState::resetAll();
}

TEST_F(ResourcePictures, AnImageListLeavesItsMaskColourTransparent) {
    std::ofstream(dir / "bitmaps/strip.xpm") << "/* XPM */ static const char *s[] = {\"4 2 2 1\", \"m c #FF00FF\", \"r c #FF0000\","
                                                 "\"rmmr\", \"mrrm\"};";
    CString error;
    ASSERT_TRUE(load("<bitmap id='20' file='bitmaps/strip.xpm'/>", &error)) << error.toUtf8();
    CImageList list;
    // A cell width of 2 cuts the 4-pixel strip into two images; the 4 is how many images the list
    // grows by, and the last argument is the colour to leave out.
    ASSERT_TRUE(list.Create(20, 2, 4, RGB(255, 0, 255)));
    ASSERT_EQ(list.GetImageCount(), 2);
    ZynRaster target(4, 2, kBlue);
    CDC dc;
    ASSERT_TRUE(dc.CreateOverRaster(&target));
    // Image 1 is the right half of the strip, "mr" over "rm". Image 0 is its mirror, "rm" over
    // "mr", so drawing the wrong one would swap red and blue in the four checks below.
    EXPECT_TRUE(list.Draw(&dc, 1, CPoint(0, 0), ILD_NORMAL));
    EXPECT_EQ(target.pixel(0, 0), kBlue);
    EXPECT_EQ(target.pixel(1, 0), kRed);
    EXPECT_EQ(target.pixel(0, 1), kRed);
    EXPECT_EQ(target.pixel(1, 1), kBlue);
    EXPECT_EQ(target.countPixels(RGB(255, 0, 255)), 0);
}

// Icons and bitmaps on buttons and statics, as the window's picture shows them.
TEST_F(ResourcePictures, ButtonsAndStaticsShowTheirIconsAndBitmaps) {
    std::ofstream(dir / "bitmaps/face.xpm") << "/* XPM */ static const char *f[] = {\"3 2 1 1\", \"g c #00FF00\", \"ggg\", \"ggg\"};";
    CString error;
    ASSERT_TRUE(load("<icon id='8' file='bitmaps/a.xpm'/><bitmap id='30' file='bitmaps/face.xpm'/>"
                     "<dialog id='500' caption='d' style='WS_POPUP | WS_CAPTION' cx='200' cy='100'>"
                     "<control id='11' class='Button' style='WS_VISIBLE | BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_ICON | WS_GROUP' x='5' y='5' cx='20' cy='20'/>"
                     "<control id='12' class='Button' style='WS_VISIBLE | BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_ICON' x='30' y='5' cx='20' cy='20'/>"
                     "<control id='13' class='Button' style='WS_VISIBLE | BS_BITMAP' x='55' y='5' cx='20' cy='20'/>"
                     "<control id='14' class='Static' style='WS_VISIBLE | SS_ICON' x='80' y='5' cx='20' cy='20'/>"
                     "<control id='15' class='Static' style='WS_VISIBLE | SS_BITMAP' x='105' y='5' cx='20' cy='20'/>"
                     "</dialog>",
                     &error))
        << error.toUtf8();
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(500u));
    dlg.ShowWindow(SW_SHOW);
    HICON icon = LoadIcon(nullptr, 8);
    CBitmap face;
    ASSERT_TRUE(face.LoadBitmap(30));
    // Pictures and check state are set before the rendering, which captures the window once for
    // all the checks that follow.
    static_cast<CButton*>(dlg.GetDlgItem(11))->SetIcon(icon);
    static_cast<CButton*>(dlg.GetDlgItem(12))->SetIcon(icon);
    static_cast<CButton*>(dlg.GetDlgItem(11))->SetCheck(BST_CHECKED);
    static_cast<CButton*>(dlg.GetDlgItem(13))->SetBitmap(face);
    static_cast<CStatic*>(dlg.GetDlgItem(14))->SetIcon(icon);
    static_cast<CStatic*>(dlg.GetDlgItem(15))->SetBitmap(face);
    ZynRaster picture = zynRenderWindowPicture(&dlg);
    // Gives a control's rectangle in the coordinates of the rendered picture: both rectangles are
    // on the screen, and the picture starts at the window's own top-left corner, caption and frame
    // included.
    auto part = [&](int id) {
        CRect window, r;
        dlg.GetWindowRect(&window);
        dlg.GetDlgItem(id)->GetWindowRect(&r);
        r.OffsetRect(-window.left, -window.top);
        return r;
    };
    for (int id : {11, 12, 14}) {
        SCOPED_TRACE(id);
        const CRect r = part(id);
        // Counting inside the control's rectangle keeps the neighbours' pictures out. The full 5
        // and 5 of a.xpm mean the icon is neither clipped nor stretched, and that the face around
        // it has neither of these pure colours.
        EXPECT_EQ(picture.countPixels(kRed, &r), 5);
        EXPECT_EQ(picture.countPixels(kBlue, &r), 5);
    }
    for (int id : {13, 15}) {
        const CRect r = part(id);
        // The face is 3 x 2, so 6 green pixels are the bitmap at its own size, centred or not.
        EXPECT_EQ(picture.countPixels(RGB(0, 255, 0), &r), 6) << id;
    }
    // The checked push-like button is drawn pushed: its top-left edge is dark, the other's white.
    EXPECT_NE(picture.pixel(part(11).left, part(11).top), RGB(255, 255, 255));
    EXPECT_EQ(picture.pixel(part(12).left, part(12).top), RGB(255, 255, 255));
    // The icon of the static is at its top-left corner, the buttons' in their middle.
    EXPECT_EQ(picture.pixel(part(14).left, part(14).top), kRed);
    // The windows are destroyed while `face`, which two of them were given, still exists.
    dlg.DestroyWindow();
}

TEST_F(ResourcePictures, ABitmapButtonDrawsTheFaceOfItsState) {
    // Writes four 6 x 5 pictures of one colour each, so a single pixel count tells which face was
    // drawn.
    for (int i = 0; i < 4; ++i) {
        const char* colours[] = {"#FF0000", "#00FF00", "#0000FF", "#808080"};
        std::ofstream(dir / ("bitmaps/b" + std::to_string(i) + ".xpm"))
            << "/* XPM */ static const char *b[] = {\"6 5 1 1\", \"a c " << colours[i] << "\", \"aaaaaa\", \"aaaaaa\", \"aaaaaa\", \"aaaaaa\", \"aaaaaa\"};";
    }
    CString error;
    ASSERT_TRUE(load("<bitmap id='40' file='bitmaps/b0.xpm'/><bitmap id='41' file='bitmaps/b1.xpm'/>"
                     "<bitmap id='42' file='bitmaps/b2.xpm'/><bitmap id='43' file='bitmaps/b3.xpm'/>"
                     "<dialog id='501' caption='d' style='WS_POPUP | WS_CAPTION' cx='100' cy='50'>"
                     "<control id='11' class='Button' style='WS_VISIBLE | BS_OWNERDRAW' x='5' y='5' cx='20' cy='20'/>"
                     "<control id='1' class='Button' style='WS_VISIBLE' x='40' y='5' cx='40' cy='14' text='OK'/>"
                     "</dialog>",
                     &error))
        << error.toUtf8();
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(501u));
    dlg.ShowWindow(SW_SHOW);
    CBitmapButton button;
    ASSERT_TRUE(button.SubclassDlgItem(11, &dlg));
    // The order is up, pushed, focused, disabled. The bitmaps must be loaded before SizeToContent,
    // which takes the button's size from them.
    ASSERT_TRUE(button.LoadBitmaps(40, 41, 42, 43));
    button.SizeToContent();
    CRect window, r;
    dlg.GetWindowRect(&window);
    button.GetWindowRect(&r);
    // The rectangle is taken after the resizing and serves all states, as nothing moves the button
    // later. Its 6 x 5 pixels replace the size given in the template.
    r.OffsetRect(-window.left, -window.top);
    EXPECT_EQ(r.Size(), CSize(6, 5));
    // The states run in this order and each starts from what the one before left. "focused" first
    // lets go of the push, and "disabled" first hands the focus to OK, so that one condition at a
    // time decides the face.
    const struct {
        const char* name;
        std::function<void()> set;
        COLORREF face;
    } states[] = {
        {"up", [&] { dlg.GetDlgItem(1)->SetFocus(); }, kRed},
        {"pushed", [&] { button.SetState(TRUE); }, RGB(0, 255, 0)},
        {"focused", [&] { button.SetState(FALSE); button.SetFocus(); }, kBlue},
        {"disabled", [&] { dlg.GetDlgItem(1)->SetFocus(); button.EnableWindow(FALSE); }, RGB(128, 128, 128)},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        s.set();
        ZynRaster picture = zynRenderWindowPicture(&dlg);
        // All 6 x 5 = 30 pixels have the face's colour, so no border, focus mark or remainder of
        // the previous face is drawn over it.
        EXPECT_EQ(picture.countPixels(s.face, &r), 30);
    }
    // The button object is parted from its window first, so the window ends with the dialog and
    // not through this local object.
    button.UnsubclassWindow();
    dlg.DestroyWindow();
}

// A window's own scroll bars, shown or hidden, take their room from the client area or
// give it back; a list box shows its horizontal bar again once its extent grows.
TEST_F(ResourcePictures, ScrollBarsTakeAndGiveBackTheirRoom) {
    CString error;
    ASSERT_TRUE(load("<dialog id='502' caption='d' style='WS_POPUP | WS_CAPTION' cx='200' cy='100'>"
                     "<control id='11' class='ListBox' style='WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL' x='5' y='5' cx='100' cy='60'/>"
                     "</dialog>",
                     &error))
        << error.toUtf8();
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(502u));
    CWnd* box = dlg.GetDlgItem(11);
    // Empty, it has nothing to scroll and shows neither bar.
    EXPECT_FALSE(box->GetStyle() & (WS_VSCROLL | WS_HSCROLL));
    CRect full, less;
    box->GetClientRect(&full);
    box->ShowScrollBar(SB_VERT, TRUE);
    box->GetClientRect(&less);
    // `full` is the client area without bars. The vertical bar must take exactly its system width
    // from it, and hiding the bar must restore the same rectangle.
    EXPECT_EQ(less.Width(), full.Width() - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_TRUE(box->GetStyle() & WS_VSCROLL);
    box->ShowScrollBar(SB_VERT, FALSE);
    box->GetClientRect(&less);
    EXPECT_EQ(less, full);
    auto* list = static_cast<CListBox*>(box);
    // An extent of 10 pixels fits the box and needs no bar; 1000 does not fit, and the bar appears
    // without a call to ShowScrollBar.
    list->SetHorizontalExtent(10);
    EXPECT_FALSE(box->GetStyle() & WS_HSCROLL);
    list->SetHorizontalExtent(1000);
    EXPECT_TRUE(box->GetStyle() & WS_HSCROLL);
    // The vertical bar comes with more items than the box shows and goes with them.
    for (int i = 0; i < 30; ++i) list->AddString(u"item");
    EXPECT_TRUE(box->GetStyle() & WS_VSCROLL);
    // Emptying the list must take the bar away in the same call, with no repainting asked for in
    // between.
    list->ResetContent();
    EXPECT_FALSE(box->GetStyle() & WS_VSCROLL);
    dlg.DestroyWindow();
}

}  // namespace
