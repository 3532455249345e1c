#include "platform/common/CodeConv.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/windows/LargeText.h"
#include "platform/windows/ProcessState.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace {

struct ProcessCharsets {
    int importCharset = CodeConv::CHARSET_AUTO;
    int defaultCharset = CodeConv::CHARSET_SHIFT_JIS;
    bool keepIllFormedBytes = false;
};

ProcessCharsets& processCharsets() {
    static ProcessCharsets settings;
    return settings;
}

void resetProcessCharsets() { processCharsets() = ProcessCharsets(); }

struct NameEntry {
    const char16_t* name;
    int code;
};

// Names and aliases, compared without case.
const NameEntry kNames[] = {
    {u"shift_jis", 1}, {u"shift-jis", 1}, {u"x-sjis", 1}, {u"sjis", 1}, {u"windows-31j", 1},
    {u"cp932", 1}, {u"ms932", 1}, {u"ms_kanji", 1}, {u"csshiftjis", 1}, {u"x-ms-cp932", 1},
    {u"windows-932", 1}, {u"csWindows31J", 1},
    {u"iso-2022-jp", 2}, {u"csiso2022jp", 2}, {u"jis", 2}, {u"jis_encoding", 2},
    {u"x-windows-50220", 2}, {u"x-windows-50221", 2}, {u"cp50220", 2}, {u"cp50221", 2},
    {u"euc-jp", 3}, {u"x-euc-jp", 3}, {u"eucjp", 3}, {u"ujis", 3}, {u"x-euc", 3},
    {u"cseucpkdfmtjapanese", 3}, {u"cp51932", 3}, {u"eucjp-ms", 3}, {u"eucjp-win", 3},
    {u"utf-8", 4}, {u"utf8", 4}, {u"unicode-1-1-utf-8", 4}, {u"x-unicode20utf8", 4},
    {u"gb18030", 5}, {u"gb2312", 5}, {u"gbk", 5}, {u"x-gbk", 5}, {u"euc-cn", 5},
    {u"x-euc-cn", 5}, {u"cp936", 5}, {u"csgb2312", 5}, {u"chinese", 5}, {u"gb_2312-80", 5},
    {u"utf-16le", 8}, {u"utf-16", 8}, {u"unicode", 8}, {u"ucs-2", 8}, {u"iso-10646-ucs-2", 8}, {u"csunicode", 8},
    {u"unicodefeff", 8}, {u"utf-16be", 9}, {u"unicodefffe", 9},
    // The labels browsers read as windows-1252: Latin-1 and ASCII pages among them.
    {u"windows-1252", 10}, {u"cp1252", 10}, {u"x-cp1252", 10}, {u"iso-8859-1", 10}, {u"iso8859-1", 10},
    {u"iso88591", 10}, {u"iso_8859-1", 10}, {u"iso_8859-1:1987", 10}, {u"iso-ir-100", 10},
    {u"csisolatin1", 10}, {u"latin1", 10}, {u"l1", 10}, {u"ibm819", 10}, {u"cp819", 10},
    {u"us-ascii", 10}, {u"ascii", 10}, {u"ansi_x3.4-1968", 10},
};

}  // namespace

bool CodeConv::IsCharsetCode(int c) {
    return (c >= CHARSET_SHIFT_JIS && c <= CHARSET_GB18030) || c == CHARSET_UTF16LE || c == CHARSET_UTF16BE ||
           c == CHARSET_WINDOWS1252 || c == CHARSET_ASCII;
}

int CodeConv::GetImportCharset() { return processCharsets().importCharset; }

void CodeConv::SetImportCharset(int charset) {
    ZynProcessState::registerReset(&resetProcessCharsets);
    processCharsets().importCharset = charset;
}

bool CodeConv::GetKeepIllFormedBytes() { return processCharsets().keepIllFormedBytes; }

void CodeConv::SetKeepIllFormedBytes(bool on) {
    ZynProcessState::registerReset(&resetProcessCharsets);
    processCharsets().keepIllFormedBytes = on;
}

int CodeConv::IllFormedByte(char16_t unit) { return ZynCharsetCodec::illFormedByte(unit); }

int CodeConv::KeptByteAt(std::u16string_view text, std::size_t i, char16_t before) {
    if (i > 0) before = text[i - 1];
    if (before >= 0xD800 && before <= 0xDBFF) return -1;
    return IllFormedByte(text[i]);
}

int CodeConv::GetDefaultCharset() { return processCharsets().defaultCharset; }

void CodeConv::SetDefaultCharset(int charset) {
    if (!IsCharsetCode(charset)) return;
    ZynProcessState::registerReset(&resetProcessCharsets);
    processCharsets().defaultCharset = charset;
}

int CodeConv::CharsetName(const char16_t* name) {
    if (!name) return 0;
    CString n(name);
    n.Trim();
    if (n.GetLength() >= 2 && (n[0] == u'"' || n[0] == u'\'')) {
        n = n.Mid(1, n.GetLength() - 2);
        n.Trim();
    }
    for (const NameEntry& e : kNames)
        if (n.CompareNoCase(e.name) == 0) return e.code;
    return 0;
}

bool CodeConv::NamesCharset(const char16_t* name, int charset) {
    const int code = CharsetName(name);
    if (code == charset) return code != 0;
    if (charset != CHARSET_UTF16LE && charset != CHARSET_UTF16BE) return false;
    CString n(name);
    n.Trim();
    // The labels that name UTF-16 without its byte order (browsers take them for UTF-16LE).
    for (const char16_t* either : {u"utf-16", u"unicode", u"ucs-2", u"iso-10646-ucs-2", u"csunicode"})
        if (n.CompareNoCase(either) == 0) return true;
    return false;
}

CString CodeConv::CharsetName(int charset) {
    switch (charset) {
        case CHARSET_SHIFT_JIS: return u"Shift_JIS";
        case CHARSET_ISO2022JP: return u"iso-2022-jp";
        case CHARSET_EUC_JP: return u"EUC-JP";
        case CHARSET_UTF8: return u"UTF-8";
        case CHARSET_GB18030: return u"GB18030";
        case CHARSET_UTF16LE: return u"UTF-16LE";
        case CHARSET_UTF16BE: return u"UTF-16BE";
        case CHARSET_WINDOWS1252: return u"windows-1252";
        case CHARSET_ASCII: return u"US-ASCII";
        default: return CString();
    }
}

namespace {

// The first `unit` (below U+0100) in [p, end), or `end`: its byte is looked for as the C
// library looks for a byte, many at a step, and a byte that is the other half of a unit is
// passed over. A page on one line is looked through whole for its first line end.
const char16_t* findLowUnit(const char16_t* p, const char16_t* end, char16_t unit) {
    const char* const base = reinterpret_cast<const char*>(p);
    const char* const last = reinterpret_cast<const char*>(end);
    for (const char* from = base; from < last;) {
        const void* hit = std::memchr(from, unit, std::size_t(last - from));
        if (!hit) break;
        const char16_t* at = p + (static_cast<const char*>(hit) - base) / 2;
        if (*at == unit) return at;
        from = reinterpret_cast<const char*>(at + 1);
    }
    return end;
}

}  // namespace

int CodeConv::FindNewline(const char16_t* text, std::size_t length) {
    if (!text) return NEWLINE_OWN;
    const char16_t* const end = text + length;
    const char16_t* const lf = findLowUnit(text, end, u'\n');
    const char16_t* const cr = findLowUnit(text, lf, u'\r');
    if (cr != lf) return cr + 1 < end && cr[1] == u'\n' ? NEWLINE_CRLF : NEWLINE_CR;
    return lf != end ? NEWLINE_LF : NEWLINE_OWN;
}

namespace {

// text with every line end turned into the kind (1-3).
std::u16string convertNewlines(std::u16string_view text, int newline) {
    const char16_t* end;
    switch (newline) {
        case CodeConv::NEWLINE_CRLF: end = u"\r\n"; break;
        case CodeConv::NEWLINE_LF: end = u"\n"; break;
        case CodeConv::NEWLINE_CR: end = u"\r"; break;
        default: return std::u16string(text);
    }
    std::u16string out;
    out.reserve(text.size() + text.size() / 16);
    // Runs between line ends go across whole.
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = text.find_first_of(u"\r\n", i);
        if (at == std::u16string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, at - i));
        out += end;
        i = at + (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1);
    }
    return out;
}

}  // namespace

std::u16string CodeConv::ConvertNewlines(const std::u16string& text, int newline) {
    return convertNewlines(text, newline);
}

int CodeConv::detectCharset(const char* bytes, std::size_t length) {
    return ZynCharsetDetector::detect(bytes, length, GetDefaultCharset(), nullptr, ZynCharsetDetector::kSampleBytes,
                                      &charsetGuessed_);
}

const char16_t* CodeConv::Import(const void* bytes, unsigned long length, int charset,
                                 bool detectNewline) {
    text_.clear();
    discarded_ = 0;
    invalid_ = 0;
    bom_ = false;
    choices_ = ZynCharsetCodec::CodeChoices();
    const char* data = static_cast<const char*>(bytes);
    if (!data || length == 0) {
        charset_ = CHARSET_EMPTY;
        return text_.c_str();
    }
    int use = charset;
    if (use == CHARSET_AUTO && IsCharsetCode(GetImportCharset())) use = GetImportCharset();
    const bool detected = !IsCharsetCode(use);
    declaredCharsetFound_ = false;
    charsetGuessed_ = false;
    if (detected) use = detectCharset(data, length);
    charset_ = use;
    if (!IsCharsetCode(use)) return nullptr;

    auto decodeIn = [&](int code, std::u16string& out, int& invalid, bool& bom) {
        std::size_t bomLength = 0;
        const char* from = data;
        unsigned long count = length;
        bom = ZynCharsetDetector::bomCharset(data, length, &bomLength) == code;
        if (bom) {
            from += bomLength;
            count -= static_cast<unsigned long>(bomLength);
        }
        return ZynCharsetCodec::decode(code, from, count, out, &invalid, true, GetKeepIllFormedBytes());
    };
    if (!decodeIn(use, text_, invalid_, bom_)) {
        text_.clear();
        return nullptr;
    }
    if (detected && invalid_ > 0 && !declaredCharsetFound_) {
        // Detection judged a sample; a charset that fails further on is chosen again from
        // the whole page, and the better reading kept.
        bool guessed = false;
        const int again = ZynCharsetDetector::detect(data, length, GetDefaultCharset(), nullptr, 0, &guessed);
        std::u16string text;
        int invalid = 0;
        bool bom = false;
        if (IsCharsetCode(again) && again != use && decodeIn(again, text, invalid, bom) && invalid < invalid_) {
            charset_ = use = again;
            charsetGuessed_ = guessed;
            text_.swap(text);
            invalid_ = invalid;
            bom_ = bom;
        }
    }
    if (detectNewline) newline_ = FindNewline(text_.data(), text_.size());
    choices_ = ZynCharsetCodec::codeChoices(use, data, length);
    if (markPlaces_ && choices_.mixed) ZynCharsetCodec::markCodePlaces(data, length, choices_, text_);
    return text_.c_str();
}

void CodeConv::DiscardTextBefore(unsigned long position) {
    if (position > text_.size()) position = static_cast<unsigned long>(text_.size());
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Only whole pages inside the text go: the allocator's own bytes before and after it
    // are left alone, and the memory is still the text's (it is freed with it).
    const auto base = reinterpret_cast<std::uintptr_t>(text_.data());
    const std::uintptr_t first = (base + page - 1) / page * page;
    const std::uintptr_t from = std::max(first, base + discarded_);
    const std::uintptr_t to = (base + position * sizeof(char16_t)) / page * page;
    // Given back in steps of an eighth of the text, from 128 KB to 1 MB: each call costs the
    // system a flush of the address translations however little it frees, and a step more
    // of text held is little beside the tree made of it; a page of a few hundred KB still
    // gives most of its text back before its tree is whole.
    const std::uintptr_t step =
        std::clamp<std::uintptr_t>(text_.size() * sizeof(char16_t) / 8, std::uintptr_t(1) << 17, std::uintptr_t(1) << 20);
    if (to <= from || to - from < step) return;
    if (madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0) discarded_ = to - base;
}

// The state of a piecewise export.
struct CodeConv::ExportRun {
    ZynCharsetCodec::Encoder encoder;
    ByteSink sink;
    std::string* into = nullptr;  // Export: the bytes go straight into bytes_
    std::string pending;          // bytes not yet handed to the sink
    std::string dropped;          // bytes made after the export failed
    const char16_t* lineEnd = nullptr;  // what every line end becomes; null: left as it is
    std::u16string converted;           // a piece with its line ends changed
    // Where the converted piece and the whole text line up again after each line end:
    // (index in the converted piece, index in the whole text).
    std::vector<std::pair<long, long>> joints;
    std::vector<long> found;  // unmappable characters of a piece, as indexes into it
    long at = 0;              // index in the whole text of the next piece
    int charset = 0;
    bool bom = false;
    bool utf16Bom = true;
    bool afterCr = false;  // the piece before ended with a CR that became a line end
    bool marked = false;   // the byte-order mark is decided (and written if due)
    bool refused = false;  // a character could not be held: the export has failed
    bool broken = false;   // the converter or the sink failed

    std::string& out() {
        if (refused) {
            dropped.clear();
            return dropped;
        }
        return into ? *into : pending;
    }

    // Export's rule: UTF-16 starts with a mark unless it is left out, UTF-8 when asked. A text that starts
    // with U+FEFF holds that character (the reading took its own mark off): every reader
    // of UTF-8 would take it for the mark, so it gets a mark before it.
    void mark(bool textStartsWithFeff) {
        marked = true;
        if (charset == CHARSET_UTF8 && (bom || textStartsWithFeff)) out() += "\xEF\xBB\xBF";
        else if (charset == CHARSET_UTF16LE && utf16Bom) out() += "\xFF\xFE";
        else if (charset == CHARSET_UTF16BE && utf16Bom) out() += "\xFE\xFF";
    }
};

CodeConv::CodeConv() = default;
CodeConv::CodeConv(int charset, int newline) : charset_(charset), newline_(newline) {}
CodeConv::~CodeConv() = default;

namespace {

// The sink gets the bytes in pieces of about this size; longer texts are read in pieces of
// as many characters.
constexpr std::size_t kSinkPiece = 16 * 1024;

}  // namespace

bool CodeConv::beginRun(ByteSink sink, int charset, int newline, std::string* into) {
    unmappable_.clear();
    run_.reset();
    int use = (charset == CHARSET_AUTO || charset == CHARSET_NONE) ? charset_ : charset;
    if (!IsCharsetCode(use)) use = GetDefaultCharset();
    const int nl = (newline == NEWLINE_OWN || newline == NEWLINE_AS_SET) ? newline_ : newline;
    auto run = std::make_unique<ExportRun>();
    if (!run->encoder.open(use, asReference_, bytesBack_, &choices_)) return false;
    run->sink = std::move(sink);
    run->into = into;
    run->charset = use;
    run->bom = bom_;
    run->utf16Bom = utf16Bom_;
    switch (nl) {
        case NEWLINE_CRLF: run->lineEnd = u"\r\n"; break;
        case NEWLINE_LF: run->lineEnd = u"\n"; break;
        case NEWLINE_CR: run->lineEnd = u"\r"; break;
        default: break;
    }
    if (!into) run->pending.reserve(kSinkPiece * 2);
    run_ = std::move(run);
    return true;
}

bool CodeConv::BeginExport(ByteSink sink, int charset, int newline) {
    bytes_.clear();
    return beginRun(std::move(sink), charset, newline, nullptr);
}

bool CodeConv::ExportPiece(const char16_t* text, std::size_t length) {
    if (!run_ || run_->broken) return false;
    if (!text) length = 0;
    if (run_->into) return exportOne(text, length);
    // Read in pieces so that the bytes held before the sink takes them stay few.
    std::size_t from = 0;
    do {
        const std::size_t count = std::min(length - from, kSinkPiece);
        if (!exportOne(text + from, count) || !handOut()) return false;
        from += count;
    } while (from < length);
    return true;
}

bool CodeConv::exportOne(const char16_t* text, std::size_t length) {
    ExportRun& r = *run_;
    const long start = r.at;
    r.at += static_cast<long>(length);
    if (length == 0) return true;
    std::size_t skip = 0;
    if (r.afterCr) {
        r.afterCr = false;
        if (text[0] == u'\n') skip = 1;  // the LF of a CR LF split between two pieces
    }
    if (!r.marked) r.mark(text[0] == 0xFEFF);
    const char16_t* piece = text + skip;
    const std::size_t count = length - skip;
    const long base = start + static_cast<long>(skip);
    r.found.clear();
    bool ok;
    if (!r.lineEnd) {
        ok = r.encoder.encode(piece, count, false, r.out(), &r.found);
        for (long p : r.found) unmappable_.push_back(base + p);
    } else {
        // Runs between line ends go across whole.
        const std::u16string_view source(piece, count);
        r.converted.clear();
        r.joints.clear();
        r.joints.emplace_back(0, base);
        std::size_t i = 0;
        while (i < count) {
            const std::size_t found = source.find_first_of(u"\r\n", i);
            if (found == std::u16string_view::npos) {
                r.converted.append(source.substr(i));
                break;
            }
            r.converted.append(source.substr(i, found - i));
            r.converted += r.lineEnd;
            i = found + 1;
            if (source[found] == u'\r') {
                if (i < count && source[i] == u'\n') ++i;
                else if (i == count) r.afterCr = true;
            }
            r.joints.emplace_back(static_cast<long>(r.converted.size()), base + static_cast<long>(i));
        }
        ok = r.encoder.encode(r.converted.data(), r.converted.size(), false, r.out(), &r.found);
        std::size_t j = 0;
        for (long p : r.found) {
            if (p < 0) {  // the last unit of the piece before
                unmappable_.push_back(base + p);
                continue;
            }
            while (j + 1 < r.joints.size() && r.joints[j + 1].first <= p) ++j;
            unmappable_.push_back(r.joints[j].second + (p - r.joints[j].first));
        }
    }
    if (!r.found.empty() && !asReference_) r.refused = true;
    if (!ok) r.broken = true;
    return ok;
}

bool CodeConv::handOut() {
    ExportRun& r = *run_;
    if (r.into || r.pending.size() < kSinkPiece) return true;
    if (!r.refused && !r.broken && !r.pending.empty() && r.sink && !r.sink(r.pending.data(), r.pending.size()))
        r.broken = true;
    r.pending.clear();
    return !r.broken;
}

bool CodeConv::EndExport() {
    if (!run_) return false;
    ExportRun& r = *run_;
    if (!r.broken) {
        if (!r.marked) r.mark(false);
        r.found.clear();
        if (!r.encoder.encode(nullptr, 0, true, r.out(), &r.found)) r.broken = true;
        // Only a lone lead surrogate at the very end is found here.
        for (long p : r.found) unmappable_.push_back(r.at + p);
        if (!r.found.empty() && !asReference_) r.refused = true;
    }
    if (!r.into && !r.refused && !r.broken && !r.pending.empty() && r.sink &&
        !r.sink(r.pending.data(), r.pending.size()))
        r.broken = true;
    const bool whole = !r.refused && !r.broken;
    if (r.into && !whole) r.into->clear();
    run_.reset();
    return whole;
}

const char* CodeConv::Export(const char16_t* text, long length, int charset, int newline) {
    bytes_.clear();
    unmappable_.clear();
    run_.reset();
    if (!text) return nullptr;
    const std::size_t len = length < 0 ? std::char_traits<char16_t>::length(text)
                                       : static_cast<std::size_t>(length);
    if (!beginRun(nullptr, charset, newline, &bytes_)) return nullptr;
    // At least a byte a unit in every charset written here, and the mark; a large text gets
    // room for its longest bytes (three a unit) at once, on large pages.
    if (len * 3 >= kZynLargeTextBytes) zynReserveLarge(bytes_, len * 3 + 64);
    else bytes_.reserve(len + 64);
    exportOne(text, len);
    return EndExport() ? bytes_.c_str() : nullptr;
}
