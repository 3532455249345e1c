// Drop menus: the host's menu of a dropped file's kind at the drop point, its commands
// removed or greyed by what the page's document type and the place of the drop can take,
// the plug-ins' entries added, the chosen command run and the views redrawn. The same
// pruning serves the host's colour-drop menu.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "document/ZynScriptInsertUtil.h"
#include "document/ZynStyleUtil.h"
#include "editing/DomUtil.h"
#include "insertion/QelHTMLInsFile.h"
#include "insertion/ZynElemFunc.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/site/FileProperty.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/toolkit/ToolkitDropFeatures.h"
#include "platform/toolkit/ZynExtPlugin.h"
#include "platform/windows/Menu.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/UiHandler.h"

namespace {

constexpr LPARAM kEditHint = VIEWHINT_EDIT | VIEWHINT_CONTENT;
// TPM_RETURNCMD makes TrackPopupMenu return the chosen command's id, or 0 when the user dismisses
// the menu, instead of a plain success flag. Every switch on a command below depends on that.
// TPM_NONOTIFY keeps the window from being sent messages about the choice, so the methods here are
// what acts on it.
constexpr UINT kTrackFlags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON;
// Plug-in entries are numbered from here. The host's commands listed below end at 53898, so
// comparing with this value tells the two ranges apart, which officeMenu does. A new host command
// has to stay under it.
constexpr UINT kFirstPluginCommand = 56001;
constexpr UINT kBackgroundWarning = IDS_DROP_BACKGROUND_NOT_SHOWN;

// The host's menus.
constexpr UINT kImageMenu = IDR_DROP_IMAGE;
constexpr UINT kMediaMenu = IDR_DROP_MEDIA;
constexpr UINT kPageMenu = IDR_DROP_PAGE;
constexpr UINT kLinkMenu = IDR_DROP_FILE;
constexpr UINT kScriptMenu = IDR_DROP_SCRIPT;
constexpr UINT kFeedMenu = IDR_DROP_FEED;
constexpr UINT kAccessFileMenu = IDR_DROP_ACCESS_FILE;
constexpr UINT kStyleSheetMenu = IDR_DROP_STYLE_SHEET;
constexpr UINT kJavaMenu = IDR_DROP_JAVA;
constexpr UINT kToolkitDialogMenu = IDR_DROP_TOOLKIT_FILE;

// The host's commands.
enum : UINT {
    kInsertImage = 53386,
    kApplet = 53387,           // the Java menu's APPLET; the kind-25 menu's toolkit dialog
    kJsp091Bean = 53388,
    kBodyBackground = 53389,
    kTableBackground = 53390,
    kCellBackground = 53391,
    kRowBackground = 53392,
    kDivBackground = 53393,
    kBackgroundSound = 53394,
    kBodyBackgroundMore = 53396,
    kDivMore = 53397,
    kTableColor = 53398,
    kCellColor = 53399,
    kFontColor = 53400,
    kRowColor = 53401,
    kLinkAsStyle = 53402,
    kInsertContent = 53403,
    kImportScriptToHead = 53404,
    kImportScriptAtCaret = 53405,
    kScriptSrcInHead = 53406,
    kScriptSrcAtCaret = 53407,
    kLink = 53408,
    kFlash = 53409,
    kOpenInHost = 53410,
    kEmbed = 53411,
    kJsp091Plugin = 53412,
    kJspBean = 53413,
    kCopyAccessFile = 53438,
    kReplaceImage = 53877,
    kCssDivBackground = 53898,
};

// Commands greyed when the page's document type lacks the element (attribute null) or the
// element's attribute.
struct GreyRule {
    UINT command;
    int element;
    const char16_t* attribute;
};
// disablePopupMenu looks a command up here and leaves one that is not listed alone. That matters
// for kApplet, which two menus use for different things: it has no row, and javaMenu greys it
// itself. kCopyAccessFile and kReplaceImage depend on more than the document type and are tested
// in code.
constexpr GreyRule kGreyRules[] = {
    {kInsertImage, EID_IMG, u"SRC"},
    {kBodyBackground, EID_BODY, u"BACKGROUND"},
    {kBodyBackgroundMore, EID_BODY, u"BACKGROUND"},
    {kTableBackground, EID_TABLE, u"BACKGROUND"},
    {kCellBackground, EID_TR, u"BACKGROUND"},
    {kRowBackground, EID_TR, u"BACKGROUND"},
    {kBackgroundSound, EID_EMBED, u"SRC"},
    {kEmbed, EID_EMBED, u"SRC"},
    {kFontColor, EID_FONT, u"COLOR"},
    {kLinkAsStyle, EID_LINK, u"HREF"},
    {kImportScriptToHead, EID_SCRIPT, nullptr},
    {kImportScriptAtCaret, EID_SCRIPT, nullptr},
    {kScriptSrcInHead, EID_SCRIPT, u"SRC"},
    {kScriptSrcAtCaret, EID_SCRIPT, u"SRC"},
    {kLink, EID_A, u"HREF"},
    {kFlash, EID_OBJECT, nullptr},
};

// One drop menu: the first pop-up of the host's menu, with the plug-ins' entries; the
// entries and the menu go when it ends.
class DropMenu {
public:
    // The resource is a menu bar, so the entries to show sit in its first pop-up. When loading
    // fails popup_ stays null. The methods of this class then do nothing or return 0, and each
    // caller tests popup() and gives up before tracking.
    explicit DropMenu(UINT id) {
        if (menu_.LoadMenu(id)) popup_ = menu_.GetSubMenu(0);
    }
    CMenu* popup() const { return popup_; }
    // With MF_BYCOMMAND Windows also searches nested pop-ups for the id, and an id that is not in
    // the menu changes nothing. Callers can therefore remove a command without knowing where it
    // sits or whether it is there.
    void remove(UINT command) {
        if (popup_) popup_->DeleteMenu(command, MF_BYCOMMAND);
    }
    void grey(UINT command) {
        if (popup_) popup_->EnableMenuItem(command, MF_BYCOMMAND | MF_GRAYED);
    }
    // The loader fills drops_ with the entries for this URL, and drops_ then writes them into the
    // pop-up. Call it before track(), because runPlugin() resolves the chosen id through the same
    // drops_. Without an engineer the host's own entries still work.
    void addPlugins(const CString& url) {
        CZynExtPluginEngineer* engineer = CZynExtPluginEngineer::getInstance();
        if (!engineer || !popup_) return;
        CZynExtPluginLoader* loader = engineer->getLoader();
        loader->numOfPluginMenus();
        loader->rDrop(kFirstPluginCommand, url, drops_);
        drops_.initPopup(popup_);
    }
    // The point is in screen coordinates, as TrackPopupMenu expects. The call blocks until the
    // user chooses or dismisses, and 0 stands for both a dismissed menu and one that was not
    // loaded.
    UINT track(CPoint point, CZynCoreAdapterIF* adapter) {
        if (!popup_) return 0;
        return static_cast<UINT>(popup_->TrackPopupMenu(kTrackFlags, point.x, point.y, adapter->getViewWnd()));
    }
    // A plug-in entry; false for 0 and for commands that are none.
    bool runPlugin(UINT command, const CString& url, CZynCoreAdapterIF* adapter) {
        return drops_.doDrop(command, url, adapter, true);
    }

private:
    CMenu menu_;
    // Points into menu_, which owns the pop-up, so it must not be destroyed or kept beyond this
    // object.
    CMenu* popup_ = nullptr;
    CZynExtRDrops drops_;
};

// Whether anything but separators is left in the menu.
bool hasCommands(const CMenu* menu) {
    // Looks into pop-ups too, so one that holds nothing but separators counts as empty. Greyed
    // entries do count as commands: a menu whose entries are all greyed is still shown.
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (CMenu* sub = menu->GetSubMenu(i)) {
            if (hasCommands(sub)) return true;
            continue;
        }
        const UINT id = menu->GetMenuItemID(i);
        // The position is used to read the state because separators have no id of their own to
        // look them up by.
        if (id != 0 && !(menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)) return true;
    }
    return false;
}

// Callers that pass notify as false get no redraw from here and have to refresh the views
// themselves.
void redraw(bool notify, CZynCoreAdapterIF* adapter) {
    if (notify && adapter) adapter->updateAllViews(nullptr, kEditHint, nullptr);
}

}  // namespace

// ---- Greying and pruning -------------------------------------------------------------------------

void CZynCopyPaste::disablePopupMenu(CMenu* menu, CZynCoreAdapterIF* adapter) {
    // Without a document utility nothing can be asked about the document type, so the menu is left
    // as it is, with its entries enabled.
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    if (!menu || !docUtil) return;
    // The walk only greys and does not enable anything, so what an earlier pruning step greyed
    // stays grey. Nested pop-ups are handled by recursion, and the pop-up entry itself is skipped
    // because it has no command.
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (CMenu* sub = menu->GetSubMenu(i)) {
            disablePopupMenu(sub, adapter);
            continue;
        }
        const UINT command = menu->GetMenuItemID(i);
        bool greyed = false;
        for (const GreyRule& rule : kGreyRules) {
            if (rule.command != command) continue;
            // A row with an attribute asks for that attribute on the element, and a row without
            // one asks for the element alone. For example, kLink is greyed when A has no HREF in
            // the page's document type, while kFlash is greyed when OBJECT is not defined at all.
            greyed = rule.attribute ? !docUtil->isAttrDefined(rule.element, rule.attribute)
                                    : !docUtil->isTagDefined(rule.element);
        }
        if (command == kCopyAccessFile) {
            // This depends on the path of the open page and not on its document type, so it cannot
            // be a row in the table.
            greyed = !isAccessFileFree(adapter->getPathName());
        } else if (command == kReplaceImage) {
            // Replacing needs a single image at the caret, so a selection greys the command before
            // the caret is looked at.
            greyed = !docUtil->isAttrDefined(EID_IMG, u"SRC") || docUtil->isSelection();
            if (!greyed) {
                // Only an image with a picture at the caret can be replaced.
                int offset = 0;
                Node* node = docUtil->getLayoutCursor(offset);
                // The node is tested with isElement() before the cast, since the caret can also
                // stand in a node that is not an element. An IMG with a missing or empty src is
                // turned down as well.
                auto* image = node && node->isElement() ? static_cast<Element*>(node) : nullptr;
                greyed = !image || image->getElementID() != EID_IMG || CString(image->getAttribute(u"src")).IsEmpty();
            }
        }
        if (greyed) menu->EnableMenuItem(command, MF_BYCOMMAND | MF_GRAYED);
    }
}

// Takes an entry out by position or by command. MF_BYCOMMAND is 0, so a nonzero flags value means
// a position, and only then can the number be used to look for a pop-up. A command id passed to
// GetSubMenu would be read as an index.
bool CZynCopyPaste::removeMenuItem(CMenu* menu, UINT position, UINT flags) {
    if (!menu) return false;
    if (flags != 0) {
        if (CMenu* sub = menu->GetSubMenu(static_cast<int>(position))) {
            // The handle is taken first because RemoveMenu detaches the pop-up without destroying
            // it, and afterwards it can no longer be reached through its parent. If detaching
            // fails, DestroyMenu is not run, so a pop-up still in the menu keeps its handle.
            const HMENU handle = sub->GetSafeHmenu();
            const bool removed = menu->RemoveMenu(position, flags) != FALSE;
            return removed && ::DestroyMenu(handle) != FALSE;
        }
    }
    return menu->DeleteMenu(position, flags) != FALSE;
}

// Each pruning first prunes the menu's pop-ups the same way, from the last item to the
// first, and takes out a pop-up that is left empty.
namespace {
template <class Prune>
void pruneSubMenus(CMenu* menu, const Prune& prune) {
    // Removing an entry moves the later ones down by one. Going from the end keeps the positions
    // still to be visited valid: taking out position 3 of 5 leaves 0 to 2 where they were.
    for (int i = menu->GetMenuItemCount() - 1; i >= 0; --i) {
        CMenu* sub = menu->GetSubMenu(i);
        if (!sub) continue;
        prune(sub);
        // The count includes separators, so a pop-up left with just a separator stays in the menu.
        if (sub->GetMenuItemCount() == 0) CZynCopyPaste::removeMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION);
    }
}
}  // namespace

void CZynCopyPaste::pruneBackgroundItems(CMenu* menu, Element* table, Element* row, Element* cell,
                                         CZynCoreAdapterIF* adapter) {
    if (!menu) return;
    // The same elements are passed down, so a command in a nested pop-up is treated like one at
    // the top level.
    pruneSubMenus(menu, [&](CMenu* sub) { pruneBackgroundItems(sub, table, row, cell, adapter); });
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    const struct {
        Element* element;
        UINT background;
        UINT color;
    } targets[] = {{cell, kCellBackground, kCellColor}, {row, kRowBackground, kRowColor},
                   {table, kTableBackground, kTableColor}};
    // Each element is paired with its picture command and its colour command. A missing element
    // removes both, so a drop outside any table loses all six. An element that is there keeps
    // both, but each is greyed if its own attribute, BACKGROUND or BGCOLOR, is not defined for it.
    for (const auto& target : targets) {
        if (!target.element) {
            menu->DeleteMenu(target.background, MF_BYCOMMAND);
            menu->DeleteMenu(target.color, MF_BYCOMMAND);
            continue;
        }
        // Without a document utility the removals above still happen and just the greying is
        // skipped.
        if (docUtil && !docUtil->isAttrDefined(target.element, u"BACKGROUND"))
            menu->EnableMenuItem(target.background, MF_BYCOMMAND | MF_GRAYED);
        if (docUtil && !docUtil->isAttrDefined(target.element, u"BGCOLOR"))
            menu->EnableMenuItem(target.color, MF_BYCOMMAND | MF_GRAYED);
    }
}

void CZynCopyPaste::pruneImageItems(CMenu* menu, Element* image) {
    if (!menu) return;
    pruneSubMenus(menu, [&](CMenu* sub) { pruneImageItems(sub, image); });
    // Inserting and replacing exclude each other: with an image found the insert command goes,
    // without one the replace command goes. disablePopupMenu can still grey the replace command
    // that is left, for example when there is a selection.
    menu->DeleteMenu(image ? kInsertImage : kReplaceImage, MF_BYCOMMAND);
}

void CZynCopyPaste::pruneDivItems(CMenu* menu, Element* layoutDiv, Element* cssDiv, CZynCoreAdapterIF* adapter) {
    if (!menu) return;
    pruneSubMenus(menu, [&](CMenu* sub) { pruneDivItems(sub, layoutDiv, cssDiv, adapter); });
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    // The div commands write a style, so with a layout div present they are greyed when DIV has no
    // STYLE attribute in the document type. Without a layout div there is nothing for the first
    // two to act on, and they are removed.
    if (layoutDiv) {
        if (docUtil && !docUtil->isAttrDefined(EID_DIV, u"STYLE"))
            for (UINT command : {kDivMore, kDivBackground, kCssDivBackground})
                menu->EnableMenuItem(command, MF_BYCOMMAND | MF_GRAYED);
    } else {
        menu->DeleteMenu(kDivMore, MF_BYCOMMAND);
        menu->DeleteMenu(kDivBackground, MF_BYCOMMAND);
    }
    // When both searches found the same div, the second command would offer the same element
    // twice, so it goes. It also goes when no such div was found.
    if (!cssDiv || cssDiv == layoutDiv) menu->DeleteMenu(kCssDivBackground, MF_BYCOMMAND);
}

void CZynCopyPaste::dropColorPopup(CMenu* menu, Element* cell, Element* row, Element* table, Element* layoutDiv,
                                   CZynCoreAdapterIF* adapter) {
    if (!menu) return;
    // The caller owns the menu and shows it; this only prunes and greys it in place. Passing null
    // as the second div to pruneDivItems removes kCssDivBackground without further conditions.
    pruneBackgroundItems(menu, table, row, cell, adapter);
    pruneDivItems(menu, layoutDiv, nullptr, adapter);
    disablePopupMenu(menu, adapter);
}

// ---- The menus ---------------------------------------------------------------------------------

void CZynCopyPaste::linkDroppedFile(const DroppedFile& dropped, int kind, CZynCoreAdapterIF* adapter) {
    // The record is const, so the text is copied into a local, and whatever the insertion does
    // with it does not reach the caller's record.
    CString text = dropped.text;
    insertDroppedFileLink(dropped.url, text, kind, adapter);
}

// Returns true when a command was chosen, whether or not it changed the page, and false when the
// menu was dismissed or could not be built. The elements found before the menu opens decide which
// entries it has and are also what the chosen command acts on.
bool CZynCopyPaste::imageMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter) {
    DomUtil* toolbox = adapter ? adapter->getDomUtil() : nullptr;
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    if (!toolbox || !docUtil) return false;
    DropMenu menu(kImageMenu);
    if (!menu.popup()) return false;

    Element* layoutDiv = toolbox->isLayoutDivExist(nullptr);
    Element* cssDiv = toolbox->isCssDivExist(u"background-image", nullptr);
    Element* image = docUtil->isTagExist(EID_IMG, nullptr);
    // Header cells count as cells too, so a drop in a TH keeps the cell commands.
    int cellKinds[] = {EID_TD, EID_TH};
    Element* cell = docUtil->isTagExistEx(cellKinds, 2, nullptr);
    Element* row = docUtil->isTagExist(EID_TR, nullptr);
    Element* table = docUtil->isTagExist(EID_TABLE, nullptr);
    // Entries that have no target are removed before the rest are greyed, and the plug-ins'
    // entries come in last, so these steps walk just the host's entries.
    pruneBackgroundItems(menu.popup(), table, row, cell, adapter);
    pruneDivItems(menu.popup(), layoutDiv, cssDiv, adapter);
    pruneImageItems(menu.popup(), image);
    disablePopupMenu(menu.popup(), adapter);
    menu.addPlugins(dropped.url);

    const UINT command = menu.track(point, adapter);
    bool cssChanged = false;
    bool warnTarget = false;
    switch (command) {
    case kLink:
        // The kind is fixed here, whereas the other menus pass on the kind stored with the dropped
        // file.
        linkDroppedFile(dropped, TKT_IMAGE, adapter);
        break;
    case kInsertImage:
        insertDroppedImage(dropped.url, false, false, adapter);
        break;
    case kReplaceImage:
        replaceDroppedImage(dropped.url, false, false, adapter);
        break;
    case kBodyBackground: case kTableBackground: case kCellBackground: case kRowBackground:
    case kDivBackground: case kCssDivBackground: {
        // A picture the page cannot show is converted first, when the site knows it.
        SiteIF* site = adapter->getmysif();
        // Starts as the dropped address and keeps that value when the site has no property for it
        // or the conversion gives nothing back.
        CString url = dropped.url;
        // Both the property and the converted one are released here. The converted file's address
        // is copied into url before its release, since the object must not be used afterwards.
        if (BasePropertyIF* property = ZOZUtil::getPropertyIF(site, url, adapter->getmyabsurl(), nullptr)) {
            if (BasePropertyIF* converted = CZynElemFunc::convertImageFormat(site, property, true, CString())) {
                url = converted->getUrl();
                converted->release();
            }
            property->release();
        }
        url = ZOZUtil::normalizeURL(site, url);
        // Stays null for the body and for both div commands, which have their own branches below.
        // For a table, row or cell it is the element that was found before the menu was shown.
        Element* target = command == kTableBackground ? table : command == kCellBackground ? cell
                        : command == kRowBackground   ? row
                                                      : nullptr;
        if (command == kBodyBackground) {
            CQelHTMLInsFile(adapter).insertBGIMGByPath(url, false);
        } else if (target) {
            // The answer is kept and not shown yet, so that the attribute is set and the views are
            // redrawn before the message box appears.
            warnTarget = adapter->checkBackgroundTarget(target);
            target->setAttribute(u"BACKGROUND", url.str());
        } else if (command == kDivBackground && layoutDiv && !url.IsEmpty()) {
            docUtil->setCssBgImage(layoutDiv, url);
        } else if (command == kCssDivBackground && cssDiv && !url.IsEmpty()) {
            // Reports through cssChanged whether a style sheet was touched; that flag decides
            // below whether the adapter is told.
            docUtil->setCssBgImage2(cssDiv, url, cssChanged, adapter->getParentWnd());
        }
        break;
    }
    default:
        menu.runPlugin(command, dropped.url, adapter);
        break;
    }
    // The modified state is set before the views are updated, so they redraw with it already in
    // place.
    if (notify) {
        if (cssChanged) adapter->setCssModified(true);
        adapter->updateAllViews(nullptr, kEditHint, nullptr);
    }
    // The box is modal and would hold up the redraw if it came earlier. The -1 is the framework's
    // usual value for taking the help context from the message's own id.
    if (warnTarget) AfxMessageBox(kBackgroundWarning, 0, static_cast<UINT>(-1));
    return command != 0;
}

bool CZynCopyPaste::soundMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter) {
    // The site mode is asked before the menu is loaded, so a refusal returns false without showing
    // anything.
    if (!adapter || !allowInSiteMode(true)) return false;
    DropMenu menu(kMediaMenu);
    if (!menu.popup()) return false;
    disablePopupMenu(menu.popup(), adapter);
    menu.addPlugins(dropped.url);
    const UINT command = menu.track(point, adapter);
    switch (command) {
    case kBackgroundSound: insertBackgroundSound(dropped.url, false, adapter); break;
    case kLink: linkDroppedFile(dropped, dropped.kind, adapter); break;
    case kEmbed: insertEmbedPlugin(dropped.url, false, adapter); break;
    default: menu.runPlugin(command, dropped.url, adapter); break;
    }
    // Unlike most of the menus, this one goes through updateViewsIfChanged and does not call
    // updateAllViews directly.
    if (notify) updateViewsIfChanged(adapter, nullptr, kEditHint, nullptr);
    return command != 0;
}

bool CZynCopyPaste::videoMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter) {
    if (!adapter) return false;
    DropMenu menu(kMediaMenu);
    if (!menu.popup()) return false;
    disablePopupMenu(menu.popup(), adapter);
    // Video shares the sound menu's resource, and a video cannot serve as a background sound, so
    // that entry is taken out.
    menu.remove(kBackgroundSound);
    menu.addPlugins(dropped.url);
    const UINT command = menu.track(point, adapter);
    // Tells whether the views need refreshing, which is not the same as the return value. When
    // embedding gives back null this stays false and no refresh follows, yet the method returns
    // true because a command was chosen.
    bool inserted = false;
    switch (command) {
    case kLink:
        linkDroppedFile(dropped, dropped.kind, adapter);
        inserted = true;
        break;
    case kEmbed: inserted = insertVideoByPath(dropped.url, notify, adapter) != nullptr; break;
    default: inserted = menu.runPlugin(command, dropped.url, adapter); break;
    }
    if (inserted && notify) updateViewsIfChanged(adapter, nullptr, kEditHint, nullptr);
    return command != 0;
}

bool CZynCopyPaste::pageMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter) {
    if (!adapter) return false;
    DropMenu menu(kPageMenu);
    if (!menu.popup()) return false;
    disablePopupMenu(menu.popup(), adapter);
    // Inserting the content reads the local path, which a remote file does not offer, so the
    // command goes.
    if (dropped.remote) menu.remove(kInsertContent);
    // The switch below has no case for this command, so it must not be left on the menu.
    menu.remove(kOpenInHost);
    menu.addPlugins(dropped.url);
    const UINT command = menu.track(point, adapter);
    switch (command) {
    case kLink: linkDroppedFile(dropped, dropped.kind, adapter); break;
    case kInsertContent: processOpenText(dropped.path.GetString(), false, adapter); break;
    default: menu.runPlugin(command, dropped.url, adapter); break;
    }
    redraw(notify, adapter);
    return command != 0;
}

// Uses the page menu but has its own rule for the result: apart from the content dialog, which
// gives its own answer, every outcome after the menu has been shown returns true, because the
// document is linked when nothing else took it.
bool CZynCopyPaste::officeMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter) {
    if (!adapter) return false;
    DropMenu menu(kPageMenu);
    if (!menu.popup()) return false;
    disablePopupMenu(menu.popup(), adapter);
    menu.remove(kOpenInHost);
    menu.addPlugins(dropped.url);
    const UINT command = menu.track(point, adapter);
    if (command == kInsertContent) {
        CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
        // The dialog is found by number at run time. If it is not available the method returns
        // false, and nothing is linked in its place.
        auto dialog = functions ? reinterpret_cast<ZynOfficeContentDialog>(
                                      functions->GetDialogAddr(ZYN_DIALOG_OFFICE_CONTENT))
                                : nullptr;
        return dialog ? dialog(adapter, dropped.url) : false;
    }
    // A plug-in's own entry is the plug-in's; any other outcome, dismissing the menu
    // included, links the document.
    if (command >= kFirstPluginCommand && menu.runPlugin(command, dropped.url, adapter)) {
        redraw(notify, adapter);
        return true;
    }
    linkDroppedFile(dropped, dropped.kind, adapter);
    redraw(notify, adapter);
    return true;
}

bool CZynCopyPaste::linkMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter) {
    if (!adapter || !allowInSiteMode(true)) return false;
    DropMenu menu(kLinkMenu);
    if (!menu.popup()) return false;
    disablePopupMenu(menu.popup(), adapter);
    // Content can be read into the page just from a local file that is neither a folder nor an
    // archive. The next two lines follow the same idea: the Flash entry is for Flash files, and a
    // folder cannot be embedded.
    if (dropped.remote || dropped.isFolder || dropped.kind == TKT_ARCHIVE) menu.remove(kInsertContent);
    if (dropped.kind != TKT_FLASH) menu.remove(kFlash);
    if (dropped.isFolder) menu.remove(kEmbed);
    // This is the command that runs when the menu turns out to have nothing to choose from.
    UINT command = kLink;
    // Nothing left to choose: the file is linked without asking.
    if (hasCommands(menu.popup())) {
        // The plug-ins' entries are added after the test, so they do not count towards it. If the
        // host's part is empty they are not offered, and the link is made directly.
        menu.addPlugins(dropped.url);
        command = menu.track(point, adapter);
    }
    switch (command) {
    // Here the file to read is worked out from the URL, where pageMenu and feedMenu use the stored
    // path.
    case kInsertContent: processOpenText(ZOZUtil::localPathOrUrl(dropped.url).GetString(), false, adapter); break;
    case kLink: linkDroppedFile(dropped, dropped.kind, adapter); break;
    case kFlash: CQelHTMLInsFile(adapter).insertShockwaveFlashByPath(dropped.url, false); break;
    case kEmbed: insertEmbedPlugin(dropped.url, false, adapter); break;
    default: menu.runPlugin(command, dropped.url, adapter); break;
    }
    redraw(notify, adapter);
    return command != 0;
}

bool CZynCopyPaste::scriptMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter) {
    if (!adapter || !allowInSiteMode(true)) return false;
    DropMenu menu(kScriptMenu);
    if (!menu.popup()) return false;
    disablePopupMenu(menu.popup(), adapter);
    // A shortcut's address has no text here to import.
    if (dropped.hasShortcut) {
        menu.remove(kImportScriptToHead);
        menu.remove(kImportScriptAtCaret);
    }
    menu.addPlugins(dropped.url);
    const UINT command = menu.track(point, adapter);
    CZynScriptInsertUtil scripts;
    switch (command) {
    // The two import commands read the script's text and so need the path, while the two source
    // commands write a reference and need the URL. That is why a shortcut loses the first pair and
    // keeps the second.
    case kImportScriptToHead: scripts.importScriptToHead(adapter, dropped.path, false); break;
    case kImportScriptAtCaret: dropScript(dropped.path, false, adapter); break;
    case kScriptSrcInHead: scripts.insertScriptToHead(adapter, dropped.url, CString(), false); break;
    case kScriptSrcAtCaret: scripts.insertScriptAtCursor(adapter, dropped.url, CString(), false); break;
    default: menu.runPlugin(command, dropped.url, adapter); break;
    }
    redraw(notify, adapter);
    return command != 0;
}

bool CZynCopyPaste::feedMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter) {
    if (!adapter || !allowInSiteMode(true)) return false;
    DropMenu menu(kFeedMenu);
    if (!menu.popup()) return false;
    disablePopupMenu(menu.popup(), adapter);
    if (dropped.remote) menu.remove(kInsertContent);
    menu.addPlugins(dropped.url);
    const UINT command = menu.track(point, adapter);
    switch (command) {
    case kLink: linkDroppedFile(dropped, dropped.kind, adapter); break;
    case kInsertContent: processOpenText(dropped.path.GetString(), false, adapter); break;
    // The command is the one styleSheetMenu has, but here it adds a typed link for the feed and
    // not a style sheet link.
    case kLinkAsStyle: CZynStyleUtil().insertTypedLink(dropped.url, adapter); break;
    default: menu.runPlugin(command, dropped.url, adapter); break;
    }
    redraw(notify, adapter);
    return command != 0;
}

bool CZynCopyPaste::accessFileMenu(const DroppedFile& dropped, CPoint point, bool notify,
                                   CZynCoreAdapterIF* adapter) {
    if (!adapter || !allowInSiteMode(true)) return false;
    DropMenu menu(kAccessFileMenu);
    if (!menu.popup()) return false;
    // The plug-ins' entries are already in when the greying runs. This does them no harm, as no
    // grey rule names a command from kFirstPluginCommand upwards.
    menu.addPlugins(dropped.url);
    disablePopupMenu(menu.popup(), adapter);
    const UINT command = menu.track(point, adapter);
    switch (command) {
    case kLink: linkDroppedFile(dropped, dropped.kind, adapter); break;
    // Returns at once, so copying the access file does not reach the view update below.
    case kCopyAccessFile: copyAccessFile(dropped.url, adapter); return true;
    default: menu.runPlugin(command, dropped.url, adapter); break;
    }
    if (notify) updateViewsIfChanged(adapter, nullptr, kEditHint, nullptr);
    return command != 0;
}

bool CZynCopyPaste::styleSheetMenu(const DroppedFile& dropped, CPoint point, bool notify,
                                   CZynCoreAdapterIF* adapter) {
    if (!adapter || !allowInSiteMode(true)) return false;
    DropMenu menu(kStyleSheetMenu);
    if (!menu.popup()) return false;
    disablePopupMenu(menu.popup(), adapter);
    menu.addPlugins(dropped.url);
    const UINT command = menu.track(point, adapter);
    switch (command) {
    case kLinkAsStyle:
        CZynStyleUtil().insertStyleLink(dropped.url, adapter, CZynStyleUtil::kStyleSheet);
        // The adapter is told only about sheets reached over http or https; a sheet given by a
        // local file address is linked without the notice.
        if (is_protocol(dropped.url.GetString(), u"http") || is_protocol(dropped.url.GetString(), u"https"))
            adapter->notifyRemoteStyleLink();
        break;
    case kLink: linkDroppedFile(dropped, dropped.kind, adapter); break;
    default: menu.runPlugin(command, dropped.url, adapter); break;
    }
    redraw(notify, adapter);
    return command != 0;
}

bool CZynCopyPaste::toolkitDialogMenu(const DroppedFile& dropped, CPoint point, bool notify,
                                      CZynCoreAdapterIF* adapter) {
    if (!adapter || !allowInSiteMode(true)) return false;
    DropMenu menu(kToolkitDialogMenu);
    if (!menu.popup()) return false;
    disablePopupMenu(menu.popup(), adapter);
    menu.addPlugins(dropped.url);
    const UINT command = menu.track(point, adapter);
    switch (command) {
    // The id is the Java menu's applet command, but in this menu it opens the toolkit's dialog for
    // the file.
    case kApplet: dropWithToolkitDialog(dropped.url, notify, adapter); break;
    case kLink: linkDroppedFile(dropped, dropped.kind, adapter); break;
    default: menu.runPlugin(command, dropped.url, adapter); break;
    }
    redraw(notify, adapter);
    return command != 0;
}

bool CZynCopyPaste::javaMenu(const CString& path, const CString& url, bool isJar, CPoint point, bool notify,
                             CZynCoreAdapterIF* adapter) {
    Document* document = adapter ? adapter->getDocument() : nullptr;
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    if (!document || !docUtil) return false;
    DropMenu menu(kJavaMenu);
    if (!menu.popup()) return false;
    // 0 means the page is not JSP, and 91 stands for version 0.91. With 0 all three JSP commands
    // go, with 91 the two 0.91 commands stay, and with any other value the plain bean command
    // alone stays.
    const int jsp = document->getJSPVersion();
    if (jsp == 0) {
        menu.remove(kJspBean);
        menu.remove(kJsp091Bean);
        menu.remove(kJsp091Plugin);
    } else if (jsp == 91) {
        menu.remove(kJspBean);
    } else {
        menu.remove(kJsp091Bean);
        menu.remove(kJsp091Plugin);
    }
    // This menu does not go through disablePopupMenu, so the link is tested here by hand, and a
    // new command for this menu would need its own test as well.
    if (!docUtil->isAttrDefined(EID_A, u"HREF")) menu.grey(kLink);
    // An applet needs CODEBASE together with the attribute that names its code: ARCHIVE for a jar,
    // CODE for a single class. If either is undefined the command is greyed.
    if (!docUtil->isAttrDefined(EID_APPLET, u"CODEBASE") ||
        !docUtil->isAttrDefined(EID_APPLET, isJar ? CString(u"ARCHIVE") : CString(u"CODE")))
        menu.grey(kApplet);
    menu.addPlugins(url);
    const UINT command = menu.track(point, adapter);
    switch (command) {
    // The element id tells doDropJava what to build. The notify flag is passed along and its
    // result is returned as it is, so there is no redraw in this method for these cases.
    case kApplet: return doDropJava(path, url, isJar, EID_APPLET, notify, adapter);
    case kJsp091Bean: return doDropJava(path, url, isJar, EID_JSP091_USEBEAN, notify, adapter);
    case kLink: return doDropJava(path, url, isJar, EID_A, notify, adapter);
    case kJsp091Plugin: return doDropJava(path, url, isJar, EID_JSP091_PLUGIN, notify, adapter);
    case kJspBean: return doDropJava(path, url, isJar, EID_JSP_USEBEAN, notify, adapter);
    default:
        // A dismissed menu arrives here as 0, which no plug-in takes, so the method returns false
        // without redrawing.
        if (menu.runPlugin(command, url, adapter)) {
            redraw(notify, adapter);
            return true;
        }
        return false;
    }
}
