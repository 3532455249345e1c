// The resource ids the library's code asks for, read from its source tree: every call that
// looks a resource up by number (strings, bitmaps, icons, cursors, menus, dialog templates),
// with its argument followed back to the number it stands for: a literal, a named constant
// or enumerator, a table of ids, a row of a table of structures, a local variable, a loop
// over a list, or a parameter of a function that passes it on (whose callers are then read
// the same way).
#pragma once

#include <set>
#include <string>
#include <vector>

namespace zyntest {

enum class ResourceKind { String, Bitmap, Icon, Cursor, Menu, Dialog };

const char* resourceKindName(ResourceKind kind);

struct ResourceUse {
    ResourceKind kind;
    unsigned id;
    std::string where;  // "folder/file.cpp:line"
};

// A call whose argument could not be followed back to a number.
struct UnresolvedResourceUse {
    ResourceKind kind;
    std::string expression;
    std::string where;
};

struct ResourceUses {
    std::vector<ResourceUse> uses;
    std::vector<UnresolvedResourceUse> unresolved;
    std::size_t filesRead = 0;
};

// Reads every .cpp and .h of the library's folders under sourceRoot (not the tests,
// benchmarks, fuzz targets or examples).
ResourceUses scanResourceUses(const std::string& sourceRoot);

}  // namespace zyntest
