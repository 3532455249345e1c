// Feeds arbitrary script text (UTF-8) to the script-call finder. The first byte picks the
// function looked for. Checks: each call found lies inside the text, starts with the name
// and ends with ")", and the calls do not overlap; a call written again from its string
// arguments is found as one call with the same arguments; any text quoted and unquoted is
// itself and, quoted, cannot close a SCRIPT element; removing the calls found takes at least
// their own characters out.
#include "FuzzEntry.h"

#include "platform/common/JsString.h"
#include "platform/scriptdata/ScriptCalls.h"
#include "platform/windows/CString.h"

#include <string>
#include <vector>

ZYN_FUZZ_ENTRY(script_calls)(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536) return 0;
    static const char16_t* const kFunctions[] = {u"zynVfxStart", u"zynVfxRun", u"MM_swapImage", u"f",
                                                 u"MM_preloadImages", u"zynSlideShow", u"doStart"};
    const std::u16string_view function = kFunctions[data[0] % std::size(kFunctions)];
    const std::u16string text = zynUtf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    const auto calls = zynscr::findCalls(text, function);
    std::size_t previousEnd = 0;
    for (const auto& call : calls) {
        if (call.begin < previousEnd || call.end > text.size() || call.end <= call.begin + function.size())
            zynFuzzFail("a call lies outside the text or over another");
        if (text.compare(call.begin, function.size(), function) != 0 || text[call.end - 1] != u')')
            zynFuzzFail("a call does not start with the name and end with its parenthesis");
        previousEnd = call.end;

        std::vector<std::u16string> values;
        for (const auto& arg : call.args) {
            std::u16string value;
            if (!zynscr::unquote(arg, value)) break;
            values.push_back(value);
        }
        if (values.size() != call.args.size()) continue;
        const std::u16string written = zynscr::makeCall(function, values);
        const auto again = zynscr::findCalls(written, function);
        if (again.size() != 1 || again[0].begin != 0 || again[0].end != written.size() ||
            again[0].args.size() != values.size())
            zynFuzzFail("a call written again is not found as one call");
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::u16string value;
            if (!zynscr::unquote(again[0].args[i], value) || value != values[i])
                zynFuzzFail("a call written again has other arguments");
        }
    }

    for (const char16_t q : {u'\'', u'"'}) {
        const std::u16string quoted = zynJsQuote(text, q);
        std::u16string unquoted;
        if (!zynscr::unquote(quoted, unquoted) || unquoted != text) zynFuzzFail("quoted text does not unquote to itself");
        if (quoted.find(u"</") != std::u16string::npos) zynFuzzFail("quoted text can close a SCRIPT element");
        if (quoted.find(u"<!--") != std::u16string::npos) zynFuzzFail("quoted text can open a comment");
    }

    const std::u16string removed = zynscr::removeCalls(text, calls);
    // (What is left may join into a new call where a call stood between a name and a
    // parenthesis, as in "f f()()": that text was no script to begin with.)
    if (removed.size() + calls.size() * (function.size() + 2) > text.size())
        zynFuzzFail("removing calls did not take them out");
    return 0;
}
