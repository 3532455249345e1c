// CZynThumbNailBase: a page (a file or HTML text) held as a document and drawn small. There
// is no browser engine here: what is drawn is what the window layer can show of the page,
// its BODY's background colour over the whole area and its text as running lines in the
// fonts and colours of its inline formatting (PageText.h), or, for a page that is one table,
// that table's cells with their styles (PageTable.h), so a picture's size, existence
// and words are what callers can rely on, not its likeness. The view size is the area of the page the
// picture stands for; the thumb size the picture's own.
#pragma once

#include "platform/dom/ZynHtmlData.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/ZynTypes.h"

class CDC;
class Document;
class SiteIF;

class CZynThumbNailBase {
public:
    // The one picture format written: PNG.
    static constexpr int kFormatPng = 2;
    // Colour depth of createThumbNail: as drawn (24-bit colour).
    static constexpr int kColorsAsDrawn = -1;

    // source: the page's path when isFile, else its HTML text. The flags, baseUrl and site
    // are the page's rendering options; they are kept for the callers that set them, and
    // the headless drawing does not depend on them.
    CZynThumbNailBase(const CString& source, bool isFile, bool flag2, bool flag3,
                      const char16_t* baseUrl, SiteIF* site, bool flag6, bool flag7, bool flag8);
    virtual ~CZynThumbNailBase();
    CZynThumbNailBase(const CZynThumbNailBase&) = delete;
    CZynThumbNailBase& operator=(const CZynThumbNailBase&) = delete;

    bool isFile() const { return flags_[0]; }
    // The HTML text the page was made from; empty for a page read from a file.
    const CString& getSourceText() const { return sourceText_; }
    const CString& getBaseUrl() const { return baseUrl_; }
    SiteIF* getSite() const { return site_; }

    // The page's document; null when the file could not be read or the text made none.
    Document* getDomDocument() const { return page_.GetDocument(); }

    void setViewSize(int width, int height) { viewSize_ = CSize(width, height); }
    CSize getViewSize() const { return viewSize_; }
    void setThumbSize(int width, int height) { thumbSize_ = CSize(width, height); }
    CSize getThumbSize() const { return thumbSize_; }

    // Draws the page into rect of dc. False, with nothing drawn, without a context, an
    // empty rectangle or a document.
    bool draw(CDC* dc, const CRect& rect, int flags);
    // Draws the page into a new picture of size and writes it to path, whole or not at all.
    // format: kFormatPng (the only one); colors: kColorsAsDrawn. False, with no file left,
    // for another format or depth, an empty size, no document, or a write that fails.
    bool createThumbNail(const CString& path, CSize size, int format, int colors);

    // The colour the page is drawn over: its BODY's BGCOLOR, white when it has none or one
    // that is not a colour.
    COLORREF getBackgroundColor() const;

    // ---- The page as a preview changes it (nothing is written back to its file).
    // Appends a style-sheet LINK to url at the end of the HEAD (made when missing), with ID
    // id when not empty. False without a document or url.
    bool insertStyleLinkToHeadLast(const CString& url, const CString& id);
    // Whether the HEAD has a tag element whose attribute equals value (names and the value
    // compared without case; an empty attr: any tag element).
    bool isHeadElementExist(const CString& tag, const CString& attr, const CString& value) const;
    // Takes the page's style in again after its LINK and STYLE elements changed. Nothing is
    // rendered here, so only the times it was asked are kept.
    void updateCss() { ++cssUpdates_; }
    int cssUpdateCount() const { return cssUpdates_; }
    // Sets (an empty value: removes) an attribute of the BODY. False without a BODY.
    bool changeBodyAttr(const CString& name, const CString& value);
    // The size the page is laid out at for the preview.
    void setRenderSize(int width, int height) { renderSize_ = CSize(width, height); }
    CSize getRenderSize() const { return renderSize_; }

private:
    CZynHtmlData page_;
    CString sourceText_;
    CString location_;  // the file read, else the base URL: where its linked sheets are found
    CString baseUrl_;
    SiteIF* site_;
    bool flags_[6];
    CSize viewSize_{0, 0};
    CSize thumbSize_{0, 0};
    CSize renderSize_{0, 0};
    int cssUpdates_ = 0;
};
