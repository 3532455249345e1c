// Declaring a page's charset and writing the page to a file.
#include "tools/CliSave.h"

#include "document/QelDocUtilCore.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileStatus.h"
#include "platform/toolkit/Engineers.h"
#include "tools/CliHost.h"
#include "tools/CliText.h"

#include <cstdio>

namespace zynedit {

namespace {

char16_t lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

std::u16string folded(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = lower(c);
    return out;
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string trim(std::u16string_view text) {
    std::size_t from = 0, to = text.size();
    while (from < to && isBlank(text[from])) ++from;
    while (to > from && isBlank(text[to - 1])) --to;
    return std::u16string(text.substr(from, to - from));
}

// Where the value of `key` lies in a declaration text (`text/html; charset=UTF-8`,
// `version="1.0" encoding='UTF-8'`): its first character and length, without quotes.
// False when the key is not followed by "=".
bool findValue(const std::u16string& text, const std::u16string& key, std::size_t& at, std::size_t& length) {
    const std::u16string lowered = folded(text);
    std::size_t pos = 0;
    while ((pos = lowered.find(key, pos)) != std::u16string::npos) {
        std::size_t p = pos + key.size();
        while (p < text.size() && isBlank(text[p])) ++p;
        if (p < text.size() && text[p] == u'=') {
            ++p;
            while (p < text.size() && isBlank(text[p])) ++p;
            char16_t quote = 0;
            if (p < text.size() && (text[p] == u'"' || text[p] == u'\'')) quote = text[p++];
            std::size_t end = p;
            while (end < text.size() && (quote ? text[end] != quote
                                               : !isBlank(text[end]) && text[end] != u';' && text[end] != u'?' &&
                                                     text[end] != u'"' && text[end] != u'\''))
                ++end;
            at = p;
            length = end - p;
            return true;
        }
        pos = p;
    }
    return false;
}

int codeOf(const std::u16string& name) { return name.empty() ? 0 : CodeConv::CharsetName(name.c_str()); }

// The XML declaration with its encoding naming the charset; the text itself when it does
// already. A declaration without an encoding is UTF-8 and keeps that form for UTF-8.
std::u16string withEncoding(const std::u16string& declaration, const std::u16string& name, int charset) {
    std::size_t at = 0, length = 0;
    if (findValue(declaration, u"encoding", at, length)) {
        if (codeOf(declaration.substr(at, length)) == charset) return declaration;
        return declaration.substr(0, at) + name + declaration.substr(at + length);
    }
    if (charset == CodeConv::CHARSET_UTF8) return declaration;
    std::size_t insertAt = folded(declaration).find(u"standalone");
    if (insertAt == std::u16string::npos) insertAt = declaration.rfind(u"?>");
    if (insertAt == std::u16string::npos) insertAt = declaration.size();
    while (insertAt > 0 && isBlank(declaration[insertAt - 1])) --insertAt;
    return declaration.substr(0, insertAt) + u" encoding=\"" + name + u"\"" + declaration.substr(insertAt);
}

std::string quoted(const std::u16string& text) { return "\"" + toUtf8(text) + "\""; }

// "U+1F600 in line 12" for the character at `index` of the source.
std::string describePlace(const std::u16string& source, long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= source.size()) return std::string();
    char32_t code = source[size_t(index)];
    if (code >= 0xD800 && code <= 0xDBFF && static_cast<std::size_t>(index) + 1 < source.size()) {
        const char32_t low = source[size_t(index) + 1];
        if (low >= 0xDC00 && low <= 0xDFFF) code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    int line = 1;
    for (long i = 0; i < index; ++i) {
        if (source[size_t(i)] == u'\n' || (source[size_t(i)] == u'\r' && source[size_t(i) + 1] != u'\n')) ++line;
    }
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "U+%04X in line %d", static_cast<unsigned>(code), line);
    return buffer;
}

bool writable(int charset) {
    return (charset >= CodeConv::CHARSET_SHIFT_JIS && charset <= CodeConv::CHARSET_GB18030) ||
           charset == CodeConv::CHARSET_UTF16LE || charset == CodeConv::CHARSET_UTF16BE;
}

}  // namespace

bool declareCharset(CliHost& host, int charset, unsigned long occasions, bool forceMeta,
                    std::vector<std::string>& notes) {
    Document* document = host.getDocument();
    DomUtil* toolbox = host.getDomUtil();
    if (!document || !toolbox) return false;
    const std::u16string name = CodeConv::CharsetName(charset).str();
    if (name.empty()) return false;

    // The Content-Type META: its charset is rewritten and its media type kept.
    const std::u16string content = toolbox->getMeta(u"HTTP-EQUIV", u"Content-Type", nullptr);
    if (!content.empty()) {
        std::size_t at = 0, length = 0;
        const bool hasCharset = findValue(content, u"charset", at, length);
        if (!hasCharset || codeOf(content.substr(at, length)) != charset) {
            std::u16string type = trim(content.substr(0, content.find(u';')));
            if (type.empty()) type = u"text/html";
            const std::u16string written = type + u"; charset=" + name;
            toolbox->setMetaEx(u"HTTP-EQUIV", u"Content-Type", written, false, nullptr, false);
            notes.push_back("Content-Type META: " + quoted(written) + " (was " + quoted(content) + ")");
        }
    } else {
        COptionEngineer* options = COptionEngineer::getInstance();
        if (forceMeta || (options && (occasions & options->charsetMetaMask) != 0)) {
            const std::u16string written = u"text/html; charset=" + name;
            if (toolbox->setMetaEx(u"HTTP-EQUIV", u"Content-Type", written, false, nullptr, true))
                notes.push_back("Content-Type META: " + quoted(written) + " (added)");
        }
    }

    // META CHARSET="..." declares the charset too.
    NodeList metas = document->getFamilyElementsByID(EID_META);
    for (int i = 0; i < metas.getLength(); ++i) {
        auto* meta = static_cast<Element*>(metas.item(i));
        if (!meta || !meta->hasAttribute(u"charset")) continue;
        const std::u16string declared = meta->getAttribute(u"charset");
        if (codeOf(trim(declared)) == charset) continue;
        meta->setAttribute(u"charset", name);
        notes.push_back("META charset: " + quoted(name) + " (was " + quoted(declared) + ")");
    }

    // The XML declaration names the encoding of the bytes.
    if (ProcessingInstruction* declaration = CQelDocUtilCoreUtil::findXmlDeclaration(document)) {
        const std::u16string before = declaration->getSource();
        const std::u16string after = withEncoding(before, name, charset);
        if (after != before) {
            declaration->setSource(after);
            notes.push_back("XML declaration: " + toUtf8(after) + " (was " + toUtf8(before) + ")");
        }
    }
    return true;
}

bool savePage(CliHost& host, const SaveRequest& request, bool readWithBom, SaveResult& result) {
    result = SaveResult();
    const std::string target = request.path.toUtf8();
    DomUtil* toolbox = host.getDomUtil();
    if (!host.getDocument() || !toolbox) {
        result.error = "no page to save";
        return false;
    }
    int charset = request.charset ? request.charset : host.pageCharset();
    if (!writable(charset)) charset = CodeConv::GetDefaultCharset();
    result.charset = charset;

    const CString path = ZynGetLongPathName(request.path.GetString());
    if (path.IsEmpty()) {
        result.error = "no file name to save to";
        return false;
    }
    if (zynIsFolder(path.GetString())) {
        result.error = "cannot write '" + target + "': it is a folder";
        return false;
    }
    const CString folder = getBasePath(path.GetString());
    if (!folder.IsEmpty() && !zynIsFolder(folder.GetString())) {
        result.error = "cannot write '" + target + "': the folder " + folder.toUtf8() + " does not exist";
        return false;
    }

    declareCharset(host, charset, kOccasionSave, false, result.notes);
    const CString source = toolbox->getSource(nullptr, false, false);

    CodeConv converter(charset, CodeConv::NEWLINE_OWN);
    const bool ownCharset = charset == host.foundCharset();
    converter.SetBom(charset == CodeConv::CHARSET_UTF8 &&
                     (request.bom == 1 || (request.bom == -1 && ownCharset && readWithBom)));
    const char* bytes = converter.Export(source.GetString(), source.GetLength(), charset, request.newline);
    if (!bytes) {
        const std::vector<long>& missing = converter.GetUnmappable();
        result.error = "cannot write '" + target + "' in " + charsetLabel(charset) + ": ";
        if (missing.empty()) {
            result.error += "the converter cannot write this charset";
        } else {
            result.error += std::to_string(missing.size()) +
                            (missing.size() == 1 ? " character has" : " characters have") + " no " +
                            charsetLabel(charset) + " form (first: " + describePlace(source.str(), missing.front()) +
                            ")";
        }
        return false;
    }
    if (!zynWriteFileAtomic(path.GetString(), bytes, converter.GetExportLength())) {
        result.error = "cannot write '" + target + "' (no permission, or the disk refused it)";
        return false;
    }
    result.bytes = converter.GetExportLength();
    return true;
}

}  // namespace zynedit
