// The filters a bookmark folder of the contents panel can have, and where the bookmarks are
// kept. A bookmark stores the index of its filter in this list, not the file kind, and four
// entries exist only with the program's server features, so the meaning of a stored index
// depends on that option at the time it is read. The bookmark dialog (ContentsBMDlg.h)
// writes the list; the contents-folder plug-in (ZynContentsFolder.h) reads it.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

#include <vector>

// One filter: the host string of its label and the SampleFileKind it lists.
struct ContentsBookmarkFilter {
    UINT stringId;
    int fileKind;
    bool serverOnly;  // listed only with the program's server features
};

// Every filter in list order, with and without the server features.
extern const ContentsBookmarkFilter kContentsBookmarkFilters[17];

// The program option that adds the server filters (off without the option singleton).
bool contentsBookmarkServerFeatures();
// The filters of the list under the current option, in list order.
std::vector<ContentsBookmarkFilter> contentsBookmarkFilters();

// Registry keys of the bookmarks, below the contents manager's key (HKEY_CURRENT_USER):
// "\Bookmark" holds one sub-key "File<n>" per bookmark, n counted from 1, each with the
// values "Title", "Path" and "Filter" (the filter's index).
CString contentsBookmarkKey();
CString contentsBookmarkEntryKey(int number);

namespace ZynContentsBMDoooShiyomonai {
// The SampleFileKind of the filter at index under the current option; 7 (all files) for an
// index outside the list.
int getFileType(int index);
// The index of the filter listing fileKind under the current option; the index of the
// all-files filter (the last one) for a kind the list does not hold.
int getFileTypeIndex(int fileKind);
}  // namespace ZynContentsBMDoooShiyomonai
