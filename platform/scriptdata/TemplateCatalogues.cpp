// The DOM engineer's template catalogues live with the catalogue classes, so that the
// toolkit itself does not depend on the script library.
#include "platform/scriptdata/CZynThemeXmlData.h"
#include "platform/scriptdata/CZynTmplWzLayoutXmlData.h"
#include "platform/toolkit/Engineers.h"

CZynThemeXmlData* CDOMEngineer::getThemeXmlData() {
    if (!themeXmlData_) {
        auto data = std::make_shared<CZynThemeXmlData>();
        if (data->getGenreCount() == 0) return nullptr;
        themeXmlData_ = std::move(data);
    }
    return themeXmlData_.get();
}

CZynTmplWzLayoutXmlData* CDOMEngineer::getLayoutXmlData() {
    if (!layoutXmlData_) {
        auto data = std::make_shared<CZynTmplWzLayoutXmlData>();
        if (!data->isLoaded()) return nullptr;
        layoutXmlData_ = std::move(data);
    }
    return layoutXmlData_.get();
}
