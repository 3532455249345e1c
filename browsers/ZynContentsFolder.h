// CZynContentsFolder: the contents-panel plug-in of the product's material folders: six
// product folders, the blog-parts, affiliate and personal parts folders, the system and user
// Videdaru (snippet) folders, the external material folders and the bookmark folders the
// user registered. Every item but the root and the two list roots names a disk folder.
// Commands: re-read an item, import a Videdaru file into the user Videdaru folder
// (ZynContentsFolderImport.cpp) and edit the bookmarks in the bookmark dialog.
//
// Keys, from the base key b: b the root, b+1..b+12 the folders, b+13 the external-material
// root, b+14.. one per external material in registry order, then the bookmark root and one
// key per bookmark after it.
#pragma once

#include "platform/host/VykContentsPluginIF.h"
#include "platform/windows/ResourceIds.h"

#include <vector>

// One registered folder: its caption, disk folder and the ContentsListType of its files.
class CZynContentsBookMarkFolder {
public:
    CZynContentsBookMarkFolder() = default;
    CZynContentsBookMarkFolder(const CString& t, const CString& p, int k) : title(t), path(p), kind(k) {}
    CZynContentsBookMarkFolder(const CZynContentsBookMarkFolder&) = default;
    CZynContentsBookMarkFolder& operator=(const CZynContentsBookMarkFolder&) = default;
    virtual ~CZynContentsBookMarkFolder() = default;

    CString title;
    CString path;
    int kind = CONTENTS_LIST_OTHER;
};

class CZynContentsFolder : public CVykContentsPluginIF {
public:
    // Host strings of the root and list-root captions, and the import filter's tail.
    static constexpr UINT kTitleString = IDS_CONTENTS_FOLDER;
    static constexpr UINT kBookmarkRootString = IDS_CONTENTS_BOOKMARKS;
    static constexpr UINT kExternalRootString = IDS_CONTENTS_EXTERNAL;
    static constexpr UINT kImportFilterString = IDS_FILTER_ALL_FILES;
    // The longest name (before ".dat") an imported Videdaru copy gets.
    static constexpr int kMaxImportNameLength = 100;

    CZynContentsFolder(DWORD baseKey, bool showProductFolders, bool showBookmarkRoot, bool showSnippets);

    CVykContentsInsertionInfo getInsertionInfo() override;
    CString getTitle() override;
    int getChildItems(DWORD key, std::vector<CVykContentsChildItem>& out) override;
    CString getItemFolder(DWORD key, int* depth) override;
    bool getItemFiles(CStringList* out, DWORD key, BYTE imagesOnly, BYTE clearFirst) override;
    bool isOwnItem(DWORD key) override;
    DWORD getRootKey() override { return m_rootKey; }
    int getItemKind(DWORD key) override;
    void getMenuCommands(DWORD key, CUIntArray* ids) override;
    bool execMenuCommand(DWORD key, UINT command, bool* refresh) override;

    DWORD getBookmarkRootKey() const { return m_bookmarkRootKey; }
    // Asks for a Videdaru file and copies it into the user Videdaru folder; true when the
    // file was taken (copied, or already there).
    bool importVidedaru();
    // The name a text gives an imported copy (without ".dat"): a plain file name, with no
    // separators, "..", control or reserved characters, no dots or spaces at either end, and at
    // most kMaxImportNameLength characters; empty when nothing of the text is left.
    static CString importName(const CString& text);

private:
    struct Entry {
        DWORD key;
        CZynContentsBookMarkFolder folder;
    };
    struct FixedItem;
    static const FixedItem kFixedItems[12];
    static const FixedItem* fixedItem(DWORD offset);
    void readExternalMaterials();
    void readBookmarks();
    void reread(DWORD key);
    bool fixedItemListed(const FixedItem& item) const;
    const Entry* findEntry(DWORD key) const;
    CString fixedItemFolder(const FixedItem& item) const;
    CString systemSnippetsFolder() const;
    CString userSnippetsFolder() const;

    DWORD m_rootKey;
    DWORD m_keyProduct3;
    DWORD m_keyProduct5;
    DWORD m_keyProduct4;
    DWORD m_keyProduct2;
    DWORD m_keyProduct6;
    DWORD m_keyProduct7;
    DWORD m_keySystemBlogParts;
    DWORD m_keyUserBlogParts;
    DWORD m_keyAffiliateParts;
    DWORD m_keyPersonalParts;
    DWORD m_keyUserSnippets;
    DWORD m_keySystemSnippets;
    DWORD m_bookmarkRootKey = 0;
    std::vector<Entry> m_bookmarks;
    DWORD m_externalRootKey;
    std::vector<Entry> m_externalMaterials;
    bool m_showProduct2;
    bool m_showProduct3;
    bool m_showProduct4;
    bool m_showProduct5;
    bool m_showProduct6;
    bool m_showProduct7;
    bool m_showBookmarkRoot;
    bool m_showSystemBlogParts = true;
    bool m_showUserBlogParts = true;
    bool m_showAffiliateParts = true;
    bool m_showPersonalParts = true;
    bool m_showUserSnippets;
    bool m_showSystemSnippets;
};
