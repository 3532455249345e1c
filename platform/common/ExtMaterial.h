// The external material packages registered in the registry: each package has a name and
// the top folders of its materials, standard layouts, HTML layouts, CSS layouts, templates
// and template images. CZynExtMaterial lists the user's own materials, CZynExtMaterial2 the
// packages installed for the machine; both keep the same entries.
//
// Registry form: one sub-key per package below the list's key, read in name order (so the
// same registry always gives the same order), each with the text values "Name",
// "MaterialTop", "StdLayoutTop", "HTMLLayoutTop", "CSSLayoutTop", "TemplateTop" and
// "TemplateImageTop". A top that is given ends with "/"; an absent one is empty.
//
// The user's list starts with the external material folders of the contents manager:
// entries contentsKey() + "\File1", "\File2", ... each with "Path" (the material's top
// folder, kept as written), "Title" (its name) and "Filter" (the file kind it holds, a
// SampleFileKind number); the first entry without a path ends them. The user's packages
// follow them.
#pragma once

#include "platform/common/Registry.h"
#include "platform/common/VykFileType.h"
#include "platform/windows/CString.h"

#include <vector>

class CZynExtMaterial {
public:
    CZynExtMaterial();
    virtual ~CZynExtMaterial() = default;

    // Reads the registered packages (replacing what was read before); answers their count.
    // flags: none defined.
    int enumReg(int flags = 0);
    int getNum() const { return int(entries_.size()); }

    // Texts of one package; empty for an index out of range.
    CString getName(int index) const;
    CString getMaterialTop(int index) const;
    CString getStdLayoutTop(int index) const;
    CString getHTMLLayoutTop(int index) const;
    CString getCSSLayoutTop(int index) const;
    CString getTemplateTop(int index) const;
    CString getTemplateImageTop(int index) const;
    // The file kind an entry holds (SampleFileKind; 0 for a package or an index out of range)
    // and the material browsers' file type of that kind (pictures, sounds, style sheets,
    // scripts, applets); false for a kind no browser type picks.
    int getFileKind(int index) const;
    bool getFileType(int index, CVykFileType::FileType& type) const;

    // The keys the lists are read from (below the root of each).
    static CString userKey();     // "Software\Zyn\Dedazor\ExtMaterials" (HKCU)
    static CString machineKey();  // "Software\Zyn\Dedazor\ExtMaterialPackages" (HKLM)
    static CString contentsKey();  // the contents manager's "...\ContentsMgr\ExternalMaterials" (HKCU)

protected:
    CZynExtMaterial(HKEY root, const CString& key);

private:
    struct Entry {
        CString name;
        CString materialTop;
        CString stdLayoutTop;
        CString htmlLayoutTop;
        CString cssLayoutTop;
        CString templateTop;
        CString templateImageTop;
        int kind = 0;
    };
    void readContentsEntries();
    const Entry* entry(int index) const;

    HKEY root_;
    CString key_;
    std::vector<Entry> entries_;
};

// The packages installed for the machine (the layout catalogues read their folders).
class CZynExtMaterial2 : public CZynExtMaterial {
public:
    CZynExtMaterial2();
};

// The material themes registered for the user: one sub-key per theme below themeKey(), read
// in name order, each with the text value "Top" (the theme's top folder, kept as written).
// Read when the object is made.
class CZynExtMaterialTheme {
public:
    CZynExtMaterialTheme();
    int getNum() const { return int(tops_.size()); }
    // The top folder of a theme; empty for an index out of range.
    CString getTop(int index) const;
    static CString themeKey();  // "Software\Zyn\Dedazor\ExtMaterialThemes" (HKCU)

private:
    std::vector<CString> tops_;
};
