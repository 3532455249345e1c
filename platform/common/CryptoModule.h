// The boundary between the library and the module that hashes and enciphers with OpenSSL's
// libcrypto (crypto/OpenSslCrypto.cpp, built as its own shared module and loaded by
// CryptoLoader on first use): the HTTP cache names its files by SHA-256, password-protected
// links derive keys with PBKDF2-HMAC-SHA256 and encipher with AES-256-GCM. A program that
// does neither never maps libcrypto. Every call answers true or false; nothing thrown crosses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ZynCrypto {

// The interface's number, made by the build from this file's text (cmake/ZynModule.cmake)
// and given to the loader and to the module alike: any change here changes it, so a module
// built against another version of this file is refused after loading. Only the loader's
// and the module's sources are given it; either fails to compile without it.
#ifdef ZYN_CRYPTO_INTERFACE
inline constexpr int kCryptoInterface = ZYN_CRYPTO_INTERFACE;
#endif

class Crypto;
// The one symbol the module exports: the module's object when `wanted` is the interface
// number it was built for (null otherwise, and nothing started); `offered` receives the
// module's own number either way.
using CryptoFactory = Crypto* (*)(int wanted, int* offered);
inline constexpr const char* kCryptoFactoryName = "zyn_common_crypto";

inline constexpr std::size_t kSha256Size = 32;
inline constexpr std::size_t kGcmKeySize = 32;
inline constexpr std::size_t kGcmNonceSize = 12;
inline constexpr std::size_t kGcmTagSize = 16;

class Crypto {
public:
    virtual bool sha256(const void* data, std::size_t size, unsigned char digest[kSha256Size]) noexcept = 0;
    // n bytes from the system's cryptographic random source.
    virtual bool randomBytes(unsigned char* out, std::size_t n) noexcept = 0;
    virtual bool pbkdf2Sha256(const char* password, std::size_t passwordSize, const unsigned char* salt,
                              std::size_t saltSize, std::uint32_t iterations, unsigned char* key,
                              std::size_t keySize) noexcept = 0;
    // AES-256-GCM: size bytes of plain into as many of sealed, and the tag.
    virtual bool sealAesGcm(const unsigned char key[kGcmKeySize], const unsigned char nonce[kGcmNonceSize],
                            const unsigned char* plain, std::size_t size, unsigned char* sealed,
                            unsigned char tag[kGcmTagSize]) noexcept = 0;
    // The inverse: false, with plain left unspecified, when the tag does not match.
    virtual bool openAesGcm(const unsigned char key[kGcmKeySize], const unsigned char nonce[kGcmNonceSize],
                            const unsigned char* sealed, std::size_t size, const unsigned char tag[kGcmTagSize],
                            unsigned char* plain) noexcept = 0;

protected:
    // The module owns its object for the life of the process.
    ~Crypto() = default;
};

}  // namespace ZynCrypto
