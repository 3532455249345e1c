// CZynScrCodeDataHd: the script library's own elements in a page's HEAD and BODY: the
// SCRIPT elements it writes (their ID begins with "ZYN_") and those that reference one of
// its script files (the file name begins with "zyn"). A page without any does not run the
// library's calls, so its event handlers hold none of the library's file arguments.
#pragma once

class Document;
class Element;

class CZynScrCodeDataHd {
public:
    explicit CZynScrCodeDataHd(Document* document) : doc_(document) {}
    virtual ~CZynScrCodeDataHd() = default;

    // The number of the page's script-library elements (0 without a document).
    int zynScdGetZynScrLibElement() const;
    static bool isZynScrLibElement(const Element* element);

private:
    Document* doc_;
};
