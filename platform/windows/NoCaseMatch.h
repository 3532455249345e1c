// Whether a text begins or ends with another, letters compared without case as
// CString::CompareNoCase compares them (every script, not only ASCII).
#pragma once

#include "platform/windows/CString.h"

#include <string_view>

// An empty part stands at the start and at the end of every text.
bool beginsWithNoCase(const CString& text, const CString& part);
bool endsWithNoCase(const CString& text, const CString& part);

// Names of the markup and style languages and of fonts: only the ASCII letters fold, so
// that full-width and other letters keep their case.
bool equalsAsciiNoCase(std::u16string_view a, std::u16string_view b);
