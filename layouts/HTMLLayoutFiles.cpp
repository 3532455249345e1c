// The HTML-layout catalogue's files ("hly"): merging one into the catalogue, writing the
// user's part back, listing a file's layouts for the template chooser, and filing a page as
// a new layout.
#include "layouts/CssLayoutUtil.h"
#include "layouts/LayoutFileUtil.h"
#include "layouts/LayoutPageDocument.h"
#include "layouts/ZynCSSLayoutEngineer.h"
#include "layouts/ZynHTMLLayoutEngineer.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/CZynScrXmlData.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace LF = ZynLayoutFile;

bool CZynHTMLLayoutEngineer::addHTMLLayoutData(const CString& path, ZynStdLayoutType layoutType,
                                               ZynStdLayoutType designType) {
    auto data = std::make_unique<CZynHTMLLayoutXmlData>(path);
    Element* root = data->getRootElement();
    if (!root || !LF::versionAccepted(root)) return false;
    data->updateBaseDirAttributes();

    // A package's file may only name pages of that package.
    const bool external = (layoutType & STDLAYOUT_EXTERNAL_HTML) != 0;
    const std::vector<CString> allowed = external ? LF::packageFolders(path, true)
                                                  : std::vector<CString>();
    const ZynStdLayoutType newDesignType = designType != STDLAYOUT_NONE ? designType : layoutType;

    ZynNodePtrArray themeNodes;
    data->getThemeNodeArray(themeNodes);
    for (int t = 0; t < themeNodes.GetSize(); ++t) {
        Node* themeNode = themeNodes.GetAt(t);
        const CString themeId = CZynScrXmlData::getAttribute(themeNode, u"id");
        CHTMLLayoutTheme* theme = nullptr;
        for (int i = 0; i < themes.GetSize() && !theme; ++i)
            if (themes.GetAt(i) && themes.GetAt(i)->themeId == themeId) theme = themes.GetAt(i);
        if (!theme) {
            theme = new CHTMLLayoutTheme();
            theme->themeId = themeId;
            themes.Add(theme);
        }
        LF::readShares(themeNode, theme->sharedItems, theme->themeId, CString(), CString(), layoutType);
        LF::readTexts(themeNode, *theme);

        ZynNodePtrArray designNodes;
        CZynHTMLLayoutXmlData::getDesignNodeArray(themeNode, designNodes);
        for (int d = 0; d < designNodes.GetSize(); ++d) {
            Node* designNode = designNodes.GetAt(d);
            const CString designId = CZynScrXmlData::getAttribute(designNode, u"id");
            CHTMLLayoutDesign* design = nullptr;
            for (int i = 0; i < theme->designs.GetSize() && !design; ++i)
                if (theme->designs.GetAt(i) && theme->designs.GetAt(i)->designId == designId)
                    design = theme->designs.GetAt(i);
            if (!design) {
                design = new CHTMLLayoutDesign(newDesignType);
                design->designId = designId;
                design->themeId = theme->themeId;
                theme->designs.Add(design);
            }
            LF::readShares(designNode, design->sharedItems, CString(), design->designId, CString(),
                           layoutType);
            LF::readTexts(designNode, *design);
            const CString page = LF::existingChildPath(*data, designNode, u"HTML");
            if (!page.IsEmpty()) design->htmlFilePath = page;
            const CString preview = LF::existingChildPath(*data, designNode, u"preview");
            if (!preview.IsEmpty()) design->previewPath = preview;

            ZynNodePtrArray layoutNodes;
            CZynHTMLLayoutXmlData::getLayoutNodeArray(designNode, layoutNodes);
            for (int l = 0; l < layoutNodes.GetSize(); ++l) {
                Node* layoutNode = layoutNodes.GetAt(l);
                auto layout = std::make_unique<CHTMLLayoutLayout>(layoutType);
                layout->layoutId = CZynScrXmlData::getAttribute(layoutNode, u"id");
                layout->themeId = theme->themeId;
                layout->designId = design->designId;
                LF::readTexts(layoutNode, *layout);
                const CString own = data->getAbsoluteFilePath(layoutNode);
                if (!own.IsEmpty() && is_file(own.GetString())) layout->previewPath = own;
                const CString layoutPreview = LF::existingChildPath(*data, layoutNode, u"preview");
                if (!layoutPreview.IsEmpty()) layout->previewPath = layoutPreview;
                LF::readShares(layoutNode, layout->sharedItems, CString(), CString(),
                               layout->layoutId, layoutType);
                ZynNodePtrArray pageNodes;
                CZynHTMLLayoutXmlData::getHTMLNodeArray(layoutNode, pageNodes);
                bool escapes = false;
                for (int p = 0; p < pageNodes.GetSize(); ++p) {
                    auto* html = new CHTMLLayoutHTML;
                    html->path = data->getAbsoluteFilePath(pageNodes.GetAt(p));
                    layout->htmlFiles.Add(html);
                    if (external && !html->path.IsEmpty() && !LF::insideFolders(html->path, allowed))
                        escapes = true;
                }
                if (escapes) continue;  // the layout is left out; the rest of the file is read
                design->layouts.Add(layout.release());
            }
        }
    }
    return true;
}

namespace {

Element* themeElement(Document* doc, Element* root, Element*& made, CHTMLLayoutTheme* theme) {
    if (!made) {
        made = LF::makeIdElement(doc, u"theme", theme->themeId);
        LF::appendTextChild(doc, made, u"description", theme->desc);
        LF::appendTextChild(doc, made, u"name", theme->name);
        LF::appendTextChild(doc, made, u"grouplabel", theme->groupName);
    }
    root->appendChild(made);
    return made;
}

}  // namespace

bool CZynHTMLLayoutEngineer::saveAppData(const CString& fileName, const CString& folder) {
    if (fileName.IsEmpty()) return false;
    CString outPath = folder;
    if (!hasEndYenMark(outPath.GetString())) addLastYenMark(outPath);
    outPath += fileName;

    CZynHTMLLayoutXmlData data(CString{});
    const CString text = LF::templateText(u"htmllayout");
    data.zynSxdCreateNodeDataFromData(text.GetString(), text.GetLength(), nullptr);
    data.setCharset(4);  // UTF-8
    Document* doc = data.getDocument();
    Element* root = data.getRootElement();
    if (doc && !root) root = data.createRootElement(doc, u"HTMLlayout");
    if (!doc || !root) return false;

    bool written = false;
    for (int t = 0; t < themes.GetSize(); ++t) {
        CHTMLLayoutTheme* theme = themes.GetAt(t);
        if (!theme) continue;
        Element* themeEl = nullptr;
        for (int d = 0; d < theme->designs.GetSize(); ++d) {
            CHTMLLayoutDesign* design = theme->designs.GetAt(d);
            if (!design) continue;
            Element* designEl = nullptr;
            for (int l = 0; l < design->layouts.GetSize(); ++l) {
                CHTMLLayoutLayout* layout = design->layouts.GetAt(l);
                // Every user layout is written, whether or not its pages are there.
                if (!layout || !(layout->getLayoutType() & STDLAYOUT_USER_MASK)) continue;
                themeElement(doc, root, themeEl, theme);
                if (!designEl) {
                    designEl = LF::makeIdElement(doc, u"design", design->designId);
                    LF::appendTextChild(doc, designEl, u"name", design->name);
                    LF::appendTextChild(doc, designEl, u"description", design->desc);
                    LF::appendTextChild(doc, designEl, u"grouplabel", design->groupName);
                    const CString preview = LF::relativeTo(outPath, design->previewPath);
                    if (!preview.IsEmpty()) LF::appendTextChild(doc, designEl, u"preview", preview);
                    LF::appendTextChild(doc, designEl, u"HTML", LF::relativeTo(outPath, design->htmlFilePath));
                }
                Element* layoutEl = LF::makeIdElement(doc, u"layout", layout->layoutId);
                LF::appendTextChild(doc, layoutEl, u"name", layout->name);
                LF::appendTextChild(doc, layoutEl, u"description", layout->desc);
                LF::appendTextChild(doc, layoutEl, u"grouplabel", layout->groupName);
                const CString preview = LF::relativeTo(outPath, layout->previewPath);
                if (!preview.IsEmpty()) LF::appendTextChild(doc, layoutEl, u"preview", preview);
                for (int p = 0; p < layout->htmlFiles.GetSize(); ++p) {
                    const CHTMLLayoutHTML* page = layout->htmlFiles.GetAt(p);
                    LF::appendTextChild(doc, layoutEl, u"HTML", LF::relativeTo(outPath, page ? page->path : CString()));
                }
                designEl->appendChild(layoutEl);
                themeEl->appendChild(designEl);
                written = true;
            }
        }
        if (LF::hasUserShares(theme->sharedItems)) {
            themeElement(doc, root, themeEl, theme);
            LF::writeUserShares(doc, themeEl, theme->sharedItems);
            written = true;
        }
    }
    if (!written) {
        // Nothing of the user's is left: the file goes, so that nothing old comes back.
        std::error_code ec;
        std::filesystem::remove(outPath.toUtf8(), ec);
        return false;
    }
    return LF::saveAndReplaceUserFiles(data, outPath, u"*.hly", {87, 89});
}

bool CZynHTMLLayoutEngineer::getItems(const CString& hlyPath, CStdLayoutUserItemArray& items) const {
    clearItems(items);
    CZynHTMLLayoutXmlData data(hlyPath);
    return LF::forEachLayoutItem(data, [&](Node* layoutNode, const LF::LayoutItemTexts& texts) {
        // The chooser shows the first of the layout's pages that is there.
        ZynNodePtrArray pageNodes;
        CZynHTMLLayoutXmlData::getHTMLNodeArray(layoutNode, pageNodes);
        CString page;
        for (int p = 0; p < pageNodes.GetSize() && page.IsEmpty(); ++p) {
            const CString candidate = data.getAbsoluteFilePath(pageNodes.GetAt(p));
            if (!candidate.IsEmpty() && is_file(candidate.GetString())) page = candidate;
        }
        if (page.IsEmpty()) return;
        items.Add(new CStdLayoutUserItem(false, page, texts.title, texts.description, texts.preview));
    });
}

bool CZynHTMLLayoutEngineer::loadPageItem(const CString& pagePath, const CString& name,
                                          ZynStdLayoutType type, const CString& preview,
                                          const CString& desc) {
    CZynLayoutPageDocument page(pagePath);
    if (!page.get()) return false;
    const CString cssLayoutId = CCssLayoutUtil(page.get()).getLayoutId();
    if (cssLayoutId.IsEmpty()) return false;
    CZynCSSLayoutEngineer* css = CZynCSSLayoutEngineer::getInstance();
    if (!css || !css->setPresentLayoutId(cssLayoutId, true)) return false;
    const CCSSLayoutTheme* cssTheme = css->getPresentThemeItem();
    if (!cssTheme) return false;
    CHTMLLayoutTheme* theme = getThemeItem(cssTheme->themeId);
    CHTMLLayoutDesign* design = theme && theme->designs.GetSize() > 0 ? theme->designs.GetAt(0) : nullptr;
    if (!design || design->layouts.GetSize() == 0) return false;

    CString newId;
    for (int n = 0; n <= 999 && newId.IsEmpty(); ++n) {
        CString suffix;
        suffix.Format(n <= 99 ? u"-%02dApp" : u"-%dApp", n);
        const CString candidate = design->designId + suffix;
        bool taken = false;
        for (int l = 0; l < design->layouts.GetSize() && !taken; ++l)
            taken = design->layouts.GetAt(l) && design->layouts.GetAt(l)->layoutId.CompareNoCase(candidate) == 0;
        if (!taken) newId = candidate;
    }
    // Every number taken: a second layout of an existing id would be ambiguous.
    if (newId.IsEmpty()) return false;

    const CHTMLLayoutLayout* templateLayout = design->layouts.GetAt(design->layouts.GetSize() - 1);
    if (!templateLayout) return false;
    CHTMLLayoutLayout* layout = templateLayout->clone(false);
    auto* html = new CHTMLLayoutHTML;
    html->path = pagePath;
    layout->htmlFiles.Add(html);
    if (!name.IsEmpty()) layout->name = name;
    if (!preview.IsEmpty()) layout->previewPath = preview;
    if (!desc.IsEmpty()) layout->desc = desc;
    layout->layoutId = newId;
    layout->layoutType = type;
    design->layouts.Add(layout);
    return true;
}
