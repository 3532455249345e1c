// Listing material folders in browser order, the record block of the contents view and
// the user's external materials.
#include "browsers/SampleFileTypes.h"

#include "platform/common/ExtMaterial.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FolderListing.h"
#include "platform/files/FolderWalk.h"
#include "platform/windows/UiHandler.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// -1, 0 or 1 as a compares with b without case, code unit by code unit (what comparing
// their lower-cased copies gives), without making those copies: a listing of thousands of
// entries would otherwise allocate a key for each and compare the keys' long common head.
int compareFolded(const CString& a, const CString& b) {
    const char16_t* pa = a.GetString();
    const char16_t* pb = b.GetString();
    const int na = a.GetLength(), nb = b.GetLength();
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i) {
        if (pa[i] == pb[i]) continue;
        const char16_t la = zynToLower(pa[i]), lb = zynToLower(pb[i]);
        if (la != lb) return la < lb ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

bool listIsOrdered(const CStringList& list) {
    POSITION p = list.GetHeadPosition();
    if (!p) return true;
    const CString* prev = &list.GetNext(p);
    while (p) {
        const CString* cur = &list.GetNext(p);
        if (compareFolded(*cur, *prev) < 0) return false;
        prev = cur;
    }
    return true;
}

// Sorts `order` (indexes into paths) by the paths compared without case, equal paths in
// the order of their indexes: what a stable sort of the paths gives. The paths share their
// folder, so each is keyed by the eight case-folded code units after their common head;
// the paths themselves are read only where those are alike.
void sortFolded(const std::vector<CString>& paths, std::vector<std::uint32_t>& order) {
    int common = paths[0].GetLength();
    for (const CString& p : paths) {
        const int n = std::min(common, p.GetLength());
        int i = 0;
        while (i < n && p[i] == paths[0][i]) ++i;
        common = i;
    }
    std::vector<ZynNameKey> keys(paths.size());
    for (std::uint32_t k = 0; k < keys.size(); ++k)
        keys[k] = zynMakeNameKey(paths[k].GetString() + common, paths[k].GetLength() - common, k, true);
    // The keys arrive in index order and both sorts keep it among equals.
    zynSortNameKeys(keys, [&](const ZynNameKey& a, const ZynNameKey& b) {
        return compareFolded(paths[a.index], paths[b.index]) < 0;
    });
    for (std::size_t k = 0; k < keys.size(); ++k) order[k] = keys[k].index;
}

// Inserts each path where the browsers' one-by-one insertion puts it: from the head,
// before the first entry that compares greater without case (else at the end); from the
// tail, after the first entry that does not compare greater (else at the head). On a list
// in order both give the place after the last entry not greater, so such a list takes all
// new paths in one merge: equal paths keep their order of arrival, after the entries that
// were there. A list out of order gets the one-by-one insertion itself.
void insertOrdered(CStringList& out, const std::vector<CString>& paths, bool fromHead) {
    if (paths.empty()) return;
    if (listIsOrdered(out)) {
        std::vector<std::uint32_t> order(paths.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        // Listings mostly arrive in order already.
        bool ordered = true;
        for (std::size_t i = 1; i < paths.size() && ordered; ++i) ordered = compareFolded(paths[i - 1], paths[i]) <= 0;
        if (!ordered) sortFolded(paths, order);
        POSITION at = out.GetHeadPosition();
        for (std::uint32_t i : order) {
            const CString& item = paths[i];
            while (at && compareFolded(item, out.GetAt(at)) >= 0) out.GetNext(at);
            if (at)
                out.InsertBefore(at, item);
            else
                out.AddTail(item);
        }
        return;
    }
    for (const CString& path : paths) {
        if (fromHead) {
            POSITION p = out.GetHeadPosition();
            while (p && out.GetAt(p).CompareNoCase(path) <= 0) out.GetNext(p);
            if (p)
                out.InsertBefore(p, path);
            else
                out.AddTail(path);
        } else {
            POSITION p = out.GetTailPosition();
            while (p && out.GetAt(p).CompareNoCase(path) > 0) out.GetPrev(p);
            if (p)
                out.InsertAfter(p, path);
            else
                out.AddHead(path);
        }
    }
}

// The folder without its trailing separator: entry paths are head + "/" + name.
CString entryHead(const CString& folder) {
    CString head;
    splitPathTail(folder + u"/*", head);
    const int n = head.GetLength();
    if (n > 0 && (head[n - 1] == u'/' || head[n - 1] == u'\\')) head = head.Left(n - 1);
    return head;
}

bool isHiddenName(const CString& name) { return !name.IsEmpty() && name[0] == u'.'; }

template <class Visit>
void forEachEntry(const CString& folder, Visit visit) {
    const CString head = entryHead(folder);
    CVykFileFind find;
    const BOOL any = find.FindFile((head + u"/*").GetString());
    // A material folder that is not there lists nothing, in silence (the user's own folders
    // are made when first used); one that is there and cannot be read is told to the host,
    // once, as the list leaves out what it holds.
    if (const int error = find.readError(); error != 0 && error != ENOENT && error != ENOTDIR) {
        const CString text = zynWalkFailureText({zynNativePath(head.GetString()), error, false}) +
                             u" The list of materials leaves it out.";
        if (ZynUi::firstWarningOf(u"material folder unread\n" + text.str())) ZynUi::warning(text);
    }
    if (!any) return;
    CString prefix = head + u"/";
    for (BOOL more = TRUE; more;) {
        more = find.FindNextFile();
        const CString name = find.GetFileName();
        if (name == u"." || name == u"..") continue;
        // Made at its full length at once: joined the plain way, the folder's copy would
        // be grown again for the name, for every entry of the folder.
        CString path;
        path.str().reserve(static_cast<std::size_t>(prefix.GetLength() + name.GetLength()));
        path += prefix;
        path += name;
        visit(std::move(path), name, find.IsDirectory() != FALSE);
    }
    find.Close();
}

// A recursive listing names every sub-folder it meets but enters each folder once: a link
// back up the tree is listed and not followed.
void collectSubFolders(const CString& folder, bool recursive, std::vector<CString>& found, CZynFolderWalk* walk) {
    forEachEntry(folder, [&](CString&& path, const CString&, bool directory) {
        if (!directory) return;
        if (!recursive) {
            found.push_back(std::move(path));
            return;
        }
        found.push_back(path);
        if (walk->enter(path)) collectSubFolders(path, true, found, walk);
    });
}

}  // namespace

bool enumSubFolders(const CString& folder, CStringList& out, bool recursive) {
    if (folder.IsEmpty()) return false;
    std::vector<CString> found;
    CZynFolderWalk walk;
    walk.enter(folder);
    collectSubFolders(folder, recursive, found, &walk);
    insertOrdered(out, found, true);
    return true;
}

void enumFiles(CStringList& out, CString folder, bool sorted) {
    if (folder.IsEmpty()) return;
    // Unsorted, each path goes straight to the list's end; sorted, they are gathered first
    // and inserted in order.
    std::vector<CString> found;
    forEachEntry(folder, [&](CString&& path, const CString& name, bool directory) {
        if (isHiddenName(name)) return;
        if (directory && !isAppletFolder(path)) return;
        if (sorted)
            found.push_back(std::move(path));
        else
            out.AddTail(path);
    });
    if (sorted) insertOrdered(out, found, false);
}

void makeSampleFileInfoList(CObList& out, const CStringList& paths, HGLOBAL* block) {
    if (!block) return;
    *block = nullptr;
    // A longer path would not fit its record; cut short it would name another file.
    std::size_t count = 0;
    for (POSITION p = paths.GetHeadPosition(); p;)
        if (paths.GetNext(p).GetLength() <= kSampleFileInfoMaxPath) ++count;
    if (count == 0) return;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, count * sizeof(SAMPLE_FILE_INFO));
    if (!handle) return;
    auto* records = static_cast<SAMPLE_FILE_INFO*>(GlobalLock(handle));
    if (!records) {
        GlobalFree(handle);
        return;
    }
    *block = handle;
    std::memset(records, 0, count * sizeof(SAMPLE_FILE_INFO));
    std::size_t i = 0;
    for (POSITION p = paths.GetHeadPosition(); p;) {
        const CString& path = paths.GetNext(p);
        const int n = path.GetLength();
        if (n > kSampleFileInfoMaxPath) continue;
        SAMPLE_FILE_INFO& record = records[i++];
        std::memcpy(record.path, path.GetString(), static_cast<std::size_t>(n) * sizeof(char16_t));
        record.path[n] = 0;
        ZynFileStatus status;
        if (zyn_stat(path.GetString(), &status)) {
            record.kind = getSampleFileKind(path);
            record.size = static_cast<std::uint64_t>(status.size);
            record.modified = status.modified;
        }
        out.AddTail(reinterpret_cast<CObject*>(&record));
    }
}

void getExtMaterials(CStringList& names, CStringList& tops) {
    CZynExtMaterial materials;
    materials.enumReg(0);
    for (int i = 0; i < materials.getNum(); ++i) {
        CString name = materials.getName(i);
        const CString top = materials.getMaterialTop(i);
        if (name.IsEmpty()) {
            CString head;
            name = splitPathTail(top, head);
        }
        names.AddTail(name);
        tops.AddTail(top);
    }
}

bool getExtMaterialFileType(const CString& name, const CString& top, CVykFileType::FileType& type) {
    if (top.IsEmpty() || name.IsEmpty()) return false;
    CZynExtMaterial materials;
    materials.enumReg(0);
    for (int i = 0; i < materials.getNum(); ++i) {
        CVykFileType::FileType t;
        if (materials.getName(i).CompareNoCase(name) == 0 && materials.getMaterialTop(i).CompareNoCase(top) == 0 &&
            materials.getFileType(i, t)) {
            type = t;
            return true;
        }
    }
    return false;
}
