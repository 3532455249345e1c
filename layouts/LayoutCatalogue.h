// CZynLayoutCatalogue: the one catalogue of layouts both catalogues are made of, the CSS
// layouts (ZynCSSLayoutEngineer.h) and the HTML layouts (ZynHTMLLayoutEngineer.h). It holds
// the themes with their designs and layouts, the present layout, the loading of the product,
// package and user folders, the reader that merges one catalogue file and the writer of the
// user's part. What differs between the two is given by the kind (CZynCSSLayoutKind,
// CZynHTMLLayoutKind): its records and file class, its folders, extension and sources, and
// the hooks that read and write the files of a layout (style sheets or pages) and the few
// texts the two file formats order differently.
#pragma once

#include "layouts/ZynStdLayoutEngineer.h"
#include "platform/windows/ProcessState.h"

template <class Kind>
class CZynLayoutCatalogue : public CZynStdLayoutEngineer {
public:
    using Theme = typename Kind::Theme;
    using Design = typename Kind::Design;
    using Layout = typename Kind::Layout;
    using ThemeArray = CTypedPtrArray<CPtrArray, Theme*>;

    ~CZynLayoutCatalogue() override { cleanup(); }

    // Deletes every theme (with everything under it) and empties the list; the present
    // layout, whose records went with the list, is forgotten.
    void cleanup();
    ThemeArray* getThemeArray() { return &themes; }
    // The first theme whose id equals the argument ignoring case, else null.
    Theme* getThemeItem(const CString& themeId) const;

    CString getPresentLayoutId() const { return presentLayoutId; }
    CString getPresentDesignId() const { return presentDesignId; }
    CString getPresentThemeId() const { return presentThemeId; }
    Layout* getPresentLayoutItem() const { return presentLayout; }
    Design* getPresentDesignItem() const { return presentDesign; }
    Theme* getPresentThemeItem() const { return presentTheme; }
    // Makes the layout of that id (ignoring case) present. An id equal to the present one
    // answers true at once unless `force`. Otherwise the present layout is dropped and the
    // catalogue searched: the first layout of the id in each design, the last design wins.
    // False when none has the id.
    bool setPresentLayoutId(const CString& layoutId, bool force) const;

    // Reads the user folders (the kind's and 89) again (their layouts are added). True.
    bool loadAppData();
    // Removes the theme shared parts, layouts and (then empty) designs whose source bits
    // meet the mask, then every theme left without designs and shared parts. A removed
    // present layout is forgotten. True when anything was removed.
    bool garbageClear(ZynStdLayoutType mask);
    // Adds a user shared part to the theme (found ignoring case) unless it holds the id
    // (case-sensitive). False when there is no theme or the id is there.
    bool registSharedParts(const CString& themeId, const CString& partsId, const CString& name,
                           const CString& desc);
    // Deletes every item of the caller's list and empties it; true.
    bool clearItems(CStdLayoutUserItemArray& items) const;

    // Writes the user part of the catalogue (layouts the kind lets through and theme shared
    // parts, with a bit of STDLAYOUT_USER_MASK) to fileName in folder, whole or not at all,
    // then removes the kind's other catalogue files of the user folders. With nothing to
    // write, the file is removed and the answer is false; a failed write answers false and
    // leaves every old file.
    bool saveAppData(const CString& fileName, const CString& folder);

protected:
    CZynLayoutCatalogue() = default;

    // The one catalogue of the class Engineer (each catalogue's getInstance and clean): made
    // by the first call (make, then the product and user folders read), deleted by
    // dropInstance and at a process-state reset (Engineer::clean).
    template <class Engineer>
    static Engineer* instanceOf(Engineer* (*make)()) {
        Engineer*& slot = instanceSlot<Engineer>();
        if (!slot) {
            slot = make();
            ZynProcessState::registerReset(&Engineer::clean);
            slot->loadProductData();
            slot->loadAppData();
        }
        return slot;
    }
    template <class Engineer>
    static void dropInstance() {
        Engineer*& slot = instanceSlot<Engineer>();
        delete slot;
        slot = nullptr;
    }

    // Merges one catalogue file: themes and designs by id (case-sensitive), layouts always
    // appended. layoutType marks every layout and shared part read; a new design gets
    // designType, or layoutType when that is 0. False for a missing or ill-formed file or a
    // file of another major version. In a file of an installed package, a layout with a file
    // outside the package's folders is left out.
    bool addLayoutData(const CString& path, ZynStdLayoutType layoutType, ZynStdLayoutType designType);
    void loadProductData();
    bool loadFolder(const CString& folder, ZynStdLayoutType source);
    // Forgets the present layout (ids and records).
    void forgetPresent() const;

    mutable CString presentLayoutId;
    mutable CString presentDesignId;
    mutable CString presentThemeId;
    mutable Layout* presentLayout = nullptr;
    mutable Design* presentDesign = nullptr;
    mutable Theme* presentTheme = nullptr;
    ThemeArray themes;  // owned, in load order

private:
    template <class Engineer>
    static Engineer*& instanceSlot() {
        static Engineer* instance = nullptr;
        return instance;
    }
};
