// Declaring a page's charset and writing the page to a file.
#include "tools/CliSave.h"

#include "document/CharsetDeclaration.h"
#include "document/QelDocUtilCore.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/dom/Serializer.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileStatus.h"
#include "platform/toolkit/Engineers.h"
#include "tools/CliHost.h"
#include "tools/CliReadBack.h"
#include "tools/CliText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

namespace zynedit {

namespace {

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

// The reason a file cannot be made at `target` (as given) whose folder is not there: the
// first part of its path that exists and is not a folder, else the missing folder.
std::string missingFolder(const std::string& target, const CString& folder) {
    std::string part = target;
    for (std::size_t slash; (slash = part.find_last_of('/')) != std::string::npos;) {
        part.erase(slash);
        while (!part.empty() && part.back() == '/') part.pop_back();
        if (part.empty()) break;
        const CString path = CString::fromUtf8(part);
        if (zynIsFolder(path.GetString())) break;
        ZynFileStatus status;
        if (zyn_stat(path.GetString(), &status))
            return "cannot write '" + target + "': '" + part + "' is a file, not a folder";
    }
    return "cannot write '" + target + "': the folder " + folder.toUtf8() + " does not exist";
}

bool writable(int charset) {
    return (charset >= CodeConv::CHARSET_SHIFT_JIS && charset <= CodeConv::CHARSET_GB18030) ||
           charset == CodeConv::CHARSET_UTF16LE || charset == CodeConv::CHARSET_UTF16BE ||
           charset == CodeConv::CHARSET_WINDOWS1252;
}

}  // namespace

bool declareCharset(CliHost& host, int charset, unsigned long occasions, bool forceMeta,
                    std::vector<std::string>& notes) {
    Document* document = host.getDocument();
    DomUtil* toolbox = host.getDomUtil();
    if (!document || !toolbox) return false;
    // Declared as every line of the command line names it ("ISO-2022-JP").
    if (CodeConv::CharsetName(charset).IsEmpty()) return false;
    const std::u16string name = fromUtf8(charsetLabel(charset));

    // Every charset META in its own form (Content-Type, HTML5 charset); a page with neither
    // gets a Content-Type META when the options or the caller ask for one.
    COptionEngineer* options = COptionEngineer::getInstance();
    const bool add = forceMeta || (options && (occasions & options->charsetMetaMask) != 0);
    std::vector<zyndoc::MetaRewrite> rewrites;
    zyndoc::declareMetaCharset(document, *toolbox, name, charset, add, &rewrites);
    for (const zyndoc::MetaRewrite& r : rewrites) {
        if (r.contentType)
            notes.push_back("Content-Type META: " + quoted(r.after) + (r.added ? std::string(" (added)") : " (was " + quoted(r.before) + ")"));
        else
            notes.push_back("META charset: " + quoted(r.after) + " (was " + quoted(r.before) + ")");
    }

    // The XML declaration names the encoding of the bytes.
    if (ProcessingInstruction* declaration = CQelDocUtilCoreUtil::findXmlDeclaration(document)) {
        const std::u16string before = declaration->getSource();
        const std::u16string after = zyndoc::withEncoding(before, name, charset);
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
        result.error = missingFolder(target, folder);
        return false;
    }
    // A device, FIFO or socket, or a link to nothing, never becomes the page.
    const std::string unwritable = zynUnwritableTarget(path.GetString());
    if (!unwritable.empty()) {
        result.error = "cannot write '" + target + "': it is " + unwritable + ", not a regular file (nothing changed)";
        return false;
    }

    const unsigned long changesBefore = host.getDocument()->getChangeCount();
    declareCharset(host, charset, kOccasionSave, false, result.notes);
    SaveCheck* check = request.check;
    if (check && host.getDocument()->getChangeCount() != changesBefore) {
        // The bytes written are no longer those of the page as it was opened.
        if (check->changed) check->changed();
        check = nullptr;
    }
    std::optional<FileBytesComparer> comparer;
    std::optional<FileTextComparer> textComparer;
    if (check && check->textCharset) textComparer.emplace(check->file, check->textCharset);
    else if (check && std::fseek(check->file, 0, SEEK_SET) == 0) comparer.emplace(check->file);
    else check = nullptr;

    // The page is written, encoded and put in the file a piece at a time: neither its whole
    // text nor its whole bytes are ever held.
    CodeConv converter(charset, CodeConv::NEWLINE_OWN);
    const bool ownCharset = charset == host.foundCharset();
    // Bytes the reading kept go back as they were into the charset they came from; into
    // another they are refused below, unless replacement characters are asked for.
    converter.SetIllFormedBytesBack(ownCharset && !request.replaceInvalid);
    const char16_t replacement = (charset == CodeConv::CHARSET_UTF8 || charset == CodeConv::CHARSET_GB18030 ||
                                  charset == CodeConv::CHARSET_UTF16LE || charset == CodeConv::CHARSET_UTF16BE)
                                     ? u'\uFFFD'
                                     : u'?';
    std::size_t replaced = 0;
    char16_t lastUnit = 0;  // of the piece before, for a pair split between two pieces
    std::u16string copy;
    converter.SetBom(charset == CodeConv::CHARSET_UTF8 &&
                     (request.bom == 1 || (request.bom == -1 && ownCharset && readWithBom)));
    CZynAtomicFile file(path);
    bool writeFailed = !file.isOpen();
    unsigned long written = 0;
    bool whole = converter.BeginExport(
        [&](const char* bytes, std::size_t length) {
            if (comparer) comparer->compare(bytes, length);
            // Without a file the text is still encoded, so that characters the charset
            // cannot hold are reported first, as they would be for any file.
            if (writeFailed) return true;
            if (!file.write(bytes, length)) {
                writeFailed = true;
                return false;
            }
            written += static_cast<unsigned long>(length);
            return true;
        },
        charset, request.newline);
    try {
        whole = whole && ZynSerializer::writeInPieces(host.getDocument(), true, std::size_t(1) << 14,
                                                      [&](std::u16string_view piece) {
            if (check && piece.find(u'\0') != std::u16string_view::npos) {
                // Not a page: nothing is written (the caller reports it).
                check->holdsNul = true;
                return false;
            }
            if (textComparer) textComparer->compare(piece);
            if (request.replaceInvalid) {
                copy.clear();
                for (std::size_t i = 0; i < piece.size(); ++i) {
                    // A reading that replaced them left U+FFFD, which a charset without it
                    // gets as its own replacement character.
                    const bool readReplaced = replacement != u'\uFFFD' && piece[i] == u'\uFFFD';
                    if (!readReplaced && keptByteAt(piece, i, lastUnit) < 0) continue;
                    if (copy.empty()) copy.assign(piece);
                    copy[i] = replacement;
                    ++replaced;
                }
                if (!copy.empty()) piece = copy;
            }
            if (!piece.empty()) lastUnit = piece.back();
            return converter.ExportPiece(piece.data(), piece.size());
        });
    } catch (const std::bad_alloc&) {
        // Never an empty or cut page in place of the page.
        converter.EndExport();
        result.error = "cannot write '" + target + "': out of memory";
        return false;
    }
    whole = converter.EndExport() && whole;
    if (check && check->holdsNul) {
        result.error = "cannot write '" + target + "': the page holds binary data";
        return false;
    }
    if (check && whole) {
        check->compared = true;
        check->same = textComparer ? textComparer->sameToEnd() : comparer->sameToEnd();
    }
    if (!whole) {
        const std::vector<long>& missing = converter.GetUnmappable();
        if (!missing.empty()) {
            // Only now is the text needed, to tell the line of the first one: written again up
            // to the last character listed (and one more, for the half of a pair or the LF
            // after it), not further.
            std::u16string source;
            const std::size_t wanted =
                static_cast<std::size_t>(std::max(*std::max_element(missing.begin(), missing.end()), 0L)) + 2;
            try {
                ZynSerializer::writeInPieces(host.getDocument(), true, std::size_t(1) << 14,
                                             [&](std::u16string_view piece) {
                    source.append(piece.substr(0, wanted - source.size()));
                    return source.size() < wanted;
                });
            } catch (const std::bad_alloc&) {
                source.clear();  // told without the places
            }
            const std::u16string_view text(source);
            std::size_t kept = 0;
            long firstKept = -1;
            for (long at : missing) {
                if (at < 0 || static_cast<std::size_t>(at) >= text.size() || keptByteAt(text, std::size_t(at)) < 0) continue;
                if (kept++ == 0) firstKept = at;
            }
            if (kept > 0) {
                result.error = "cannot write '" + target + "' in " + charsetLabel(charset) + ": the page holds " +
                               std::to_string(kept) + (kept == 1 ? " byte" : " bytes") + " not valid in " +
                               charsetLabel(host.foundCharset()) + " (first: " +
                               placeOf(text, std::size_t(firstKept)) +
                               "), which only its own charset can take back; --replace-invalid writes a "
                               "replacement character for each";
                return false;
            }
            result.error = "cannot write '" + target + "' in " + charsetLabel(charset) + ": " +
                           std::to_string(missing.size()) +
                           (missing.size() == 1 ? " character has" : " characters have") + " no " +
                           charsetLabel(charset) + " form (first: " + describePlace(source, missing.front()) +
                           ")";
            return false;
        }
        if (!writeFailed) {
            result.error = "cannot write '" + target + "' in " + charsetLabel(charset) +
                           ": the converter cannot write this charset";
            return false;
        }
    }
    if (writeFailed || !file.commit(true)) {
        result.error = "cannot write '" + target + "': " + file.failure();
        return false;
    }
    result.bytes = written;
    if (replaced > 0)
        result.notes.push_back(std::to_string(replaced) + (replaced == 1 ? " ill-formed byte" : " ill-formed bytes") +
                               " written as " + (replacement == u'?' ? std::string("\"?\"") : std::string("U+FFFD")));
    return true;
}

}  // namespace zynedit
