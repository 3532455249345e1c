// Event handlers as statement lists, and the SCORM API script of e-learning pages.
#include "platform/scriptdata/CZynEnumObj.h"
#include "platform/scriptdata/CZynScrCodeDataElbBase.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zyntest::DocPtr;
using zyntest::parseDoc;
using zyntest::u8;

// Splits handler text into statements, edits event handlers of the BODY element as such lists, and
// places and removes the core script in a page's HEAD. Handlers make a round trip: attribute text
// is split into an array, changed there, and joined again when written. The tests read the result
// back from the document, as attributes or as source. Null documents and empty input are tried
// next to the normal cases.
std::vector<std::string> split(const std::string& text) {
    CStringArray out;
    // The old entry must not survive, so the expected lists also prove that the output array is
    // cleared first.
    out.Add(u"stale");
    CZynEnumObj::splitStatements(zyntest::u16(text), out);
    std::vector<std::string> v;
    for (const CString& s : out) v.push_back(u8(s.str()));
    return v;
}

TEST(EnumObjStatements, SplitsAtSemicolonsOutsideStringsCommentsAndBrackets) {
    using V = std::vector<std::string>;
    // The last statement gets the semicolon it lacked.
    EXPECT_EQ(split("a(); b()"), (V{"a();", "b();"}));
    // White space around statements is trimmed and empty ones are dropped.
    EXPECT_EQ(split("  a() ;; b('x;y'); "), (V{"a();", "b('x;y');"}));
    EXPECT_EQ(split("f(\"a\\\";b\"); g()"), (V{"f(\"a\\\";b\");", "g();"}));
    // A closing brace does not end a statement, so the block and the call after it stay together.
    EXPECT_EQ(split("if (x) { a(); b(); } c();"), (V{"if (x) { a(); b(); } c();"}));
    EXPECT_EQ(split("for (i = 0; i < 2; i++) f(i)"), (V{"for (i = 0; i < 2; i++) f(i);"}));
    // The line comment runs to the end of the text, so its semicolon splits nothing; one is still
    // appended.
    EXPECT_EQ(split("a(); /* x; y */ b(); // c; d"), (V{"a();", "/* x; y */ b();", "// c; d;"}));
    EXPECT_EQ(split("'unclosed; x"), (V{"'unclosed; x;"}));
    // Inside a template string a ${ } part may hold another template string, and neither one's
    // semicolons split. The next case has a quoted brace, which must not close the part early.
    EXPECT_EQ(split("f(`a;${g(`b;`)};c`); h()"), (V{"f(`a;${g(`b;`)};c`);", "h();"}));
    EXPECT_EQ(split("f(`a${'}'};b`); h()"), (V{"f(`a${'}'};b`);", "h();"}));
    EXPECT_EQ(split(""), V{});
    EXPECT_EQ(split(" ; ;"), V{});
}

TEST(EnumObjHandlers, BodyHandlerReadWrittenAndRemoved) {
    DocPtr doc = parseDoc("<html><head></head><body onload=\"a();b()\"><p>x</p></body></html>");
    CZynEnumObj events(doc.get());
    CStringArray statements;
    ASSERT_TRUE(events.getBodyEventData(u"OnLoad", statements));
    ASSERT_EQ(statements.GetSize(), 2);
    statements.InsertAt(0, CString(u"z();"));
    ASSERT_TRUE(events.setBodyEventData(u"OnLoad", statements));
    // The statements are joined with one space, although the original text had none between them.
    EXPECT_EQ(u8(doc->getBODYElement()->getAttribute(u"onload")), "z(); a(); b();");
    EXPECT_TRUE(events.setBodyEventData(u"OnUnload", statements));
    EXPECT_NE(zyntest::source(doc->getBODYElement()).find("ONUNLOAD=\"z(); a(); b();\""),
              std::string::npos);
    // Writing an empty list takes the attribute away instead of leaving an empty one.
    EXPECT_TRUE(events.setBodyEventData(u"OnUnload", CStringArray()));
    EXPECT_FALSE(doc->getBODYElement()->hasAttribute(u"onunload"));
    EXPECT_TRUE(events.removeBodyEventData(u"OnLoad"));
    // ONLOAD was the last attribute left, so BODY has none now.
    EXPECT_FALSE(doc->getBODYElement()->hasAttributes());

    // The array still holds three statements from above; a failed read has to empty it.
    EXPECT_FALSE(CZynEnumObj(nullptr).getBodyEventData(u"OnLoad", statements));
    EXPECT_TRUE(statements.IsEmpty());
    EXPECT_FALSE(CZynEnumObj(nullptr).setBodyEventData(u"OnLoad", statements));
    EXPECT_FALSE(events.setEventActionData(nullptr, u"OnClick", statements));
}

TEST(ElbCoreScript, InsertedFoundAndDeleted) {
    DocPtr doc = parseDoc("<html><head><script src=\"a.js\"></script></head><body></body></html>");
    CZynScrCodeDataElbBase core(doc.get());
    EXPECT_EQ(core.getCoreScriptPosition(), -1);
    ASSERT_TRUE(core.insertElbScriptCore(u"file:///opt/zyn/zynelapi.js"));
    // The position counts the page's scripts from 0, and a.js keeps the first place.
    EXPECT_EQ(core.getCoreScriptPosition(), 1);
    Element* script = static_cast<Element*>(doc->getFamilyElementsByID(EID_SCRIPT).item(1));
    EXPECT_EQ(zyntest::source(script),
              "<SCRIPT TYPE=\"text/javascript\" SRC=\"file:///opt/zyn/zynelapi.js\"></SCRIPT>");
    EXPECT_EQ(script->getParentNode(), doc->getHEADElement());
    core.deleteElbScriptCore();
    EXPECT_EQ(core.getCoreScriptPosition(), -1);
    // Deleting takes out the core script only; a.js is still there.
    EXPECT_EQ(doc->getFamilyElementsByID(EID_SCRIPT).getLength(), 1);

    EXPECT_FALSE(core.insertElbScriptCore(CString()));
    EXPECT_FALSE(CZynScrCodeDataElbBase(nullptr).insertElbScriptCore(u"x/zynelapi.js"));
    EXPECT_EQ(CZynScrCodeDataElbBase(nullptr).getCoreScriptPosition(), -1);
}

}  // namespace
