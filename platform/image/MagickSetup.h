// GraphicsMagick wants one initialisation per process before its first use; every file of
// this folder calls this first.
#pragma once

namespace ZynImage {
void ensureMagick();
}
