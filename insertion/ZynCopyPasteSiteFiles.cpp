// Drops of files that go beside the page or into the product rather than into the page's
// markup: the access-control file of the page's folder and snippet files. These are the
// only drops that copy a file: the access-control file never over one already there, a
// fetched snippet only under a fresh name.
#include "insertion/ZynCopyPaste.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileStatus.h"
#include "platform/files/ZynTempFile.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/ToolkitDropFeatures.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ZynHtaccess.h"
#include "platform/toolkit/ZynHttp.h"

#include <string>

namespace {

constexpr int kSnippetProductFolder = 1;

// The folder of a page (a local path or file URL); empty when it has none.
CString pageFolder(const CString& pagePath) {
    if (pagePath.IsEmpty()) return CString();
    return getBasePath(strip_file_colon(pagePath.GetString()).GetString());
}

// A copy of the fetched file in the product's snippet folder, under the cache file's name
// made unique there. The name is taken when it is chosen, so the copy lands on no one
// else's file.
void keepSnippet(const CString& cachePath) {
    const CString folder = CVykCommon::getProductFolder(kSnippetProductFolder, 0);
    if (folder.IsEmpty()) return;
    const CString target = ZynTempFile::reserveUniquePath(getBaseName(cachePath.GetString()),
                                                          concat_path(folder.GetString(), u"snippets/"),
                                                          CString(), true);
    if (target.IsEmpty()) return;
    if (!ZynCopyFileEx(cachePath.GetString(), target.GetString(), 0, 0)) zynDeleteFile(target.GetString());
}

}  // namespace

// ---- Access-control files ----------------------------------------------------------------------

CString CZynCopyPaste::accessFilePath(const CString& pagePath) {
    const CString folder = pageFolder(pagePath);
    if (folder.IsEmpty()) return CString();
    return CZynHtaccess(folder).getFilePath();
}

bool CZynCopyPaste::isAccessFileFree(const CString& pagePath) {
    const CString folder = pageFolder(pagePath);
    return !folder.IsEmpty() && !CZynHtaccess(folder).doesExistFileInFolder();
}

bool CZynCopyPaste::dropAccessFile(const CString& url, bool /*notify*/, CZynCoreAdapterIF* adapter) {
    if (!adapter) return false;
    return isAccessFileFree(adapter->getPathName()) ? copyAccessFile(url, adapter) : false;
}

bool CZynCopyPaste::copyAccessFile(const CString& url, CZynCoreAdapterIF* adapter) {
    if (!adapter) return false;
    const CString target = accessFilePath(adapter->getPathName());
    if (target.IsEmpty()) return false;
    const CString source = strip_file_colon(url.GetString());
    // Never over a file that is there: the copy fails instead.
    if (!ZynCopyFile(source.GetString(), target.GetString(), 1, 0)) return false;
    CZynHtaccess access(getBasePath(target.GetString()));
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (options && options->dialogOnInsert) {
        if (!access.setAccessControl(nullptr)) {
            zynDeleteFile(target.GetString());
            return false;
        }
        return true;
    }
    access.updateSiteInfo(0, nullptr);
    return true;
}

// ---- Snippet files -----------------------------------------------------------------------------

bool CZynCopyPaste::dropSnippet(const CString& url, bool notify, CZynCoreAdapterIF* adapter) {
    const CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    auto insertSnippet = functions ? reinterpret_cast<ZynInsertSnippetFunction>(
                                         functions->GetFunctionAddr(ZYN_FUNCTION_INSERT_SNIPPET))
                                   : nullptr;
    if (!insertSnippet) return false;
    CString local;
    if (is_protocol(url.GetString(), u"file")) {
        local = ZOZUtil::URLtoPCPath(url);
    } else if (is_protocol(url.GetString(), u"http") || is_protocol(url.GetString(), u"https")) {
        // Fetched only through the HTTP client, within its limits, into its cache.
        std::string data;
        long status = 0;
        unsigned long size = 0;
        int redirects = 0;
        CString error;
        if (!CZynHttp::getHttpData(url, data, status, size, redirects, true, error, true, false)) return false;
        local = CZynHttp::getCachePath(url, false);
        if (local.IsEmpty() || !zynIsRegularFile(local.GetString())) return false;
        keepSnippet(local);
    } else {
        local = url;
    }
    if (local.IsEmpty()) return false;
    return insertSnippet(adapter, local, notify);
}
