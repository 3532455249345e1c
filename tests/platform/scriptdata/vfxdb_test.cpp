// The database of visual effects: the shipped file, the checked formats, and statements that
// the script data reads back as they were written.
#include "platform/scriptdata/CZynScrVfxDbData.h"

#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/scriptdata/CZynScrSvsData.h"
#include "platform/scriptdata/ScriptDir.h"
#include "platform/windows/ProcessState.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zyntest;

namespace {

// Takes the database from the source tree, so the tests check the very file that ships and not a
// copy of it.
CString shipped() {
    return CString::fromUtf8((sourceDir() / "platform/scriptdata/data/zyn_vfx.xml").string());
}

}  // namespace

TEST(VfxDbData, TheShippedDatabaseWritesThePageFormTheScriptDataReads) {
    CZynScrVfxDbData db;
    ASSERT_TRUE(db.zynSvdCreateDbData(shipped()));
    ASSERT_GE(db.zynSvdGetEffectCount(), 2);
    // Effect "0" is no effect: pattern "0" visible, "1" hidden.
    EXPECT_EQ(db.zynSvdFindEffect(u"0"), 0);
    EXPECT_EQ(db.zynSvdGetEffectPatternID(0, 0).toUtf8(), "0");
    EXPECT_EQ(db.zynSvdGetEffectPatternID(0, 1).toUtf8(), "1");
    int fade = db.zynSvdFindEffect(u"1");
    // fade is an index into the effects, not the ID that was searched for. The calls below need it
    // to be a valid one.
    ASSERT_GE(fade, 0);
    EXPECT_EQ(db.zynSvdGetEffectEntryName(fade).toUtf8(), "ZynVfxFade");
    EXPECT_EQ(db.zynSvdGetEffectPatternInfoCount(fade), 2);
    // An index out of range reads as empty or 0, above the last effect as well as below the first.
    EXPECT_TRUE(db.zynSvdGetEffectName(99).IsEmpty());
    EXPECT_EQ(db.zynSvdGetEffectPatternInfoCount(-1), 0);

    // Exactly the statement the script data writes and reads, and the texts it writes without
    // a database file: a page's effects come out the same with and without one.
    const CZynScrVfxDbData& builtIn = CZynScrVfxDbData::builtIn();
    // The built-in object knows no effects. It only supplies the formats and the script code.
    EXPECT_EQ(builtIn.zynSvdGetEffectCount(), 0);
    // Addresses are compared, because the point is which object is chosen: the database if it is
    // open, the built-in one for null.
    EXPECT_EQ(&CZynScrVfxDbData::textsOf(nullptr), &builtIn);
    EXPECT_EQ(&CZynScrVfxDbData::textsOf(&db), &db);
    // The arguments are layer ID, entry name, effect parameter, first delay, next delay and loop.
    // The reader expects them back in this order.
    CString params = db.zynSvdFormatParams(u"Layer1", u"ZynVfxFade", u"1203", 0, 1000, 0);
    EXPECT_EQ(params, builtIn.zynSvdFormatParams(u"Layer1", u"ZynVfxFade", u"1203", 0, 1000, 0));
    EXPECT_EQ(params.toUtf8(), "'Layer1', 'ZynVfxFade', '1203', 0, 1000, 0");
    EXPECT_EQ(db.zynSvdFormatHandler(params), builtIn.zynSvdFormatHandler(params));
    EXPECT_EQ(db.zynSvdFormatHandler(params).toUtf8(), "zynVfxStart(" + params.toUtf8() + ");");
    EXPECT_EQ(db.zynSvdGetScriptCode(), builtIn.zynSvdGetScriptCode());

    // Without a file nothing opens, and the built-in texts stand in.
    EXPECT_FALSE(db.zynSvdCreateDbData(u"/nonexistent/zyn_vfx.xml"));
    // The failed open above also dropped the database loaded earlier, so db no longer counts as
    // open and the choice falls back to the built-in texts.
    EXPECT_EQ(&CZynScrVfxDbData::textsOf(&db), &builtIn);

    EXPECT_EQ(db.zynSvdGetEffectCount(), 0);
}

TEST(VfxDbData, ReadsFromTheScriptFolder) {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "zyn_vfxdb_root";
    std::filesystem::create_directories(root / "folder39");
    // Overwriting is allowed because the folder has a fixed name, and a run that broke off may
    // have left its copy there.
    std::filesystem::copy_file(shipped().toUtf8(), root / "folder39" / "zyn_vfx.xml",
                               std::filesystem::copy_options::overwrite_existing);
    CVykCommon::setProductRoot(CString::fromUtf8(root.string()));
    CZynScrVfxDbData db;
    // Without a path the file is looked for in the script folder, which is folder39 below the
    // product root.
    EXPECT_TRUE(db.zynSvdCreateDbData());
    EXPECT_EQ(zynscript::getScriptDir().toUtf8(), (root / "folder39").string() + "/");
    // The product root was set through a static call and would outlast this test, so the state is
    // reset before the folder goes.
    ZynProcessState::resetAll();
    std::filesystem::remove_all(root);
}

// The parameter format must take three strings, two unsigned numbers and one signed number in this
// order, and the handler format one string. The formats come from a file while the arguments are
// fixed in code, so a mismatch would make printf-style formatting read the wrong arguments. A
// doubled percent sign takes no argument and is allowed.
TEST(VfxDbData, FormatsWhosePlaceholdersDoNotMatchAreRefused) {
    struct Case {
        const char* name;
        const char* param;
        const char* handler;
        bool opens;
    } cases[] = {
        {"the shipped forms", "'%s', '%s', '%s', %u, %u, %d", "zynVfxStart(%s);", true},
        {"a percent sign written twice", "'%s', '%s', '%s', %u, %u, %d /* 100%% */", "f(%s);", true},
        {"one string too few", "'%s', '%s', %u, %u, %d", "f(%s);", false},
        {"a number where a string goes", "%d, '%s', '%s', %u, %u, %d", "f(%s);", false},
        {"a width", "'%10s', '%s', '%s', %u, %u, %d", "f(%s);", false},
        {"a pointer", "'%s', '%s', '%s', %u, %u, %n", "f(%s);", false},
        {"a handler of two", "'%s', '%s', '%s', %u, %u, %d", "f(%s, %s);", false},
        {"a trailing percent", "'%s', '%s', '%s', %u, %u, %d", "f(%s);%", false},
    };
    std::filesystem::path file = std::filesystem::temp_directory_path() / "zyn_vfxdb_case.xml";
    for (const Case& c : cases) {
        {
            // The inner block closes the stream, so the text is on disk before the database reads
            // it.
            std::ofstream out(file);
            out << "<vfxdb><script><paramFormat>" << c.param << "</paramFormat><eventHandler>" << c.handler
                << "</eventHandler><code>x</code></script><effect id=\"0\" name=\"n\"><pattern id=\"0\" "
                   "action=\"0\">v</pattern></effect></vfxdb>";
        }
        CZynScrVfxDbData db;
        EXPECT_EQ(db.zynSvdCreateDbData(CString::fromUtf8(file.string())), c.opens) << c.name;
        // The effect element is the same valid one in each case, so a count of 0 shows that a
        // refused format rejects the whole file.
        EXPECT_EQ(db.zynSvdGetEffectCount(), c.opens ? 1 : 0) << c.name;
    }
    std::filesystem::remove(file);
}

TEST(VfxDbData, IdsWithQuotesStayInsideTheirLiteralAndReadBack) {
    CZynScrVfxDbData db;
    ASSERT_TRUE(db.zynSvdCreateDbData(shipped()));
    // The first quote could end the literal early and let the rest run as script. The backslash at
    // the end could escape the closing quote.
    const char16_t* id = u"a'); alert(1); ('\\";
    CString params = db.zynSvdFormatParams(id, u"ZynVfxFade", u"1203", 5, 10, 1);
    CString handler = db.zynSvdFormatHandler(params);
    DocPtr doc = parseDoc("<html><head><title>t</title></head><body><p>x</p></body></html>");
    // The value is set through the DOM and not parsed from HTML, so only the JavaScript quoting is
    // under test.
    doc->getBODYElement()->setAttribute(u"onload", handler.str());
    CZynScrSvsData data(doc.get());
    ASSERT_EQ(data.zynSsdCreateSvsData(), 1);
    // Six arguments make one effect. A literal that ended too soon would not give one effect with
    // the full ID.
    ASSERT_EQ(data.zynSsdGetSvsVfxDataCount(), 1);
    EXPECT_EQ(data.zynSsdGetSvsVfxLayerID(0), CString(id));
    EXPECT_EQ(data.zynSsdGetSvsVfx1stDelayTime(0), 5u);
    EXPECT_EQ(data.zynSsdGetSvsVfxLoop(0), 1);
}
