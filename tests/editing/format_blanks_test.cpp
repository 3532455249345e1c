// The blanks that lay out the markup between blocks (a line end between paragraphs or list
// items): indent, outdent, alignment, wrapping and the font commands pass them over, so they
// never become a block of their own, never carry a whole list into a quotation and never get
// a format of their own between the blocks.
#include "wrap_fixture.h"

using namespace wraptest;

namespace {

enum class Command { Indent, Outdent, Center, WrapH1, Bold, Larger, Smaller, Color };

struct BlankCase {
    const char* name;
    const char* markup;  // the BODY's content
    const char* first;   // the selection runs from the start of this text...
    const char* last;    // ...to the end of this one
    Command command;
    const char* expected;  // the BODY's content afterwards
};

void run(DomUtil& du, Command command) {
    Node* found = nullptr;
    switch (command) {
    case Command::Indent: du.chgIndent(true, nullptr, 0); break;
    case Command::Outdent: du.chgIndent(false, nullptr, 0); break;
    case Command::Center: du.chgAlign(DomUtil::ALIGN_CENTER, false, &found, true, nullptr, 0); break;
    case Command::WrapH1: du.insertTag2Selection(EID_H1, true); break;
    case Command::Bold: du.insertTag2Selection(EID_B, true); break;
    case Command::Larger: du.largerFont(); break;
    case Command::Smaller: du.smallerFont(); break;
    case Command::Color: {
        Element* model = du.createElementbyId(EID_FONT);
        model->setAttribute(u"COLOR", u"#ff0000");
        du.modifyFont(model, nullptr);
        du.getDocument()->deleteNodes(model);
        break;
    }
    }
}

TEST(BlanksBetweenBlocks, AreNoBlocksOfTheirOwn) {
    const BlankCase cases[] = {
        {"indent: paragraphs on lines of their own", "<p>one</p>\n<p>two</p>", "one", "two", Command::Indent,
         "<BLOCKQUOTE>one</BLOCKQUOTE>\n<BLOCKQUOTE>two</BLOCKQUOTE>"},
        {"indent: list items on lines of their own are nested, the list stays",
         "<ul>\n<li>a</li>\n<li>b</li>\n<li>c</li>\n</ul>", "b", "c", Command::Indent,
         "<ul>\n<li>a<ul><li>b</li><li>c</li></ul></li>\n\n\n</ul>"},
        {"outdent: quotations on lines of their own", "<blockquote>one</blockquote>\n<blockquote>two</blockquote>",
         "one", "two", Command::Outdent, "<P>one</P>\n<P>two</P>"},
        {"centring: each paragraph, no division around the blanks", "<p>one</p>\n<p>two</p>", "one", "two",
         Command::Center, "<p ALIGN=\"center\">one</p>\n<p ALIGN=\"center\">two</p>"},
        {"a heading wrap: each paragraph, no heading of blanks", "<p>one</p>\n<p>two</p>", "one", "two",
         Command::WrapH1, "<H1>one</H1>\n<H1>two</H1>"},
        {"bold: inside the paragraphs, not between them", "<p>one</p>\n<p>two</p>", "one", "two", Command::Bold,
         "<p><B>one</B></p>\n<p><B>two</B></p>"},
        {"larger: inside the blocks, not between them", "<p>one</p> <div>two</div>", "one", "two",
         Command::Larger,
         "<p><FONT SIZE=\"+1\">one</FONT></p> <div><FONT SIZE=\"+1\">two</FONT></div>"},
        {"smaller: the same over a line end", "<p>one</p>\n<div>two</div>", "one", "two", Command::Smaller,
         "<p><FONT SIZE=\"-1\">one</FONT></p>\n<div><FONT SIZE=\"-1\">two</FONT></div>"},
        {"colour: the same between list items", "<ul><li>one</li>\n<li>two</li></ul>", "one", "two",
         Command::Color, "<ul><li><FONT COLOR=\"#ff0000\">one</FONT></li>\n<li><FONT COLOR=\"#ff0000\">two</FONT></li></ul>"},
    };
    for (const BlankCase& c : cases) {
        DocPtr doc = page(c.markup);
        DomUtil du(doc.get());
        Text* last = textWith(doc.get(), c.last);
        ASSERT_NE(last, nullptr) << c.name;
        ASSERT_TRUE(selectAcross(doc.get(), c.first, 0, c.last, last->getLength())) << c.name;
        run(du, c.command);
        EXPECT_EQ(u8(doc->getBODYElement()->getInnerSource()), c.expected) << c.name;
    }
}

}  // namespace
