// CQelDocUtilCore: dresses the HEAD of one page and keeps its page-level METAs.
//
// Dressing writes what the user's options ask for: the XHTML namespace, the DOCTYPE, the
// XML declaration, the charset META, the X-UA-Compatible, robots, author, copyright,
// generator and content-type METAs, the language attributes, the input-mode META and the
// TITLE. Items that the options switch per occasion are written only when the occasion
// word passed in shares a bit with the item's mask (COptionEngineer); the library passes 32
// after a page was loaded, the other bits are the host's. Items without a mask depend on
// their option text alone.
//
// The page-level METAs (NAME attribute):
//   "zezurerar:DeviceType"      the target device (older name "Zorvik:DeviceType")
//   "zezurerar:ZYN-Input-Mode"  the input mode and page size, a CInputModeMetaData content
//                               (older name "Zorvik:ZYN-Input-Mode")
//   "zezurerar:ZYN_InputMode"   oldest input mode, "FLM" or "UNDEF" (read, then cleared)
//   "zezurerar:ZYN_PaperSize"   oldest page size, width "x" height (read, then cleared)
// and the access-analysis tracking code at the start or end of BODY.
//
// Built for one operation over a page (null allowed: every operation then does nothing and
// answers false, null, 0 or empty) and an optional host interface, whose CQelHTMLDocUtil
// answers whether the page's document type defines a tag or attribute (without one every
// such test passes). It owns only its toolbox; the page and the interface are the caller's.
#pragma once

#include "editing/InputModeMetaData.h"
#include "platform/toolkit/InputMode.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

class CQelHTMLDocUtil;
class CZynCoreAdapterIF;
class Document;
class DomUtil;
class Element;
class ProcessingInstruction;

class CQelDocUtilCore {
public:
    // META names written and read.
    static constexpr const char16_t* kDeviceTypeMeta = u"zezurerar:DeviceType";
    static constexpr const char16_t* kOldDeviceTypeMeta = u"Zorvik:DeviceType";
    static constexpr const char16_t* kInputModeMeta = CInputModeMetaData::kMetaName;
    static constexpr const char16_t* kOldInputModeMeta = CInputModeMetaData::kOldMetaName;
    static constexpr const char16_t* kOldestInputModeMeta = CInputModeMetaData::kOldestMetaName;
    static constexpr const char16_t* kPaperSizeMeta = u"zezurerar:ZYN_PaperSize";
    // The XML declaration: its prefix, target and format (the line end after it is the
    // page's own, ZynSourceFormatter::pageNewline).
    static constexpr const char16_t* kXmlPrefix = u"<?xml";
    static constexpr const char16_t* kXmlTarget = u"xml";
    static constexpr const char16_t* kXmlFormat = u"<?xml version=\"1.0\"%s?>";
    static constexpr const char16_t* kXhtmlNamespace = u"http://www.w3.org/1999/xhtml";
    // The occasion word of a page load.
    static constexpr unsigned long kOccasionLoad = 32;

    // A toolbox is made over a non-null document.
    CQelDocUtilCore(Document* document, CZynCoreAdapterIF* hostInterface);
    virtual ~CQelDocUtilCore();
    CQelDocUtilCore(const CQelDocUtilCore&) = delete;
    CQelDocUtilCore& operator=(const CQelDocUtilCore&) = delete;

    Document* getDocument() const { return document_; }
    DomUtil* getDomUtil() const { return toolbox_; }

    // ===== HEAD dressing =====================================================================

    // Every item in turn (namespace, DOCTYPE, XML declaration, charset, X-UA-Compatible,
    // robots, language, content types, generator, author, copyright, input mode when the page
    // has none, TITLE); a well-formed page is then re-formatted with lower-case tags (the
    // serialiser's tag-name case is put back as it was). The charset items name
    // `pageCharset` (a CodeConv code; -1 none) unless the options force one; without it, the
    // charset of the host interface (CZynCoreAdapterIF::getCharset), the page's own.
    void dressUp(unsigned long occasions);
    void dressUp(unsigned long occasions, int pageCharset);

    // The charset name to declare: COptionEngineer::charsetNameText when the charset META is
    // in use and that text is set; else the name of COptionEngineer::charsetCode, of the page
    // charset (unless -1 or 0), of the fallback (each when it is a charset code,
    // CodeConv::IsCharsetCode), or of the default code page.
    // Empty without options.
    CString getCharsetString(int pageCharset, int fallbackCharset) const;
    // The CodeConv::Charset of that name (0 when it has none).
    int getCharset(int pageCharset, int fallbackCharset) const;
    // Writes META HTTP-EQUIV "Content-Type" ("text/html; charset=NAME") when the occasions
    // share a bit with COptionEngineer::charsetMetaMask, or always with `force`. True when
    // the META resulted.
    bool setEncode(unsigned long occasions, int pageCharset, int fallbackCharset, bool force);
    // Plain HTML: removes the XML declaration. XHTML: makes sure the document starts with
    // "<?xml version="1.0" encoding="NAME"?>" and a line end (made, or moved to the front).
    bool setXmlDeclaration(int pageCharset, int fallbackCharset);
    // The same naming no charset: a new declaration gets no encoding, one the page has keeps
    // its own.
    bool setXmlDeclarationWithoutEncoding();
    // The text starts with "<?xml", compared without case.
    static bool isXml(const char16_t* text);
    // Writes the DOCTYPE option of the page's kind (HTML or XHTML) when the occasions share a
    // bit with its mask. True when nothing was to be written or it was written.
    bool setDoctype(unsigned long occasions);
    // Plain HTML: the HTML element loses "xmlns". XHTML: an HTML element without "xmlns"
    // gets the XHTML namespace (when the document type defines the attribute); true then.
    bool setXmlNameSpace();
    // Writes the page language ("lang", "xml:lang" and, with writeMeta, META HTTP-EQUIV
    // "Content-Language"), keeping a language the page already declares. With an empty
    // language option and removeWhenEmpty, the language attributes are removed. True when
    // something changed.
    bool setLang(unsigned long occasions, bool writeMeta, bool writeLang, bool removeWhenEmpty);
    bool setX_UA_Compatible(unsigned long occasions);
    // GENERATOR META: the product's generator text / the given text.
    bool setGenerator(unsigned long occasions);
    bool setGenerator(const CString& text, unsigned long occasions);
    bool setRobots();
    bool setAuthor();
    bool setCopyRight();
    // True when the META resulted.
    bool setContentScriptType();
    bool setContentStyleType();
    // Makes sure the page has a TITLE (its text replaced with `overwrite`). True when a
    // TITLE resulted.
    bool setDocTitle(const CString& title, bool overwrite);
    // Writes (or, with an empty content, removes) the META HTTP-EQUIV / NAME `name`. True
    // when a META resulted (so false after a removal).
    bool setHttpEquivMeta(const CString& name, const CString& content);
    bool setNameMeta(const CString& name, const CString& content);
    // Switches the serialiser's tag-name case (a setting of the whole DOM library) to lower
    // case or to "as written"; wasLower tells whether it was lower case. False when the DOM
    // or its format option cannot be reached.
    bool setLowerCase(bool lower, bool& wasLower);

    // ===== Device type =======================================================================

    // The device name of the device-type META (the older name when the newer is empty).
    CString getMobileMode() const;
    // Writes the device-type META with the name (nothing for an empty name).
    void setMobileMode(const CString& deviceName);
    // Makes the device-type META name device option `index` (below 0 or beyond the options:
    // removes it). Without COptionEngineer::deviceTypeMetaEnabled the META is removed.
    // Answers 0.
    int setMobileMode(int index);
    // The device-type META that names a known device (the newer name first), or null.
    Element* getMobileModeNode() const;
    // The page is written for a Japanese mobile phone.
    bool isMobilePhonePage() const;

    // ===== Input mode and page size ==========================================================

    // The page's input mode; standard (1) whenever the product has no input modes.
    InputMode::DocInputMode getInputModeMeta() const;
    // Writes the mode into "zezurerar:ZYN-Input-Mode" (free layout keeps the page size and
    // drops the device type). True when the page ends in that mode.
    bool setInputModeMeta(InputMode::DocInputMode mode);
    // Asks the user the mode of a new page (showing message `messageId` and asking again
    // while no mode is chosen, a bounded number of times) and writes it.
    bool initMode(unsigned messageId);
    // The page size, (0, 0) when the page has none.
    CSize getPaperSize() const;
    // Writes the page size into the input-mode META (null: removes it).
    void setPaperSize(CSize* size);

    // ===== Access-analysis tracking code =====================================================

    // Inserts the tracking code (the single IMG at the start of BODY, or the script form at
    // its end) for the page at `pageUrl` written in `charset`. With `replace` any code
    // already there is removed first. Needs the current site's access-analysis site ID.
    bool setTrackingCode(bool imageForm, bool replace, const CString& pageUrl, const CString& charset);
    // Removes the code of that form; false when the page has none.
    bool removeTrackingCode(bool imageForm);
    // The site's access-analysis record of the page.
    bool saveIsAnalysisObject(const CString& url, const int& value, const bool& flag);
    bool isAnalysisObject(const CString& url, int& value) const;

protected:
    // Makes `document` the page and builds a new toolbox over it (the old one is deleted).
    void bind(Document* document);
    // Deletes the toolbox.
    void dropToolbox();

    CQelHTMLDocUtil* docUtil() const;
    bool isTagDefined(const CString& tagName) const;
    bool isAttrDefined(const CString& tagName, const CString& attrName) const;
    bool isXhtml() const;
    // The attribute name as this page writes it (lower case in well-formed pages).
    std::u16string attrName(const char16_t* name) const;
    // The CONTENT of META NAME `name`; empty when there is none.
    CString getNameMeta(const char16_t* name) const;
    // The input-mode content: the newer META, else the older (fromOld says which).
    CString getInputModeContent(bool& fromOld) const;
    // The page has an input-mode META of any of the three names.
    bool hasInputModeMeta() const;

private:
    // The XML declaration of an XHTML page first, with the page's line end after it; a new
    // one names the charset `name` (none when empty), one the page has gets its encoding
    // rewritten to it.
    bool putXmlDeclaration(const CString& name);

    Document* document_ = nullptr;
    DomUtil* toolbox_ = nullptr;  // owned
    CZynCoreAdapterIF* host_ = nullptr;
};

// Removes the XML declaration of a document.
class CQelDocUtilCoreUtil {
public:
    virtual ~CQelDocUtilCoreUtil() = default;
    // Deletes the document's XML declaration with the white-space text right before and
    // right after it. False for a null document; true otherwise (also with nothing to do).
    bool removePI(Document* document);
    // The document's first processing instruction that is an XML declaration (isXml), in
    // document order; null when there is none.
    static ProcessingInstruction* findXmlDeclaration(Document* document);
};
