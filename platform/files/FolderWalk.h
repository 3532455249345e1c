// The one walk down a folder tree: every entry, hidden ones too, in byte order of names, links
// not followed unless asked, and every folder that could not be read (or read to its end)
// and every entry whose status could not be read reported to the caller, never dropped.
// Built on zynFolderNames (FolderListing.h); paths are the file system's own bytes, to be
// turned into the library's strings with zynFromNativePath.
#pragma once

#include "platform/windows/CString.h"

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One entry met by the walk.
struct ZynWalkEntry {
    std::string path;      // the folder's path and the name, bytes as on disk
    struct stat status {}; // the entry itself (lstat): a link is a link
    int depth = 0;         // 0 for the entries of the folder the walk starts at
    bool linkedFolder = false;  // a link to a folder that the walk enters (followLinks)
    // A link's text, read in the folder the walk holds as it met the link (with readLinks);
    // empty when it could not be read (linkError says why).
    std::string linkText;
    int linkError = 0;

    std::string_view name() const;
    // A folder the walk goes into: a real one, or a link to one when links are followed.
    bool isFolder() const { return S_ISDIR(status.st_mode) || linkedFolder; }
    bool isFile() const { return S_ISREG(status.st_mode); }
    bool isLink() const { return S_ISLNK(status.st_mode); }
    // A plain file, or a link that leads to one (looked at once more, through the link).
    bool leadsToFile() const;
};

// What the visitor wants next. SkipFolder, answered for a folder, leaves its entries unread
// (for any other entry it is the same as Continue).
enum class ZynWalkAnswer { Continue, SkipFolder, Stop };

enum class ZynWalkOrder {
    AsMet,       // each entry in name order, a folder's entries right after the folder
    FilesFirst,  // a folder's other entries in name order, then its folders, each with its entries
};

struct ZynWalkOptions {
    ZynWalkOrder order = ZynWalkOrder::AsMet;
    // Go into links to folders. A folder is entered once however many ways lead to it
    // (known by device and inode), so that a link back up the tree does not make the walk
    // endless.
    bool followLinks = false;
    // Read each link's text as it is met (ZynWalkEntry::linkText), from the folder held.
    bool readLinks = false;
};

// A folder that could not be opened or was not read to its end, or an entry whose status
// could not be read: its path and the system's error number.
struct ZynWalkFailure {
    std::string path;
    int error = 0;
    bool entry = false;  // the entry's status, not a folder's listing, failed
    bool operator==(const ZynWalkFailure&) const = default;
};

struct ZynWalkResult {
    std::vector<ZynWalkFailure> failures;  // in the order met
    bool stopped = false;                  // the visitor answered Stop
    bool complete() const { return failures.empty() && !stopped; }
};

using ZynWalkVisitor = std::function<ZynWalkAnswer(const ZynWalkEntry&)>;

// Walks the tree under folder (a native path; a link given as the folder is followed). The
// folder itself is not visited. A failure is noted and the walk goes on with the rest: a
// folder read part of the way still has the entries read before the failure visited.
ZynWalkResult zynWalkFolder(const std::string& folder, const ZynWalkVisitor& visit, const ZynWalkOptions& options = {});
// The same from the folder open as fd, which the caller opened once (folder: its path, for
// the entries' paths): the walk reads that very folder.
ZynWalkResult zynWalkFolderAt(int fd, const std::string& folder, const ZynWalkVisitor& visit,
                              const ZynWalkOptions& options = {});

// A failure in one sentence for the user: "The folder '/site/old' could not be read: you do
// not have permission." The path is the library's string of it (zynFromNativePath).
CString zynWalkFailureText(const ZynWalkFailure& failure);
