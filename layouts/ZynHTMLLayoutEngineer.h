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
#include "layouts/LayoutCatalogue.h"

#include <vector>

class CZynExtMaterial2;
class CZynHTMLLayoutXmlData;
class Document;
class Element;
class Node;

// What the HTML layouts bring to the catalogue: their records and "hly" files, the folders
// 88 (product) and 87 (user), a design's own page and a layout's pages.
struct CZynHTMLLayoutKind {
    using Theme = CHTMLLayoutTheme;
    using Design = CHTMLLayoutDesign;
    using Layout = CHTMLLayoutLayout;
    using XmlData = CZynHTMLLayoutXmlData;
    static constexpr const char16_t* kPattern = u"*.hly";
    static constexpr const char16_t* kTemplateName = u"htmllayout";
    static constexpr const char16_t* kRootName = u"HTMLlayout";
    static constexpr int kProductFolder = 88;
    static constexpr int kUserFolder = 87;
    static constexpr ZynStdLayoutType kProductSource = STDLAYOUT_PRODUCT_HTML;
    static constexpr ZynStdLayoutType kExternalSource = STDLAYOUT_EXTERNAL_HTML;
    static constexpr ZynStdLayoutType kUserSource = STDLAYOUT_USER_HTML;
    static constexpr bool kPagesAreFiles = true;
    static constexpr bool kWritesEmptyPreview = false;

    static CString packageTop(const CZynExtMaterial2& packages, int index);
    // The design's HTML child gives its own page when that names an existing file.
    static void readDesignFiles(const XmlData& data, Node* designNode, Design& design);
    // Each HTML child of the layout, in order, a page (its path taken as it is).
    static void readLayoutFiles(const XmlData& data, Node* layoutNode, Layout& layout);
    static std::vector<CString> filesOf(const Layout& layout);
    // Every user layout is written, whether or not its pages are there.
    static bool writes(const Layout&) { return true; }
    // description, name, grouplabel.
    static void writeThemeTexts(Document* doc, Element* theme, const Theme& record);
    // The design's own page (an empty HTML element for none).
    static void writeDesignFiles(Document* doc, Element* designEl, const Design& design, const CString& outPath);
    static void writeLayoutFiles(Document* doc, Element* layoutEl, const Layout& layout, const CString& outPath);
};

// Its face is the CSS catalogue's under its own names, but for loadPageItem, which files a
// page under the HTML twin of the theme of the CSS layout it wears, and no site item.
class CZynHTMLLayoutEngineer : public CZynLayoutCatalogue<CZynHTMLLayoutKind> {
public:
    static CZynHTMLLayoutEngineer* getInstance();
    static void clean();

    // Merges one "hly" file (CZynLayoutCatalogue::addLayoutData). In a file of an installed
    // package, a layout with a page outside the package's folders is left out.
    bool addHTMLLayoutData(const CString& path, ZynStdLayoutType layoutType,
                           ZynStdLayoutType designType) {
        return addLayoutData(path, layoutType, designType);
    }

    // The layouts of one "hly" file whose page exists, for the template chooser (the list's
    // old entries are deleted first). False for an unreadable or rejected file.
    bool getItems(const CString& hlyPath, CStdLayoutUserItemArray& items) const;
    // Files the page as a new layout of the first design of the HTML theme whose id is that
    // of the page's CSS layout's theme (ignoring case), with the id design + "-NNApp" (the
    // first free number, 0 to 999). False when the page wears no CSS layout, the theme has
    // no HTML twin or its first design no layout, or every number is taken. Moves the CSS
    // catalogue's present layout.
    bool loadPageItem(const CString& pagePath, const CString& name, ZynStdLayoutType type,
                      const CString& preview, const CString& desc);

private:
    CZynHTMLLayoutEngineer() = default;
};
