#include "platform/files/FolderListing.h"

#include "platform/files/FileStatus.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

bool matchFrom(const char16_t* p, const char16_t* n) {
    // Iterative matcher with one back-tracking point per "*".
    const char16_t* starP = nullptr;
    const char16_t* starN = nullptr;
    while (*n) {
        if (*p == u'*') {
            starP = ++p;
            starN = n;
        } else if (*p && (*p == u'?' || zynToLower(*p) == zynToLower(*n))) {
            ++p;
            ++n;
        } else if (starP) {
            p = starP;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (*p == u'*') ++p;
    return *p == 0;
}

// The size of a plain file not read yet (see CVykFileFind::GetLength).
constexpr std::int64_t kUnreadSize = -1;

struct RawEntry {
    CString name;
    bool directory;
    std::int64_t size;
};

// Sorts the entries by name (code unit order). Each is keyed by its first eight code units,
// packed into two numbers that order as the names do (a shorter name is padded with zeros,
// below any code unit of a name); the sort compares the keys in place and reads the names
// only on a tie, so that a folder of thousands of entries is not sorted by chasing
// pointers to its names and moving whole entries.
void sortByName(std::vector<RawEntry>& entries) {
    struct Key {
        std::uint64_t high, low;
        std::uint32_t index;
    };
    std::vector<Key> keys(entries.size());
    for (std::uint32_t k = 0; k < keys.size(); ++k) {
        const char16_t* s = entries[k].name.GetString();
        const int n = entries[k].name.GetLength();
        std::uint64_t part[2] = {0, 0};
        for (int i = 0; i < 8; ++i) part[i / 4] = (part[i / 4] << 16) | (i < n ? s[i] : 0u);
        keys[k] = {part[0], part[1], k};
    }
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        return entries[a.index].name < entries[b.index].name;
    });
    std::vector<RawEntry> sorted;
    sorted.reserve(entries.size());
    for (const Key& key : keys) sorted.push_back(std::move(entries[key.index]));
    entries.swap(sorted);
}

std::vector<RawEntry> readFolder(const CString& folder, bool withDots) {
    std::vector<RawEntry> out;
    std::string native = zynNativePath(folder.GetString());
    if (native.empty()) return out;
    DIR* dir = ::opendir(native.c_str());
    if (!dir) return out;
    const int dirFd = ::dirfd(dir);
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        bool dots = name == "." || name == "..";
        if (dots && !withDots) continue;
        bool isDir = dots;
        std::int64_t size = 0;
        if (!dots && e->d_type == DT_DIR) {
            // A folder has no size to read: the entry's own type says enough, and large
            // material folders list thousands of them.
            isDir = true;
        } else if (!dots && e->d_type == DT_REG) {
            // A plain file: its size is read when it is asked for (kUnreadSize), as most
            // listings only want the names.
            size = kUnreadSize;
        } else if (!dots) {
            // Relative to the open folder, so the kernel resolves one name, not the path.
            struct stat st {};
            if (::fstatat(dirFd, e->d_name, &st, 0) == 0) {
                isDir = S_ISDIR(st.st_mode);
                size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
            }
        }
        out.push_back({zynFromNativePath(name), isDir, size});
    }
    ::closedir(dir);
    sortByName(out);
    return out;
}

}  // namespace

bool zynMatchWildcard(const char16_t* pattern, const char16_t* name) {
    if (!pattern || !name) return false;
    return matchFrom(pattern, name);
}

BOOL CVykFileFind::FindFile(const char16_t* pattern) {
    Close();
    CString wanted = pattern && *pattern ? CString(pattern) : CString(u"*");
    CString folder, mask;
    if (zynIsFolder(wanted.GetString())) {
        folder = wanted;
        mask = u"*";
    } else {
        int slash = wanted.ReverseFind(u'/');
        folder = slash >= 0 ? wanted.Left(slash + 1) : CString(u"./");
        mask = wanted.Mid(slash + 1);
        if (mask.IsEmpty()) mask = u"*";
    }
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != u'/') folder += u'/';
    folder_ = folder;
    for (auto& e : readFolder(folder, true)) {
        if (zynMatchWildcard(mask.GetString(), e.name.GetString()))
            entries_.push_back({std::move(e.name), e.directory, e.size});
    }
    next_ = 0;
    return entries_.empty() ? FALSE : TRUE;
}

BOOL CVykFileFind::FindNextFile() {
    if (next_ >= static_cast<int>(entries_.size())) return FALSE;
    current_ = next_++;
    return next_ < static_cast<int>(entries_.size()) ? TRUE : FALSE;
}

void CVykFileFind::Close() {
    entries_.clear();
    folder_.Empty();
    current_ = -1;
    next_ = 0;
}

CString CVykFileFind::GetFilePath() const {
    if (current_ < 0) return CString();
    return folder_ + entries_[static_cast<size_t>(current_)].name;
}

CString CVykFileFind::GetFileName() const {
    return current_ < 0 ? CString() : entries_[static_cast<size_t>(current_)].name;
}

CString CVykFileFind::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot > 0 ? name.Left(dot) : name;
}

std::int64_t CVykFileFind::GetLength() const {
    if (current_ < 0) return 0;
    const std::int64_t size = entries_[static_cast<size_t>(current_)].size;
    if (size != kUnreadSize) return size;
    ZynFileStatus status;
    return zyn_stat(GetFilePath().GetString(), &status) && status.isRegular ? status.size : 0;
}

BOOL CVykFileFind::IsDirectory() const {
    return current_ >= 0 && entries_[static_cast<size_t>(current_)].directory ? TRUE : FALSE;
}

BOOL CVykFileFind::IsDots() const {
    CString name = GetFileName();
    return name == u"." || name == u".." ? TRUE : FALSE;
}

std::vector<CString> zynListFolder(const char16_t* folder, const char16_t* pattern,
                                   bool withFiles, bool withFolders) {
    std::vector<CString> out;
    if (!folder || !*folder) return out;
    const char16_t* mask = pattern && *pattern ? pattern : u"*";
    for (auto& e : readFolder(CString(folder), false)) {
        if (e.directory ? !withFolders : !withFiles) continue;
        if (zynMatchWildcard(mask, e.name.GetString())) out.push_back(e.name);
    }
    return out;
}
