// Flash and FLV objects: sized from the movie's header (compressed movies through the
// measuring function), the settings and the user's values, the question for unreadable
// movies, and FLV players with the video's size and its name kept one player value.
#include "insertion/QelHTMLInsFile.h"
#include "insertion/SWFUtil.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/Registry.h"
#include "platform/common/ZynMimeUtility.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Attr.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/SwfMeasure.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Script.h"
#include "support/RecordingHost.h"
#include "support/SwfFiles.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

class InsFileFlashObject : public ::testing::Test {
protected:
    // The user interface is routed to the script, so a message box is recorded and answered from
    // queued answers. Clearing it here lets boxes() start at 0 in each test.
    void SetUp() override {
        ZynProcessState::resetAll();
        COptionEngineer::install();
        CDOMEngineer::install().setTagChkDtd(zynFindDocumentType(u"HTML"));
        ZynUi::setHandler(&ZynScript::ui());
        ZynScript::ui().clear();
        doc = DOMImpl::createDocument(u"HTML");
        const std::u16string html = u"<html><body><p>a</p></body></html>";
        doc->parse(html.c_str(), static_cast<int>(html.size()));
        domUtil = std::make_unique<DomUtil>(doc);
        // Puts the caret behind the "a" in the paragraph, the place where the insert calls put
        // their objects.
        domUtil->setLayoutCursor(doc->getFamilyElementsByID(EID_P).item(0)->getFirstChild(), 1);
        host.document = doc;
        host.domUtil = domUtil.get();
        host.docUtil = &util;
        util.coreAdapter = &host;
    }
    // The adapter and the DomUtil let go of the page before it is deleted, and the script handler
    // is taken off before the process state is reset.
    void TearDown() override {
        util.coreAdapter = nullptr;
        domUtil.reset();
        DOMImpl::deleteDocument(doc);
        ZynUi::setHandler(nullptr);
        ZynProcessState::resetAll();
    }
    // Writes the bytes to the temporary folder and returns the file's URL, not its path.
    CString movie(const char* name, const std::string& bytes) { return ZOZUtil::PCPathtoURL(dir.write(name, bytes)); }
    static std::string attr(Element* e, const char16_t* name) { return CString(e->getAttribute(name)).toUtf8(); }
    // Keeps the order in which the attributes stand on the element, so comparisons check the order
    // as well.
    static std::vector<std::string> names(Element* e) {
        std::vector<std::string> out;
        for (int i = 0; i < e->getAttributeCount(); ++i) out.push_back(CString(e->getAttributeAt(i)->getName()).toUtf8());
        return out;
    }
    // Lists the PARAM children in page order as "NAME=VALUE", for example "PLAY=true". The EMBED
    // that follows them is passed over.
    static std::vector<std::string> params(Element* object) {
        std::vector<std::string> out;
        for (Node* n = object->getFirstChild(); n; n = n->getNextSibling()) {
            auto* e = static_cast<Element*>(n);
            if (e->getElementID() == EID_PARAM) out.push_back(attr(e, u"NAME") + "=" + attr(e, u"VALUE"));
        }
        return out;
    }
    // Expects the EMBED to be the last child of the OBJECT. Anything else there, or no child at
    // all, gives nullptr.
    static Element* embedOf(Element* object) {
        auto* last = static_cast<Element*>(object->getLastChild());
        return last && last->getElementID() == EID_EMBED ? last : nullptr;
    }
    // Counts the boxes since the script was last cleared, not since the last call.
    int boxes() const { return ZynScript::ui().boxes().GetSize(); }

    TempFolder dir;
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    zyntest::RecordingHost host;
    CQelHTMLDocUtil util;
};

}  // namespace

TEST(SwfUtil, ReadsTheHeaderAndRefusesShortOnes) {
    TempFolder dir;
    const CString path = dir.write("m.swf", zyntest::swfMovie(550, 400, 7));
    // Widens the path one character at a time, which is enough as long as the temporary path is
    // plain ASCII.
    const std::wstring wide(path.str().begin(), path.str().end());
    CSWFUtil movie(wide.c_str());
    ASSERT_TRUE(movie.read());
    EXPECT_EQ(movie.version, 7);
    // The header stores the four edges of a rectangle, so the size is the difference between
    // opposite edges.
    EXPECT_EQ(movie.xMax - movie.xMin, 550);
    EXPECT_EQ(movie.yMax - movie.yMin, 400);
    EXPECT_EQ(movie.frameRate, 24);
    EXPECT_EQ(movie.frameCount, 3);
    // A declared length too short for the rectangle, a truncated file, no movie at all.
    for (unsigned declared : {9u, 12u, 16u}) {
        SCOPED_TRACE(declared);
        std::string bytes = zyntest::swfMovie(550, 400, 7);
        // Byte 4 is the lowest byte of the length declared in the header. The file itself keeps
        // its full size, so these cases fail on the declared length alone.
        bytes[4] = static_cast<char>(declared);
        const CString shortPath = dir.write("short.swf", bytes);
        const std::wstring w(shortPath.str().begin(), shortPath.str().end());
        EXPECT_FALSE(CSWFUtil(w.c_str()).read());
    }
    // The opposite case: the declared length is untouched, but only ten bytes of the file exist.
    const CString cut = dir.write("cut.swf", zyntest::swfMovie(550, 400, 7).substr(0, 10));
    const std::wstring c(cut.str().begin(), cut.str().end());
    EXPECT_FALSE(CSWFUtil(c.c_str()).read());
    EXPECT_FALSE(CSWFUtil(nullptr).read());
    const CString text = dir.write("a.txt", "not a movie at all");
    const std::wstring t(text.str().begin(), text.str().end());
    EXPECT_FALSE(CSWFUtil(t.c_str()).read());
}

TEST_F(InsFileFlashObject, AMovieSizedFromItsHeader) {
    const CString path = movie("m.swf", zyntest::swfMovie(550, 400, 9));
    CQelHTMLInsFile ins(&host);
    // Creates the object and puts it at the caret. The true asks for the refresh that is counted
    // below.
    Element* object = ins.insertShockwaveFlashByPath(path, true);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getOwnerDocument(), doc);
    // Without a user setting there is no CODEBASE here, and likewise no PLUGINSPAGE on the EMBED.
    EXPECT_EQ(names(object), (std::vector<std::string>{"CLASSID", "WIDTH", "HEIGHT"}));
    EXPECT_EQ(attr(object, u"CLASSID"), "clsid:D27CDB6E-AE6D-11cf-96B8-444553540000");
    EXPECT_EQ(attr(object, u"WIDTH"), "550");
    EXPECT_EQ(attr(object, u"HEIGHT"), "400");
    EXPECT_EQ(params(object), (std::vector<std::string>{"MOVIE=" + path.toUtf8(), "PLAY=true", "LOOP=true",
                                                        "QUALITY=high", "WMODE=transparent"}));
    EXPECT_TRUE(object->isActiveX());
    Element* embed = embedOf(object);
    ASSERT_NE(embed, nullptr);
    EXPECT_EQ(names(embed), (std::vector<std::string>{"SRC", "WIDTH", "HEIGHT", "WMODE", "TYPE"}));
    EXPECT_EQ(attr(embed, u"TYPE"), CZynMimeUtility::getMimeTypeOfExtension(u"swf").toUtf8());
    // Guards the line before it: if the extension had no known type, both sides would be empty and
    // would still compare equal.
    EXPECT_FALSE(attr(embed, u"TYPE").empty());
    EXPECT_EQ(host.updates.size(), 1u);
    EXPECT_EQ(boxes(), 0);

    // A width given is kept; only the height comes from the header.
    Element* given = ins.createShockwaveFlashByPath(path, 100, -1);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(attr(given, u"WIDTH"), "100");
    EXPECT_EQ(attr(given, u"HEIGHT"), "400");
}

TEST_F(InsFileFlashObject, TheUsersSettings) {
    CRegistryBase settings(CVykCommon::getHKCUDedazorSettings());
    // An empty value that is stored still counts as the user's choice. It replaces the default
    // "transparent", and the WMODE parameter is then left out altogether instead of being written
    // empty.
    settings.SetValueString(u"swf_wmode", u"");
    settings.SetValueString(u"swf_embed_pluginspage", u"http://plugins.example/get");
    settings.SetValueString(u"swf_codebase", u"http://player.example/cab#version=9");
    const CString path = movie("m.swf", zyntest::swfMovie(20, 10, 6));
    CQelHTMLInsFile ins(&host);
    Element* object = ins.createShockwaveFlashByPath(path, -1, -1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(attr(object, u"CODEBASE"), "http://player.example/cab#version=9");
    EXPECT_EQ(params(object), (std::vector<std::string>{"MOVIE=" + path.toUtf8(), "PLAY=true", "LOOP=true",
                                                        "QUALITY=high"}));
    EXPECT_EQ(attr(embedOf(object), u"PLUGINSPAGE"), "http://plugins.example/get");
}

TEST_F(InsFileFlashObject, AnUnreadableMovieAsks) {
    std::string shortHeader = zyntest::swfMovie(550, 400, 9);
    shortHeader[4] = 12;  // a declared length that ends inside the rectangle
    // Three ways to fail: no movie signature, a declared length that is too short, and a
    // compressed movie while no measuring function is registered.
    const CString paths[] = {movie("bad.swf", "no movie"), movie("short.swf", shortHeader),
                             movie("c.swf", zyntest::swfMovie(550, 400, 9, true))};
    CQelHTMLInsFile ins(&host);
    for (const CString& path : paths) {
        SCOPED_TRACE(path.toUtf8());
        // Cleared in each pass so that the single box expected below belongs to this movie. The
        // answer has to be queued before the call, since the box opens inside it.
        ZynScript::ui().clear();
        ZynScript::ui().queueAnswer(IDNO);
        EXPECT_EQ(ins.createShockwaveFlashByPath(path, -1, -1), nullptr);
        ASSERT_EQ(boxes(), 1);
        EXPECT_EQ(ZynScript::ui().boxes()[0].id, 2857u);
        // With Yes the object is made all the same, at the default 320 x 240. With No, above,
        // nothing is made.
        ZynScript::ui().queueAnswer(IDYES);
        Element* object = ins.createShockwaveFlashByPath(path, -1, -1);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(attr(object, u"WIDTH"), "320");
        EXPECT_EQ(attr(object, u"HEIGHT"), "240");
    }
    // With the measuring function a compressed movie is read.
    CZynSwfMeasure::registerFunction(CZynDllFunctionEngineer::install());
    ZynScript::ui().clear();
    Element* compressed = ins.createShockwaveFlashByPath(paths[2], -1, -1);
    ASSERT_NE(compressed, nullptr);
    EXPECT_EQ(attr(compressed, u"WIDTH"), "550");
    EXPECT_EQ(attr(compressed, u"HEIGHT"), "400");
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(ins.createShockwaveFlashByPath(CString(), -1, -1), nullptr);
}

TEST_F(InsFileFlashObject, FlvPlayers) {
    CQelHTMLInsFile ins(&host);
    // An FLV needs a player movie to show it, so nothing is made while the host names none.
    EXPECT_EQ(ins.createFLVByPath(u"http://v.example/a.flv"), nullptr);  // no player
    host.flvPlayerUrl = u"http://p.example/player.swf";

    // Not a local file: the default size, no question.
    Element* remote = ins.createFLVByPath(u"http://v.example/a&b.flv");
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(attr(remote, u"WIDTH"), "320");
    EXPECT_EQ(attr(remote, u"HEIGHT"), "240");
    // The "&" in the video's address becomes "%26". Left as it is, it would end the file item and
    // begin a new one in the player's value. The colon and the slashes stay readable.
    const std::string movieValue = "http://p.example/player.swf?file=http://v.example/a%26b.flv";
    EXPECT_EQ(params(remote), (std::vector<std::string>{"MOVIE=" + movieValue, "SRC=" + movieValue,
                                                        "WMODE=transparent"}));
    EXPECT_EQ(attr(remote, u"CLASSID"), "clsid:D27CDB6E-AE6D-11cf-96B8-444553540000");
    EXPECT_EQ(attr(embedOf(remote), u"SRC"), movieValue);
    EXPECT_EQ(attr(embedOf(remote), u"TYPE"), "video/x-flv");
    // The item is form data, written by the same escaper as a site run's: a plus "%2B", a
    // blank "%20".
    Element* plus = ins.createFLVByPath(u"http://v.example/a+b c.flv");
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(attr(embedOf(plus), u"SRC"), "http://p.example/player.swf?file=http://v.example/a%2Bb%20c.flv");

    // A local video of 640 x 360.
    const CString local = dir.write("v.flv", zyntest::flvWithMetadata(640, 360));
    Element* object = ins.insertFLVByPath(local, false);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(attr(object, u"WIDTH"), "640");
    EXPECT_EQ(attr(object, u"HEIGHT"), "360");
    EXPECT_EQ(attr(embedOf(object), u"WIDTH"), "640");
    EXPECT_EQ(object->getOwnerDocument(), doc);

    // A local file that tells no size asks.
    const CString broken = dir.write("broken.flv", "FLV but not really");
    ZynScript::ui().queueAnswer(IDNO);
    EXPECT_EQ(ins.createFLVByPath(broken), nullptr);
    // The script was not cleared within this test, so a count of 1 also proves that none of the
    // earlier calls asked anything.
    EXPECT_EQ(boxes(), 1);
}
