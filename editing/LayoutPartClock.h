// The times written into layout parts: the numbering stamp and the date line, both in the
// local time of the platform clock (ZynPlatform::now, which tests set).
#pragma once

#include "platform/windows/CString.h"

#include <cstdint>

namespace LayoutPartClock {

// The clock's current second.
std::int64_t currentSecond();
// "%y%m%d%H%M%S": twelve digits.
CString stamp(std::int64_t seconds);
// "%Y年%m月%d日 %H時%M分".
CString dateLine(std::int64_t seconds);

}  // namespace LayoutPartClock
