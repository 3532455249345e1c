// CString: the library's UTF-16 string, a thin value class over std::u16string with the
// members the editing code is written against. Indexes are in UTF-16 code units.
// Out-of-range positions never crash: they are clamped (or answer empty / -1).
#pragma once

#include "platform/windows/ZynTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CString {
public:
    CString() = default;
    CString(const char16_t* s) : s_(s ? s : u"") {}
    CString(const char16_t* s, int length);
    CString(const std::u16string& s) : s_(s) {}
    CString(std::u16string&& s) : s_(std::move(s)) {}
    CString(std::u16string_view s) : s_(s) {}
    explicit CString(char16_t ch, int repeat = 1) : s_(repeat > 0 ? repeat : 0, ch) {}

    // UTF-8 at the edges (files, command line, tests).
    static CString fromUtf8(std::string_view utf8);
    std::string toUtf8() const;

    // Access.
    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    char16_t GetAt(int index) const;
    char16_t operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char16_t ch);
    const char16_t* GetString() const { return s_.c_str(); }
    operator const char16_t*() const { return s_.c_str(); }
    // Lets a CString go where the DOM takes const std::u16string&.
    operator const std::u16string&() const { return s_; }
    const std::u16string& str() const { return s_; }
    std::u16string& str() { return s_; }

    // Search: -1 when not found.
    int Find(char16_t ch, int start = 0) const;
    int Find(const char16_t* sub, int start = 0) const;
    int Find(const CString& sub, int start = 0) const { return Find(sub.GetString(), start); }
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const char16_t* set) const;

    // Extraction.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char16_t* set) const;
    CString SpanExcluding(const char16_t* set) const;
    CString Tokenize(const char16_t* tokens, int& start) const;

    // Changes in place; each answers *this so calls can be chained.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(char16_t ch);
    CString& Trim(const char16_t* set);
    CString& TrimLeft();
    CString& TrimLeft(char16_t ch);
    CString& TrimLeft(const char16_t* set);
    CString& TrimRight();
    CString& TrimRight(char16_t ch);
    CString& TrimRight(const char16_t* set);
    int Replace(char16_t from, char16_t to);
    int Replace(const char16_t* from, const char16_t* to);
    int Remove(char16_t ch);
    int Delete(int index, int count = 1);
    int Insert(int index, char16_t ch);
    int Insert(int index, const char16_t* text);

    // Comparison: <0, 0, >0 like wcscmp; NoCase folds case of every letter, not only ASCII.
    int Compare(const char16_t* other) const;
    int CompareNoCase(const char16_t* other) const;
    int Collate(const char16_t* other) const { return Compare(other); }
    int CollateNoCase(const char16_t* other) const { return CompareNoCase(other); }

    // printf-style formatting. Arguments are type-checked: integers for %d %i %u %x %X %o %c
    // %ld %I64d %lld, floating point for %f %g %e, strings (CString, const char16_t*,
    // std::u16string) for %s. A missing or mismatched argument writes nothing for its
    // conversion rather than reading past the argument list.
    template <typename... Args>
    void Format(const char16_t* format, const Args&... args) {
        std::vector<FormatArg> list{FormatArg(args)...};
        s_ = formatImpl(format, list);
    }
    template <typename... Args>
    void AppendFormat(const char16_t* format, const Args&... args) {
        std::vector<FormatArg> list{FormatArg(args)...};
        s_ += formatImpl(format, list);
    }
    // Format with the host string table's text for a resource id as the format.
    template <typename... Args>
    void Format(UINT formatId, const Args&... args) {
        CString fmt;
        fmt.LoadString(formatId);
        Format(fmt.GetString(), args...);
    }

    // Loads the text of a string resource of the host; false (and empty) when unknown.
    BOOL LoadString(UINT id);

    CString& operator=(const char16_t* s) { s_ = s ? s : u""; return *this; }
    CString& operator=(char16_t ch) { s_.assign(1, ch); return *this; }
    CString& operator+=(const CString& s) { s_ += s.s_; return *this; }
    CString& operator+=(const char16_t* s) { if (s) s_ += s; return *this; }
    CString& operator+=(char16_t ch) { s_ += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char16_t* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char16_t* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char16_t b) { CString r(a); r += b; return r; }
    friend CString operator+(char16_t a, const CString& b) { CString r(a); r += b; return r; }

    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.s_ == (b ? b : u""); }
    friend bool operator==(const char16_t* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char16_t* b) { return !(a == b); }
    friend bool operator!=(const char16_t* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

    // One argument of Format, whatever its type.
    struct FormatArg {
        enum Kind { Int, UInt, Real, Str } kind = Int;
        std::int64_t i = 0;
        std::uint64_t u = 0;
        double d = 0;
        std::u16string s;

        template <typename T>
        FormatArg(const T& v) {
            if constexpr (std::is_same_v<T, CString>) {
                kind = Str; s = v.str();
            } else if constexpr (std::is_same_v<T, std::u16string>) {
                kind = Str; s = v;
            } else if constexpr (std::is_convertible_v<T, const char16_t*> && !std::is_arithmetic_v<T>) {
                const char16_t* p = v;
                kind = Str; s = p ? p : u"";
            } else if constexpr (std::is_floating_point_v<T>) {
                kind = Real; d = v;
            } else if constexpr (std::is_enum_v<T>) {
                kind = Int; i = static_cast<std::int64_t>(v);
            } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
                kind = Int; i = v;
            } else if constexpr (std::is_integral_v<T>) {
                kind = UInt; u = v; i = static_cast<std::int64_t>(v);
            } else {
                static_assert(sizeof(T) == 0, "CString::Format: unsupported argument type");
            }
        }
    };

private:
    static std::u16string formatImpl(const char16_t* format, const std::vector<FormatArg>& args);

    std::u16string s_;
};

// Case folding of one UTF-16 unit, for every script (not only ASCII).
char16_t zynToUpper(char16_t ch);
char16_t zynToLower(char16_t ch);

// UTF-8 / UTF-16 conversion; ill-formed input becomes U+FFFD, never an exception.
std::u16string zynUtf8ToUtf16(std::string_view utf8);
std::string zynUtf16ToUtf8(std::u16string_view utf16);

// Length of a null-terminated UTF-16 text (0 for null).
int zynStrLen(const char16_t* s);
