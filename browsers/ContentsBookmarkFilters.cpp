// The bookmark filter list and the translation between stored filter indexes and file kinds.
#include "browsers/ContentsBookmarkFilters.h"

#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ResourceIds.h"

// Defines the filters in display order and converts between a position in that list and a file
// kind. The option is read afresh at each conversion, so a position means something only together
// with the option's present state. Registry paths for the numbered entries are built here too, for
// both reading and writing.
const ContentsBookmarkFilter kContentsBookmarkFilters[17] = {
    {IDS_FILES_PICTURES, 1, false},      {IDS_FILES_HTML, 2, false},      {IDS_FILES_JSP, 18, true},
    {IDS_FILES_VOICEXML, 23, true},      {IDS_FILES_VIDEO, 26, false},    {IDS_FILES_SOUND, 3, false},
    {IDS_FILES_STYLE_SHEET, 4, false},   {IDS_FILES_APPLET, 5, false},    {IDS_FILES_SCRIPT, 6, false},
    {IDS_FILES_JAVA_CLASS, 22, true},    {IDS_FILES_RULE, 24, true},      {IDS_FILES_PREVIEW_PAGE, 25, false},
    {IDS_FILES_OPENDOCUMENT, 27, false}, {IDS_FILES_DOCUMENT, 28, false}, {IDS_FILES_SPREADSHEET, 29, false},
    {IDS_FILES_PRESENTATION, 30, false}, {IDS_FILES_ALL, 7, false},
};

bool contentsBookmarkServerFeatures() {
    const CProgOptionEngineer* prog = CProgOptionEngineer::getInstance();
    return prog && prog->serverFeatures;
}

std::vector<ContentsBookmarkFilter> contentsBookmarkFilters() {
    const bool server = contentsBookmarkServerFeatures();
    std::vector<ContentsBookmarkFilter> out;
    // Skipping entries closes the gaps, so later positions move: index 2 is kind 18 with the
    // server features and kind 26 without them.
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
    // The all-files entry ends the table and is not serverOnly, so the last position is its own:
    // 16 with the server features, 12 without.
    return int(filters.size()) - 1;
}

}  // namespace ZynContentsBMDoooShiyomonai
