/*
 * Decides whether a media list counts for a screen: the list is cut into queries at its commas,
 * and the first query that holds ends the search with true. Conditions in parentheses are not
 * evaluated; the media type in front of them decides.
 */
#include "platform/css/CssMedia.h"

#include "platform/css/CssTokenizer.h"

#include <string>
#include <vector>

namespace zyncss {

bool mediaApplies(std::u16string_view mediaList) {
    const auto tokens = tokenize(mediaList);
    // Split at top-level commas into queries; each query: [only|not] type [and (...)]*.
    std::vector<std::vector<const Token*>> queries(1);
    for (std::size_t i = 0; i < tokens.size();) {
        const Token& t = tokens[i];
        if (t.isDelim(u',')) {
            queries.emplace_back();
            ++i;
            continue;
        }
        if (!t.isTrivia()) queries.back().push_back(&t);
        i = skipComponent(tokens, i, tokens.size());
    }
    bool anyQuery = false;
    for (const auto& q : queries) {
        if (q.empty()) continue;
        anyQuery = true;
        std::size_t k = 0;
        bool negate = false;
        if (q[k]->is(TokenType::Ident) && equalsIgnoreCase(q[k]->value, u"only")) ++k;
        else if (q[k]->is(TokenType::Ident) && equalsIgnoreCase(q[k]->value, u"not")) {
            negate = true;
            ++k;
        }
        bool matches;
        if (k < q.size() && q[k]->is(TokenType::Ident)) {
            matches = equalsIgnoreCase(q[k]->value, u"all") || equalsIgnoreCase(q[k]->value, u"screen");
        } else {
            matches = true;  // "(min-width: ...)" alone: all media
        }
        // "not print" has matches false and negate true, so it counts; "not screen" has both true
        // and does not.
        if (matches != negate) return true;
    }
    // Empty queries were passed over, so "," counts like an empty list.
    return !anyQuery;
}

}  // namespace zyncss
