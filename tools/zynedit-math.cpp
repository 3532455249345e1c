// The mathematical functions the program's code and its linked-in libraries call (ICU's and
// pugixml's number handling, drawing, pictures), taken from the C library's mathematics
// library when one is first called. Mapped at start, that library was some 320 KiB of every
// run's memory (its own start-up touches most of its code) and a tenth of the dynamic
// linker's work, for functions that opening and saving a page never call. Only the program
// whose outside libraries are linked in has these (tools/CMakeLists.txt); they are its own
// (hidden), so that a module loaded later still binds to the library itself. A function the
// program comes to call that is not here brings the library back at start: the command-line
// test of what a run maps says so.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

void* mathFunction(const char* name) {
    static void* const library = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    void* function = library ? dlsym(library, name) : nullptr;
    if (!function) {
        // The library comes with the C library itself: a system without it cannot run the program.
        std::fprintf(stderr, "zynedit: the C library's mathematics library cannot be loaded: %s\n", dlerror());
        std::abort();
    }
    return function;
}

template <typename Function>
Function mathFunction(const char* name) {
    return reinterpret_cast<Function>(mathFunction(name));
}

}  // namespace

// The program's own: a module loaded later binds to the library itself.
#pragma GCC visibility push(hidden)
#define ZYN_MATH_FUNCTION extern "C"

ZYN_MATH_FUNCTION double fmod(double x, double y) {
    static const auto f = mathFunction<double (*)(double, double)>("fmod");
    return f(x, y);
}

ZYN_MATH_FUNCTION double pow(double x, double y) {
    static const auto f = mathFunction<double (*)(double, double)>("pow");
    return f(x, y);
}

ZYN_MATH_FUNCTION double log(double x) {
    static const auto f = mathFunction<double (*)(double)>("log");
    return f(x);
}

// Called only where the processor's square root gave no number (a negative argument), for
// errno to be set.
ZYN_MATH_FUNCTION double sqrt(double x) {
    static const auto f = mathFunction<double (*)(double)>("sqrt");
    return f(x);
}

ZYN_MATH_FUNCTION double modf(double x, double* whole) {
    static const auto f = mathFunction<double (*)(double, double*)>("modf");
    return f(x, whole);
}

ZYN_MATH_FUNCTION long long llround(double x) {
    static const auto f = mathFunction<long long (*)(double)>("llround");
    return f(x);
}

ZYN_MATH_FUNCTION long lroundf(float x) {
    static const auto f = mathFunction<long (*)(float)>("lroundf");
    return f(x);
}

#pragma GCC visibility pop
