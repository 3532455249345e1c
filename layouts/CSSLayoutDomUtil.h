// CZynCSSLayoutDomUtil: makes a page wear another CSS layout. A page wears a layout when its
// BODY's "id" is the layout's id and its HEAD links each style sheet of the layout with a
// LINK whose ID is the style sheet's id; every such page also links the layout parts' style
// sheet under the id "zynparts". In the copying modes the layout's style sheets are copied
// into the page's folder with every file they reference (flat, beside the copy, under a
// unique name when one of other contents is there), and their url() references rewritten.
//
// CZynCSSLayoutAddedCssStack remembers the style sheets copied in one run of changes, so that
// several pages link the same copy and nothing is copied twice.
#pragma once

#include "layouts/CSSLayoutRecords.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <map>
#include <string>

class Document;
class Element;
class CCSSLayoutTheme;
class CCSSLayoutDesign;

// Modes of changeCSSLayoutLink.
enum KisekaeMode {
    KISEKAE_LINK = 0,          // compare with the layout last applied; LINK the catalogue files
    KISEKAE_LINK_INIT = 1,     // compare with the page's initial layout; LINK the catalogue files
    KISEKAE_COPY_RELATIVE = 2, // copy into the page's folder; LINK relative to the page
    KISEKAE_COPY_URL = 3,      // copy into the page's folder; LINK in file-URL form
};

// One style sheet copied in a run.
class CZynCSSLayoutAddedCss {
public:
    CZynCSSLayoutAddedCss() = default;
    CZynCSSLayoutAddedCss(const CString& cssId, const CString& path, const CString& media,
                          const CString& charset)
        : cssId(cssId), path(path), media(media), charset(charset) {}
    virtual ~CZynCSSLayoutAddedCss() = default;

    CString cssId;
    CString path;  // the copy
    CString media;
    CString charset;
};

class CZynCSSLayoutAddedCssStack : public CTypedPtrArray<CPtrArray, CZynCSSLayoutAddedCss*> {
public:
    CZynCSSLayoutAddedCssStack() = default;
    ~CZynCSSLayoutAddedCssStack();
    CZynCSSLayoutAddedCssStack(const CZynCSSLayoutAddedCssStack&) = delete;
    CZynCSSLayoutAddedCssStack& operator=(const CZynCSSLayoutAddedCssStack&) = delete;

    // Takes the entry unless it is null or its id is known (ignoring case); false then, and
    // the caller keeps it.
    bool AddCss(CZynCSSLayoutAddedCss* css);
    // The copy of the style sheet of that id (ignoring case); empty for an empty id or none.
    CString getCSSPathByCssId(const CString& cssId) const;
};

class CZynCSSLayoutDomUtil {
public:
    // preferredLayoutId: a layout to take as initial design and layout when it belongs to the
    // page's theme. partsCssPath: the parts style sheet, when it names an existing file.
    CZynCSSLayoutDomUtil(const CString& preferredLayoutId, const CString& partsCssPath);
    virtual ~CZynCSSLayoutDomUtil() = default;
    CZynCSSLayoutDomUtil(const CZynCSSLayoutDomUtil&) = delete;
    CZynCSSLayoutDomUtil& operator=(const CZynCSSLayoutDomUtil&) = delete;

    CString getId() const { return pageLayoutId; }
    CCSSLayoutTheme* getInitTheme() const { return initTheme; }
    CCSSLayoutDesign* getInitDesign() const { return initDesign; }
    CCSSLayoutLayout* getInitLayout() const { return initLayout; }
    CCSSLayoutLayout* getpCurrentLayout() const { return currentLayout; }
    void setpCurrentLayout(CCSSLayoutLayout* layout) { currentLayout = layout; }

    static CString getPartsCSSID() { return u"zynparts"; }

    // Learns the layout the page wears and its initial records; false without a catalogue
    // or when the catalogue does not know the page's layout. Moves the present layout.
    bool loadData(Document* page);
    // Links the parts style sheet (before the HEAD's first LINK) unless the page links it.
    bool setPartsCSS(Document* page);
    // Makes the page wear the layout (BODY id and style-sheet LINKs). pageLocation: the
    // page's file path or file URL. False for a null page or layout, a layout without id,
    // or a page without BODY.
    bool changeCSSLayoutLink(Document* page, CCSSLayoutLayout* layout, KisekaeMode mode,
                             const CString& pageLocation, CZynCSSLayoutAddedCssStack* stack);

    // The parts style sheet's file: partsCssPath when it exists, else "zynparts.css" in
    // sub-folder 120 of product folder 18.
    CString getPartsCSSPath() const;

    // The folder's file with the same bytes as path whose name is path's stem (less
    // trailing digits) followed by anything and path's extension; empty when none.
    static CString findIdenticalFile(const CString& path, const CString& folder);
    // A free place in folder (made when missing) for the file's name, or a file there with
    // the same bytes.
    static CString makeTargetPath(const CString& folder, const CString& file);
    // Copies what the style sheet at copy references (read against source's folder) beside
    // it and rewrites the references; answers how many were rewritten.
    int copyCssReferences(const CString& copy, const CString& source);

private:
    void applyCssLink(Document* page, const CString& cssId, const CString& path,
                      const CString& media, const CString& charset, Element*& last,
                      KisekaeMode mode, const CString& pageLocation,
                      CZynCSSLayoutAddedCssStack* stack);
    void copyCssIntoPageFolder(const CString& cssId, CString& href, const CString& media,
                               const CString& charset, KisekaeMode mode,
                               const CString& pageLocation, CZynCSSLayoutAddedCssStack* stack);
    // copies: the sheets copied in this run by source file (a cycle of imports ends at
    // the first sheet met again).
    int copyReferences(const CString& copy, const CString& source, std::map<std::string, CString>& copies);

    CString pageLayoutId;
    CCSSLayoutTheme* initTheme = nullptr;
    CCSSLayoutDesign* initDesign = nullptr;
    CCSSLayoutLayout* initLayout = nullptr;
    CCSSLayoutLayout* currentLayout = nullptr;
    CString preferredLayoutId;
    CString partsCssPath;
};
