// The one listener told after every change of the fixed clock of Services.h: the window
// layer's timers post WM_TIMER from it. Kept across ZynPlatform::reset().
#pragma once

namespace ZynPlatform {
void setClockListener(void (*listener)());
}
