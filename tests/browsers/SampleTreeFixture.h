// A product folder tree in a temporary folder, the host strings the material browsers
// show, and a material tree whose members the tests may read.
#pragma once

#include "platform/files/TempFolder.h"

#include "browsers/VykSampleTreeCtrl.h"
#include "platform/common/VykCommon.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Wnd.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace zyntest {

// Product folder n is root/folder<n>/; sample sub-folder n is named sub<n>.
class SampleProduct {
public:
    // The product root and the host strings are set through static calls, so they belong to the
    // process and not to this object; only the folder itself is held here, in dir.
    SampleProduct() {
        CVykCommon::setProductRoot(dir.path());
        // Pairs of string id and text. The sample strings fill offsets 0 to 7 and 15 from their
        // first id, the Gld strings offsets 0, 1, 2 and 5; the ids between them get no text here.
        const std::pair<UINT, const char16_t*> strings[] = {
            {5536, u"G4"}, {5544, u"G11"}, {5521, u"G3"}, {5631, u"T12"}, {5527, u"T7"}, {5538, u"T8"},
            {5537, u"T10"}, {5546, u"T6"}, {5539, u"S58"}, {5534, u"S34"}, {5523, u"S29"},
            {CVykSampleString::kFirstStringId + 0, u"Pictures"}, {CVykSampleString::kFirstStringId + 1, u"Sounds"},
            {CVykSampleString::kFirstStringId + 2, u"Animations"}, {CVykSampleString::kFirstStringId + 3, u"Themes"},
            {CVykSampleString::kFirstStringId + 4, u"Gallery"}, {CVykSampleString::kFirstStringId + 5, u"G29"},
            {CVykSampleString::kFirstStringId + 6, u"Styles"}, {CVykSampleString::kFirstStringId + 7, u"Manual"},
            {CVykSampleString::kFirstStringId + 15, u"CSS layouts"},
            {CVykGldString::kFirstStringId + 0, u"Web"}, {CVykGldString::kFirstStringId + 1, u"W79"},
            {CVykGldString::kFirstStringId + 2, u"W80"}, {CVykGldString::kFirstStringId + 5, u"W85"}};
        for (const auto& [id, text] : strings) ZynResources::setString(id, text);
    }
    // Makes product folder n (and a relative path inside it); answers its path.
    CString make(int n, const std::string& inside = "") const {
        // The slash before inside stays when inside is empty, so make(3) answers a path ending in
        // "folder3/" while make(19, "sub5") ends in "folder19/sub5" without a slash.
        std::string rel = "folder" + std::to_string(n) + "/" + inside;
        // Missing parents are made too and an existing folder is accepted, so calls may come in
        // any order and may repeat. A failure throws instead of answering an empty path.
        std::filesystem::create_directories(dir.native(rel.c_str()));
        return dir / rel.c_str();
    }
    // Folder n/Loop/ holding "a" and "b", links to itself, and "real", whose "up" links back
    // to it; answers its path (ending with "/"), or empty when a link cannot be made.
    CString makeLooped(int n) const {
        // The inner folder must exist before the link "real/up" can be placed in it. The second
        // call makes nothing new; it supplies the path with the trailing slash that the link names
        // are appended to.
        make(n, "Loop/real");
        const CString loop = make(n, "Loop/");
        // Relative targets are resolved from the folder holding the link: "." in Loop is Loop
        // itself, and ".." in Loop/real is Loop again. A walk that follows links could go on
        // through Loop/a/b/real/up without end. A second call for the same n answers empty,
        // because the links already exist.
        for (const auto& [name, target] : {std::pair<const char*, const char*>{"a", "."}, {"b", "."}, {"real/up", ".."}})
            if (::symlink(target, (loop + CString::fromUtf8(name)).toUtf8().c_str()) != 0) return CString();
        return loop;
    }
    // Every folder the default tree shows.
    void makeAll() const {
        // Folder 27 is missing from this list but still appears, as a parent of sub80 and sub79
        // below.
        for (int n : {1, 3, 15, 16, 17, 18, 19, 20}) make(n);
        make(19, "sub5");
        make(19, "other");
        make(20, "sub7");
        make(27, "sub80");
        make(27, "sub79");
        make(16, "sub29");
    }
    TempFolder dir;
};

// A plug-in whose items, folders and children the test lays out by key.
class MapPlugin : public CVykContentsPluginIF {
public:
    // What the plug-in answers for one key. A key without an Item is not its own; an Item with an
    // empty folder is its own but has no folder.
    struct Item {
        std::vector<CVykContentsChildItem> children;
        CString folder;
        int depth = 100;
        int kind = CONTENTS_LIST_OTHER;
        std::vector<UINT> commands;
    };
    struct FileCall {
        DWORD key;
        BYTE imagesOnly;
        BYTE clearFirst;
    };
    // The root gets a default Item at once, so isOwnItem holds for it before the test lays
    // anything out.
    MapPlugin(const CString& title, DWORD root, int position) : title_(title), root_(root), position_(position) {
        items[root];
    }
    CVykContentsInsertionInfo getInsertionInfo() override { return {CString(), position_}; }
    CString getTitle() override { return title_; }
    // Clearing first means an unknown key answers 0 and an empty list, not what the caller left in
    // it.
    int getChildItems(DWORD key, std::vector<CVykContentsChildItem>& out) override {
        out.clear();
        auto at = items.find(key);
        if (at != items.end()) out = at->second.children;
        return static_cast<int>(out.size());
    }
    // The depth is written only together with a folder; for an unknown key or an empty folder the
    // caller's value stays.
    CString getItemFolder(DWORD key, int* depth) override {
        auto at = items.find(key);
        if (at == items.end() || at->second.folder.IsEmpty()) return CString();
        *depth = at->second.depth;
        return at->second.folder;
    }
    bool isOwnItem(DWORD key) override { return items.count(key) > 0; }
    DWORD getRootKey() override { return root_; }
    int getItemKind(DWORD key) override {
        auto at = items.find(key);
        return at == items.end() ? CONTENTS_LIST_OTHER : at->second.kind;
    }
    // The key is recorded but does not choose the files. The result tells whether files has
    // entries, not whether out does: with no files and clearFirst 0, out may keep earlier paths
    // while the answer is false.
    bool getItemFiles(CStringList* out, DWORD key, BYTE imagesOnly, BYTE clearFirst) override {
        fileCalls.push_back({key, imagesOnly, clearFirst});
        if (clearFirst) out->RemoveAll();
        for (const CString& f : files) out->AddTail(f);
        return !files.empty();
    }
    void getMenuCommands(DWORD key, CUIntArray* ids) override {
        auto at = items.find(key);
        if (at != items.end())
            for (UINT id : at->second.commands) ids->Add(id);
    }
    // The command is recorded before it is compared, so refused commands show up in executed as
    // well. The refresh flag is written only for the handled command.
    bool execMenuCommand(DWORD /*key*/, UINT command, bool* refresh) override {
        executed.push_back(command);
        if (command != handledCommand) return false;
        *refresh = refreshOnCommand;
        if (refreshOnCommand) ++generation;
        return true;
    }

    std::map<DWORD, Item> items;
    std::vector<CString> files;  // what getItemFiles lists
    std::vector<FileCall> fileCalls;
    std::vector<UINT> executed;
    UINT handledCommand = 0;
    bool refreshOnCommand = false;
    // Counts the handled commands that asked for a refresh.
    int generation = 0;

private:
    CString title_;
    DWORD root_;
    int position_;
};

// The tree's parent: it keeps the commands it receives.
class RecordingParent : public CWnd {
public:
    std::vector<UINT> commands;
    // The low word is the command id; the high word carries the notification code and is dropped
    // from the record.
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        commands.push_back(LOWORD(w));
        return CWnd::OnCommand(w, l);
    }
};

class TestTree : public CVykSampleTreeCtrl {
public:
    using CVykSampleTreeCtrl::cssLayoutItem;
    using CVykSampleTreeCtrl::extItemCount;
    using CVykSampleTreeCtrl::extItems;
    using CVykSampleTreeCtrl::galleryItem;
    using CVykSampleTreeCtrl::gldItem79;
    using CVykSampleTreeCtrl::gldItem80;
    using CVykSampleTreeCtrl::gldRootItem;
    using CVykSampleTreeCtrl::group11Item;
    using CVykSampleTreeCtrl::group29Item;
    using CVykSampleTreeCtrl::group3Item;
    using CVykSampleTreeCtrl::group4Item;
    using CVykSampleTreeCtrl::lastUsedFolder;
    using CVykSampleTreeCtrl::lastUsedItem;
    using CVykSampleTreeCtrl::pictureRootItem;
    using CVykSampleTreeCtrl::pluginKeys;
    using CVykSampleTreeCtrl::sampleFolders;
    using CVykSampleTreeCtrl::selectedImageOffset;
    using CVykSampleTreeCtrl::themeRootItem;
    using CVykSampleTreeCtrl::type8Item;
    using CVykSampleTreeCtrl::extItemsBlock;
    using CVykSampleTreeCtrl::gldItem85;
    using CVykSampleTreeCtrl::manualItem;
    using CVykSampleTreeCtrl::soundItem;

    // Makes the window under a parent of its own.
    bool create() {
        // The parent comes first because the tree is made as its child; if it fails, the tree's
        // Create is not tried.
        return parent.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 600), nullptr, 0) &&
               Create(WS_VISIBLE | WS_CHILD, CRect(0, 0, 300, 600), &parent, 9);
    }
    std::vector<CString> texts(HTREEITEM first) {
        std::vector<CString> out;
        for (HTREEITEM at = first; at; at = GetNextSiblingItem(at)) out.push_back(GetItemText(at));
        return out;
    }
    std::vector<CString> topLevel() { return texts(GetRootItem()); }
    std::vector<CString> children(HTREEITEM item) { return texts(GetChildItem(item)); }
    // Depth first: an item, then what is below it, then its next sibling. With a start item the
    // later siblings of that item are searched too, not just its children.
    HTREEITEM find(const CString& text, HTREEITEM start = nullptr) {
        for (HTREEITEM at = start ? start : GetRootItem(); at; at = GetNextSiblingItem(at)) {
            if (GetItemText(at) == text) return at;
            // The check for a child is needed: a null start means the root, so searching below a
            // leaf without it would begin again at the top and never end.
            if (HTREEITEM c = GetChildItem(at))
                if (HTREEITEM found = find(text, c)) return found;
        }
        return nullptr;
    }

    RecordingParent parent;
};

}  // namespace zyntest
