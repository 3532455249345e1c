// An existing file carried by a write run to a new name (platform/files/FileRun.h): a second
// name is made for it now, beside the new place, and the run puts that name in place with
// its other files. Whatever the file is (a regular file, a FIFO, a socket, a device node)
// and whatever it holds, it arrives as it was: the same file with its mode, owner, times and
// extended attributes, its bytes never read. With the old name removed by the same run,
// this is a move.
#pragma once

#include "platform/windows/CString.h"

class ZynFileRun;

// Gives the file at `from` the name `to` in `run` (nothing may be at `to`; a symbolic link at
// `from` is carried itself). 0 when the run holds it; otherwise the system's error number
// (EXDEV: `to` lies on another file system; EPERM: the system lets this user make no second
// name for a file of another user), and the run is unchanged: the caller may copy instead.
// ESTALE: the file at `from` is not the one the run noted there (run.watch), and the run
// failed, naming it.
int zynCarryIntoRun(ZynFileRun& run, const CString& from, const CString& to);
