// The entry of a fuzz target. Under libFuzzer it is LLVMFuzzerTestOneInput; in the replay
// test of the regular build (ZYN_FUZZ_REPLAY) every target's check is registered under its
// name instead, so one program replays the seed corpora and the saved findings of all of
// them. A check reports a failed property by aborting with a message (zynFuzzFail).
//
//     ZYN_FUZZ_ENTRY(css)(const uint8_t* data, size_t size) { ...; return 0; }
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void zynFuzzFail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

#ifdef ZYN_FUZZ_REPLAY
using ZynFuzzCheck = int (*)(const uint8_t*, size_t);
bool zynFuzzRegister(const char* name, ZynFuzzCheck check);
#define ZYN_FUZZ_ENTRY(name)                                                      \
    static int zynFuzzCheck_##name(const uint8_t*, size_t);                       \
    [[maybe_unused]] static const bool zynFuzzRegistered_##name =                 \
        zynFuzzRegister(#name, zynFuzzCheck_##name);                              \
    static int zynFuzzCheck_##name
#else
#define ZYN_FUZZ_ENTRY(name) extern "C" int LLVMFuzzerTestOneInput
#endif
