/*
 * Builds and copies shared-part records and frees those a catalogue entry owns.
 */
#include "layouts/StdLayoutRecords.h"

#include "layouts/ZynStdLayoutEngineer.h"

CSTDShareId::CSTDShareId(const CString& id_, const CString& name_, const CString& desc_,
                         const CString& ownerTheme, const CString& ownerDesign,
                         const CString& ownerLayout, ZynStdLayoutType type)
    : id(id_), name(name_), desc(desc_), ownerThemeId(ownerTheme), ownerDesignId(ownerDesign),
      ownerLayoutId(ownerLayout), layoutType(type) {}

CSTDShareId* CSTDShareId::clone(bool withFragment) const {
    auto* copy = new CSTDShareId(id, name, desc, ownerThemeId, ownerDesignId, ownerLayoutId,
                                 layoutType);
    // Copied separately because the constructor takes no share type.
    copy->shareType = shareType;
    // Otherwise the copy's fragment stays empty.
    if (withFragment) copy->fragment = fragment;
    return copy;
}

// The array holds plain pointers, so the parts need deleting explicitly.
CStdLayoutEntry::~CStdLayoutEntry() { CZynStdLayoutEngineer::cleanup(&sharedItems); }
