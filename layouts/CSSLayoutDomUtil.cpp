/*
 * Switches a page to another CSS layout by setting the BODY id and bringing the LINK elements of
 * the HEAD in line with the new layout's sheets. loadData finds the starting layout,
 * changeCSSLayoutLink compares old and new sheets, and applyCssLink edits one link at a time. In
 * the copy modes a sheet is first copied into the page's folder together with the files it refers
 * to, and the references in the copy are rewritten. The stack of added sheets remembers those
 * copies by sheet id, so that one sheet is not copied twice.
 */
#include "layouts/CSSLayoutDomUtil.h"

#include "platform/files/FileStatus.h"
#include "layouts/CssLayoutUtil.h"
#include "layouts/ZynCSSLayoutEngineer.h"
#include "platform/common/CodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/css/CCSSStyleAdapter.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileOps.h"
#include "platform/files/FolderListing.h"
#include "platform/files/WholeFileRead.h"
#include "platform/files/ZynTempFile.h"
#include "platform/scriptdata/CZynRecycledDB.h"
#include "platform/toolkit/TktUtil.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace {

// Sheets above 16 MiB (16,777,216 bytes) are not searched for references.
constexpr std::size_t kMaxSheetSize = std::size_t(16) << 20;

// This marker in place of a media or charset leaves the attribute of an existing link alone; a new
// link gets no such attribute.
bool isNoChange(const CString& value) { return value.CompareNoCase(u"[nochange]") == 0; }

// The HEAD's first LINK element, or null.
Element* firstLink(Element* head) {
    for (Node* n = head->getFirstChild() ? head->nextInTree(head) : nullptr; n; n = n->nextInTree(head))
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == EID_LINK)
            return static_cast<Element*>(n);
    return nullptr;
}

// The HEAD's element with the id, or null.
Element* headElementById(Element* head, const CString& id) {
    if (!head || id.IsEmpty()) return nullptr;
    return head->getElementByID(id.GetString());
}

// An element that has the id but is not a LINK does not count as the sheet's link.
bool hasLinkWithId(Element* head, const CString& id) {
    Element* e = headElementById(head, id);
    return e && e->getElementID() == EID_LINK;
}

// A full path on this machine becomes a file URL; a relative reference goes through as it is.
CString fileUrlWhenFull(const CString& href) {
    return is_full_path(href.GetString()) ? cat_file_colon(href.GetString()) : href;
}

// One key per file, links resolved, for the set of sheets already copied in one copy.
std::string fileKey(const CString& path) {
    std::error_code ec;
    // The weak form also accepts a path whose last parts do not exist yet. When resolving fails,
    // the unresolved path serves as the key.
    std::filesystem::path p = std::filesystem::weakly_canonical(zynNativePath(path.GetString()), ec);
    return ec ? zynNativePath(path.GetString()) : p.string();
}

// Errors are ignored: a duplicate that cannot be deleted is left behind and the operation goes on.
void removeFile(const CString& path) {
    std::error_code ec;
    std::filesystem::remove(zynNativePath(path.GetString()), ec);
}

}  // namespace

// ----- the stack -------------------------------------------------------------------------

CZynCSSLayoutAddedCssStack::~CZynCSSLayoutAddedCssStack() {
    // The stack owns its entries and deletes them here.
    for (int i = 0; i < GetSize(); ++i) delete GetAt(i);
    RemoveAll();
}

// Ids are unique without regard to case. The stack takes ownership when it returns true; on false
// the entry still belongs to the caller.
bool CZynCSSLayoutAddedCssStack::AddCss(CZynCSSLayoutAddedCss* css) {
    if (!css) return false;
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->cssId.CompareNoCase(css->cssId) == 0) return false;
    Add(css);
    return true;
}

CString CZynCSSLayoutAddedCssStack::getCSSPathByCssId(const CString& cssId) const {
    if (cssId.IsEmpty()) return CString();
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->cssId.CompareNoCase(cssId) == 0) return GetAt(i)->path;
    return CString();
}

// ----- the page's layout -----------------------------------------------------------------

CZynCSSLayoutDomUtil::CZynCSSLayoutDomUtil(const CString& preferred, const CString& partsPath)
    : preferredLayoutId(preferred), partsCssPath(partsPath) {}

// The path given to the constructor wins when it names a file. The product's own sheet is returned
// without a check that it exists, and the result is empty when the product folder is unknown.
CString CZynCSSLayoutDomUtil::getPartsCSSPath() const {
    if (!partsCssPath.IsEmpty() && is_file(partsCssPath.GetString())) return partsCssPath;
    const CString folder = CVykCommon::getProductFolder(18, 0);
    if (folder.IsEmpty()) return CString();
    CString path = concat_path(folder.GetString(), CVykCommon::getProductSubFolder(120).GetString());
    return concat_path(path.GetString(), u"zynparts.css");
}

// The catalogue has one present layout that each successful lookup replaces. The preferred items
// are therefore read out before the page's id is looked up, and the lookup for the page comes
// last. False means that there is no catalogue or that it does not know the page's layout.
bool CZynCSSLayoutDomUtil::loadData(Document* page) {
    pageLayoutId = CCssLayoutUtil(page).getLayoutId();
    CZynCSSLayoutEngineer* catalogue = CZynCSSLayoutEngineer::getInstance();
    if (!catalogue) return false;
    CCSSLayoutTheme* preferredTheme = nullptr;
    CCSSLayoutDesign* preferredDesign = nullptr;
    CCSSLayoutLayout* preferredLayout = nullptr;
    if (!preferredLayoutId.IsEmpty() && catalogue->setPresentLayoutId(preferredLayoutId, true)) {
        preferredTheme = catalogue->getPresentThemeItem();
        preferredDesign = catalogue->getPresentDesignItem();
        preferredLayout = catalogue->getPresentLayoutItem();
    }
    if (!catalogue->setPresentLayoutId(pageLayoutId, false)) return false;
    initTheme = catalogue->getPresentThemeItem();
    initDesign = catalogue->getPresentDesignItem();
    initLayout = catalogue->getPresentLayoutItem();
    // Within the same theme the preferred design and layout become the starting point; with
    // another theme the page's own ones stay. pageLayoutId keeps the page's id in both cases.
    if (preferredTheme && preferredTheme == initTheme) {
        initDesign = preferredDesign;
        initLayout = preferredLayout;
    }
    return true;
}

// True means a link was added; a page that already has the link gives false.
bool CZynCSSLayoutDomUtil::setPartsCSS(Document* page) {
    const CString path = getPartsCSSPath();
    if (!page || path.IsEmpty()) return false;
    Element* head = page->getHEADElement(nullptr, true);
    if (!head || hasLinkWithId(head, getPartsCSSID())) return false;
    Element* link = page->createElement(u"link");
    if (!link) return false;
    link->setAttribute(u"REL", u"stylesheet");
    link->setAttribute(u"HREF", cat_file_colon(path.GetString()).GetString());
    link->setAttribute(u"TYPE", u"text/css");
    link->setAttribute(u"ID", getPartsCSSID().GetString());
    // Placed before the first link, the parts sheet comes earlier in the cascade, so the page's
    // other sheets override it where rules have equal weight.
    if (Element* first = firstLink(head)) first->getParentNode()->insertBefore(link, first);
    else head->appendChild(link);
    return true;
}

bool CZynCSSLayoutDomUtil::changeCSSLayoutLink(Document* page, CCSSLayoutLayout* layout,
                                               KisekaeMode mode, const CString& pageLocation,
                                               CZynCSSLayoutAddedCssStack* stack) {
    if (!page || !layout || layout->layoutId.IsEmpty()) return false;
    Element* body = page->getBODYElement(nullptr, false);
    if (!body) return false;
    // The old id is needed below to find the layout the page had, so it is read before the next
    // line overwrites it.
    const CString oldId(body->getAttribute(u"id").c_str());
    body->setAttribute(u"id", layout->layoutId.GetString());

    // Linking compares with the layout this object applied last, the copy modes with the one found
    // by loadData.
    CCSSLayoutLayout* previous = mode != KISEKAE_LINK ? initLayout : currentLayout;
    bool full = false;
    // When the theme or the design changes, comparing single sheets is not enough: every sheet
    // with an id is applied again.
    if (mode == KISEKAE_LINK && previous) {
        if (!previous->themeId.IsEmpty() && previous->themeId.CompareNoCase(layout->themeId) != 0)
            full = true;
        else if (!previous->designId.IsEmpty() && previous->designId.CompareNoCase(layout->designId) != 0)
            full = true;
    }
    if ((!previous || previous == layout) && layout->layoutId != oldId) {
        // The page's own layout before the change is the one to compare with.
        CZynCSSLayoutEngineer* catalogue = CZynCSSLayoutEngineer::getInstance();
        if (catalogue && catalogue->setPresentLayoutId(oldId, false))
            previous = catalogue->getPresentLayoutItem();
    }

    // Without a sheet array the HEAD is left alone, but the BODY id has been set and the call
    // still succeeds.
    CCSSLayoutCSSArray* sheets = layout->getCSSArray();
    if (sheets) {
        // The link handled last. New links go in after it, which keeps them in the order of the
        // layout's sheets; the parts sheet is handled first for that reason.
        Element* last = nullptr;
        if (full || !hasLinkWithId(page->getHEADElement(nullptr, false), getPartsCSSID()))
            applyCssLink(page, getPartsCSSID(), getPartsCSSPath(), CString(), CString(), last, mode,
                         pageLocation, stack);
        for (int i = 0; i < sheets->GetSize(); ++i) {
            const CCSSLayoutCSS* sheet = sheets->GetAt(i);
            if (!sheet || sheet->cssId.IsEmpty()) continue;
            const CCSSLayoutCSS* before = previous ? previous->getCSSLayoutCSSByCssId(sheet->cssId) : nullptr;
            // A sheet that the previous layout lacks is compared with an empty one, so a path,
            // media or charset of its own is enough to make it differ.
            const CCSSLayoutCSS none;
            const CCSSLayoutCSS& q = before ? *before : none;
            const bool differs = sheet->path.CompareNoCase(q.path) != 0 ||
                                 sheet->media.CompareNoCase(q.media) != 0 ||
                                 sheet->charset.CompareNoCase(q.charset) != 0;
            // A sheet is also applied when its values match but the page has lost the link. One
            // whose path became empty differs from before and reaches applyCssLink with an empty
            // path, which deletes its link.
            if (full || differs ||
                (!sheet->path.IsEmpty() && !hasLinkWithId(page->getHEADElement(nullptr, false), sheet->cssId)))
                applyCssLink(page, sheet->cssId, sheet->path, sheet->media, sheet->charset, last, mode,
                             pageLocation, stack);
        }
        // Removes what the old layout brought in and the new one has no path for. Sheets with an
        // id in neither layout, such as the user's own, are not touched.
        if (previous) {
            Element* head = page->getHEADElement(nullptr, false);
            for (int i = 0; head && i < previous->cssFiles.GetSize(); ++i) {
                const CCSSLayoutCSS* old = previous->cssFiles.GetAt(i);
                if (!old || old->cssId.IsEmpty() || !layout->getCSSPathByCssId(old->cssId).IsEmpty())
                    continue;
                if (Element* gone = headElementById(head, old->cssId)) page->deleteNodes(gone);
            }
        }
    }
    // The next call in KISEKAE_LINK mode compares with this layout.
    currentLayout = layout;
    return true;
}

void CZynCSSLayoutDomUtil::applyCssLink(Document* page, const CString& cssId, const CString& path,
                                        const CString& media, const CString& charset,
                                        Element*& last, KisekaeMode mode,
                                        const CString& pageLocation,
                                        CZynCSSLayoutAddedCssStack* stack) {
    // href changes as the sheet is copied, while path keeps the value the caller gave. The tests
    // for an empty path below rely on that.
    CString href = path;
    Element* head = page->getHEADElement(nullptr, !path.IsEmpty());
    if (!head) return;
    Element* existing = headElementById(head, cssId);
    if ((mode == KISEKAE_COPY_RELATIVE || mode == KISEKAE_COPY_URL) && !path.IsEmpty()) {
        copyCssIntoPageFolder(cssId, href, media, charset, mode, pageLocation, stack);
        // In relative mode the link is written relative to the page. In URL mode href stays a full
        // path, which fileUrlWhenFull turns into a file URL.
        if (mode == KISEKAE_COPY_RELATIVE)
            href = relative_path(strip_file_colon(pageLocation.GetString()).GetString(), href.GetString());
    }
    // An existing link is changed in place, so its position among the sheets, and with it the
    // cascade order, stays the same.
    if (existing && existing->getElementID() == EID_LINK) {
        if (path.IsEmpty()) {
            page->deleteNodes(existing);
            return;
        }
        existing->setAttribute(u"HREF", fileUrlWhenFull(href).GetString());
        if (media.IsEmpty()) existing->removeAttribute(u"media");
        else if (!isNoChange(media)) existing->setAttribute(u"media", media.GetString());
        if (charset.IsEmpty()) existing->removeAttribute(u"charset");
        else if (!isNoChange(charset)) existing->setAttribute(u"charset", charset.GetString());
        last = existing;
        return;
    }
    if (path.IsEmpty()) return;
    Element* link = page->createElement(u"link");
    if (!link) return;
    link->setAttribute(u"REL", u"stylesheet");
    link->setAttribute(u"HREF", fileUrlWhenFull(href).GetString());
    link->setAttribute(u"TYPE", u"text/css");
    link->setAttribute(u"ID", cssId.GetString());
    if (!media.IsEmpty() && !isNoChange(media)) link->setAttribute(u"MEDIA", media.GetString());
    if (!charset.IsEmpty() && !isNoChange(charset)) link->setAttribute(u"CHARSET", charset.GetString());
    // The place is chosen in three steps: after the link handled last, else before the first link
    // of the HEAD, else at its end.
    if (last && last->getParentNode()) last->getParentNode()->insertAfter(link, last);
    else if (Element* first = firstLink(head)) first->getParentNode()->insertBefore(link, first);
    else head->appendChild(link);
    last = link;
}

// ----- copies ----------------------------------------------------------------------------

void CZynCSSLayoutDomUtil::copyCssIntoPageFolder(const CString& cssId, CString& href,
                                                 const CString& media, const CString& charset,
                                                 KisekaeMode mode, const CString& pageLocation,
                                                 CZynCSSLayoutAddedCssStack* stack) {
    // href is overwritten with the target below, so the source path is kept for the copy.
    const CString source = href;
    const CString folder = getBasePath(strip_file_colon(pageLocation.GetString()).GetString());
    const CString name = getBaseName(source.GetString());
    // Without a folder or a file name href still names the source, and the page links the original
    // sheet.
    if (folder.IsEmpty() || name.IsEmpty()) return;
    const CString target = concat_path(folder.GetString(), name.GetString());
    bool needCopy = false;
    if (!is_file(target.GetString())) {
        href = target;
        needCopy = true;
    } else {
        // The name is taken. The path returned here may be that of a file already there; it is
        // then linked and nothing is copied or put on the stack.
        const CString unique = ZynTempFile::makeUniquePath(name, folder, 0, source);
        if (unique.IsEmpty()) return;
        href = unique;
        needCopy = !is_file(href.GetString());
    }
    if (!needCopy || (mode != KISEKAE_COPY_RELATIVE && mode != KISEKAE_COPY_URL) || !stack) return;
    // A copy made earlier for the same sheet id takes the place of the path just chosen.
    const CString known = stack->getCSSPathByCssId(cssId);
    if (!known.IsEmpty()) {
        href = known;
        return;
    }
    // The chosen place is free: the copy never replaces a file.
    if (!ZynCopyFile(source.GetString(), href.GetString(), 1, 0)) return;
    // The sheet itself is entered first, so an import that leads back to it links this copy
    // instead of making another.
    std::map<std::string, CString> copies{{fileKey(source), href}};
    copyReferences(href, source, copies);
    // The comparison has to wait until the references are rewritten, because only then can the
    // copy equal one from an earlier run. If "style1.css" turns out the same as "style.css", it is
    // deleted and "style.css" is linked.
    const CString same = findIdenticalFile(href, getBasePath(href.GetString()));
    if (!same.IsEmpty()) {
        removeFile(href);
        href = same;
    }
    stack->AddCss(new CZynCSSLayoutAddedCss(cssId, href, media, charset));
}

// Creates the folder when it is missing. An empty result means that it could not be created or
// that no name was found. The path returned may name an existing file, which callers have to
// check.
CString CZynCSSLayoutDomUtil::makeTargetPath(const CString& folder, const CString& file) {
    CString dir = folder;
    if (!hasEndYenMark(dir.GetString())) addLastYenMark(dir);
    if (!is_directory(dir.GetString()) && !createFolderPath(dir.GetString())) return CString();
    return ZynTempFile::makeUniquePath(getBaseName(file.GetString()), dir, 0, file);
}

CString CZynCSSLayoutDomUtil::findIdenticalFile(const CString& path, const CString& folder) {
    CString stem = getBaseFname(path.GetString());
    // Trailing digits are cut so that numbered copies find each other: "style12.css" searches
    // "style*.css" and meets "style.css" and "style1.css" too. A name made of digits alone
    // searches every file with the same extension.
    while (!stem.IsEmpty() && ZynTempFile::isNumber(stem[stem.GetLength() - 1]))
        stem = stem.Left(stem.GetLength() - 1);
    const CString ext = getBaseExt(path.GetString());
    CString pattern = stem + u"*";
    if (!ext.IsEmpty()) pattern += u"." + ext;
    CString dir = folder;
    if (!hasEndYenMark(dir.GetString())) addLastYenMark(dir);
    for (const CString& name : zynListFolder(dir.GetString(), pattern.GetString(), true, false)) {
        const CString candidate = dir + name;
        // The pattern also matches the file itself, which would otherwise count as its own
        // duplicate.
        if (candidate.CompareNoCase(path) == 0) continue;
        if (cmp_file(candidate.GetString(), path.GetString())) return candidate;
    }
    return CString();
}

int CZynCSSLayoutDomUtil::copyCssReferences(const CString& copy, const CString& source) {
    std::map<std::string, CString> copies{{fileKey(source), copy}};
    return copyReferences(copy, source, copies);
}

// Returns how many references were rewritten in this one sheet; those in sheets it imports are not
// added. Zero also covers a sheet that could not be read, encoded or written, and it does not mean
// that no referenced file was copied.
int CZynCSSLayoutDomUtil::copyReferences(const CString& copy, const CString& source,
                                         std::map<std::string, CString>& copies) {
    std::string bytes;
    if (zynReadWholeFile(copy, kMaxSheetSize, bytes) != ZynReadResult::Ok || bytes.empty()) return 0;
    CodeConv conv;
    const char16_t* decoded =
        conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), 0, true);
    std::u16string text;
    // A sheet that does not decode is taken byte for byte, and written back the same way, so
    // that only the rewritten references change.
    const bool bytewise = !decoded;
    if (decoded) text.assign(decoded, conv.GetLength());
    else
        for (unsigned char b : bytes) text += char16_t(b);
    if (text.empty()) return 0;

    // The adapter gets the address of the copy, not of the source, as its base.
    CString base = cat_file_colon(copy.GetString());
    conv_std_path(base);
    CCSSStyleAdapter adapter(CString(text.c_str()), nullptr, base, CString());
    if (adapter.GetCount() == 0) return 0;
    CString folder = getBasePath(copy.GetString());
    addLastYenMark(folder);
    if (!is_directory(folder.GetString()) && !createFolderPath(folder.GetString())) return 0;
    const CString sourceFolder = getBasePath(source.GetString());

    int rewritten = 0;
    for (int i = 0; i < adapter.GetCount(); ++i) {
        const CString url = adapter.GetUrl(i);
        // Full URLs are never fetched; a root-relative one names the site's root, which is no
        // folder of this machine.
        if (url.IsEmpty() || is_full_url(url.GetString()) || url[0] == u'/' || url[0] == u'#') continue;
        // Copied files go straight into the folder of the copy, so a reference with a folder part
        // has to change. When the name is free there, "img/bg.gif" is copied to "bg.gif" beside
        // the sheet and the reference becomes "bg.gif".
        bool rewrite = !getBasePath(url.GetString()).IsEmpty();
        CString relative = url;
        conv_pc_path(relative);
        // The reference is resolved against the source's folder, where the file to copy is.
        const CString file = make_fullurl(relative.GetString(), sourceFolder.GetString());
        // Where the unchanged reference would lead from the copy. If the target is elsewhere, for
        // example under a numbered name, the reference must be rewritten.
        const CString natural = make_fullurl(relative.GetString(), folder.GetString());
        CString target;
        if (CZynTktUtil::whatKindOfFile(file, false) == TKT_STYLE_SHEET) {
            const std::string key = fileKey(file);
            auto at = copies.find(key);
            if (at != copies.end()) {
                // A sheet copied before in this run (a cycle of imports, or a sheet imported
                // twice): its copy is linked, nothing is copied again.
                target = at->second;
            } else {
                // A free name: a copy is rewritten, so it never goes over a file that is there.
                target = ZynTempFile::makeUniquePath(getBaseName(file.GetString()), folder, 0, CString());
                if (target.IsEmpty() || !is_file(file.GetString()) ||
                    !ZynCopyFile(file.GetString(), target.GetString(), 1, 0))
                    continue;
                // Entered before the recursion, since this is what ends a cycle: when two sheets
                // import each other, the second finds the first here.
                copies[key] = target;
                copyReferences(target, file, copies);
                const CString same = findIdenticalFile(target, getBasePath(target.GetString()));
                if (!same.IsEmpty()) {
                    removeFile(target);
                    target = same;
                    // The entry must follow the replacement, or a later import of the same sheet
                    // would link the deleted copy.
                    copies[key] = target;
                }
            }
            if (natural.CompareNoCase(target) != 0) rewrite = true;
        } else {
            target = makeTargetPath(folder, file);
            // A target that already exists is linked without copying.
            if (!target.IsEmpty() && !is_file(target.GetString())) {
                CString reference;
                int type = ZYNRECYCLEDDB::DT_ANY;
                // The reference name that the recycled database holds for the source is carried
                // over to the copy under a new name, except for images of kind TKT_IMAGE_MIF.
                const bool hasReference = CZynRecycledDB::GetReferenceFileName(file, reference, type);
                if (ZynCopyFile(file.GetString(), target.GetString(), 1, 0)) {
                    if (hasReference) {
                        const CString newReference = CZynRecycledDB::getNewRefName(target, reference, false);
                        if (CZynTktUtil::whatKindOfImage(target) != TKT_IMAGE_MIF)
                            CZynRecycledDB::AddRecycled(type, target, newReference, true);
                    }
                    if (natural.CompareNoCase(target) != 0) rewrite = true;
                }
            } else if (natural.CompareNoCase(target) != 0) {
                rewrite = true;
            }
        }
        if (!rewrite || target.IsEmpty()) continue;
        const CString newUrl = relative_path(copy.GetString(), target.GetString());
        // A reference that comes out the same apart from case is left as written and not counted.
        if (newUrl.CompareNoCase(url) == 0) continue;
        if (adapter.SetNewUrl(i, newUrl)) ++rewritten;
    }
    // Without a changed reference the copy is not written at all and stays byte for byte equal to
    // its source.
    if (rewritten == 0) return 0;
    // The new references have to be worked into the text before GetResult is read.
    adapter.Update();
    const CString result = adapter.GetResult();
    std::string out;
    if (bytewise) {
        // Each character stands for one byte here, the reverse of the widening done when the sheet
        // was read.
        for (int i = 0; i < result.GetLength(); ++i) {
            if (result[i] > 0xFF) return 0;  // a name the bytes cannot hold: the copy stays
            out += char(result[i]);
        }
    } else {
        // The charset (and byte-order mark) the sheet was read in, every byte of it.
        const char* encoded = conv.Export(result.GetString(), result.GetLength(), 0, 0);
        if (!encoded) return 0;
        out.assign(encoded, conv.GetExportLength());
    }
    // The atomic write replaces the copy as a whole, so a failure leaves the earlier contents and
    // not half a sheet.
    if (!zynWriteFileAtomic(copy.GetString(), out.data(), out.size())) return 0;
    return rewritten;
}
