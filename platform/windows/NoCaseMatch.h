// Whether a text begins or ends with another, letters compared without case as
// CString::CompareNoCase compares them (every script, not only ASCII).
#pragma once

#include "platform/windows/CString.h"

// An empty part stands at the start and at the end of every text.
bool beginsWithNoCase(const CString& text, const CString& part);
bool endsWithNoCase(const CString& text, const CString& part);
