/*
 * Checks selector parsing, specificity, normalised text and matching. The first three need no tree
 * and call parseSelectorText and normalizeSelectorText directly. Matching runs on a small
 * in-memory tree: FakeElement nodes own their children, FakeAccess answers the matcher's questions
 * about them through opaque handles, and match() parses a selector list and tries its entries on
 * one element until one fits.
 */
#include "platform/css/CssSelector.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace zyncss;

namespace {

// A tiny element tree for the matcher.
struct FakeElement {
    std::u16string name;
    std::map<std::u16string, std::u16string> attrs;
    FakeElement* parent = nullptr;
    // Held through pointers so that the addresses handed out by add() stay valid when the vector
    // grows; parent links and matcher handles are raw pointers to these nodes.
    std::vector<std::unique_ptr<FakeElement>> children;

    FakeElement* add(std::u16string n, std::map<std::u16string, std::u16string> a = {}) {
        auto e = std::make_unique<FakeElement>();
        e->name = std::move(n);
        e->attrs = std::move(a);
        e->parent = this;
        children.push_back(std::move(e));
        return children.back().get();
    }
};

class FakeAccess : public ElementAccess {
public:
    static const FakeElement* el(Handle h) { return static_cast<const FakeElement*>(h); }
    Handle parentElement(Handle e) const override { return el(e)->parent; }
    // Finds e by address among its parent's children and steps from there; a root or a step past
    // either end gives null. The index is made signed first: for the first child 0 + -1 is -1 and
    // fails j < 0, where an unsigned index would wrap.
    Handle sibling(Handle e, int step) const {
        const FakeElement* p = el(e)->parent;
        if (!p) return nullptr;
        for (std::size_t i = 0; i < p->children.size(); ++i) {
            if (p->children[i].get() != e) continue;
            const long j = static_cast<long>(i) + step;
            if (j < 0 || j >= static_cast<long>(p->children.size())) return nullptr;
            return p->children[static_cast<std::size_t>(j)].get();
        }
        return nullptr;
    }
    Handle previousElementSibling(Handle e) const override { return sibling(e, -1); }
    Handle nextElementSibling(Handle e) const override { return sibling(e, 1); }
    std::u16string localName(Handle e) const override { return el(e)->name; }
    // Leaves value untouched when the attribute is absent, so the return value is what tells a
    // missing attribute from an empty one. Names are compared exactly, case included.
    bool attribute(Handle e, std::u16string_view name, std::u16string& value) const override {
        auto it = el(e)->attrs.find(std::u16string(name));
        if (it == el(e)->attrs.end()) return false;
        value = it->second;
        return true;
    }
};

bool match(std::u16string_view selector, const FakeElement* e) {
    auto list = parseSelectorText(selector);
    // A selector that fails to parse gives false just as a mismatch does, so an EXPECT_FALSE on
    // match() needs a selector known to be valid.
    if (!list) return false;
    FakeAccess access;
    for (const auto& s : list->selectors)
        if (matches(s, access, e)) return true;
    return false;
}

}  // namespace

TEST(CssSelector, ParsesValidAndRefusesInvalidSelectors) {
    for (const char16_t* ok : {u"*", u"p", u"P.note", u"#id", u"a:link", u"a:hover", u"p::first-line",
                               u"div > p + q ~ r s", u"[lang|=en]", u"a[href^='http'][title]", u"li:nth-child(2n+1)",
                               u"h1, h2 ,h3", u"a:lang(ja)", u"p:first-letter"}) {
        EXPECT_TRUE(parseSelectorText(ok).has_value());
    }
    // An empty list entry, a combinator lacking a side or a compound after a pseudo-element makes
    // the whole text invalid; the good part is not kept.
    for (const char16_t* bad : {u"", u"p[", u"a,", u", a", u"> p", u"p >", u". x", u"p::first-line a",
                                u"a[x=]", u"#", u"p{", u"p q(", u":", u"a:()"}) {
        EXPECT_FALSE(parseSelectorText(bad).has_value());
    }
}

TEST(CssSelector, Specificity) {
    // a counts ids, b classes and attribute tests, c element names and pseudo-elements. In "h1 +
    // *[rel=up]" h1 adds one to c, * adds nothing and [rel=up] adds one to b, giving 0, 1, 1.
    struct Case {
        const char16_t* selector;
        int a, b, c;
    } cases[] = {
        {u"*", 0, 0, 0},          {u"li", 0, 0, 1},           {u"ul li", 0, 0, 2},
        {u"ul ol+li", 0, 0, 3},   {u"h1 + *[rel=up]", 0, 1, 1}, {u"ul ol li.red", 0, 1, 3},
        {u"li.red.level", 0, 2, 1}, {u"#x34y", 1, 0, 0},      {u"p::first-line", 0, 0, 2},
    };
    for (const auto& c : cases) {
        auto list = parseSelectorText(c.selector);
        ASSERT_TRUE(list);
        const auto& s = list->selectors[0];
        EXPECT_EQ(s.a, c.a);
        EXPECT_EQ(s.b, c.b);
        EXPECT_EQ(s.c, c.c);
    }
}

TEST(CssSelector, NormalisedTextIsCanonical) {
    // A combinator gets one space on either side, a comma one space after it, and a comment
    // disappears together with the spaces round it.
    EXPECT_EQ(normalizeSelectorText(u"  div>p ,  a  +b /* x */ ~  c "), u"div > p, a + b ~ c");
    EXPECT_EQ(normalizeSelectorText(u"a[ href = 'x' ]:nth-child( 2n+1 )"), u"a[href='x']:nth-child(2n+1)");
}

TEST(CssSelector, MatchesAgainstATree) {
    FakeElement root;
    root.name = u"html";
    FakeElement* body = root.add(u"body", {{u"lang", u"ja-JP"}});
    FakeElement* div = body->add(u"div", {{u"id", u"main"}, {u"class", u"box  wide"}});
    FakeElement* h1 = div->add(u"h1");
    FakeElement* p1 = div->add(u"p", {{u"class", u"note"}});
    FakeElement* p2 = div->add(u"p", {{u"title", u"en-us"}});
    FakeElement* a = p2->add(u"a", {{u"href", u"http://x/y.png"}});

    EXPECT_TRUE(match(u"p", p1));
    EXPECT_TRUE(match(u"div p", p2));
    EXPECT_TRUE(match(u"body > div > p", p2));
    EXPECT_FALSE(match(u"body > p", p2));
    EXPECT_TRUE(match(u"h1 + p", p1));
    // The nearest sibling before p2 is p1, so + fails here, while ~ below looks further back and
    // reaches h1.
    EXPECT_FALSE(match(u"h1 + p", p2));
    EXPECT_TRUE(match(u"h1 ~ p", p2));
    EXPECT_TRUE(match(u"#main .note", p1));
    EXPECT_FALSE(match(u"#Main .note", p1));  // ids are case-sensitive
    EXPECT_TRUE(match(u"div.box.wide", div));
    // A class must match as a whole word of the attribute; bo is just the start of box.
    EXPECT_FALSE(match(u"div.bo", div));
    EXPECT_TRUE(match(u"[title|=en]", p2));
    EXPECT_TRUE(match(u"a[href^=http][href$='.png'][href*=x]", a));
    // The href attribute makes this a link. FakeAccess reports no pointer state, so :hover has
    // nothing to match on.
    EXPECT_TRUE(match(u"a:link", a));
    EXPECT_FALSE(match(u"a:hover", a));
    EXPECT_TRUE(match(u"h1:first-child", h1));
    EXPECT_TRUE(match(u"p:last-child", p2));
    // p1 has no lang of its own; the ja-JP comes from body through the parent links. The argument
    // must equal the whole value or the part before a hyphen, so ja fits and j does not.
    EXPECT_TRUE(match(u"p:lang(ja)", p1));
    EXPECT_FALSE(match(u"p:lang(j)", p1));
    // This selector parses, as the first test shows, so the false comes from matching: a
    // pseudo-element is not the element itself.
    EXPECT_FALSE(match(u"p::first-line", p1));
    EXPECT_TRUE(match(u"h2, p", p1));
    EXPECT_TRUE(match(u"html:root", &root));
}
