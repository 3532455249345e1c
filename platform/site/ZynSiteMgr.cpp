/*
 * Keeps the open site and the settings around it in one process-wide record that the ZynSiteMgr
 * getters and setters share. Functions that store something register a reset first, which puts the
 * record back to its defaults. Opening a site closes the previous one, and that also empties the
 * two folders and the style sheet, so setSiteFolders and setSiteCss have to come after openSite.
 * The classes at the end need none of this state.
 */
#include "platform/site/ZynSiteMgr.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/files/FileStatus.h"
#include "platform/files/MappedFile.h"
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteIFNS.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/UiHandler.h"

#include <cstring>
#include <map>

namespace {

// site holds one counted reference, given back by closeSite or resetState; manager is borrowed and
// not released here.
struct SiteManagerState {
    SiteIF* site = nullptr;
    CString folder1;
    CString folder2;
    std::map<CString, CString> titles;
    std::map<int, CString> initDirs;
    CString layoutId;
    CString siteCss;
    SiteMgr50* manager = nullptr;  // the host's
};

SiteManagerState& state() {
    static SiteManagerState s;
    return s;
}

// The release has to come before the assignment, which overwrites the raw pointer without giving
// its reference back.
void resetState() {
    SiteManagerState& s = state();
    if (s.site) s.site->release();
    s = SiteManagerState();
}

void touch() { ZynProcessState::registerReset(&resetState); }

// Titles are stored and looked up under this key, so a URL and the local path it converts to share
// one title; a path with no local form is its own key.
CString localKey(const CString& path) {
    CString local = Url::toLocalPath(path);
    return local.IsEmpty() ? path : local;
}

}  // namespace

bool ZynSiteMgr::openSite(SiteIF* site) {
    // A refused site leaves the one already open untouched.
    if (!site || site->isNullSite() || !zynIsFolder(site->getFolder().GetString())) return false;
    touch();
    // Taken before closeSite: when site is the one already open, closing first could drop its last
    // reference.
    site->addRef();
    closeSite();
    state().site = site;
    return true;
}

bool ZynSiteMgr::openSite(const CString& folder, const CString& publishedUrl, const CString& name) {
    SiteIF* site = new SiteIF(folder, publishedUrl, name);
    // This reference covers the call; after the release below, an accepted site lives on through
    // the manager's own.
    site->addRef();
    bool ok = openSite(site);
    site->release();
    return ok;
}

// Titles, dialog folders, the layout id and the host's manager outlive the site.
void ZynSiteMgr::closeSite() {
    SiteManagerState& s = state();
    if (s.site) s.site->release();
    s.site = nullptr;
    s.folder1.Empty();
    s.folder2.Empty();
    s.siteCss.Empty();
}

void ZynSiteMgr::setSiteFolders(const CString& folder1, const CString& folder2) {
    touch();
    state().folder1 = folder1;
    state().folder2 = folder2;
    addLastYenMark(state().folder1);
    addLastYenMark(state().folder2);
}

bool ZynSiteMgr::isSiteOpened() { return state().site != nullptr; }

SiteIF* ZynSiteMgr::getCurrentSite() {
    SiteIF* site = state().site;
    if (site) site->addRef();
    return site;
}

CString ZynSiteMgr::getCurrentSiteTopUrl() {
    return state().site ? state().site->getPublishedUrl() : CString();
}

bool ZynSiteMgr::getCurrentSiteInfo(SITE_INFO& info) {
    SiteIF* site = state().site;
    if (!site) return false;
    // Clears what the caller's record held before, so the entries not filled below come back
    // empty.
    info = SITE_INFO();
    info.strArray[SITE_INFO::PUBLISHED_URL] = site->getPublishedUrl();
    info.strArray[SITE_INFO::TOP_PAGE] = site->getTopPage();
    info.strArray[SITE_INFO::LOCAL_FOLDER] = site->getFolder();
    info.strArray[SITE_INFO::FOLDER_1] = state().folder1;
    info.strArray[SITE_INFO::FOLDER_2] = state().folder2;
    info.strArray[SITE_INFO::NAME] = site->getName();
    return true;
}

CString ZynSiteMgr::getCurrentSiteName() { return state().site ? state().site->getName() : CString(); }

CString ZynSiteMgr::getSiteFolder() { return state().site ? state().site->getFolder() : CString(); }

CString ZynSiteMgr::getMySiteUrl(SiteIF* site, const CString& url) {
    // A "no site" object counts as null here and gives way to the open site.
    SiteIF* use = site && !site->isNullSite() ? site : state().site;
    return use ? use->publishedUrlOf(url) : CString();
}

CString ZynSiteMgr::make_fullurlEx(const CString& ref, const CString& base) {
    return make_fullurl(ref.GetString(), base.GetString(), nullptr);
}

CString ZynSiteMgr::getTitle(const CString& path) {
    auto it = state().titles.find(localKey(path));
    return it == state().titles.end() ? CString() : it->second;
}

void ZynSiteMgr::setTitle(const CString& path, const CString& title) {
    touch();
    state().titles[localKey(path)] = title;
}

CString ZynSiteMgr::getInitDir(int kind, bool /*flag*/) {
    auto it = state().initDirs.find(kind);
    // A stored empty folder counts as none, so setInitDir with an empty string brings the site
    // folder back.
    if (it != state().initDirs.end() && !it->second.IsEmpty()) return it->second;
    return getSiteFolder();
}

void ZynSiteMgr::setInitDir(const CString& folder, int kind, bool /*flag*/) {
    touch();
    state().initDirs[kind] = folder;
}

CString ZynSiteMgr::getCurrentLayoutId() { return state().layoutId; }

void ZynSiteMgr::setCurrentLayoutId(const CString& id) {
    touch();
    state().layoutId = id;
}

CString ZynSiteMgr::getSiteCss() { return state().siteCss; }

void ZynSiteMgr::setSiteCss(const CString& path) {
    touch();
    state().siteCss = path;
}

SiteMgr50* ZynSiteMgr::getSiteMgr() { return state().manager; }

void ZynSiteMgr::setSiteMgr(SiteMgr50* manager) {
    touch();
    state().manager = manager;
}

int ZynSiteMgr::showSiteRebuildDialog(CWnd* parent, int kind) {
    ZynDialogRequest request;
    request.kind = u"site-rebuild";
    request.parent = parent;
    CString number;
    number.Format(u"%d", kind);
    request.in[u"kind"] = number;
    return ZynUi::runDialog(request);
}

SiteIF* OutSMgr::findOutSite() {
    SiteIF* site = new SiteIF(CString(), CString(), CString());
    site->addRef();
    return site;
}

int OutSUtil::GetCT(const CString& path) {
    CString local = Url::toLocalPath(path);
    // A path that does not convert is tried as it was written.
    if (local.IsEmpty()) local = path;
    MappedFile file;
    if (file.open(local.GetString(), 0) != 0) return SiteIFNS::CT_UNKNOWN;
    const auto* p = reinterpret_cast<const unsigned char*>(file.getData());
    unsigned long n = file.getSize();
    // Each length test guards the bytes read after it, and content wins over the name: PNG data in
    // a.jpg gives CT_PNG, while a five-byte file skips the GIF and PNG tests.
    if (n >= 6 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0))
        return SiteIFNS::CT_GIF;
    if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return SiteIFNS::CT_JPEG;
    if (n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1A\n", 8) == 0) return SiteIFNS::CT_PNG;
    return FileProperty::contentTypeOfName(local);
}
