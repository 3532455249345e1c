// Listing the entries of a folder: CVykFileFind, the class-library style finder, and a plain
// function for callers that want the names at once. A walk down a whole tree is
// zynWalkFolder's (FolderWalk.h).
#pragma once

#include "platform/windows/CString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

// True when name matches a pattern of "*" (any run) and "?" (one character); letters are
// compared without regard to case, as the product's own data files are named either way.
bool zynMatchWildcard(const char16_t* pattern, const char16_t* name);

// Finds the entries of one folder that match a pattern in the last part of the path
// ("/data/*.css"; a folder alone lists everything in it). "." and ".." are reported as
// the class library reports them. Entries come in name order; a name whose bytes are not
// UTF-8 comes as zynFromNativePath gives it, so that its path names the file again.
class CVykFileFind {
public:
    CVykFileFind() = default;
    virtual ~CVykFileFind() = default;

    // Starts a search; FALSE when the folder cannot be read or nothing matches.
    BOOL FindFile(const char16_t* pattern = nullptr);
    // 0 when the last FindFile read its folder to the end; else the system's error number of
    // the step that failed (the entries read before it are found).
    int readError() const { return readError_; }
    // Moves to the next entry; FALSE when the current one is the last (it stays readable).
    BOOL FindNextFile();
    void Close();

    CString GetFilePath() const;   // folder and name
    CString GetFileName() const;   // name with extension
    CString GetFileTitle() const;  // name without extension
    CString GetRoot() const { return folder_; }
    std::int64_t GetLength() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;

    // One entry as the folder is read. Its name lies in the finder's buffer of names (at
    // `at`, `length` code units, ended by a zero), so that a folder of thousands of
    // entries is not a string apiece.
    struct Entry {
        std::uint32_t at = 0, length = 0;
        bool directory = false;
        std::int64_t size = 0;
    };

private:
    CString folder_;  // ends with "/"
    std::u16string names_;
    std::vector<Entry> entries_;
    int current_ = -1;
    int next_ = 0;
    int readError_ = 0;
};

// A name's place in a sort: its first eight code units (as they stand, or folded) packed
// into two numbers that order as the names do (a shorter name padded with zeros, below any
// code unit), and the entry it stands for.
struct ZynNameKey {
    std::uint64_t high, low;
    std::uint32_t index;
};

// The key of the eight code units from s (n of them; fewer are padded). fold lowers each.
ZynNameKey zynMakeNameKey(const char16_t* s, int n, std::uint32_t index, bool fold);

// Sorts keys by their numbers, equal keys keeping their order, in time linear in their
// number: a listing of thousands of entries costs its size, not its size times a log, and
// no comparison branches that only a repeated listing teaches the processor to foresee.
void zynSortNameKeys(std::vector<ZynNameKey>& keys);

// The same, then each run of equal keys (names alike in their first eight code units)
// ordered by tieLess(a, b), stably.
template <class TieLess>
void zynSortNameKeys(std::vector<ZynNameKey>& keys, TieLess tieLess) {
    zynSortNameKeys(keys);
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i + 1;
        while (j < keys.size() && keys[j].high == keys[i].high && keys[j].low == keys[i].low) ++j;
        if (j - i > 1) std::stable_sort(keys.begin() + i, keys.begin() + j, tieLess);
        i = j;
    }
}

// The names (not paths) of the entries of folder that match pattern ("*" for all), in name
// order, without "." and "..". withFiles / withFolders choose which kinds are listed. error
// (when given) gets 0 when the folder was read to its end, else the system's error number.
std::vector<CString> zynListFolder(const char16_t* folder, const char16_t* pattern,
                                   bool withFiles = true, bool withFolders = false, int* error = nullptr);

// The names of the entries of a folder given by its native path, sorted by byte, without
// "." and "..". 0 when the folder was listed to its end; else the system's error number
// of the step that failed (names then holds what was read before it).
int zynFolderNames(const std::string& folder, std::vector<std::string>& names);
// The same for the folder open as fd (a handle that may be read; it stays open).
int zynFolderNamesAt(int fd, std::vector<std::string>& names);

// The folders a walk down a tree has entered, each known by its device and inode (links
// followed): a folder reached again, through a link back up or a second link to it, is not
// entered twice, so that a walk over folders that link to themselves ends.
class CZynFolderWalk {
public:
    // True, and the folder marked entered, when it is a folder this walk has not entered;
    // false for one it has, and for anything that is no readable folder.
    bool enter(const CString& folder);
    // The same for a folder given by its native path.
    bool enterNative(const std::string& folder);
    // The same for a folder by its status (a handle's).
    bool enterStatus(const struct stat& status);

private:
    std::set<std::pair<std::uint64_t, std::uint64_t>> entered_;  // device, inode
};
