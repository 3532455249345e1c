// Editing commands on written cases: a page with its selection marked in the markup, one
// command (or a few), the BODY's shape expected. Every case also checks what the fuzzer of
// the editing commands checks: formatting, alignment and indent keep the page's text, undo
// gives the page's source back byte for byte and redo gives the edited page again.
//
// Marks: "[" and "]" are the selection's ends inside a text ("[]" is the caret), "{" and "}"
// its ends between nodes (a position in the parent, as select-all makes).
#include "editing/DomUtil.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using zyntest::DocPtr;
using zyntest::u16;
using zyntest::u8;

namespace {

constexpr const char* kStartMark = "zyn-start";
constexpr const char* kEndMark = "zyn-end";

struct Place {
    Node* node = nullptr;
    int offset = 0;
};

// The page with the marks taken out, and where they stood. "{" and "}" are read as comments
// so that the parser keeps them where they are written; "[" and "]" stay in their texts.
DocPtr pageWithMarks(std::string markup, Place& start, Place& end, bool& caret) {
    std::string written;
    for (char c : markup) {
        if (c == '{') written += std::string("<!--") + kStartMark + "-->";
        else if (c == '}') written += std::string("<!--") + kEndMark + "-->";
        else written += c;
    }
    DocPtr doc = zyntest::parseDoc("<html><head><title>t</title></head><body>" + written + "</body></html>");
    caret = false;
    std::vector<Node*> marks;
    Element* body = doc->getBODYElement();
    for (Node* n = body; n; n = n->nextInTree(body)) {
        if (n->getNodeType() == Node::COMMENT_NODE) {
            const std::u16string data = static_cast<CharacterData*>(n)->data();
            if (data == u16(kStartMark)) start = {n->getParentNode(), n->getChildIndex()};
            else if (data == u16(kEndMark)) end = {n->getParentNode(), n->getChildIndex()};
            else continue;
            marks.push_back(n);
        } else if (n->isText()) {
            Text* t = static_cast<Text*>(n);
            for (size_t at; (at = t->data().find_first_of(u"[]")) != std::u16string::npos;) {
                const bool isStart = t->data()[at] == u'[';
                t->deleteData(int(at), 1);
                (isStart ? start : end) = {t, int(at)};
            }
        }
    }
    // Taking a comment out moves the positions after it in the same parent.
    for (Node* mark : marks) {
        for (Place* p : {&start, &end})
            if (p->node == mark->getParentNode() && p->offset > mark->getChildIndex()) --p->offset;
        doc->deleteNodes(mark);
    }
    caret = start.node == end.node && start.offset == end.offset;
    doc->clearUndo();
    return doc;
}

std::u16string allTexts(Document* doc) {
    std::u16string out;
    for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc))
        if (n->isText()) out += static_cast<Text*>(n)->data();
    return out;
}

using Command = std::function<bool(DomUtil&)>;

struct Case {
    const char* name;
    const char* markup;
    Command command;
    const char* expected;  // the BODY's shape
    bool keepsText;        // formatting, alignment and indent
    int presses = 1;
};

Command bold = [](DomUtil& du) { return du.insertTag2Selection(EID_B, true) != nullptr; };
Command unbold = [](DomUtil& du) { du.deleteTagFromSelection(EID_B, true); return true; };
Command unitalic = [](DomUtil& du) { du.deleteTagFromSelection(EID_I, true); return true; };
Command indent = [](DomUtil& du) { return du.chgIndent(true, nullptr, 0); };
Command outdent = [](DomUtil& du) { return du.chgIndent(false, nullptr, 0); };
Command backspace = [](DomUtil& du) { return du.deleteByKey(true, false); };
Command deleteKey = [](DomUtil& du) { return du.deleteByKey(false, false); };
Command center = [](DomUtil& du) {
    Node* found = nullptr;
    return du.chgAlign(DomUtil::ALIGN_CENTER, true, &found, true, nullptr, 0);
};

void run(const Case& c) {
    SCOPED_TRACE(c.name);
    Place start, end;
    bool caret = false;
    DocPtr doc = pageWithMarks(c.markup, start, end, caret);
    ASSERT_NE(start.node, nullptr);
    ASSERT_NE(end.node, nullptr);
    if (caret) {
        ASSERT_TRUE(doc->setLayoutCursor(start.node, start.offset));
    } else {
        ASSERT_TRUE(doc->select(start.node, start.offset, end.node, end.offset, false));
    }

    const std::u16string original = doc->getSource();
    const std::u16string texts = allTexts(doc.get());
    DomUtil du(doc.get());
    for (int i = 0; i < c.presses; ++i) {
        c.command(du);
        doc->closeUndoStep();
    }
    EXPECT_EQ(zyntest::shape(doc->getBODYElement()), c.expected);
    if (c.keepsText) {
        EXPECT_EQ(u8(allTexts(doc.get())), u8(texts));
    }

    const std::u16string edited = doc->getSource();
    const int steps = doc->getUndoStepCount();
    while (doc->canUndo()) doc->undo();
    EXPECT_EQ(u8(doc->getSource()), u8(original)) << "undo";
    for (int i = 0; i < steps && doc->canRedo(); ++i) doc->redo();
    EXPECT_EQ(u8(doc->getSource()), u8(edited)) << "redo";
}

const Case kCases[] = {
    // An outdented item comes out between the text before its sublist and the text after it.
    {"outdent nested OL item", "<ol><li>foo<ol><li>[bar]</li></ol>baz</li></ol>", outdent,
     "OL(LI(\"foo\") LI(\"bar\") LI(\"baz\"))", true},
    {"outdent nested UL item", "<ul><li>foo<ul><li>[bar]</li></ul>baz</li></ul>", outdent,
     "UL(LI(\"foo\") LI(\"bar\") LI(\"baz\"))", true},
    {"outdent nested item at the caret", "<ol><li>foo<ol><li>b[]ar</li></ol>baz</li></ol>", outdent,
     "OL(LI(\"foo\") LI(\"bar\") LI(\"baz\"))", true},

    // One press takes the format off everything selected, also from a start between nodes.
    {"unbold select-all shape", "{<p><b>foo</b></p><p><b>bar</b></p>}", unbold, "P(\"foo\") P(\"bar\")", true},
    {"unitalic select-all shape", "{<p><i>foo</i></p><p><i>bar</i></p>}", unitalic, "P(\"foo\") P(\"bar\")", true},
    {"unbold whole row", "<table><tr>{<td><b>a</b></td><td><b>b</b></td>}</tr></table>", unbold,
     "TABLE(TBODY~(TR(TD(\"a\") TD(\"b\"))))", true},
    {"unbold whole body", "<table>{<tr><td><b>a</b></td><td><b>b</b></td></tr>}</table>", unbold,
     "TABLE(TBODY~(TR(TD(\"a\") TD(\"b\"))))", true},
    {"unbold whole table", "{<table><tr><td><b>a</b></td><td><b>b</b></td></tr></table>}", unbold,
     "TABLE(TBODY~(TR(TD(\"a\") TD(\"b\"))))", true},
    {"bold then unbold from a start before the block", "{<h3>foobar]baz</h3>",
     [](DomUtil& du) { return bold(du) && (unbold(du), true); }, "H3(\"foobar\" \"baz\")", true},

    // The format on a selection that is one element goes on once; a second press is no-op.
    {"bold twice on one paragraph", "foo{<p>bar</p>}baz", bold, "\"foo\" P(B(\"bar\")) \"baz\"", true, 2},
    {"bold three times on one paragraph", "foo{<p>bar</p>}baz", bold, "\"foo\" P(B(\"bar\")) \"baz\"", true, 3},

    // Indent takes every paragraph the selection touches.
    {"indent two paragraphs", "<div><p>[foo</p><p>bar]</p></div>", indent,
     "DIV(BLOCKQUOTE(\"foo\") BLOCKQUOTE(\"bar\"))", true},
    {"indent two of three paragraphs", "<div><p>fo[o</p><p>b]ar</p><p>extra</p></div>", indent,
     "DIV(BLOCKQUOTE(\"foo\") BLOCKQUOTE(\"bar\") P(\"extra\"))", true},

    // Blocks join over a comment between them as over white space.
    {"backspace over a comment", "<div>foo</div><!-- comment --><div>[]bar</div>", backspace,
     "DIV(\"foo\" \"bar\") #c", false},
    {"delete over a comment", "<div>foo[]</div><!-- comment --><div>bar</div>", deleteKey,
     "DIV(\"foo\" \"bar\") #c", false},

    // Text beside a CENTER is centred.
    {"centre text before a CENTER", "[foo]<center>bar</center><p>extra</p>", center,
     "CENTER(\"foo\") CENTER(\"bar\") P(\"extra\")", true},
    {"centre text between CENTERs", "<center>foo</center>[bar]<center>baz</center>", center,
     "CENTER(\"foo\") CENTER(\"bar\") CENTER(\"baz\")", true},
};

TEST(EditCases, WrittenCases) {
    for (const Case& c : kCases) run(c);
}

// The format-state query answers "on" when every selected text lies inside the format,
// also when the selection is one element selected whole.
TEST(EditCases, FormatStateOfOneElement) {
    const struct {
        const char* markup;
        bool on;
    } cases[] = {
        {"foo{<p><b>bar</b></p>}baz", true},
        {"foo{<p><b>b</b><b>ar</b></p>}baz", true},
        {"foo{<p>bar</p>}baz", false},
        {"foo{<p><b>b</b>ar</p>}baz", false},
        {"{<table><tr><td><b>a</b></td><td><b>b</b></td></tr></table>}", true},
    };
    for (const auto& c : cases) {
        Place start, end;
        bool caret = false;
        DocPtr doc = pageWithMarks(c.markup, start, end, caret);
        ASSERT_TRUE(doc->select(start.node, start.offset, end.node, end.offset, false)) << c.markup;
        DomUtil du(doc.get());
        EXPECT_EQ(du.canInsertElementToSelection(EID_B), c.on) << c.markup;
    }
}

}  // namespace
