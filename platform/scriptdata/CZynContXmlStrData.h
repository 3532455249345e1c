// CZynContXmlStrData: the name map of a layout folder ("laymap.xml"): which display name
// each sub-folder is shown under. Form:
//   <laymap>
//     <item folder="sub-folder name" name="display name"/>
//   </laymap>
// Items without a folder are skipped. A missing, unreadable or malformed file (or one over
// 1 MiB) reads as an empty map; no DTD or outside entity is read.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Lists.h"

#include <vector>

class CZynContXmlStrData {
public:
    explicit CZynContXmlStrData(const CString& path);
    virtual ~CZynContXmlStrData() = default;

    // The number of entries read.
    int getCount() const { return static_cast<int>(folders_.size()); }
    // Appends the folder names and, in parallel, their display names.
    void GetStrMap(CStringList& folderNames, CStringList& displayNames) const;
    // The display name of a folder name (toDisplayName), or the folder name of a display
    // name, the first entry matching without case; empty when none does.
    CString lookUp(const CString& name, bool toDisplayName) const;

private:
    std::vector<CString> folders_;
    std::vector<CString> names_;
};
