// CZynScrLibDbData: the script library's snippet file (a Videdaru file, "*.dat"), read as far
// as the contents panel needs to import one: whether the file is a snippet file at all (it
// holds at least one entry) and the description it carries, which names the imported copy.
//
// File form: XML in UTF-8, at most kMaxFileSize bytes, no DTD read.
//
//   <videdaru description="Buttons and menus">
//     <snippet name="Round button">...code...</snippet>
//     <group name="Menus">
//       <snippet name="Drop-down">...</snippet>
//     </group>
//   </videdaru>
//
// Snippets stand directly below the root or in its groups (one level).
#pragma once

#include "platform/windows/CString.h"

#include <cstddef>
#include <vector>

class CZynScrLibDbData {
public:
    static constexpr std::size_t kMaxFileSize = 8u * 1024u * 1024u;

    CZynScrLibDbData() = default;
    virtual ~CZynScrLibDbData() = default;

    // Reads the file, replacing what was read before. mode: the parts the caller asks for
    // (the contents panel passes 6); every mode reads the description and the entries. False
    // (and nothing held) when the file is missing, too large or no snippet file.
    bool zynSldReadSnipetsDbData(const CString& path, int mode);
    void zynSldDestroyDbData();

    // Entries of group n: 0 every snippet of the file, n >= 1 those of the n-th group; 0 for
    // a group the file does not have, or when nothing was read.
    int zynSldGetDataCount(int group) const;
    // The file's description, empty when it has none.
    CString getDescription() const { return description_; }

private:
    CString description_;
    int topLevel_ = 0;
    std::vector<int> groups_;
};
