// A folder tree as a test compares it: every entry under the folder (hidden ones too) by its
// path from the folder, with what it is, its mode bits and its bytes, or a symbolic link's
// text (never followed).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace zyntest {

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// "file 0640: <bytes>", "folder 0750", "link -> <text>", "fifo 0644".
inline std::map<std::string, std::string> treeSnapshot(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Lexically: a link is named for itself, never for what it leads to.
        const std::string name = entry.path().lexically_relative(root).string();
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0) {
            tree[name] = "unreadable";
            continue;
        }
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        if (S_ISLNK(st.st_mode)) {
            tree[name] = "link -> " + fs::read_symlink(entry.path()).string();
        } else if (S_ISDIR(st.st_mode)) {
            tree[name] = std::string("folder ") + mode;
        } else if (!S_ISREG(st.st_mode)) {
            // A FIFO, device or socket: never opened (a FIFO's open would wait for a writer).
            tree[name] = std::string(S_ISFIFO(st.st_mode) ? "fifo " : "special ") + mode;
        } else {
            tree[name] = std::string("file ") + mode + ": " + fileBytes(entry.path());
        }
    }
    return tree;
}

// Whether any entry of the tree under root (as treeSnapshot describes it) holds text; false
// when there is no such folder.
inline bool treeHolds(const std::filesystem::path& root, const std::string& text) {
    if (!std::filesystem::exists(root)) return false;
    for (const auto& [name, entry] : treeSnapshot(root))
        if (entry.find(text) != std::string::npos) return true;
    return false;
}

// Takes a scratch tree away whatever a test left in it: folders it made read-only or
// unreadable (which a user other than root cannot empty) get their owner's permissions back
// first, links are never followed. False when something stays.
inline bool removeTree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    struct stat st {};
    if (::lstat(root.c_str(), &st) != 0) return true;
    if (S_ISDIR(st.st_mode)) {
        ::chmod(root.c_str(), (st.st_mode & 07777) | S_IRWXU);
        for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) removeTree(it->path());
    }
    fs::remove_all(root, ec);
    return !ec && ::lstat(root.c_str(), &st) != 0;
}

// Lines as one text, each ended by a newline: a run's report as printed.
inline std::string joinedLines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

}  // namespace zyntest
