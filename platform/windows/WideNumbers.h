// Number reading as the C runtime's wide functions do it: leading blanks skipped, an
// optional sign, then digits up to the first other character ("3abc" reads 3, "abc" 0).
#pragma once

#include <cstdint>

int _wtoi(const char16_t* text);
long _wtol(const char16_t* text);
std::int64_t _wtoi64(const char16_t* text);
double _wtof(const char16_t* text);
// Reads an integer in the given base (0: decimal, 0x hex or 0 octal); end gets the first
// unread character.
long wcstol(const char16_t* text, const char16_t** end, int base);
unsigned long wcstoul(const char16_t* text, const char16_t** end, int base);
