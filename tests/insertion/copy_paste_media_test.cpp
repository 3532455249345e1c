// Drops that put media into the page: videos through the FLV player or as EMBEDs sized by
// the media-information module, the module's questions, sounds and plug-ins under the
// insert-dialog option, style sheets, scripts and the icon (and their refusal in site mode),
// and the selected image's photo-box treatment taken by a dropped image.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/VozAdoUtHead.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ImgEditClass.h"
#include "platform/toolkit/MediaInfo.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Script.h"
#include "platform/windows/UiHandler.h"
#include "support/HostedPage.h"
#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// The media module of the tests: the size and duration it is set to, and the paths asked.
struct FakeMedia : CZynMediaIF {
    // The factory makes a new object for each request, so the answers and the list of asked paths
    // are static, where a test can set and read them.
    static inline CSize answerSize{0, 0};
    static inline double answerDuration = 0;
    static inline std::vector<std::string> asked;
    double duration(const CString& path) override {
        asked.push_back(path.toUtf8());
        return answerDuration;
    }
    CSize size(const CString& path) override {
        asked.push_back(path.toUtf8());
        return answerSize;
    }
};

// The image-editing object: every operation gives the image a treated copy's source.
struct BoxingEdit : CZynImgEditIF {
    bool applyOperation(int, int, Element* img, CZynCoreAdapterIF*, int, int, int) override {
        // The prefix shows which source was treated and how often: new.gif becomes boxed-new.gif,
        // and a second treatment would give boxed-boxed-new.gif.
        img->setAttribute(u"src", u"boxed-" + img->getAttribute(u"src"));
        return true;
    }
    CZynImgEffectIF* getEffect() override { return nullptr; }
    // Objects come from make with new and end themselves here, so none may live on the stack.
    void deleteThis() override { delete this; }
    static CZynImgEditIF* make() { return new BoxingEdit; }
};

// SetUp loads no page: a test that needs one calls load first, and the one that only asks about
// media does without.
class CopyPasteMedia : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        ZynUi::setHandler(&ZynScript::ui());
        ZynScript::ui().clear();
        CParamEngineer::install().tempDirectory = dir / "work/";
        // The installed options are kept by pointer so that a test can change them between drops.
        options = &COptionEngineer::install();
        CDOMEngineer::install();
        CVykCommon::setProductRoot(dir / "product");
        // The fake's static values outlive a test, so they are set back to no size, no duration
        // and no questions.
        FakeMedia::answerSize = CSize(0, 0);
        FakeMedia::answerDuration = 0;
        FakeMedia::asked.clear();
        ZynMediaModule::setFactory([] { return static_cast<CZynMediaIF*>(new FakeMedia); });
    }
    void TearDown() override {
        zyntest::releasePage(doc, domUtil, util);
        ZynUi::setHandler(nullptr);
        ZynProcessState::resetAll();
    }
    void load(const std::u16string& html) {
        zyntest::hostPage(doc, domUtil, util, host, html);
        host.absUrl = ZOZUtil::PCPathtoURL(dir / "page.html");
        // The caret goes to the start of the first paragraph's text, so each page needs a P with
        // something in it. The host's address above puts the page in the test's folder, although
        // no such file is written.
        domUtil->setLayoutCursor(element(EID_P)->getFirstChild(), 0);
    }
    Element* element(int id, int n = 0) { return static_cast<Element*>(doc->getFamilyElementsByID(id).item(n)); }
    int count(int id) { return doc->getFamilyElementsByID(id).getLength(); }
    static std::string attr(Element* e, const char16_t* name) { return CString(e->getAttribute(name)).toUtf8(); }
    int boxes() { return ZynScript::ui().boxes().GetSize(); }
    int hostCalls(const char* name) {
        // Counts the recorded calls of that name; each comparison adds 1 or 0.
        int n = 0;
        for (const auto& call : host.calls) n += call.name == name;
        return n;
    }

    TempFolder dir;
    COptionEngineer* options = nullptr;
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    CQelHTMLDocUtil util;
    zyntest::RecordingHost host;
    // Two services that differ only in the constructor's flag, false for a page and true for site
    // mode. They work on the same page and host, so a different outcome comes from the flag.
    CZynCopyPaste service{false};
    CZynCopyPaste siteService{true};
};

}  // namespace

TEST_F(CopyPasteMedia, FlvGoesThroughThePlayerOtherVideosBecomeSizedEmbeds) {
    load(u"<body><p>x</p></body>");
    host.flvPlayerUrl = u"http://p.example/player.swf";
    // The extension is in capitals to show that the kind is found regardless of case.
    Element* flv = service.insertVideoByPath(u"http://v.example/a.FLV", false, &host);
    ASSERT_NE(flv, nullptr);
    EXPECT_EQ(flv->getElementID(), EID_OBJECT);
    EXPECT_TRUE(FakeMedia::asked.empty()) << "the player sizes FLV files itself";

    FakeMedia::answerSize = CSize(640, 360);
    // Only a path: no file is written, as the size comes from the fake module.
    const CString mp4 = dir / "clip.mp4";
    Element* embed = service.insertVideoByPath(mp4, false, &host);
    ASSERT_NE(embed, nullptr);
    EXPECT_EQ(embed->getElementID(), EID_EMBED);
    EXPECT_EQ(embed->getParentNode() != nullptr, true);
    EXPECT_EQ(attr(embed, u"SRC"), mp4.toUtf8());
    EXPECT_EQ(attr(embed, u"TYPE"), "video/mp4");
    EXPECT_EQ(attr(embed, u"width"), "640");
    EXPECT_EQ(attr(embed, u"height"), "360");
    // Comparing the whole list shows that the module was asked once and with the path as given.
    EXPECT_EQ(FakeMedia::asked, std::vector<std::string>{mp4.toUtf8()});

    // A file URL is measured at its local path; a module that tells no size leaves the size out.
    FakeMedia::answerSize = CSize(0, 0);
    FakeMedia::asked.clear();
    // The URL is turned into a path only for the question to the module; SRC below keeps the URL
    // that was dropped.
    EXPECT_TRUE(service.dropVideo(ZOZUtil::PCPathtoURL(dir / "b.avi"), true, &host));
    EXPECT_EQ(FakeMedia::asked, std::vector<std::string>{(dir / "b.avi").toUtf8()});
    // Takes the last EMBED of the page, the one just dropped. The earlier one has a width, so
    // picking it by mistake would fail the check below.
    Element* unsized = element(EID_EMBED, count(EID_EMBED) - 1);
    ASSERT_NE(unsized, nullptr);
    EXPECT_EQ(attr(unsized, u"SRC"), ZOZUtil::PCPathtoURL(dir / "b.avi").toUtf8());
    EXPECT_FALSE(unsized->hasAttribute(u"width"));
    EXPECT_FALSE(host.updates.empty());

    // An empty path and a missing host both end in null instead of an element.
    EXPECT_EQ(service.insertVideoByPath(CString(), false, &host), nullptr);
    EXPECT_EQ(service.insertVideoByPath(mp4, false, nullptr), nullptr);
}

TEST_F(CopyPasteMedia, MediaQuestionsByKindAndWithoutAModule) {
    FakeMedia::answerSize = CSize(320, 240);
    FakeMedia::answerDuration = 12.5;
    // Starts at a value the module never gives, so the checks can tell a size that was written
    // from one left alone.
    CSize size(7, 7);
    // The last argument asks for a check of the kind. With it FLV is refused and the size set to 0
    // by 0; without it the same name goes to the module and gives 320 by 240.
    EXPECT_FALSE(service.getVideoSize(size, u"A.FLV", true));
    EXPECT_EQ(size, CSize(0, 0));
    EXPECT_TRUE(service.getVideoSize(size, u"A.FLV", false));
    EXPECT_EQ(size, CSize(320, 240));
    size = CSize(7, 7);
    EXPECT_FALSE(service.getVideoSize(size, u"notes.txt", true));
    EXPECT_EQ(size, CSize(0, 0));

    double duration = -1;
    EXPECT_TRUE(service.getMediaDuration(duration, u"song.mp3", true));
    EXPECT_EQ(duration, 12.5);
    // Set back to -1 so that the 0 found below must have been written by the refused call.
    duration = -1;
    EXPECT_FALSE(service.getMediaDuration(duration, u"A.FLV", true)) << "FLV is asked only without the kind check";
    EXPECT_EQ(duration, 0);
    EXPECT_FALSE(service.getMediaDuration(duration, u"notes.txt", true));
    EXPECT_EQ(duration, 0);
    EXPECT_TRUE(service.getMediaDuration(duration, u"notes.txt", false));
    EXPECT_EQ(duration, 12.5);

    // The second argument decides whether FLV counts as a video; MOV counts without it, in
    // capitals too.
    EXPECT_FALSE(CZynCopyPaste::isVideoFile(u"a.flv", false));
    EXPECT_TRUE(CZynCopyPaste::isVideoFile(u"a.flv", true));
    EXPECT_TRUE(CZynCopyPaste::isVideoFile(u"a.MOV", false));
    EXPECT_TRUE(CZynCopyPaste::isSoundFile(u"a.wav"));
    EXPECT_FALSE(CZynCopyPaste::isSoundFile(u"a.mov"));

    // No module: false, and the out-values stay as they were.
    ZynMediaModule::setFactory([] { return static_cast<CZynMediaIF*>(nullptr); });
    // There are two ways to fail here. A file of the wrong kind sets the value to zero, as above,
    // while a missing module leaves 7 by 7 and -1 in place, so a caller cannot take a zero as the
    // sign of failure.
    size = CSize(7, 7);
    EXPECT_FALSE(service.getVideoSize(size, u"clip.mpg", false));
    EXPECT_FALSE(service.getVideoSize(size, u"clip.mpg", true));
    EXPECT_EQ(size, CSize(7, 7));
    duration = -1;
    EXPECT_FALSE(service.getMediaDuration(duration, u"song.mp3", true));
    EXPECT_EQ(duration, -1);
}

TEST_F(CopyPasteMedia, SoundsAndPluginsRefusedInTheInsertDialogAreNotInserted) {
    load(u"<body><p>x</p></body>");
    // With this option on, the host is asked about each new element, and its answer of false makes
    // the service drop the element.
    options->dialogOnInsert = 1;
    host.insertedDialogAnswer = false;
    EXPECT_EQ(service.insertBackgroundSound(u"s.mid", true, &host), nullptr);
    EXPECT_EQ(service.insertEmbedPlugin(u"movie.mov", true, &host), nullptr);
    EXPECT_EQ(service.createEmbedPlugin(u"movie.mov", &host), nullptr);
    // One question for each of the three calls, so createEmbedPlugin asks as well although it does
    // not insert.
    EXPECT_EQ(hostCalls("openInsertedElementDialog"), 3);
    EXPECT_EQ(count(EID_EMBED), 0);
    // A refusal leaves no trace: no element in the page and no update reported to the host.
    EXPECT_TRUE(host.updates.empty());

    host.insertedDialogAnswer = true;
    Element* sound = service.insertBackgroundSound(u"s.mid", true, &host);
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound->getParentNode(), nullptr);
    EXPECT_EQ(host.updates.size(), 1u);
    Element* plugin = service.insertEmbedPlugin(u"movie.mov", false, &host);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(attr(plugin, u"TYPE"), "video/quicktime");
    // Two, because the background sound is written as an EMBED just like the plug-in.
    EXPECT_EQ(count(EID_EMBED), 2);
    // A plug-in without a file is still made, bare.
    options->dialogOnInsert = 0;
    Element* bare = service.createEmbedPlugin(CString(), &host);
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->hasAttribute(u"SRC"));
    // createEmbedPlugin only makes the element and leaves it outside the page. The caller has to
    // insert or delete it, which is why it is deleted here.
    EXPECT_EQ(bare->getParentNode(), nullptr);
    doc->deleteNodes(bare);

    EXPECT_TRUE(service.dropSound(u"t.mid", false, &host));
    // The third is the dropped sound; the bare plug-in never counted because it was never in the
    // page.
    EXPECT_EQ(count(EID_EMBED), 3);
}

TEST_F(CopyPasteMedia, StyleSheetScriptAndIconDrops) {
    load(u"<html><head><title>t</title></head><body><p>x</p></body></html>");
    EXPECT_TRUE(service.dropStyleSheet(u"https://cdn.example/site.css", true, &host));
    ASSERT_EQ(count(EID_LINK), 1);
    EXPECT_EQ(attr(element(EID_LINK), u"REL"), "stylesheet");
    EXPECT_EQ(attr(element(EID_LINK), u"HREF"), "https://cdn.example/site.css");
    // The host is told about sheets with an http or https address. The count goes from 1 to 2 with
    // the http sheet and stays at 2 for local.css, though all three get a LINK.
    EXPECT_EQ(hostCalls("notifyRemoteStyleLink"), 1);
    EXPECT_TRUE(service.dropStyleSheet(u"http://h.example/b.css", false, &host));
    EXPECT_EQ(hostCalls("notifyRemoteStyleLink"), 2);
    EXPECT_TRUE(service.dropStyleSheet(u"local.css", false, &host));
    EXPECT_EQ(hostCalls("notifyRemoteStyleLink"), 2);
    EXPECT_EQ(count(EID_LINK), 3);

    EXPECT_TRUE(service.dropIcon(u"favicon.ico", false, &host));
    CVozAdoUtHead head(doc);
    // One drop sets both kinds of icon, so each is read back separately.
    EXPECT_EQ(head.getIcon(CVozAdoUtHead::ICON_SHORTCUT).toUtf8(), "favicon.ico");
    EXPECT_EQ(head.getIcon(CVozAdoUtHead::ICON_PLAIN).toUtf8(), "favicon.ico");
    EXPECT_FALSE(service.dropIcon(u"favicon.ico", false, nullptr));

    // This file is really written, unlike most paths in these tests, and is used again for the
    // refused drop below.
    const CString script = dir.write("a.js", "var a = 1;\n");
    EXPECT_TRUE(service.dropScript(script, false, &host));
    EXPECT_EQ(count(EID_SCRIPT), 1);

    // In site mode each of them shows message 2949 and changes nothing.
    const int links = count(EID_LINK);
    EXPECT_FALSE(siteService.dropStyleSheet(u"https://cdn.example/other.css", true, &host));
    EXPECT_FALSE(siteService.dropScript(script, true, &host));
    EXPECT_FALSE(siteService.dropIcon(u"other.ico", true, &host));
    EXPECT_FALSE(siteService.dropSound(u"s.mid", true, &host));
    // An ASSERT because the loop below reads boxes 0 to 3 and must not run past the end.
    ASSERT_EQ(boxes(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ZynScript::ui().boxes()[i].id, 2949u);
    EXPECT_EQ(count(EID_LINK), links);
    EXPECT_EQ(count(EID_SCRIPT), 1);
    EXPECT_EQ(count(EID_EMBED), 0);
    EXPECT_EQ(hostCalls("notifyRemoteStyleLink"), 2);
}

TEST_F(CopyPasteMedia, DroppedImageTakesTheSelectedImagesPhotoBox) {
    // Defines a class named turn; the image in the page carries the same class, which is how the
    // service knows that it has been treated.
    dir.write("classes.xml", "<imgeditclasses><class name=\"turn\" type=\"2\" command=\"49835\"/></imgeditclasses>");
    CZynImgEditClass::setDefinitionFile(dir / "classes.xml");
    // Both the class file and the editing function have to be in place before the drops with the
    // option on, as the treatment is looked up by the one and carried out by the other.
    CZynDllFunctionEngineer::install().registerFunction(kImgEditFunction, reinterpret_cast<void*>(&BoxingEdit::make));
    load(u"<body><p>x<img src=\"old.gif\" class=\"turn\" width=\"10\" height=\"10\"></p></body>");
    Element* selected = element(EID_IMG);

    // Off: the dropped file's own URL.
    domUtil->setLayoutCursor(selected, 0);
    EXPECT_TRUE(service.insertDroppedImage(u"new.gif", false, false, &host));
    EXPECT_EQ(attr(selected, u"src"), "new.gif");

    options->photoBoxImages = 1;
    // The old source is put back so that the next check can tell which file was treated:
    // boxed-new.gif comes from the dropped file, boxed-old.gif would come from the one in the
    // page.
    selected->setAttribute(u"src", u"old.gif");
    domUtil->setLayoutCursor(selected, 0);
    EXPECT_TRUE(service.insertDroppedImage(u"new.gif", true, false, &host));
    ASSERT_EQ(count(EID_IMG), 1);
    EXPECT_EQ(attr(selected, u"src"), "boxed-new.gif");
    EXPECT_EQ(attr(selected, u"class"), "turn");
    EXPECT_FALSE(host.updates.empty());

    // The image now has boxed-new.gif as its source. The result below has a single prefix, so the
    // treatment starts from the new file and does not pile up on the earlier one.
    domUtil->setLayoutCursor(selected, 0);
    EXPECT_TRUE(service.replaceDroppedImage(u"third.gif", false, false, &host));
    EXPECT_EQ(attr(selected, u"src"), "boxed-third.gif");

    // Without a selected image the new image goes in at the caret as it is.
    domUtil->setLayoutCursor(element(EID_P)->getFirstChild(), 0);
    EXPECT_TRUE(service.insertDroppedImage(u"plain.gif", false, false, &host));
    ASSERT_EQ(count(EID_IMG), 2);
    EXPECT_EQ(attr(element(EID_IMG), u"src"), "plain.gif");
    EXPECT_FALSE(service.insertDroppedImage(u"plain.gif", false, false, nullptr));
}

// The TYPE written for a media file is the library's own, whatever the machine's media-types
// table says (it says other things for several of these, or is missing).
TEST_F(CopyPasteMedia, MediaTypesAreTheSameOnEveryMachine) {
    load(u"<body><p>x</p></body>");
    // With the dialog off the host is not asked about each file in the table.
    options->dialogOnInsert = 0;
    struct Case {
        const char* file;
        const char* type;
    } cases[] = {
        {"a.swf", "application/x-shockwave-flash"}, {"a.flv", "video/x-flv"},
        {"a.mp4", "video/mp4"},        {"a.avi", "video/x-msvideo"},  {"a.mov", "video/quicktime"},
        {"a.wmv", "video/x-ms-wmv"},   {"a.asf", "video/x-ms-asf"},   {"a.MPG", "video/mpeg"},
        {"a.mpeg", "video/mpeg"},      {"a.wav", "audio/wav"},        {"a.mid", "audio/midi"},
        {"a.midi", "audio/midi"},      {"a.mp3", "audio/mpeg"},       {"a.wma", "audio/x-ms-wma"},
        {"a.au", "audio/basic"},       {"a.aiff", "audio/x-aiff"},    {"a.ogg", "audio/ogg"},
        {"a.m4a", "audio/mp4"},        {"a.rm", "application/vnd.rn-realmedia"},
        {"a.ram", "audio/x-pn-realaudio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // None of these files exists, so the type can only come from the extension; a.MPG shows
        // that capitals do not matter. The element is not in the page and has to be deleted in
        // each round.
        Element* embed = service.createEmbedPlugin(dir / c.file, &host);
        ASSERT_NE(embed, nullptr);
        EXPECT_EQ(attr(embed, u"TYPE"), c.type);
        doc->deleteNodes(embed);
    }

    // A dropped video gets its type the same way.
    const CString video = dir / "site/clip.wmv";
    // Goes through the general entry for dropped files, which has to see from the extension that
    // this is a video.
    service.processDropFile(video, CPoint(), false, false, &host);
    // Exactly one, as the elements made in the loop never entered the page.
    ASSERT_EQ(count(EID_EMBED), 1);
    EXPECT_EQ(attr(element(EID_EMBED), u"TYPE"), "video/x-ms-wmv");
}
