// The gathered shown text of a run's many look-ups: it finds what the walk over the page finds,
// with the same count and places, on a page as read and after each kind of edit it follows
// (a text shortened, a word wrapped, blocks joined and split, a change where no text shows,
// a block added to BODY itself).
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "support/ParsedPage.h"
#include "tools/CliChangedBlock.h"
#include "tools/CliTextSearch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using zynedit::findText;
using zynedit::ShownTextIndex;
using zynedit::TextHit;

namespace {

class ShownTextIndexTest : public zyntest::ParsedPageTest {
protected:
    // The first element named `tag` (upper case) in document order, the `nth` from 0.
    Element* element(const std::u16string& tag, int nth = 0) {
        for (Node* node = doc; node; node = node->nextInTree(doc)) {
            if (node->isElement() && static_cast<Element*>(node)->getTagName() == tag && nth-- == 0)
                return static_cast<Element*>(node);
        }
        ADD_FAILURE() << "no such element";
        return nullptr;
    }
    static CharacterData* dataIn(Node* node) { return static_cast<CharacterData*>(node->getFirstChild()); }
    static Text* textIn(Node* node) { return static_cast<Text*>(node->getFirstChild()); }

    // Every occurrence of every word, found in the index as the walk finds it.
    void expectSameAsWalk(const std::string& when, const std::vector<std::u16string>& words = kWords) {
        for (const std::u16string& word : words) {
            for (int nth = 1;; ++nth) {
                TextHit walked, looked;
                const bool found = findText(doc, word, nth, walked);
                EXPECT_EQ(index.find(doc, word, nth, looked), found) << when << ", occurrence " << nth;
                EXPECT_EQ(looked.occurrences, walked.occurrences) << when;
                EXPECT_EQ(looked.startNode, walked.startNode) << when << ", occurrence " << nth;
                EXPECT_EQ(looked.startOffset, walked.startOffset) << when << ", occurrence " << nth;
                EXPECT_EQ(looked.endNode, walked.endNode) << when << ", occurrence " << nth;
                EXPECT_EQ(looked.endOffset, walked.endOffset) << when << ", occurrence " << nth;
                if (!found) break;
            }
        }
    }

    // Makes an edit in an undo step of its own, lets the index follow it as a run does, and
    // checks that it still finds what the walk finds; `followed`: the index kept up, not
    // gathered anew.
    void edit(const std::string& what, const std::function<void()>& change, bool followed = true) {
        ASSERT_TRUE(index.current(doc)) << what;
        const unsigned long before = doc->getChangeCount();
        change();
        index.follow(doc, before, zynedit::openStepHolder(doc));
        doc->lookBeforeOpenStep([] {});
        doc->closeUndoStep();
        index.settle(doc);
        EXPECT_EQ(index.current(doc), followed) << what;
        expectSameAsWalk(what);
    }

    ShownTextIndex index;
    static inline const std::vector<std::u16string> kWords = {
        u"one", u"two", u"one two", u"two one", u"e one", u"onethree", u"ne tw", u"one & two", u" ", u"one\u00a0two",
        u"t one", u"\n", u" one"};
};

const char16_t kPage[] =
    u"<html><head><title>one two</title></head><body>\n"
    u"<p>one two <b>three</b> one</p>\n"
    u"<div><p>two one</p><p>three one two</p></div>\n"
    u"<script>one two one</script>\n"
    u"<table><tr><td>one</td><td>two one</td></tr></table>\n"
    u"<p>last&nbsp;one &amp; two one<br>two</p>\n"
    u"<p>three one&nbsp;two</p>\n"
    u"</body></html>\n";

}  // namespace

TEST_F(ShownTextIndexTest, FindsWhatTheWalkFindsAfterEachEdit) {
    load(kPage);
    expectSameAsWalk("as read");
    edit("a text shortened", [&] { textIn(element(u"P", 2))->deleteData(6, 4); });
    edit("a word wrapped in B", [&] {
        Text* text = textIn(element(u"P", 0));
        Text* tail = text->splitText(4);
        tail->splitText(3);
        Element* bold = doc->createElement(u"B");
        tail->getParentNode()->insertBefore(bold, tail);
        bold->appendChild(tail);
    });
    edit("two paragraphs joined", [&] {
        Element* first = element(u"P", 1);
        Element* second = element(u"P", 2);
        while (Node* child = second->getFirstChild()) first->appendChild(child);
        second->getParentNode()->removeChild(second);
    });
    edit("a paragraph split", [&] {
        Element* joined = element(u"P", 1);
        Element* made = doc->createElement(u"P");
        joined->getParentNode()->insertBefore(made, joined->getNextSibling());
        Text* tail = textIn(joined)->splitText(4);
        made->appendChild(tail);
    });
    edit("a text typed into a cell", [&] { textIn(element(u"TD", 0))->insertData(3, u" two one"); });
    edit("the line break taken out", [&] {
        Element* lineBreak = element(u"BR");
        lineBreak->getParentNode()->removeChild(lineBreak);
    });
    edit("a script changed", [&] { dataIn(element(u"SCRIPT"))->insertData(0, u"one "); });
    edit("the title changed", [&] { dataIn(element(u"TITLE"))->insertData(0, u"two "); });
    // BODY's own children are BODY's run: the index is gathered again when next looked in.
    edit(
        "a paragraph added to BODY", [&] {
            Element* made = doc->createElement(u"P");
            made->appendChild(doc->createTextNode(u"one two one"));
            element(u"BODY")->appendChild(made);
        },
        false);
    expectSameAsWalk("gathered again");
    EXPECT_TRUE(index.current(doc));
}

TEST_F(ShownTextIndexTest, AChangeTheIndexWasNotToldOfIsSeen) {
    load(kPage);
    expectSameAsWalk("as read");
    textIn(element(u"P", 1))->insertData(0, u"one two ");
    EXPECT_FALSE(index.current(doc));
    expectSameAsWalk("after an edit it did not follow");
}

// Characters of 0x80 and over are gathered by their low seven bits: U+3042, U+3142, U+30C2 and
// U+00C2 are gathered alike (and B, 0x42, is not), yet each is found only where it stands.
TEST_F(ShownTextIndexTest, CharactersGatheredAlikeAreFoundOnlyWhereTheyStand) {
    load(u"<html><body>\n<p>\u3142B\u3042 \u00c2\u3042B</p>\n"
         u"<p>\u30c2\u3042&amp;\u3042</p>\n<ul>\n <li>B\u3042</li>\n <li> \u3042&nbsp;</li>\n</ul>\n</body></html>\n");
    const std::vector<std::u16string> words = {
        u"\u3042",   u"\u3142",       u"\u00c2",       u"\u30c2",        u"B",          u"\u3042B",
        u"B\u3042",  u"\u3042 \u00c2", u"\u3042&\u3042", u"\u3142B\u3042", u" \u3042 ",   u"\u3042\u00a0",
        u"\u00c2B", u"\n ",          u"\u3142\u3042"};
    expectSameAsWalk("as read", words);
    const std::vector<std::pair<std::u16string, int>> counts = {
        {u"\u3042", 6}, {u"\u3142", 1}, {u"\u00c2", 1}, {u"\u30c2", 1}, {u"B", 3}, {u"\u3042B", 1}, {u"\u3142\u3042", 0}};
    for (std::size_t k = 0; k < counts.size(); ++k) {
        TextHit hit;
        index.find(doc, counts[k].first, 1, hit);
        EXPECT_EQ(hit.occurrences, counts[k].second) << "word " << k;
    }
    edit("a character typed", [&] { textIn(element(u"LI", 0))->insertData(0, u"\u3142"); });
    expectSameAsWalk("after an edit", words);
}
