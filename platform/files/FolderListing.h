// Listing the entries of a folder: CVykFileFind, the class-library style finder, and a plain
// function for callers that want the names at once.
#pragma once

#include "platform/windows/CString.h"

#include <cstdint>
#include <vector>

// True when name matches a pattern of "*" (any run) and "?" (one character); letters are
// compared without regard to case, as the product's own data files are named either way.
bool zynMatchWildcard(const char16_t* pattern, const char16_t* name);

// Finds the entries of one folder that match a pattern in the last part of the path
// ("/data/*.css"; a folder alone lists everything in it). "." and ".." are reported as
// the class library reports them. Entries come in name order.
class CVykFileFind {
public:
    CVykFileFind() = default;
    virtual ~CVykFileFind() = default;

    // Starts a search; FALSE when the folder cannot be read or nothing matches.
    BOOL FindFile(const char16_t* pattern = nullptr);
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

private:
    struct Entry {
        CString name;
        bool directory = false;
        std::int64_t size = 0;
    };
    CString folder_;  // ends with "/"
    std::vector<Entry> entries_;
    int current_ = -1;
    int next_ = 0;
};

// The names (not paths) of the entries of folder that match pattern ("*" for all), in name
// order, without "." and "..". withFiles / withFolders choose which kinds are listed.
std::vector<CString> zynListFolder(const char16_t* folder, const char16_t* pattern,
                                   bool withFiles = true, bool withFolders = false);
