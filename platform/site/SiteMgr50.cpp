// SiteMgr50: the open site's files listed from its folder.
#include "platform/site/SiteMgr50.h"

#include "platform/files/FileStatus.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/windows/UiHandler.h"

#include <string>

int SiteMgr50::EnumPath(CStringArray& paths, int /*kind*/) {
    paths.RemoveAll();
    walkFailures_.clear();
    const CString folder = ZynSiteMgr::getSiteFolder();
    if (folder.IsEmpty()) return 0;
    // Plain files only; links are neither listed nor followed, so a link back up the tree
    // cannot make the walk endless and no file outside the site is listed as the site's.
    ZynWalkOptions options;
    options.order = ZynWalkOrder::FilesFirst;
    const ZynWalkResult result = zynWalkFolder(zynNativePath(folder.GetString()), [&](const ZynWalkEntry& entry) {
        if (entry.isFile()) paths.Add(zynFromNativePath(entry.path));
        return ZynWalkAnswer::Continue;
    }, options);
    walkFailures_ = result.failures;
    for (const ZynWalkFailure& failure : walkFailures_) {
        const CString text = zynWalkFailureText(failure) + u" The site's list of files leaves it out.";
        if (ZynUi::firstWarningOf(u"site folder unread\n" + text.str())) ZynUi::warning(text);
    }
    return paths.GetSize();
}

int SiteMgr50::Save(const CString& /*path*/, Document* /*document*/, int /*kind*/) { return 1; }
