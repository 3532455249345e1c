// The hash and cipher module: found with no setting, right on published test vectors, a
// forged tag refused; where it is missing, every hash and cipher fails, said once on stderr.
#include "platform/common/CryptoLoader.h"
#include "platform/common/CryptoModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using ZynCrypto::Crypto;

namespace {

// Writes two lowercase digits a byte, high half first: 0xba gives 11 and 10, so "ba".
std::string hex(const unsigned char* bytes, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The empty path puts the normal search back, so a test does not depend on a path set by an
// earlier one. A function that returns a value cannot use ASSERT, so callers must check the
// pointer before using it.
Crypto* loaded() {
    ZynCrypto::setCryptoModuleForTesting("");
    Crypto* c = ZynCrypto::crypto();
    EXPECT_NE(c, nullptr) << ZynCrypto::cryptoProblem();
    return c;
}

}  // namespace

TEST(CryptoModule, Sha256AndPbkdf2OnPublishedVectors) {
    Crypto* c = loaded();
    ASSERT_NE(c, nullptr);
    unsigned char digest[ZynCrypto::kSha256Size];
    ASSERT_TRUE(c->sha256("abc", 3, digest));
    EXPECT_EQ(hex(digest, sizeof(digest)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    unsigned char key[32];
    // One iteration and 32 bytes of output, which is exactly one SHA-256 block of PBKDF2.
    ASSERT_TRUE(c->pbkdf2Sha256("passwd", 6, reinterpret_cast<const unsigned char*>("salt"), 4, 1, key, sizeof(key)));
    EXPECT_EQ(hex(key, sizeof(key)), "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    unsigned char a[16] = {}, b[16] = {};
    ASSERT_TRUE(c->randomBytes(a, sizeof(a)));
    ASSERT_TRUE(c->randomBytes(b, sizeof(b)));
    // Both buffers start as zeros, so a call that reported success without filling them would be
    // caught here; two equal random draws of 16 bytes are too unlikely to matter.
    EXPECT_FALSE(std::equal(a, a + 16, b));
}

TEST(CryptoModule, AesGcmOnAPublishedVectorAndAForgedTagRefused) {
    Crypto* c = loaded();
    ASSERT_NE(c, nullptr);
    const unsigned char key[32] = {}, nonce[12] = {}, plain[16] = {};
    unsigned char sealed[16], tag[16];
    ASSERT_TRUE(c->sealAesGcm(key, nonce, plain, sizeof(plain), sealed, tag));
    EXPECT_EQ(hex(sealed, 16), "cea7403d4d606b6e074ec5d3baf39d18");
    EXPECT_EQ(hex(tag, 16), "d0d1c8a799996bf0265b98b5d48ab919");
    // Starts with a 1 because the plain text is all zeros: an untouched buffer must not pass for a
    // deciphered one.
    unsigned char opened[16] = {1};
    EXPECT_TRUE(c->openAesGcm(key, nonce, sealed, sizeof(sealed), tag, opened));
    EXPECT_TRUE(std::equal(opened, opened + 16, plain));
    tag[0] ^= 1;
    EXPECT_FALSE(c->openAesGcm(key, nonce, sealed, sizeof(sealed), tag, opened));
    // Flipping the same bit again restores the tag, so the next refusal can come only from the
    // changed cipher text.
    tag[0] ^= 1;
    sealed[15] ^= 0x80;
    EXPECT_FALSE(c->openAesGcm(key, nonce, sealed, sizeof(sealed), tag, opened));
    // Nothing to encipher still gives a tag.
    ASSERT_TRUE(c->sealAesGcm(key, nonce, nullptr, 0, sealed, tag));
    // With no input the tag still depends on key and nonce, so it differs from the one above.
    EXPECT_EQ(hex(tag, 16), "530f8afbc74536b9a963b4f1c4cb738b");
}

TEST(CryptoModule, AMissingModuleFailsOnceOnStderr) {
    const std::string missing = "/nonexistent-zyn-folder/libzyn_common_crypto.so";
    ZynCrypto::setCryptoModuleForTesting(missing);
    // Capturing has to start before the first crypto() call, since that is the one that writes the
    // message.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZynCrypto::crypto(), nullptr);
    // Asked a second time on purpose: the call must fail again, yet the count below allows one
    // line for both.
    EXPECT_EQ(ZynCrypto::crypto(), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(missing), std::string::npos) << said;
    EXPECT_NE(ZynCrypto::cryptoProblem().find(missing), std::string::npos);
    // Setting the path again also lets loading be tried anew after a failure, and later tests find
    // the module; the problem text is empty once it has loaded.
    ZynCrypto::setCryptoModuleForTesting("");
    EXPECT_NE(ZynCrypto::crypto(), nullptr);
    EXPECT_EQ(ZynCrypto::cryptoProblem(), "");
}
