// CQelDocUtilCore: charset name and META, the XML declaration, the DOCTYPE and the XHTML
// namespace; CQelDocUtilCoreUtil::removePI.
#include "document/QelDocUtilCore.h"

#include "document/CharsetDeclaration.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/common/NLSUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIndex.h"
#include "platform/dom/SourceFormat.h"
#include "platform/toolkit/Engineers.h"

namespace {

bool isWhiteSpaceText(Node* node) {
    return node && node->isText() && static_cast<Text*>(node)->isSpaceText();
}

}  // namespace

ProcessingInstruction* CQelDocUtilCoreUtil::findXmlDeclaration(Document* document) {
    if (!document) return nullptr;
    // The page's processing instructions are kept between changes of its tree: the loader,
    // the dressing and every save ask for the declaration.
    for (ProcessingInstruction* pi : ZynElementIndex::processingInstructions(document))
        if (CQelDocUtilCore::isXml(pi->getSource().c_str())) return pi;
    return nullptr;
}

bool CQelDocUtilCore::isXml(const char16_t* text) {
    if (!text) return false;
    for (const char16_t* p = kXmlPrefix; *p; ++p, ++text) {
        char16_t c = *text;
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
        if (c != *p) return false;  // also at the end of a shorter text
    }
    return true;
}

CString CQelDocUtilCore::getCharsetString(int pageCharset, int fallbackCharset) const {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!options) return CString();
    if (options->charsetMetaMask != 0 && !options->charsetNameText.IsEmpty()) return options->charsetNameText;
    int code = options->charsetCode;
    if (!CodeConv::IsCharsetCode(code)) code = (pageCharset != -1 && pageCharset != 0) ? pageCharset : fallbackCharset;
    if (CodeConv::IsCharsetCode(code)) {
        // The name the page itself gives the charset, when it declares this one (a page that
        // says ISO-8859-1 keeps saying so); else the converter's (ISO-2022-JP in the lower
        // case pages declare it in).
        if (toolbox_) {
            const std::u16string own = zyndoc::pageDeclarations(document_, *toolbox_).name();
            if (!own.empty() && CodeConv::CharsetName(own.c_str()) == code) return CString(own);
            // A page read as ASCII declares a charset the converter does not read: its name.
            if (code == CodeConv::CHARSET_ASCII) return CString(own);
        }
        return CodeConv::CharsetName(code);
    }
    return ZynNLSUtil::CodepageToCharsetName(options->defaultCodePage);
}

int CQelDocUtilCore::getCharset(int pageCharset, int fallbackCharset) const {
    const CString name = getCharsetString(pageCharset, fallbackCharset);
    return name.IsEmpty() ? 0 : CodeConv::CharsetName(name.GetString());
}

bool CQelDocUtilCore::setEncode(unsigned long occasions, int pageCharset, int fallbackCharset, bool force) {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!toolbox_ || !options) return false;
    if (!force && !(occasions & options->charsetMetaMask)) return false;
    CString content = u"text/html;";
    const CString name = getCharsetString(pageCharset, fallbackCharset);
    // A page that declares its charset in the HTML5 form only keeps that form.
    if (!name.IsEmpty() && toolbox_->getMeta(u"HTTP-EQUIV", u"Content-Type", nullptr).empty() &&
        zyndoc::findCharsetMeta(document_)) {
        const int code = CodeConv::CharsetName(name.GetString());
        return code != 0 && zyndoc::declareMetaCharset(document_, *toolbox_, name.str(), code, false);
    }
    if (!name.IsEmpty()) content += u" charset=" + name;
    bool written = toolbox_->setMetaEx(u"HTTP-EQUIV", u"Content-Type", content.str(), false, nullptr, false) != nullptr;
    // An HTML5 charset META beside it names the same charset.
    if (written && !name.IsEmpty() && zyndoc::findCharsetMeta(document_)) {
        if (const int code = CodeConv::CharsetName(name.GetString()))
            zyndoc::declareMetaCharset(document_, *toolbox_, name.str(), code, false);
    }
    return written;
}

bool CQelDocUtilCore::setXmlDeclaration(int pageCharset, int fallbackCharset) {
    if (!document_ || document_->getFormatType() == Document::FORMAT_HTML)
        return CQelDocUtilCoreUtil().removePI(document_);
    return putXmlDeclaration(getCharsetString(pageCharset, fallbackCharset));
}

bool CQelDocUtilCore::setXmlDeclarationWithoutEncoding() {
    if (!document_ || document_->getFormatType() == Document::FORMAT_HTML)
        return CQelDocUtilCoreUtil().removePI(document_);
    return putXmlDeclaration(CString());
}

bool CQelDocUtilCore::putXmlDeclaration(const CString& name) {

    ProcessingInstruction* declaration = CQelDocUtilCoreUtil::findXmlDeclaration(document_);
    const bool fresh = declaration == nullptr;
    if (!declaration || declaration != document_->getFirstChild()) {
        // The line end after it is the page's own, found before it goes in.
        const std::u16string newline = ZynSourceFormatter::pageNewline(document_);
        if (declaration) {
            declaration->getParentNode()->removeChild(declaration);
        } else {
            declaration = document_->createProcessingInstruction(kXmlTarget, u"");
            if (!declaration) return false;
        }
        if (!document_->insertBefore(declaration, document_->getFirstChild())) {
            document_->deleteNodes(declaration);
            return false;
        }
        if (Text* lineEnd = document_->createTextNode(newline)) {
            if (!document_->insertBefore(lineEnd, declaration->getNextSibling())) document_->deleteNodes(lineEnd);
        }
    }

    const std::u16string before = declaration->getSource();
    if (!fresh) {
        // A declaration the page has keeps its version, standalone and the rest as written;
        // only the encoding follows the charset.
        if (!name.IsEmpty()) {
            // A name without a code (a name text of the options) is written as it stands.
            const int code = CodeConv::CharsetName(name.GetString());
            const std::u16string after = zyndoc::withEncoding(before, name.str(), code ? code : -1);
            if (after != before) declaration->setSource(after);
        }
        return true;
    }
    CString encoding;
    if (!name.IsEmpty()) encoding = u" encoding=\"" + name + u"\"";
    CString source;
    source.Format(kXmlFormat, encoding.GetString());
    if (declaration->getSource() != source.str()) declaration->setSource(source.str());
    return true;
}

bool CQelDocUtilCoreUtil::removePI(Document* document) {
    if (!document) return false;
    ProcessingInstruction* declaration = CQelDocUtilCoreUtil::findXmlDeclaration(document);
    if (!declaration) return true;
    Node* before = declaration->getPreviousSibling();
    Node* after = declaration->getNextSibling();
    if (isWhiteSpaceText(before)) document->deleteNodes(before);
    if (isWhiteSpaceText(after)) document->deleteNodes(after);
    document->deleteNodes(declaration);
    return true;
}

bool CQelDocUtilCore::setDoctype(unsigned long occasions) {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!toolbox_ || !options) return false;
    const bool xhtml = isXhtml();
    const DWORD mask = xhtml ? options->xhtmlDoctypeMask : options->htmlDoctypeMask;
    const CString& text = xhtml ? options->xhtmlDoctype : options->htmlDoctype;
    // An empty option text has nothing to write: the page keeps its own DOCTYPE.
    if (!(occasions & mask) || text.IsEmpty()) return true;
    return toolbox_->setPI(text.str(), u"HTML");
}

bool CQelDocUtilCore::setXmlNameSpace() {
    if (!document_) return false;
    if (!isXhtml()) {
        Element* html = document_->getHTMLElement(false);
        if (!html) return false;
        if (!html->getAttribute(u"xmlns").empty()) html->removeAttribute(u"xmlns");
        return true;
    }
    Element* html = document_->getHTMLElement(true);
    if (!html) return false;
    if (isAttrDefined(u"HTML", u"xmlns") && html->getAttribute(u"xmlns").empty()) {
        html->setAttribute(u"xmlns", kXhtmlNamespace);
        return true;
    }
    return false;
}
