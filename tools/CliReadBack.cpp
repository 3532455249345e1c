#include "tools/CliReadBack.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CodeConv.h"
#include "platform/dom/Document.h"
#include "platform/dom/Serializer.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cstring>
#include <vector>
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

namespace {

// How many units two texts share at their start (`head`) and, after it, at their end (`tail`).
template <typename Unit>
void commonEnds(std::basic_string_view<Unit> a, std::basic_string_view<Unit> b, std::size_t& head, std::size_t& tail) {
    head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
}

}  // namespace

template <typename Unit>
void PieceComparer<Unit>::expectEdit(View was, View now) {
    std::size_t head = 0, tail = 0;
    commonEnds(was, now, head, tail);
    if (head + tail == was.size() && head + tail == now.size()) return;
    edits_.push_back(Expected{std::basic_string<Unit>(was.substr(head, was.size() - head - tail)),
                              std::basic_string<Unit>(now.substr(head, now.size() - head - tail))});
    if (edit_ == Edit::None) edit_ = Edit::Ahead;
}

template <typename Unit>
bool PieceComparer<Unit>::pull() {
    while (held_.empty() && !ended_ && same_) {
        held_ = next();
        ended_ = held_.empty();
    }
    return same_ && !held_.empty();
}

template <typename Unit>
bool PieceComparer<Unit>::enterEdit() {
    edit_ = Edit::Inside;
    nowAt_ = 0;
    View was = edits_[next_].was;
    while (same_ && !was.empty()) {
        if (!pull()) {
            same_ = false;
            break;
        }
        const std::size_t n = std::min(was.size(), held_.size());
        if (held_.substr(0, n) != was.substr(0, n)) same_ = false;
        held_.remove_prefix(n);
        was.remove_prefix(n);
    }
    return same_;
}

template <typename Unit>
void PieceComparer<Unit>::passEdit() {
    ++next_;
    edit_ = next_ < edits_.size() ? Edit::Ahead : Edit::None;
}

template <typename Unit>
bool PieceComparer<Unit>::compare(View piece) {
    while (same_ && !piece.empty()) {
        if (edit_ == Edit::Inside) {
            const View now = View(edits_[next_].now).substr(nowAt_);
            if (now.empty()) {
                passEdit();
                continue;
            }
            const std::size_t n = std::min(now.size(), piece.size());
            if (piece.substr(0, n) != now.substr(0, n)) same_ = false;
            nowAt_ += n;
            piece.remove_prefix(n);
            continue;
        }
        if (!pull()) {
            // The source ended first: what the pieces go on with may be the next edit's.
            if (edit_ == Edit::Ahead) enterEdit();
            else same_ = false;
            continue;
        }
        const std::size_t n = std::min(piece.size(), held_.size());
        // Compared a block at a time; the unit that differs is looked for only where one does.
        std::size_t equal = n;
        if (std::char_traits<Unit>::compare(piece.data(), held_.data(), n) != 0)
            equal = std::size_t(std::mismatch(piece.begin(), piece.begin() + std::ptrdiff_t(n), held_.begin()).first -
                                piece.begin());
        piece.remove_prefix(equal);
        held_.remove_prefix(equal);
        if (equal == n) continue;
        // The next difference: the next known edit's, or none allowed.
        if (edit_ == Edit::Ahead) enterEdit();
        else same_ = false;
    }
    return same_;
}

template <typename Unit>
bool PieceComparer<Unit>::sameToEnd() {
    // The pieces ended where the source may still hold the edits' `was`: each must be there,
    // with nothing left of its `now`.
    while (same_ && edit_ != Edit::None) {
        if (edit_ == Edit::Ahead) enterEdit();
        if (same_ && nowAt_ < edits_[next_].now.size()) same_ = false;
        if (same_) passEdit();
    }
    if (pull()) same_ = false;
    return same_;
}

template class PieceComparer<char>;
template class PieceComparer<char16_t>;

FileBytesComparer::FileBytesComparer(std::FILE* file) : file_(file), block_(new char[kPiece]) {
    if (!file_) fail();
}

FileBytesComparer::View FileBytesComparer::next() {
    const std::size_t got = std::fread(block_.get(), 1, kPiece, file_);
    if (std::ferror(file_)) {
        fail();
        return View();
    }
    return View(block_.get(), got);
}

TextComparer::View TextComparer::next() {
    const View text = text_;
    text_ = View();
    return text;
}

bool editBytes(const KnownEdit& edit, int charset, std::string& was, std::string& now) {
    was.clear();
    now.clear();
    if (!comparesBytes(charset) && !comparesText(charset)) return false;
    // Only the characters that differ are encoded: these charsets keep no state from one
    // character to the next, so the same characters around them are the same bytes, which the
    // comparer would take off again (and the page's own writing still meets every one of
    // them). A pair of surrogates is encoded whole.
    const std::u16string_view before(edit.was), after(edit.now);
    std::size_t head = 0, tail = 0;
    commonEnds(before, after, head, tail);
    if (head > 0 && U16_IS_LEAD(before[head - 1])) --head;
    if (tail > 0 && U16_IS_TRAIL(before[before.size() - tail])) --tail;
    // Each side is checked on its own: an encoding clears the list of the one before.
    std::vector<long> unmappable;
    return ZynCharsetCodec::encode(charset, before.data() + head, before.size() - head - tail, false, was, &unmappable) &&
           unmappable.empty() &&
           ZynCharsetCodec::encode(charset, after.data() + head, after.size() - head - tail, false, now, &unmappable) &&
           unmappable.empty();
}

bool expectEdits(PieceComparer<char>& comparer, const std::vector<KnownEdit>& edits, int charset) {
    std::string was, now;
    for (const KnownEdit& edit : edits) {
        if (!editBytes(edit, charset, was, now)) return false;
        comparer.expectEdit(was, now);
    }
    return true;
}

ReadBack compareWithFile(const Document* document, const std::string& path, int charset, bool bom) {
    if (!document || !comparesBytes(charset)) return ReadBack();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    return compareWithFile(document, file.get(), charset, bom);
}

ReadBack compareWithFile(const Document* document, std::FILE* file, int charset, bool bom,
                         const std::vector<KnownEdit>* edits) {
    ReadBack result;
    if (!document || !file || !comparesBytes(charset) || std::fseek(file, 0, SEEK_SET) != 0) return result;
    FileBytesComparer comparer(file);
    if (edits && !expectEdits(comparer, *edits, charset)) return result;
    CodeConv encoder(charset, CodeConv::NEWLINE_OWN);
    encoder.SetBom(bom);
    encoder.SetUtf16Bom(bom);
    encoder.SetCodeChoices(document->getCodeChoices());
    if (!encoder.BeginExport([&](const char* bytes, std::size_t length) { return comparer.compare(std::string_view(bytes, length)); },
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
