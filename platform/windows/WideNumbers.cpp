/*
 * Turns UTF-16 text into numbers without depending on the locale for integers. The integer
 * functions share readInteger, which parses in 64 bits and saturates, and then narrow its result
 * to their own type. Null text reads as zero.
 */
#include "platform/windows/WideNumbers.h"

#include "platform/windows/CString.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace {

bool isSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// 99 lies above the largest base, 36, so a character that is no digit ends the number.
int digitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

// Reads a signed integer; saturates instead of overflowing.
long long readInteger(const char16_t* p, const char16_t** end, int base, bool* negative) {
    const char16_t* start = p;
    if (!p) {
        if (end) *end = nullptr;
        return 0;
    }
    while (isSpace(*p)) ++p;
    bool neg = false;
    if (*p == u'+' || *p == u'-') neg = (*p++ == u'-');
    // The prefix counts when a hex digit follows it: "0x1F" gives 31, while "0xg" reads the 0 and
    // stops at the x.
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && digitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = (p[0] == u'0') ? 8 : 10;
    }
    unsigned long long v = 0;
    bool any = false, overflow = false;
    for (;; ++p) {
        int d = digitValue(*p);
        if (d >= base) break;
        any = true;
        // Tested before multiplying. The loop goes on after an overflow so that end lands behind
        // the last digit.
        if (v > (ULLONG_MAX - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) overflow = true;
        else v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    // Without digits, end goes back to the very start, before blanks and sign.
    if (end) *end = any ? p : start;
    if (negative) *negative = neg;
    if (overflow || v > static_cast<unsigned long long>(LLONG_MAX)) return neg ? LLONG_MIN : LLONG_MAX;
    return neg ? -static_cast<long long>(v) : static_cast<long long>(v);
}

}  // namespace

int _wtoi(const char16_t* text) {
    long long v = readInteger(text, nullptr, 10, nullptr);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Limited to int's range, as long has 32 bits on the platform.
long _wtol(const char16_t* text) { return static_cast<long>(_wtoi(text)); }

std::int64_t _wtoi64(const char16_t* text) { return readInteger(text, nullptr, 10, nullptr); }

double _wtof(const char16_t* text) {
    if (!text) return 0.0;
    std::string narrow;
    for (const char16_t* p = text; *p && *p < 0x80; ++p) narrow += static_cast<char>(*p);
    return std::strtod(narrow.c_str(), nullptr);
}

long wcstol(const char16_t* text, const char16_t** end, int base) {
    long long v = readInteger(text, end, base, nullptr);
    if (v > LONG_MAX) return LONG_MAX;
    if (v < LONG_MIN) return LONG_MIN;
    return static_cast<long>(v);
}

unsigned long wcstoul(const char16_t* text, const char16_t** end, int base) {
    bool neg = false;
    long long v = readInteger(text, end, base, &neg);
    return static_cast<unsigned long>(v);
}
