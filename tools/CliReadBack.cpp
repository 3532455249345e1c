#include "tools/CliReadBack.h"

#include "platform/common/CodeConv.h"
#include "platform/dom/Document.h"
#include "platform/dom/Serializer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace zynedit {

ReadBack compareWithFile(const Document* document, const std::string& path, int charset, bool bom) {
    ReadBack result;
    if (!document) return result;
    if (charset != CodeConv::CHARSET_UTF8 && charset != CodeConv::CHARSET_UTF16LE &&
        charset != CodeConv::CHARSET_UTF16BE)
        return result;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return result;

    constexpr std::size_t kPiece = std::size_t(1) << 16;
    std::vector<char> block(kPiece);
    bool same = true;
    const CodeConv::ByteSink compare = [&](const char* bytes, std::size_t length) {
        while (length > 0) {
            const std::size_t want = length < block.size() ? length : block.size();
            if (std::fread(block.data(), 1, want, file.get()) != want || std::memcmp(block.data(), bytes, want) != 0) {
                same = false;
                return false;
            }
            bytes += want;
            length -= want;
        }
        return true;
    };
    CodeConv encoder(charset, CodeConv::NEWLINE_OWN);
    encoder.SetBom(bom);
    if (!encoder.BeginExport(compare, charset, CodeConv::NEWLINE_OWN)) return result;
    const bool whole = ZynSerializer::writeInPieces(document, true, kPiece, [&](std::u16string_view piece) {
        if (piece.find(u'\0') != std::u16string_view::npos) result.holdsNul = true;
        return encoder.ExportPiece(piece.data(), piece.size());
    });
    const bool ended = encoder.EndExport();
    if (whole && ended && same && std::fgetc(file.get()) == EOF) result.verdict = ReadBack::SAME;
    return result;
}

}  // namespace zynedit
