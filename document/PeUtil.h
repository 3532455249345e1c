// CPeUtil: the page effect (a ready-made theme applied as style-sheet LINKs) of one page.
// The page carries one marker LINK: REL "stylesheet" and an ID that begins with "zyn9tm";
// that ID is the page's theme id. Built over a page for one task and dropped; it never
// changes the page. Only the direct LINK children of HEAD are looked at.
//
// The applied theme is resolved through the theme catalogue (CZynThemeXmlData), which the
// object makes on its first catalogue look-up, keeps for its later ones and deletes with
// itself. Without a page every query answers empty or false and no catalogue is made.
#pragma once

#include "platform/scriptdata/CZynThemeXmlData.h"
#include "platform/windows/CString.h"
#include "platform/windows/Lists.h"

class CQelHTMLDoc;
class Document;
class Element;

class CPeUtil {
public:
    using CGenre = CZynThemeXmlData::CGenre;
    using CSelection = CZynThemeXmlData::CSelection;

    CPeUtil() = default;
    explicit CPeUtil(Document* page) : page(page) {}
    // Keeps the host document and takes its page (CQelAdapter::getDocument).
    explicit CPeUtil(CQelHTMLDoc* doc);
    ~CPeUtil();
    CPeUtil(const CPeUtil&) = delete;
    CPeUtil& operator=(const CPeUtil&) = delete;

    Document* getDocument() const { return page; }
    CQelHTMLDoc* getQelHTMLDoc() const { return qelDoc; }
    // Replaces the host document only; the page stays.
    void setQelHTMLDoc(CQelHTMLDoc* doc) { qelDoc = doc; }
    // The catalogue was made (by a catalogue look-up).
    bool hasCatalogue() const { return themeData != nullptr; }

    // The file URL of the CSS file of the catalogue's selection with that theme id (case
    // ignored), filling the genre and selection; empty (records untouched) when there is
    // none or its CSS path is empty.
    CString getCSSFilePathByThemeId(const CString& themeId, CGenre& genre, CSelection& selection);
    // The CSS reference of the applied theme: the marker LINK's HREF, or the catalogue's URL
    // when the two agree (case ignored).
    CString getCSSFilePathbyCurrentEffect(CGenre& genre, CSelection& selection);
    // The applied theme could be resolved (through the catalogue, else through the marker
    // LINK's HREF, the records then staying as they came in).
    bool getXMLInfoByCurrentEffect(CGenre& genre, CSelection& selection);
    // Fields of the resolved selection (and genre); empty when it is not resolved.
    CString getSelectionNameByCurrentEffect();
    CString getGenreDirPathByCurrentEffect();
    CString getButtonDirPathByCurrentEffect();
    CString getLogoDirPathByCurrentEffect();
    CString getButtonMifByCurrentEffect();
    CString getLogoMifByCurrentEffect();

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
    CString currentEffectField(CString CSelection::*field);

    Document* page = nullptr;             // not owned
    CQelHTMLDoc* qelDoc = nullptr;        // not owned
    CZynThemeXmlData* themeData = nullptr;  // owned, made on first need
};
