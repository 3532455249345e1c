// CZynCSSLayoutEngineer: the process-wide catalogue of CSS layouts (themes, their designs,
// the designs' layouts and each layout's style sheets). It keeps one present layout: the
// layout of the page being worked on, which the layout appliers and the host read.
//
// The one instance is made by the first getInstance, which reads the catalogue files
// ("*.cly", in name order) of the product folders 86 and 90, of each installed external
// package (its CSS-layout, then its standard-layout folder) and of the user folders 85 and
// 89; it lives until clean() (the host calls it when it ends; tests get a fresh catalogue
// after each test).
#pragma once

#include "layouts/CSSLayoutRecords.h"
#include "layouts/ZynStdLayoutEngineer.h"

class CZynCSSLayoutEngineer : public CZynStdLayoutEngineer {
public:
    static CZynCSSLayoutEngineer* getInstance();
    // Deletes the instance; the next getInstance makes a new one.
    static void clean();

    ~CZynCSSLayoutEngineer() override;

    // Deletes every theme (with everything under it) and empties the list; the present
    // layout, whose records went with the list, is forgotten.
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

    // Reads the user folders 85 and 89 again (their layouts are added). Answers true.
    bool loadAppData();
    // Removes the theme shared parts, layouts and (then empty) designs whose source bits
    // meet the mask, then every theme left without designs and shared parts. A removed
    // present layout is forgotten. True when anything was removed.
    bool garbageClear(ZynStdLayoutType mask);
    // Adds a user shared part to the theme (found ignoring case) unless it holds the id
    // (case-sensitive). False when there is no theme or the id is there.
    bool registSharedParts(const CString& themeId, const CString& partsId, const CString& name,
                           const CString& desc);

    // Merges one catalogue file: themes and designs by id (case-sensitive), layouts always
    // appended. layoutType marks every layout and shared part read; a new design gets
    // designType, or layoutType when that is 0. False for a missing or ill-formed file or a
    // file of another major version. In a file of an installed package, a layout whose
    // style sheet lies outside the package's folders is left out.
    bool addCSSLayoutData(const CString& path, ZynStdLayoutType layoutType,
                          ZynStdLayoutType designType);
    // Writes the user part of the catalogue (layouts and theme shared parts with a bit of
    // STDLAYOUT_USER_MASK; a layout whose style sheets are not all there is left out) to
    // fileName in folder, whole or not at all, then removes the other "*.cly" files of the
    // user folders. With nothing to write, the file is removed and the answer is false; a
    // failed write answers false and leaves every old file.
    bool saveAppData(const CString& fileName, const CString& folder);

    // Deletes every item of the caller's list and empties it; true.
    bool clearItems(CStdLayoutUserItemArray& items) const;
    // The layouts of one catalogue file for the template chooser, each with a page that
    // shows it: its folder's "csslayout.html" or "htmllayout.html", else a new temporary
    // page (left for the caller) that wears it. A layout without an existing preview or an
    // id, or with a style sheet lacking its id or naming a missing file, is not listed. The
    // catalogue is not touched. False (and an empty list) for an unreadable or rejected file.
    bool getItems(const CString& clyPath, CStdLayoutUserItemArray& items) const;
    // Files the CSS layout the page wears (its BODY id names a catalogue layout, which
    // becomes present) as a new layout at the front of that layout's design, with the
    // page's own style sheets. The page is read from the editor when it is open there.
    // partsCssPath gets the page's parts style sheet whatever the outcome. False (layoutId
    // empty, nothing added) when the page wears no catalogue layout or lacks the LINK of
    // one of its style sheets; checkOnly answers the same and adds nothing. An empty name
    // is the layout's own followed by nameSuffix (an earlier " [サイト]" / " [ページ]"
    // suffix cut off first); empty preview and desc keep the layout's.
    bool loadPageItem(const CString& pagePath, const CString& nameSuffix, CString& layoutId,
                      CString& partsCssPath, bool checkOnly, ZynStdLayoutType type,
                      const CString& preview, const CString& name, const CString& desc);
    // loadPageItem of the open site's top page as a site item (" [サイト]", STDLAYOUT_SITE).
    // False without reading a page when the site manager is off or no site is open.
    bool loadSiteItem(CString& layoutId, CString& partsCssPath, bool checkOnly);

private:
    CZynCSSLayoutEngineer() = default;
    void loadProductData();
    bool loadFolder(const CString& folder, ZynStdLayoutType source);
    // Forgets the present layout (ids and records).
    void forgetPresent() const;

    mutable CString presentLayoutId;
    mutable CString presentDesignId;
    mutable CString presentThemeId;
    mutable CCSSLayoutLayout* presentLayout = nullptr;
    mutable CCSSLayoutDesign* presentDesign = nullptr;
    mutable CCSSLayoutTheme* presentTheme = nullptr;
    CCSSLayoutThemeArray themes;  // owned, in load order
};
