// A page host's page written to a file, each failure in one sentence.
#include "document/PageFileSave.h"

#include "document/PageHost.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/ReportText.h"
#include "platform/files/FileStatus.h"
#include "platform/toolkit/Engineers.h"

#include <cstdio>
#include <string_view>

namespace {

// "U+1F600 in line 12" for the character at `index` of the source.
std::string describePlace(const std::u16string& source, long index) {
    // An index outside the text gives an empty place instead of a read past its end.
    if (index < 0 || static_cast<std::size_t>(index) >= source.size()) return std::string();
    char32_t code = source[size_t(index)];
    // Characters beyond U+FFFF take two UTF-16 units: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600. An unpaired high surrogate is reported by its own value.
    if (code >= 0xD800 && code <= 0xDBFF && static_cast<std::size_t>(index) + 1 < source.size()) {
        const char32_t low = source[size_t(index) + 1];
        if (low >= 0xDC00 && low <= 0xDFFF) code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    int line = 1;
    // A CR LF pair counts once, at its LF, while a lone CR counts by itself. Reading the unit at i
    // + 1 stays in range because i is below index, which was checked against the size.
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
    // Climbs from the end of the path towards its root. For /a/b.txt/c/d.html, where b.txt is a
    // file, /a/b.txt/c does not exist, so the climb goes on to /a/b.txt and names it as the
    // obstacle.
    std::string part = target;
    for (std::size_t slash; (slash = part.find_last_of('/')) != std::string::npos;) {
        part.erase(slash);
        while (!part.empty() && part.back() == '/') part.pop_back();
        // Nothing is left once the slash removed was the root's, so the general message below
        // applies.
        if (part.empty()) break;
        const CString path = zynFromNativePath(part);
        // Once a folder is reached, what lies above it must be folders too, so no file can be in
        // the way and the cause is a missing folder.
        if (zynIsFolder(path.GetString())) break;
        ZynFileStatus status;
        if (zyn_stat(path.GetString(), &status))
            return "cannot write '" + target + "': '" + part + "' is a file, not a folder";
    }
    return "cannot write '" + target + "': the folder " + folder.toUtf8() + " does not exist";
}

// A declaration's text in double quotes, as UTF-8.
std::string inQuotes(std::u16string_view text) {
    // The parentheses matter: with braces the 1 would be taken as a character of the string
    // instead of a repeat count.
    std::string out(1, '"');
    out += zynUtf16ToUtf8(text);
    out += '"';
    return out;
}

// The lines of the report that say what the save rewrote in the page's declarations.
void describeRewrites(const std::vector<zyndoc::DeclarationRewrite>& rewrites, std::vector<std::string>& notes) {
    using R = zyndoc::DeclarationRewrite;
    // Appends one line per rewrite in the order given. A META added to a page without a charset
    // ends in "(added: the page declared no charset and now holds non-ASCII text)", while one
    // changed from a known charset ends in "(was ...)" with the old text.
    for (const R& r : rewrites) {
        const std::string why = ": the page declared no charset and now holds non-ASCII text";
        const std::string added = r.undeclared ? " (added" + why + ")" : " (added)";
        // A META that named no charset, or one browsers do not know, replaced by one that does.
        const auto was = [&](const std::string& before) {
            return r.undeclared ? " (replaced " + before + why + ")" : " (was " + before + ")";
        };
        switch (r.kind) {
        case R::CONTENT_TYPE_META:
            notes.push_back("Content-Type META: " + inQuotes(r.after) + (r.added ? added : was(inQuotes(r.before))));
            break;
        case R::CHARSET_META:
            notes.push_back("META charset: " + inQuotes(r.after) + (r.added ? added : was(inQuotes(r.before))));
            break;
        case R::XML_DECLARATION:
            notes.push_back("XML declaration: " + zynUtf16ToUtf8(r.after) + (r.added ? added : " (was " + zynUtf16ToUtf8(r.before) + ")"));
            break;
        }
    }
}

// Whether the options ask for a Content-Type META on this occasion.
bool metaAsked(unsigned long occasions) {
    // One shared bit is enough: occasions 0x1000 against a mask of 0x3000 asks for the META.
    // Without an option object none is asked for.
    COptionEngineer* options = COptionEngineer::getInstance();
    return options && (occasions & options->charsetMetaMask) != 0;
}

}  // namespace

// Notes are appended to what the caller already holds, and a false return leaves them untouched.
bool zynDeclarePageCharset(CZynPageHost& host, int charset, unsigned long occasions, bool forceMeta,
                           std::vector<std::string>& notes) {
    Document* document = host.getDocument();
    DomUtil* toolbox = host.getDomUtil();
    if (!document || !toolbox) return false;
    std::vector<zyndoc::DeclarationRewrite> rewrites;
    // forceMeta is tested first, so the options are not consulted when the caller insists on the
    // META.
    if (!zyndoc::declareCharset(document, *toolbox, charset, forceMeta || metaAsked(occasions), rewrites)) return false;
    describeRewrites(rewrites, notes);
    return true;
}

// Gathers the request and the host's knowledge of the page into one PageSaveRequest, lets
// savePage() do the work, then turns its outcome into sentences. True is returned only for SAVED;
// the other failure codes fill result.error and return false.
bool zynSavePageFile(CZynPageHost& host, const ZynPageFileSave& request, bool readWithBom, ZynPageFileSaved& result) {
    // Clears what an earlier save left, so a result object can be reused without its old notes or
    // error showing up again.
    result = ZynPageFileSaved();
    // The messages name the file by the requested path, not by its long form.
    const std::string target = zynNativePath(request.path.GetString());
    zyndoc::PageSaveRequest save;
    save.document = host.getDocument();
    save.toolbox = host.getDomUtil();
    save.path = request.path;
    save.charset = request.charset;
    // The host supplies two charsets: pageCharset() goes in as the page's own, and foundCharset()
    // as the one it was read in, which the message on ill-formed bytes names again below.
    save.pageCharset = host.pageCharset();
    save.readCharset = host.foundCharset();
    save.charsetInBytes = host.docUtil().getLoadCharsetInBytes();
    save.newTextBeyondAscii = request.newTextBeyondAscii;
    save.newline = request.newline;
    save.bom = request.bom;
    save.readWithBom = readWithBom;
    save.readUnmarkedUtf16 = !readWithBom;  // followed only for a page read as UTF-16
    save.replaceInvalid = request.replaceInvalid;
    save.addMeta = metaAsked(kZynOccasionSave);
    save.declared = request.declared;
    save.text = request.text;
    save.bytes = request.bytes;
    save.written = request.written;
    save.writtenAt = request.writtenAt;

    zyndoc::PageSaveResult saved;
    zyndoc::savePage(save, saved);
    // Charset, failure code and notes are set before the switch, so a caller finds them after a
    // failed save too. The byte count and the byte-order mark flag are filled in only after
    // success.
    result.charset = saved.charset;
    result.failure = saved.failure;
    describeRewrites(saved.declarations, result.notes);
    // The charset savePage() settled on, which can differ from the requested one, for instance
    // when the request holds 0.
    const int charset = saved.charset;
    switch (saved.failure) {
    case zyndoc::PageSaveResult::SAVED: break;
    case zyndoc::PageSaveResult::NO_PAGE: result.error = "no page to save"; return false;
    case zyndoc::PageSaveResult::NO_PATH: result.error = "no file name to save to"; return false;
    case zyndoc::PageSaveResult::IS_FOLDER: result.error = "cannot write '" + target + "': it is a folder"; return false;
    case zyndoc::PageSaveResult::NO_FOLDER:
        // The folder is taken from the long form of the path, while target keeps the requested
        // form for the climb in missingFolder().
        result.error = missingFolder(target, getBasePath(ZynGetLongPathName(request.path.GetString()).GetString()));
        return false;
    case zyndoc::PageSaveResult::NOT_REGULAR:
        result.error = "cannot write '" + target + "': it is " + saved.unwritable + ", not a regular file (nothing changed)";
        return false;
    case zyndoc::PageSaveResult::STOPPED: result.error = "cannot write '" + target + "': the page holds binary data"; return false;
    case zyndoc::PageSaveResult::OUT_OF_MEMORY: result.error = "cannot write '" + target + "': out of memory"; return false;
    case zyndoc::PageSaveResult::ILL_FORMED_BYTES:
        // Two charsets appear here: the one being written, and the one the page was read in, in
        // which the kept bytes were not valid.
        result.error = "cannot write '" + target + "' in " + zynCharsetLabel(charset) + ": the page holds " +
                       std::to_string(saved.kept) + (saved.kept == 1 ? " byte" : " bytes") + " not valid in " +
                       zynCharsetLabel(host.foundCharset()) + " (first: " + zynPlaceOf(saved.text, std::size_t(saved.firstKept)) +
                       "), which only its own charset can take back; --replace-invalid writes a "
                       "replacement character for each";
        return false;
    case zyndoc::PageSaveResult::UNMAPPABLE:
        // For ASCII the message names the charset the page declared, since naming ASCII would not
        // tell the user where the limit comes from.
        if (charset == CodeConv::CHARSET_ASCII) {
            // Read as ASCII because it declares a charset zynedit does not write.
            const std::string declared = zynUtf16ToUtf8(host.docUtil().getLoadDeclarations().name());
            result.problem = "cannot write '" + target + "': it declares " + declared +
                             ", a charset zynedit does not write, and " + std::to_string(saved.unmappable.size()) +
                             (saved.unmappable.size() == 1 ? " character is" : " characters are") +
                             " not ASCII (first: " + describePlace(saved.text, saved.unmappable.front()) + ")";
        } else {
            result.problem = "cannot write '" + target + "' in " + zynCharsetLabel(charset) + ": " +
                             std::to_string(saved.unmappable.size()) +
                             (saved.unmappable.size() == 1 ? " character has" : " characters have") + " no " +
                             zynCharsetLabel(charset) + " form (first: " +
                             describePlace(saved.text, saved.unmappable.front()) + ")";
        }
        // The advice is joined on last, so result.problem keeps the bare reason and result.error
        // carries the reason with the advice.
        result.error = result.problem + "; --charset UTF-8 writes the page in UTF-8, declaring it";
        return false;
    case zyndoc::PageSaveResult::CANNOT_ENCODE:
        result.error = "cannot write '" + target + "' in " + zynCharsetLabel(charset) + ": the converter cannot write this charset";
        return false;
    case zyndoc::PageSaveResult::WRITE_FAILED: result.error = "cannot write '" + target + "': " + saved.why; return false;
    }
    // Reached only by SAVED, as the other cases return inside the switch.
    result.bytes = saved.bytes;
    result.bom = saved.bom;
    // Only UTF-8 and UTF-16 have a byte-order mark: one asked for in another charset is
    // said to be left out rather than left out unsaid.
    if (request.bom == 1 && charset != CodeConv::CHARSET_UTF8 && charset != CodeConv::CHARSET_UTF16LE &&
        charset != CodeConv::CHARSET_UTF16BE)
        result.notes.push_back("byte-order mark: none written, since " + zynCharsetLabel(charset) + " has none");
    // The two reasons for a UTF-16 mark exclude each other here, so at most one of these notes is
    // written, the META one taking precedence.
    if (saved.utf16BomForMeta)
        result.notes.push_back("byte-order mark: written, since no browser reads UTF-16 without one: its META is not "
                               "found among UTF-16 bytes");
    else if (saved.utf16BomAdded)
        result.notes.push_back("byte-order mark: written, since the page no longer declares its charset and no browser "
                               "reads UTF-16 without one");
    // Nonzero when the page's undeclared charset could not hold the text; it is the charset given
    // up, while charset is the one written. The host has to be told, because the next save takes
    // its pageCharset from there.
    if (saved.unchosenCharset) {
        // The page is in UTF-8 from here on, and declares it.
        host.setPageCharset(charset);
        result.notes.push_back("written in " + zynCharsetLabel(charset) + ": the page declared no charset and " +
                               zynCharsetLabel(saved.unchosenCharset) + " cannot hold its text (--charset names another)");
    }
    // Three bytes replaced in a charset whose replacement is not a question mark give "3
    // ill-formed bytes written as U+FFFD".
    if (saved.replaced > 0)
        result.notes.push_back(std::to_string(saved.replaced) + (saved.replaced == 1 ? " ill-formed byte" : " ill-formed bytes") +
                               " written as " + (saved.replacement == u'?' ? std::string("\"?\"") : std::string("U+FFFD")));
    return true;
}

