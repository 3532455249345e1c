// The library's save of a page: its declarations made to name the charset written, then
// the markup encoded and written a piece at a time, whole or not at all.
#include "document/PageSave.h"

#include "document/CharsetDeclaration.h"
#include "document/QelDocUtilCore.h"
#include "editing/DomUtil.h"
#include "platform/common/CharsetCodec.h"
#include "platform/common/CodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/dom/Serializer.h"
#include "platform/dom/SourceFormat.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileStatus.h"

#include <algorithm>
#include <memory>
#include <new>

namespace zyndoc {

namespace {

// Pieces of markup written at a time.
constexpr std::size_t kPiece = std::size_t(1) << 14;

// The page's markup as the save's caller wrote it, while the page is still what it wrote;
// null when it must be written.
const std::u16string* heldMarkup(const PageSaveRequest& request) {
    return request.written && request.document->getChangeCount() == request.writtenAt ? request.written : nullptr;
}

// Whether the page's markup (`held`, or as it is written) holds a character beyond ASCII.
bool holdsNonAscii(Document* document, const std::u16string* held = nullptr) {
    const auto beyond = [](char16_t c) { return c >= 0x80; };
    if (held) return std::any_of(held->begin(), held->end(), beyond);
    bool found = false;
    ZynSerializer::writeInPieces(document, true, kPiece, [&](std::u16string_view piece) {
        found = std::any_of(piece.begin(), piece.end(), beyond);
        return !found;
    });
    return found;
}

// Whether the charset holds every character of the page's markup (`held`, or as it is
// written).
bool charsetHolds(Document* document, int charset, const std::u16string* held) {
    ZynCharsetCodec::Encoder encoder;
    if (!encoder.open(charset, false)) return false;
    std::string bytes;
    std::vector<long> unmappable;
    const auto encode = [&](std::u16string_view piece) {
        bytes.clear();
        encoder.encode(piece.data(), piece.size(), false, bytes, &unmappable);
        return unmappable.empty();
    };
    if (held) encode(*held);
    else ZynSerializer::writeInPieces(document, true, kPiece, encode);
    return unmappable.empty();
}

// Whether nobody chose the charset the page is to be written in: the save names none, the
// user gave none for the reading, and the page declares none and its bytes did not tell it
// (an ASCII page given the default charset).
bool charsetUnchosen(const PageSaveRequest& request, int charset) {
    return !request.charset && !request.charsetInBytes && !CodeConv::IsCharsetCode(CodeConv::GetImportCharset()) &&
           charset != CodeConv::CHARSET_UTF8 && charset != CodeConv::CHARSET_UTF16LE &&
           charset != CodeConv::CHARSET_UTF16BE && charset != CodeConv::CHARSET_ASCII &&
           !pageDeclarations(request.document, *request.toolbox).namesCharset();
}

// A page that declared no charset before the save (`undeclared`; an XML declaration without
// an encoding tells browsers none) and now holds non-ASCII text written in a charset nobody
// could tell from its bytes is made to declare it: a Content-Type META, and for a
// well-formed page (read as XML too) an XML declaration, whose default is UTF-8 only.
void declareUndeclared(Document* document, DomUtil& toolbox, int charset, bool undeclared, const std::u16string* held,
                       std::vector<DeclarationRewrite>& rewrites) {
    const std::u16string name = declaredCharsetName(charset);
    if (name.empty() || !undeclared || !holdsNonAscii(document, held)) return;
    if (document->isWellFormed() && charset != CodeConv::CHARSET_UTF8 &&
        !CQelDocUtilCoreUtil::findXmlDeclaration(document)) {
        ProcessingInstruction* declaration = document->createProcessingInstruction(CQelDocUtilCore::kXmlTarget, u"");
        if (declaration && document->insertBefore(declaration, document->getFirstChild())) {
            const std::u16string source = u"<?xml version=\"1.0\" encoding=\"" + name + u"\"?>";
            declaration->setSource(source);
            if (Text* end = document->createTextNode(ZynSourceFormatter::pageNewline(document))) {
                if (!document->insertBefore(end, declaration->getNextSibling())) document->deleteNodes(end);
            }
            rewrites.push_back({DeclarationRewrite::XML_DECLARATION, true, true, std::u16string(), source});
        } else if (declaration) {
            document->deleteNodes(declaration);
        }
    }
    std::vector<MetaRewrite> metas;
    declareMetaCharset(document, toolbox, name, charset, true, &metas);
    for (const MetaRewrite& r : metas)
        rewrites.push_back({r.contentType ? DeclarationRewrite::CONTENT_TYPE_META : DeclarationRewrite::CHARSET_META,
                            r.added, true, r.before, r.after});
}

// Checks the target before anything is made: false (and the failure) for a path that
// cannot take the page.
bool targetFits(const CString& path, PageSaveResult& result) {
    if (path.IsEmpty()) {
        result.failure = PageSaveResult::NO_PATH;
        return false;
    }
    if (zynIsFolder(path.GetString())) {
        result.failure = PageSaveResult::IS_FOLDER;
        return false;
    }
    const CString folder = getBasePath(path.GetString());
    if (!folder.IsEmpty() && !zynIsFolder(folder.GetString())) {
        result.failure = PageSaveResult::NO_FOLDER;
        return false;
    }
    // A device, FIFO or socket, or a link to nothing, never becomes the page.
    result.unwritable = zynUnwritableTarget(path.GetString());
    if (!result.unwritable.empty()) {
        result.failure = PageSaveResult::NOT_REGULAR;
        return false;
    }
    return true;
}

// The markup from its start up to `wanted` characters.
std::u16string markupUpTo(Document* document, std::size_t wanted) {
    std::u16string source;
    try {
        ZynSerializer::writeInPieces(document, true, kPiece, [&](std::u16string_view piece) {
            source.append(piece.substr(0, wanted - source.size()));
            return source.size() < wanted;
        });
    } catch (const std::bad_alloc&) {
        source.clear();  // told without the places
    }
    return source;
}

}  // namespace

std::u16string declaredCharsetName(int charset) {
    // The registered name as pages usually write it; the converter's own name of
    // ISO-2022-JP is the lower-case one.
    if (charset == CodeConv::CHARSET_ISO2022JP) return u"ISO-2022-JP";
    return CodeConv::CharsetName(charset).str();
}

bool declareCharset(Document* document, DomUtil& toolbox, int charset, bool addMeta,
                    std::vector<DeclarationRewrite>& rewrites, bool keepLaterUnread) {
    if (!document) return false;
    // Whatever the page declares is true of bytes that are all ASCII: its declarations stay
    // as written.
    if (charset == CodeConv::CHARSET_ASCII) return true;
    const std::u16string name = declaredCharsetName(charset);
    if (name.empty()) return false;

    // Every charset META in its own form (Content-Type, HTML5 charset).
    std::vector<MetaRewrite> metas;
    declareMetaCharset(document, toolbox, name, charset, addMeta, &metas, keepLaterUnread);
    for (const MetaRewrite& r : metas)
        rewrites.push_back({r.contentType ? DeclarationRewrite::CONTENT_TYPE_META : DeclarationRewrite::CHARSET_META,
                            r.added, false, r.before, r.after});

    // The XML declaration names the encoding of the bytes.
    if (ProcessingInstruction* declaration = CQelDocUtilCoreUtil::findXmlDeclaration(document)) {
        const std::u16string before = declaration->getSource();
        // One without an encoding names UTF-8, which bytes that are all ASCII are as well: it
        // is true of them in any charset, and a page whose charset was a guess keeps it so.
        // One naming a label browsers do not know declares nothing, and is kept as written
        // while the bytes are ASCII too.
        const std::u16string encoding = declaredValue(before, u"encoding");
        const bool keepsForAscii = encoding.empty() || !ZynDeclaredCharset::knownLabel(encoding);
        const std::u16string after = keepsForAscii && !holdsNonAscii(document) ? before : withEncoding(before, name, charset);
        if (after != before) {
            declaration->setSource(after);
            rewrites.push_back({DeclarationRewrite::XML_DECLARATION, false, false, before, after});
        }
    }
    return true;
}

bool savePage(const PageSaveRequest& request, PageSaveResult& result) {
    result = PageSaveResult();
    Document* document = request.document;
    if (!document || !request.toolbox) {
        result.failure = PageSaveResult::NO_PAGE;
        return false;
    }
    int charset = request.charset ? request.charset : request.pageCharset;
    if (!CodeConv::IsCharsetCode(charset)) charset = CodeConv::GetDefaultCharset();
    // Text the default charset cannot hold, typed into a page whose charset nobody chose, is
    // written in UTF-8 (and the page declares it below) rather than refused in a charset the
    // user never named.
    const bool unchosen = charsetUnchosen(request, charset);
    if (unchosen && !charsetHolds(document, charset, heldMarkup(request))) {
        result.unchosenCharset = charset;
        charset = CodeConv::CHARSET_UTF8;
    }
    result.charset = charset;

    const CString path = request.store ? request.path : ZynGetLongPathName(request.path.GetString());
    if (!request.store && !targetFits(path, result)) return false;

    const bool ownCharset = charset == request.readCharset;
    const bool utf16 = charset == CodeConv::CHARSET_UTF16LE || charset == CodeConv::CHARSET_UTF16BE;
    const bool bom = charset == CodeConv::CHARSET_UTF8 &&
                     (request.bom == 1 || (request.bom == -1 && ownCharset && request.readWithBom));
    result.bom = bom;
    bool utf16Bom = utf16 && (request.bom == 1 || (request.bom == -1 && !(ownCharset && request.readUnmarkedUtf16)));
    const unsigned long changesBefore = document->getChangeCount();
    // Whether the page declared its charset before the save's declarations (which may give
    // an XML declaration an encoding that browsers never read). An XML declaration without an
    // encoding names none to a browser: in a page whose charset nobody chose (an ASCII page,
    // XHTML whose opening gave it one) it declares nothing.
    const ZynDeclaredCharset before = pageDeclarations(document, *request.toolbox);
    const bool undeclared = unchosen ? !before.namesCharset() : !before.any();
    declareCharset(document, *request.toolbox, charset, request.addMeta, result.declarations, ownCharset);
    // UTF-16 without a mark is read right only through an XML declaration (an XML reader's):
    // no browser finds a META among bytes that are not ASCII-compatible. A page declaring its
    // charset only by METAs, or left declaring nothing (a DOCTYPE change took its XML
    // declaration), gets the mark.
    if (utf16 && !utf16Bom && request.bom == -1) {
        const ZynDeclaredCharset declarations = pageDeclarations(document, *request.toolbox);
        if (!declarations.xmlDeclaration) {
            utf16Bom = true;
            result.utf16BomAdded = true;
            result.utf16BomForMeta = declarations.any();
        }
    }
    // A byte-order mark tells the charset by itself.
    const bool marked = bom || utf16Bom;
    if (!marked && (!request.charsetInBytes || !ownCharset || request.newTextBeyondAscii) &&
        charset != CodeConv::CHARSET_ASCII)
        declareUndeclared(document, *request.toolbox, charset, undeclared, heldMarkup(request), result.declarations);
    if (request.declared && document->getChangeCount() != changesBefore) request.declared();

    // The page is written, encoded and put in the file a piece at a time: neither its whole
    // text nor its whole bytes are ever held.
    CodeConv converter(charset, CodeConv::NEWLINE_OWN);
    // Bytes the reading kept go back as they were into the charset they came from; into
    // another they are refused below, unless replacement characters are asked for.
    converter.SetIllFormedBytesBack(ownCharset && !request.replaceInvalid);
    // Characters with two codes go back at the ones the page used (only into its own charset).
    converter.SetCodeChoices(document->getCodeChoices());
    const char16_t replacement = (charset == CodeConv::CHARSET_UTF8 || charset == CodeConv::CHARSET_GB18030 ||
                                  charset == CodeConv::CHARSET_UTF16LE || charset == CodeConv::CHARSET_UTF16BE)
                                     ? u'\uFFFD'
                                     : u'?';
    result.replacement = replacement;
    char16_t lastUnit = 0;  // of the piece before, for a pair split between two pieces
    std::u16string copy;
    converter.SetBom(bom);
    converter.SetUtf16Bom(utf16Bom);
    std::unique_ptr<CZynAtomicFile> file;
    std::string stored;
    if (!request.store) file = std::make_unique<CZynAtomicFile>(path);
    bool writeFailed = file && !file->isOpen();
    bool stopped = false;
    bool whole = converter.BeginExport(
        [&](const char* bytes, std::size_t length) {
            if (request.bytes) request.bytes(bytes, length);
            // Without a file the text is still encoded, so that characters the charset
            // cannot hold are reported first, as they would be for any file.
            if (writeFailed) return true;
            if (!file) {
                stored.append(bytes, length);
            } else if (!file->write(bytes, length)) {
                writeFailed = true;
                return false;
            }
            result.bytes += static_cast<unsigned long>(length);
            return true;
        },
        charset, request.newline);
    try {
        whole = whole && ZynSerializer::writeInPieces(document, true, kPiece, [&](std::u16string_view piece) {
            if (request.text && !request.text(piece)) {
                stopped = true;
                return false;
            }
            if (request.replaceInvalid) {
                copy.clear();
                for (std::size_t i = 0; i < piece.size(); ++i) {
                    // A reading that replaced them left U+FFFD, which a charset without it
                    // gets as its own replacement character.
                    const bool readReplaced = replacement != u'\uFFFD' && piece[i] == u'\uFFFD';
                    if (!readReplaced && CodeConv::KeptByteAt(piece, i, lastUnit) < 0) continue;
                    if (copy.empty()) copy.assign(piece);
                    copy[i] = replacement;
                    ++result.replaced;
                }
                if (!copy.empty()) piece = copy;
            }
            if (!piece.empty()) lastUnit = piece.back();
            return converter.ExportPiece(piece.data(), piece.size());
        });
    } catch (const std::bad_alloc&) {
        // Never an empty or cut page in place of the page.
        converter.EndExport();
        result.failure = PageSaveResult::OUT_OF_MEMORY;
        return false;
    }
    whole = converter.EndExport() && whole;
    if (stopped) {
        result.failure = PageSaveResult::STOPPED;
        return false;
    }
    if (!whole) {
        const std::vector<long>& missing = converter.GetUnmappable();
        if (!missing.empty()) {
            // Only now is the text needed, to tell the line of the first one: written again up
            // to the last character listed (and one more, for the half of a pair or the LF
            // after it), not further.
            result.unmappable = missing;
            const std::size_t wanted =
                static_cast<std::size_t>(std::max(*std::max_element(missing.begin(), missing.end()), 0L)) + 2;
            result.text = markupUpTo(document, wanted);
            const std::u16string_view text(result.text);
            for (long at : missing) {
                if (at < 0 || static_cast<std::size_t>(at) >= text.size() || CodeConv::KeptByteAt(text, std::size_t(at)) < 0)
                    continue;
                if (result.kept++ == 0) result.firstKept = at;
            }
            result.failure = result.kept > 0 ? PageSaveResult::ILL_FORMED_BYTES : PageSaveResult::UNMAPPABLE;
            return false;
        }
        if (!writeFailed) {
            result.failure = PageSaveResult::CANNOT_ENCODE;
            return false;
        }
    }
    if (writeFailed || (file && !file->commit(true)) || (!file && !request.store(stored))) {
        result.failure = PageSaveResult::WRITE_FAILED;
        result.error = file ? file->error() : 0;
        result.why = file ? file->failure() : "the page could not be stored";
        result.bytes = 0;
        return false;
    }
    return true;
}

}  // namespace zyndoc
