// The bookmark filter list and the translation between stored filter indexes and file kinds.
#include "browsers/ContentsBookmarkFilters.h"

#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"

const ContentsBookmarkFilter kContentsBookmarkFilters[17] = {
    {5568, 1, false},  {5565, 2, false},  {5571, 18, true},  {5599, 23, true},  {5597, 26, false},
    {5594, 3, false},  {5520, 4, false},  {5502, 5, false},  {5572, 6, false},  {5504, 22, true},
    {5590, 24, true},  {5574, 25, false}, {5648, 27, false}, {5649, 28, false}, {5650, 29, false},
    {5651, 30, false}, {5500, 7, false},
};

bool contentsBookmarkServerFeatures() {
    const CProgOptionEngineer* prog = CProgOptionEngineer::getInstance();
    return prog && prog->serverFeatures;
}

std::vector<ContentsBookmarkFilter> contentsBookmarkFilters() {
    const bool server = contentsBookmarkServerFeatures();
    std::vector<ContentsBookmarkFilter> out;
    for (const ContentsBookmarkFilter& filter : kContentsBookmarkFilters)
        if (server || !filter.serverOnly) out.push_back(filter);
    return out;
}

CString contentsBookmarkKey() { return CVykCommon::getHKCUDedazorContentsMgr() + u"\\Bookmark"; }

CString contentsBookmarkEntryKey(int number) {
    CString key = contentsBookmarkKey() + u"\\File";
    key.AppendFormat(u"%d", number);
    return key;
}

namespace ZynContentsBMDoooShiyomonai {

int getFileType(int index) {
    const std::vector<ContentsBookmarkFilter> filters = contentsBookmarkFilters();
    if (index < 0 || index >= int(filters.size())) return 7;
    return filters[static_cast<std::size_t>(index)].fileKind;
}

int getFileTypeIndex(int fileKind) {
    const std::vector<ContentsBookmarkFilter> filters = contentsBookmarkFilters();
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (filters[i].fileKind == fileKind) return int(i);
    return int(filters.size()) - 1;
}

}  // namespace ZynContentsBMDoooShiyomonai
