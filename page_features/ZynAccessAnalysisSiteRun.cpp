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
#include "platform/windows/UiHandler.h"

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

// Tells the host of what a folder run could not read: the pages there were left as they are.
void warnUnread(const std::vector<ZynWalkFailure>& unread) {
    for (const ZynWalkFailure& failure : unread)
        ZynUi::warning(zynWalkFailureText(failure) +
                       (failure.entry ? u" It was left as it is." : u" The pages in it were left as they are."));
}

}  // namespace

int CZynAccessAnalysisDomUtil::collectSitePages(CStringArray& pages, std::vector<ZynWalkFailure>* unread) {
    pages.RemoveAll();
    if (unread) unread->clear();
    SiteMgr50* manager = ZynSiteMgr::getSiteMgr();
    ZynSiteMgr::SITE_INFO info;
    if (!manager || !ZynSiteMgr::getCurrentSiteInfo(info)) return 0;
    const CString root = info.strArray[ZynSiteMgr::SITE_INFO::LOCAL_FOLDER];
    CStringArray all;
    manager->EnumPath(all, 0);
    if (unread) *unread = manager->lastWalkFailures();
    for (int i = 0; i < all.GetSize(); ++i)
        if (isRunPage(all[i], root)) pages.Add(all[i]);
    return pages.GetSize();
}

int CZynAccessAnalysisDomUtil::collectFolderPages(CStringArray& pages, CString folder,
                                                  std::vector<ZynWalkFailure>* unread) {
    pages.RemoveAll();
    if (unread) unread->clear();
    if (folder.IsEmpty()) return 0;
    if (folder[folder.GetLength() - 1] != u'/') folder += u"/";
    // Plain files only: links are neither followed nor read (a link back up the tree cannot
    // make the walk endless), nor is a pipe or device that happens to end in ".html".
    const ZynWalkResult walk = zynWalkFolder(zynNativePath(folder.GetString()), [&](const ZynWalkEntry& entry) {
        if (entry.isFile()) {
            const CString path = zynFromNativePath(entry.path);
            if (isRunPage(path, folder)) pages.Add(path);
        }
        return ZynWalkAnswer::Continue;
    });
    if (unread) *unread = walk.failures;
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
    std::vector<ZynWalkFailure> unread;
    collectFolderPages(pages, folder, &unread);
    warnUnread(unread);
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
