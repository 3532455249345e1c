/*
 * Swaps the placeholder blocks of a page for markup kept in separate part files. Each load method
 * collects its blocks, derives a file name from each, and has partFilePath turn that name into a
 * local path through getAbsUrl. copyFromPartFile then parses the file and copies one element into
 * the page's document, and replaceBlock exchanges it for the block. A failure at one block leaves
 * that block as it was, and the loop goes on with the next.
 */
#include "document/QelHTMLDocUtilSiteMenu.h"

#include "platform/files/FileStatus.h"
#include "editing/DomUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ZynHtmlData.h"
#include "platform/domutil/VozAdoUtSiteMenu.h"
#include "platform/site/ZOZUtil.h"

#include <filesystem>

namespace {

// The first element of the kind in the part file at `path`, copied into `target`; null when
// the file cannot be read or has none.
Element* copyFromPartFile(const CString& path, int elementId, Document* target, CString* title) {
    if (path.IsEmpty()) return nullptr;
    CZynHtmlData data(u"HTML");
    if (!data.CreateNodeData(path) || !data.GetDocument()) return nullptr;
    DomUtil util(data.GetDocument());
    ZynElementArray found;
    Element* copy = nullptr;
    if (util.getElementByTagId(found, elementId, true, nullptr) > 0) {
        if (title) util.getDocumentTitle(*title, false, nullptr);
        Node* node = util.copyNode(found[0], target, true);
        copy = node && node->isElement() ? static_cast<Element*>(node) : nullptr;
    }
    // The copy was made for `target` and the title is already read, so the file's own tree can go
    // now; nothing from `found` may be used after this.
    data.DestroyNodeData();
    return copy;
}

// A copied menu TABLE is told apart by its file's title after its own ID.
void nameMenuCopy(Element* table, const CString& title) {
    // ID "menu" and title "Main" give "menu:Main". CQelHTMLDocUtil::reloadSiteMenu cuts at the
    // first ":" to get the file name back, so the ID has to stay in front.
    table->setAttribute(u"ID", table->getAttribute(u"ID") + u":" + title.str());
}

// One of the two elements is deleted on either path: the old block once the copy has taken its
// place, or the unused copy when the exchange fails. The caller must not touch that one
// afterwards.
bool replaceBlock(DomUtil& util, Element* block, Element* copy) {
    if (!util.replaceElement(block, copy)) {
        util.deleteNodes(copy);
        return false;
    }
    util.deleteNodes(block);
    return true;
}

}  // namespace

CQelHTMLDocUtilSiteMenu::CQelHTMLDocUtilSiteMenu(SiteIF* site, const CString& pageUrl, const CString& baseHref)
    : site_(site), pageUrl_(pageUrl), baseHref_(baseHref) {}

bool CQelHTMLDocUtilSiteMenu::isPlainFileName(const CString& name) {
    const std::u16string& s = name.str();
    if (s.empty() || s == u"." || s.find(u"..") != std::u16string::npos) return false;
    for (char16_t c : s)
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':' || c == u'<' || c == u'>' || c == u'"' ||
            c == u'|' || c == u'?' || c == u'*')
            return false;
    return true;
}

// isPlainFileName judges the text alone; this judges the path after URL resolution. For
// "menu.html", a path ending in "ZynSitemenu/menu.html" passes and one ending in "other/menu.html"
// is refused. The file name must match exactly, while the folder name ignores case.
CString CQelHTMLDocUtilSiteMenu::checkedPartPath(const CString& name, const CString& url) {
    if (url.IsEmpty()) return CString();
    const CString path = ZOZUtil::URLtoPCPath(url);
    if (path.IsEmpty()) return CString();
    // The resolved file must be the named file directly inside a ZynSitemenu folder.
    const std::filesystem::path p(zynNativePath(path.GetString()));
    if (p.filename().string() != zynNativePath(name.GetString())) return CString();
    if (CString::fromUtf8(p.parent_path().filename().string()).CompareNoCase(kFolder) != 0) return CString();
    return path;
}

CString CQelHTMLDocUtilSiteMenu::getAbsUrl(const CString& ref) const {
    if (ref.IsEmpty()) return CString();
    Url url(ref);
    // "#top" has no path and gives an empty result, while "page.html#top" has one and is resolved.
    if (url.get_element(zyn::URL_PATH).IsEmpty() && !url.get_element(zyn::URL_FRAGMENT).IsEmpty()) return CString();
    return ZOZUtil::getAbsUrl(site_, ref, pageUrl_, baseHref_, 0, nullptr);
}

bool CQelHTMLDocUtilSiteMenu::loadSiteLinkParts(Document* document) {
    if (!document) return false;
    DomUtil util(document);
    CVozAdoUtSiteMenu siteMenu(document);
    ZynElementArray divs;
    siteMenu.getSiteLinkPartsDiv(divs);
    bool replaced = false;
    for (int i = 0; i < divs.GetSize(); ++i) {
        CString name;
        if (!CVozAdoUtSiteMenu::getSiteMenuFilename(name, divs[i])) continue;
        const CString path = partFilePath(name, [this](const CString& ref) { return getAbsUrl(ref); });
        Element* copy = copyFromPartFile(path, EID_DIV, document, nullptr);
        if (copy && replaceBlock(util, divs[i], copy)) replaced = true;
    }
    return replaced;
}

bool CQelHTMLDocUtilSiteMenu::loadSiteMenu(Document* document) {
    if (!document) return false;
    DomUtil util(document);
    CVozAdoUtSiteMenu siteMenu(document);
    ZynElementArray blocks;
    siteMenu.getSiteMenuDiv(blocks);
    bool replaced = false;
    for (int i = 0; i < blocks.GetSize(); ++i) {
        CString name;
        if (!CVozAdoUtSiteMenu::getSiteMenuFilename(name, blocks[i])) continue;
        const CString path = partFilePath(name, [this](const CString& ref) { return getAbsUrl(ref); });
        CString title;
        Element* copy = copyFromPartFile(path, EID_TABLE, document, &title);
        if (!copy) continue;
        nameMenuCopy(copy, title);
        if (replaceBlock(util, blocks[i], copy)) replaced = true;
    }
    // Link parts are searched for afresh once the menus are in place. Their outcome is not part of
    // the result, which reports menu blocks only.
    loadSiteLinkParts(document);
    return replaced;
}
