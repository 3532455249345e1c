// Reading the text of files and bytes, and the text insertions of CZynFileInsert:
// paragraphs, lines with breaks and preformatted text.
#include "insertion/ZynFileInsert.h"

#include "platform/common/AutoCodeConv.h"
#include "platform/dom/PCDATAConverter.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/files/MappedFile.h"
#include "platform/site/FileProperty.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Services.h"

#include <string>

namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";
// Two line ends back to back; a line that holds spaces does not separate paragraphs.
constexpr std::u16string_view kBlankLine = u"\r\n\r\n";

// Writes the pieces of text between line ends, each followed by `brk` when a line end
// followed it; an empty piece after the last line end is not written.
void writeLines(const std::u16string& text, std::u16string_view brk, std::u16string& out) {
    // The reserve is an estimate, not a limit: 400 characters reserve 400 + 100 + 16 = 516 beyond
    // what out holds, and the string grows if the breaks need more.
    out.reserve(out.size() + text.size() + text.size() / 4 + 16);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t at = text.find(kLineEnd, start);
        // The last piece has no line end after it and so gets no break: "a\r\nb" with "<BR>\r\n"
        // becomes "a<BR>\r\nb".
        if (at == std::u16string::npos) {
            out.append(text, start, std::u16string::npos);
            return;
        }
        out.append(text, start, at - start);
        out.append(brk);
        start = at + kLineEnd.size();
    }
}

}  // namespace

// Just the address of adapter is kept, so it must outlive this object.
CZynFileInsert::CZynFileInsert(CZynUrlManSiteAdapterIF& adapter, SiteIF* site_)
    : site(site_), siteAdapter(&adapter) {}

// Either option is enough for lower case. Failing both, the DTD used for tag checking decides,
// passed as null when there is no DOM engineer.
bool CZynFileInsert::useLowerCaseTags() {
    if (const COptionEngineer* options = COptionEngineer::getInstance())
        if (options->lowerCaseTags || options->wellFormedDocuments) return true;
    const CDOMEngineer* dom = CDOMEngineer::getInstance();
    return DomUtBase::is_ezweb_mode(dom ? dom->getTagChkDtd() : nullptr);
}

// Decodes the bytes with no character set named. With raw the decoded text is returned as it is,
// otherwise it is converted to HTML source; null, empty or undecodable input gives an empty
// string.
CString CZynFileInsert::read_mem(const void* bytes, unsigned long size, bool raw) {
    if (!bytes || size == 0) return CString();
    CAutoCodeConv converter;
    const char16_t* text = converter.Import(bytes, size, CodeConv::CHARSET_NONE, true);
    if (!text) return CString();
    const std::size_t length = static_cast<std::size_t>(converter.GetLength());
    if (raw || length == 0) return CString(std::u16string(text, length));
    return CString(PCDATAConverter::convertTextToSource(text, length));
}

CString CZynFileInsert::read_mem(const char16_t* text, bool raw) {
    if (!text || !*text) return CString();
    if (raw) return CString(text);
    return CString(PCDATAConverter::convertTextToSource(text));
}

CString CZynFileInsert::read_file(const char16_t* path, bool raw) {
    if (!path) return CString();
    MappedFile file;
    // open answers 0 on success. A file that cannot be opened gives an empty string, the same as
    // an empty file, so callers cannot tell the two apart.
    if (file.open(path, 0) != 0) return CString();
    return read_mem(file.getData(), file.getSize(), raw);
}

// A file with a path on disk is read from there; otherwise its bytes come from getData, and the
// buffer is freed here with delete[]. file must not be null: callers check it first.
CString CZynFileInsert::readProperty(BasePropertyIF* file, bool raw) {
    const CString path = file->getFullPCPath(nullptr);
    if (!path.IsEmpty()) return read_file(path.GetString(), raw);
    char* bytes = file->getData(nullptr);
    const unsigned long size = bytes ? file->getSize(nullptr) : 0;
    CString text;
    try {
        text = read_mem(bytes, size, raw);
    } catch (...) {
        // Decoding can throw, and the buffer must be freed on that way out as well.
        delete[] bytes;
        throw;
    }
    delete[] bytes;
    return text;
}

// "a\r\n\r\nb" gives "<P>a</P>\r\n<P>b</P>\r\n". Single line ends stay inside their paragraph, and
// with three in a row the third begins the next one.
int CZynFileInsert::para_insert_file(BasePropertyIF* file, CString& out) {
    CWaitCursor wait;
    out.Empty();
    if (!file) return 0;
    const CString read = readProperty(file, false);
    const std::u16string& text = read.str();
    if (text.empty()) return 0;
    const bool lower = useLowerCaseTags();
    const std::u16string_view open = lower ? u"<p>" : u"<P>";
    const std::u16string_view close = lower ? u"</p>\r\n" : u"</P>\r\n";
    std::u16string result;
    result.reserve(text.size() + text.size() / 8 + 16);
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(kBlankLine, start);
        result.append(open);
        result.append(text, start, at == std::u16string::npos ? std::u16string::npos : at - start);
        result.append(close);
        if (at == std::u16string::npos) break;
        start = at + kBlankLine.size();
        // A text that ends with a blank line gives no trailing empty paragraph.
        if (start >= text.size()) break;
    }
    out = CString(std::move(result));
    return 1;
}

// Returns 0 with out untouched when there is nothing to read; para_insert_file empties it first.
int CZynFileInsert::br_insert_file(BasePropertyIF* file, CString& out) {
    CWaitCursor wait;
    if (!file) return 0;
    const CString read = readProperty(file, false);
    if (read.IsEmpty()) return 0;
    std::u16string result;
    writeLines(read.str(), useLowerCaseTags() ? u"<br />\r\n" : u"<BR>\r\n", result);
    out = CString(std::move(result));
    return 1;
}

int CZynFileInsert::br_insert_mem(const char16_t* text, CString& out) {
    const CString escaped = read_mem(text, false);
    // A single line needs no breaks: out gets the escaped text and the 0 says that no markup was
    // added. A null text ends here too, with out empty.
    if (!text || std::u16string_view(text).find(kLineEnd) == std::u16string_view::npos) {
        out = escaped;
        return 0;
    }
    if (escaped.IsEmpty()) return 0;
    std::u16string result;
    writeLines(escaped.str(), useLowerCaseTags() ? u"<br>\r\n" : u"<BR>\r\n", result);
    out = CString(std::move(result));
    return 1;
}

// Line ends are left as they are, since PRE shows them. On false, out is unchanged.
bool CZynFileInsert::pre_insert_file(BasePropertyIF* file, CString& out) {
    CWaitCursor wait;
    if (!file) return false;
    const CString read = readProperty(file, false);
    if (read.IsEmpty()) return false;
    const bool lower = useLowerCaseTags();
    out = CString(std::u16string(lower ? u"<pre>" : u"<PRE>") + read.str() + (lower ? u"</pre>" : u"</PRE>"));
    return true;
}
