// CZynAccessAnalysisDomUtil: the tracking-code runs over many pages: every page of the open
// site, every page under a folder, under the wait cursor or, from kProgressThreshold pages
// on, with the progress dialog whose Cancel ends the run after the page in hand.
#include "page_features/ZynAccessAnalysisDomUtil.h"

#include "platform/files/FileStatus.h"
#include "controls/ZynProgressDlg.h"
#include "page_features/ZynSiteUrlIDMonitor.h"
#include "platform/common/PathFunctions.h"
#include "platform/site/SiteMgr50.h"
#include "platform/site/SiteMonitor.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace {

// The site manager's rebuild dialog after a site run: kind 1.
constexpr int kRebuildAfterRun = 1;

// A page of a run: not the site changer's, an HTML page that exists, under root.
bool isRunPage(const CString& path, const CString& root) {
    if (path.Find(CZynAccessAnalysisDomUtil::kSiteChangerMark) >= 0) return false;
    if (CZynTktUtil::whatKindOfFile(path, false) != TKT_HTML) return false;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(zynNativePath(path.GetString())), ec)) return false;
    return under_root_p(path, root) != FALSE;
}

// Every file under the folder in file-system order, a subfolder walked where it is met.
// Links are not followed, so a link back up the tree cannot make the walk endless.
void walkFolder(const std::filesystem::path& folder, const CString& root, CStringArray& pages) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_symlink(kind)) continue;
        if (it->is_directory(kind)) {
            walkFolder(it->path(), root, pages);
        } else {
            const CString path = zynFromNativePath(it->path().string());
            if (isRunPage(path, root)) pages.Add(path);
        }
    }
}

}  // namespace

int CZynAccessAnalysisDomUtil::collectSitePages(CStringArray& pages) {
    pages.RemoveAll();
    SiteMgr50* manager = ZynSiteMgr::getSiteMgr();
    ZynSiteMgr::SITE_INFO info;
    if (!manager || !ZynSiteMgr::getCurrentSiteInfo(info)) return 0;
    const CString root = info.strArray[ZynSiteMgr::SITE_INFO::LOCAL_FOLDER];
    CStringArray all;
    manager->EnumPath(all, 0);
    for (int i = 0; i < all.GetSize(); ++i)
        if (isRunPage(all[i], root)) pages.Add(all[i]);
    return pages.GetSize();
}

int CZynAccessAnalysisDomUtil::collectFolderPages(CStringArray& pages, CString folder) {
    pages.RemoveAll();
    if (folder.IsEmpty()) return 0;
    if (folder[folder.GetLength() - 1] != u'/') folder += u"/";
    walkFolder(std::filesystem::path(zynNativePath(folder.GetString())), folder, pages);
    return pages.GetSize();
}

bool CZynAccessAnalysisDomUtil::runPages(const CStringArray& pages, bool switchOn, bool switchOff) {
    const int count = pages.GetSize();
    std::unique_ptr<CZynProgressDlg> progress;
    std::optional<CWaitCursor> wait;
    if (count >= kProgressThreshold) {
        progress = std::make_unique<CZynProgressDlg>();
        if (progress->Create(nullptr, false)) {
            const CString title = ZynResources::getString(kProgressTitle);
            progress->SetWindowText(title);
            progress->SetMessage(title);
            progress->SetRange(0, 100);
            progress->SetPos(0);
        } else {
            progress.reset();
        }
    }
    if (!progress) wait.emplace();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        if (progress) {
            if (progress->CheckCancel()) break;
            progress->SetMessage(pages[i]);
        }
        if (updateAccessAnalysisUrlset(pages[i], switchOn, switchOff)) changed = true;
        if (progress) progress->SetPos((i + 1) * 100 / count);
    }
    if (progress) progress->DestroyWindow();
    return changed;
}

bool CZynAccessAnalysisDomUtil::updateSiteAccessAnalysisUrlset(bool showRebuild, bool switchOn, bool switchOff) {
    CStringArray pages;
    collectSitePages(pages);
    const bool changed = runPages(pages, switchOn, switchOff);
    if (changed && showRebuild) {
        ZynSiteMgr::showSiteRebuildDialog(nullptr, kRebuildAfterRun);
        if (CZynTktDialogEngineer* dialogs = CZynTktDialogEngineer::getInstance()) dialogs->onSiteRebuild(true);
    }
    return changed;
}

bool CZynAccessAnalysisDomUtil::deleteTrackingCodeAllPagesInSite(const CString& folder) {
    CStringArray pages;
    collectFolderPages(pages, folder);
    return runPages(pages, false, true);
}

bool CZynAccessAnalysisDomUtil::setSiteUrlIDMonitor(bool replace) {
    CZynSiteMonitorEngineer* registry = CZynSiteMonitorEngineer::getInstance();
    if (!registry) return false;
    CZynSiteUrlIDMonitorIF* current = registry->getSiteUrlMonitorIF();
    if (replace && current) {
        registry->setSiteUrlMonitorIF(nullptr);
        delete current;
        current = nullptr;
    }
    if (current) return false;
    registry->setSiteUrlMonitorIF(new CZynSiteUrlIDMonitor());
    return true;
}
