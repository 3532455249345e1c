// Why a page's bytes are refused as a page, in the words of a refusal: the opening of one page
// and the run over a site's pages give the same reason for the same bytes.
#pragma once

#include <cstddef>
#include <string>

// The charsets zynedit reads and writes, for the lines that tell a page's charset is none of
// them.
inline constexpr const char* kZynCharsetsRead =
    "UTF-8, UTF-16, Shift_JIS, EUC-JP, ISO-2022-JP, GB18030 and windows-1252 (ISO-8859-1, US-ASCII)";

// What the option that reads each ill-formed sequence as U+FFFD does, for the lines that
// suggest it.
inline constexpr const char* kZynReplaceHint = "--replace-invalid reads each ill-formed sequence as U+FFFD";

// The count with " byte sequence is" or " byte sequences are" after it.
std::string zynSequencesAre(std::size_t count);

// The refusal of UTF-32 text, which is no binary data.
std::string zynUtf32Reason();

// The refusal of a page that declares a charset zynedit does not read (as written).
std::string zynUnreadDeclarationReason(const std::string& declared);

// Which settings a refusal may suggest: a page opened alone may be read in a charset given
// for it, or with its ill-formed sequences replaced (unless it was: PageReplacing); a site
// run reads only an undeclared page that no charset reads in a charset given for it, and
// replaces nothing.
enum class ZynReadingHints { Page, PageReplacing, SiteRun };

// Why no charset reads a page of these bytes: binary data or text in a charset zynedit does
// not read, or what the page declares and how far its bytes are from it, and what reads it.
std::string zynUndecodableReason(const char* bytes, std::size_t size, ZynReadingHints hints);

// Whether a page of these bytes, which no charset zynedit reads cleanly, is text that only
// its reader can name the charset of: it declares none, and its bytes are neither binary data
// nor UTF-32 (Latin-1 letters, which windows-1252 gives a character each as it does any byte,
// or text that looks like a charset zynedit does not read).
bool zynUndeclaredText(const char* bytes, std::size_t size);
