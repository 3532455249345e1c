// Drop routing: a dropped file, folder or URL becomes a URL of the site, the toolkit names
// its kind, and the kind's default action runs (left button, after the plug-ins were
// offered the drop) or its menu opens at the drop point (right button). The routing itself
// copies nothing: only the handlers it calls decide that.
#include "insertion/ZynCopyPaste.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ShortCutUtil.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/toolkit/ToolkitDropFeatures.h"
#include "platform/toolkit/ZynExtPlugin.h"
#include "platform/toolkit/ZynRonv.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/UiHandler.h"

namespace {

// One DroppedFile record carries a drop through all the steps. resolveDroppedPath fills in its
// URL, flags and link text, settleResolvedUrl brings the URL into its final form, whatKindOfFile
// names the kind from that URL, and routeDroppedFile acts on the kind. The order matters, since
// each step reads what the one before it wrote. Background drops share the first three steps but
// go on only with pictures.
constexpr LPARAM kEditHint = VIEWHINT_EDIT | VIEWHINT_CONTENT;
constexpr UINT kUntitledLinkMessage = IDS_LINK_TEXT;
constexpr UINT kDroppedOnItselfMessage = IDS_DROP_ON_ITSELF;
// A single bit of the dropFlags option; without it an .ico file is treated like any other file.
constexpr DWORD kDropIconsFlag = 0x4;
// Looked for anywhere in the URL; a drop whose URL contains it is quietly ignored.
const char16_t* const kSiteMenuTable = u"ZynSitemenu/zynsitemenutable";

// Kinds the routing tells apart beyond the toolkit's named ones.
constexpr int kToolkitDialogKind = 25;

bool hasOtherScheme(const CString& url) {
    const CString scheme = Url(url).getScheme();
    return !scheme.IsEmpty() && scheme.CompareNoCase(u"file") != 0;
}

void redraw(bool notify, CZynCoreAdapterIF* adapter) {
    if (notify && adapter) adapter->updateAllViews(nullptr, kEditHint, nullptr);
}

}  // namespace

// Fills every field except path and kind. Without an adapter the URL is normalised with a null
// site.
void CZynCopyPaste::resolveDroppedPath(DroppedFile& dropped, CZynCoreAdapterIF* adapter) const {
    SiteIF* site = adapter ? adapter->getmysif() : nullptr;
    const CString& path = dropped.path;
    if (is_directory(path.GetString())) {
        // A file: prefix is stripped first, because the conversion below starts from a PC path.
        CString folder = is_protocol(path.GetString(), u"file") ? strip_file_colon(path.GetString()) : path;
        addLastYenMark(folder);
        dropped.url = ZOZUtil::PCPathtoURL(folder);
        dropped.isFolder = true;
    } else {
        const CString scheme = Url(path).getScheme();
        // Three cases: a scheme other than file keeps the path as the URL and marks it remote, no
        // scheme means a PC path to convert, and a file: URL is only brought into its usual form.
        if (!scheme.IsEmpty() && scheme.CompareNoCase(u"file") != 0) {
            dropped.url = path;
            dropped.remote = true;
        } else if (scheme.IsEmpty()) {
            dropped.url = ZOZUtil::PCPathtoURL(path);
        } else {
            dropped.url = cat_file_colon(path.GetString());
        }
    }
    // Comes before the normalising, so that whatever URL the shortcut step leaves is the one
    // normalised. The result steers settleResolvedUrl.
    dropped.hasShortcut = CZynShortCutUtil::getShortCutFileName(dropped.url, dropped.text, false);
    dropped.url = ZOZUtil::normalizeURL(site, dropped.url, nullptr);
}

// Must follow resolveDroppedPath. Without a shortcut the URL is already final and only the link
// text is cleared. With one, the URL may lead somewhere else than the dropped path, so remote and
// isFolder are decided again from the target.
void CZynCopyPaste::settleResolvedUrl(DroppedFile& dropped) const {
    if (!dropped.hasShortcut) {
        dropped.text.Empty();
        return;
    }
    if (hasOtherScheme(dropped.url)) {
        dropped.remote = true;
        return;
    }
    if (is_directory(dropped.url.GetString())) dropped.isFolder = true;
    dropped.url = cat_file_colon(dropped.url.GetString());
    conv_std_path(dropped.url);
}

// Several drops end before routing: an empty path, a sample applet, the site menu table, a snippet
// or icon its handler accepts, and anything a plug-in takes.
void CZynCopyPaste::processDropFile(const CString& path, CPoint point, bool popup, bool notify,
                                    CZynCoreAdapterIF* adapter) {
    if (path.IsEmpty()) return;

    // A folder that holds a sample applet goes in at once, whichever button dropped it.
    if (is_directory(path.GetString()) && CZynTktUtil::isAppletFile(path)) {
        // For the folder C:\applets\clock and the base name clock, the page is
        // C:\applets\clock\clock.htm; the folder must end in its separator before the name is
        // appended.
        CString page = is_protocol(path.GetString(), u"file") ? strip_file_colon(path.GetString()) : path;
        addLastYenMark(page);
        CString name;
        CZynTktUtil::contGetBasename(path, name);
        page += name + u".htm";
        insertSampleApplet(page.GetString(), adapter);
        return;
    }

    DroppedFile dropped;
    dropped.path = path;
    resolveDroppedPath(dropped, adapter);
    if (dropped.url.Find(kSiteMenuTable) >= 0) return;

    // A page of the open site is linked by its published URL, titled as the site knows it.
    dropped.kind = CZynTktUtil::whatKindOfFile(dropped.url, false);
    if (dropped.kind == TKT_HTML && siteMode && adapter) {
        const CString siteUrl = ZynSiteMgr::getMySiteUrl(adapter->getmysif(), dropped.url);
        if (!siteUrl.IsEmpty()) {
            CString title = dropped.text;
            // The text found with a shortcut comes first, then the site's title for the page, then
            // a message built round the URL.
            if (title.IsEmpty()) title = ZynSiteMgr::getTitle(path);
            if (title.IsEmpty()) title.Format(kUntitledLinkMessage, siteUrl.GetString());
            dropped.url = siteUrl;
            dropped.text = title;
            // Keeps the title, which settleResolvedUrl would otherwise clear. It also makes that
            // method look at the new URL, so an http address is marked remote.
            dropped.hasShortcut = true;
        }
    }
    settleResolvedUrl(dropped);

    const CString extension = getBaseExt(dropped.url.GetString());
    // If the handler declines, the file goes on as an ordinary one; the icon test below works the
    // same way.
    if (extension.CompareNoCase(u"dat") == 0 && dropSnippet(dropped.url, notify, adapter)) return;
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (extension.CompareNoCase(u"ico") == 0 && options && (options->dropFlags & kDropIconsFlag) &&
        dropIcon(dropped.url, notify, adapter))
        return;

    // Asked again because the site lookup or the shortcut may have changed the URL since the first
    // answer. A remote URL whose kind cannot be told counts as a page, so it can still be linked.
    dropped.kind = CZynTktUtil::whatKindOfFile(dropped.url, false);
    if (dropped.remote && dropped.kind == TKT_UNKNOWN) dropped.kind = TKT_HTML;

    // A page with a preview in one of the parts folders is a layout part.
    if (dropped.kind == TKT_HTML && getBaseExt(path.GetString()).CompareNoCase(u"HTM") == 0 &&
        CZynTktUtil::isPreviewFileExists(path)) {
        // One matching folder is enough, so their order does not affect the result, and a folder
        // that is not set is skipped. The dropped path is compared, because the URL may by now be
        // the published one.
        for (const CString* folder : {&partFolderA, &partFolderC, &partFolderD, &partFolderB}) {
            if (!folder->IsEmpty() && under_root_p(path.GetString(), folder->GetString())) {
                dropped.kind = TKT_LAYOUT_PART;
                break;
            }
        }
    }

    // The plug-ins get the settled URL. One that takes the drop ends it here, so the redraw cannot
    // be left to the routing.
    if (!popup) {
        if (CZynExtPluginEngineer* engineer = CZynExtPluginEngineer::getInstance()) {
            CZynExtPluginLoader* loader = engineer->getLoader();
            loader->numOfPluginMenus();
            if (loader->doDrop(dropped.url, adapter, true)) {
                redraw(notify, adapter);
                return;
            }
        }
    }
    routeDroppedFile(dropped, point, popup, notify, adapter);
}

// JSP files, layout parts, presentations, spreadsheets, PDF files and programmes have no menu, so
// for them the right button does the same as the left.
void CZynCopyPaste::routeDroppedFile(DroppedFile& dropped, CPoint point, bool popup, bool notify,
                                     CZynCoreAdapterIF* adapter) {
    // linkDroppedFile is not given notify, so the redraw follows here.
    auto link = [&](int kind) {
        linkDroppedFile(dropped, kind, adapter);
        redraw(notify, adapter);
    };
    const int kind = dropped.kind;
    switch (kind) {
    case TKT_HTML: case TKT_TEXT: case TKT_CHANNEL:
        // The page itself cannot be dropped into itself.
        if (adapter && ZOZUtil::CompareURLs(adapter->getmyabsurl(), dropped.url) == 0) {
            AfxMessageBox(kDroppedOnItselfMessage, 0, static_cast<UINT>(-1));
            return;
        }
        if (popup) pageMenu(dropped, point, notify, adapter);
        else link(kind);
        return;
    case TKT_IMAGE:
        if (popup) imageMenu(dropped, point, notify, adapter);
        else insertDroppedImage(dropped.url, notify, false, adapter);
        return;
    case TKT_SOUND:
        if (popup) soundMenu(dropped, point, notify, adapter);
        else dropSound(dropped.url, notify, adapter);
        return;
    case TKT_JAVA_CLASS: case TKT_JAVA_ARCHIVE:
        // Classes and archives share their handlers and differ only in a flag. Here the redraw
        // depends on dropJavaClass returning true.
        if (popup) javaMenu(dropped.path, dropped.url, kind == TKT_JAVA_ARCHIVE, point, notify, adapter);
        else if (dropJavaClass(dropped.path, dropped.url, kind == TKT_JAVA_ARCHIVE, false, adapter))
            redraw(notify, adapter);
        return;
    case TKT_STYLE_SHEET:
        if (popup) styleSheetMenu(dropped, point, notify, adapter);
        else dropStyleSheet(dropped.url, notify, adapter);
        return;
    case TKT_SCRIPT:
        if (popup) scriptMenu(dropped, point, notify, adapter);
        else dropScript(dropped.path, notify, adapter);
        return;
    case TKT_CSV: case TKT_TAB_TEXT: case 35: case 36: case 37:
        if (popup) pageMenu(dropped, point, notify, adapter);
        else processOpenText(ZOZUtil::localPathOrUrl(dropped.url).GetString(), false, adapter);
        return;
    case TKT_JSP:
        if (dropJsp(dropped.path, dropped.url, false, adapter)) redraw(notify, adapter);
        return;
    case TKT_VIDEO:
        if (popup) videoMenu(dropped, point, notify, adapter);
        else dropVideo(dropped.url, notify, adapter);
        return;
    case TKT_LAYOUT_PART:
        processOpenLayout(dropped.path.GetString(), false, adapter);
        return;
    case kToolkitDialogKind:
        if (popup) toolkitDialogMenu(dropped, point, notify, adapter);
        else dropWithToolkitDialog(dropped.url, notify, adapter);
        return;
    case TKT_FEED:
        if (popup) feedMenu(dropped, point, notify, adapter);
        else link(kind);
        return;
    case TKT_ACCESS_CONTROL:
        if (popup) accessFileMenu(dropped, point, notify, adapter);
        else dropAccessFile(dropped.url, notify, adapter);
        return;
    case TKT_WORD:
        if (popup) officeMenu(dropped, point, notify, adapter);
        else link(kind);
        return;
    case TKT_PRESENTATION: case TKT_SPREADSHEET:
        link(kind);
        return;
    case TKT_PDF: {
        CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
        // The function is looked up at run time and may be absent, in which case the PDF is linked
        // like other files. If present, it decides: a LINK result asks for a link, made with the
        // image kind, and after any other result nothing more is done here.
        auto handle = functions ? reinterpret_cast<ZynHandleDocumentFunction>(
                                      functions->GetFunctionAddr(ZYN_FUNCTION_HANDLE_DOCUMENT))
                                : nullptr;
        if (!handle) {
            link(kind);
        } else if (handle(adapter, dropped.url) == ZYN_HANDLE_DOCUMENT_LINK) {
            link(TKT_IMAGE);
        }
        return;
    }
    case TKT_PROGRAMME: {
        CZynRonv programme;
        // If the file does not load or has no title, the text found earlier stays; the link is
        // made either way.
        if (programme.loadFile(ZOZUtil::localPathOrUrl(dropped.url))) {
            const CString title = programme.getTitleText();
            if (!title.IsEmpty()) dropped.text = title;
        }
        link(kind);
        return;
    }
    default:
        // A kind without a case of its own still ends up as a link or in the link menu.
        if (popup) linkMenu(dropped, point, notify, adapter);
        else link(kind);
        return;
    }
}

// Takes a shorter way than processDropFile: applets, site titles, snippets, icons and plug-ins
// play no part. Resolving and settling must still come before the kind is asked for.
void CZynCopyPaste::processDropBGFile(const CString& path, CPoint point, bool popup, bool notify,
                                      CZynCoreAdapterIF* adapter) {
    if (path.IsEmpty()) return;
    DroppedFile dropped;
    dropped.path = path;
    resolveDroppedPath(dropped, adapter);
    settleResolvedUrl(dropped);
    dropped.kind = CZynTktUtil::whatKindOfFile(dropped.url, false);
    if (dropped.remote && dropped.kind == TKT_UNKNOWN) dropped.kind = TKT_HTML;
    // Only a picture can be the background.
    if (dropped.kind != TKT_IMAGE) return;
    // The true passed to insertDroppedImage is what tells a background from an ordinary picture,
    // for which routeDroppedFile passes false.
    if (popup) imageMenu(dropped, point, notify, adapter);
    else insertDroppedImage(dropped.url, notify, true, adapter);
}
