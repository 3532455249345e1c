// Image insertion and fitting: replacing a selected image's source with its size attributes
// kept right, new IMG elements at the caret, material images converted, work files named
// and taken at once and written by format, displayed-size copies after the user's choice
// (remembered or asked in the dialog), links to the original, and photo-box classes on
// page images and previews.
#include "insertion/QelHTMLInsFile.h"
#include "insertion/ZynElemFunc.h"
#include "insertion/ZynImgResizeDlg.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/image/picoImage.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ImgEditClass.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/HostedPage.h"
#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include "support/TestPrint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using zyntest::TempFolder;

namespace {

// Four bytes for each pixel, row after row: red rises from left to right and green from top to
// bottom. A single byte of a changed picture therefore tells which column or row it came from,
// which the preview tests rely on.
std::vector<std::uint8_t> gradient(int w, int h) {
    // The cast comes before the multiplication, so the size is computed in size_t and can't
    // overflow an int.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // The divisor is at least 1, so a picture one pixel wide doesn't divide by zero. With
            // a width of 4 the columns get 0, 85, 170 and 255.
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(w - 1, 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(h - 1, 1));
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 3) & 0xFF);
            p[3] = 255;
        }
    return px;
}

picoImage pictureOf(int w, int h) {
    picoImage image;
    image.set_rgba(w, h, gradient(w, h));
    return image;
}

CString str(const std::u16string& s) {
    return CString(s);
}

// Records the operations asked of the image-editing object.
struct RecordingEdit : CZynImgEditIF {
    // The counters are static because the object deletes itself after use. The tests read them
    // when it is gone, and have to reset them before counting.
    static inline std::vector<std::pair<int, int>> calls;  // operation, value
    static inline int effects = 0;
    static inline int deleted = 0;
    struct Effect : CZynImgEffectIF {
        // Mirrors the picture so that the effect really works on it, and counts the call.
        bool applyEffect(int, picoImage* image) override {
            ++effects;
            return image->mirror_v();
        }
        void deleteThis() override { delete this; }
    };
    // Keeps only the operation and its value. The page itself is left unchanged.
    bool applyOperation(int, int operation, Element*, CZynCoreAdapterIF*, int, int value, int) override {
        calls.emplace_back(operation, value);
        return true;
    }
    // The caller takes over the new object and has to end it with deleteThis().
    CZynImgEffectIF* getEffect() override { return new Effect; }
    void deleteThis() override {
        // Counted so that a test can prove the insertion gave the object back.
        ++deleted;
        delete this;
    }
    // Has the form of the factory that is registered under the image-editing function.
    static CZynImgEditIF* make() { return new RecordingEdit; }
};

class InsFileImage : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        // The resources hold the resize dialog that the script drives, so a failed load ends the
        // set-up at once.
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error));
        CVykCommon::setProductRoot(dir / "product");
        // Both folders have to exist before work files are written: one test below shows that a
        // missing work folder makes the write fail.
        std::filesystem::create_directories(dir.native("work"));
        std::filesystem::create_directories(dir.native("dest"));
        // The closing slash is needed, because file names are appended directly to the folder.
        CParamEngineer::install().tempDirectory = dir / "work/";
        COptionEngineer::install();
        CDOMEngineer::install();
        host.documentFolder = dir / "dest/";
        ZynUi::setHandler(&ZynScript::ui());
    }
    void TearDown() override {
        zyntest::releasePage(doc, domUtil, util);
        ZynUi::setHandler(nullptr);
        ZynProcessState::resetAll();
    }
    // The updates are cleared after loading, so a test counts only what its own calls caused.
    void load(const std::u16string& html) {
        zyntest::hostPage(doc, domUtil, util, host, html);
        host.updates.clear();
    }
    Element* img(int n = 0) { return static_cast<Element*>(doc->getFamilyElementsByID(EID_IMG).item(n)); }
    // Putting the caret on the element itself, at offset 0, is what makes an image the selected
    // one for the insertion.
    void select(Element* e) { domUtil->setLayoutCursor(e, 0); }
    // A PNG of w x h in the folder, as a file URL.
    CString png(const char* name, int w, int h) {
        picoImage image = pictureOf(w, h);
        const CString path = dir / name;
        // Names such as "pics/big.png" need their folder made first.
        std::filesystem::create_directories(std::filesystem::path(path.toUtf8()).parent_path());
        EXPECT_GT(image.write_png(path, nullptr), 0);
        return ZOZUtil::PCPathtoURL(path);
    }
    std::vector<std::string> workFiles() const { return dir.entries("work"); }

    TempFolder dir;
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    zyntest::RecordingHost host;
    CQelHTMLDocUtil util;
};

}  // namespace

TEST(WorkNames, NumbersTheStemInBothFolders) {
    TempFolder dir;
    std::filesystem::create_directories(dir.native("w"));
    std::filesystem::create_directories(dir.native("d"));
    const CString work = dir / "w/", dest = dir / "d/";
    // This name is taken only in the destination folder and the next two only in the work folder,
    // so both folders have to be searched.
    dir.write("d/photo.gif", "x");
    dir.write("w/a.b.gif", "x");
    dir.write("w/noext", "x");
    struct Case {
        const char* name;
        const char16_t* fileName;
        const char* expected;
    };
    // The order matters. The first case creates photo1.gif in the work folder, and that file is
    // why the second, with the same request, gets photo2.gif.
    const Case cases[] = {
        {"taken in the destination", u"photo.gif", "photo1.gif"},
        {"next number after a reservation", u"photo.gif", "photo2.gif"},
        {"split at the first dot", u"a.b.gif", "a1.b.gif"},
        {"no dot", u"noext", "file1.tmp"},
        {"free name", u"fresh.png", "fresh.png"},
        {"only the last part counts", u"../../escape.png", "escape.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString out;
        ASSERT_TRUE(makeUniqueWorkName(out, c.fileName, dest, work));
        // The result is in the work folder even when the clash was in the destination. The
        // "../../" of the last case is dropped, so a name can't lead out of that folder.
        EXPECT_EQ(out, work + CString::fromUtf8(c.expected));
        EXPECT_TRUE(std::filesystem::exists(out.toUtf8())) << "taken at once";
    }
    CString out;
    // An empty name is refused instead of being replaced by an invented one.
    EXPECT_FALSE(makeUniqueWorkName(out, u"", dest, work));
}

TEST_F(InsFileImage, ReplacingTheSourceKeepsTheDisplayedSizeRight) {
    struct Case {
        const char* name;
        const char16_t* attrs;
        int w, h;
        const char16_t* width;   // expected, empty: absent
        const char16_t* height;
    };
    // Width 200 differs from the file's 300, so the old HEIGHT would distort the picture and is
    // removed. A file exactly 200 wide gives its own height, 50. A percentage can't be compared
    // with pixels, so both values stay.
    const Case cases[] = {
        {"other aspect, other width: HEIGHT goes", u"WIDTH=\"200\" HEIGHT=\"100\"", 300, 100, u"200", u""},
        {"same width: HEIGHT follows", u"WIDTH=\"200\" HEIGHT=\"100\"", 200, 50, u"200", u"50"},
        {"a unit keeps both", u"WIDTH=\"50%\" HEIGHT=\"100\"", 300, 100, u"50%", u"100"},
        {"no size: the file's", u"", 30, 20, u"30", u"20"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt for each case, so page, options and updates start fresh although
        // this is one test.
        TearDown();
        SetUp();
        load(u"<body><p>a<img src=\"old.gif\" " + std::u16string(c.attrs) + u"></p></body>");
        // A new file name in every pass keeps a picture from an earlier case from being taken for
        // this one.
        const CString url = png(("n" + std::to_string(n++) + ".png").c_str(), c.w, c.h);
        select(img());
        CQelHTMLInsFile ins(&host);
        Element* result = ins.insertImage(url, 0, true, true, false);
        // The selected element itself is returned with a changed SRC, so its other attributes and
        // its place in the page survive.
        ASSERT_EQ(result, img());
        EXPECT_EQ(str(result->getAttribute(u"src")), url);
        EXPECT_EQ(str(result->getAttribute(u"width")), CString(c.width));
        EXPECT_EQ(str(result->getAttribute(u"height")), CString(c.height));
        EXPECT_EQ(doc->getFamilyElementsByID(EID_IMG).getLength(), 1);
        EXPECT_EQ(host.updates.size(), 1u);
    }
}

TEST_F(InsFileImage, ImageWithSourceIsReplacedOnlyWithAnyImage) {
    load(u"<body><p>a<img src=\"old.gif\">b</p></body>");
    const CString url = png("new.png", 10, 10);
    select(img());
    CQelHTMLInsFile ins(&host);
    // The fourth argument is false here and true in the test above. With false, a selected image
    // that already has a source is left alone and a second IMG is inserted. The third argument is
    // false too, so no refresh is recorded.
    Element* inserted = ins.insertImage(url, 0, false, false, false);
    ASSERT_NE(inserted, nullptr);
    ASSERT_EQ(doc->getFamilyElementsByID(EID_IMG).getLength(), 2);
    EXPECT_EQ(str(img(0)->getAttribute(u"src")) == u"old.gif" || str(img(1)->getAttribute(u"src")) == u"old.gif", true);
    EXPECT_EQ(str(inserted->getAttribute(u"src")), url);
    int offset = 0;
    // After an insertion the caret is on the new image, which makes that image the selected one
    // for the next call.
    EXPECT_EQ(domUtil->getLayoutCursor(offset), inserted);
    EXPECT_TRUE(host.updates.empty());

    // insertIMG writes BORDER "0" whatever border it is given.
    Element* bordered = ins.insertIMG(url, 5, true);
    ASSERT_NE(bordered, nullptr);
    EXPECT_EQ(str(bordered->getAttribute(u"border")), CString(u"0"));
}

TEST_F(InsFileImage, ButtonMaterialIsConvertedButSizedByTheOriginal) {
    SiteIF* site = OutSMgr::findOutSite();
    host.site = site;
    COptionEngineer::getInstance()->convertImages = 1;
    // Conversion is switched on and buttons are to become PNG, so the GIF below can't be used as
    // it is.
    COptionEngineer::getInstance()->buttonConvertPolicy = CZynElemFunc::POLICY_PNG;
    load(u"<body><p>a</p></body>");
    picoImage gif = pictureOf(24, 12);
    // The picture has to lie in the button folder under the product root to be treated as button
    // material.
    const CString source = dir / "product/folder19/button/b.gif";
    std::filesystem::create_directories(dir.native("product/folder19/button"));
    ASSERT_GT(gif.write_gif(source, nullptr), 0);
    domUtil->setLayoutCursor(doc->getBODYElement(nullptr, true)->getFirstChild(), 0);
    CQelHTMLInsFile ins(&host);
    Element* inserted = ins.insertImage(ZOZUtil::PCPathtoURL(source), 0, false, false, false);
    ASSERT_NE(inserted, nullptr);
    const CString src = str(inserted->getAttribute(u"src"));
    EXPECT_NE(src, ZOZUtil::PCPathtoURL(source));
    // The page names a converted copy and not the product's own file, while WIDTH and HEIGHT are
    // still those of the 24 x 12 original.
    EXPECT_EQ(src.Right(4), CString(u".png"));
    EXPECT_EQ(str(inserted->getAttribute(u"width")), CString(u"24"));
    EXPECT_EQ(str(inserted->getAttribute(u"height")), CString(u"12"));
    site->release();
}

TEST_F(InsFileImage, WorkFilesByFormatAndAFailedWriteInsertsNothing) {
    load(u"<body><p>a</p></body>");
    CQelHTMLInsFile ins(&host);
    picoImage picture = pictureOf(16, 12);
    // The extension decides when one is given. Without one, as in the second call, the same
    // arguments write a GIF. Both files keep the stem "shot" unnumbered because their full names
    // differ.
    const CString pngPath = ins.saveImageToWorkFile(&picture, 2, u"shot", u"png");
    EXPECT_EQ(pngPath, dir / "work/shot.png");
    EXPECT_EQ(picoUtils::get_fileformat(pngPath.GetString()), PICO_FORMAT_PNG);
    const CString gifPath = ins.saveImageToWorkFile(&picture, 2, u"shot", CString());
    EXPECT_EQ(gifPath, dir / "work/shot.gif");
    // The file is read back to prove that its contents are a GIF and not only its name.
    picoImage back;
    ASSERT_TRUE(back.read(gifPath.GetString()));
    EXPECT_EQ(back.filetype(), PICO_FORMAT_GIF);
    EXPECT_LE(back.num_colors(), 256);

    // The work folder is gone: the user is told, with the path, and nothing goes in.
    CParamEngineer::getInstance()->tempDirectory = dir / "missing/";
    // The missing folder is not created. Saving returns an empty path after one message, and the
    // insertion built on it returns nullptr and leaves the page without an IMG.
    ZynScript::ui().clear();
    EXPECT_TRUE(ins.saveImageToWorkFile(&picture, 2, u"shot", CString()).IsEmpty());
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(ins.insertImage(&picture, 0, 2, u"shot", true), nullptr);
    EXPECT_EQ(doc->getFamilyElementsByID(EID_IMG).getLength(), 0);
}

TEST_F(InsFileImage, FittingMakesASmallerCopyAfterTheChoice) {
    const CString big = png("pics/big.png", 400, 300);
    struct Case {
        const char* name;
        const char16_t* html;
        int option;
        bool copied;       // SRC names a 100 x 75 work copy
        bool linked;       // an A with HREF of the original goes around the image
        bool resizable;
    };
    // The options are 21068 for a copy, 21072 to keep the file and 21070 for a copy with a link.
    // For a 400 x 300 file shown at WIDTH 100 the copy is 100 x 75, since 300 * 100 / 400 is 75.
    // An 800 x 600 display is larger than the file, so no copy is made.
    const Case cases[] = {
        {"width alone", u"<body><p><img width=\"100\"></p></body>", 21068, true, false, true},
        {"keep the file", u"<body><p><img width=\"100\"></p></body>", 21072, false, false, true},
        {"copy and link", u"<body><p><img width=\"100\"></p></body>", 21070, true, true, true},
        {"no link inside a link", u"<body><p><a href=\"x\"><img width=\"100\"></a></p></body>", 21070, true, false, true},
        {"larger display: no copy", u"<body><p><img width=\"800\" height=\"600\"></p></body>", 21068, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        COptionEngineer::getInstance()->imageResizeChoice = c.option;
        // The temporary folder outlives the TearDown above. A big.png left by an earlier case
        // would make the next copy big1.png and spoil the check of the name.
        for (const std::string& name : workFiles()) std::filesystem::remove(dir.native(("work/" + name).c_str()));
        load(c.html);
        Element* target = img();
        select(target);
        CQelHTMLInsFile ins(&host);
        ASSERT_EQ(ins.insertImage(big, 0, false, true, true), target);
        const CString src = str(target->getAttribute(u"src"));
        if (c.copied) {
            EXPECT_EQ(src, ZOZUtil::PCPathtoURL(dir / "work/big.png"));
            picoImage copy;
            ASSERT_TRUE(copy.read((dir / "work/big.png").GetString()));
            EXPECT_EQ(copy.width(), 100);
            EXPECT_EQ(copy.height(), 75);
        } else {
            EXPECT_EQ(src, big);
            EXPECT_TRUE(workFiles().empty());
        }
        Node* parent = target->getParentNode();
        // The link has to lead to the original, so the A with HREF "x" that was there before
        // doesn't count.
        const bool linked = parent->isElement() && static_cast<Element*>(parent)->getElementID() == EID_A &&
                            str(static_cast<Element*>(parent)->getAttribute(u"href")) == big;
        EXPECT_EQ(linked, c.linked);
        // The original, shown at the page's size, is what isResizable judges.
        target->setAttribute(u"src", big.str());
        EXPECT_EQ(ins.isResizable(target), c.resizable);
    }
}

TEST_F(InsFileImage, AnimationsAndUnreadablePicturesAreNeverFitted) {
    // Two frames of 2 x 1 pixels, looping.
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
        0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x0C, 0x0A, 0,
        0x3B};
    const std::string gif(reinterpret_cast<const char*>(bytes), sizeof(bytes));
    const CString path = dir.write("anim.gif", gif);
    picoImage check;
    ASSERT_TRUE(check.read(path.GetString()));
    // Makes sure the picture library sees an animation. Otherwise the test would pass or fail for
    // the wrong reason.
    ASSERT_TRUE(check.is_animation());
    COptionEngineer::getInstance()->imageResizeChoice = 21068;
    // The file is 2 pixels wide and shown at 1, so a still picture of this size would be a
    // candidate for a copy.
    load(u"<body><p><img width=\"1\"></p></body>");
    CQelHTMLInsFile ins(&host);
    CString src = ZOZUtil::PCPathtoURL(path), link;
    // True means that the insertion may go on, not that a copy was made: the SRC passed in is
    // unchanged. A file that can't be read gives the same answer.
    EXPECT_TRUE(ins.fitImageFile(false, img(), src, link));
    EXPECT_EQ(src, ZOZUtil::PCPathtoURL(path));
    img()->setAttribute(u"src", src.str());
    EXPECT_FALSE(ins.isResizable(img()));
    CString missing = ZOZUtil::PCPathtoURL(dir / "none.png");
    EXPECT_TRUE(ins.fitImageFile(false, img(), missing, link));
    EXPECT_TRUE(workFiles().empty());
}

TEST_F(InsFileImage, TheDialogAsksAndRemembers) {
    const CString big = png("pics/big.png", 400, 300);
    struct Case {
        const char* name;
        std::function<void(ZynScriptBuilder&)> steps;
        bool inserted;
        int remembered;
    };
    // The choice -1 stands for nothing remembered, which is why the dialog opens at all. The
    // chosen option is stored only when 21164 is ticked, and cancelling stops the insertion with
    // the old SRC still in place.
    const std::vector<Case> cases = {
        {"cancel", [](ZynScriptBuilder& s) { s.cancel(); }, false, -1},
        {"ok, remembered", [](ZynScriptBuilder& s) { s.click(21072).tick(21164).ok(); }, true, 21072},
        {"ok, not remembered", [](ZynScriptBuilder& s) { s.click(21068).ok(); }, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        COptionEngineer::getInstance()->imageResizeChoice = -1;
        load(u"<body><p><img src=\"old.gif\" width=\"100\"></p></body>");
        select(img());
        ZynScript::clear();
        // The steps have to be set before insertImage runs, because the dialog opens and closes
        // inside that call.
        ZynScriptBuilder steps = ZynScript::when(CZynImgResizeDlg::IDD);
        c.steps(steps);
        CQelHTMLInsFile ins(&host);
        Element* result = ins.insertImage(big, 0, false, true, true);
        EXPECT_EQ(result != nullptr, c.inserted);
        if (!c.inserted) {
            EXPECT_EQ(str(img()->getAttribute(u"src")), CString(u"old.gif"));
        }
        EXPECT_EQ(COptionEngineer::getInstance()->imageResizeChoice, c.remembered);
    }

    // Without a place for a link the linking choice is disabled.
    bool linkEnabled = true;
    int choice = 0;
    ZynScript::clear();
    ZynScript::when(CZynImgResizeDlg::IDD).ok();
    struct Probe : CZynImgResizeDlg {
        using CZynImgResizeDlg::CZynImgResizeDlg;
        bool* enabled = nullptr;
        // The control is asked here because its window no longer exists once DoModal has returned.
        // The base class then finishes the dialog as usual.
        void OnOK() override {
            *enabled = GetDlgItem(kResizedCopyWithLink)->IsWindowEnabled() != FALSE;
            CZynImgResizeDlg::OnOK();
        }
    } probe(true, nullptr);
    // These are set before DoModal, as OnOK writes through the pointer. The linking choice 21070
    // is asked for but not possible, and the dialog falls back to the plain copy, 21068.
    probe.canLink = false;
    probe.choice = 21070;
    probe.enabled = &linkEnabled;
    ASSERT_EQ(probe.DoModal(), IDOK);
    choice = probe.getChoice();
    EXPECT_FALSE(linkEnabled);
    EXPECT_EQ(choice, 21068);
}

TEST_F(InsFileImage, PhotoBoxClassesOnPageImagesAndPreviews) {
    // Two sorts of class are defined: type 2 runs a command and type 1 applies an effect. The
    // command of "odd" is one the insertion doesn't support.
    dir.write("classes.xml",
              "<imgeditclasses>"
              "<class name=\"band\" type=\"2\" command=\"49856\" clip=\"120\"/>"
              "<class name=\"turn\" type=\"2\" command=\"49835\"/>"
              "<class name=\"flip\" type=\"2\" command=\"49838\"/>"
              "<class name=\"sepia\" type=\"1\" effect=\"3\"/>"
              "<class name=\"odd\" type=\"2\" command=\"12345\"/>"
              "</imgeditclasses>");
    CZynImgEditClass::setDefinitionFile(dir / "classes.xml");
    load(u"<body><p><img src=\"a.png\" class=\"band sepia unknown\"></p></body>");
    CQelHTMLInsFile ins(&host);

    // Previews through the picture library.
    picoImage band = pictureOf(400, 300);
    const std::vector<std::uint8_t> source = band.rgba();
    EXPECT_TRUE(ins.applyEffectPreview(&band, u"band"));
    ASSERT_EQ(band.width(), 400);
    ASSERT_EQ(band.height(), 120);
    // The band of 120 rows is cut from the middle: (300 - 120) / 2 is 90. The byte compared is the
    // green of the first pixel, which is 76 in row 90 and 75 in row 89, so a shift by one row
    // would show.
    EXPECT_EQ(band.rgba()[1], source[(90 * 400) * 4 + 1]) << "the band starts at y 90";
    picoImage turned = pictureOf(400, 300);
    EXPECT_TRUE(ins.applyEffectPreview(&turned, u"turn"));
    EXPECT_EQ(turned.width(), 300);
    EXPECT_EQ(turned.height(), 400);
    picoImage flipped = pictureOf(4, 2);
    EXPECT_TRUE(ins.applyEffectPreview(&flipped, u"flip"));
    // The first pixel now has the red of the fourth one in the original row, 255 instead of 0, so
    // the picture was mirrored from left to right.
    EXPECT_EQ(flipped.rgba()[0], pictureOf(4, 2).rgba()[3 * 4]);
    picoImage plain = pictureOf(4, 2);
    // The result is false when none of the classes could be applied. An effect also fails here,
    // since it needs the image-editing object, which is registered only further down.
    EXPECT_FALSE(ins.applyEffectPreview(&plain, u"odd unknown"));
    EXPECT_FALSE(ins.applyEffectPreview(&plain, u"sepia")) << "no image-editing object";

    // Page images through the image-editing object of function 40167.
    EXPECT_FALSE(ins.handlePhotoBoxClass(img()));
    CZynDllFunctionEngineer::install().registerFunction(kImgEditFunction, reinterpret_cast<void*>(&RecordingEdit::make));
    RecordingEdit::calls.clear();
    RecordingEdit::deleted = 0;
    EXPECT_TRUE(ins.handlePhotoBoxClass(img()));
    // The operations follow the order of the names in the class attribute, with the clip size or
    // the effect number as value. The unknown name adds nothing and doesn't stop the others.
    EXPECT_EQ(RecordingEdit::calls, (std::vector<std::pair<int, int>>{{16, 120}, {6, 3}}));
    EXPECT_EQ(RecordingEdit::deleted, 1);
    RecordingEdit::effects = 0;
    // A preview uses the effect object of the same image-editing function, so the call that failed
    // above now succeeds.
    EXPECT_TRUE(ins.applyEffectPreview(&plain, u"sepia"));
    EXPECT_EQ(RecordingEdit::effects, 1);
    img()->removeAttribute(u"class");
    EXPECT_FALSE(ins.handlePhotoBoxClass(img()));
}

TEST_F(InsFileImage, ResizeImageWritesOnlyACopyItMade) {
    const CString big = png("pics/big.png", 400, 300);
    COptionEngineer::getInstance()->imageResizeChoice = 21070;
    // The page keeps a relative SRC when no copy is made; the link still goes around it.
    host.absUrl = ZOZUtil::PCPathtoURL(dir / "pics/page.html");
    load(u"<body><p><img src=\"big.png\" width=\"800\"></p></body>");
    select(img());
    CQelHTMLInsFile ins(&host);
    // WIDTH 800 is more than the file's 400, so no copy is made. The SRC must then stay relative
    // and must not be replaced by the full address used to find the file.
    EXPECT_TRUE(ins.resizeImage(false, true));
    EXPECT_EQ(str(img()->getAttribute(u"src")), CString(u"big.png"));
    EXPECT_TRUE(img()->getAttribute(u"href").empty());
    // With a copy made, SRC names it.
    img()->setAttribute(u"width", u"100");
    // The image is selected again before each call, because resizeImage works on the selection and
    // an earlier call may have moved the caret.
    select(img());
    EXPECT_TRUE(ins.resizeImage(false, false));
    EXPECT_EQ(str(img()->getAttribute(u"src")), ZOZUtil::PCPathtoURL(dir / "work/big.png"));
    // By HREF nothing is resized and no attribute is added.
    select(img());
    // The first flag turns to the HREF, which this image doesn't have. The call still returns
    // true, so true doesn't mean that something was resized.
    EXPECT_TRUE(ins.resizeImage(true, false));
    EXPECT_TRUE(img()->getAttribute(u"href").empty());
}
