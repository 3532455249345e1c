// Addresses of style sheets and of the files they name: references resolved against the
// page or the sheet that holds them, written back relative to their holder, and compared.
// Local files are kept as local paths, everything else as URLs.
#pragma once

#include "platform/windows/CString.h"

namespace zyncss {

// The address `href` names, read in a holder at `base` (a local path or URL of a file;
// a folder when it ends with "/"). A reference with a scheme other than file: stays as it
// is; file: URLs and references from local holders give local paths. Query and fragment
// are dropped for local results. Empty for an empty href.
// `root`, when given, is the folder (a local path or URL) that root-relative references
// ("/img/a.gif") start from, as the site's server reads them: "/.." stays at the root.
// Without it they are read as the holder's own address reads them (a local holder: from
// the disk's root).
CString resolveAddress(const CString& href, const CString& base, const CString& root = CString());
// A local path for a local address (a path, or a file: URL); empty for other URLs.
CString localPathOf(const CString& address);
// `target` written as a reference from a holder at `owner` (relative when both lie on the
// same machine or site, else absolute).
CString referenceFrom(const CString& owner, const CString& target);
// The same file or resource (local paths and file: URLs compared as paths).
bool sameAddress(const CString& a, const CString& b);
// True for a URL whose scheme reaches another machine (http:, https:, ftp:, //host).
bool isExternalAddress(const CString& address);

}  // namespace zyncss
