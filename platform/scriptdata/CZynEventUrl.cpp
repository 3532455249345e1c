/*
 * Finds file names written as string arguments in handler text and lets them be replaced in place.
 * setEventString stores the text and scan lists the literals with their positions; getUrl reads
 * from that list, while setUrl edits the text and moves the stored positions along. Text and list
 * must stay in step, so whatever changes text_ has to scan again or shift the entries as setUrl
 * does.
 */
#include "platform/scriptdata/CZynEventUrl.h"

#include "platform/common/JsString.h"
#include "platform/scriptdata/ScriptCalls.h"
#include "platform/toolkit/TktUtil.h"

#include <algorithm>
#include <set>

namespace {

bool isIdentChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'$';
}

// The names of the script library's functions that the text calls ("zyn" and more).
std::set<std::u16string> libraryFunctions(const std::u16string& text) {
    // A set, so that a function called twice is searched for once; otherwise its literals would be
    // listed twice.
    std::set<std::u16string> names;
    for (std::size_t i = 0; i + 3 < text.size(); ++i) {
        // The character before must not belong to a name: "myzynOpen(" is no match, while "zynOpen
        // (" is, as blanks before the parenthesis are passed over.
        if (text.compare(i, 3, u"zyn") != 0 || (i > 0 && isIdentChar(text[i - 1]))) continue;
        std::size_t j = i + 3;
        while (j < text.size() && isIdentChar(text[j])) ++j;
        std::size_t k = j;
        while (k < text.size() && (text[k] == u' ' || text[k] == u'\t')) ++k;
        if (k < text.size() && text[k] == u'(') names.insert(text.substr(i, j - i));
        i = j - 1;
    }
    return names;
}

// A literal names a file when the toolkit knows its kind (by its extension).
bool namesFile(const std::u16string& value) {
    if (value.empty()) return false;
    return CZynTktUtil::whatKindOfFile(CString(value), false) != TKT_UNKNOWN;
}

}  // namespace

void CZynEventUrl::setEventString(const CString& text) {
    text_ = text.str();
    scan();
}

void CZynEventUrl::scan() {
    urls_.clear();
    std::vector<Literal> found;
    for (const std::u16string& name : libraryFunctions(text_)) {
        for (const zynscr::ScriptCall& call : zynscr::findCalls(text_, name)) {
            // The arguments stand in order inside the call: find each where the last ended.
            std::size_t from = call.begin + name.size();
            for (const std::u16string& arg : call.args) {
                const std::size_t at = text_.find(arg, from);
                if (at == std::u16string::npos || at >= call.end) break;
                // Moved on for each argument, URL or not, so that two equal arguments are found at
                // their two places.
                from = at + arg.size();
                Literal literal;
                if (!zynscr::unquote(arg, literal.value) || !namesFile(literal.value)) continue;
                literal.begin = at;
                literal.end = at + arg.size();
                found.push_back(std::move(literal));
            }
        }
    }
    // The literals were gathered function by function, in the order of the names; setUrl needs
    // them in text order, as it shifts the entries after i.
    std::sort(found.begin(), found.end(),
              [](const Literal& a, const Literal& b) { return a.begin < b.begin; });
    urls_ = std::move(found);
}

bool CZynEventUrl::getUrl(int i, CString& url) const {
    if (i < 0 || i >= getUrlCount()) return false;
    url = CString(urls_[static_cast<std::size_t>(i)].value);
    return true;
}

bool CZynEventUrl::setUrl(int i, const CString& url) {
    if (i < 0 || i >= getUrlCount()) return false;
    Literal& literal = urls_[static_cast<std::size_t>(i)];
    const char16_t quote = text_[literal.begin];
    const std::u16string written = zynJsQuote(url.str(), quote);
    // Signed, as the new literal may be shorter. In "zynF('a.gif','b.gif')" the first literal
    // spans 5 to 12; writing "photo.gif" makes it 11 long, so shift is 4 and the second literal
    // moves from 13 to 17.
    const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(written.size()) -
                                 static_cast<std::ptrdiff_t>(literal.end - literal.begin);
    text_.replace(literal.begin, literal.end - literal.begin, written);
    literal.end = literal.begin + written.size();
    literal.value = url.str();
    for (std::size_t k = static_cast<std::size_t>(i) + 1; k < urls_.size(); ++k) {
        urls_[k].begin = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(urls_[k].begin) + shift);
        urls_[k].end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(urls_[k].end) + shift);
    }
    return true;
}
