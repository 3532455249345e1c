// The kinds of resource the resource file holds, and one row of the table of their names
// (kZynResourceNames of platform/windows/ResourceIds.h, which the build writes from
// resources/zynedit.xml).
#pragma once

#include "platform/windows/ZynTypes.h"

enum class ZynResourceKind { String, Dialog, Menu, Bitmap, Icon, Cursor };

struct ZynResourceName {
    ZynResourceKind kind;
    UINT id;
    const char* name;
};

// "string", "dialog", ...: the kind's element in the resource file.
constexpr const char* zynResourceKindName(ZynResourceKind kind) {
    switch (kind) {
    case ZynResourceKind::String: return "string";
    case ZynResourceKind::Dialog: return "dialog";
    case ZynResourceKind::Menu: return "menu";
    case ZynResourceKind::Bitmap: return "bitmap";
    case ZynResourceKind::Icon: return "icon";
    case ZynResourceKind::Cursor: return "cursor";
    }
    return "?";
}
