/*
 * Reads style sheets from disk into UTF-16 text and writes them back in the encoding they came in.
 * decodeStyleSheet records charset, byte order mark and whether decoding was lossless in a
 * FileEncoding, and the caller passes that record on to the write. A sheet that did not decode
 * without errors can be read but is refused by writeStyleSheetFile.
 */
#include "platform/css/CssFileIO.h"

#include "platform/files/FileStatus.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileRun.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <type_traits>
#include <vector>

namespace zyncss {

namespace {

// The name of a leading `@charset "name";`, written exactly so (as a browser reads it), of
// ASCII-compatible bytes or of decoded text.
template <class Text>
std::u16string charsetRule(const Text& text) {
    // The match is exact: lower case, one space, double quotes and a ';' right after the closing
    // quote. Any other spelling yields an empty name.
    static constexpr char head[] = "@charset \"";
    constexpr std::size_t length = sizeof head - 1;
    if (text.size() < length) return {};
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<char16_t>(text[i]) != static_cast<char16_t>(head[i])) return {};
    const std::size_t close = text.find('"', length);
    if (close == Text::npos || close + 1 >= text.size() || text[close + 1] != ';') return {};
    std::u16string name;
    for (std::size_t i = length; i < close; ++i) {
        // Plain char may be signed, and byte 0xE9 would then be -23 and pass the test below; the
        // unsigned type makes it 233.
        const auto c = static_cast<std::make_unsigned_t<typename Text::value_type>>(text[i]);
        if (c >= 0x80) return {};
        name += static_cast<char16_t>(c);
    }
    return name;
}

bool isUtf16(int code) { return code == CodeConv::CHARSET_UTF16LE || code == CodeConv::CHARSET_UTF16BE; }

}  // namespace

// Tries the charsets in order and takes the first that decodes without an invalid character: the
// @charset rule, the link's charset, then detection from the bytes. With a byte order mark both
// declarations are skipped. Empty input gives empty text and a default encoding.
std::u16string decodeStyleSheet(const std::string& bytes, const std::u16string& linkCharset, FileEncoding& encoding) {
    encoding = FileEncoding{};
    if (bytes.empty()) return {};
    std::vector<int> candidates;
    std::size_t bomLength = 0;
    if (ZynCharsetDetector::bomCharset(bytes.data(), bytes.size(), &bomLength) == 0) {
        // A declaration of UTF-16 in ASCII-compatible bytes is not believed.
        const int declared = CodeConv::CharsetName(charsetRule(bytes).c_str());
        if (declared && !isUtf16(declared)) candidates.push_back(declared);
        const int link = CodeConv::CharsetName(linkCharset.c_str());
        if (link && !isUtf16(link)) candidates.push_back(link);
    }
    candidates.push_back(CodeConv::CHARSET_NONE);  // what the bytes look like
    CodeConv conv;
    for (int code : candidates) {
        const char16_t* text = conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), code, false);
        if (!text || conv.GetInvalidCount() != 0) continue;
        encoding.charset = conv.GetCharset();
        encoding.bom = conv.HasBom();
        return std::u16string(text, conv.GetLength());
    }
    // Nothing decodes cleanly: read it with replacement characters, and never write it back.
    encoding.lossless = false;
    // The first candidate is used again here, so a declared charset still decides how the damaged
    // text is read.
    const char16_t* text = conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), candidates.front(), false);
    if (!text) text = conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), CodeConv::CHARSET_UTF8, false);
    encoding.charset = conv.GetCharset();
    encoding.bom = conv.HasBom();
    return text ? std::u16string(text, conv.GetLength()) : std::u16string();
}

bool encodeStyleSheet(const std::u16string& text, const FileEncoding& encoding, std::string& bytes) {
    CodeConv conv(encoding.charset);
    conv.SetBom(encoding.bom);
    const char* out = conv.Export(text.c_str(), static_cast<long>(text.size()), encoding.charset, CodeConv::NEWLINE_OWN);
    if (!out) return false;
    bytes.assign(out, conv.GetExportLength());
    return true;
}

bool declaresCharset(const std::u16string& text, const FileEncoding& encoding) {
    if (encoding.bom) return true;
    const int declared = CodeConv::CharsetName(charsetRule(text).c_str());
    // The rule has to name the charset the sheet really uses; one naming another charset does not
    // count. The test against 0 keeps an unknown name from matching.
    return declared != 0 && declared == encoding.charset;
}

// Chooses how a reference goes into a sheet. It stays as it is when the old spelling already held
// non-ASCII characters or the sheet declares its charset, provided that charset can encode it.
// Otherwise the ASCII form is used, which does not depend on how a reader guesses the charset.
std::u16string referenceForSheetFile(const std::u16string& reference, const std::u16string& text,
                                     const FileEncoding& encoding, const std::u16string& written) {
    const bool writtenRaw =
        std::any_of(written.begin(), written.end(), [](char16_t unit) { return unit >= 0x80; });
    if (writtenRaw || declaresCharset(text, encoding)) {
        std::string bytes;
        if (encodeStyleSheet(reference, FileEncoding{encoding.charset, false, true}, bytes)) return reference;
    }
    return Url::asciiAddress(CString(reference)).str();
}

bool readFileBytes(const CString& path, std::string& bytes) {
    const std::string p = zynNativePath(path.GetString());
    if (p.empty()) return false;
    struct stat st {};
    // Only regular files are read: a directory may open without an error, and opening a pipe could
    // block.
    if (stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// False means the bytes could not be read. Text that decodes badly still returns true, with
// encoding.lossless false, so callers that mean to write must keep the encoding.
bool readStyleSheetFile(const CString& path, const std::u16string& linkCharset, std::u16string& text,
                        FileEncoding& encoding) {
    std::string bytes;
    if (!readFileBytes(path, bytes)) return false;
    text = decodeStyleSheet(bytes, linkCharset, encoding);
    return true;
}

bool writeStyleSheetFile(const CString& path, const std::u16string& text, const FileEncoding& encoding) {
    if (!encoding.lossless || path.IsEmpty()) return false;
    // Only style-sheet files are written: a page may link any file as its style sheet.
    if (CString(getBaseExt(path.GetString())).CompareNoCase(u"css") != 0) return false;
    // A sheet whose place lies outside what the current write run may touch keeps its old
    // references; the run names it and lands the rest.
    if (ZynFileRun* run = ZynFileRun::current(); run && !run->allows(path)) {
        run->noteRefused(path, u"its place lies outside the folders the save may write in");
        return false;
    }
    std::string bytes;
    // The whole text is encoded before the file is touched, so a failed conversion leaves the
    // sheet on disk as it was.
    if (!encodeStyleSheet(text, encoding, bytes)) return false;
    return zynWriteFileAtomic(path.GetString(), bytes.data(), bytes.size());
}

}  // namespace zyncss
