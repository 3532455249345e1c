#include "controls/ZynOpenFileDialog.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/files/FileStatus.h"
#include "platform/site/SiteIF.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/UiHandler.h"

namespace {

CString decimal(long long value) {
    CString text;
    text.Format(u"%lld", value);
    return text;
}

CString runFileDialog(bool open, int kind, SiteIF* site, const CString& containerUrl,
                      const CString& text, const CString& initialPath, DWORD flags,
                      CWnd* parent) {
    ZynDialogRequest request;
    request.kind = open ? u"file-open" : u"file-save";
    request.number = kind;
    request.parent = parent;
    request.in[u"kind"] = decimal(kind);
    request.in[u"flags"] = decimal(flags);
    if (!initialPath.IsEmpty()) request.in[u"initialPath"] = initialPath;
    if (!containerUrl.IsEmpty()) request.in[u"containerUrl"] = containerUrl;
    if (!text.IsEmpty()) request.in[u"text"] = text;
    if (site && !site->isNullSite()) request.in[u"siteFolder"] = site->getFolder();
    if (ZynUi::runDialog(request) != IDOK) return CString();
    auto it = request.out.find(u"path");
    if (it == request.out.end() || it->second.IsEmpty()) return CString();
    return ZynGetLongPathName(it->second);
}

// The initial path is offered when it names a file in the user's folder or outside the
// product folder 8.
bool offerInitialPath(const CString& path) {
    if (path.IsEmpty() || !is_file(path)) return false;
    COptionEngineer* options = COptionEngineer::getInstance();
    if (options && !options->userFolder.IsEmpty() && under_root_p(path, options->userFolder))
        return true;
    CString productFolder = CVykCommon::getProductFolder(8, 0);
    return productFolder.IsEmpty() || !under_root_p(path, productFolder);
}

}  // namespace

CString CZynOpenFileDialog::GetOpenFile(int kind, SiteIF* site, const CString& containerUrl,
                                        CWnd* parent) {
    return runFileDialog(true, kind, site, containerUrl, CString(), CString(),
                         OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, parent);
}

CString CZynOpenFileDialog::GetOpenFileEx(int kind, SiteIF* site, const CString& containerUrl,
                                          const CString& text, const CString& initialPath,
                                          bool open, DWORD flags, CWnd* parent) {
    if (flags == 0) {
        flags = open ? (OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST)
                     : (OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    }
    CString initial = offerInitialPath(initialPath) ? initialPath : CString();
    return runFileDialog(open, kind, site, containerUrl, text, initial, flags, parent);
}
