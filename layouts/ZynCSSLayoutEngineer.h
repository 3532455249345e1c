// CZynCSSLayoutEngineer: the process-wide catalogue of CSS layouts (themes, their designs,
// the designs' layouts and each layout's style sheets). It keeps one present layout: the
// layout of the page being worked on, which the layout appliers and the host read.
//
// The one instance is made by the first getInstance and lives until clean() (the host calls
// it when it ends; tests get a fresh catalogue after each test).
#pragma once

#include "layouts/CSSLayoutRecords.h"
#include "layouts/ZynStdLayoutEngineer.h"

class CZynCSSLayoutEngineer : public CZynStdLayoutEngineer {
public:
    static CZynCSSLayoutEngineer* getInstance();
    // Deletes the instance; the next getInstance makes a new one.
    static void clean();

    ~CZynCSSLayoutEngineer() override;

    // Deletes every theme (with everything under it) and empties the list. The present ids
    // stay; the present records, which went with the list, are forgotten.
    void cleanup();
    CCSSLayoutThemeArray* getThemeArray() { return &themes; }
    // The first theme whose id equals the argument ignoring case, else null.
    CCSSLayoutTheme* getThemeItem(const CString& themeId) const;

    CString getPresentLayoutId() const { return presentLayoutId; }
    CString getPresentDesignId() const { return presentDesignId; }
    CString getPresentThemeId() const { return presentThemeId; }
    CCSSLayoutLayout* getPresentLayoutItem() const { return presentLayout; }
    CCSSLayoutDesign* getPresentDesignItem() const { return presentDesign; }
    CCSSLayoutTheme* getPresentThemeItem() const { return presentTheme; }
    // Makes the layout of that id (ignoring case) present. An id equal to the present one
    // answers true at once unless `force`. Otherwise the present layout is dropped and the
    // catalogue searched (the last match wins); false when none has the id.
    bool setPresentLayoutId(const CString& layoutId, bool force) const;

private:
    CZynCSSLayoutEngineer() = default;

    mutable CString presentLayoutId;
    mutable CString presentDesignId;
    mutable CString presentThemeId;
    mutable CCSSLayoutLayout* presentLayout = nullptr;
    mutable CCSSLayoutDesign* presentDesign = nullptr;
    mutable CCSSLayoutTheme* presentTheme = nullptr;
    CCSSLayoutThemeArray themes;  // owned, in load order
};
