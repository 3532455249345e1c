// The layout catalogue of either kind: its records and present layout, the folders it loads,
// the reader of one catalogue file and the writer of the user's part. Built for the two
// kinds at the end of the file.
#include "layouts/LayoutCatalogue.h"

#include "platform/files/FileStatus.h"
#include "layouts/LayoutCatalogueClear.h"
#include "layouts/LayoutFileUtil.h"
#include "layouts/ZynCSSLayoutEngineer.h"
#include "layouts/ZynHTMLLayoutEngineer.h"
#include "platform/common/ExtMaterial.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/CZynScrXmlData.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace LF = ZynLayoutFile;

template <class Kind>
void CZynLayoutCatalogue<Kind>::cleanup() {
    for (int i = 0; i < themes.GetSize(); ++i) delete themes.GetAt(i);
    themes.RemoveAll();
    // The present pointers refer to records of the themes just deleted, so they must be dropped
    // with them.
    forgetPresent();
}

// Clears ids and pointers together, so that neither is left describing a layout the other no
// longer does. It is const because the present layout is mutable state that queries may move.
template <class Kind>
void CZynLayoutCatalogue<Kind>::forgetPresent() const {
    presentLayoutId.Empty();
    presentDesignId.Empty();
    presentThemeId.Empty();
    presentLayout = nullptr;
    presentDesign = nullptr;
    presentTheme = nullptr;
}

template <class Kind>
typename Kind::Theme* CZynLayoutCatalogue<Kind>::getThemeItem(const CString& themeId) const {
    for (int i = 0; i < themes.GetSize(); ++i) {
        Theme* theme = themes.GetAt(i);
        // Case is ignored and the first match is returned; null means that no theme has this id.
        if (theme && theme->themeId.CompareNoCase(themeId) == 0) return theme;
    }
    return nullptr;
}

// Finds the layout by id, ignoring case, and records it with its design and theme as the present
// ones. An empty id returns false and leaves the present layout as it was.
template <class Kind>
bool CZynLayoutCatalogue<Kind>::setPresentLayoutId(const CString& layoutId, bool force) const {
    if (layoutId.IsEmpty()) return false;
    // The shortcut compares ids only and does not look at the records; force makes the search run
    // even for the layout already present.
    if (!force && layoutId.CompareNoCase(presentLayoutId) == 0) return true;
    // Done before the search, so an id that is not found leaves nothing present rather than the
    // previous layout.
    forgetPresent();
    bool found = false;
    for (int t = 0; t < themes.GetSize(); ++t) {
        Theme* theme = themes.GetAt(t);
        if (!theme) continue;
        for (int d = 0; d < theme->designs.GetSize(); ++d) {
            Design* design = theme->designs.GetAt(d);
            if (!design) continue;
            for (int l = 0; l < design->layouts.GetSize(); ++l) {
                Layout* layout = design->layouts.GetAt(l);
                if (!layout || layout->layoutId.CompareNoCase(layoutId) != 0) continue;
                // Takes the record's spelling, not the caller's: asking for "ab-01" when the
                // record says "AB-01" stores "AB-01".
                presentLayoutId = layout->layoutId;
                presentDesignId = layout->designId;
                presentThemeId = layout->themeId;
                presentLayout = layout;
                presentDesign = design;
                presentTheme = theme;
                found = true;
                // Ends the search of this design only. A match in a later design or theme replaces
                // this one, so the last match in catalogue order stands.
                break;  // the next design
            }
        }
    }
    return found;
}

template <class Kind>
bool CZynLayoutCatalogue<Kind>::loadFolder(const CString& folder, ZynStdLayoutType source) {
    const std::vector<CString> files = LF::catalogueFiles(folder, Kind::kPattern);
    for (const CString& file : files) addLayoutData(file, source, STDLAYOUT_NONE);
    // Tells whether the folder had catalogue files, not whether they could be read; the result of
    // addLayoutData is not passed on.
    return !files.empty();
}

// The order of loading matters, because addLayoutData merges each file into the themes and designs
// already there and a later design preview replaces an earlier one. Product folders come first,
// then the packages.
template <class Kind>
void CZynLayoutCatalogue<Kind>::loadProductData() {
    loadFolder(CVykCommon::getProductFolder(Kind::kProductFolder, 0), Kind::kProductSource);
    loadFolder(CVykCommon::getProductFolder(90, 0), STDLAYOUT_PRODUCT);
    std::vector<CString> external;
    CZynExtMaterial2 packages;
    const int count = packages.enumReg(0);
    // For each package, the folder for this kind comes before the general one; a package that
    // lacks either gives an empty path, which is skipped.
    for (int i = 0; i < count; ++i)
        for (const CString& folder : {Kind::packageTop(packages, i), packages.getStdLayoutTop(i)})
            if (!folder.IsEmpty()) external.push_back(folder);
    // This source type is what makes addLayoutData hold a file's layouts to the folders of its own
    // package.
    for (const CString& folder : external) loadFolder(folder, Kind::kExternalSource);
}

template <class Kind>
bool CZynLayoutCatalogue<Kind>::loadAppData() {
    loadFolder(CVykCommon::getProductFolder(Kind::kUserFolder, 0), Kind::kUserSource);
    loadFolder(CVykCommon::getProductFolder(89, 0), STDLAYOUT_USER);
    // Returned whether or not either folder held a file.
    return true;
}

// Passes the clearing helper two callbacks: one tells whether a record is the present layout,
// design or theme, the other drops the present state, so that its pointers need not outlive their
// records.
template <class Kind>
bool CZynLayoutCatalogue<Kind>::garbageClear(ZynStdLayoutType mask) {
    return LF::clearLayoutsOfType(
        themes, mask,
        [this](const void* item) { return item == presentLayout || item == presentDesign || item == presentTheme; },
        [this] { forgetPresent(); });
}

// Adds a shared part of the user's to a theme. It returns false when no theme has the id or when
// the theme already has the part.
template <class Kind>
bool CZynLayoutCatalogue<Kind>::registSharedParts(const CString& themeId, const CString& partsId,
                                                  const CString& name, const CString& desc) {
    Theme* theme = getThemeItem(themeId);
    if (!theme || hasSharedItem(&theme->sharedItems, partsId)) return false;
    // Design and layout ids stay empty because the part belongs to the theme as a whole; the
    // theme's list takes the new record.
    theme->sharedItems.Add(
        new CSTDShareId(partsId, name, desc, themeId, CString(), CString(), STDLAYOUT_USER));
    return true;
}

template <class Kind>
bool CZynLayoutCatalogue<Kind>::clearItems(CStdLayoutUserItemArray& items) const {
    for (int i = 0; i < items.GetSize(); ++i) delete items.GetAt(i);
    items.RemoveAll();
    return true;
}

// Merges one catalogue file into the records. Themes and designs with a known id are reused and
// added to, while layouts are appended without looking for one of the same id. It returns false
// only when the file has no root or its version is refused; a file whose layouts were left out
// still returns true.
template <class Kind>
bool CZynLayoutCatalogue<Kind>::addLayoutData(const CString& path, ZynStdLayoutType layoutType,
                                              ZynStdLayoutType designType) {
    using XmlData = typename Kind::XmlData;
    auto data = std::make_unique<XmlData>(path);
    Element* root = data->getRootElement();
    if (!root || !LF::versionAccepted(root)) return false;
    data->updateBaseDirAttributes();

    // A package's file may only name files of that package: they are copied into the
    // user's pages with the files they reference.
    const bool external = (layoutType & Kind::kExternalSource) != 0;
    // The list stays empty for other sources, whose layouts skip the folder test further down.
    const std::vector<CString> allowed = external ? LF::packageFolders(path, Kind::kPagesAreFiles)
                                                  : std::vector<CString>();
    // loadFolder passes STDLAYOUT_NONE, so designs made from its files take the file's own source
    // type. A design that already exists keeps the type it was made with.
    const ZynStdLayoutType newDesignType = designType != STDLAYOUT_NONE ? designType : layoutType;

    ZynNodePtrArray themeNodes;
    data->getThemeNodeArray(themeNodes);
    for (int t = 0; t < themeNodes.GetSize(); ++t) {
        Node* themeNode = themeNodes.GetAt(t);
        const CString themeId = CZynScrXmlData::getAttribute(themeNode, u"id");
        Theme* theme = nullptr;
        // The match is exact, case included, and the loop ends at the first one.
        for (int i = 0; i < themes.GetSize() && !theme; ++i)
            if (themes.GetAt(i) && themes.GetAt(i)->themeId == themeId) theme = themes.GetAt(i);
        if (!theme) {
            theme = new Theme();
            theme->themeId = themeId;
            // Added before its designs are read, so the theme stays in the catalogue even if none
            // of its layouts is accepted.
            themes.Add(theme);
        }
        LF::readShares(themeNode, theme->sharedItems, theme->themeId, CString(), CString(), layoutType);
        LF::readTexts(themeNode, *theme);

        ZynNodePtrArray designNodes;
        XmlData::getDesignNodeArray(themeNode, designNodes);
        for (int d = 0; d < designNodes.GetSize(); ++d) {
            Node* designNode = designNodes.GetAt(d);
            const CString designId = CZynScrXmlData::getAttribute(designNode, u"id");
            Design* design = nullptr;
            // Looks only within this theme, so two themes may each have a design of the same id.
            for (int i = 0; i < theme->designs.GetSize() && !design; ++i)
                if (theme->designs.GetAt(i) && theme->designs.GetAt(i)->designId == designId)
                    design = theme->designs.GetAt(i);
            if (!design) {
                design = new Design(newDesignType);
                design->designId = designId;
                design->themeId = theme->themeId;
                theme->designs.Add(design);
            }
            // Of the three ids only the owner's is given: the theme's for theme parts, the
            // design's here and the layout's further down.
            LF::readShares(designNode, design->sharedItems, CString(), design->designId, CString(),
                           layoutType);
            LF::readTexts(designNode, *design);
            Kind::readDesignFiles(*data, designNode, *design);
            // A file that gives no preview keeps the one an earlier file gave.
            const CString preview = LF::existingChildPath(*data, designNode, u"preview");
            if (!preview.IsEmpty()) design->previewPath = preview;

            ZynNodePtrArray layoutNodes;
            XmlData::getLayoutNodeArray(designNode, layoutNodes);
            for (int l = 0; l < layoutNodes.GetSize(); ++l) {
                Node* layoutNode = layoutNodes.GetAt(l);
                // Held by a unique_ptr until it is accepted, so that leaving it out frees it with
                // its records.
                auto layout = std::make_unique<Layout>(layoutType);
                layout->layoutId = CZynScrXmlData::getAttribute(layoutNode, u"id");
                layout->themeId = theme->themeId;
                layout->designId = design->designId;
                LF::readTexts(layoutNode, *layout);
                // The layout node's own path serves as the preview if that file exists; an
                // existing preview child, read next, takes precedence over it.
                const CString own = data->getAbsoluteFilePath(layoutNode);
                if (!own.IsEmpty() && is_file(own.GetString())) layout->previewPath = own;
                const CString layoutPreview = LF::existingChildPath(*data, layoutNode, u"preview");
                if (!layoutPreview.IsEmpty()) layout->previewPath = layoutPreview;
                LF::readShares(layoutNode, layout->sharedItems, CString(), CString(),
                               layout->layoutId, layoutType);
                Kind::readLayoutFiles(*data, layoutNode, *layout);
                bool escapes = false;
                if (external)
                    for (const CString& file : Kind::filesOf(*layout))
                        if (!file.IsEmpty() && !LF::insideFolders(file, allowed)) escapes = true;
                if (escapes) continue;  // the layout is left out; the rest of the file is read
                design->layouts.Add(layout.release());
            }
        }
    }
    return true;
}

// Writes the user's part of the catalogue to fileName in folder. The document starts from the
// kind's template, gets a theme, design and layout element for each user layout and the themes'
// user shares, and is then saved. False means an empty name, no usable document, nothing to write
// or a failed save.
template <class Kind>
bool CZynLayoutCatalogue<Kind>::saveAppData(const CString& fileName, const CString& folder) {
    if (fileName.IsEmpty()) return false;
    CString outPath = folder;
    // Without the separator, folder "user" and file "a" would join to "usera".
    if (!hasEndYenMark(outPath.GetString())) addLastYenMark(outPath);
    outPath += fileName;

    // The braces matter: with CString() in their place, the line would declare a function instead
    // of a variable.
    typename Kind::XmlData data(CString{});
    const CString text = LF::templateText(Kind::kTemplateName);
    data.zynSxdCreateNodeDataFromData(text.GetString(), text.GetLength(), nullptr);
    data.setCharset(4);  // UTF-8
    Document* doc = data.getDocument();
    Element* root = data.getRootElement();
    // A template that supplies no root element gets an empty one of the kind's root name.
    if (doc && !root) root = data.createRootElement(doc, Kind::kRootName);
    if (!doc || !root) return false;

    // The theme's element, made on first use with its texts and kept at the end of the root.
    const auto themeElement = [&](Element*& made, Theme* theme) {
        if (!made) {
            made = LF::makeIdElement(doc, u"theme", theme->themeId);
            Kind::writeThemeTexts(doc, made, *theme);
        }
        // Appending an element that is already in the tree moves it, so calling this for every
        // layout still leaves one element for the theme.
        root->appendChild(made);
        return made;
    };
    // A preview, written as the kind writes an empty one.
    const auto writePreview = [&](Element* parent, const CString& path) {
        const CString relative = LF::relativeTo(outPath, path);
        // An empty preview is written only for a kind that asks for it; otherwise the element is
        // left out.
        if (!relative.IsEmpty() || Kind::kWritesEmptyPreview) LF::appendTextChild(doc, parent, u"preview", relative);
    };

    bool written = false;
    for (int t = 0; t < themes.GetSize(); ++t) {
        Theme* theme = themes.GetAt(t);
        if (!theme) continue;
        Element* themeEl = nullptr;
        for (int d = 0; d < theme->designs.GetSize(); ++d) {
            Design* design = theme->designs.GetAt(d);
            if (!design) continue;
            Element* designEl = nullptr;
            for (int l = 0; l < design->layouts.GetSize(); ++l) {
                Layout* layout = design->layouts.GetAt(l);
                // Tested before any element is made, so a theme or design with nothing of the
                // user's leaves no empty element behind.
                if (!layout || !(layout->getLayoutType() & STDLAYOUT_USER_MASK) || !Kind::writes(*layout)) continue;
                themeElement(themeEl, theme);
                // Made at the design's first user layout and reused for the others, so its texts
                // and files are written once.
                if (!designEl) {
                    designEl = LF::makeIdElement(doc, u"design", design->designId);
                    LF::appendTextChild(doc, designEl, u"name", design->name);
                    LF::appendTextChild(doc, designEl, u"description", design->desc);
                    LF::appendTextChild(doc, designEl, u"grouplabel", design->groupName);
                    writePreview(designEl, design->previewPath);
                    Kind::writeDesignFiles(doc, designEl, *design, outPath);
                }
                Element* layoutEl = LF::makeIdElement(doc, u"layout", layout->layoutId);
                LF::appendTextChild(doc, layoutEl, u"name", layout->name);
                LF::appendTextChild(doc, layoutEl, u"description", layout->desc);
                LF::appendTextChild(doc, layoutEl, u"grouplabel", layout->groupName);
                writePreview(layoutEl, layout->previewPath);
                Kind::writeLayoutFiles(doc, layoutEl, *layout, outPath);
                designEl->appendChild(layoutEl);
                // Appending the design again with each further layout only moves it within the
                // theme, without making a copy.
                themeEl->appendChild(designEl);
                written = true;
            }
        }
        // A theme may have user shares and no user layout; it then gets its element here, holding
        // the shares without any design.
        if (LF::hasUserShares(theme->sharedItems)) {
            themeElement(themeEl, theme);
            LF::writeUserShares(doc, themeEl, theme->sharedItems);
            written = true;
        }
    }
    if (!written) {
        // Nothing of the user's is left: the file goes, so that nothing old comes back.
        std::error_code ec;
        // The overload with an error code does not throw, so a file that is absent or cannot be
        // removed changes nothing in the result.
        std::filesystem::remove(zynNativePath(outPath.GetString()), ec);
        return false;
    }
    // The two folder numbers are the ones loadAppData reads, so the save covers the same places
    // the next load will look in.
    return LF::saveAndReplaceUserFiles(data, outPath, Kind::kPattern, {Kind::kUserFolder, 89});
}

// The member templates are defined in this source file, so each kind must be instantiated here; a
// new kind without such a line would fail to link where it is used.
template class CZynLayoutCatalogue<CZynCSSLayoutKind>;
template class CZynLayoutCatalogue<CZynHTMLLayoutKind>;
