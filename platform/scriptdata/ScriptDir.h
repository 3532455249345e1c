// The product folder of the scripts and script data the library puts into pages (the visual
// effects' database, animations and icons; the e-learning scripts).
#pragma once

#include "platform/windows/CString.h"

namespace zynscript {

constexpr int kScriptFolder = 39;

// The folder path, ending with "/"; empty when no product root is known.
CString getScriptDir();

}  // namespace zynscript
