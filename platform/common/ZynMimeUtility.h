// CZynMimeUtility: clipboard, mail-format and media-type helpers of the common library.
// The media type of a file extension comes from the system's media-types table
// (/etc/mime.types, Debian package media-types). The split of the published HTML clipboard
// format: narrow UTF-8 data opening with header lines
// ("Version:", "StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:", "SourceURL:")
// whose numbers are byte offsets into the data.
#pragma once

#include "platform/windows/CString.h"

#include <cstddef>
#include <string_view>

class CZynMimeUtility {
public:
    // fragment: the bytes between StartFragment and EndFragment; sourceUrl: the SourceURL
    // line (empty without one); document: the HTML between StartHTML and EndHTML around
    // the fragment (the fragment itself left out; empty when StartHTML is -1). All three
    // decoded from UTF-8. False, the outputs emptied, when a fragment offset is missing,
    // an offset is not a number, the offsets run backwards or one points past the data.
    static bool getSelectedString(std::string_view data, CString& fragment, CString& sourceUrl, CString& document);

    // The media type ("text/css") of a file extension ("css"; a leading dot and the letter
    // case do not matter) in the system's media-types table; empty for an extension the
    // table does not know and when the table is missing.
    static CString getMimeTypeOfExtension(const CString& extension);
    // The same over another table of that form (one "type ext ext..." per line, "#" starts
    // a comment); the first type listing the extension wins.
    static CString getMimeTypeOfExtension(const CString& extension, const char* tablePath);
};
