// The host's resources: the string table addressed by numeric id, dialog templates,
// menus, bitmaps, icons and cursors, and the profile settings the library reads. The
// project ships its resources as an XML file (resources/zynedit.xml) that the host loads
// at start; a host may load its own, and tests add entries directly.
#pragma once

#include <functional>

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/Raster.h"

#include <vector>

// One control of a dialog template; the rectangle is in dialog units.
struct ZynDialogItem {
    UINT id = 0;
    CString className;
    DWORD style = 0;
    DWORD exStyle = 0;
    CRect rect;
    CString text;
};

struct ZynDialogTemplate {
    UINT id = 0;
    CString name;          // a template named by text rather than number
    CString caption;
    CString className;     // the dialog's window class, empty for the standard one
    DWORD style = 0;
    DWORD exStyle = 0;
    CRect rect;            // dialog units; the size is the client area's
    CString fontName;
    int fontSize = 0;
    UINT menu = 0;
    std::vector<ZynDialogItem> items;
};

struct ZynMenuTemplateItem {
    UINT id = 0;
    CString text;
    UINT flags = 0;        // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP, ...
    std::vector<ZynMenuTemplateItem> children;
};

struct ZynMenuTemplate {
    UINT id = 0;
    std::vector<ZynMenuTemplateItem> items;
};

// Bitmaps, icons and cursors by id, with their sizes (and the picture file, where one is
// named, relative to the resource file). A picture file in XPM is read with the resource
// file: its pixels are image, and mask is white where the picture is transparent; both
// stay empty for a resource declared by its size alone.
struct ZynImageResource {
    enum Kind { Bitmap, Icon, Cursor } kind = Bitmap;
    UINT id = 0;
    int width = 0;
    int height = 0;
    CPoint hotSpot;
    CString file;
    ZynRaster image;
    ZynRaster mask;
    bool hasPixels() const { return !image.isEmpty(); }
};

class ZynResources {
public:
    // The text of a string id, or null when the host has none.
    static const CString* findString(UINT id);
    // The text of a string id, or a recognisable placeholder "#<id>" when the host has none
    // (told to the host through warnOfMissing).
    static CString getString(UINT id);
    static void setString(UINT id, const CString& text);

    static const ZynDialogTemplate* findDialog(UINT id);
    static const ZynDialogTemplate* findDialog(const CString& name);
    static void addDialog(const ZynDialogTemplate& dialog);
    static const ZynMenuTemplate* findMenu(UINT id);
    static void addMenu(const ZynMenuTemplate& menu);
    static const ZynImageResource* findImage(ZynImageResource::Kind kind, UINT id);
    static void addImage(const ZynImageResource& image);
    // Changes whenever an image is added or the resources are cleared, so that what was made
    // from an image's pixels (a resource icon's picture) can tell it is out of date.
    static unsigned imageGeneration();

    // Reads a resource file in the project's XML format and adds its entries (replacing
    // entries with the same ids). Files over 4 MiB are refused; no DTD or external entity
    // is read. False with a one-sentence reason when the file cannot be used; nothing is
    // added then.
    static bool loadFile(const CString& path, CString* error = nullptr);
    // Loads the file when the resources are first asked for (a string, template, menu,
    // picture or profile setting) or added to, not now: a program that may never show a
    // dialog does not read and decode the file at every start. `then` runs after that load (a host's own
    // texts put back over the file's), and after a file that fails, which is reported once
    // through ZynUi::warning and adds nothing of its own.
    static void loadFileWhenFirstAsked(const CString& path, std::function<void()> then = {});
    // As loadFileWhenFirstAsked, with the file itself looked for only then: `find` answers its
    // path, or an empty one when there is none (`then` runs alone). A host whose run shows no
    // dialog then never even looks for its file.
    static void findFileWhenFirstAsked(std::function<CString()> find, std::function<void()> then = {});
    // Tells the host once, through ZynUi::warning, that no resource file is loaded (nothing
    // of one is held) when something it holds was asked for: `consequence` says what the
    // user sees for it ("dialog 1463 cannot open"). Nothing when a file is loaded.
    static void warnIfNoneLoaded(const CString& consequence);
    // Tells the host once for each `what`, through ZynUi::warning, that the resource file
    // loaded lacks something asked of it: `what` names it ("string 2121", "dialog template
    // 1463") and `consequence` says what the user sees for it ("a text shows as #2121").
    // Without a resource file, as warnIfNoneLoaded; nothing when the resources were only
    // added to by code (a host's or a test's own entries).
    static void warnOfMissing(const CString& what, const CString& consequence);
    static bool loadXml(const std::string& xml, CString* error = nullptr, const CString& baseFolder = CString());
    static constexpr std::size_t kMaxFileSize = 4u * 1024u * 1024u;

    // Profile settings ([section] key = value), as the user's profile holds them.
    static int profileInt(const CString& section, const CString& key, int defaultValue);
    static void setProfileInt(const CString& section, const CString& key, int value);

    static void clear();

private:
    // A resource file (`path`, empty for XML text) was read and its entries added.
    static void noteLoaded(const CString& path);
};

// The profile settings: GetProfileInt("windows", "oleinplaceborderwidth", 4) is the
// trackers' border width.
UINT GetProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, int nDefault);
