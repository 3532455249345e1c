// The regular-expression engine of find and replace over ICU: forward and backward matches,
// case, look-arounds across the searched position, patterns ICU refuses, and its
// registration as the toolkit's feature 40219.
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ZynRegExp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The defaults of -1 show a result the engine did not write; a real match has a start of 0 or
// more.
struct Match {
    bool found = false;
    int start = -1;
    int length = -1;
};

// Wraps the engine's output parameters in one value. Going forward, from is the earliest start;
// going backward, it is the latest end of a match.
Match run(CZynRegExpIF& engine, const std::u16string& pattern, const std::u16string& text,
          int from, bool matchCase, bool backward) {
    Match m;
    m.found = engine.find(pattern, text, from, matchCase, backward, m.start, m.length);
    return m;
}

TEST(IcuRegExp, ForwardAndBackwardMatches) {
    CZynIcuRegExp engine;
    // Offsets count UTF-16 units. Backward, "a." in "a1a2a3" from 4 has matches at 0, 2 and 4; the
    // last one ends at 6, so the match at 2 wins. "aa" in "aaa" from 3 must give 1, which a plain
    // forward scan misses as it goes on after the match at 0. The look-ahead may read the b at 1
    // although the match itself has to end there, and "^" means offset 0 even when the search
    // starts at 1. A from of 99 is cut to the length, 3.
    struct Case {
        const char* name;
        std::u16string pattern, text;
        int from;
        bool matchCase, backward;
        Match want;
    } cases[] = {
        {"dot matches any", u"a.c", u"xxabc", 0, true, false, {true, 2, 3}},
        {"forward starts at from", u"a", u"aXa", 1, true, false, {true, 2, 1}},
        {"case folded", u"ABC", u"xabc", 0, false, false, {true, 1, 3}},
        {"case kept", u"ABC", u"xabc", 0, true, false, {false, -1, -1}},
        {"backward: last ending at from", u"a.", u"a1a2a3", 4, true, true, {true, 2, 2}},
        {"backward: overlapping later start", u"aa", u"aaa", 3, true, true, {true, 1, 2}},
        {"backward: nothing ends before from", u"b", u"ab", 1, true, true, {false, -1, -1}},
        {"look-ahead sees past from", u"a(?=b)", u"ab", 1, true, true, {true, 0, 1}},
        {"anchor is the text's start", u"^b", u"ab", 1, true, false, {false, -1, -1}},
        {"half-width katakana class", u"[\uFF66-\uFF9F]+", u"x\uFF76\uFF85y", 0, true, false, {true, 1, 2}},
        {"from past the end is the end", u"c$", u"abc", 99, true, true, {true, 2, 1}},
    };
    for (const Case& c : cases) {
        Match m = run(engine, c.pattern, c.text, c.from, c.matchCase, c.backward);
        EXPECT_EQ(m.found, c.want.found) << c.name;
        // Start and length count only for a match; for a miss the -1 in the table is not compared.
        if (c.want.found) {
            EXPECT_EQ(m.start, c.want.start) << c.name;
            EXPECT_EQ(m.length, c.want.length) << c.name;
        }
    }
}

TEST(IcuRegExp, PatternsItCannotReadFindNothing) {
    CZynIcuRegExp engine;
    // The open bracket is never closed. The pattern is not searched for as plain text either,
    // though the text holds exactly these characters.
    EXPECT_FALSE(run(engine, u"a(b", u"a(b", 0, true, false).found);
    // An empty pattern finds nothing, rather than a match of length 0 at the start.
    EXPECT_FALSE(run(engine, u"", u"abc", 0, true, false).found);
    // The engine recovers for the next pattern.
    EXPECT_TRUE(run(engine, u"b", u"abc", 0, true, false).found);
}

TEST(IcuRegExp, BackwardNeverSplitsASurrogatePair) {
    CZynIcuRegExp engine;
    std::u16string text = u"a\U0001F600";  // the emoji takes two UTF-16 units
    // From 3, the end of the text, a search stepping back by single units would try offset 2 first
    // and match half of the emoji. The match must start at 1 and take both units.
    Match m = run(engine, u".", text, 3, true, true);
    ASSERT_TRUE(m.found);
    EXPECT_EQ(m.start, 1);
    EXPECT_EQ(m.length, 2);
}

TEST(IcuRegExp, RegisteredAsFeature40219) {
    CZynDllFunctionEngineer& functions = CZynDllFunctionEngineer::install();
    // The installed engineer already has the feature; the test does not register it. The address
    // is cast back to the factory's type, and the engine it makes belongs to the caller.
    auto make = reinterpret_cast<ZynCreateRegExpFunc>(functions.GetFunctionAddr(ZYN_FEATURE_REGEXP));
    ASSERT_NE(make, nullptr);
    std::unique_ptr<CZynRegExpIF> engine(make(nullptr));
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(run(*engine, u"a.c", u"abc", 0, true, false).found);
    // A product without the feature leaves it out.
    functions.registerFunction(ZYN_FEATURE_REGEXP, nullptr);
    // Registering null replaces the earlier entry, so the lookup answers as for a number never
    // registered.
    EXPECT_EQ(functions.GetFunctionAddr(ZYN_FEATURE_REGEXP), nullptr);
}

}  // namespace
