// What the HTML layouts' "hly" files hold beyond what every catalogue file holds
// (LayoutCatalogue.cpp): a design's own page and a layout's pages; listing a file's layouts
// for the template chooser, and filing a page as a new layout.
#include "layouts/CssLayoutUtil.h"
#include "layouts/LayoutFileUtil.h"
#include "layouts/LayoutPageDocument.h"
#include "layouts/ZynCSSLayoutEngineer.h"
#include "layouts/ZynHTMLLayoutEngineer.h"
#include "platform/common/ExtMaterial.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/CZynScrXmlData.h"

namespace LF = ZynLayoutFile;

CString CZynHTMLLayoutKind::packageTop(const CZynExtMaterial2& packages, int index) {
    return packages.getHTMLLayoutTop(index);
}

void CZynHTMLLayoutKind::readDesignFiles(const XmlData& data, Node* designNode, Design& design) {
    const CString page = LF::existingChildPath(data, designNode, u"HTML");
    // Several files can feed one design, so a file that yields no page leaves the page an earlier
    // file gave.
    if (!page.IsEmpty()) design.htmlFilePath = page;
}

// Adds one record for each node, in node order, without testing that the file exists; getItems
// makes that test when it lists layouts.
void CZynHTMLLayoutKind::readLayoutFiles(const XmlData& data, Node* layoutNode, Layout& layout) {
    ZynNodePtrArray pageNodes;
    CZynHTMLLayoutXmlData::getHTMLNodeArray(layoutNode, pageNodes);
    for (int p = 0; p < pageNodes.GetSize(); ++p) {
        auto* html = new CHTMLLayoutHTML;
        html->path = data.getAbsoluteFilePath(pageNodes.GetAt(p));
        layout.htmlFiles.Add(html);
    }
}

// addLayoutData runs through these paths to check that a package's layout stays inside the
// package's folders. Null records are left out.
std::vector<CString> CZynHTMLLayoutKind::filesOf(const Layout& layout) {
    std::vector<CString> paths;
    for (int i = 0; i < layout.htmlFiles.GetSize(); ++i)
        if (const CHTMLLayoutHTML* page = layout.htmlFiles.GetAt(i)) paths.push_back(page->path);
    return paths;
}

void CZynHTMLLayoutKind::writeThemeTexts(Document* doc, Element* theme, const Theme& record) {
    LF::appendTextChild(doc, theme, u"description", record.desc);
    LF::appendTextChild(doc, theme, u"name", record.name);
    LF::appendTextChild(doc, theme, u"grouplabel", record.groupName);
}

void CZynHTMLLayoutKind::writeDesignFiles(Document* doc, Element* designEl, const Design& design,
                                          const CString& outPath) {
    // The path is written relative to the catalogue file being saved, outPath, not to the folder
    // of the file it was read from.
    LF::appendTextChild(doc, designEl, u"HTML", LF::relativeTo(outPath, design.htmlFilePath));
}

void CZynHTMLLayoutKind::writeLayoutFiles(Document* doc, Element* layoutEl, const Layout& layout,
                                          const CString& outPath) {
    for (int p = 0; p < layout.htmlFiles.GetSize(); ++p) {
        const CHTMLLayoutHTML* page = layout.htmlFiles.GetAt(p);
        // A null record still gets its element, made from an empty path, so the number of elements
        // matches the number of entries.
        LF::appendTextChild(doc, layoutEl, u"HTML", LF::relativeTo(outPath, page ? page->path : CString()));
    }
}

bool CZynHTMLLayoutEngineer::getItems(const CString& hlyPath, CStdLayoutUserItemArray& items) const {
    // Deletes the items left from an earlier call, so pointers to them must not be kept across
    // calls.
    clearItems(items);
    CZynHTMLLayoutXmlData data(hlyPath);
    return LF::forEachLayoutItem(data, [&](Node* layoutNode, const LF::LayoutItemTexts& texts) {
        // The chooser shows the first of the layout's pages that is there.
        ZynNodePtrArray pageNodes;
        CZynHTMLLayoutXmlData::getHTMLNodeArray(layoutNode, pageNodes);
        CString page;
        // Stops at the first page that exists: if the first of three is missing and the second is
        // there, the second is shown and the third is not looked at.
        for (int p = 0; p < pageNodes.GetSize() && page.IsEmpty(); ++p) {
            const CString candidate = data.getAbsoluteFilePath(pageNodes.GetAt(p));
            if (!candidate.IsEmpty() && is_file(candidate.GetString())) page = candidate;
        }
        // Leaves only the callback: a layout without a page on disk is not offered, and the
        // listing goes on.
        if (page.IsEmpty()) return;
        items.Add(new CStdLayoutUserItem(false, page, texts.title, texts.description, texts.preview));
    });
}

// Files the page in the catalogue in memory and writes nothing to disk. The target is the first
// design of the HTML theme whose id equals the theme id of the page's CSS layout. The checks all
// come before the new layout is made, so a false return adds no layout, though the CSS catalogue's
// present layout may have changed.
bool CZynHTMLLayoutEngineer::loadPageItem(const CString& pagePath, const CString& name,
                                          ZynStdLayoutType type, const CString& preview,
                                          const CString& desc) {
    CZynLayoutPageDocument page(pagePath);
    if (!page.get()) return false;
    const CString cssLayoutId = CCssLayoutUtil(page.get()).getLayoutId();
    if (cssLayoutId.IsEmpty()) return false;
    CZynCSSLayoutEngineer* css = CZynCSSLayoutEngineer::getInstance();
    // Forced, so the search runs again although getLayoutId has just made this layout present; the
    // theme record read next comes from that fresh search.
    if (!css || !css->setPresentLayoutId(cssLayoutId, true)) return false;
    const CCSSLayoutTheme* cssTheme = css->getPresentThemeItem();
    if (!cssTheme) return false;
    CHTMLLayoutTheme* theme = getThemeItem(cssTheme->themeId);
    CHTMLLayoutDesign* design = theme && theme->designs.GetSize() > 0 ? theme->designs.GetAt(0) : nullptr;
    if (!design || design->layouts.GetSize() == 0) return false;

    CString newId;
    // Tries up to 1000 ids, with at least two digits: for a design "D" these are D-00App, D-01App
    // and so on to D-99App, then D-100App to D-999App. If the first two are taken, the new id is
    // D-02App.
    for (int n = 0; n <= 999 && newId.IsEmpty(); ++n) {
        CString suffix;
        suffix.Format(n <= 99 ? u"-%02dApp" : u"-%dApp", n);
        const CString candidate = design->designId + suffix;
        bool taken = false;
        // Ignores case as setPresentLayoutId does, because ids that differ only in case would be
        // the same id to that search.
        for (int l = 0; l < design->layouts.GetSize() && !taken; ++l)
            taken = design->layouts.GetAt(l) && design->layouts.GetAt(l)->layoutId.CompareNoCase(candidate) == 0;
        if (!taken) newId = candidate;
    }
    // Every number taken: a second layout of an existing id would be ambiguous.
    if (newId.IsEmpty()) return false;

    const CHTMLLayoutLayout* templateLayout = design->layouts.GetAt(design->layouts.GetSize() - 1);
    if (!templateLayout) return false;
    // The design's last layout supplies the texts, and the arguments replace them only where they
    // are not empty. Its pages are not copied, so the new layout holds pagePath alone.
    CHTMLLayoutLayout* layout = templateLayout->clone(false);
    auto* html = new CHTMLLayoutHTML;
    html->path = pagePath;
    layout->htmlFiles.Add(html);
    if (!name.IsEmpty()) layout->name = name;
    if (!preview.IsEmpty()) layout->previewPath = preview;
    if (!desc.IsEmpty()) layout->desc = desc;
    layout->layoutId = newId;
    layout->layoutType = type;
    // From here the design owns the layout.
    design->layouts.Add(layout);
    return true;
}
