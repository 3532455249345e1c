// Reading one entry of a settings file of the outside programs ("[section]" heads and
// "key=value" lines, the form the platform's private profile functions read).
#pragma once

#include "platform/windows/CString.h"

// The value of `key` in `section` of the settings file at `path`, or `def` when the file,
// the section or the key is missing. Section and key names are compared without case, the
// value is trimmed and loses one pair of enclosing quotes, and it is cut to
// `bufferChars - 1` characters (the size of the caller's buffer, NUL included). The file's
// charset is found from its bytes (a byte-order mark, else its content).
CString zynGetPrivateProfileString(const CString& section, const CString& key, const CString& def,
                                   const CString& path, int bufferChars);
