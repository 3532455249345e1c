#include "platform/files/FolderListing.h"

#include "platform/files/FileStatus.h"
#include "platform/windows/NameBytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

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

using RawEntry = CVykFileFind::Entry;

// Reads the entries of the folder in name order (code unit order): their names one after
// another in `names`, each ended by a zero, and the entries that point into it. Each name
// is keyed by its first eight code units as it is read; the keys are sorted (the names read
// again only where those are alike) and the entries set in that order. A folder of
// thousands of entries so costs no string and no moving of entries apiece.
int readFolder(const CString& folder, bool withDots, std::u16string& names, std::vector<RawEntry>& entries) {
    names.clear();
    entries.clear();
    std::string native = zynNativePath(folder.GetString());
    if (native.empty()) return ENOENT;
    DIR* dir = ::opendir(native.c_str());
    if (!dir) return errno;
    const int dirFd = ::dirfd(dir);
    std::vector<RawEntry> read;
    std::vector<ZynNameKey> keys;
    int error = 0;
    for (;;) {
        errno = 0;
        dirent* e = ::readdir(dir);
        if (!e) {
            error = errno;
            break;
        }
        const std::string_view name = e->d_name;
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
        const auto at = static_cast<std::uint32_t>(names.size());
        names += zynNameBytesToUtf16(name);
        const auto length = static_cast<std::uint32_t>(names.size() - at);
        names += u'\0';
        keys.push_back(zynMakeNameKey(names.data() + at, static_cast<int>(length), static_cast<std::uint32_t>(read.size()), false));
        read.push_back({at, length, isDir, size});
    }
    ::closedir(dir);
    auto nameOf = [&](std::uint32_t k) { return std::u16string_view(names.data() + read[k].at, read[k].length); };
    zynSortNameKeys(keys, [&](const ZynNameKey& a, const ZynNameKey& b) { return nameOf(a.index) < nameOf(b.index); });
    entries.reserve(read.size());
    for (const ZynNameKey& key : keys) entries.push_back(read[key.index]);
    return error;
}

}  // namespace

ZynNameKey zynMakeNameKey(const char16_t* s, int n, std::uint32_t index, bool fold) {
    std::uint64_t part[2] = {0, 0};
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t unit = i < n ? (fold ? zynToLower(s[i]) : s[i]) : 0u;
        part[i / 4] = (part[i / 4] << 16) | unit;
    }
    return {part[0], part[1], index};
}

void zynSortNameKeys(std::vector<ZynNameKey>& keys) {
    // A stable radix sort, least significant byte first, over the sixteen bytes of the
    // two numbers; a byte that is the same in every key (the high byte of plain ASCII
    // names, a shared extension dot) needs no pass.
    const std::size_t n = keys.size();
    if (n < 2) return;
    constexpr int kBytes = 16;
    auto byteOf = [](const ZynNameKey& k, int b) {
        const std::uint64_t word = b < 8 ? k.low : k.high;
        return static_cast<unsigned>((word >> ((b % 8) * 8)) & 0xFF);
    };
    std::vector<std::uint32_t> counts(kBytes * 256, 0);
    for (const ZynNameKey& k : keys)
        for (int b = 0; b < kBytes; ++b) ++counts[b * 256 + byteOf(k, b)];
    std::vector<ZynNameKey> other(n);
    std::vector<ZynNameKey>* from = &keys;
    std::vector<ZynNameKey>* to = &other;
    for (int b = 0; b < kBytes; ++b) {
        std::uint32_t* count = &counts[b * 256];
        if (count[byteOf(keys[0], b)] == n) continue;
        std::uint32_t at = 0;
        for (int d = 0; d < 256; ++d) {
            const std::uint32_t c = count[d];
            count[d] = at;
            at += c;
        }
        for (const ZynNameKey& k : *from) (*to)[count[byteOf(k, b)]++] = k;
        std::swap(from, to);
    }
    if (from != &keys) keys.swap(*from);
}

bool zynMatchWildcard(const char16_t* pattern, const char16_t* name) {
    if (!pattern || !name) return false;
    return matchFrom(pattern, name);
}

BOOL CVykFileFind::FindFile(const char16_t* pattern) {
    Close();
    CString wanted = pattern && *pattern ? CString(pattern) : CString(u"*");
    // (Masks are assigned as strings: assigning a literal in place trips a false -Wrestrict
    // of g++ 12's optimiser here.)
    CString folder, mask;
    if (zynIsFolder(wanted.GetString())) {
        folder = wanted;
        mask = CString(u"*");
    } else {
        int slash = wanted.ReverseFind(u'/');
        folder = slash >= 0 ? wanted.Left(slash + 1) : CString(u"./");
        mask = wanted.Mid(slash + 1);
        if (mask.IsEmpty()) mask = CString(u"*");
    }
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != u'/') folder += u'/';
    folder_ = folder;
    // "*" takes every name, and is not asked of each.
    readError_ = readFolder(folder, true, names_, entries_);
    if (mask != u"*")
        std::erase_if(entries_, [&](const Entry& e) { return !zynMatchWildcard(mask.GetString(), names_.data() + e.at); });
    next_ = 0;
    return entries_.empty() ? FALSE : TRUE;
}

BOOL CVykFileFind::FindNextFile() {
    if (next_ >= static_cast<int>(entries_.size())) return FALSE;
    current_ = next_++;
    return next_ < static_cast<int>(entries_.size()) ? TRUE : FALSE;
}

void CVykFileFind::Close() {
    readError_ = 0;
    entries_.clear();
    names_.clear();
    folder_.Empty();
    current_ = -1;
    next_ = 0;
}

CString CVykFileFind::GetFilePath() const {
    if (current_ < 0) return CString();
    return folder_ + GetFileName();
}

CString CVykFileFind::GetFileName() const {
    if (current_ < 0) return CString();
    const Entry& e = entries_[static_cast<size_t>(current_)];
    return CString(std::u16string_view(names_.data() + e.at, e.length));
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
                                   bool withFiles, bool withFolders, int* error) {
    std::vector<CString> out;
    if (error) *error = ENOENT;
    if (!folder || !*folder) return out;
    const char16_t* mask = pattern && *pattern ? pattern : u"*";
    std::u16string names;
    std::vector<RawEntry> entries;
    const int read = readFolder(CString(folder), false, names, entries);
    if (error) *error = read;
    for (const RawEntry& e : entries) {
        if (e.directory ? !withFolders : !withFiles) continue;
        const char16_t* name = names.data() + e.at;
        if (zynMatchWildcard(mask, name)) out.emplace_back(std::u16string_view(name, e.length));
    }
    return out;
}

bool CZynFolderWalk::enter(const CString& folder) { return enterNative(zynNativePath(folder.GetString())); }

bool CZynFolderWalk::enterNative(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && enterStatus(st);
}

bool CZynFolderWalk::enterStatus(const struct stat& st) {
    if (!S_ISDIR(st.st_mode)) return false;
    const std::pair<std::uint64_t, std::uint64_t> id{static_cast<std::uint64_t>(st.st_dev),
                                                      static_cast<std::uint64_t>(st.st_ino)};
    return entered_.insert(id).second;
}

int zynFolderNames(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = zynFolderNamesAt(fd, names);
    ::close(fd);
    return error;
}

int zynFolderNamesAt(int fd, std::vector<std::string>& names) {
    names.clear();
    // The listing takes a handle of its own: the caller's stays open.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return errno;
    DIR* dir = ::fdopendir(own);
    if (!dir) {
        const int error = errno;
        ::close(own);
        return error;
    }
    // (A duplicate shares the offset: listed from the start, whoever read it before.)
    ::rewinddir(dir);
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return error;
}
