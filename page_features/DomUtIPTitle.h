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
class Document;
class Element;

class DomUtIPTitle {
public:
    // The product folder and file name of the page template.
    static constexpr int kTemplateFolder = 84;
    static constexpr const char16_t* kTemplateName = u"iptitle.html";

    // document: not owned (null allowed); pagePath: the page's URL or local path, against
    // which the page's script sources are resolved.
    DomUtIPTitle(Document* document, const CString& pagePath);
    ~DomUtIPTitle();
    DomUtIPTitle(const DomUtIPTitle&) = delete;
    DomUtIPTitle& operator=(const DomUtIPTitle&) = delete;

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

    // The image-title DIVs under `under` (the element itself first when it is one), or of
    // the whole page when `under` is null, in document order; out is emptied first. Answers
    // their number (0 without a document).
    static int getIPTitleDivElement(Document* document, CTypedPtrArray<CPtrArray, Element*>& out,
                                    Element* under);

    // The template's path (empty when the product folder is unknown).
    static CString templatePath();

    // The load handler of a title's IMG: zyniptitle('path', this), blanks allowed around the
    // arguments and a closing ";". The path is a script string in single or double quotes in
    // which a backslash escapes a backslash, either quote, and writes a line feed ("\n") or a
    // carriage return ("\r").
    // readTitleCall: the path of such a handler; false (path untouched) for any other text.
    static bool readTitleCall(const CString& handler, CString& path);
    // writeTitleCall: the handler for a path, in single quotes.
    static CString writeTitleCall(const CString& path);
    // The path escaped for a literal in that quote.
    static CString escapeTitlePath(const CString& path, char16_t quote);

private:
    // The page SCRIPT that references the template source (S: an http(s) address as it is,
    // else the resolved local path); null when none.
    Element* findMatchingScript(const std::vector<Element*>& scripts, const CString& source) const;

    Document* document_;
    CString pagePath_;
};
