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
#include "layouts/LayoutCatalogue.h"

#include <vector>

class CZynCSSLayoutXmlData;
class CZynExtMaterial2;
class Document;
class Element;
class Node;

// What the CSS layouts bring to the catalogue: their records and "cly" files, the folders
// 86 (product) and 85 (user), and a layout's style sheets with their LINK attributes.
struct CZynCSSLayoutKind {
    using Theme = CCSSLayoutTheme;
    using Design = CCSSLayoutDesign;
    using Layout = CCSSLayoutLayout;
    using XmlData = CZynCSSLayoutXmlData;
    static constexpr const char16_t* kPattern = u"*.cly";
    static constexpr const char16_t* kTemplateName = u"csslayout";
    static constexpr const char16_t* kRootName = u"csslayout";
    static constexpr int kProductFolder = 86;
    static constexpr int kUserFolder = 85;
    static constexpr ZynStdLayoutType kProductSource = STDLAYOUT_PRODUCT_CSS;
    static constexpr ZynStdLayoutType kExternalSource = STDLAYOUT_EXTERNAL_CSS;
    static constexpr ZynStdLayoutType kUserSource = STDLAYOUT_USER_CSS;
    static constexpr bool kPagesAreFiles = false;
    static constexpr bool kWritesEmptyPreview = true;

    static CString packageTop(const CZynExtMaterial2& packages, int index);
    static void readDesignFiles(const XmlData&, Node*, Design&) {}
    // Each css child of the layout, in order: a style sheet with its path, cssid, media and
    // charset.
    static void readLayoutFiles(const XmlData& data, Node* layoutNode, Layout& layout);
    static std::vector<CString> filesOf(const Layout& layout);
    // A layout is written only when every one of its style sheets is there.
    static bool writes(const Layout& layout);
    // name, description, grouplabel.
    static void writeThemeTexts(Document* doc, Element* theme, const Theme& record);
    static void writeDesignFiles(Document*, Element*, const Design&, const CString&) {}
    static void writeLayoutFiles(Document* doc, Element* layoutEl, const Layout& layout, const CString& outPath);
};

class CZynCSSLayoutEngineer : public CZynLayoutCatalogue<CZynCSSLayoutKind> {
public:
    static CZynCSSLayoutEngineer* getInstance();
    // Deletes the instance; the next getInstance makes a new one.
    static void clean();

    // Merges one catalogue file (CZynLayoutCatalogue::addLayoutData). In a file of an
    // installed package, a layout whose style sheet lies outside the package's folders is
    // left out.
    bool addCSSLayoutData(const CString& path, ZynStdLayoutType layoutType,
                          ZynStdLayoutType designType) {
        return addLayoutData(path, layoutType, designType);
    }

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
};
