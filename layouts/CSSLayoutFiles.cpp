// What the CSS layouts' "cly" files hold beyond what every catalogue file holds
// (LayoutCatalogue.cpp): a layout's style sheets, each with the attributes of its LINK.
#include "layouts/LayoutFileUtil.h"
#include "layouts/ZynCSSLayoutEngineer.h"
#include "platform/common/ExtMaterial.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/CZynScrXmlData.h"

namespace LF = ZynLayoutFile;

// Converts between a layout's css nodes in the catalogue file and its CCSSLayoutCSS records.
// Reading stores each node's absolute path with its three LINK attributes; writing passes the path
// through LF::relativeTo against the output file and sets the same attributes again, so both
// directions must agree on the attribute names. writeLayoutFiles uses the records unchecked, so it
// needs a layout for which writes() holds.
CString CZynCSSLayoutKind::packageTop(const CZynExtMaterial2& packages, int index) {
    return packages.getCSSLayoutTop(index);
}

void CZynCSSLayoutKind::readLayoutFiles(const XmlData& data, Node* layoutNode, Layout& layout) {
    ZynNodePtrArray cssNodes;
    CZynCSSLayoutXmlData::getCSSNodeArray(layoutNode, cssNodes);
    for (int c = 0; c < cssNodes.GetSize(); ++c) {
        Node* cssNode = cssNodes.GetAt(c);
        auto* css = new CCSSLayoutCSS;
        css->path = data.getAbsoluteFilePath(cssNode);
        css->cssId = CZynScrXmlData::getAttribute(cssNode, u"cssid");
        css->media = CZynScrXmlData::getAttribute(cssNode, u"media");
        css->charset = CZynScrXmlData::getAttribute(cssNode, u"charset");
        // Records are appended in node order, and a sheet whose file is missing is recorded too;
        // writes() is where that shows.
        layout.cssFiles.Add(css);
    }
}

// Skips null records but keeps order and duplicates, so positions in the result need not match
// those in cssFiles.
std::vector<CString> CZynCSSLayoutKind::filesOf(const Layout& layout) {
    std::vector<CString> paths;
    for (int i = 0; i < layout.cssFiles.GetSize(); ++i)
        if (const CCSSLayoutCSS* css = layout.cssFiles.GetAt(i)) paths.push_back(css->path);
    return paths;
}

// One null record or one missing file rules out the whole layout, while a layout without style
// sheets passes.
bool CZynCSSLayoutKind::writes(const Layout& layout) {
    for (int i = 0; i < layout.cssFiles.GetSize(); ++i) {
        const CCSSLayoutCSS* css = layout.cssFiles.GetAt(i);
        if (!css || !is_file(css->path.GetString())) return false;
    }
    return true;
}

void CZynCSSLayoutKind::writeThemeTexts(Document* doc, Element* theme, const Theme& record) {
    LF::appendTextChild(doc, theme, u"name", record.name);
    LF::appendTextChild(doc, theme, u"description", record.desc);
    LF::appendTextChild(doc, theme, u"grouplabel", record.groupName);
}

void CZynCSSLayoutKind::writeLayoutFiles(Document* doc, Element* layoutEl, const Layout& layout,
                                         const CString& outPath) {
    for (int c = 0; c < layout.cssFiles.GetSize(); ++c) {
        const CCSSLayoutCSS* css = layout.cssFiles.GetAt(c);
        Element* cssEl = LF::appendTextChild(doc, layoutEl, u"css", LF::relativeTo(outPath, css->path));
        cssEl->setAttribute(u"cssid", css->cssId.GetString());
        cssEl->setAttribute(u"media", css->media.GetString());
        cssEl->setAttribute(u"charset", css->charset.GetString());
    }
}
