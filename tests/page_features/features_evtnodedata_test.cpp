// Element event data: loading the associations, statements, saving and the index contract.
#include "document/ZynEvtNodeData.h"

#include "platform/dom/DOMImpl.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/windows/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using zyntest::DocPtr;
using zyntest::parseDoc;
using zyntest::u8;

std::vector<std::string> toVector(const CStringArray& a) {
    // Plain strings make a failed comparison readable and let the expected lists be written in
    // place.
    std::vector<std::string> out;
    for (const CString& s : a) out.push_back(u8(s.str()));
    return out;
}

CStringArray toArray(const std::vector<std::string>& v) {
    CStringArray out;
    for (const std::string& s : v) out.Add(CString(zyntest::u16(s)));
    return out;
}

// The element belongs to the document, so the two are passed around together. The element, and
// event data loaded from it, can be used only while this document lives.
struct Loaded {
    DocPtr doc;
    Element* element = nullptr;
};

Loaded pageWith(const std::string& bodyMarkup, int kind) {
    Loaded l;
    l.doc = parseDoc("<html><head><title>t</title></head><body>" + bodyMarkup + "</body></html>");
    // The first element of that kind is taken, so the markup should hold the one under test first.
    l.element = zyntest::first(l.doc.get(), kind);
    return l;
}

TEST(EvtNodeDataStatements, SplitTable) {
    struct Case {
        const char* text;
        std::vector<std::string> statements;
    };
    // Leading blanks are cut, blanks before the semicolon stay, and a last piece without one gets
    // it, so "c()" becomes "c();". A blank behind the last semicolon is a piece of its own: "a();
    // " gives "a();" and ";". A quote that is never closed takes in the rest, and "f('open;" ends
    // as "f('open;;".
    const Case cases[] = {
        {"a();b(); c()", {"a();", "b();", "c();"}},
        {"a();b()", {"a();", "b();"}},
        {"  a() ;  b();", {"a() ;", "b();"}},
        {"", {}},
        {"a(); ", {"a();", ";"}},
        // A ";" inside a quoted string belongs to the statement.
        {"alert('a;b'); c();", {"alert('a;b');", "c();"}},
        {"f(\"x;y\");g()", {"f(\"x;y\");", "g();"}},
        {"f('it\\'s;');g();", {"f('it\\'s;');", "g();"}},
        {"f(\"'\"); g(';')", {"f(\"'\");", "g(';');"}},
        {"f('open;", {"f('open;;"}},
        // Template literals are quoted too, with the script of their ${...} parts.
        {"f(`x;y`); g();", {"f(`x;y`);", "g();"}},
        {"f(`a${b(';')}c;`); g()", {"f(`a${b(';')}c;`);", "g();"}},
        {"f(`a${`in;${x}`}b;`);g()", {"f(`a${`in;${x}`}b;`);", "g();"}},
        {"f(`${{a: 1}.a};`); g()", {"f(`${{a: 1}.a};`);", "g();"}},
        {"f(`\\`;`); g()", {"f(`\\`;`);", "g();"}},
        {"f(`line;\nnext`); g()", {"f(`line;\nnext`);", "g();"}},
        {"f(`open;", {"f(`open;;"}},
    };
    for (const Case& c : cases) {
        CStringArray out;
        // The leftover entry shows that the output array is emptied before it is filled, also for
        // the empty text, which gives no statements.
        out.Add(u"stale");
        CZynEvtNodeData::splitStatements(CString(zyntest::u16(c.text)), out);
        EXPECT_EQ(toVector(out), c.statements) << c.text;
    }
}

TEST(EvtNodeDataStatements, JoinPutsOneBlankAfterEachAndTrimsTheEnd) {
    EXPECT_EQ(u8(CZynEvtNodeData::joinStatements(toArray({"a();", "b();", "c();"})).str()),
              "a(); b(); c();");
    // Only the blanks at the very end are cut: the two behind b(); go, together with the one that
    // joining adds.
    EXPECT_EQ(u8(CZynEvtNodeData::joinStatements(toArray({"a();", "b();  "})).str()), "a(); b();");
    EXPECT_TRUE(CZynEvtNodeData::joinStatements(CStringArray()).IsEmpty());
}

TEST(EvtNodeDataStatements, QuotedSemicolonsSurviveSplitAndJoin) {
    for (const char* text : {"alert('a;b'); c();", "f(\"x;y\"); g('\\';');", "f(`x;y`); g();",
                             "f(`a${b(';')};`); g();"}) {
        CStringArray out;
        CZynEvtNodeData::splitStatements(CString(zyntest::u16(text)), out);
        EXPECT_EQ(out.GetSize(), 2) << text;
        // The texts come back unchanged because they already have the joined form, with one blank
        // between statements and a semicolon at the end. Splitting "a();b()" and joining it would
        // give "a(); b();".
        EXPECT_EQ(u8(CZynEvtNodeData::joinStatements(out).str()), text);
    }
}

TEST(EvtNodeDataStatements, ThroughAnAssociationSplitsAndJoinsBack) {
    Loaded l = pageWith("<a href=\"x\" onclick=\"a();b(); c()\">x</a>", EID_A);
    CZynEvtNodeData data;
    ASSERT_EQ(data.zynEvdCreateEvtData(l.doc.get(), l.element, nullptr), 1);
    ASSERT_EQ(data.zynEvdGetAssocDataCount(), 1);
    CStringArray statements;
    data.zynEvdGetAssocActionDataArray(0, statements);
    EXPECT_EQ(toVector(statements), (std::vector<std::string>{"a();", "b();", "c();"}));
    // Setting the unchanged list still alters the text: the missing blank and the last semicolon
    // are filled in. Only the association changes here; the element is written by a save.
    data.zynEvdSetAssocActionDataArray(0, statements);
    CString text;
    data.zynEvdGetAssocActionData(0, text);
    EXPECT_EQ(u8(text.str()), "a(); b(); c();");
}

TEST(EvtNodeDataLoad, WithoutDocumentTypeListsThePresentEventsInTableOrder) {
    // The markup has OnMouseOver first, but the list follows the event table, so OnClick with ID 2
    // comes before OnMouseOver with ID 6. The attributes are found in any case, the names come
    // from the table, and title is left out as it is no event.
    Loaded l = pageWith("<a href=\"x\" OnMouseOver=\"g()\" onclick=\"f()\" title=\"t\">x</a>", EID_A);
    CZynEvtNodeData data;
    ASSERT_EQ(data.zynEvdCreateEvtData(l.doc.get(), l.element, nullptr), 1);
    ASSERT_EQ(data.zynEvdGetAssocDataCount(), 2);
    CString name, action;
    EXPECT_EQ(data.zynEvdGetAssocEventID(0), 2u);
    data.zynEvdGetAssocEventName(0, name);
    data.zynEvdGetAssocActionData(0, action);
    EXPECT_EQ(u8(name.str()), "OnClick");
    EXPECT_EQ(u8(action.str()), "f()");
    EXPECT_EQ(data.zynEvdGetAssocEventID(1), 6u);
    data.zynEvdGetAssocEventName(1, name);
    EXPECT_EQ(u8(name.str()), "OnMouseOver");
    EXPECT_EQ(u8(data.zynEvdGetElementName().str()), "A");
    // This call takes an event ID, not an index into the list, so 2 is OnClick here although the
    // list has only the indices 0 and 1. An ID without a description gives 0.
    EXPECT_EQ(data.zynEvdGetEventDescResID(2), 1720u);
    EXPECT_EQ(data.zynEvdGetEventDescResID(18), 0u);
}

TEST(EvtNodeDataLoad, WithDocumentTypeListsEveryAllowedEventEmpty) {
    Loaded l = pageWith("<a href=\"x\">x</a>", EID_A);
    DocumentType* html = DOMImpl::getDocumentType(u"HTML");
    ASSERT_NE(html, nullptr);
    CZynEvtNodeData plain;
    plain.zynEvdCreateEvtData(l.doc.get(), l.element, nullptr);
    // The same link without a document type lists nothing, since it has no handler. What the next
    // load finds therefore comes from the document type alone.
    EXPECT_EQ(plain.zynEvdGetAssocDataCount(), 0);

    CZynEvtNodeData data;
    ASSERT_EQ(data.zynEvdCreateEvtData(l.doc.get(), l.element, html), 1);
    ASSERT_GT(data.zynEvdGetAssocDataCount(), 0);
    std::vector<unsigned> ids;
    for (int i = 0; i < data.zynEvdGetAssocDataCount(); ++i) {
        CString action;
        data.zynEvdGetAssocActionData(i, action);
        EXPECT_TRUE(action.IsEmpty());
        ids.push_back(data.zynEvdGetAssocEventID(i));
    }
    // The allowed events come in table order too. Sorted isn't the same as unique, so the count of
    // OnClick is checked on its own.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 2u), 1);  // OnClick
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0u), 0);  // no OnLoad on A
}

TEST(EvtNodeDataLoad, NullDocumentOrElementKeepsThePreviousList) {
    Loaded l = pageWith("<a href=\"x\" onclick=\"f()\">x</a>", EID_A);
    CZynEvtNodeData data;
    ASSERT_EQ(data.zynEvdCreateEvtData(l.doc.get(), l.element, nullptr), 1);
    // A failed load returns 0 before it touches the list or the element name. The caller must look
    // at the result, because the old associations are still there and would pass for those of the
    // new element.
    EXPECT_EQ(data.zynEvdCreateEvtData(nullptr, l.element, nullptr), 0);
    EXPECT_EQ(data.zynEvdCreateEvtData(l.doc.get(), nullptr, nullptr), 0);
    EXPECT_EQ(data.zynEvdGetAssocDataCount(), 1);
    EXPECT_EQ(u8(data.zynEvdGetElementName().str()), "A");

    // The constructor does the load itself. With no earlier list to keep, a failure leaves the
    // object empty.
    CZynEvtNodeDataEx empty(nullptr, l.element);
    EXPECT_EQ(empty.zynEvdGetAssocDataCount(), 0);
    EXPECT_TRUE(empty.zynEvdGetElementName().IsEmpty());
    CZynEvtNodeDataEx loaded(l.doc.get(), l.element);
    EXPECT_EQ(loaded.zynEvdGetAssocDataCount(), 1);
}

TEST(EvtNodeDataSave, WritesUpperCaseAttributesIncludingEmptyTexts) {
    Loaded l = pageWith("<p onclick=\"f()\">x</p>", EID_P);
    CZynEvtNodeData data;
    data.zynEvdCreateEvtData(l.doc.get(), l.element, nullptr);
    data.zynEvdSetAssocActionData(0, u"g();");
    data.zynEvdAddAssocData(8, u"OnMouseOut", u"h();");
    // An association with an empty text is saved as an empty attribute, not skipped and not
    // removed.
    data.zynEvdAddAssocData(9, u"OnFocus", CString());
    // The index -1 means all associations. An attribute that exists keeps its spelling and place,
    // so onclick stays in lower case; those that are new are added behind it in upper case.
    data.zynEvdSaveAssocData(-1);
    EXPECT_EQ(u8(l.element->getAttribute(u"onclick")), "g();");
    EXPECT_EQ(zyntest::source(l.element),
              "<p onclick=\"g();\" ONMOUSEOUT=\"h();\" ONFOCUS=\"\">x</p>");

    // One association at a time; an empty list writes nothing.
    data.zynEvdSetAssocActionData(1, u"k();");
    // Added associations go behind the loaded ones, so index 1 is OnMouseOut: onclick was loaded
    // as 0.
    data.zynEvdSaveAssocData(1);
    EXPECT_EQ(u8(l.element->getAttribute(u"ONMOUSEOUT")), "k();");
    CZynEvtNodeData none;
    none.zynEvdCreateEvtData(l.doc.get(), zyntest::first(l.doc.get(), EID_BODY), nullptr);
    // Saving all is valid for an empty list as well and writes nothing, while a single index would
    // be out of range.
    none.zynEvdSaveAssocData(-1);
    EXPECT_FALSE(zyntest::first(l.doc.get(), EID_BODY)->hasAttributes());
}

TEST(EvtNodeDataSave, WellFormedPagesGetLowerCaseAttributes) {
    DocPtr doc = parseDoc(
        "<?xml version=\"1.0\"?><!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head>"
        "<body><p>x</p></body></html>");
    Element* p = zyntest::first(doc.get(), EID_P);
    ASSERT_NE(p, nullptr);
    // The flag is set by hand, so the test depends on the document's setting and not on what the
    // parser makes of the XML declaration.
    doc->wellFormed(true);
    CZynEvtNodeData data;
    data.zynEvdCreateEvtData(doc.get(), p, nullptr);
    // The name is given in the table's spelling, and the saving step chooses the case: onclick
    // here, ONCLICK in a page that isn't well-formed.
    data.zynEvdAddAssocData(2, u"OnClick", u"f();");
    data.zynEvdSaveAssocData(0);
    EXPECT_EQ(zyntest::source(p), "<p onclick=\"f();\">x</p>");
}

TEST(EvtNodeDataSave, RemoveAndResetTouchOnlyTheElement) {
    Loaded l = pageWith("<p onclick=\"f()\" onblur=\"\" onfocus=\"g()\">x</p>", EID_P);
    CZynEvtNodeData data;
    data.zynEvdCreateEvtData(l.doc.get(), l.element, nullptr);
    ASSERT_EQ(data.zynEvdGetAssocDataCount(), 3);  // OnClick, OnFocus, OnBlur
    // The reset goes through the list and removes the attributes of those associations that have a
    // text. The list itself stays, so indices taken before are still good afterwards.
    data.zynEvdResetDocAssocData();
    EXPECT_FALSE(l.element->hasAttribute(u"onclick"));
    EXPECT_FALSE(l.element->hasAttribute(u"onfocus"));
    EXPECT_TRUE(l.element->hasAttribute(u"onblur"));  // empty text: left alone
    EXPECT_EQ(data.zynEvdGetAssocDataCount(), 3);

    // Removing by index takes the attribute away even when its text is empty, which the reset
    // above does not do. The entry stays in the list, so a later save would write the attribute
    // again.
    data.zynEvdRemoveAssocAttr(2);  // OnBlur
    EXPECT_FALSE(l.element->hasAttributes());
    EXPECT_EQ(data.zynEvdGetAssocDataCount(), 3);

    // Destroying keeps the element: saving again after re-adding writes to it.
    data.zynEvdDestroyEvtData();
    EXPECT_EQ(data.zynEvdGetAssocDataCount(), 0);
    // The element is still known, but the list starts afresh, so this association gets index 0.
    data.zynEvdAddAssocData(2, u"OnClick", u"x();");
    data.zynEvdSaveAssocData(0);
    EXPECT_EQ(u8(l.element->getAttribute(u"ONCLICK")), "x();");
}

TEST(EvtNodeDataSave, AnElementDeletedFromThePageIsWrittenHarmlessly) {
    Loaded l = pageWith("<p onclick=\"f()\">x</p>", EID_P);
    CZynEvtNodeData data;
    data.zynEvdCreateEvtData(l.doc.get(), l.element, nullptr);
    // The event data still refers to the element after it has left the page. Writing, resetting
    // and removing must all go on working with it, and none of them may bring it back into the
    // document.
    l.doc->deleteNodes(l.element);
    data.zynEvdSaveAssocData(-1);
    data.zynEvdResetDocAssocData();
    data.zynEvdRemoveAssocAttr(0);
    EXPECT_EQ(u8(data.zynEvdGetElementName().str()), "P");
    EXPECT_EQ(zyntest::first(l.doc.get(), EID_P), nullptr);
}

TEST(EvtNodeDataIndex, OutOfRangeThrowsInvalidArgumentAndChangesNothing) {
    Loaded l = pageWith("<p onclick=\"f()\">x</p>", EID_P);
    CZynEvtNodeData data;
    data.zynEvdCreateEvtData(l.doc.get(), l.element, nullptr);
    // The outputs start with a known content, so a call that clears or fills them before it checks
    // the index is found out.
    CString text = u"keep";
    CStringArray list;
    list.Add(u"keep");
    // The lambdas capture by reference, so they all work on the same text, list and data that are
    // checked after each call. With one association only index 0 is valid. For saving, -1 stands
    // for all, which makes -2 the first wrong value below zero.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"GetAssocEventID(-1)", [&] { data.zynEvdGetAssocEventID(-1); }},
        {"GetAssocEventName(1)", [&] { data.zynEvdGetAssocEventName(1, text); }},
        {"GetAssocActionData(7)", [&] { data.zynEvdGetAssocActionData(7, text); }},
        {"SetAssocActionData(1)", [&] { data.zynEvdSetAssocActionData(1, u"x"); }},
        {"GetAssocActionDataArray(1)", [&] { data.zynEvdGetAssocActionDataArray(1, list); }},
        {"SetAssocActionDataArray(-1)", [&] { data.zynEvdSetAssocActionDataArray(-1, list); }},
        {"SaveAssocData(-2)", [&] { data.zynEvdSaveAssocData(-2); }},
        {"SaveAssocData(1)", [&] { data.zynEvdSaveAssocData(1); }},
        {"RemoveAssocAttr(1)", [&] { data.zynEvdRemoveAssocAttr(1); }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_THROW(call(), CInvalidArgException) << name;
        // Everything is compared after each call, not once at the end, so that the message names
        // the call that changed something.
        EXPECT_EQ(u8(text.str()), "keep") << name;
        EXPECT_EQ(list.GetSize(), 1) << name;
        EXPECT_EQ(zyntest::source(l.element), "<p onclick=\"f()\">x</p>") << name;
    }
    EXPECT_TRUE(data.zynEvdIsValidIndex(0));
    EXPECT_FALSE(data.zynEvdIsValidIndex(1));
    // The check follows the list alone: -1 is no valid index, although saving accepts it in the
    // sense of all.
    EXPECT_FALSE(data.zynEvdIsValidIndex(-1));
}

}  // namespace
