// CPeUtil: the page effect (a ready-made theme applied as style-sheet LINKs) of one page.
// The page carries one marker LINK: REL "stylesheet" and an ID that begins with "zyn9tm";
// that ID is the page's theme id. Built over a page for one task and dropped; it never
// changes the page. Only the direct LINK children of HEAD are looked at.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Lists.h"

class Document;
class Element;

class CPeUtil {
public:
    CPeUtil() = default;
    explicit CPeUtil(Document* page) : page(page) {}

    Document* getDocument() const { return page; }

    // The ID of the marker LINK, or empty.
    CString getThemeId() const;
    bool isPageEffectApplied() const { return !getThemeId().IsEmpty(); }
    // The HREF of the page element with that ID; empty without one.
    CString getCSSFilePathByLinkId(const CString& id) const;
    // The HREFs of HEAD's style-sheet LINKs, the last first (the list is emptied first;
    // untouched without a page or a HEAD).
    void getStyleLinkFileList(CStringList& list) const;
    // The style-sheet manager's large (alternate) style sheet and its HREF, or null.
    Element* getCssmanLargeCss(CString& href) const;
    // Both LINKs of the style-sheet manager are present on a page with a page effect.
    bool isCssmanApplied() const;

private:
    Document* page = nullptr;  // not owned
};
