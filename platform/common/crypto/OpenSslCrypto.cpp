// The hash and cipher module: CryptoModule.h's interface over OpenSSL's libcrypto.
#include "platform/common/CryptoModule.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace {

using namespace ZynCrypto;

// The OpenSSL calls below that take an int length need this test first, as a larger size would
// change value in the cast.
bool fitsInt(std::size_t n) { return n <= static_cast<std::size_t>(INT_MAX); }

// Frees the context on every return path. Allocation can fail, so users test ctx first; freeing a
// null context does nothing.
struct CipherCtx {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

class OpenSslCrypto final : public Crypto {
public:
    bool sha256(const void* data, std::size_t size, unsigned char digest[kSha256Size]) noexcept override {
        unsigned int length = 0;
        return EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) == 1 && length == kSha256Size;
    }

    bool randomBytes(unsigned char* out, std::size_t n) noexcept override {
        return fitsInt(n) && RAND_bytes(out, static_cast<int>(n)) == 1;
    }

    // The iteration count is cast to int as well, hence its own bound beside the sizes.
    bool pbkdf2Sha256(const char* password, std::size_t passwordSize, const unsigned char* salt, std::size_t saltSize,
                      std::uint32_t iterations, unsigned char* key, std::size_t keySize) noexcept override {
        if (!fitsInt(passwordSize) || !fitsInt(saltSize) || !fitsInt(keySize) || iterations > INT_MAX) return false;
        return PKCS5_PBKDF2_HMAC(password, static_cast<int>(passwordSize), salt, static_cast<int>(saltSize),
                                 static_cast<int>(iterations), EVP_sha256(), static_cast<int>(keySize), key) == 1;
    }

    // Writes as many bytes to sealed as plain has, with the tag kept apart. The caller supplies
    // the nonce and must never use one twice with the same key, or GCM loses its protection.
    bool sealAesGcm(const unsigned char key[kGcmKeySize], const unsigned char nonce[kGcmNonceSize],
                    const unsigned char* plain, std::size_t size, unsigned char* sealed,
                    unsigned char tag[kGcmTagSize]) noexcept override {
        CipherCtx c;
        if (!c.ctx || !fitsInt(size)) return false;
        int len = 0;
        // The order counts: the cipher is chosen first, then the nonce length, and only then are
        // key and nonce loaded, since the nonce is read at the length set.
        if (EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, int(kGcmNonceSize), nullptr) != 1 ||
            EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key, nonce) != 1)
            return false;
        // An empty message skips the update, leaving len at 0, and still gets a tag.
        if (size && EVP_EncryptUpdate(c.ctx, sealed, &len, plain, static_cast<int>(size)) != 1) return false;
        // GCM is a stream mode: the final step adds nothing.
        int rest = 0;
        if (EVP_EncryptFinal_ex(c.ctx, sealed + len, &rest) != 1 || static_cast<std::size_t>(len + rest) != size)
            return false;
        // The tag can be fetched only after the final step has completed it.
        return EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, int(kGcmTagSize), tag) == 1;
    }

    // Fills plain before the tag has been checked, so on false the caller must discard whatever
    // was written there.
    bool openAesGcm(const unsigned char key[kGcmKeySize], const unsigned char nonce[kGcmNonceSize],
                    const unsigned char* sealed, std::size_t size, const unsigned char tag[kGcmTagSize],
                    unsigned char* plain) noexcept override {
        CipherCtx c;
        if (!c.ctx || !fitsInt(size)) return false;
        int len = 0;
        if (EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, int(kGcmNonceSize), nullptr) != 1 ||
            EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key, nonce) != 1)
            return false;
        if (size && EVP_DecryptUpdate(c.ctx, plain, &len, sealed, static_cast<int>(size)) != 1) return false;
        // The control call takes a non-const pointer, so the tag is copied and not cast.
        unsigned char expected[kGcmTagSize];
        for (std::size_t i = 0; i < kGcmTagSize; ++i) expected[i] = tag[i];
        if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, int(kGcmTagSize), expected) != 1) return false;
        int rest = 0;
        // The final step compares the tag; altered data or a wrong key or nonce fails here.
        return EVP_DecryptFinal_ex(c.ctx, plain + len, &rest) == 1 && static_cast<std::size_t>(len + rest) == size;
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) Crypto* zyn_common_crypto(int wanted, int* offered) {
    // Reported before the comparison, so a refused caller still learns which interface number is
    // on offer.
    if (offered) *offered = kCryptoInterface;
    if (wanted != kCryptoInterface) return nullptr;
    // One object serves all callers, who must not delete it; each cipher call makes its own
    // context.
    static OpenSslCrypto crypto;
    return &crypto;
}
