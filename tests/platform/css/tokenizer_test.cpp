/*
 * Tests how CSS text is cut into tokens. A token marks its stretch of the source by begin and end
 * offsets and carries a type, a decoded value and, for numbers, the number; closed tells whether
 * its end was really found. The tests check that tokens cover the input without loss, which type
 * and value they get, how malformed input is recovered, and that escapeIdent and quoteString
 * produce text that reads back as the same value.
 */
#include "platform/css/CssTokenizer.h"

#include <gtest/gtest.h>

using namespace zyncss;

namespace {

// Rebuilds the text from the tokens' offsets, so src must be the same text that was tokenised.
std::u16string join(std::u16string_view src, const std::vector<Token>& tokens) {
    std::u16string out;
    for (const auto& t : tokens) out.append(t.text(src));
    return out;
}

std::vector<TokenType> types(const std::vector<Token>& tokens) {
    std::vector<TokenType> out;
    for (const auto& t : tokens) out.push_back(t.type);
    return out;
}

}  // namespace

TEST(CssTokenizer, TokensCoverTheInputExactly) {
    const std::u16string inputs[] = {
        u"",
        u"p { color: red }",
        u"@import url( \"a b.css\" ) screen;\n<!-- h1{x:y} -->",
        u"/* open comment",
        u"a { content: \"unterminated",
        u"a { content: 'bad\nstring'; }",
        u"div#main.x > p[lang|=en]:first-child + * ~ i",
        u"\\41 bc \\\\ \\",
        u"url(a\"b) url(x y) url(  ok  ) url(",
        u"u+0-7F U+4?? 12.5em 50% .5 -x --> ~= |=",
        u"日本語 { font-family: \"ＭＳ ゴシック\"; }",
    };
    for (const auto& in : inputs) {
        const auto tokens = tokenize(in);
        EXPECT_EQ(join(in, tokens), in);
        std::size_t pos = 0;
        for (const auto& t : tokens) {
            // Tokens must follow one another without gap or overlap and none may be empty. A
            // missing tail would pass this loop but is caught by the join comparison above.
            EXPECT_EQ(t.begin, pos);
            EXPECT_GT(t.end, t.begin);
            pos = t.end;
        }
    }
}

TEST(CssTokenizer, CoreTokenKinds) {
    const std::u16string src = u"@media #id .5em 50% 7 url(x.png) rgb( ; : { } [ ] ) ~= |= <!-- --> u+00a0 !";
    // A single space separates the pieces of the source and is a token too, so the pieces sit at
    // even indexes: .5em is the third piece and therefore token 4.
    std::vector<TokenType> want = {
        TokenType::AtKeyword, TokenType::Whitespace, TokenType::Hash,      TokenType::Whitespace,
        TokenType::Dimension, TokenType::Whitespace, TokenType::Percentage, TokenType::Whitespace,
        TokenType::Number,    TokenType::Whitespace, TokenType::Uri,        TokenType::Whitespace,
        TokenType::Function,  TokenType::Whitespace, TokenType::Semicolon,  TokenType::Whitespace,
        TokenType::Colon,     TokenType::Whitespace, TokenType::LeftBrace,  TokenType::Whitespace,
        TokenType::RightBrace, TokenType::Whitespace, TokenType::LeftBracket, TokenType::Whitespace,
        TokenType::RightBracket, TokenType::Whitespace, TokenType::RightParen, TokenType::Whitespace,
        TokenType::Includes,  TokenType::Whitespace, TokenType::DashMatch,  TokenType::Whitespace,
        TokenType::Cdo,       TokenType::Whitespace, TokenType::Cdc,        TokenType::Whitespace,
        TokenType::UnicodeRange, TokenType::Whitespace, TokenType::Delim,
    };
    const auto tokens = tokenize(src);
    EXPECT_EQ(types(tokens), want);
    // The value leaves out the marks that gave the token its type: the @ and # here, and below the
    // url( ) wrapper and the opening parenthesis of rgb. A dimension keeps its unit in value and
    // its amount in number.
    EXPECT_EQ(tokens[0].value, u"media");
    EXPECT_EQ(tokens[2].value, u"id");
    EXPECT_DOUBLE_EQ(tokens[4].number, 0.5);
    EXPECT_EQ(tokens[4].value, u"em");
    EXPECT_EQ(tokens[10].value, u"x.png");
    EXPECT_EQ(tokens[12].value, u"rgb");
}

TEST(CssTokenizer, EscapesAreResolvedInValues) {
    // After C++ unescaping the source begins with \41, a space and b. Hex 41 is A, and the space
    // merely ends the escape, so it belongs to the identifier: one token with the value Ab, not
    // two words.
    const std::u16string src = u"\\41 b \"a\\\"b\\\nc\" url(\\28x\\29)";
    const auto tokens = tokenize(src);
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].type, TokenType::Ident);
    EXPECT_EQ(tokens[0].value, u"Ab");
    EXPECT_EQ(tokens[2].type, TokenType::String);
    EXPECT_EQ(tokens[2].value, u"a\"bc");  // escaped line end continues the string
    EXPECT_EQ(tokens[4].type, TokenType::Uri);
    EXPECT_EQ(tokens[4].value, u"(x)");
}

TEST(CssTokenizer, ErrorCasesFollowTheRecoveryRules) {
    // A string cut by a line end is a bad string that stops before the line end.
    auto t = tokenize(u"'abc\ndef'");
    // Only the first two tokens matter here; the rest of the input ends in another open string.
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[0].type, TokenType::BadString);
    // The quote and abc take offsets 0 to 3, so the end is 4, the position of the line end, which
    // then starts a whitespace token.
    EXPECT_EQ(t[0].end, 4u);
    EXPECT_EQ(t[1].type, TokenType::Whitespace);

    // The end of the sheet closes a string, a comment and a url.
    t = tokenize(u"\"abc");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].type, TokenType::String);
    EXPECT_FALSE(t[0].closed);
    t = tokenize(u"/* x");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].type, TokenType::Comment);
    EXPECT_FALSE(t[0].closed);

    // A url with a stray quote or inner space is one bad URI up to its ')'.
    t = tokenize(u"url(a\"b) x");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].type, TokenType::BadUri);
    // url(a"b) is eight characters long, so the closing parenthesis belongs to the bad token and
    // reading resumes normally after it.
    EXPECT_EQ(t[0].end, 8u);
    t = tokenize(u"url(a b)");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].type, TokenType::BadUri);

    // A backslash before a line end is no escape.
    t = tokenize(u"\\\nx");
    EXPECT_EQ(t[0].type, TokenType::Delim);
}

TEST(CssTokenizer, SkipComponentMatchesPairs) {
    const auto t = tokenize(u"f(a [b] {c}) x");
    bool closed = false;
    // The result is the index just past the component. Starting at f( the nested [b] and {c} are
    // passed over whole, and the component ends with token 10, the outer parenthesis, so end is
    // 11.
    const std::size_t end = skipComponent(t, 0, t.size(), &closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(t[end - 1].type, TokenType::RightParen);
    const auto open = tokenize(u"{ a ( }");
    // closed is still true from the first call, so the check below also proves that skipComponent
    // writes false itself.
    skipComponent(open, 0, open.size(), &closed);
    EXPECT_FALSE(closed);  // the '}' is inside the open parenthesis
}

TEST(CssTokenizer, EscapeIdentAndQuoteStringRoundTrip) {
    // 1st starts with a digit and "a b" holds a space, so neither could stand unescaped as one
    // identifier; names that need no escape must survive too.
    for (std::u16string name : {u"plain", u"1st", u"a b", u"-x", u"日本"}) {
        const auto t = tokenize(escapeIdent(name));
        // Copying to std::string narrows the characters, which garbles names outside ASCII; it
        // serves the failure message alone.
        ASSERT_EQ(t.size(), 1u) << std::string(name.begin(), name.end());
        EXPECT_EQ(t[0].type, TokenType::Ident);
        EXPECT_EQ(t[0].value, name);
    }
    // Holds the characters a quoted string cannot carry as they are. The line end is the hard one:
    // bare, it would cut the string short, and with a backslash right before it, it would vanish
    // from the value as in the escape test above.
    const std::u16string text = u"say \"hi\"\n\\";
    const auto t = tokenize(quoteString(text));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].type, TokenType::String);
    EXPECT_EQ(t[0].value, text);
}
