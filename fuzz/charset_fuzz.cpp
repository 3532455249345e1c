// Feeds arbitrary bytes to charset detection and to the decoders. The first byte names a
// charset to decode with besides the detected one. Checks: detection and the declared
// charset read only the bytes given (the sanitizer sees a read past them); every ill-formed
// sequence becomes one U+FFFD and is counted; text decoded without faults encodes back to
// text that decodes the same (to the same bytes for the Unicode charsets and GB18030); an
// incomplete sequence at the end counts only when the data ends there; text the converter
// imports without faults exports to bytes it imports as the same text.
#include "FuzzEntry.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/DeclaredCharset.h"
#include "platform/common/CodeConv.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCharsets[] = {1, 2, 3, 4, 5, 8, 9};

// Read besides those: windows-1252 (10), only as a page declares it.
bool decodable(int charset) {
    return charset == 10 || std::find(std::begin(kCharsets), std::end(kCharsets), charset) != std::end(kCharsets);
}

// Charsets whose valid bytes have one spelling each (Shift_JIS, EUC-JP and ISO-2022-JP have
// several for some characters: vendor duplicates, redundant escapes).
bool bytesRoundTrip(int charset) { return charset == 4 || charset == 5 || charset == 8 || charset == 9 || charset == 10; }

void checkDecoding(int charset, const std::string& bytes) {
    std::u16string text;
    int invalid = -1;
    if (!ZynCharsetCodec::decode(charset, bytes.data(), bytes.size(), text, &invalid))
        zynFuzzFail("a known charset failed to decode");
    if (invalid < 0) zynFuzzFail("decoding did not count");
    const auto replacements = std::count(text.begin(), text.end(), u'\xFFFD');
    if (replacements < invalid) zynFuzzFail("an ill-formed sequence counted without its U+FFFD");

    std::u16string partial;
    int partialInvalid = -1;
    ZynCharsetCodec::decode(charset, bytes.data(), bytes.size(), partial, &partialInvalid, false);
    if (partialInvalid > invalid) zynFuzzFail("an unfinished end counted more faults than a finished one");
    if (partial.size() > text.size() || text.compare(0, partial.size(), partial) != 0)
        zynFuzzFail("an unfinished end changed the text before it");

    if (invalid != 0) return;
    std::string encoded;
    std::vector<long> unmappable;
    if (!ZynCharsetCodec::encode(charset, text.data(), text.size(), false, encoded, &unmappable))
        zynFuzzFail("decoded text failed to encode");
    if (!unmappable.empty()) zynFuzzFail("decoded text holds a character its charset cannot encode");
    if (bytesRoundTrip(charset) && encoded != bytes) zynFuzzFail("valid bytes encode back differently");
    std::u16string back;
    int backInvalid = -1;
    ZynCharsetCodec::decode(charset, encoded.data(), encoded.size(), back, &backInvalid);
    if (backInvalid != 0 || back != text) zynFuzzFail("encoded text decodes differently");
}

void checkConverter(const std::string& bytes) {
    CodeConv conv;
    const char16_t* text = conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), CodeConv::CHARSET_NONE);
    if (!text) {
        if (bytes.empty() || conv.GetCharset() != CodeConv::CHARSET_NONE)
            zynFuzzFail("import failed without saying no charset fits");
        return;
    }
    if (bytes.empty()) {
        if (conv.GetLength() != 0 || conv.GetCharset() != CodeConv::CHARSET_EMPTY) zynFuzzFail("no bytes gave text");
        return;
    }
    const int charset = conv.GetCharset();
    if (!decodable(charset)) zynFuzzFail("import answered text in no charset");
    if (conv.GetInvalidCount() != 0) return;
    const std::u16string imported(text, conv.GetLength());
    CodeConv out;
    out.SetBom(conv.HasBom());
    const char* written = out.Export(imported.data(), long(imported.size()), charset);
    if (!written) return;  // a character decoded from a lenient spelling the encoder refuses
    CodeConv again;
    const char16_t* reread = again.Import(written, out.GetExportLength(), charset);
    if (!reread || std::u16string(reread, again.GetLength()) != imported) zynFuzzFail("exported text imports differently");
}

}  // namespace

ZYN_FUZZ_ENTRY(charset)(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536) return 0;
    const int chosen = kCharsets[data[0] % std::size(kCharsets)];
    // An exact-size copy, so that a read past the end is seen.
    std::unique_ptr<char[]> exact(new char[size - 1]);
    std::copy(data + 1, data + size, exact.get());
    const std::string bytes(exact.get(), size - 1);

    std::size_t bomLength = 0;
    const int bom = ZynCharsetDetector::bomCharset(exact.get(), size - 1, &bomLength);
    if (bom != 0 && (bomLength == 0 || bomLength > size - 1)) zynFuzzFail("byte-order mark longer than the data");
    ZynDeclaredCharset::ofBytes(exact.get(), size - 1).charset();
    std::vector<ZynCharsetScore> scores;
    const int detected = ZynCharsetDetector::detect(exact.get(), size - 1, 4, &scores);
    ZynCharsetDetector::detect(exact.get(), size - 1, 1, nullptr, 16);
    // The verdict alone skips work that cannot change it: it must be the full scores' verdict.
    if (ZynCharsetDetector::detect(exact.get(), size - 1, 4, nullptr) != detected)
        zynFuzzFail("detection without its scores answered another charset");
    if (size - 1 == 0 ? detected != 6 : !(decodable(detected) || detected == 7))
        zynFuzzFail("detection answered no charset code");

    checkDecoding(chosen, bytes);
    if (decodable(detected) && detected != chosen) checkDecoding(detected, bytes);
    checkConverter(bytes);
    return 0;
}
