// Test failures show strings and rectangles as text.
#pragma once

#include "support/TestPrint.h"
