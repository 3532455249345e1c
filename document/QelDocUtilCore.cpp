// CQelDocUtilCore: the object, dressUp, the content METAs, the language and the tag-name
// case.
#include "document/QelDocUtilCore.h"

#include "document/QelHTMLDocUtil.h"
#include "document/TagCaseOption.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/SourceFormat.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"

#include <algorithm>

// Both arguments may be null: CQelDocUtil passes two nulls and binds its page later.
CQelDocUtilCore::CQelDocUtilCore(Document* document, CZynCoreAdapterIF* hostInterface) : host_(hostInterface) {
    bind(document);
}

// Only the toolbox is deleted; releasing the page is left to its owner, as CQelDocUtil does in its
// own destructor.
CQelDocUtilCore::~CQelDocUtilCore() { dropToolbox(); }

void CQelDocUtilCore::bind(Document* document) {
    // The old toolbox works on the old page, so it goes before document_ changes. With a null page
    // toolbox_ then stays null, which the META and title writers test for.
    dropToolbox();
    document_ = document;
    if (document_) toolbox_ = new DomUtil(document_, nullptr);
}

void CQelDocUtilCore::dropToolbox() {
    delete toolbox_;
    // Clearing the pointer makes a second call harmless. CQelDocUtil's destructor drops the
    // toolbox before releasing the page, and the base destructor then drops it again.
    toolbox_ = nullptr;
}

// ---- Helpers ---------------------------------------------------------------------------------

CQelHTMLDocUtil* CQelDocUtilCore::docUtil() const { return host_ ? host_->getDocUtil() : nullptr; }

bool CQelDocUtilCore::isTagDefined(const CString& tagName) const {
    CQelHTMLDocUtil* util = docUtil();
    // Without a host or its util there is nothing to ask, so every tag counts as defined and a
    // stand-alone page is not held back. isAttrDefined follows the same rule.
    return !util || util->isTagDefined(tagName);
}

bool CQelDocUtilCore::isAttrDefined(const CString& tagName, const CString& attrName) const {
    CQelHTMLDocUtil* util = docUtil();
    return !util || util->isAttrDefined(tagName, attrName);
}

bool CQelDocUtilCore::isXhtml() const {
    if (!document_) return false;
    const int type = document_->getFormatType();
    return type == Document::FORMAT_XHTML || type == Document::FORMAT_XHTML_STRICT;
}

std::u16string CQelDocUtilCore::attrName(const char16_t* name) const {
    std::u16string out = name;
    // Only A to Z change, by adding 32: "CONTENT" becomes "content", and other characters stay as
    // they are. A page that is not well-formed gets the name as given.
    if (document_ && document_->isWellFormed())
        std::transform(out.begin(), out.end(), out.begin(),
                       [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; });
    return out;
}

CString CQelDocUtilCore::getNameMeta(const char16_t* name) const {
    if (!toolbox_) return CString();
    return CString(toolbox_->getMeta(u"NAME", name, nullptr));
}

// ---- Dressing --------------------------------------------------------------------------------

void CQelDocUtilCore::dressUp(unsigned long occasions) {
    dressUp(occasions, host_ ? host_->getCharset() : -1);
}

void CQelDocUtilCore::dressUp(unsigned long occasions, int pageCharset) {
    // The results of the items are independent of each other and not combined.
    setXmlNameSpace();
    setDoctype(occasions);
    // A charset the load guessed for bytes that tell none (ASCII, declaring nothing) is no
    // charset of the page's: a new XML declaration names none (ASCII reads the same in the
    // XML default, UTF-8).
    CQelHTMLDocUtil* loader = host_ ? host_->getDocUtil() : nullptr;
    // Nor does a page read as ASCII because it declares a charset the converter does not read.
    // A charset guessed from a few characters of text is named nowhere: the page keeps the
    // declarations it has (none), as any browser then guesses for itself; an XML declaration
    // without an encoding would name UTF-8.
    const bool textGuess = (occasions & kOccasionLoad) && loader && loader->getLoadCharsetGuessedFromText();
    // A text guess needs the load occasion and a host with a loader, so a page without a host
    // always goes on to one of the other branches.
    if (textGuess) {
        // Nothing to write.
    } else if (((occasions & kOccasionLoad) && loader && loader->getLoadCharsetGuessed()) ||
               pageCharset == CodeConv::CHARSET_ASCII) {
        setXmlDeclarationWithoutEncoding();
    } else {
        setXmlDeclaration(pageCharset, -1);
    }
    // Also runs after the branch that wrote an XML declaration without an encoding; only the text
    // guess skips it.
    if (!textGuess) setEncode(occasions, pageCharset, -1, false);
    setX_UA_Compatible(occasions);
    setRobots();
    // These flags ask for the language on the HTML element without writing a Content-Language
    // META, and an empty language option leaves the page as it is.
    setLang(occasions, false, true, false);
    setContentStyleType();
    setContentScriptType();
    setGenerator(occasions);
    setAuthor();
    setCopyRight();
    // A page that says how it is edited (free layout with its page size, standard, or the
    // oldest META) keeps it; only a page without any input-mode META is marked undefined.
    if (!hasInputModeMeta()) setInputModeMeta(InputMode::DOCINPUTMODE_UNDEFINED);
    setDocTitle(CString(), false);

    if (document_ && document_->isWellFormed()) {
        // Must remain a named local: it has to be alive while the formatter runs. Formatting comes
        // last so that it also covers what the steps above wrote.
        zyndoc::LowerCaseForWellFormed<CQelDocUtilCore> lowerCase(*this, document_);
        ZynSourceFormatter::format(document_);
    }
}

bool CQelDocUtilCore::setLowerCase(bool lower, bool& wasLower) {
    return zyndoc::switchTagNameCase(lower, wasLower);
}

// ---- META writers ----------------------------------------------------------------------------

bool CQelDocUtilCore::setHttpEquivMeta(const CString& name, const CString& content) {
    // A null toolbox means that no page is bound. An empty name is refused before the page is
    // touched.
    if (!toolbox_ || name.IsEmpty()) return false;
    return toolbox_->setMeta(u"HTTP-EQUIV", name.str(), content.str(), nullptr) != nullptr;
}

bool CQelDocUtilCore::setNameMeta(const CString& name, const CString& content) {
    if (!toolbox_ || name.IsEmpty()) return false;
    return toolbox_->setMeta(u"NAME", name.str(), content.str(), nullptr) != nullptr;
}

bool CQelDocUtilCore::setX_UA_Compatible(unsigned long occasions) {
    COptionEngineer* options = COptionEngineer::getInstance();
    // One shared bit is enough: occasions 2 with mask 6 gives 2 and the META is written, with mask
    // 4 it gives 0 and nothing happens. A mask of 0 switches the item off.
    if (!document_ || !options || !(occasions & options->xuaCompatibleMask)) return false;
    if (!isAttrDefined(u"META", u"HTTP-EQUIV")) return false;
    return setHttpEquivMeta(u"X-UA-Compatible", options->xuaCompatibleText);
}

bool CQelDocUtilCore::setRobots() {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!document_ || !options || options->robotsText.IsEmpty()) return false;
    if (!isAttrDefined(u"META", u"NAME")) return false;
    return setNameMeta(u"robots", options->robotsText);
}

bool CQelDocUtilCore::setAuthor() {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!document_ || !options || options->authorText.IsEmpty()) return false;
    if (!isAttrDefined(u"META", u"NAME")) return false;
    return setNameMeta(u"author", options->authorText);
}

bool CQelDocUtilCore::setCopyRight() {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!document_ || !options || options->copyrightText.IsEmpty()) return false;
    if (!isAttrDefined(u"META", u"NAME")) return false;
    return setNameMeta(u"copyright", options->copyrightText);
}

bool CQelDocUtilCore::setContentScriptType() {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!document_ || !options || options->contentScriptType.IsEmpty()) return false;
    if (!isAttrDefined(u"META", u"HTTP-EQUIV")) return false;
    return setHttpEquivMeta(u"Content-Script-Type", options->contentScriptType);
}

bool CQelDocUtilCore::setContentStyleType() {
    COptionEngineer* options = COptionEngineer::getInstance();
    // The option is only a switch here; the content written is fixed.
    if (!document_ || !options || options->writeContentStyleType == 0) return false;
    return setHttpEquivMeta(u"Content-Style-Type", u"text/css");
}

bool CQelDocUtilCore::setGenerator(unsigned long occasions) {
    if (!document_) return false;
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    const CString text = CVykCommon::getGeneratorString(app ? app->isVariantMode() : false);
    if (text.IsEmpty() || !isAttrDefined(u"META", u"name")) return false;
    // The occasion mask is tested in the overload, so a caller bringing its own text is held to it
    // as well.
    return setGenerator(text, occasions);
}

bool CQelDocUtilCore::setGenerator(const CString& text, unsigned long occasions) {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!document_ || !options || !(occasions & options->generatorMask)) return false;
    return setNameMeta(u"GENERATOR", text);
}

bool CQelDocUtilCore::setDocTitle(const CString& title, bool overwrite) {
    if (!toolbox_ || !isTagDefined(u"TITLE")) return false;
    return toolbox_->setDocumentTitle(title, overwrite, nullptr) != nullptr;
}

// ---- Language --------------------------------------------------------------------------------

namespace {

// Sets the attribute when its value differs; true when it changed.
bool setIfDifferent(Element* element, const std::u16string& name, const std::u16string& value) {
    // The presence test keeps a missing attribute from passing for one that is present but empty.
    if (element->hasAttribute(name) && element->getAttribute(name) == value) return false;
    element->setAttribute(name, value);
    return true;
}

// Returns a reference to one of its arguments, so they must outlive the use of the result; setLang
// passes named locals and copies. The third is returned even when it is empty.
const std::u16string& firstNonEmpty(const std::u16string& a, const std::u16string& b, const std::u16string& c) {
    return !a.empty() ? a : !b.empty() ? b : c;
}

}  // namespace

bool CQelDocUtilCore::setLang(unsigned long occasions, bool writeMeta, bool writeLang, bool removeWhenEmpty) {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!document_ || !toolbox_ || !options) return false;
    const std::u16string language = options->languageText.str();
    // An empty language option ends the call unless the caller asked for removal; the removal
    // below is still subject to the occasion mask.
    if (language.empty() && !removeWhenEmpty) return false;
    if (!(occasions & options->languageMask)) return false;
    Element* html = document_->getHTMLElement(true);
    if (!html) return false;
    if (language.empty()) {
        html->removeAttribute(u"xml:lang");
        html->removeAttribute(u"lang");
        // True here means that the removal was carried out, even if neither attribute was present.
        return true;
    }

    const std::u16string meta = toolbox_->getMeta(u"HTTP-EQUIV", u"Content-Language", nullptr);
    const std::u16string xmlLang = html->getAttribute(u"xml:lang");
    const std::u16string lang = html->getAttribute(u"lang");
    const bool xhtml = isXhtml();
    // What the page already says outranks the option, and the order depends on the format. With
    // META "ja" and lang "en", an HTML page takes "ja" and lang is rewritten to match; an XHTML
    // page with xml:lang "fr" takes "fr" whatever the META says.
    std::u16string value = xhtml ? firstNonEmpty(xmlLang, meta, lang) : firstNonEmpty(meta, lang, xmlLang);
    if (value.empty()) value = language;

    // The |= operator does not short-circuit, so each later step still runs after an earlier one
    // has changed something.
    bool changed = false;
    if (xhtml) {
        // writeLang is not consulted for XHTML: both attributes are brought to the same value
        // where they are defined.
        if (isAttrDefined(u"HTML", u"lang")) changed |= setIfDifferent(html, u"lang", value);
        if (isAttrDefined(u"HTML", u"xml:lang")) changed |= setIfDifferent(html, u"xml:lang", value);
    } else {
        if (writeLang && isAttrDefined(u"HTML", u"lang")) changed |= setIfDifferent(html, u"lang", value);
        // An xmlns value keeps xml:lang in place. The attribute was read before this removal, so
        // an HTML page with only xml:lang "de" can still pass "de" on to lang.
        if (html->getAttribute(u"xmlns").empty() && html->hasAttribute(u"xml:lang")) {
            html->removeAttribute(u"xml:lang");
            changed = true;
        }
    }
    // A missing META reads as empty and value is not empty by now, so the META is written then
    // too; an equal one is left alone and does not count as a change.
    if (writeMeta && meta != value) changed |= setHttpEquivMeta(u"Content-Language", CString(value));
    return changed;
}
