#include "DomTestUtil.h"

#include "platform/dom/ElementTable.h"
#include "platform/dom/NodeArena.h"
#include "platform/dom/ProcessingInstruction.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace zyntest;

namespace {
// A page with recording on and a clean log.
DocPtr editable(const char* page) {
    DocPtr doc = parseDoc(page);
    doc->clearUndo();
    return doc;
}

// A DIV with a P of text and a BR, recording, and its parts.
struct DivPage {
    const char* page = "<div id=d class=x><p>hello</p><br></div>";
    DocPtr doc = editable(page);
    Element* div = first(doc.get(), EID_DIV);
    Element* p = first(div, EID_P);
    Text* t = static_cast<Text*>(p->getFirstChild());
};
}  // namespace

TEST(Undo, EveryKindOfChangeGoesBackAndForth) {
    DivPage f;
    auto& [page, doc, div, p, t] = f;
    std::string before = source(doc.get());

    t->insert(5, u" world");
    p->setAttribute(u"align", u"center");
    div->removeAttribute(u"class");
    Element* span = doc->createDefElement(EID_SPAN);
    div->insertBefore(span, p);
    span->appendChild(doc->createTextNode(u"new"));
    doc->deleteNodes(div->getLastChild());  // the BR
    p->omitTag();
    doc->closeUndoStep();
    std::string after = source(doc.get());
    EXPECT_EQ(after, "<div id=d><SPAN>new</SPAN>hello world</div>");

    EXPECT_TRUE(doc->canUndo());
    EXPECT_TRUE(doc->undo());
    EXPECT_EQ(source(doc.get()), before);
    EXPECT_TRUE(doc->canRedo());
    EXPECT_TRUE(doc->redo());
    EXPECT_EQ(source(doc.get()), after);
    EXPECT_TRUE(doc->undo());
    EXPECT_EQ(source(doc.get()), page);  // kept source comes back too
    EXPECT_FALSE(doc->undo());
}

TEST(Undo, LookBeforeTheOpenStepSeesThePageAsItWasAndLeavesItChanged) {
    DivPage f;
    auto& [page, doc, div, p, t] = f;
    t->insert(5, u" world");
    div->removeAttribute(u"class");
    Element* span = doc->createDefElement(EID_SPAN);
    div->insertBefore(span, p);
    span->appendChild(doc->createTextNode(u"new"));
    const std::string after = source(doc.get());

    std::vector<Node*> changed;
    doc->getOpenStepNodes(changed);
    // The text, the DIV (attribute and child), the SPAN (child): nothing outside the DIV.
    ASSERT_FALSE(changed.empty());
    for (Node* n : changed) EXPECT_TRUE(n == div || div->isAncestorOf(n)) << n->getNodeName().size();

    std::string seen;
    Document* document = doc.get();  // a lambda of clang before 16 captures no structured binding
    doc->lookBeforeOpenStep([&] { seen = source(document); });
    EXPECT_EQ(seen, page);
    EXPECT_EQ(source(doc.get()), after);
    // The step is still open and whole: it is undone and redone as one.
    doc->closeUndoStep();
    EXPECT_EQ(doc->getUndoStepCount(), 1);
    EXPECT_TRUE(doc->undo());
    EXPECT_EQ(source(doc.get()), page);
    EXPECT_TRUE(doc->redo());
    EXPECT_EQ(source(doc.get()), after);

    // A look that throws still leaves the page changed.
    t->insert(0, u"x");
    EXPECT_THROW(doc->lookBeforeOpenStep([] { throw std::runtime_error("look"); }), std::runtime_error);
    EXPECT_EQ(source(doc.get()), "<div id=d><SPAN>new</SPAN><p>xhello world</p><br></div>");
}

TEST(Undo, StepsAreUndoneOneAtATime) {
    DocPtr doc = editable("<p>a</p>");
    auto* t = static_cast<Text*>(first(doc.get(), EID_P)->getFirstChild());
    t->insert(1, u"b");
    doc->closeUndoStep();
    t->insert(2, u"c");
    doc->closeUndoStep();
    EXPECT_EQ(doc->getUndoStepCount(), 2);
    doc->undo();
    EXPECT_EQ(t->getData(), u"ab");
    doc->undo();
    EXPECT_EQ(t->getData(), u"a");
    doc->redo();
    EXPECT_EQ(t->getData(), u"ab");
    t->insert(0, u"x");  // a new change drops what could be redone
    EXPECT_FALSE(doc->canRedo());
}

TEST(Undo, ChangesWithRecordingOffMakeNoStep) {
    DocPtr doc = editable("<p>a</p>");
    Element* p = first(doc.get(), EID_P);
    doc->enableRecord(false);
    doc->enableRecord(false);  // nested
    p->setAttribute(u"id", u"x");
    doc->enableRecord(true);
    EXPECT_FALSE(doc->isRecordEnabled());
    p->setAttribute(u"class", u"y");
    doc->enableRecord(true);
    doc->enableRecord(true);  // one too many is harmless
    EXPECT_TRUE(doc->isRecordEnabled());
    EXPECT_FALSE(doc->canUndo());
    p->setAttribute(u"lang", u"ja");
    EXPECT_TRUE(doc->undo());
    EXPECT_EQ(source(p), "<p id=\"x\" class=\"y\">a</p>");
}

TEST(Undo, SuspendedChangesJoinTheStepBefore) {
    DocPtr doc = editable("<p>abcd</p>");
    auto* t = static_cast<Text*>(first(doc.get(), EID_P)->getFirstChild());
    for (int i = 0; i < 3; ++i) {  // three Backspace keys
        doc->suspendRecord(true);
        t->deleteChar(-1, true);
        doc->closeUndoStep();
        EXPECT_FALSE(doc->isRecordSuspended());  // the mark ends with its step
    }
    EXPECT_EQ(t->getData(), u"a");
    EXPECT_EQ(doc->getUndoStepCount(), 1);
    t->insert(1, u"z");
    doc->closeUndoStep();
    EXPECT_EQ(doc->getUndoStepCount(), 2);
    doc->undo();
    doc->undo();
    EXPECT_EQ(t->getData(), u"abcd");
}

TEST(Undo, RecordsThatNoLongerFitAreSkipped) {
    DocPtr doc = editable("<div><p>one</p></div>");
    Element* div = first(doc.get(), EID_DIV);
    Element* p = first(div, EID_P);
    auto* t = static_cast<Text*>(p->getFirstChild());
    auto* pi = doc->createProcessingInstruction(u"php", u"echo 1");
    doc->getBODYElement()->appendChild(pi);
    doc->closeUndoStep();
    t->insert(3, u"!");
    div->removeChild(p);
    pi->setSource(u"<?php echo 2 ?>");
    doc->closeUndoStep();
    // Changed behind the log's back: the text is replaced and P is put elsewhere.
    doc->enableRecord(false);
    t->setData(u"other");
    doc->getBODYElement()->appendChild(p);
    pi->setSource(u"<?php echo 3 ?>");
    doc->enableRecord(true);
    EXPECT_TRUE(doc->undo());  // nothing fits; nothing breaks
    EXPECT_EQ(t->getData(), u"other");
    EXPECT_EQ(p->getParentNode(), doc->getBODYElement());
    EXPECT_EQ(pi->getSource(), u"<?php echo 3 ?>");
}

TEST(Undo, DeletedNodesAreHeldWhileTheyCanComeBack) {
    DocPtr doc = editable("<div><p id=gone>x</p></div>");
    Element* div = first(doc.get(), EID_DIV);
    doc->deleteNodes(first(div, EID_P));
    doc->closeUndoStep();
    EXPECT_EQ(div->getChildLength(), 0);
    doc->undo();
    ASSERT_EQ(div->getChildLength(), 1);
    EXPECT_EQ(source(div), "<div><p id=gone>x</p></div>");
    doc->redo();
    doc->setUndoLimit(1);
    doc->clearUndo();  // the deleted P is freed now (the sanitizer build checks it)
    EXPECT_EQ(div->getChildLength(), 0);
}

// An undone insertion is held while redo can bring it back; once a new change has ended
// that, its nodes go back to the arena instead of staying until the page is closed.
TEST(Undo, UndoneInsertionsGoOnceTheyCannotComeBack) {
    DocPtr doc = editable("<div><p>x</p></div>");
    Element* div = first(doc.get(), EID_DIV);
    auto* t = static_cast<Text*>(first(div, EID_P)->getFirstChild());
    ZynNodeArena* arena = ZynNodeArena::of(doc.get());
    const size_t live = arena->liveBlocks();
    for (int i = 0; i < 3; ++i) {
        Element* table = doc->createDefElement(EID_TABLE);
        Element* row = doc->createDefElement(EID_TR);
        Element* cell = doc->createDefElement(EID_TD);
        cell->setAttribute(u"rowspan", u"2");
        cell->appendChild(doc->createTextNode(u"cell"));
        row->appendChild(cell);
        table->appendChild(row);
        div->appendChild(table);
        doc->closeUndoStep();
        doc->undo();
        doc->redo();
        EXPECT_EQ(source(div), "<div><p>" + std::string(size_t(i), 'y') +
                                   "x</p><TABLE><TR><TD rowspan=\"2\">cell</TD></TR></TABLE></div>");
        doc->undo();
        t->insert(0, u"y");  // redo can no longer bring the table back
        doc->closeUndoStep();
        EXPECT_EQ(arena->liveBlocks(), live) << "after cycle " << i;
    }
    EXPECT_EQ(source(div), "<div><p>yyyx</p></div>");
}

TEST(Undo, TheLimitDropsTheOldestSteps) {
    DocPtr doc = editable("<p>a</p>");
    auto* t = static_cast<Text*>(first(doc.get(), EID_P)->getFirstChild());
    doc->setUndoLimit(3);
    for (int i = 0; i < 5; ++i) {
        t->insert(t->getLength(), u"x");
        doc->closeUndoStep();
    }
    EXPECT_EQ(doc->getUndoStepCount(), 3);
    while (doc->undo()) {
    }
    EXPECT_EQ(t->getData(), u"axx");
}

// The XML declaration, the DOCTYPE and other instructions are rewritten as a whole (a
// charset change names its encoding in the declaration): undo and redo bring each back,
// the open step names the node, and a look before the step sees it as it was.
TEST(Undo, RewrittenDeclarationsGoBackAndForth) {
    const std::string page =
        "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n<!DOCTYPE html>\n<html><body><p>x<?php echo 1 ?></p></body></html>";
    const struct {
        const char* name;
        Node* (*rewrite)(Document* doc);  // the node rewritten
        std::string after;
    } cases[] = {
        {"the XML declaration",
         [](Document* doc) -> Node* {
             auto* pi = static_cast<ProcessingInstruction*>(doc->getFirstChild());
             pi->setSource(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
             return pi;
         },
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n<html><body><p>x<?php echo 1 ?></p></body></html>"},
        {"the DOCTYPE",
         [](Document* doc) -> Node* {
             DocumentTypeNode* doctype = doc->getDoctypeNode();
             doctype->setSource(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">");
             return doctype;
         },
         "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"
         "<html><body><p>x<?php echo 1 ?></p></body></html>"},
        {"an instruction's close",  // what stands inside it stays
         [](Document* doc) -> Node* {
             auto* pi = static_cast<ProcessingInstruction*>(first(doc, EID_P)->getLastChild());
             pi->setSource(u"<?php echo 1 >");
             return pi;
         },
         "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n<!DOCTYPE html>\n<html><body><p>x<?php echo 1 ></p></body></html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc = editable(page.c_str());
        ASSERT_EQ(source(doc.get()), page);
        Node* node = c.rewrite(doc.get());
        EXPECT_EQ(source(doc.get()), c.after);

        std::vector<Node*> changed;
        doc->getOpenStepNodes(changed);
        EXPECT_EQ(changed, std::vector<Node*>{node});
        std::string seen;
        doc->lookBeforeOpenStep([&] { seen = source(doc.get()); });
        EXPECT_EQ(seen, page);
        EXPECT_EQ(source(doc.get()), c.after);

        doc->closeUndoStep();
        EXPECT_TRUE(doc->undo());
        EXPECT_EQ(source(doc.get()), page);
        EXPECT_TRUE(doc->redo());
        EXPECT_EQ(source(doc.get()), c.after);
    }
}

TEST(Undo, ADeclarationWrittenAsItStandsMakesNoStep) {
    DocPtr doc = editable("<?xml version=\"1.0\"?>\n<!DOCTYPE html>\n<html><body></body></html>");
    auto* pi = static_cast<ProcessingInstruction*>(doc->getFirstChild());
    pi->setSource(pi->getSource());
    doc->getDoctypeNode()->setSource(doc->getDoctypeNode()->getSource());
    EXPECT_FALSE(doc->canUndo());
}
