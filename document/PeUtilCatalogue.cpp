// CPeUtil: the applied theme resolved through the theme catalogue, and the host-document
// constructor.
#include "document/PeUtil.h"

#include "platform/scriptdata/CZynThemeXmlData.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/QelAdapter.h"

CPeUtil::CPeUtil(CQelHTMLDoc* doc) : page(CQelAdapter::getDocument(doc)), qelDoc(doc) {}

CPeUtil::~CPeUtil() { delete themeData; }

CString CPeUtil::getCSSFilePathByThemeId(const CString& themeId, CGenre& genre, CSelection& selection) {
    // Without a page nothing is asked of the catalogue, which is then never made.
    if (themeId.IsEmpty() || !page) return CString();
    // Kept for later look-ups, so repeated queries on one object share a single catalogue.
    if (!themeData) themeData = new CZynThemeXmlData();
    for (CGenre* g = themeData->GetHeadGenre(); g; g = themeData->GetNextGenre()) {
        for (CSelection* s = themeData->GetHeadSelection(&g->selections); s; s = themeData->GetNextSelection()) {
            if (s->themeId.CompareNoCase(themeId.GetString()) != 0) continue;
            // The first selection with the ID decides: an empty path ends the search, and a later
            // selection with the same ID is not tried.
            if (s->cssPath.IsEmpty()) return CString();
            CString url;
            ZOZUtil::PCPathtoURL(url, s->cssPath);
            // The records are filled only here, after the path is known not to be empty, so an
            // earlier return leaves the caller's values alone.
            genre = *g;
            selection = *s;
            return url;
        }
    }
    return CString();
}

CString CPeUtil::getCSSFilePathbyCurrentEffect(CGenre& genre, CSelection& selection) {
    const CString themeId = getThemeId();
    const CString fromCatalogue = getCSSFilePathByThemeId(themeId, genre, selection);
    const CString fromLink = getCSSFilePathByLinkId(themeId);
    // When the two differ, the LINK's HREF wins, yet genre and selection may already hold the
    // catalogue's entry. With no theme applied both are empty and so is the result.
    return fromCatalogue.CompareNoCase(fromLink.GetString()) == 0 ? fromCatalogue : fromLink;
}

bool CPeUtil::getXMLInfoByCurrentEffect(CGenre& genre, CSelection& selection) {
    if (!getCSSFilePathByThemeId(getThemeId(), genre, selection).IsEmpty()) return true;
    // Reached only when the catalogue gave nothing, so the answer now rests on the marker LINK's
    // HREF. True can therefore come with both records unfilled.
    return !getCSSFilePathbyCurrentEffect(genre, selection).IsEmpty();
}

// The member pointer lets one routine serve every selection field. Each call resolves the theme
// afresh; when only the LINK's HREF resolved it, the field comes from a default-constructed
// selection.
CString CPeUtil::currentEffectField(CString CSelection::*field) {
    CGenre genre;
    CSelection selection;
    return getXMLInfoByCurrentEffect(genre, selection) ? selection.*field : CString();
}

CString CPeUtil::getSelectionNameByCurrentEffect() { return currentEffectField(&CSelection::name); }

// Has its own body because currentEffectField takes only members of CSelection, and the folder
// belongs to the genre.
CString CPeUtil::getGenreDirPathByCurrentEffect() {
    CGenre genre;
    CSelection selection;
    return getXMLInfoByCurrentEffect(genre, selection) ? genre.folderPath : CString();
}

CString CPeUtil::getButtonDirPathByCurrentEffect() { return currentEffectField(&CSelection::buttonDir); }

CString CPeUtil::getLogoDirPathByCurrentEffect() { return currentEffectField(&CSelection::logoDir); }

CString CPeUtil::getButtonMifByCurrentEffect() { return currentEffectField(&CSelection::buttonMif); }

CString CPeUtil::getLogoMifByCurrentEffect() { return currentEffectField(&CSelection::logoMif); }
