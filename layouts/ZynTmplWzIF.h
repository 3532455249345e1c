// CZynTmplWzIF: the template wizard as the library reaches it. Plug-in function
// kCreateFunction of the function engineer (CZynDllFunctionEngineer::GetFunctionAddr) makes
// a new wizard object, which takes a layout or a theme the user chose and applies it to the
// site. The host registers the factory; tests register a recording one. The caller deletes
// the object.
#pragma once

#include "platform/scriptdata/CZynThemeXmlData.h"
#include "platform/scriptdata/CZynTmplWzLayoutXmlData.h"

class CZynTmplWzIF {
public:
    static constexpr int kCreateFunction = 40195;
    using CreateFunc = CZynTmplWzIF* (*)();

    virtual ~CZynTmplWzIF() = default;
    // Reserved for the wizard's own dialog.
    virtual bool run() { return false; }
    // The layout, applied as the wizard's first choice / its alternative.
    virtual bool changeLayout(CZynTmplWzLayoutXmlData::CLayoutItem* layout) = 0;
    virtual bool changeTheme(CZynThemeXmlData::CSelection* theme,
                             CZynTmplWzLayoutXmlData::CLayoutItem* layout) = 0;
    virtual bool changeLayoutAlt(CZynTmplWzLayoutXmlData::CLayoutItem* layout) = 0;
    virtual bool changeThemeAlt(CZynThemeXmlData::CSelection* theme,
                                CZynTmplWzLayoutXmlData::CLayoutItem* layout) = 0;

    // A new wizard object from the registered factory; null when the function engineer,
    // the function or the object is missing.
    static CZynTmplWzIF* create();
};
