// Where a device record's tag-check definition file lies: the page load and the device-mode
// look-up by definition file resolve it the same way.
#pragma once

#include "platform/windows/CString.h"

// A full path as it is; a bare name is looked up in the product's device folder, then in
// its tag-check folder; empty when there is none.
CString zynDeviceDtdPath(const CString& name);
