// The id rule of HTML 4 for the ids the library writes and checks (layer ids above all):
// an id begins with a letter, and every other character is a letter, a digit, "-", "_",
// ":" or ".". Letters are the ASCII ones.
#pragma once

#include "platform/windows/CString.h"

// Error bits of zynIsValidID.
enum ZynIdError : int {
    ZYN_ID_EMPTY = 0x1,        // no text
    ZYN_ID_FIRST_CHAR = 0x2,   // the first character is not a letter
    ZYN_ID_OTHER_CHAR = 0x4,   // a later character is not allowed
};

// True when the id follows the rule; `errors` takes the bits of what breaks it (0 when
// nothing does). `options` is kept for callers: no option changes the rule.
bool zynIsValidID(const CString& id, int options, int& errors);
inline bool zynIsValidID(const CString& id) {
    int errors = 0;
    return zynIsValidID(id, 0, errors);
}

// How a name the user typed serves as a CSS class or id name (after the "." or "#" of a
// selector): 0 as it stands; 1 only escaped (it begins with a digit, or "-" and a digit);
// 4 not at all (empty, or white space, control characters or selector punctuation in it).
enum ZynClassRating : int { ZYN_CLASS_VALID = 0, ZYN_CLASS_ESCAPED = 1, ZYN_CLASS_INVALID = 4 };

// Rates the name; white space around it is trimmed off first (the name is left trimmed).
// One leading "." or "#" is taken as the selector's own and not rated.
int zynIsValidClass(CString& name);
