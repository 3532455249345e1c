/*
 * Keeps one record per page in a process-wide map. A caller builds a record with
 * GetAccessAnalysisUrlset, stores it with saveSiteAccessAnalysisDB and asks for it with
 * isAnalysisObject. Building and asking both pass the address through keyOf, so they meet at the
 * same entry; saving uses set.url exactly as given.
 */
#include "platform/site/AccessAnalysisUtil.h"

#include "platform/site/ZOZUtil.h"
#include "platform/windows/ProcessState.h"

#include <map>

namespace {

struct Record {
    int value = -1;
    bool takesPart = false;
};

std::map<CString, Record>& database() {
    static std::map<CString, Record> table;
    return table;
}

void resetDatabase() { database().clear(); }

CString keyOf(const CString& url) {
    CString key = ZOZUtil::normalizeURL(nullptr, url);
    // An address that cannot be normalised serves as its own key.
    return key.IsEmpty() ? url : key;
}

}  // namespace

bool CAccessAnalysisUtil::GetAccessAnalysisUrlset(const CString& url, int value, CAccessAnalysisUrlset& set) {
    if (url.IsEmpty()) return false;
    set.url = keyOf(url);
    set.value = value;
    return !set.url.IsEmpty();
}

bool CAccessAnalysisUtil::saveSiteAccessAnalysisDB(const CAccessAnalysisUrlset& set, bool takesPart) {
    if (set.url.IsEmpty()) return false;
    ZynProcessState::registerReset(&resetDatabase);
    // Saving a page again replaces its earlier record.
    database()[set.url] = Record{set.value, takesPart};
    return true;
}

bool CAccessAnalysisUtil::isAnalysisObject(const CString& url, int& value) {
    value = -1;
    if (url.IsEmpty()) return false;
    auto it = database().find(keyOf(url));
    if (it == database().end()) return false;
    value = it->second.value;
    return it->second.takesPart;
}
