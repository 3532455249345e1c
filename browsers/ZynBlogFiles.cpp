// The blog file plug-in: its refresh and its listing through the host's blog file service.
#include "browsers/ZynBlogFiles.h"

#include "platform/toolkit/BlogFileService.h"
#include "platform/toolkit/Engineers.h"

#include <memory>

CZynBlogFiles::CZynBlogFiles(DWORD rootKey, CVykContentsPluginUpdaterIF* updater, bool followingAllowed,
                             CZynActiveDocProviderIF* provider)
    : CZynFollowingFilesPlugin(rootKey, updater, followingAllowed, provider, kTitleStringId) {
    blogMonitor = this;
}

CZynBlogFiles::~CZynBlogFiles() { release(); }

void CZynBlogFiles::refresh(bool /*forced*/) {
    // Nothing to compare: any change of the active blog is worth reading again.
    if (updater) updater->requestUpdate();
}

bool CZynBlogFiles::getItemFiles(CStringList* out, DWORD /*key*/, BYTE imagesOnly, BYTE clearFirst) {
    const CZynAppEngineer* application = CZynAppEngineer::getInstance();
    if (!application) return false;
    int blogNumber = 0;
    CZynBlogIF* blog = application->getActiveBlog(&blogNumber);
    if (!blog) return false;

    const CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    if (!functions) return false;
    auto make = reinterpret_cast<ZynBlogFileServiceFunc>(functions->GetFunctionAddr(ZYN_FEATURE_BLOG_FILES));
    if (!make) return false;
    std::unique_ptr<CZynBlogFileServiceIF> service(make());
    if (!service) return false;
    return service->getBlogFiles(out, blog, blogNumber, imagesOnly, clearFirst);
}
