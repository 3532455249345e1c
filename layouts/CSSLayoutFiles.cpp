// The CSS-layout catalogue's files: merging one "cly" file into the catalogue, and writing
// the user's part of it back.
#include "layouts/LayoutFileUtil.h"
#include "layouts/ZynCSSLayoutEngineer.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/CZynScrXmlData.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace LF = ZynLayoutFile;

bool CZynCSSLayoutEngineer::addCSSLayoutData(const CString& path, ZynStdLayoutType layoutType,
                                             ZynStdLayoutType designType) {
    auto data = std::make_unique<CZynCSSLayoutXmlData>(path);
    Element* root = data->getRootElement();
    if (!root || !LF::versionAccepted(root)) return false;
    data->updateBaseDirAttributes();

    // A package's file may only name style sheets of that package: they are copied into the
    // user's pages with the files they reference.
    const bool external = (layoutType & STDLAYOUT_EXTERNAL_CSS) != 0;
    const std::vector<CString> allowed = external ? LF::packageFolders(path, false)
                                                  : std::vector<CString>();
    const ZynStdLayoutType newDesignType = designType != STDLAYOUT_NONE ? designType : layoutType;

    ZynNodePtrArray themeNodes;
    data->getThemeNodeArray(themeNodes);
    for (int t = 0; t < themeNodes.GetSize(); ++t) {
        Node* themeNode = themeNodes.GetAt(t);
        const CString themeId = CZynScrXmlData::getAttribute(themeNode, u"id");
        CCSSLayoutTheme* theme = nullptr;
        for (int i = 0; i < themes.GetSize() && !theme; ++i)
            if (themes.GetAt(i) && themes.GetAt(i)->themeId == themeId) theme = themes.GetAt(i);
        if (!theme) {
            theme = new CCSSLayoutTheme();
            theme->themeId = themeId;
            themes.Add(theme);
        }
        LF::readShares(themeNode, theme->sharedItems, theme->themeId, CString(), CString(), layoutType);
        LF::readTexts(themeNode, *theme);

        ZynNodePtrArray designNodes;
        CZynCSSLayoutXmlData::getDesignNodeArray(themeNode, designNodes);
        for (int d = 0; d < designNodes.GetSize(); ++d) {
            Node* designNode = designNodes.GetAt(d);
            const CString designId = CZynScrXmlData::getAttribute(designNode, u"id");
            CCSSLayoutDesign* design = nullptr;
            for (int i = 0; i < theme->designs.GetSize() && !design; ++i)
                if (theme->designs.GetAt(i) && theme->designs.GetAt(i)->designId == designId)
                    design = theme->designs.GetAt(i);
            if (!design) {
                design = new CCSSLayoutDesign(newDesignType);
                design->designId = designId;
                design->themeId = theme->themeId;
                theme->designs.Add(design);
            }
            LF::readShares(designNode, design->sharedItems, CString(), design->designId, CString(),
                           layoutType);
            LF::readTexts(designNode, *design);
            // A file that gives no preview keeps the one an earlier file gave.
            const CString preview = LF::existingChildPath(*data, designNode, u"preview");
            if (!preview.IsEmpty()) design->previewPath = preview;

            ZynNodePtrArray layoutNodes;
            CZynCSSLayoutXmlData::getLayoutNodeArray(designNode, layoutNodes);
            for (int l = 0; l < layoutNodes.GetSize(); ++l) {
                Node* layoutNode = layoutNodes.GetAt(l);
                auto layout = std::make_unique<CCSSLayoutLayout>(layoutType);
                layout->layoutId = CZynScrXmlData::getAttribute(layoutNode, u"id");
                layout->themeId = theme->themeId;
                layout->designId = design->designId;
                LF::readTexts(layoutNode, *layout);
                const CString own = data->getAbsoluteFilePath(layoutNode);
                if (!own.IsEmpty() && is_file(own.GetString())) layout->previewPath = own;
                const CString preview = LF::existingChildPath(*data, layoutNode, u"preview");
                if (!preview.IsEmpty()) layout->previewPath = preview;
                LF::readShares(layoutNode, layout->sharedItems, CString(), CString(),
                               layout->layoutId, layoutType);
                ZynNodePtrArray cssNodes;
                CZynCSSLayoutXmlData::getCSSNodeArray(layoutNode, cssNodes);
                bool escapes = false;
                for (int c = 0; c < cssNodes.GetSize(); ++c) {
                    Node* cssNode = cssNodes.GetAt(c);
                    auto* css = new CCSSLayoutCSS;
                    css->path = data->getAbsoluteFilePath(cssNode);
                    css->cssId = CZynScrXmlData::getAttribute(cssNode, u"cssid");
                    css->media = CZynScrXmlData::getAttribute(cssNode, u"media");
                    css->charset = CZynScrXmlData::getAttribute(cssNode, u"charset");
                    layout->cssFiles.Add(css);
                    if (external && !css->path.IsEmpty() && !LF::insideFolders(css->path, allowed))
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

// The theme's element, made on first use with its texts (name, description, grouplabel)
// and kept at the end of the root.
Element* themeElement(Document* doc, Element* root, Element*& made, CCSSLayoutTheme* theme) {
    if (!made) {
        made = LF::makeIdElement(doc, u"theme", theme->themeId);
        LF::appendTextChild(doc, made, u"name", theme->name);
        LF::appendTextChild(doc, made, u"description", theme->desc);
        LF::appendTextChild(doc, made, u"grouplabel", theme->groupName);
    }
    root->appendChild(made);
    return made;
}

bool layoutQualifies(CCSSLayoutLayout* layout) {
    if (!layout || !(layout->getLayoutType() & STDLAYOUT_USER_MASK)) return false;
    for (int i = 0; i < layout->cssFiles.GetSize(); ++i) {
        const CCSSLayoutCSS* css = layout->cssFiles.GetAt(i);
        if (!css || !is_file(css->path.GetString())) return false;
    }
    return true;
}

}  // namespace

bool CZynCSSLayoutEngineer::saveAppData(const CString& fileName, const CString& folder) {
    CString outPath = folder;
    if (!hasEndYenMark(outPath.GetString())) addLastYenMark(outPath);
    outPath += fileName;
    if (fileName.IsEmpty()) return false;

    CZynCSSLayoutXmlData data(CString{});
    const CString text = LF::templateText(u"csslayout");
    data.zynSxdCreateNodeDataFromData(text.GetString(), text.GetLength(), nullptr);
    data.setCharset(4);  // UTF-8
    Document* doc = data.getDocument();
    Element* root = data.getRootElement();
    if (doc && !root) root = data.createRootElement(doc, u"csslayout");
    if (!doc || !root) return false;

    bool written = false;
    for (int t = 0; t < themes.GetSize(); ++t) {
        CCSSLayoutTheme* theme = themes.GetAt(t);
        if (!theme) continue;
        Element* themeEl = nullptr;
        for (int d = 0; d < theme->designs.GetSize(); ++d) {
            CCSSLayoutDesign* design = theme->designs.GetAt(d);
            if (!design) continue;
            Element* designEl = nullptr;
            for (int l = 0; l < design->layouts.GetSize(); ++l) {
                CCSSLayoutLayout* layout = design->layouts.GetAt(l);
                if (!layoutQualifies(layout)) continue;
                themeElement(doc, root, themeEl, theme);
                if (!designEl) {
                    designEl = LF::makeIdElement(doc, u"design", design->designId);
                    LF::appendTextChild(doc, designEl, u"name", design->name);
                    LF::appendTextChild(doc, designEl, u"description", design->desc);
                    LF::appendTextChild(doc, designEl, u"grouplabel", design->groupName);
                    LF::appendTextChild(doc, designEl, u"preview", LF::relativeTo(outPath, design->previewPath));
                }
                Element* layoutEl = LF::makeIdElement(doc, u"layout", layout->layoutId);
                LF::appendTextChild(doc, layoutEl, u"name", layout->name);
                LF::appendTextChild(doc, layoutEl, u"description", layout->desc);
                LF::appendTextChild(doc, layoutEl, u"grouplabel", layout->groupName);
                LF::appendTextChild(doc, layoutEl, u"preview", LF::relativeTo(outPath, layout->previewPath));
                for (int c = 0; c < layout->cssFiles.GetSize(); ++c) {
                    const CCSSLayoutCSS* css = layout->cssFiles.GetAt(c);
                    Element* cssEl = LF::appendTextChild(doc, layoutEl, u"css", LF::relativeTo(outPath, css->path));
                    cssEl->setAttribute(u"cssid", css->cssId.GetString());
                    cssEl->setAttribute(u"media", css->media.GetString());
                    cssEl->setAttribute(u"charset", css->charset.GetString());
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
    return LF::saveAndReplaceUserFiles(data, outPath, u"*.cly", {85, 89});
}
