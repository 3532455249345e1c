#include "platform/common/IcuData.h"

#include <unicode/udata.h>
#include <unicode/uvernum.h>

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<bool> fromSystemLibrary{false};

// The library's soname and the symbol of its data package, as ICU names them for its version.
constexpr const char* kLibraryName = "libicudata.so." U_ICU_VERSION_SHORT;
constexpr const char* kEntryName = "icudt" U_ICU_VERSION_SHORT "_dat";

// The library stays loaded for the rest of the process, as a linked library would.
bool load() {
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    const void* data = library ? ::dlsym(library, kEntryName) : nullptr;
    if (!data) return false;
    UErrorCode status = U_ZERO_ERROR;
    udata_setCommonData(data, &status);
    return U_SUCCESS(status);
}

}  // namespace

void zynIcuDataFromSystemLibrary() { fromSystemLibrary = true; }

bool zynIcuDataReady() {
    if (!fromSystemLibrary) return true;
    static const bool loaded = load();
    return loaded;
}
