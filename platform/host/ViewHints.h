// The view-refresh hint bits passed to CZynCoreAdapterIF::updateAllViews.
#pragma once

#include "platform/windows/ZynTypes.h"

constexpr LPARAM VIEWHINT_CONTENT = 0x4;
constexpr LPARAM VIEWHINT_FORMAT = 0x20;
constexpr LPARAM VIEWHINT_FILE = 0x100;
constexpr LPARAM VIEWHINT_STYLE = 0x2000;
constexpr LPARAM VIEWHINT_STYLE_SHEET = 0x4000;
constexpr LPARAM VIEWHINT_EDIT = 0x10000000;
