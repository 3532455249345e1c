// CZynHTMLLayoutEngineer: the process-wide catalogue of HTML layouts, the twin of the CSS
// catalogue: themes, their designs and the designs' layouts, each layout shown by one or
// more ready-made pages. It keeps its own present layout.
//
// The first getInstance reads the catalogue files ("*.hly", in name order) of the product
// folders 88 and 90, of each installed external package (its HTML-layout, then its
// standard-layout folder) and of the user folders 87 and 89; the instance lives until
// clean().
#pragma once

#include "layouts/HTMLLayoutRecords.h"
#include "layouts/ZynStdLayoutEngineer.h"

class CZynHTMLLayoutEngineer : public CZynStdLayoutEngineer {
public:
    static CZynHTMLLayoutEngineer* getInstance();
    static void clean();

    ~CZynHTMLLayoutEngineer() override;

    // Deletes every theme and forgets the present layout.
    void cleanup();
    CHTMLLayoutThemeArray* getThemeArray() { return &themes; }
    CHTMLLayoutTheme* getThemeItem(const CString& themeId) const;

    CString getPresentLayoutId() const { return presentLayoutId; }
    CString getPresentDesignId() const { return presentDesignId; }
    CString getPresentThemeId() const { return presentThemeId; }
    CHTMLLayoutLayout* getPresentLayoutItem() const { return presentLayout; }
    CHTMLLayoutDesign* getPresentDesignItem() const { return presentDesign; }
    CHTMLLayoutTheme* getPresentThemeItem() const { return presentTheme; }
    // As the CSS catalogue's: the first layout of the id in each design, the last design wins.
    bool setPresentLayoutId(const CString& layoutId, bool force) const;

    bool loadAppData();
    // As the CSS catalogue's; a removed present layout is forgotten.
    bool garbageClear(ZynStdLayoutType mask);
    bool registSharedParts(const CString& themeId, const CString& partsId, const CString& name,
                           const CString& desc);

    // Merges one "hly" file (themes and designs by id, layouts appended). In a file of an
    // installed package, a layout with a page outside the package's folders is left out.
    bool addHTMLLayoutData(const CString& path, ZynStdLayoutType layoutType,
                           ZynStdLayoutType designType);
    // Writes the user layouts (whether or not their pages are there) and user theme shared
    // parts to fileName in folder, whole or not at all, then removes the other "*.hly" of
    // the user folders 87 and 89. Nothing to write: the file goes and the answer is false.
    bool saveAppData(const CString& fileName, const CString& folder);

    // The layouts of one "hly" file whose page exists, for the template chooser (the list's
    // old entries are deleted first). False for an unreadable or rejected file.
    bool getItems(const CString& hlyPath, CStdLayoutUserItemArray& items) const;
    bool clearItems(CStdLayoutUserItemArray& items) const;
    // Files the page as a new layout of the first design of the HTML theme whose id is that
    // of the page's CSS layout's theme (ignoring case), with the id design + "-NNApp" (the
    // first free number, 0 to 999). False when the page wears no CSS layout, the theme has
    // no HTML twin or its first design no layout, or every number is taken. Moves the CSS
    // catalogue's present layout.
    bool loadPageItem(const CString& pagePath, const CString& name, ZynStdLayoutType type,
                      const CString& preview, const CString& desc);

private:
    CZynHTMLLayoutEngineer() = default;
    void loadProductData();
    bool loadFolder(const CString& folder, ZynStdLayoutType source);
    void forgetPresent() const;

    mutable CString presentLayoutId;
    mutable CString presentDesignId;
    mutable CString presentThemeId;
    mutable CHTMLLayoutLayout* presentLayout = nullptr;
    mutable CHTMLLayoutDesign* presentDesign = nullptr;
    mutable CHTMLLayoutTheme* presentTheme = nullptr;
    CHTMLLayoutThemeArray themes;  // owned, in load order
};
