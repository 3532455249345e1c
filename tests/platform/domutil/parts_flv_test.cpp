/*
 * Checks the helpers for Flash video parts: reading and replacing one item of a player string,
 * looking up default settings, and finding the PARAM elements that carry player strings or SAMI
 * caption files. Getter and setter share one numbering of items: 0 is the player path, 1 the
 * video, 2 the still image, 3 the captions and 4 the skin. The string tests need no document,
 * while the PARAM tests parse OBJECT markup and pass elements in. Lookups that find nothing answer
 * with an empty string or a null pointer.
 */
#include "platform/domutil/VozAdoUtFlv.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

TEST(PartsFlv, ItemsOfParameterStrings) {
    // Captions is written with a capital to show that parameter names are matched ignoring case.
    const CString player = u"flvplayer.swf?file=movie.flv&image=still.jpg&Captions=c.xml&skin=s.swf";
    const CString vars = u"file=movie.flv&image=still.jpg";
    const CString bare = u"movie.swf";
    struct Case {
        const CString* value;
        int item;
        const char16_t* path;
    } cases[] = {
        {&player, 0, u"flvplayer.swf"}, {&player, 1, u"movie.flv"}, {&player, 2, u"still.jpg"},
        {&player, 3, u"c.xml"},         {&player, 4, u"s.swf"},     {&player, 5, u""},
        {&player, -1, u""},             {&vars, 0, u""},            {&vars, 1, u"movie.flv"},
        {&vars, 4, u""},                {&bare, 0, u"movie.swf"},   {&bare, 1, u""},
    };
    // vars has no path before a question mark, so item 0 is empty while item 1 is still found.
    // Numbers outside 0 to 4, here 5 and -1, give an empty string too.
    for (const Case& c : cases)
        EXPECT_EQ(VozAdoUtFlv::getFLVItemPath(*c.value, c.item), c.path) << u8(c.value->str()) << " " << c.item;
    // A player value needs a path as well as parameters: vars lacks the path, bare lacks the
    // parameters.
    EXPECT_TRUE(VozAdoUtFlv::isFlvPlayerValue(player));
    EXPECT_FALSE(VozAdoUtFlv::isFlvPlayerValue(vars));
    EXPECT_FALSE(VozAdoUtFlv::isFlvPlayerValue(bare));
}

TEST(PartsFlv, ReplacingAnItemKeepsTheRest) {
    const CString player = u"p/flvplayer.swf?file=movie.flv&image=still.jpg";
    // A raw & in the new path would start another parameter, so a&b.flv is stored as a%26b.flv.
    // The relative path stays as given although a base address is passed.
    EXPECT_EQ(VozAdoUtFlv::setFLVItemPath(player, 1, u"../v/a&b.flv", u"http://x/"),
              u"p/flvplayer.swf?file=../v/a%26b.flv&image=still.jpg");
    // The first question mark ends item 0, so one inside the new player path becomes %3F. The
    // parameters behind it are kept.
    EXPECT_EQ(VozAdoUtFlv::setFLVItemPath(player, 0, u"q/player.swf?x", u""),
              u"q/player.swf%3Fx?file=movie.flv&image=still.jpg");
    EXPECT_EQ(VozAdoUtFlv::setFLVItemPath(player, 2, u"new.png", u""),
              u"p/flvplayer.swf?file=movie.flv&image=new.png");
    // What the string does not hold cannot be replaced: the caller keeps its value.
    EXPECT_EQ(VozAdoUtFlv::setFLVItemPath(player, 3, u"c.xml", u""), u"");
    // An empty new value is refused; it does not delete the item.
    EXPECT_EQ(VozAdoUtFlv::setFLVItemPath(player, 1, u"", u""), u"");
    EXPECT_EQ(VozAdoUtFlv::setFLVItemPath(u"", 0, u"x", u""), u"");
    // The new item reads back.
    CString changed = VozAdoUtFlv::setFLVItemPath(player, 1, u"other.flv", u"");
    EXPECT_EQ(VozAdoUtFlv::getFLVItemPath(changed, 1), u"other.flv");
}

TEST(PartsFlv, Settings) {
    // Setting names are matched ignoring case, and numbers come back as text.
    EXPECT_EQ(VozAdoUtFlv::getFlvString(u"WIDTH"), u"320");
    EXPECT_EQ(VozAdoUtFlv::getFlvString(u"height"), u"240");
    EXPECT_EQ(VozAdoUtFlv::getFlvString(u"wmode"), u"transparent");
    EXPECT_FALSE(VozAdoUtFlv::getFlvString(u"clsid").IsEmpty());
    EXPECT_FALSE(VozAdoUtFlv::getFlvString(u"embed_type").IsEmpty());
    EXPECT_EQ(VozAdoUtFlv::getFlvString(u"nothing"), u"");
}

TEST(PartsFlv, PlayerParametersOfAnObject) {
    DocPtr doc = parseDoc(
        "<object id=o1><param name=movie value=\"player.swf?file=a.flv\"><param name=SRC value=\"player.swf?file=a.flv\">"
        "<param name=FlashVars value=\"image=b.jpg\"></object>"
        "<object id=o2><param name=movie value=plain.swf><param name=flashvars value=\"file=c.flv\"></object>"
        "<object id=o3><param name=movie value=plain.swf></object>");
    Element* o1 = doc->getElementByID(u"o1");
    Element* o2 = doc->getElementByID(u"o2");
    Element* o3 = doc->getElementByID(u"o3");
    // Index 0 asks for the movie PARAM, 1 for SRC and 2 for FlashVars. The pointer is asserted
    // first because the next line dereferences it.
    ASSERT_NE(VozAdoUtFlv::getShockwaveFlvMovieElement(o1, 0), nullptr);
    EXPECT_EQ(VozAdoUtFlv::getShockwaveFlvMovieElement(o1, 0)->getAttribute(u"name"), u"movie");
    EXPECT_EQ(VozAdoUtFlv::getShockwaveFlvMovieElement(o1, 1)->getAttribute(u"name"), u"SRC");
    // This FlashVars holds only image= and names no video; it counts because the movie value of
    // the same object is a player string.
    EXPECT_NE(VozAdoUtFlv::getShockwaveFlvMovieElement(o1, 2), nullptr);  // the object is a player
    EXPECT_EQ(VozAdoUtFlv::getShockwaveFlvMovieElement(o1, 3), nullptr);
    // For o2 the two strings are judged apart: plain.swf carries no parameters, but its flashvars
    // has file=c.flv.
    EXPECT_EQ(VozAdoUtFlv::getShockwaveFlvMovieElement(o2, 0), nullptr);  // no player string
    EXPECT_NE(VozAdoUtFlv::getShockwaveFlvMovieElement(o2, 2), nullptr);  // names a video
    for (UINT i = 0; i < 3; ++i) EXPECT_EQ(VozAdoUtFlv::getShockwaveFlvMovieElement(o3, i), nullptr);
    EXPECT_EQ(VozAdoUtFlv::getShockwaveFlvMovieElement(nullptr, 0), nullptr);
    EXPECT_EQ(VozAdoUtFlv::getShockwaveFlvMovieElement(doc->getBODYElement(), 0), nullptr);
}

TEST(PartsFlv, SamiCaptionedObjects) {
    DocPtr doc = parseDoc(
        "<object id=o><param id=f name=FileName value=movie.wmv><param id=s name=SAMIFileName value=cap.smi>"
        "<param id=x name=autostart value=true></object>"
        "<object id=p><param id=g name=FileName value=other.wmv></object>");
    auto e = [&](const char16_t* id) { return doc->getElementByID(id); };
    // What makes a SAMI object is a SAMIFileName PARAM inside it; p has only FileName.
    EXPECT_TRUE(VozAdoUtFlv::isSamiObject(e(u"o")));
    EXPECT_FALSE(VozAdoUtFlv::isSamiObject(e(u"p")));
    EXPECT_TRUE(VozAdoUtFlv::isSamiParam(e(u"f")));
    EXPECT_TRUE(VozAdoUtFlv::isSamiParam(e(u"s")));
    // x is inside the SAMI object, but autostart names neither the movie nor the caption file.
    EXPECT_FALSE(VozAdoUtFlv::isSamiParam(e(u"x")));
    EXPECT_FALSE(VozAdoUtFlv::isSamiParam(e(u"g")));  // not in a SAMI object
    // Each getter answers for its own PARAM only: getSamiFile for SAMIFileName, getSamiMovie for
    // FileName. Asking with the other one gives an empty string.
    EXPECT_EQ(VozAdoUtFlv::getSamiFile(e(u"s")), u"cap.smi");
    EXPECT_EQ(VozAdoUtFlv::getSamiFile(e(u"f")), u"");
    EXPECT_EQ(VozAdoUtFlv::getSamiMovie(e(u"f")), u"movie.wmv");
    EXPECT_EQ(VozAdoUtFlv::getSamiMovie(e(u"s")), u"");
    // g is a FileName with a value, yet its object has no captions, so no movie is reported.
    EXPECT_EQ(VozAdoUtFlv::getSamiMovie(e(u"g")), u"");
    EXPECT_FALSE(VozAdoUtFlv::isSamiObject(nullptr));
}

}  // namespace
