// Password-protected links: the cipher of enciphered targets and key records, and the
// handler's text. PBKDF2-HMAC-SHA256 and AES-256-GCM come from the hash and cipher module
// (platform/common/CryptoModule.h), loaded on the first key or cipher asked for.
#include "platform/scriptdata/ZynBPassword.h"

#include "platform/common/CryptoLoader.h"
#include "platform/common/CryptoModule.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr size_t kSalt = 16;
constexpr size_t kNonce = 12;
constexpr size_t kTag = 16;
constexpr size_t kKey = 32;
// 4 + 16 + 12 = 32 bytes stand in front of the ciphertext: iteration count, salt, nonce. The
// fields carry no lengths, so a change to one of these sizes makes existing enciphered texts
// unreadable.
constexpr size_t kHead = 4 + kSalt + kNonce;
static_assert(kNonce == ZynCrypto::kGcmNonceSize && kTag == ZynCrypto::kGcmTagSize && kKey == ZynCrypto::kGcmKeySize);
constexpr int kMinIterations = 1000;
// Far above any setting in use; keeps a forged text from costing minutes of work.
constexpr uint32_t kMaxIterations = 10000000;
constexpr const char* kRecordPrefix = "pbkdf2-sha256$";

using Bytes = std::string;
using ZynCrypto::Crypto;

// Unpadded base64url: three bytes give four characters, one leftover byte gives two and two
// leftover bytes give three. The uint8_t casts keep bytes above 0x7F from sign-extending into the
// neighbouring bits. The single byte 'M' (0x4D) splits into 19 and 16, which gives "TQ".
Bytes base64Url(const Bytes& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    Bytes out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
        out += table[v >> 18 & 63];
        out += table[v >> 12 & 63];
        out += table[v >> 6 & 63];
        out += table[v & 63];
    }
    if (i + 1 == in.size()) {
        const uint32_t v = uint32_t(uint8_t(in[i])) << 16;
        out += table[v >> 18 & 63];
        out += table[v >> 12 & 63];
    } else if (i + 2 == in.size()) {
        const uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8;
        out += table[v >> 18 & 63];
        out += table[v >> 12 & 63];
        out += table[v >> 6 & 63];
    }
    return out;
}

// Reverse of base64Url. Characters outside the alphabet, '=' padding included, give nullopt; an
// empty input gives empty bytes.
std::optional<Bytes> fromBase64Url(const std::u16string& in) {
    auto value = [](char16_t c) -> int {
        if (c >= u'A' && c <= u'Z') return c - u'A';
        if (c >= u'a' && c <= u'z') return c - u'a' + 26;
        if (c >= u'0' && c <= u'9') return c - u'0' + 52;
        if (c == u'-') return 62;
        if (c == u'_') return 63;
        return -1;
    };
    // One character beyond a group of four carries 6 bits, too few for a byte, so no encoder
    // output has this length.
    if (in.size() % 4 == 1) return std::nullopt;
    Bytes out;
    uint32_t acc = 0;
    int bits = 0;
    for (char16_t c : in) {
        const int v = value(c);
        if (v < 0) return std::nullopt;
        // Old bits run off the top of acc harmlessly, because at most the low 12 are still needed.
        // For "TQ": 19 * 64 + 16 = 1232 with 12 bits held, and 1232 >> 4 = 77 is 'M'; the
        // remaining 4 bits are filler.
        acc = acc << 6 | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char(acc >> bits & 0xFF);
        }
    }
    return out;
}

// Failure is reported as an empty result, so callers compare the size with what they asked for.
Bytes randomBytes(size_t n) {
    Crypto* c = ZynCrypto::crypto();
    Bytes out(n, '\0');
    if (!c || !c->randomBytes(reinterpret_cast<unsigned char*>(out.data()), n)) return {};
    return out;
}

std::optional<Bytes> deriveKey(const std::string& password, const Bytes& salt, uint32_t iterations) {
    Crypto* c = ZynCrypto::crypto();
    Bytes key(kKey, '\0');
    if (!c || !c->pbkdf2Sha256(password.data(), password.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                               salt.size(), iterations, reinterpret_cast<unsigned char*>(key.data()), kKey))
        return std::nullopt;
    return key;
}

// nonce | ciphertext | tag, or empty on failure.
Bytes seal(const Bytes& key, const std::string& plain) {
    Crypto* c = ZynCrypto::crypto();
    // A fresh nonce for each call is essential: EncryptURLWithKey seals many targets under one
    // key, and GCM loses its protection when a nonce repeats under the same key.
    const Bytes nonce = randomBytes(kNonce);
    if (!c || nonce.size() != kNonce || key.size() != kKey) return {};
    Bytes out(plain.size(), '\0');
    unsigned char tag[kTag];
    if (!c->sealAesGcm(reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(nonce.data()),
                       reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                       reinterpret_cast<unsigned char*>(out.data()), tag))
        return {};
    // Even an empty plain text yields 12 + 16 = 28 bytes, which is why encipher can read an empty
    // result as failure.
    return nonce + out + Bytes(reinterpret_cast<const char*>(tag), kTag);
}

// Takes the nonce separately, unlike the joined text seal returns; sealed is the ciphertext with
// the tag as its last 16 bytes.
std::optional<std::string> open(const Bytes& key, const Bytes& nonce, const Bytes& sealed) {
    Crypto* c = ZynCrypto::crypto();
    // The size test must come before the subtraction below, which would otherwise wrap around.
    // Exactly 16 bytes is valid and stands for an empty text.
    if (!c || sealed.size() < kTag || key.size() != kKey || nonce.size() != kNonce) return std::nullopt;
    const size_t textSize = sealed.size() - kTag;
    std::string plain(textSize, '\0');
    if (!c->openAesGcm(reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(nonce.data()),
                       reinterpret_cast<const unsigned char*>(sealed.data()), textSize,
                       reinterpret_cast<const unsigned char*>(sealed.data()) + textSize,
                       reinterpret_cast<unsigned char*>(plain.data())))
        return std::nullopt;
    return plain;
}

// A derived key together with the salt and iteration count that produced it. encipher copies those
// two into the text's head, so the password alone can rebuild the key later.
struct KeyRecord {
    uint32_t iterations = 0;
    Bytes salt;
    Bytes key;
};

// Reads prefix, count, '$', salt, '$', key, as recordText writes them. DecryptURL relies on
// nullopt here to tell a password from a record, so the format has to be matched strictly.
std::optional<KeyRecord> parseRecord(const CString& text) {
    const std::string s = text.toUtf8();
    const std::string prefix = kRecordPrefix;
    if (s.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const size_t a = prefix.size();
    const size_t b = s.find('$', a);
    if (b == std::string::npos) return std::nullopt;
    const size_t c = s.find('$', b + 1);
    if (c == std::string::npos) return std::nullopt;
    const std::string count = s.substr(a, b - a);
    // Nine digits give at most 999999999, which fits uint32_t, and the digits-only test keeps
    // std::stoul from throwing.
    if (count.empty() || count.size() > 9 || count.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    KeyRecord r;
    r.iterations = uint32_t(std::stoul(count));
    const auto salt = fromBase64Url(CString::fromUtf8(s.substr(b + 1, c - b - 1)).str());
    const auto key = fromBase64Url(CString::fromUtf8(s.substr(c + 1)).str());
    // The salt must be exactly 16 bytes because encipher joins it to the head without a length and
    // parseEnciphered cuts at fixed offsets.
    if (!salt || !key || salt->size() != kSalt || key->size() != kKey || r.iterations < 1) return std::nullopt;
    r.salt = *salt;
    r.key = *key;
    return r;
}

// The 16-byte salt becomes 22 characters and the 32-byte key 43. '$' is outside the base64url
// alphabet, so it separates the fields without escaping. The record contains the key itself, so
// whoever holds it can decipher without the password.
CString recordText(const KeyRecord& r) {
    return CString::fromUtf8(kRecordPrefix + std::to_string(r.iterations) + "$" + base64Url(r.salt) + "$" +
                             base64Url(r.key));
}

struct Enciphered {
    uint32_t iterations = 0;
    Bytes salt;
    Bytes nonce;
    Bytes sealed;
};

std::optional<Enciphered> parseEnciphered(const CString& text) {
    const auto bytes = fromBase64Url(text.str());
    // The shortest text is 32 + 16 = 48 bytes, or 64 characters, and enciphers an empty target.
    // Passing this test also keeps the fixed offsets below within the data.
    if (!bytes || bytes->size() < kHead + kTag) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes->data());
    Enciphered e;
    // Big-endian, matching encipher: the bytes 00 01 86 A0 mean 100000 iterations.
    e.iterations = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    // Checked here, before DecryptURL or KeyRecordFor spends that many rounds on a key.
    if (e.iterations < 1 || e.iterations > kMaxIterations) return std::nullopt;
    e.salt = bytes->substr(4, kSalt);
    e.nonce = bytes->substr(4 + kSalt, kNonce);
    e.sealed = bytes->substr(kHead);
    return e;
}

// Builds count, salt, nonce, ciphertext and tag, in that order; seal supplies the last three
// already joined. An empty result means sealing failed.
CString encipher(const KeyRecord& r, const CString& target) {
    const Bytes sealed = seal(r.key, target.toUtf8());
    if (sealed.empty()) return CString();
    Bytes head(4, '\0');
    head[0] = char(r.iterations >> 24 & 0xFF);
    head[1] = char(r.iterations >> 16 & 0xFF);
    head[2] = char(r.iterations >> 8 & 0xFF);
    head[3] = char(r.iterations & 0xFF);
    return CString::fromUtf8(base64Url(head + r.salt + sealed));
}

// A valid UTF-8 text as UTF-16; nothing for anything else.
std::optional<CString> utf8Text(const std::string& bytes) {
    const CString text = CString::fromUtf8(bytes);
    // Converting back and comparing is the validity test: malformed bytes do not come back
    // unchanged.
    if (text.toUtf8() != bytes) return std::nullopt;
    return text;
}

// The password is hashed as UTF-8. Another encoding would derive other keys and lock existing
// links for passwords beyond ASCII.
std::optional<KeyRecord> keyFromPassword(const CString& password, const Bytes& salt, uint32_t iterations) {
    const auto key = deriveKey(password.toUtf8(), salt, iterations);
    if (!key) return std::nullopt;
    return KeyRecord{iterations, salt, *key};
}

}  // namespace

// Limits the setting to 1000..10000000: 50 becomes 1000 and 20000000 becomes 10000000. Without the
// upper limit parseEnciphered would refuse texts made here. A changed setting leaves existing
// links readable, since each text carries its own count.
int CZynBPassword::GetIterations() {
    const CRegistryBase key(CVykCommon::getHKCUDedazorSettings() + kSettingsSubKey, HKEY_CURRENT_USER, 1, 1, 0);
    const int value = key.GetValueInt(kIterationsValue, kDefaultIterations, 1);
    if (value < kMinIterations) return kMinIterations;
    return value > int(kMaxIterations) ? int(kMaxIterations) : value;
}

// Derives a key under a new random salt, so the same target and password give a different text
// each time. keyRecord may be null; it is filled only after enciphering succeeded and is left
// empty on failure.
CString CZynBPassword::EncryptURL(const CString& target, const CString& password, CString* keyRecord) {
    if (keyRecord) keyRecord->Empty();
    const Bytes salt = randomBytes(kSalt);
    if (salt.size() != kSalt) return CString();
    const auto record = keyFromPassword(password, salt, uint32_t(GetIterations()));
    if (!record) return CString();
    const CString text = encipher(*record, target);
    if (!text.IsEmpty() && keyRecord) *keyRecord = recordText(*record);
    return text;
}

// Skips the slow derivation by reusing the record's key. Its salt and count go into the new text,
// so the password behind the record opens that text too.
CString CZynBPassword::EncryptURLWithKey(const CString& target, const CString& keyRecord) {
    const auto record = parseRecord(keyRecord);
    return record ? encipher(*record, target) : CString();
}

// Accepts either a key record or the password. target is emptied before the inputs are read, so it
// must not be the same object as one of them; it stays empty on failure.
bool CZynBPassword::DecryptURL(const CString& enciphered, const CString& keyOrPassword, CString& target) {
    target.Empty();
    const auto e = parseEnciphered(enciphered);
    if (!e) return false;
    // Text that parses as a record is used as the key directly; anything else is taken whole as
    // the password, with the salt and count from the enciphered text.
    std::optional<KeyRecord> record = parseRecord(keyOrPassword);
    if (!record) record = keyFromPassword(keyOrPassword, e->salt, e->iterations);
    if (!record) return false;
    // A wrong key shows up here, as a failed tag check, and is not told apart from a damaged text.
    const auto plain = open(record->key, e->nonce, e->sealed);
    if (!plain) return false;
    const auto text = utf8Text(*plain);
    if (!text) return false;
    target = *text;
    return true;
}

// Derives the key but does not try it on the text, so a wrong password also yields a record.
// DecryptURL with the result shows whether it fits.
CString CZynBPassword::KeyRecordFor(const CString& enciphered, const CString& password) {
    const auto e = parseEnciphered(enciphered);
    if (!e) return CString();
    const auto record = keyFromPassword(password, e->salt, e->iterations);
    return record ? recordText(*record) : CString();
}

// Makes a record before there is a link, for use with EncryptURLWithKey. Two calls with one
// password differ because each draws its own salt.
CString CZynBPassword::NewKeyRecord(const CString& password) {
    const Bytes salt = randomBytes(kSalt);
    if (salt.size() != kSalt) return CString();
    const auto record = keyFromPassword(password, salt, uint32_t(GetIterations()));
    return record ? recordText(*record) : CString();
}

bool CZynBPassword::IsKeyRecord(const CString& text) { return parseRecord(text).has_value(); }

// Scans the handler once from left to right and returns 1 only if the whole text fits the form.
// "return _ZynPwdWnd(this,'abc');" gives "this" and "abc"; on 0 both outputs are empty.
int CZynBPassword::GetTargetAndPasswordFromHtml(const CString& handler, CString& first, CString& second) {
    first.Empty();
    second.Empty();
    // [;] return _ZynPwdWnd( <first> , '<second>' ) [;]   with blanks allowed between.
    const std::u16string& s = handler.str();
    size_t i = 0;
    auto blanks = [&] {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\r' || s[i] == u'\n')) ++i;
    };
    // Moves i only on a match. i may equal s.size(), where compare is still valid and fails for a
    // non-empty word.
    auto take = [&](std::u16string_view word) {
        if (s.compare(i, word.size(), word) != 0) return false;
        i += word.size();
        return true;
    };
    blanks();
    if (take(u";")) blanks();
    if (!take(u"return")) return 0;
    const size_t afterReturn = i;
    blanks();
    // Requires a blank after the keyword, so "return_ZynPwdWnd" is refused.
    if (i == afterReturn) return 0;
    if (!take(kHandlerFunction)) return 0;
    blanks();
    const size_t firstStart = i;
    while (i < s.size() && s[i] != u',' && s[i] != u')') ++i;
    // The first argument ends at the nearest ',' or ')', so one that contains a call, such as
    // f(x), is refused.
    if (i >= s.size() || s[i] != u',') return 0;
    CString one(s.substr(firstStart, i - firstStart));
    one.Trim();
    ++i;
    blanks();
    if (i >= s.size() || (s[i] != u'\'' && s[i] != u'"')) return 0;
    const char16_t quote = s[i++];
    const size_t textStart = i;
    while (i < s.size() && s[i] != quote && s[i] != u'\\') ++i;
    // A backslash also stops the scan and lands here: escapes are refused, not decoded. The
    // base64url alphabet needs none.
    if (i >= s.size() || s[i] != quote) return 0;
    CString two(s.substr(textStart, i - textStart));
    ++i;
    blanks();
    if (!take(u")")) return 0;
    blanks();
    if (take(u";")) blanks();
    if (i != s.size() || one.IsEmpty() || two.IsEmpty()) return 0;
    first = one;
    second = two;
    return 1;
}

int CZynBPassword::CompareStringW(const CString& a, const CString& b) {
    // Constant time over the shorter length, so the comparison itself tells nothing.
    const std::u16string& x = a.str();
    const std::u16string& y = b.str();
    // Length decides first, so "b" sorts before "aa"; code unit order counts only between equal
    // lengths.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    if (x.empty()) return 0;
    // Every unit is looked at whatever the first difference; volatile keeps the compiler from
    // stopping at it.
    volatile char16_t differ = 0;
    for (size_t i = 0; i < x.size(); ++i) differ = char16_t(differ | (x[i] ^ y[i]));
    return differ == 0 ? 0 : (x < y ? -1 : 1);
}

// The text goes between the quotes unescaped, so it must hold no quote or backslash; output of
// base64Url meets this. GetTargetAndPasswordFromHtml accepts the handler with or without the
// leading ';'.
CString CZynBPassword::MakeHandler(const CString& enciphered, bool marked) {
    return CString(marked ? u";" : u"") + u"return _ZynPwdWnd(this,'" + enciphered + u"');";
}
