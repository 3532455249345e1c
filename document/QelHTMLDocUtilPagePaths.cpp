// CQelHTMLDocUtil: the page's base URL and the location of the FLV player file (asked of
// the user once and kept in the options).
#include "document/QelHTMLDocUtil.h"

#include "editing/DomUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ToolkitUi.h"
#include "platform/windows/FileDialog.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"

namespace {

// Returned bare when there are no options, and offered as the file name in the dialog.
constexpr const char16_t* kDefaultPlayer = u"flvplayer.swf";
// Whether to look for the player file; the two halves of the file dialog's filter.
constexpr UINT kAskForPlayer = IDS_ASK_FLV_PLAYER;
constexpr UINT kPlayerFilterA = IDS_FILTER_FLASH_MOVIES;
constexpr UINT kPlayerFilterB = IDS_FILTER_ALL_FILES;

}  // namespace

// The base DomUtil reports wins; only when it is empty is one derived from the given path, or from
// the page's own URL if path is null. Without a DomUtil the result is empty even if a path was
// passed.
CString CQelHTMLDocUtil::getBaseURL(const char16_t* path) {
    DomUtil* toolbox = getDomUtil();
    if (!toolbox) return CString();
    CString base;
    toolbox->getBaseURL(base, nullptr);
    if (base.IsEmpty()) base = getBasePath(path ? path : getmyabsurl().GetString());
    return base;
}

// An empty result means the user declined the question or cancelled the file dialog, so callers
// must be ready for it.
CString CQelHTMLDocUtil::getFLVPlayerPath() {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!options) return CString(kDefaultPlayer);
    const CString option = options->flvPlayerPath;
    // A web address is returned as stored, since is_file can only check local files.
    if (is_protocol(option, u"http") || is_protocol(option, u"https")) return option;
    CString local;
    if (!option.IsEmpty()) {
        if (is_file(option)) {
            local = option;
        } else {
            const CString full = getFullPath(option);
            if (!full.IsEmpty()) local = ZOZUtil::URLtoPCPath(full);
        }
    }
    // Also catches a stored path whose file has since gone, so the user is asked again.
    if (local.IsEmpty() || !is_file(local)) {
        if (zyn::afxMessageBox(kAskForPlayer, MB_OKCANCEL | MB_ICONINFORMATION, -1) != IDOK) return CString();
        const CString filter = ZynResources::getString(kPlayerFilterA) + ZynResources::getString(kPlayerFilterB);
        CFileDialog dialog(TRUE, u"swf", kDefaultPlayer, OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                           filter, nullptr);
        if (dialog.DoModal() != IDOK) return CString();
        // Stored only after OK; cancelling keeps the old setting, and the next call asks again.
        options->flvPlayerPath = dialog.GetPathName();
    }
    const CString url = ZOZUtil::PCPathtoURL(options->flvPlayerPath);
    return url.IsEmpty() ? options->flvPlayerPath : url;
}
