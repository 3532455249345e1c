// CVykContentsPluginIF: a contents plug-in, the supplier of a tree of items that the
// material tree and the material combo box show beside their own sample folders. The
// plug-in names its items by 32-bit keys derived from the base key it was made with; for
// each item it can give a disk folder, a list of files, a display kind and popup-menu
// commands. Also the record that places the plug-in's root (CVykContentsInsertionInfo),
// the child record (CVykContentsChildItem), the display kinds (ContentsListType) and the
// command ids the library's plug-ins offer.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/Lists.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/ZynTypes.h"

#include <vector>

// How the contents view presents the file list of an item.
enum ContentsListType : int {
    CONTENTS_LIST_NONE = 0,
    CONTENTS_LIST_PICTURE = 1,
    CONTENTS_LIST_HTML = 2,
    CONTENTS_LIST_SOUND = 3,
    CONTENTS_LIST_CSS = 4,
    CONTENTS_LIST_APPLET = 5,
    CONTENTS_LIST_SCRIPT = 6,
    CONTENTS_LIST_OTHER = 7,
    CONTENTS_LIST_PARTS = 8,            // pages with a preview picture (file kind 25)
    CONTENTS_LIST_VIDEO = 9,
    CONTENTS_LIST_OPEN_DOCUMENT = 10,
    CONTENTS_LIST_OFFICE_WORD = 11,
    CONTENTS_LIST_OFFICE_SHEET = 12,
    CONTENTS_LIST_OFFICE_SHOW = 13,
};

// The list kind that shows files of a SampleFileKind, and the file kind a list kind lists.
int contentsListTypeOfFileKind(int sampleFileKind);
int fileKindOfContentsListType(int contentsListType);

// Menu commands of the library's plug-ins. A command id is also the host string id of its
// menu text; 0 in a command list is a separator.
namespace ContentsCommand {
constexpr UINT Refresh = IDS_CMD_REFRESH;           // read the item again
constexpr UINT ImportVidedaru = IDS_CMD_IMPORT_VIDEDARU;    // import a Videdaru file (user Videdaru item)
constexpr UINT EditBookmarks = IDS_CMD_EDIT_BOOKMARKS;    // edit the bookmark folders (bookmark root)
constexpr UINT StartFollowing = IDS_CMD_START_FOLLOWING;    // follow the active document or blog
constexpr UINT StopFollowing = IDS_CMD_STOP_FOLLOWING;
}  // namespace ContentsCommand

// Where a control puts a plug-in's root among its top-level items.
class CVykContentsInsertionInfo {
public:
    enum Position : int {
        POSITION_FIRST = 1,
        POSITION_LAST = 2,
        POSITION_LAST_OR_UNDER_PARENT = 3,
        POSITION_FIRST_OR_UNDER_PARENT = 4,
    };
    CVykContentsInsertionInfo() = default;
    CVykContentsInsertionInfo(const CString& ref, int pos) : reference(ref), position(pos) {}
    CVykContentsInsertionInfo(const CVykContentsInsertionInfo&) = default;
    CVykContentsInsertionInfo& operator=(const CVykContentsInsertionInfo&) = default;
    virtual ~CVykContentsInsertionInfo() = default;

    CString reference;  // left empty by the library's plug-ins; the controls ignore it
    int position = POSITION_LAST;
};

// One child of an item, in display order.
struct CVykContentsChildItem {
    DWORD key = 0;
    CString caption;
};

class CVykContentsPluginIF {
public:
    virtual ~CVykContentsPluginIF() = default;

    virtual CVykContentsInsertionInfo getInsertionInfo() = 0;
    // Caption of the root item.
    virtual CString getTitle() = 0;
    // Empties out, appends the children of the item in display order and answers their
    // number (0 for an item without children or a key the plug-in does not know).
    virtual int getChildItems(DWORD key, std::vector<CVykContentsChildItem>& out) = 0;
    // The disk folder shown under the item, empty for none. With a folder, *depth receives
    // how many levels of sub-folders the control adds (0: none); the caller presets it.
    virtual CString getItemFolder(DWORD key, int* depth) = 0;
    // Appends the full paths to list for the item; imagesOnly non-zero keeps pictures only,
    // clearFirst non-zero empties out before adding. True when there was something to say.
    virtual bool getItemFiles(CStringList* out, DWORD key, BYTE imagesOnly, BYTE clearFirst) = 0;
    virtual bool isOwnItem(DWORD key) = 0;
    virtual DWORD getRootKey() = 0;
    // The item's ContentsListType.
    virtual int getItemKind(DWORD key) = 0;
    // Appends the item's popup-menu command ids (0: separator).
    virtual void getMenuCommands(DWORD key, CUIntArray* ids) = 0;
    // Runs a command on the item; true when handled. *refresh (preset false by the
    // caller) becomes true when the item's subtree must be rebuilt.
    virtual bool execMenuCommand(DWORD key, UINT command, bool* refresh) = 0;
};
