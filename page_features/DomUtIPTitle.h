// DomUtIPTitle: the image-title part of a page. An image title is a DIV of fixed size whose
// "name" begins with "ZYNTITLE", holding an IMG (inside an A when the title is a link) whose
// load handler calls the page function zyniptitle with the path of the title's XML
// description. The function comes from the SCRIPT elements that the installation's page
// template "iptitle.html" (product folder 84) brings into the page's HEAD.
//
// Built over one document and the page's URL or path for one operation and dropped.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <vector>

class CCSSDataManager;
class CWnd;
class CZynHtmlData;
class Document;
class Element;

class DomUtIPTitle {
public:
    // The product folder and file name of the page template.
    static constexpr int kTemplateFolder = 84;
    static constexpr const char16_t* kTemplateName = u"iptitle.html";
    // The preview page's file name, in the same folder.
    static constexpr const char16_t* kPreviewTemplateName = u"iptitle_preview.html";

    // document: not owned (null allowed); pagePath: the page's URL or local path, against
    // which the page's script sources are resolved.
    DomUtIPTitle(Document* document, const CString& pagePath);
    ~DomUtIPTitle();
    DomUtIPTitle(const DomUtIPTitle&) = delete;
    DomUtIPTitle& operator=(const DomUtIPTitle&) = delete;

    // Builds an image-title DIV (style "width: Wpx; height: Hpx;", name "ZYNTITLE") holding
    // the IMG fitted into the box (inside an A when a link or a target is given; "#" stands
    // for an empty link) and inserts it at the caret, wrapping a selection or behind a new
    // paragraph where a DIV cannot stand. The IMG's load handler calls zyniptitle with the
    // XML path as a script string. Answers the inserted DIV; null (nothing left behind)
    // without a document or when nothing could be inserted.
    Element* insertHtml(const CString& link, const CString& target, const CString& imageUrl,
                        const CString& xmlPath, int boxWidth, int boxHeight, int imageWidth,
                        int imageHeight);

    // The XML path of the first IMG under the element whose load handler is exactly
    // zyniptitle('path', this) as insertHtml writes it; empty when none.
    CString getXMLPath(Element* element) const;

    // The "width" and "height" styles of a DIV in pixels. False, numbers untouched, without
    // a DIV or a CSS manager or when either style is missing.
    bool getIPTitleDivSize(Element* div, CCSSDataManager* cssManager, int& width, int& height) const;

    // The page template and the preview page read from their files, owned by the caller
    // (DestroyNodeData, then delete); null when the file is missing or unreadable.
    CZynHtmlData* getBaseHTMLData() const;
    CZynHtmlData* getBasePreviewHTMLData() const;

    // Brings the template's SCRIPT elements into the page's HEAD: each inline script whose
    // text (case ignored) the page lacks, and each script file no page SCRIPT references
    // (a copy of it beside the page is referenced in its place). True when a SCRIPT was
    // added; false (page unchanged) when the template cannot be read.
    // parent: accepted for callers, not used (nothing is shown).
    bool modifyScript(CWnd* parent);

    // Takes out of the page the SCRIPT elements that the template brings: for each inline
    // template script the first page SCRIPT with the same text (case ignored), then for each
    // template script source the first page SCRIPT that references the same file. True when
    // a SCRIPT was removed; false (page unchanged) when the template cannot be read.
    // parent: accepted for callers, not used (nothing is shown).
    bool deleteScript(CWnd* parent);

    // Turns an image-title DIV back into a plain DIV: removes its "name" and, with a CSS
    // manager and when the DIV is not positioned absolutely, its "width" and "height"
    // styles. Nothing for any other element. Always false.
    bool resetIPTitle(Element* div, CCSSDataManager* cssManager);

    // The image-title DIV at or around the layout cursor (the nearest one of the enclosing
    // DIVs that is one); null when none or without a document.
    static Element* getIPTitleDiv(Document* document);

    // The image-title DIVs under `under` (the element itself first when it is one), or of
    // the whole page when `under` is null, in document order; out is emptied first. Answers
    // their number (0 without a document).
    static int getIPTitleDivElement(Document* document, CTypedPtrArray<CPtrArray, Element*>& out,
                                    Element* under);

    // The template's and the preview page's paths (empty when the product folder is unknown).
    static CString templatePath();
    static CString previewTemplatePath();

    // The image fitted into a box: its size and the four margins around it.
    struct Fit {
        int width = 0;
        int height = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        int left = 0;
        bool exact = false;  // the image had the box's size
        // "margin: 0px;" for an exact fit or no positive margin, else
        // "margin:Tpx Rpx Bpx Lpx;".
        CString margin() const;
    };
    // Keeps the image's proportions: a smaller image is centred as it is, a larger one
    // shrinks to the box's width or height (integer divisions truncate). A box or image of
    // no size keeps the image as it is, without margins.
    static Fit fitImage(int boxWidth, int boxHeight, int imageWidth, int imageHeight);
    // The DIV's size declarations: "width: Wpx;" and "height: Hpx;" for the positive ones.
    static CString boxStyle(int boxWidth, int boxHeight);

    // The load handler of a title's IMG: zyniptitle('path', this), blanks allowed around the
    // arguments and a closing ";". The path is a script string in single or double quotes,
    // with JavaScript's escapes (zynJsUnescape).
    // readTitleCall: the path of such a handler; false (path untouched) for any other text.
    static bool readTitleCall(const CString& handler, CString& path);
    // writeTitleCall: the handler for a path, quoted by zynJsQuote in single quotes.
    static CString writeTitleCall(const CString& path);

private:
    // The detached DIV with its A and IMG; null when an element cannot be made.
    Element* buildDiv(const CString& link, const CString& target, const CString& imageUrl,
                      const CString& xmlPath, int boxWidth, int boxHeight, int imageWidth,
                      int imageHeight) const;
    // The "src" to write for a local script file: a same file beside the page, else the file.
    CString sourceToWrite(const CString& file) const;
    // The page SCRIPT that references the template source (S: an http(s) address as it is,
    // else the resolved local path); null when none.
    Element* findMatchingScript(const std::vector<Element*>& scripts, const CString& source) const;

    Document* document_;
    CString pagePath_;
};
