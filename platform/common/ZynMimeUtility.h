// CZynMimeUtility: clipboard, mail-format and media-type helpers of the common library.
// The media type of a file extension comes from the library's own table for every extension
// it writes into pages, else from the system's media-types table (/etc/mime.types, Debian
// package media-types). The split of the published HTML clipboard
// format: narrow UTF-8 data opening with header lines
// ("Version:", "StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:", "SourceURL:")
// whose numbers are byte offsets into the data. The player class ids of extensions are in
// ZynPlayerClassIds.cpp.
#pragma once

#include "platform/windows/CString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// A class id of an embedded player object.
struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

class CZynMimeUtility {
public:
    // fragment: the bytes between StartFragment and EndFragment; sourceUrl: the SourceURL
    // line (empty without one); document: the HTML between StartHTML and EndHTML around
    // the fragment (the fragment itself left out; empty when StartHTML is -1). All three
    // decoded from UTF-8. False, the outputs emptied, when a fragment offset is missing,
    // an offset is not a number, the offsets run backwards or one points past the data.
    static bool getSelectedString(std::string_view data, CString& fragment, CString& sourceUrl, CString& document);

    // The media type ("text/css") of a file extension ("css"; a leading dot and the letter
    // case do not matter): the library's own type (below), else the system's media-types
    // table's; empty for an extension neither knows and when the system table is missing.
    static CString getMimeTypeOfExtension(const CString& extension);
    // The library's own type of an extension it inserts (movies, videos, sounds, style
    // sheets, scripts, feeds, pages, pictures), the same on every machine; empty for others.
    static CString getOwnMimeTypeOfExtension(const CString& extension);
    // The same over another table of that form (one "type ext ext..." per line, "#" starts
    // a comment); the first type listing the extension wins.
    static CString getMimeTypeOfExtension(const CString& extension, const char* tablePath);

    // The class id of the player object that plays files of the extension (Flash movies, the
    // media player's sounds and videos, the movies of two other players); false, clsid
    // untouched, when none is known.
    static bool getCLSIDOfExtension(const CString& extension, GUID& clsid);
    // The class id as an OBJECT's CLASSID: "clsid:D27CDB6E-AE6D-11CF-96B8-444553540000".
    static CString getCLSIDString(const GUID& clsid);
};
