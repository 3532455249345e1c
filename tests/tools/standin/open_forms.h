// The open family stood in for once, for the stand-ins preloaded into zynedit that watch the
// files it opens: open, open64, __open_2, openat, openat64, __openat_2, fopen and fopen64.
// Each form calls the stand-in's openHook with the folder the path is taken from (AT_FDCWD for
// a path alone), the path, the flags (an fopen's as its mode gives them: O_RDONLY for a mode
// that only reads) and the real open to make, which answers the descriptor (-1 when it
// failed). A stand-in includes this header once and defines openHook in its unnamed namespace.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>

#include <cstring>
#include <functional>

namespace {

// The call the stand-in stands in for: the next definition of name after the stand-in's.
template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Defined by the stand-in: the open made by open(), with whatever it does around it.
int openHook(int folder, const char* path, int flags, const std::function<int()>& open);

mode_t modeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0; }

int flagsOfMode(const char* mode) { return mode && mode[0] == 'r' && !std::strchr(mode, '+') ? O_RDONLY : O_RDWR; }

}  // namespace

#define ZYN_OPEN_FORM(function)                                                                     \
    extern "C" int function(const char* path, int flags, ...) {                                    \
        static const auto real = next<int (*)(const char*, int, ...)>(#function);                  \
        va_list args;                                                                              \
        va_start(args, flags);                                                                     \
        const mode_t mode = modeOf(flags, args);                                                   \
        va_end(args);                                                                              \
        return openHook(AT_FDCWD, path, flags, [&] { return real(path, flags, mode); });           \
    }
ZYN_OPEN_FORM(open)
ZYN_OPEN_FORM(open64)
#undef ZYN_OPEN_FORM

#define ZYN_OPENAT_FORM(function)                                                                   \
    extern "C" int function(int folder, const char* path, int flags, ...) {                        \
        static const auto real = next<int (*)(int, const char*, int, ...)>(#function);             \
        va_list args;                                                                              \
        va_start(args, flags);                                                                     \
        const mode_t mode = modeOf(flags, args);                                                   \
        va_end(args);                                                                              \
        return openHook(folder, path, flags, [&] { return real(folder, path, flags, mode); });     \
    }
ZYN_OPENAT_FORM(openat)
ZYN_OPENAT_FORM(openat64)
#undef ZYN_OPENAT_FORM

extern "C" int __open_2(const char* path, int flags) {
    static const auto real = next<int (*)(const char*, int)>("__open_2");
    return openHook(AT_FDCWD, path, flags, [&] { return real(path, flags); });
}

extern "C" int __openat_2(int folder, const char* path, int flags) {
    static const auto real = next<int (*)(int, const char*, int)>("__openat_2");
    return openHook(folder, path, flags, [&] { return real(folder, path, flags); });
}

#define ZYN_FOPEN_FORM(function)                                                                    \
    extern "C" FILE* function(const char* path, const char* mode) {                                \
        static const auto real = next<FILE* (*)(const char*, const char*)>(#function);             \
        FILE* file = nullptr;                                                                      \
        openHook(AT_FDCWD, path, flagsOfMode(mode), [&] {                                          \
            file = real(path, mode);                                                               \
            return file ? ::fileno(file) : -1;                                                     \
        });                                                                                        \
        return file;                                                                               \
    }
ZYN_FOPEN_FORM(fopen)
ZYN_FOPEN_FORM(fopen64)
#undef ZYN_FOPEN_FORM
