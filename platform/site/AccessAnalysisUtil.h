// The site manager's access-analysis database: for each page, whether it takes part in the
// outside analysis service and the value stored with it (-1 and 0: the page carries no
// tracking code; other values: it does). Pages are keyed by their canonical URL (a local
// path and its file URL are the same page). The database lives as long as the process.
#pragma once

#include "platform/windows/CString.h"

// One page's record, as built for storing.
struct CAccessAnalysisUrlset {
    CString url;    // the page's canonical URL
    int value = -1;
};

class CAccessAnalysisUtil {
public:
    // Builds the record of the page at `url` (a local path or URL) with `value`; false for
    // an empty url.
    static bool GetAccessAnalysisUrlset(const CString& url, int value, CAccessAnalysisUrlset& set);
    // Stores the record; `takesPart` says whether the page takes part. False for a record
    // without a URL.
    static bool saveSiteAccessAnalysisDB(const CAccessAnalysisUrlset& set, bool takesPart);
    // Whether the page takes part; `value` receives the stored value (-1 when the page has
    // no record).
    static bool isAnalysisObject(const CString& url, int& value);
};
