// The contents-folder plug-in: its keys, the item table, reading the external materials and
// bookmarks from the registry, and the commands. The Videdaru import is in
// ZynContentsFolderImport.cpp.
#include "browsers/ZynContentsFolder.h"

#include "browsers/ContentsBMDlg.h"
#include "browsers/ContentsBookmarkFilters.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/files/FolderListing.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"

namespace {

// Names the rule that decides whether a fixed item is listed; fixedItemListed maps each value to
// one member flag, and SystemSnippets also needs a matching file on disk.
enum class Shown { Product2, Product3, Product4, Product5, Product6, Product7, SystemBlog, UserBlog, Affiliate,
                   Personal, SystemSnippets, UserSnippets };

constexpr DWORD kFixedCount = 12;      // b+1 .. b+12
// Keys are offsets from the root key: 0 is the root, 1 to 12 the fixed items, 13 this root, and 14
// onwards the external materials, followed by the bookmark root and its bookmarks.
constexpr DWORD kExternalOffset = 13;  // the external-material root
constexpr int kAllFilesKind = 7;

}  // namespace

// One folder item: key offset, caption (host string, or a text of its own), the folder
// (product folder number and a sub-folder joined after it), depth, kind, when it is listed
// and whether it offers re-reading and the import.
struct CZynContentsFolder::FixedItem {
    DWORD offset;
    UINT captionId;
    // When not null, this text is used as the caption and captionId is ignored.
    const char16_t* caption;
    int folderType;
    const char16_t* subFolder;
    // Handed to the caller of getItemFolder together with the folder; the table uses 10 for the
    // product folders and 0 for the parts and snippets.
    int depth;
    int kind;
    Shown shown;
    // These two flags only decide what getMenuCommands offers; execMenuCommand does not look at
    // them.
    bool refresh;
    bool import;
};

// In the order in which the root lists them.
const CZynContentsFolder::FixedItem CZynContentsFolder::kFixedItems[12] = {
    {1, IDS_CONTENTS_OTHER, nullptr, 7, u"", 10, 7, Shown::Product7, true, false},
    {3, IDS_CONTENTS_SOUNDS, nullptr, 5, u"", 10, 3, Shown::Product5, true, false},
    {4, IDS_CONTENTS_PICTURES, nullptr, 4, u"", 10, 1, Shown::Product4, true, false},
    {2, IDS_CONTENTS_COLLECTION, nullptr, 3, u"", 10, 0, Shown::Product3, true, false},
    {5, IDS_CONTENTS_PAGES, nullptr, 2, u"", 10, 7, Shown::Product2, true, false},
    {6, IDS_CONTENTS_TEMPLATES, nullptr, 6, u"", 10, 7, Shown::Product6, true, false},
    {7, 0, u"ブログパーツ(システム)", 69, u"BlogParts/", 0, 8, Shown::SystemBlog, false, false},
    {8, 0, u"ブログパーツ", 70, u"BlogParts/", 0, 8, Shown::UserBlog, true, false},
    {9, 0, u"アフィリエイト部品", 70, u"AffiParts/", 0, 8, Shown::Affiliate, true, false},
    {10, 0, u"パーソナル部品", 70, u"PersonalParts/", 0, 8, Shown::Personal, true, false},
    {11, 0, u"Snippets部品(システム)", 69, u"SnippetsParts/", 0, 0, Shown::SystemSnippets, false, false},
    {12, 0, u"Snippets部品", 70, u"SnippetsParts/", 0, 0, Shown::UserSnippets, true, true},
};

// One argument switches all six product folders and another both snippet folders. The root key has
// to be set before the body runs, since the lists read there number their entries from it.
CZynContentsFolder::CZynContentsFolder(DWORD baseKey, bool showProductFolders, bool showBookmarkRoot, bool showSnippets)
    : m_rootKey(baseKey),
      m_keyProduct3(baseKey + 2),
      m_keyProduct5(baseKey + 3),
      m_keyProduct4(baseKey + 4),
      m_keyProduct2(baseKey + 5),
      m_keyProduct6(baseKey + 6),
      m_keyProduct7(baseKey + 1),
      m_keySystemBlogParts(baseKey + 7),
      m_keyUserBlogParts(baseKey + 8),
      m_keyAffiliateParts(baseKey + 9),
      m_keyPersonalParts(baseKey + 10),
      m_keyUserSnippets(baseKey + 12),
      m_keySystemSnippets(baseKey + 11),
      m_externalRootKey(baseKey + kExternalOffset),
      m_showProduct2(showProductFolders),
      m_showProduct3(showProductFolders),
      m_showProduct4(showProductFolders),
      m_showProduct5(showProductFolders),
      m_showProduct6(showProductFolders),
      m_showProduct7(showProductFolders),
      m_showBookmarkRoot(showBookmarkRoot),
      m_showUserSnippets(showSnippets),
      m_showSystemSnippets(showSnippets) {
    // The external materials come first because the bookmark root takes the key after the last of
    // them, and the bookmarks are numbered from that root. With base key 1000 and two materials,
    // these get 1014 and 1015, the bookmark root 1016 and the first bookmark 1017. Without
    // materials the bookmark root is 1014.
    readExternalMaterials();
    m_bookmarkRootKey = m_externalMaterials.empty() ? m_rootKey + kExternalOffset + 1
                                                    : m_externalMaterials.back().key + 1;
    readBookmarks();
}

// ---- Reading the lists ---------------------------------------------------------------------

namespace {

// The number is appended directly to the list name, so n = 3 gives a key ending in
// \ExternalMaterials\File3.
CString entryKey(const char16_t* list, int n) {
    CString key = CVykCommon::getHKCUDedazorContentsMgr() + list;
    key.AppendFormat(u"%d", n);
    return key;
}

}  // namespace

void CZynContentsFolder::readExternalMaterials() {
    for (int n = 1;; ++n) {
        CRegistryBase entry(entryKey(u"\\ExternalMaterials\\File", n), HKEY_CURRENT_USER, 1, 1, 0);
        const CString path = entry.GetValueString(u"Path", CString(), 0);
        // The first entry without a path ends the list, so the numbering must have no gaps: with
        // File1 and File3 present but no File2, only File1 is read.
        if (path.IsEmpty()) break;
        const CString title = entry.GetValueString(u"Title", CString(), 0);
        // The stored value is already a file kind here, whereas a bookmark's value is an index
        // that has to be mapped first.
        const int fileKind = entry.GetValueInt(u"Filter", 0, 0);
        m_externalMaterials.push_back({m_rootKey + kExternalOffset + DWORD(n), {title, path, contentsListTypeOfFileKind(fileKind)}});
    }
}

void CZynContentsFolder::readBookmarks() {
    // Unlike the external materials, this list is read again after a refresh or an edit, so the
    // old entries must go first or they would appear twice under the same keys.
    m_bookmarks.clear();
    for (int n = 1;; ++n) {
        CRegistryBase entry(contentsBookmarkEntryKey(n), HKEY_CURRENT_USER, 1, 1, 0);
        const CString path = entry.GetValueString(u"Path", CString(), 0);
        if (path.IsEmpty()) break;
        const CString title = entry.GetValueString(u"Title", CString(), 0);
        const int index = entry.GetValueInt(u"Filter", 0, 0);
        // The registry holds a filter index; it is turned into a file kind and that into the list
        // kind that getItemKind returns.
        const int fileKind = ZynContentsBMDoooShiyomonai::getFileType(index);
        m_bookmarks.push_back({m_bookmarkRootKey + DWORD(n), {title, path, contentsListTypeOfFileKind(fileKind)}});
    }
}

void CZynContentsFolder::reread(DWORD key) {
    // Only the bookmarks are held in memory and renewed here. A new count of external materials
    // would not fit the bookmark root's key, which is fixed at construction. For other keys
    // nothing needs to be read.
    if (key == m_bookmarkRootKey) readBookmarks();
}

// ---- Items ---------------------------------------------------------------------------------

const CZynContentsFolder::FixedItem* CZynContentsFolder::fixedItem(DWORD offset) {
    // The table is in listing order, not key order, so the offset cannot serve as an index: offset
    // 2 is the fourth row.
    for (const FixedItem& item : kFixedItems)
        if (item.offset == offset) return &item;
    // Callers dereference the result unchecked, so they must pass an offset from 1 to 12.
    return nullptr;
}

CString CZynContentsFolder::fixedItemFolder(const FixedItem& item) const {
    const CString folder = CVykCommon::getProductFolder(item.folderType, 0);
    // Without this test an unavailable product folder would yield the bare sub-folder, a relative
    // path such as BlogParts/.
    if (folder.IsEmpty()) return CString();
    return folder + item.subFolder;
}

CString CZynContentsFolder::systemSnippetsFolder() const { return fixedItemFolder(*fixedItem(11)); }

CString CZynContentsFolder::userSnippetsFolder() const { return fixedItemFolder(*fixedItem(12)); }

bool CZynContentsFolder::fixedItemListed(const FixedItem& item) const {
    switch (item.shown) {
    case Shown::Product2: return m_showProduct2;
    case Shown::Product3: return m_showProduct3;
    case Shown::Product4: return m_showProduct4;
    case Shown::Product5: return m_showProduct5;
    case Shown::Product6: return m_showProduct6;
    case Shown::Product7: return m_showProduct7;
    case Shown::SystemBlog: return m_showSystemBlogParts;
    case Shown::UserBlog: return m_showUserBlogParts;
    case Shown::Affiliate: return m_showAffiliateParts;
    case Shown::Personal: return m_showPersonalParts;
    case Shown::UserSnippets: return m_showUserSnippets;
    case Shown::SystemSnippets: {
        if (!m_showSystemSnippets) return false;
        // Only a folder that holds at least one snippet file is worth showing.
        CVykFileFind find;
        const CString folder = fixedItemFolder(item);
        if (folder.IsEmpty() || !find.FindFile(folder + u"*.dat")) return false;
        for (BOOL more = TRUE; more;) {
            // The result only tells whether another pass follows; the entry just fetched is tested
            // either way, so a single match is not missed. Directories whose names match do not
            // count.
            more = find.FindNextFile();
            if (!find.IsDirectory()) return true;
        }
        return false;
    }
    }
    return false;
}

// The pointer leads into one of the vectors, so a bookmark found here must not be used after
// readBookmarks has run.
const CZynContentsFolder::Entry* CZynContentsFolder::findEntry(DWORD key) const {
    for (const Entry& entry : m_bookmarks)
        if (entry.key == key) return &entry;
    for (const Entry& entry : m_externalMaterials)
        if (entry.key == key) return &entry;
    return nullptr;
}

CVykContentsInsertionInfo CZynContentsFolder::getInsertionInfo() {
    return CVykContentsInsertionInfo(CString(), CVykContentsInsertionInfo::POSITION_LAST);
}

CString CZynContentsFolder::getTitle() { return ZynResources::getString(kTitleString); }

int CZynContentsFolder::getChildItems(DWORD key, std::vector<CVykContentsChildItem>& out) {
    out.clear();
    if (key == m_rootKey) {
        // The root lists the fixed items in table order, then the bookmark root, then the external
        // root. The bookmark root appears even without bookmarks, the external root only when it
        // has entries. Keys that are not one of the three roots have no children and give 0.
        for (const FixedItem& item : kFixedItems) {
            if (!fixedItemListed(item)) continue;
            out.push_back({m_rootKey + item.offset,
                           item.caption ? CString(item.caption) : ZynResources::getString(item.captionId)});
        }
        if (m_showBookmarkRoot) out.push_back({m_bookmarkRootKey, ZynResources::getString(kBookmarkRootString)});
        if (!m_externalMaterials.empty()) out.push_back({m_externalRootKey, ZynResources::getString(kExternalRootString)});
    } else if (key == m_bookmarkRootKey) {
        for (const Entry& entry : m_bookmarks) out.push_back({entry.key, entry.folder.title});
    } else if (key == m_externalRootKey) {
        for (const Entry& entry : m_externalMaterials) out.push_back({entry.key, entry.folder.title});
    }
    return int(out.size());
}

CString CZynContentsFolder::getItemFolder(DWORD key, int* depth) {
    const DWORD offset = key - m_rootKey;
    // The subtraction is unsigned and wraps for keys below the root: 998 - 1000 gives 4294967294.
    // The comparison with the root key keeps such keys out.
    if (key >= m_rootKey && offset >= 1 && offset <= kFixedCount) {
        const FixedItem& item = *fixedItem(offset);
        const CString folder = fixedItemFolder(item);
        // depth is written only along with a folder that is not empty; otherwise the caller's
        // value stays, so it should be set beforehand.
        if (!folder.IsEmpty() && depth) *depth = item.depth;
        return folder;
    }
    // These two only group their entries and have no folder of their own.
    if (key == m_bookmarkRootKey || key == m_externalRootKey) return CString();
    for (const Entry& entry : m_bookmarks)
        if (entry.key == key) {
            if (!entry.folder.path.IsEmpty() && depth) *depth = 0;
            return entry.folder.path;
        }
    for (const Entry& entry : m_externalMaterials)
        if (entry.key == key) {
            if (!entry.folder.path.IsEmpty() && depth) *depth = 10;
            return entry.folder.path;
        }
    return CString();
}

// Items are described by their folder through getItemFolder; no files are listed here and the
// output list is left untouched.
bool CZynContentsFolder::getItemFiles(CStringList*, DWORD, BYTE, BYTE) { return false; }

bool CZynContentsFolder::isOwnItem(DWORD key) {
    // Offsets 0 to 13 cover the root, the fixed items and the external root. The bookmark root is
    // tested separately because its key depends on the number of external materials.
    if (key >= m_rootKey && key - m_rootKey <= kExternalOffset) return true;
    return key == m_bookmarkRootKey || findEntry(key) != nullptr;
}

int CZynContentsFolder::getItemKind(DWORD key) {
    const DWORD offset = key - m_rootKey;
    if (key >= m_rootKey && offset >= 1 && offset <= kFixedCount) return fixedItem(offset)->kind;
    if (const Entry* entry = findEntry(key)) return entry->folder.kind;
    // Reached for the three roots and for unknown keys.
    return kAllFilesKind;
}

void CZynContentsFolder::getMenuCommands(DWORD key, CUIntArray* ids) {
    if (!ids) return;
    const DWORD offset = key - m_rootKey;
    // Some fixed items add nothing, such as the system blog parts at offset 7. Single bookmarks,
    // external materials and their root get no commands either.
    if (key >= m_rootKey && offset >= 1 && offset <= kFixedCount) {
        const FixedItem& item = *fixedItem(offset);
        if (item.import) ids->Add(ContentsCommand::ImportVidedaru);
        if (item.refresh) ids->Add(ContentsCommand::Refresh);
    } else if (key == m_bookmarkRootKey) {
        ids->Add(ContentsCommand::EditBookmarks);
        ids->Add(ContentsCommand::Refresh);
    }
}

bool CZynContentsFolder::execMenuCommand(DWORD key, UINT command, bool* refresh) {
    const DWORD offset = key - m_rootKey;
    // Runs to 13, so a refresh is accepted for the external root and for fixed items whose menu
    // does not offer it.
    const bool folderItem = key >= m_rootKey && offset >= 1 && offset <= kExternalOffset;
    switch (command) {
    case ContentsCommand::Refresh:
        if (!folderItem && key != m_bookmarkRootKey) return false;
        break;
    case ContentsCommand::ImportVidedaru:
        if (!importVidedaru()) return false;
        break;
    case ContentsCommand::EditBookmarks: {
        if (key != m_bookmarkRootKey) return false;
        CContentsBMDlg dialog(CString(), 0, nullptr);
        // A cancelled dialog counts as not executed: no list is read again and the refresh flag
        // stays as it was.
        if (dialog.DoModal() != IDOK) return false;
        break;
    }
    default:
        return false;
    }
    // Comes after the command so that the bookmarks are read as they stand once the dialog has
    // closed. The flag is set only on this successful path.
    reread(key);
    if (refresh) *refresh = true;
    return true;
}
