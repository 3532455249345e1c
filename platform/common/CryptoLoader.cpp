/*
 * Keeps one loader for the process and passes the three public calls to it. The loader is given
 * makeCrypto, which turns the module's exported symbol into the Crypto object or words the reason
 * for a refusal.
 */
#include "platform/common/CryptoLoader.h"

#include "platform/common/CryptoModule.h"
#include "platform/windows/ModuleLoader.h"

// Where the build put the module and where it installs it (cmake/ZynModule.cmake).
#ifndef ZYN_MODULE_NAME
#define ZYN_MODULE_NAME "libzyn_common_crypto.so"
#define ZYN_MODULE_BUILD_PATH ""
#define ZYN_MODULE_BUILD_ROOT ""
#define ZYN_MODULE_FROM_BINDIR "../lib/zynedit"
#define ZYN_MODULE_INSTALL_DIR ""
#endif

namespace ZynCrypto {

namespace {

void* makeCrypto(void* symbol, const std::string& path, std::string& problem) {
    int offered = 0;
    // The cast is unchecked, so symbol must be the one named kCryptoFactoryName.
    Crypto* made = reinterpret_cast<CryptoFactory>(symbol)(kCryptoInterface, &offered);
    if (!made)
        problem = ZynModuleLoader::otherInterface(path, "hash and cipher", offered, kCryptoInterface);
    return made;
}

ZynModuleLoader& loader() {
    // Built on the first call, so use during static initialization works too.
    static ZynModuleLoader l({ZYN_MODULE_NAME, ZYN_MODULE_BUILD_PATH, ZYN_MODULE_BUILD_ROOT, ZYN_MODULE_FROM_BINDIR,
                              ZYN_MODULE_INSTALL_DIR},
                             kCryptoFactoryName, &makeCrypto, "hashes and ciphers cannot be computed");
    return l;
}

}  // namespace

// Must cast to exactly the type makeCrypto converted to void*.
Crypto* crypto() { return static_cast<Crypto*>(loader().get()); }

std::string cryptoProblem() { return loader().problem(); }

void setCryptoModuleForTesting(const std::string& path) { loader().setOnlyPathForTesting(path); }

}  // namespace ZynCrypto
