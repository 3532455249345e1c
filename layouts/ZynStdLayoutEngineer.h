// CZynStdLayoutEngineer: the base of the two layout catalogues (CSS and HTML layouts). It
// holds what both do with shared parts: emptying a list of them, finding one by id and
// building the combined list of the parts that apply to a layout; and the small picture of
// a layout page that the catalogues show.
#pragma once

#include "layouts/StdLayoutRecords.h"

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

    // Draws the page at htmlPath, a 900 by 600 area of it, into a 96 by 64 PNG picture at
    // thumbPath (replaced whole or not at all). True when the picture was written; false
    // when the page cannot be read or the picture cannot be written, even if an older
    // picture is still at thumbPath.
    bool createThumb(const CString& htmlPath, const CString& thumbPath) const;
};
