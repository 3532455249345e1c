// Test failures show the library's strings, rectangles and points as text.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

#include <ostream>

inline void PrintTo(const CString& s, std::ostream* os) { *os << '"' << s.toUtf8() << '"'; }
inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << '(' << p.x << ", " << p.y << ')'; }
