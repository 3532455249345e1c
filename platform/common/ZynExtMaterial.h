// CZynExtMaterial: the external material folders the user has registered, read from the
// contents-manager key: entries "ExternalMaterials\File1", "File2", ... each with "Path"
// (the material's top folder), "Title" (its name) and "Filter" (the file kind it holds,
// a SampleFileKind number). The first entry without a path ends the list.
#pragma once

#include "platform/common/VykFileType.h"
#include "platform/windows/CString.h"

#include <vector>

class CZynExtMaterial {
public:
    CZynExtMaterial() = default;
    virtual ~CZynExtMaterial() = default;

    // Reads the entries afresh; answers their number. flags: none defined.
    int enumReg(int flags = 0);
    int getNum() const { return static_cast<int>(entries_.size()); }

    // The fields of entry i; empty (or 0) for an index out of range.
    CString getName(int i) const;
    CString getMaterialTop(int i) const;
    int getFileKind(int i) const;
    // The browsers' file type of the kind entry i holds (pictures, sounds, style sheets,
    // scripts, applets); false for an index out of range or a kind no browser type picks.
    bool getFileType(int i, CVykFileType::FileType& type) const;

    // The registry key that holds the entries (below HKEY_CURRENT_USER).
    static CString registryKey();

private:
    struct Entry {
        CString name;
        CString top;
        int kind = 0;
    };
    const Entry* at(int i) const;

    std::vector<Entry> entries_;
};
