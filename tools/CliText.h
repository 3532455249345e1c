// Text helpers of the command-line host: UTF-8 at the shell's edge, charset and newline
// names as the command line spells them, and the short before/after listing that each
// command prints of what it changed in the page's source.
#pragma once

#include "platform/common/UnreadablePage.h"

#include <string>
#include <string_view>
#include <vector>

namespace zynedit {

// UTF-16 from the command line's UTF-8 (invalid bytes become U+FFFD) and back.
std::u16string fromUtf8(std::string_view text);
std::string toUtf8(std::u16string_view text);

// The CodeConv charset code of a name the converter can write ("utf-8", "Shift_JIS",
// "sjis", "euc-jp", "iso-2022-jp", "gb18030", "utf-16le", "windows-1252", "iso-8859-1", ...);
// 0 for anything else.
int charsetFromName(std::string_view name);
// The error of a charset name that charsetFromName does not take: a charset zynedit does not
// read (Big5, EUC-KR, KOI8-R...) is said to be one, with the iconv command that converts the
// page from it (`writing`: for --charset, into it); other names are unknown.
std::string charsetNameError(std::string_view name, bool writing);
// A charset's name as a line names it, and a place in a text: platform/common/ReportText.h.
// The charsets zynedit reads and writes, for the lines that tell a page's charset is none
// of them.
inline constexpr const char* kCharsetsRead = kZynCharsetsRead;

// The English text of a parse error (a DOMError code and the tag or attribute it names):
// the command line speaks English, the library's own texts are for its dialogs.
std::string parseErrorText(int code, std::u16string_view detail);

// The ill-formed bytes the reading kept in a text (CodeConv::IllFormedByte), each as
// "line 3, column 12: 0xFF", the first `max` of them; `count` is told how many there are.
std::vector<std::string> illFormedPlaces(std::u16string_view text, std::size_t max, std::size_t& count);
// The NUL characters of a text, each as "line 3, column 12", the first `max` of them;
// `count` is told how many there are.
std::vector<std::string> nulPlaces(std::u16string_view text, std::size_t max, std::size_t& count);

// The CodeConv newline kind of "crlf", "lf", "cr" (1-3), 0 for "keep"; -1 for other text.
int newlineFromName(std::string_view name);
std::string newlineLabel(int newline);

// Lines of text split at CR LF, LF or CR (the line ends are not kept).
std::vector<std::u16string> splitLines(std::u16string_view text);

// What changed between two versions of a source: the run of lines from the first that
// differs to the last that differs, with "- " for the old lines and "+ " for the new ones.
// Long lines are cut to a window around the first change; long runs are shortened with a
// count of the lines left out. Empty when the texts are equal.
std::vector<std::string> describeChange(std::u16string_view before, std::u16string_view after,
                                        std::size_t maxLines = 8, std::size_t maxWidth = 160);

// The same for texts of which only the part near the change is at hand: with `leadCut`,
// the first line of both is the end of a longer line (at least `maxWidth` + 1 characters of
// it are there); with `trailCut`, the last line of both is the start of a longer one. `exact`
// is false (and nothing is listed) when the listing would need what was left out.
std::vector<std::string> describeChange(std::u16string_view before, std::u16string_view after, bool leadCut,
                                        bool trailCut, bool& exact, std::size_t maxLines = 8,
                                        std::size_t maxWidth = 160);

// A text cut to at most `width` characters with "..." in place of the rest, for printing.
std::u16string shorten(std::u16string_view text, std::size_t width);
// A text in double quotes, as UTF-8, cut to `width` characters like shorten.
std::string quoted(std::u16string_view text, std::size_t width = std::u16string_view::npos);

// The characters beyond ASCII of a text, as code points, in order.
std::u32string beyondAscii(std::u16string_view text);
// The characters beyond ASCII that `after` holds more of than `before` (text put in, where a
// character moved within the text is in both), as code points in the order of `after`.
std::u32string addedBeyondAscii(std::u16string_view before, std::u16string_view after);
// Code points as UTF-16.
std::u16string utf16Of(std::u32string_view text);

}  // namespace zynedit
