// Commands that make a new element out of one of the page's (a sub-list, the parts of a broken
// block or format, the next copy of a wrapper) leave every ID and every anchor NAME standing
// once, with the part that comes first.
#include "delete_fixture.h"

#include <functional>
#include <map>

using namespace deltest;

namespace {

// The IDs and anchor names that stand more than once in the page.
std::string repeatedNames(Document* doc) {
    std::map<std::string, int> seen;
    for (Node* n = doc->getDocumentElement(); n; n = n->nextInTree(nullptr)) {
        if (!n->isElement()) continue;
        auto* e = static_cast<Element*>(n);
        if (e->hasAttribute(u"id")) ++seen["id=" + u8(e->getAttribute(u"id"))];
        if (e->getElementID() == EID_A && e->hasAttribute(u"name")) ++seen["name=" + u8(e->getAttribute(u"name"))];
    }
    std::string out;
    for (const auto& [name, count] : seen)
        if (count > 1) out += name + " ";
    return out;
}

struct IdentityCase {
    const char* name;
    const char* markup;
    std::function<void(Document*, DomUtil&)> command;
    const char* body;  // the BODY's content afterwards
};

TEST(IdentityOfCopies, StandsOnceWithTheFirstPart) {
    const IdentityCase cases[] = {
        {"an indented item's new sub-list", "<ul id=\"menu\"><li>a</li><li>b</li></ul>",
         [](Document* doc, DomUtil& du) {
             caretAt(doc, "b");
             du.chgIndent(true, nullptr, 0);
         },
         "<ul id=\"menu\"><li>a<ul><li>b</li></ul></li></ul>"},
        {"an outdented item's later items keep their list's id", "<ul><li>a<ol id=\"in\"><li>b</li><li>c</li></ol></li></ul>",
         [](Document* doc, DomUtil& du) {
             caretAt(doc, "b");
             du.chgIndent(false, nullptr, 0);
         },
         "<ul><li>a</li><li>b<ol><li>c</li></ol></li></ul>"},
        {"Enter in a paragraph and the anchor in it", "<p id=\"p\"><a name=\"n\">abcd</a></p>",
         [](Document* doc, DomUtil& du) {
             caretAt(doc, "abcd", 2);
             du.EnterHandling(false, true, true);
         },
         "<p id=\"p\"><a name=\"n\">ab</a></p><p><a>cd</a></p>"},
        {"Enter in a description", "<dl><dd id=\"d\">one two</dd></dl>",
         [](Document* doc, DomUtil& du) {
             caretAt(doc, "one two", 3);
             du.EnterHandling(false, true, true);
         },
         "<dl><dd id=\"d\">one</dd><DT></DT><dd> two</dd></dl>"},
        {"bold taken off the middle of a bold with an id", "<p><b id=\"b\">abc</b></p>",
         [](Document* doc, DomUtil& du) {
             selectBetween(doc, "abc", 1, "abc", 2);
             du.deleteTagFromSelection(EID_B, true);
         },
         "<p><b id=\"b\">a</b>b<b>c</b></p>"},
        {"a larger part of a font with an id", "<p><font id=\"f\" size=\"2\">abc</font></p>",
         [](Document* doc, DomUtil& du) {
             selectBetween(doc, "abc", 1, "abc", 2);
             du.largerFont();
         },
         // The middle part, back at the base size, keeps no FONT of its own.
         "<p><font id=\"f\" size=\"2\">a</font>b<font size=\"2\">c</font></p>"},
        {"a named anchor wrapped around two paragraphs", "<p>one</p><p>two</p>",
         [](Document* doc, DomUtil& du) {
             selectBetween(doc, "one", 0, "two", 3);
             Element* anchor = du.createElementbyId(EID_A);
             anchor->setAttribute(u"name", u"top");
             if (!du.insertTag2Selection(anchor, true) && !anchor->getParentNode()) doc->deleteNodes(anchor);
         },
         "<p><A name=\"top\">one</A></p><p><A>two</A></p>"},
    };
    for (const IdentityCase& c : cases) {
        DocPtr doc = page(c.markup);
        DomUtil du(doc.get());
        c.command(doc.get(), du);
        EXPECT_EQ(u8(doc->getBODYElement()->getInnerSource()), c.body) << c.name;
        EXPECT_EQ(repeatedNames(doc.get()), "") << c.name;
    }
}

}  // namespace
