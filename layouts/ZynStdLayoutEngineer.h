// CZynStdLayoutEngineer: the base of the two layout catalogues (CSS and HTML layouts). It
// holds what both do with shared parts: emptying a list of them, finding one by id and
// building the combined list of the parts that apply to a layout; copying shared parts
// between the pages of a layout (StdLayoutSharedParts.cpp); and the small picture of a
// layout page that the catalogues show.
#pragma once

#include "layouts/StdLayoutRecords.h"

class Document;

class CZynStdLayoutEngineer {
public:
    CZynStdLayoutEngineer() = default;
    virtual ~CZynStdLayoutEngineer() = default;
    CZynStdLayoutEngineer(const CZynStdLayoutEngineer&) = delete;
    CZynStdLayoutEngineer& operator=(const CZynStdLayoutEngineer&) = delete;

    // Deletes every part of the list and empties it; nothing for null.
    static void cleanup(CSTDShareIdArray* list);
    // The parts that apply to a layout, each once, with the owner ids of every level that
    // declares it; an entry keeps the texts of its most specific declaration (layout before
    // design before theme). The copies belong to the caller. Each level may be null.
    static void getCompoundIdArray(CSTDShareIdArray& out, CStdLayoutLayout* layout,
                                   CStdLayoutDesign* design, CStdLayoutTheme* theme);
    // A part with that id (case-sensitive) is in the list.
    static bool hasSharedItem(const CSTDShareIdArray* list, const CString& id);
    // The first entry of the list with the part's id; null when either is null or none.
    static CSTDShareId* findSharedItem(const CSTDShareIdArray* list, const CSTDShareId* part);

    // ---- Shared parts of pages ----------------------------------------------------------------
    // Refreshes the fragments of the list from the page at pagePath (its live tree when it is
    // open in the editor, else its file): every fragment is emptied, then each part whose
    // share type is not excluded (case ignored) and, with onlyId, whose id is onlyId (case
    // ignored) gets the markup of the page's element of its id, its URLs made absolute
    // against the page. True when one was loaded.
    bool loadPageParts(const CString& pagePath, CSTDShareIdArray* parts,
                       const CStringArray* excludedTypes, const CString& onlyId);
    // The same from the open site's top page; every fragment is emptied and false without a
    // site manager or an open site.
    bool loadSiteParts(CSTDShareIdArray* parts, const CStringArray* excludedTypes,
                       const CString& onlyId);
    // Puts the part's fragment in place of the document's element of the part's id, where
    // the old element stood; its roll-over images are set again, and the page's image-title
    // scripts follow the titles the page then holds. False, the page unchanged, without an
    // element of that id, without a fragment or one that does not start with an element.
    // Unless keepUrls, the fragment's URLs are read against srcPagePath and written relative
    // to pagePath. When the part brings image titles, the title scripts brought in are
    // written relative to pagePath too.
    bool updatePagePart(const CString& pagePath, Document* document, const CSTDShareId* part,
                        const CString& srcPagePath, bool keepUrls);
    // updatePagePart for every part of the list (with onlyId, the parts of that id, case
    // ignored). True when one was written; false without a document or a list.
    bool updatePageParts(const CString& pagePath, Document* document, const CSTDShareIdArray* parts,
                         const CString& srcPagePath, bool keepUrls, const CString& onlyId);

    // Draws the page at htmlPath, a 900 by 600 area of it, into a 96 by 64 PNG picture at
    // thumbPath (replaced whole or not at all). True when the picture was written; false
    // when the page cannot be read or the picture cannot be written, even if an older
    // picture is still at thumbPath.
    bool createThumb(const CString& htmlPath, const CString& thumbPath) const;
};
