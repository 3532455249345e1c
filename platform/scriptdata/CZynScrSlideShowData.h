// CZynScrSlideShowData: the slide shows of a page. A slide show turns the pictures of one
// positioned DIV; the page's script starts it with one call per DIV:
//
//   zynSlideShow('divId', 3000, 'a.jpg', 'b.jpg', ...);
//
// in a SCRIPT element (the editor writes them into one SCRIPT with ID kScriptId in the
// HEAD, which also defines the function). Built over one document for one operation.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Document;
class Element;

class CZynScrSlideShowData {
public:
    static constexpr const char16_t* kFunction = u"zynSlideShow";
    static constexpr const char16_t* kScriptId = u"ZYN_SLIDESHOW_SCRIPT";

    explicit CZynScrSlideShowData(Document* document);
    virtual ~CZynScrSlideShowData();
    CZynScrSlideShowData(const CZynScrSlideShowData&) = delete;
    CZynScrSlideShowData& operator=(const CZynScrSlideShowData&) = delete;

    // The ids of the DIVs that the page's slide-show calls name, each once, in the order of
    // the page's SCRIPT elements. `ids` is emptied first; answers its size.
    int getSlideShowDivIDs(CStringArray& ids) const;
    // Removes every slide-show call for the DIV; a SCRIPT of the editor left without calls
    // goes too. True when something was removed.
    bool deleteSlideShowScript(const CString& id);
    // Starts a slide show on the DIV (its call replaces one already there): the pictures
    // change every intervalMs milliseconds (at least 100). False for an empty id or no
    // pictures.
    bool setSlideShowScript(const CString& id, int intervalMs, const CStringArray& pictures);

private:
    Element* editorScript(bool create) const;

    Document* doc_;
};
