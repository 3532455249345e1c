// SiteMgr50: the open site's files listed from its folder.
#include "platform/site/SiteMgr50.h"

#include "platform/files/FileStatus.h"
#include "platform/site/ZynSiteMgr.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The folder's files in name order, then each subfolder's the same way. Links are not
// followed, so a link back up the tree cannot make the walk endless.
void listFolder(const std::filesystem::path& folder, CStringArray& paths) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> folders;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_symlink(kind)) continue;
        if (it->is_directory(kind)) folders.push_back(it->path());
        else if (it->is_regular_file(kind)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const auto& file : files) paths.Add(CString::fromUtf8(file.string()));
    for (const auto& sub : folders) listFolder(sub, paths);
}

}  // namespace

int SiteMgr50::EnumPath(CStringArray& paths, int /*kind*/) {
    paths.RemoveAll();
    const CString folder = ZynSiteMgr::getSiteFolder();
    if (!folder.IsEmpty()) listFolder(std::filesystem::path(zynNativePath(folder.GetString())), paths);
    return paths.GetSize();
}

int SiteMgr50::Save(const CString& /*path*/, Document* /*document*/, int /*kind*/) { return 1; }
