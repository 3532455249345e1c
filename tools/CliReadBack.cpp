#include "tools/CliReadBack.h"

#include "platform/common/CodeConv.h"
#include "platform/dom/Document.h"
#include "platform/dom/Serializer.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace zynedit {

namespace {

constexpr std::size_t kPiece = std::size_t(1) << 14;

}  // namespace

bool comparesBytes(int charset) {
    // windows-1252 reads every byte as a character of its own and writes it back the same.
    return charset == CodeConv::CHARSET_UTF8 || charset == CodeConv::CHARSET_UTF16LE ||
           charset == CodeConv::CHARSET_UTF16BE || charset == CodeConv::CHARSET_WINDOWS1252;
}

bool comparesText(int charset) {
    return charset == CodeConv::CHARSET_SHIFT_JIS || charset == CodeConv::CHARSET_EUC_JP ||
           charset == CodeConv::CHARSET_GB18030;
}

FileTextComparer::FileTextComparer(std::FILE* file, int charset) : file_(file), block_(new char[kPiece]) {
    same_ = file_ && std::fseek(file_, 0, SEEK_SET) == 0 && decoder_.open(charset);
}

bool FileTextComparer::readMore() {
    if (ended_) return false;
    const std::size_t got = std::fread(block_.get(), 1, kPiece, file_);
    ended_ = got < kPiece;
    if (std::ferror(file_)) same_ = false;
    // What was compared goes before more is read: the text held stays about a block.
    read_.erase(0, at_);
    at_ = 0;
    if (!decoder_.decode(block_.get(), got, ended_, read_) || decoder_.invalid() > 0) same_ = false;
    return same_;
}

bool FileTextComparer::compare(std::u16string_view text) {
    while (same_ && !text.empty()) {
        if (at_ == read_.size() && !readMore()) {
            if (at_ == read_.size()) same_ = false;  // the file's text ended first
            continue;
        }
        const std::size_t n = std::min(text.size(), read_.size() - at_);
        if (std::u16string_view(read_).substr(at_, n) != text.substr(0, n)) same_ = false;
        at_ += n;
        text.remove_prefix(n);
    }
    return same_;
}

bool FileTextComparer::sameToEnd() {
    while (same_ && at_ == read_.size() && readMore()) {
    }
    if (at_ != read_.size()) same_ = false;
    return same_;
}

FileBytesComparer::FileBytesComparer(std::FILE* file) : file_(file), block_(new char[kPiece]), same_(file != nullptr) {}

bool FileBytesComparer::compare(const char* bytes, std::size_t length) {
    while (same_ && length > 0) {
        const std::size_t want = length < kPiece ? length : kPiece;
        if (std::fread(block_.get(), 1, want, file_) != want || std::memcmp(block_.get(), bytes, want) != 0)
            same_ = false;
        bytes += want;
        length -= want;
    }
    return same_;
}

bool FileBytesComparer::sameToEnd() {
    if (same_ && std::fgetc(file_) != EOF) same_ = false;
    return same_;
}

ReadBack compareWithFile(const Document* document, const std::string& path, int charset, bool bom) {
    if (!document || !comparesBytes(charset)) return ReadBack();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    return compareWithFile(document, file.get(), charset, bom);
}

ReadBack compareWithFile(const Document* document, std::FILE* file, int charset, bool bom) {
    ReadBack result;
    if (!document || !file || !comparesBytes(charset) || std::fseek(file, 0, SEEK_SET) != 0) return result;
    FileBytesComparer comparer(file);
    CodeConv encoder(charset, CodeConv::NEWLINE_OWN);
    encoder.SetBom(bom);
    if (!encoder.BeginExport([&](const char* bytes, std::size_t length) { return comparer.compare(bytes, length); },
                             charset, CodeConv::NEWLINE_OWN))
        return result;
    const bool whole = ZynSerializer::writeInPieces(document, true, kPiece, [&](std::u16string_view piece) {
        if (piece.find(u'\0') != std::u16string_view::npos) result.holdsNul = true;
        return encoder.ExportPiece(piece.data(), piece.size());
    });
    const bool ended = encoder.EndExport();
    if (whole && ended && comparer.sameToEnd()) result.verdict = ReadBack::SAME;
    return result;
}

}  // namespace zynedit
