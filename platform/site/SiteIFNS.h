// Records and codes of the site layer: the save-list item that link rewriters hand to the
// site for copying, the content types of site files and the JSP versions of sites.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Element;

namespace SiteIFNS {

// Content types of a site file (BasePropertyIF::getCT).
enum ContentType {
    CT_UNKNOWN = 0,
    CT_GIF = 14,
    CT_JPEG = 15,
    CT_PNG = 16,
    CT_MIF = 20,    // art-object metafile ("mif")
    CT_KOVRA = 21,  // photo-product file ("kovra")
    CT_BY_FILE = 24 // any other kind: to be told from the file itself
};

// JSP versions of a site (ZOZUtil::getJSPVersion).
enum JSPVersion { JSP_NONE = 0, JSP_1 = 1, JSP_2 = 2 };

// One file of a save list. The rewriters fill url, action and the record index; the site
// layer (ZOZUtil::addResources) copies the file and fills path.
struct URL_ITEM {
    CString path;               // where the site layer put the file (a file URL); empty before
    CString url;                // the file to copy (absolute URL or full local path)
    CStringArray acceptedParts; // the parts of a list record that were taken
    CStringArray relatedFiles;  // further files that travel with this one (applet archives)
    int action = 0;             // 1: copy; left non-zero by the site layer when the file is at path
    int secondFlag = 1;         // 0 for a record that carries a CSS link value
    int recordFlags = 0;
    Element* element = nullptr; // not owned
    int recordIndex = 0;        // index of the owning URL record; -1 for rollover-only items
    // Rollover images served by this item: slot bit (8, 16, 32), target-array index and
    // target index, one entry per use.
    CUIntArray rolloverSlots;
    CUIntArray rolloverArrays;
    CUIntArray rolloverTargets;

    URL_ITEM() = default;
    virtual ~URL_ITEM() = default;
};

using URL_ITEM_LIST = CTypedPtrArray<CPtrArray, URL_ITEM*>;

}  // namespace SiteIFNS
