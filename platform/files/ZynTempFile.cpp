/*
 * Picks names for new files and folders that do not collide with what is there or with what the
 * current write run is about to put there. Names handed in are first cut to their last part, then
 * tried as they are and with rising numbers. Some methods only answer a path, which another
 * program may take before it is used; others create the file or folder at once and so hold the
 * name. An empty string is the answer on failure throughout.
 */
#include "platform/files/ZynTempFile.h"

#include "platform/files/FileOps.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"
#include "platform/files/FolderListing.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Candidates run from 0 to 99999; when all are taken the caller gets an empty path.
constexpr int kMaxNumber = 100000;

// An empty folder stays empty: a slash added to it would name the root.
CString withSlash(const CString& folder) {
    CString f = folder;
    if (!f.IsEmpty() && f[f.GetLength() - 1] != u'/') f += u'/';
    return f;
}

// Cuts at the last dot, so the number goes before the final extension: "a.tar.gz" gives "a.tar"
// and ".gz", and its next candidate is "a.tar1.gz".
void splitName(const CString& name, CString& stem, CString& ext) {
    int dot = name.ReverseFind(u'.');
    if (dot <= 0) {  // no extension, or a leading dot (".htaccess")
        stem = name;
        ext.Empty();
    } else {
        stem = name.Left(dot);
        ext = name.Mid(dot);
    }
}

// A file is there, or the current write run will put one there.
bool exists(const CString& path) {
    ZynFileStatus st;
    return zyn_stat(path.GetString(), &st) || !ZynFileRun::pendingFileOf(path).IsEmpty();
}

// What is (or will be) at path has the bytes of file.
bool sameBytes(const CString& path, const CString& file) {
    // The pending file wins over the one on disk, since its bytes are what path will hold once the
    // run lands.
    CString pending = ZynFileRun::pendingFileOf(path);
    return cmp_file((pending.IsEmpty() ? path : pending).GetString(), file.GetString());
}

// Candidate n for name: n 0 is the name itself.
CString candidate(const CString& stem, const CString& ext, int n) {
    if (n == 0) return stem + ext;
    CString number;
    number.Format(u"%d", n);
    return stem + number + ext;
}

}  // namespace

// Takes both kinds of slash, then a drive prefix: "C:\dir\a.txt" and "C:a.txt" both give "a.txt".
// A name ending in a slash gives nothing.
CString ZynTempFile::plainName(const CString& name) {
    CString n = name;
    int cut = -1;
    for (int i = 0; i < n.GetLength(); ++i) {
        char16_t c = n[i];
        if (c == u'/' || c == u'\\') cut = i;
    }
    n = n.Mid(cut + 1);
    if (n.GetLength() >= 2 && n[1] == u':' &&
        ((n[0] >= u'A' && n[0] <= u'Z') || (n[0] >= u'a' && n[0] <= u'z')))
        n = n.Mid(2);
    // Tested after the cuts, so that "dir/.." and "C:.." are refused too and cannot lead out of
    // the folder the name is joined to.
    if (n.IsEmpty() || n == u"." || n == u"..") return CString();
    // A zero inside the name would end the path early once it is passed on as a C string.
    if (n.Find(u'\0') >= 0) return CString();
    return n;
}

CString ZynTempFile::makeUniquePath(const CString& name, const CString& folder, int /*flags*/,
                                    const CString& sameAs) {
    CString plain = plainName(name);
    if (plain.IsEmpty() || folder.IsEmpty()) return CString();
    CString dir = withSlash(folder);
    CString stem, ext;
    splitName(plain, stem, ext);
    for (int n = 0; n < kMaxNumber; ++n) {
        CString path = dir + candidate(stem, ext, n);
        if (!exists(path)) return path;
        // A taken name is still the answer when its bytes equal those of sameAs, so the path
        // returned may be an existing file. Without sameAs, only a free name will do.
        if (!sameAs.IsEmpty() && sameBytes(path, sameAs)) return path;
    }
    return CString();
}

CString ZynTempFile::makeUniquePath3(const CString& name, const CString& folder,
                                     bool createFolder, int flags, const CString& sameAs) {
    if (createFolder && !folder.IsEmpty() && !zynIsFolder(folder.GetString()))
        createFolderPath(folder.GetString());
    return makeUniquePath(name, folder, flags, sameAs);
}

// One candidate must be free in both folders: with "a.txt" in the first and "a1.txt" in the other,
// the answer is "a2.txt" in the first.
CString ZynTempFile::makeUniquePath4(const CString& name, const CString& folder,
                                     const CString& otherFolder, int /*flags*/) {
    CString plain = plainName(name);
    if (plain.IsEmpty() || folder.IsEmpty()) return CString();
    CString dir = withSlash(folder);
    CString other = otherFolder.IsEmpty() ? CString() : withSlash(otherFolder);
    CString stem, ext;
    splitName(plain, stem, ext);
    for (int n = 0; n < kMaxNumber; ++n) {
        CString file = candidate(stem, ext, n);
        if (exists(dir + file)) continue;
        if (!other.IsEmpty() && exists(other + file)) continue;
        return dir + file;
    }
    return CString();
}

// Chooses as makeUniquePath4 does, but leaves an empty file at the path, so that a later search
// finds the name taken. In the other folder nothing is created.
CString ZynTempFile::reserveUniquePath(const CString& name, const CString& folder,
                                       const CString& otherFolder, bool createFolder) {
    CString plain = plainName(name);
    if (plain.IsEmpty() || folder.IsEmpty()) return CString();
    if (createFolder && !zynIsFolder(folder.GetString())) createFolderPath(folder.GetString());
    CString dir = withSlash(folder);
    CString other = otherFolder.IsEmpty() ? CString() : withSlash(otherFolder);
    CString stem, ext;
    splitName(plain, stem, ext);
    for (int n = 0; n < kMaxNumber; ++n) {
        CString file = candidate(stem, ext, n);
        if (exists(dir + file)) continue;
        if (!other.IsEmpty() && exists(other + file)) continue;
        std::string native = zynNativePath((dir + file).GetString());
        if (native.empty()) return CString();
        // O_EXCL makes the check and the creation one step: a file that appeared since exists()
        // looked gives EEXIST, and the loop goes on to the next number.
        int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Kept at once, before the calls that follow can change errno.
        const int error = errno;
        zynFileStatusChanged();
        if (fd >= 0) {
            ::close(fd);
            return dir + file;
        }
        if (error != EEXIST) return CString();  // the folder is missing or not writable
    }
    return CString();
}

CString ZynTempFile::findSameFile(const CString& file, const CString& name,
                                  const CString& folder) {
    if (file.IsEmpty() || folder.IsEmpty() || !zynIsRegularFile(file.GetString()))
        return CString();
    CString dir = withSlash(folder);
    // The likeliest name is compared first, which spares reading through the whole folder when the
    // file was already copied there under its own name.
    CString preferred = plainName(name.IsEmpty() ? file : name);
    if (!preferred.IsEmpty()) {
        CString path = dir + preferred;
        if (zynIsRegularFile(path.GetString()) && cmp_file(path.GetString(), file.GetString()))
            return path;
    }
    for (const CString& entry : zynListFolder(dir.GetString(), u"*", true, false)) {
        CString path = dir + entry;
        if (cmp_file(path.GetString(), file.GetString())) return path;
    }
    return CString();
}

// Leaves an empty file behind, named by the prefix, six random characters and the extension, which
// may be given with or without its dot: "txt" and ".txt" come to the same.
CString ZynTempFile::createUniqueFile(const CString& folder, const CString& prefix,
                                      const CString& ext) {
    if (folder.IsEmpty()) return CString();
    CString cleanPrefix = prefix.IsEmpty() ? CString(u"zyn") : plainName(prefix);
    CString cleanExt = ext;
    if (!cleanExt.IsEmpty() && cleanExt[0] != u'.') cleanExt = u"." + cleanExt;
    // A slash here would put the file in another folder than the one asked for.
    if (cleanExt.Find(u'/') >= 0 || cleanExt.Find(u'\\') >= 0) return CString();
    std::string pattern = zynNativePath((withSlash(folder) + cleanPrefix).GetString());
    std::string suffix = zynNativePath(cleanExt.GetString());
    if (pattern.empty()) return CString();
    pattern += "XXXXXX" + suffix;
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkstemps writes the chosen name over the six X's in buf, and needs the suffix length in
    // bytes of the native path to find them.
    int fd = ::mkstemps(buf.data(), static_cast<int>(suffix.size()));
    zynFileStatusChanged();
    if (fd < 0) return CString();
    ::close(fd);
    return zynFromNativePath(buf.data());
}

// The name is fixed for each user, so later calls get the same folder again: parent "/tmp", name
// "zyn" and user 1000 give "/tmp/zyn-1000/".
CString ZynTempFile::privateFolder(const CString& parent, const CString& name) {
    const CString plain = plainName(name);
    if (parent.IsEmpty() || plain.IsEmpty()) return CString();
    CString folder = parent;
    if (folder.Right(1) != u"/") folder += u"/";
    CString uid;
    uid.Format(u"%u", static_cast<unsigned>(::getuid()));
    folder += plain + u"-" + uid;
    const std::string native = zynNativePath(folder.GetString());
    const bool made = ::mkdir(native.c_str(), 0700) == 0;
    const int error = errno;
    zynFileStatusChanged();
    // A folder already there is accepted at this point; the checks below decide whether it may be
    // used.
    if (!made && error != EEXIST) return CString();
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link fails the folder test even when it leads
    // to a folder. The mode must give group and others nothing: 0700 passes, 0750 leaves 050 and
    // is refused.
    if (::lstat(native.c_str(), &info) != 0) return CString();
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) return CString();
    return folder + u"/";
}

// Unlike privateFolder, each call makes a new folder, open to this user alone as mkdtemp creates
// it. Removing it is left to the caller.
CString ZynTempFile::createPrivateTempFolder(const CString& prefix) {
    const CString clean = plainName(prefix.IsEmpty() ? CString(u"zyn") : prefix);
    if (clean.IsEmpty()) return CString();
    std::string parent = "/tmp";
    // A relative TMPDIR is passed over, as its meaning would change with the working directory;
    // one that is no folder leaves "/tmp" in use.
    if (const char* tmp = std::getenv("TMPDIR"); tmp && tmp[0] == '/') {
        struct stat info {};
        if (::stat(tmp, &info) == 0 && S_ISDIR(info.st_mode)) parent = tmp;
    }
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    std::string pattern = parent + "/" + zynNativePath(clean.GetString()) + "-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    zynFileStatusChanged();
    if (!made) return CString();
    return zynFromNativePath(made) + u"/";
}
