// CQelHTMLDocUtil: turning the bytes of a page into its tree (conversion, parse, PHP
// fragments) and detecting the charset again from what the page declares.
#include "document/PageLoadJob.h"

#include "document/QelDocUtilCore.h"
#include "editing/DomUtil.h"
#include "platform/common/AutoCodeConv.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"
#include "platform/common/DeclaredCharset.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char16_t* const kWellFormedSkeleton = u"<html>\r\n<head></head>\r\n<body></body>\r\n</html>\r\n";
const char16_t* const kHtmlSkeleton = u"<HTML>\r\n<HEAD></HEAD>\r\n<BODY></BODY>\r\n</HTML>\r\n";

const char16_t* skeletonOf(bool wellFormed) { return wellFormed ? kWellFormedSkeleton : kHtmlSkeleton; }

// The bytes the converter is given: without a UTF-8 byte-order mark when the options drop it.
void pageBytes(const char* bytes, unsigned long size, const char*& data, unsigned long& length) {
    data = bytes;
    length = data ? size : 0;
    COptionEngineer* options = COptionEngineer::getInstance();
    if (options && options->skipUtf8Bom != 0 && length >= 3 &&
        std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        data += 3;
        length -= 3;
    }
}

// The reading of the bytes in the declared charset, when they read in it but for a few
// stray ill-formed sequences (which the converter counts, for the host to report); null
// otherwise. The second reading takes it.
std::unique_ptr<CodeConv> declaredReading(const char* data, unsigned long length, int declared) {
    auto probe = std::make_unique<CodeConv>();
    probe->SetMarkCodePlaces(true);
    if (!probe->Import(data, length, declared, true) || !CodeConv::FewIllFormed(probe->GetInvalidCount(), length))
        return nullptr;
    return probe;
}

}  // namespace

bool CQelHTMLDocUtil::isPHPFragment(const char16_t* text) const {
    if (!text) return false;
    const char16_t* prefix = u"<?PHP";
    for (int i = 0; i < 5; ++i) {
        char16_t c = text[i];
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
        if (c != prefix[i]) return false;  // also at the end of a shorter text
    }
    return true;
}

Node* CQelHTMLDocUtil::getPHPFragmentNode(Document* document) const {
    Node* first = document ? document->getFirstChild() : nullptr;
    if (!first || first->getNodeType() != Node::PROCESSING_INSTRUCTION_NODE) return nullptr;
    if (!isPHPFragment(static_cast<ProcessingInstruction*>(first)->getSource().c_str())) return nullptr;
    for (Node* n = first->getNextSibling(); n; n = n->getNextSibling()) {
        if (n->getNodeType() != Node::TEXT_NODE) return nullptr;
        if (!CString(n->getNodeValue()).Trim().IsEmpty()) return nullptr;
    }
    return first;
}

CodeConv::Charset CQelHTMLDocUtil::createConvertedDocument(Document* document, const char* bytes,
                                                           unsigned long length, bool wideText,
                                                           CodeConv::Charset charset,
                                                           const CString& url) {
    LoadJob job;
    job.document = document;
    job.url = url;
    job.setInput(bytes, length, wideText);
    return _convertAndParse(job, charset);
}

CodeConv::Charset CQelHTMLDocUtil::_convertAndParse(LoadJob& job, int charset) {
    Document* document = job.document;
    if (!document) return CodeConv::Charset(coreAdapter ? coreAdapter->getCharset() : 0);
    ++job.parses;

    // The text: the skeleton asked for, the caller's UTF-16, or the converted bytes.
    auto conv = std::make_unique<CodeConv>();
    conv->SetMarkCodePlaces(true);
    const char16_t* text = nullptr;
    std::size_t textLength = 0;
    job.undecodable = false;
    if (job.skeleton) {
        text = skeletonOf(*job.skeleton);
        textLength = std::char_traits<char16_t>::length(text);
    } else if (job.wideText) {
        text = job.wide.c_str();
        textLength = job.wide.size();
    } else {
        const char* data = nullptr;
        unsigned long length = 0;
        pageBytes(job.bytes, job.length, data, length);
        if (job.decoded && job.decoded->GetCharset() == charset) {
            conv = std::move(job.decoded);
            text = conv->GetText();
        } else {
            text = conv->Import(data, length, charset, true);
        }
        job.decoded.reset();
        // The charset the reading was asked for: the one given, else the user's, else none
        // (found from the content).
        const int asked = CodeConv::IsCharsetCode(charset) ? charset : CodeConv::GetImportCharset();
        job.charsetInBytes = false;
        job.charsetGuessed = false;
        if (text && length > 0) {
            // Whether a byte is beyond ASCII or an ESC (ISO-2022-JP's shifts), looked for only
            // where the answer counts, eight bytes at a time.
            const auto beyondAscii = [data, length] {
                constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
                const auto* p = reinterpret_cast<const unsigned char*>(data);
                std::size_t i = 0;
                for (; i + 8 <= length; i += 8) {
                    std::uint64_t word;
                    std::memcpy(&word, p + i, 8);
                    const std::uint64_t esc = word ^ (kOnes * 0x1B);
                    if ((word & kHigh) || ((esc - kOnes) & ~esc & kHigh)) return true;
                }
                for (; i < length; ++i)
                    if (p[i] >= 0x80 || p[i] == 0x1B) return true;
                return false;
            };
            if (ZynCharsetDetector::bomCharset(data, length, nullptr) == conv->GetCharset())
                job.charsetInBytes = true;
            else if (!CodeConv::IsCharsetCode(asked)) {
                job.charsetInBytes = beyondAscii();
                job.charsetGuessed = job.charsetInBytes && conv->CharsetGuessed();
            }
            else if (asked == job.inputCharset)
                job.charsetInBytes = beyondAscii() && ZynCharsetDetector::detect(data, length, CodeConv::CHARSET_NONE) == asked;
        }
        if (!text && length > 0 && conv->GetCharset() == CodeConv::CHARSET_NONE) {
            // No charset reads every byte: the page's own declarations are followed when one
            // reads all but a few stray bytes (counted by the converter, for the host to
            // report).
            if (const int declared = CAutoCodeConv::validDeclaredCharset(data, length))
                text = conv->Import(data, length, declared, true);
        }
        // What the page declares is looked for in its bytes only for such a reading: a page
        // read is told it by its tree.
        const bool readIllFormed = !text && length > 0 && conv->GetCharset() == CodeConv::CHARSET_NONE &&
                                   coreAdapter && coreAdapter->readsIllFormedPages();
        const ZynDeclaredCharset declarations =
            readIllFormed ? ZynDeclaredCharset::ofBytes(data, length) : ZynDeclaredCharset();
        if (readIllFormed && !declarations.unread()) {
            // A host that takes such a page reads it in the charset it declares, else as UTF-8
            // where it is UTF-8 but for stray bytes (as its refusal says), else in the charset
            // that reads the most of it; binary data stays refused, and so does a page
            // declaring a charset the converter does not read, or declaring none and plainly
            // text in one (of ours, windows-1252, it is read in when the user asks for it).
            // An XML declaration without an encoding declares nothing to browsers.
            int charset = declarations.namesCharset() ? declarations.charset() : 0;
            if (charset == CodeConv::CHARSET_UTF16LE || charset == CodeConv::CHARSET_UTF16BE) charset = 0;
            if (!CodeConv::IsCharsetCode(charset) || ZynCharsetDetector::looksBinary(data, length))
                charset = ZynCharsetDetector::nearlyUtf8(data, length) && !ZynCharsetDetector::looksBinary(data, length)
                              ? CodeConv::CHARSET_UTF8
                          : ZynCharsetDetector::textCharsets(data, length).empty()
                              ? ZynCharsetDetector::fewestIllFormed(data, length)
                              : 0;
            if (charset) text = conv->Import(data, length, charset, true);
        }
        // The whole text: characters after a NUL in the page are kept too.
        textLength = text ? conv->GetLength() : 0;
        job.bomCharset = text && conv->HasBom() ? conv->GetCharset() : 0;
        job.undecodable = !text && length > 0;
        if (text && job.file) {
            // Decoded: the bytes are not kept beside the text and the tree made from it.
            job.file->close();
            job.bytes = nullptr;
            job.length = 0;
        }
        if (coreAdapter) {
            coreAdapter->setCharset(conv->GetCharset());
            coreAdapter->setNewline(conv->GetNewline());
        }
    }

    // Well-formedness: what the text says, unless an empty page becomes the skeleton of
    // the document's own kind (then the document keeps its flag).
    std::optional<bool> keepWellFormed = job.skeleton;
    CProgOptionEngineer* program = CProgOptionEngineer::getInstance();
    bool skeletonOption = program && program->emptyPageSkeleton != 0;
    if (job.skeleton) {
        // chosen by the caller
    } else if (skeletonOption && textLength == 0 && !job.undecodable) {
        keepWellFormed = document->isWellFormed();
        text = skeletonOf(*keepWellFormed);
        textLength = std::char_traits<char16_t>::length(text);
    } else {
        document->wellFormed(CQelDocUtilCore::isXml(text));
    }

    DomUtil toolbox(document);
    if (document->getFirstChild()) toolbox.deleteAllChild(document, false);
    // Errors of an earlier reading name nodes that are gone.
    document->getErrorList().clear();
    // The text is looked at before it is parsed: the decoded text goes as the tree is made
    // of it, so that a large page is not held twice (as text and as its tree).
    const bool phpText = isPHPFragment(text);
    // A host that wants the text it was read as has it whole, not decoded a second time.
    const bool decoded = text && text == conv->GetText();
    const bool letGo = decoded && !(coreAdapter && coreAdapter->wantsWholeReadText(*conv));
    std::function<void(std::size_t)> consumed;
    if (letGo) consumed = [&conv](std::size_t at) { conv->DiscardTextBefore(static_cast<unsigned long>(at)); };
    // Characters the page wrote at one of two codes are saved at the code it used, each place
    // at its own (the parser keeps the text's marks of them).
    document->setCodeChoices(decoded ? conv->GetCodeChoices() : ZynCharsetCodec::CodeChoices());
    if (text && textLength > 0) document->createNodes(text, int(textLength), nullptr, true, consumed);
    if (letGo) conv->ReleaseText();
    if (keepWellFormed) document->wellFormed(*keepWellFormed);

    // A PHP page that is a single PHP block: the block goes into BODY, whose tags (and
    // those of HTML and HEAD) are not written.
    CString extension = getBaseExt(getPathName());
    if (extension.IsEmpty()) extension = getBaseExt(job.url);
    Node* fragment = nullptr;
    if (extension.CompareNoCase(u"php") == 0 && phpText) fragment = getPHPFragmentNode(document);
    if (dressUp) dressUp = fragment == nullptr;
    phpFragment = fragment != nullptr;

    // The HTML, HEAD and BODY the page did not write are made as new markup is, in the case
    // of the page's tags. The tags are counted for it once: the host, which weighs the case
    // of new markup by the same count, is told it, the skeleton's tags counted as they end.
    Element* written = document->getHTMLElement(false);
    Element* const writtenHead = written ? document->getHEADElement(written, false) : nullptr;
    Element* const writtenBody = written ? document->getBODYElement(written, false) : nullptr;
    std::optional<Document::TagCases> tagCases;
    if ((!written || !writtenHead || !writtenBody) && !document->isLowerCaseMarkup())
        tagCases = document->countTagCases();
    const bool lowerSkeleton = tagCases && tagCases->mostlyLower();
    Document::TagCases skeletonAsRead;
    for (const Element* e : {written, writtenHead, writtenBody}) skeletonAsRead += Document::tagCasesOf(e);
    if (lowerSkeleton) document->setLowerCaseMarkup(true);
    Element* html = document->getHTMLElement(true);
    Element* head = html ? document->getHEADElement(html, true) : nullptr;
    Element* body = html ? document->getBODYElement(html, false) : nullptr;
    if (html && !body && (body = document->getBODYElement(html, true))) {
        // A page that ends before its BODY has an empty one, implied (its tags not written)
        // as the parser implies a BODY whose tags a page leaves out: the page is saved as
        // it was read, and comes back the same when it is opened again.
        body->omitTag();
    }
    if (lowerSkeleton) document->setLowerCaseMarkup(false);
    if (fragment && body) {
        Node* anchor = body->getFirstChild();
        for (Node* n = fragment; n && n != body && n != html && n != head;) {
            Node* next = n->getNextSibling();
            body->insertBefore(n, anchor);
            n = next;
        }
        html->omitTag();
        if (head) head->omitTag();
        body->omitTag();
    }

    {
        std::optional<Document::TagCasesKnown> known;
        if (tagCases) {
            *tagCases -= skeletonAsRead;
            for (const Element* e : {html, head, body}) *tagCases += Document::tagCasesOf(e);
            known.emplace(*document, *tagCases);
        }
        setDocument(document);
    }
    if (coreAdapter && !job.skeleton && !job.wideText) coreAdapter->keepReadText(std::move(conv));
    return CodeConv::Charset(coreAdapter ? coreAdapter->getCharset() : 0);
}

bool CQelHTMLDocUtil::_pageBytesAgain(LoadJob& job) {
    if (job.file && !job.file->isOpen()) {
        // Let go after decoding: read again (a file gone since keeps the reading).
        if (job.file->open(job.filePath.GetString()) != 0) return false;
        job.bytes = job.file->getData();
        job.length = job.file->getSize();
    }
    return true;
}

int CQelHTMLDocUtil::_readAsDeclared(LoadJob& job) {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (job.wideText || job.skeleton || !job.bytes || !options || options->defaultCodePage != 932 ||
        CodeConv::GetImportCharset() != CodeConv::CHARSET_AUTO)
        return 0;
    const char* data = nullptr;
    unsigned long length = 0;
    pageBytes(job.bytes, job.length, data, length);
    // What the bytes declare, as the tree will (see _runLoad, which reads the page as any
    // when the tree says otherwise).
    const ZynDeclaredCharset declarations = ZynDeclaredCharset::ofBytes(data, length);
    const auto detect = [&] { return ZynCharsetDetector::detect(data, length, CodeConv::GetDefaultCharset()); };
    if (declarations.unread()) {
        // An ASCII page declaring a charset the converter does not read is read as ASCII,
        // which every such charset reads alike; any other is settled after the reading.
        if (ZynDeclaredCharset::settleUnread(data, length, detect) != CodeConv::CHARSET_ASCII) return 0;
        job.decoded = declaredReading(data, length, CodeConv::CHARSET_ASCII);
        return job.decoded ? CodeConv::CHARSET_ASCII : 0;
    }
    // UTF-16 named in bytes without its byte-order mark is UTF-8, as browsers read it.
    const int declared = ZynDeclaredCharset::namedIn(declarations.charset(), data, length);
    if (!CodeConv::IsCharsetCode(declared) || declared == CodeConv::CHARSET_UTF16LE ||
        declared == CodeConv::CHARSET_UTF16BE)
        return 0;
    if (ZynDeclaredCharset::givesWay(data, length, declared, detect)) return 0;
    job.decoded = declaredReading(data, length, declared);
    return job.decoded ? declared : 0;
}

void CQelHTMLDocUtil::_redetectCharset(LoadJob& job) {
    Document* document = job.document;
    if (!document || job.undecodable) return;
    auto current = [this] { return coreAdapter ? coreAdapter->getCharset() : 0; };
    if (loadDeclarations.unread()) {
        _settleUnreadDeclaration(job);
        return;
    }

    // The charset the page declares, by ZynDeclaredCharset's order: its byte-order mark, the
    // first of its METAs that names one, its XML declaration. A declaration that the bytes
    // do not fit is not followed (reading them in it would turn the page's text into
    // replacement characters or escape codes): the next one the page makes is weighed. One
    // naming a charset the converter does not read is followed as any other when it reads
    // the bytes: the page is refused for it.
    const bool readAsUtf16 = current() == CodeConv::CHARSET_UTF16LE || current() == CodeConv::CHARSET_UTF16BE;
    for (const std::u16string& name : loadDeclarations.declarationNames()) {
        int result = CodeConv::CharsetName(name.c_str());
        // UTF-16 named by a page whose bytes are not UTF-16 is UTF-8, as browsers read it.
        if ((result == CodeConv::CHARSET_UTF16LE || result == CodeConv::CHARSET_UTF16BE) && !readAsUtf16)
            result = CodeConv::CHARSET_UTF8;
        if (result == current()) return;
        if (job.wideText) {
            if (!CodeConv::IsCharsetCode(result)) return;
        } else {
            if (!_pageBytesAgain(job)) return;
            const char* data = nullptr;
            unsigned long length = 0;
            pageBytes(job.bytes, job.length, data, length);
            if (result == 0) {
                if (!ZynDeclaredCharset::otherCharsetReads(name, data, length)) continue;
                // The content beyond doubt in another charset outweighs it, as any name.
                if (ZynDeclaredCharset::settleUnread(data, length, current) == current()) return;
                loadDeclarations.followedOther = name;
                job.undecodable = true;
                return;
            }
            if (!CodeConv::IsCharsetCode(result)) return;
            // The one rule of a declared charset (ZynDeclaredCharset::settle): the content's
            // plain evidence for the charset found outweighs the declaration, and only that.
            if (ZynDeclaredCharset::givesWay(data, length, result, current())) return;
            job.decoded = declaredReading(data, length, result);
            if (!job.decoded) continue;
            _convertAndParse(job, result);
            setInputCharset(result);
        }
        setOutCharset(result);
        if (coreAdapter) coreAdapter->setCharset(result);
        return;
    }
}

void CQelHTMLDocUtil::_settleUnreadDeclaration(LoadJob& job) {
    auto current = [this] { return coreAdapter ? coreAdapter->getCharset() : 0; };
    if (job.wideText || current() == CodeConv::CHARSET_ASCII || !_pageBytesAgain(job)) return;
    const char* data = nullptr;
    unsigned long length = 0;
    pageBytes(job.bytes, job.length, data, length);
    const int settled = ZynDeclaredCharset::settleUnread(data, length, current);
    if (settled == current()) return;
    if (settled == CodeConv::CHARSET_ASCII && (job.decoded = declaredReading(data, length, settled))) {
        _convertAndParse(job, settled);
        setInputCharset(settled);
        setOutCharset(settled);
        if (coreAdapter) coreAdapter->setCharset(settled);
        return;
    }
    // The first declaration is followed whenever its charset reads the bytes, as browsers
    // follow it, whatever the later ones say: the page is refused naming it. Only when it
    // does not is a later one that reads them followed.
    const std::u16string followed = loadDeclarations.followed(data, length);
    const int later = ZynDeclaredCharset::namedIn(CodeConv::CharsetName(followed.c_str()), data, length);
    if (CodeConv::IsCharsetCode(later) &&
        (later == current() || (job.decoded = declaredReading(data, length, later)))) {
        if (later != current()) _convertAndParse(job, later);
        setInputCharset(later);
        setOutCharset(later);
        if (coreAdapter) coreAdapter->setCharset(later);
        return;
    }
    // Read in a charset it does not declare only because its bytes fit it: refused (the
    // host names the charset the page declares, or the later one it follows).
    if (later == 0 && followed != loadDeclarations.name()) loadDeclarations.followedOther = followed;
    job.undecodable = true;
}
