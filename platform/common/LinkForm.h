// The form a rewritten link is written in. A page writes a link to a file with a non-ASCII
// name either raw ("résumé.pdf", in the page's charset) or escaped ("r%C3%A9sum%C3%A9.pdf",
// the name's UTF-8 bytes); a browser resolves both to the same file. A link made anew for
// another place is written in the form of the link it replaces, and never in a form the
// page's charset cannot hold.
#pragma once

#include "platform/windows/CString.h"

#include <string_view>

namespace zynlink {

// Whether `charset` (a CodeConv code) writes every character of text; true for text all
// ASCII and for a code that is no charset (nothing to hold it against).
bool charsetHolds(int charset, std::u16string_view text);

// link, made for the place of the link `written` (empty for a new one), in written's form:
// its address escaped beyond ASCII (Url::asciiAddress) where written escapes a byte beyond
// ASCII or where `charset` (the page's; 0 any) cannot hold it raw, else as made.
CString inFormOf(const CString& link, const CString& written, int charset);

// Whether two references are the same but for how they escape their characters (the case
// of the hexadecimal digits, an unreserved or non-ASCII character raw or escaped as UTF-8):
// one leads where the other does.
bool sameButEscaping(const CString& a, const CString& b);

}  // namespace zynlink
