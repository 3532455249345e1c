// The system's error numbers of file operations in this program's own words, so that no
// message shows the system's text alone ("the disk is full", not "No space left on device").
#pragma once

#include <string>

// What went wrong, as the end of a sentence about a file ("cannot write 'a.html': " +
// zynFileErrorText(ENOSPC) is "... the disk is full"). An error number without a sentence of
// its own is named with the system's text after ours.
std::string zynFileErrorText(int error);
