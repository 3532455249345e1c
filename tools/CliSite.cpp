// Site-wide runs of the command-line host: moving a folder of the site, copying the site.
#include "tools/CliSite.h"

#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/common/Url.h"
#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CssFileIO.h"
#include "platform/css/CssLocation.h"
#include "platform/css/CssUrlWalk.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileError.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileRunCarry.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FolderListing.h"
#include "platform/files/RunJournal.h"
#include "platform/files/TempRegistry.h"
#include "platform/toolkit/TktUtil.h"
#include "tools/CliEnvironment.h"
#include "tools/CliHost.h"
#include "tools/CliLinks.h"
#include "tools/CliSave.h"
#include "tools/CliSignals.h"
#include "tools/CliText.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

namespace zynedit {

namespace fs = std::filesystem;

namespace {

// Why a run stops: the one line that names the file (and the signal that stopped it).
struct RunFailure {
    std::string reason;
    int signal = 0;
};

enum class FileKind { Page, Sheet, ServerPage, Other, Special };

// Pages the server makes into HTML: their code is not HTML, so the page rewriter does not
// take them (it rewrites the toolkit's HTML pages only). The toolkit's kinds, and the
// endings of server pages it has no kind for.
const char* serverPageKind(const std::string& path) {
    switch (CZynTktUtil::whatKindOfFile(zynFromNativePath(path), false)) {
    case TKT_PHP: return "a PHP page";
    case TKT_ASP: return "an ASP page";
    case TKT_ASPX: return "an ASP.NET page";
    case TKT_JSP: return "a JSP page";
    default: break;
    }
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return nullptr;
    std::string ending = path.substr(dot + 1);
    for (char& c : ending) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ending == "cfm" || ending == "cfml") return "a CFML page";
    if (ending == "jspx") return "a JSP page";
    return nullptr;
}

FileKind kindOf(const std::string& path) {
    const int kind = CZynTktUtil::whatKindOfFile(zynFromNativePath(path), false);
    if (kind == TKT_HTML) return FileKind::Page;
    if (kind == TKT_STYLE_SHEET) return FileKind::Sheet;
    if (serverPageKind(path)) return FileKind::ServerPage;
    return FileKind::Other;
}

// What a file that is neither a regular file, a folder nor a link is, in words.
const char* specialKind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "a special file";
}

std::string normal(const fs::path& path) {
    std::string s = path.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool isUnder(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

bool isAtOrUnder(const std::string& path, const std::string& folder) { return path == folder || isUnder(path, folder); }

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// An advisory lock on the site's whole tree for the whole run: two runs on one tree would
// each rewrite shared pages from what they read, and one's rewrite would be lost. The site's
// folder is locked for this run alone, each folder above it shared: a run on a folder above
// (whose tree holds this one) cannot have its own lock meanwhile, and a run inside a tree
// another run holds is refused, since that run holds the lock on the folder above it.
class SiteLock {
public:
    explicit SiteLock(const std::string& site) {
        try {
            take(site);
        } catch (const RunFailure&) {
            for (const int fd : fds_) ::close(fd);
            throw;
        }
    }
    ~SiteLock() {
        for (const int fd : fds_) ::close(fd);
    }
    SiteLock(const SiteLock&) = delete;
    SiteLock& operator=(const SiteLock&) = delete;

private:
    void take(const std::string& site) {
        const int fd = ::open(site.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) throw RunFailure{"cannot read the site folder '" + site + "': " + zynFileErrorText(errno)};
        fds_.push_back(fd);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK)
                throw RunFailure{"another run is moving or copying the site '" + site +
                                 "' now; start this one again when it has ended"};
            throw RunFailure{"cannot lock the site folder '" + site + "': " + zynFileErrorText(error)};
        }
        for (std::string folder = site; folder != "/";) {
            folder = parentOf(folder);
            // A folder this user may not open is passed over.
            const int above = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (above < 0) continue;
            fds_.push_back(above);
            if (::flock(above, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
                throw RunFailure{"another run is moving or copying the folder '" + folder + "', which holds the site '" +
                                 site + "'; start this one again when it has ended"};
        }
    }

    std::vector<int> fds_;
};

// The local path a link's target names, in the form the run keys its files by; empty for
// a target that is no local file.
std::string localKey(const CString& target) {
    if (target.IsEmpty()) return {};
    const CString local = Url::toLocalPath(Url(target).get_url_woparams());
    if (local.IsEmpty()) return {};
    return normal(fs::path(zynNativePath(local.GetString())));
}

CString wide(const std::string& native) { return zynFromNativePath(native); }

// The run over one site: which file goes where, and the writes that put them there.
class SiteRun {
public:
    SiteRun(const std::string& site, SiteRunReport& report, bool keepsSource)
        : site_(site), report_(report), keepsSource_(keepsSource) {}

    // Lists the site's files, folders and links; `placeOf` gives each one's new place (or the
    // same path).
    template <typename Place>
    void plan(Place&& placeOf);
    // After the plan: a folder that could not be read stops the run when any of it is at or
    // under `moving` (empty: the whole site travels, as in a copy); one outside is listed as
    // not checked.
    void checkWalk(const std::string& moving);
    // Makes sure nothing waits at a new place.
    void checkTargets() const;
    // Writes everything inside the write run; throws RunFailure.
    void write(ZynFileRun& run);
    // Takes the folders the run made away again (after a failed run).
    void removeMadeFolders();
    // After the run landed: the folders made for folders of the site get their modes (and,
    // in a move, their owners), and the folders that hold the folders made are flushed (the
    // run itself flushed every folder it wrote a file in).
    void finishMadeFolders();
    // After a move: the folders left empty under `folder` go.
    void removeEmptyFolders(const std::string& folder);

    const std::string& site() const { return site_; }
    // A path as the report shows it: from the site's folder when it lies in it.
    std::string shown(const std::string& path) const;

private:
    struct File {
        std::string path;   // where it is
        std::string place;  // where it goes (the same path when it stays)
        FileKind kind;
        struct stat status;
    };
    // A symbolic link of the site: it moves or is copied as a link, re-pointed when what it
    // leads to inside the site changes place.
    struct Link {
        std::string path;
        std::string place;
        std::string text;     // as it stands
        std::string newText;  // as it is written at place
    };
    struct Folder {
        std::string path;
        std::string place;
        struct stat status;
    };
    // A folder whose entries could not be listed, or whose entries' status could not be read.
    struct UnreadFolder {
        std::string path;
        int error;
    };

    // The new place of a local file of the site, or the path itself. A path through a
    // symbolic link to a folder goes where the link goes.
    std::string placeOf(const std::string& path) const {
        auto found = places_.find(path);
        if (found != places_.end()) return found->second;
        for (const Link& link : links_)
            if (link.place != link.path && isUnder(path, link.path)) return link.place + path.substr(link.path.size());
        return path;
    }
    template <typename Place>
    void walk(const std::string& folder, Place& placeOf);
    void pointLinks(const std::function<std::string(const std::string&)>& placeOfAny);
    void writeLink(ZynFileRun& run, const Link& link);
    void makeFolder(const std::string& folder, const std::string& forWhat);
    void makeFolderFor(const std::string& target) { makeFolder(parentOf(target), target); }
    // forWhat: the file written in it, or (takenOut) the file moved out of it.
    void needWritableFolder(const std::string& folder, const std::string& forWhat, bool takenOut = false);
    void writePage(ZynFileRun& run, const File& file);
    void writeSheet(ZynFileRun& run, const File& file);
    void placeBytes(ZynFileRun& run, const File& file);
    void keepModeOf(const File& file);
    bool tookUnreadable(ZynFileRun& run, const File& file, const char* what);
    // The folder that could not be read that a page links into, if any; empty otherwise.
    std::string unreadFolderHolding(const std::string& path) const;
    // Whether `path` can be opened for reading; else the reason, in words.
    static bool readable(const std::string& path, std::string& why);

    std::string site_;
    SiteRunReport& report_;
    bool keepsSource_;
    std::vector<File> files_;
    std::vector<Link> links_;
    std::vector<Folder> folders_;
    std::vector<UnreadFolder> unreadFolders_;
    std::map<std::string, std::string> places_;  // only the files (and links) that change place
    std::vector<std::string> madeFolders_;
    std::set<std::string> writableFolders_;      // folders already found writable
    std::set<std::string> renamed_;              // files a move renames (their old names go with them)
    std::string linkedUnreadFolder_;             // a folder that could not be read, linked into
    // The run's place of any path of the site, folders included (a link to a folder moved
    // leads to where the folder goes).
    std::function<std::string(const std::string&)> placeOfAny_;
};

template <typename Place>
void SiteRun::plan(Place&& placeOf) {
    walk(site_, placeOf);
    std::sort(files_.begin(), files_.end(), [](const File& a, const File& b) { return a.path < b.path; });
    std::sort(links_.begin(), links_.end(), [](const Link& a, const Link& b) { return a.path < b.path; });
    std::sort(folders_.begin(), folders_.end(), [](const Folder& a, const Folder& b) { return a.path < b.path; });
    placeOfAny_ = placeOf;
    pointLinks(placeOf);
}

// Every entry of the folder, hidden ones too, each folder in turn; symbolic links are never
// followed. A folder that cannot be listed, or whose entries cannot be looked at, is noted
// and left: checkWalk decides whether the run may go on without it.
template <typename Place>
void SiteRun::walk(const std::string& folder, Place& placeOf) {
    std::vector<std::string> names;
    if (const int error = zynFolderNames(folder, names); error != 0) {
        unreadFolders_.push_back({folder, error});
        return;
    }
    for (const std::string& name : names) {
        const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            unreadFolders_.push_back({folder, errno});
            return;
        }
        const std::string place = normal(fs::path(placeOf(path)));
        if (S_ISLNK(st.st_mode)) {
            std::string text(PATH_MAX, '\0');
            const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
            if (length <= 0) {
                report_.refused.push_back(shown(path) + ": a symbolic link that cannot be read, left alone");
                continue;
            }
            text.resize(std::size_t(length));
            Link link{path, place, text, {}};
            if (link.place != link.path) places_.emplace(link.path, link.place);
            links_.push_back(link);
        } else if (S_ISDIR(st.st_mode)) {
            folders_.push_back({path, place, st});
            walk(path, placeOf);
        } else {
            const FileKind kind = S_ISREG(st.st_mode) ? kindOf(path) : FileKind::Special;
            if (place != path) places_.emplace(path, place);
            files_.push_back({path, place, kind, st});
        }
    }
}

void SiteRun::checkWalk(const std::string& moving) {
    for (const UnreadFolder& folder : unreadFolders_) {
        const bool travels = moving.empty() || isAtOrUnder(folder.path, moving) || isUnder(moving, folder.path);
        if (travels)
            throw RunFailure{"the folder '" + shown(folder.path) + "' cannot be read (" + zynFileErrorText(folder.error) +
                             "), so its files cannot " + (keepsSource_ ? "be copied" : "move with it")};
        report_.unchecked.push_back(shown(folder.path) + ": a folder that could not be read (" +
                                    zynFileErrorText(folder.error) + "); the pages in it were not checked");
    }
}

std::string SiteRun::unreadFolderHolding(const std::string& path) const {
    for (const UnreadFolder& folder : unreadFolders_)
        if (isUnder(path, folder.path)) return folder.path;
    return {};
}

bool SiteRun::readable(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = zynFileErrorText(errno);
        return false;
    }
    ::close(fd);
    return true;
}

// What each link is to hold at its place: a link to a file or folder of the site leads to
// where that goes, in the form it was written (relative, or absolute); a link to anything
// outside the site keeps leading there. A site copied is never linked back into.
void SiteRun::pointLinks(const std::function<std::string(const std::string&)>& placeOfAny) {
    for (Link& link : links_) {
        const fs::path text(link.text);
        const std::string reached =
            normal(text.is_absolute() ? text : fs::path(link.path).parent_path() / text);
        const bool inside = reached == site_ || isUnder(reached, site_);
        std::string now = inside ? normal(fs::path(placeOfAny(reached))) : reached;
        // A link to a file that is itself a link (or lies under a linked folder) goes where
        // that link goes.
        if (inside && now == reached) now = placeOf(reached);
        if (!text.is_absolute()) {
            const fs::path relative = fs::path(now).lexically_relative(fs::path(link.place).parent_path());
            link.newText = relative.empty() ? now : relative.string();
        } else {
            link.newText = now;
        }
        if (link.place == link.path && link.newText == normal(fs::path(link.text))) link.newText = link.text;
    }
}

void SiteRun::writeLink(ZynFileRun& run, const Link& link) {
    const bool moves = link.place != link.path;
    if (!moves && link.newText == link.text) return;
    makeFolderFor(link.place);
    needWritableFolder(parentOf(link.place), link.place);
    if (moves && !keepsSource_) needWritableFolder(parentOf(link.path), link.path, true);
    if (!run.linkAtEnd(wide(link.place), link.newText))
        throw RunFailure{"cannot make the symbolic link '" + link.place + "': " + zynFileErrorText(errno ? errno : EIO)};
    if (link.newText != link.text)
        report_.rewritten.push_back(shown(link.place) + " (symbolic link, now to " + link.newText + ")");
    if (!moves) return;
    if (keepsSource_) {
        report_.copied.push_back(shown(link.path) + " -> " + shown(link.place));
    } else {
        if (!run.removeAtEnd(wide(link.path))) throw RunFailure{"cannot remove '" + link.path + "'"};
        report_.moved.push_back(shown(link.path) + " -> " + shown(link.place));
    }
}

std::string SiteRun::shown(const std::string& path) const {
    return isUnder(path, site_) ? path.substr(site_.size() + 1) : path;
}

void SiteRun::checkTargets() const {
    for (const auto& [from, to] : places_) {
        struct stat st {};
        if (::lstat(to.c_str(), &st) == 0) throw RunFailure{"'" + to + "' is there already, and a run replaces no file"};
    }
}

// A folder the run writes in, or takes a file out of, must let this user do so: said before
// anything is written, naming the folder.
void SiteRun::needWritableFolder(const std::string& folder, const std::string& forWhat, bool takenOut) {
    if (writableFolders_.count(folder)) return;
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS)
            throw RunFailure{"the folder '" + shown(folder) + "' is read-only for this user" +
                             (error == EROFS ? " (its file system is mounted read-only)" : "") + ", so '" +
                             shown(forWhat) + "' cannot be " + (takenOut ? "moved out of it" : "written in it")};
        if (error != ENOENT) throw RunFailure{"cannot write in the folder '" + shown(folder) + "': " + zynFileErrorText(error)};
        return;
    }
    writableFolders_.insert(folder);
}

void SiteRun::makeFolder(const std::string& folder, const std::string& forWhat) {
    std::vector<std::string> missing;
    for (std::string p = folder; !p.empty() && p != "/" && p != "."; p = parentOf(p)) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) break;
            // A link to a folder is written through, as the writers do.
            if (S_ISLNK(st.st_mode) && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) break;
            throw RunFailure{"cannot write '" + forWhat + "': '" + p + "' is not a folder"};
        }
        missing.push_back(p);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        ZynFileRun* run = ZynFileRun::current();
        if (run && !run->allows(wide(*it)))
            throw RunFailure{"cannot write '" + forWhat + "': outside the site and the destination"};
        needWritableFolder(parentOf(*it), *it);
        {
            // Made and told to the run as one step: the run marks it for removal should a
            // signal end the program, and removes it (when empty) if it does not commit.
            ZynSignalHold hold;
            ZynRunJournal::noteFolder(*it);
            if (::mkdir(it->c_str(), 0777) != 0)
                throw RunFailure{"cannot make the folder '" + *it + "': " + zynFileErrorText(errno)};
            if (run) run->noteFolderMade(*it);
        }
        madeFolders_.push_back(*it);
    }
}

void SiteRun::finishMadeFolders() {
    std::map<std::string, const Folder*> sources;
    for (const Folder& folder : folders_)
        if (folder.place != folder.path) sources.emplace(folder.place, &folder);
    // Deepest first: a folder's mode may take away the right to write in it.
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) {
        auto found = sources.find(*it);
        if (found == sources.end()) continue;
        const ZynStatusGiven given = zynGiveStatusOf(*it, found->second->status, !keepsSource_);
        if (given.ownerError != 0 && !given.groupKept)
            report_.notes.push_back("the folder '" + shown(*it) + "' could not be given the owner and group of '" +
                                    shown(found->second->path) + "' (" + zynFileErrorText(given.ownerError) + ")");
        if (given.modeError != 0)
            report_.notes.push_back("the folder '" + shown(*it) + "' could not be given the mode of '" +
                                    shown(found->second->path) + "' (" + zynFileErrorText(given.modeError) + ")");
    }
    for (const std::string& folder : madeFolders_) zynSyncFolder(wide(parentOf(folder)).GetString());
}

void SiteRun::removeMadeFolders() {
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) ::rmdir(it->c_str());
    madeFolders_.clear();
}

void SiteRun::removeEmptyFolders(const std::string& folder) {
    std::vector<std::string> folders;
    for (const Folder& f : folders_)
        if (isUnder(f.path, folder)) folders.push_back(f.path);
    std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) { return a > b; });
    for (const std::string& f : folders) ::rmdir(f.c_str());
    ::rmdir(folder.c_str());
}

// A file that travels as it is: a move gives the same file its new name (any kind of file,
// its bytes never read); a copy writes its bytes whole at the new place.
void SiteRun::placeBytes(ZynFileRun& run, const File& file) {
    makeFolderFor(file.place);
    needWritableFolder(parentOf(file.place), file.place);
    if (!keepsSource_) {
        needWritableFolder(parentOf(file.path), file.path, true);
        int error = zynCarryIntoRun(run, wide(file.path), wide(file.place));
        if (error == 0) return;
        // A file of another user, to which the kernel's protected hard links let this user
        // make no second name, or a file with the most links it may have: renamed as the
        // run lands, it stays the same file with its owner, as a move by rename leaves it.
        if (error == EPERM || error == EMLINK) {
            if (run.renameAtEnd(wide(file.path), wide(file.place))) {
                renamed_.insert(file.path);
                return;
            }
            error = run.failed() ? EACCES : error;
        }
        // A file system without second names: its bytes are copied (a special file cannot be).
        if (file.kind == FileKind::Special || error != EXDEV)
            throw RunFailure{"cannot move '" + shown(file.path) + "' to '" + shown(file.place) + "': " + zynFileErrorText(error)};
    }
    std::string why;
    if (!readable(file.path, why))
        throw RunFailure{"cannot copy '" + shown(file.path) + "': it cannot be read (" + why + ")"};
    errno = 0;
    if (!ZynCopyFile(wide(file.path).GetString(), wide(file.place).GetString(), 1, 0))
        throw RunFailure{"cannot write '" + file.place + "': " + zynFileErrorText(errno ? errno : EIO)};
    keepModeOf(file);
}

// A file written anew for its place (a page or sheet rewritten, a copy) gets the mode of the
// file it stands for; a moved one also its owner and group, where this user may give them.
// Set on the run's temporary file, so that the file appears with them.
void SiteRun::keepModeOf(const File& file) {
    const CString pending = ZynFileRun::pendingFileOf(wide(file.place));
    if (pending.IsEmpty()) return;
    const ZynStatusGiven given = zynGiveStatusOf(zynNativePath(pending.GetString()), file.status, !keepsSource_);
    if (given.ownerError != 0)
        report_.notes.push_back("'" + shown(file.place) + "' is now this user's" +
                                (given.groupKept ? "" : ", in this user's group,") + " (" +
                                zynFileErrorText(given.ownerError) + " to give it the owner of '" +
                                shown(file.path) + "')");
}

// A page or sheet this user may not read: a move carries it as it is and lists it; a copy,
// which would have to read it, stops. True when the file was taken care of so.
bool SiteRun::tookUnreadable(ZynFileRun& run, const File& file, const char* what) {
    std::string why;
    if (readable(file.path, why)) return false;
    if (keepsSource_)
        throw RunFailure{std::string("cannot copy the ") + what + " '" + shown(file.path) + "': it cannot be read (" + why + ")"};
    report_.unreadable.push_back(shown(file.path) + ": it cannot be read (" + why + ")");
    if (file.place != file.path) placeBytes(run, file);
    return true;
}

// A page: read by the page rewriter; every link whose file changes place is pointed at the
// new place, and a page that itself changes place has all its links written for it. The
// new places go to the rewriter as the site layer's outcome of a save list, one item per
// file, so that roll-over images, style data and linked files follow as they do for a copy.
void SiteRun::writePage(ZynFileRun& run, const File& file) {
    const bool pageMoves = file.place != file.path;
    if (tookUnreadable(run, file, "page")) return;
    CliHost host(wide(file.path), wide(site_));
    if (!host.load() || !host.getDocument() || !host.getDomUtil()) {
        // One page that is no text stops nothing: it travels byte for byte, and the report
        // names it, since its links could not be followed.
        const auto read = host.takeReadText();
        const ZynDeclaredCharset& declared = host.docUtil().getLoadDeclarations();
        report_.unreadable.push_back(
            shown(file.path) + ": " +
            (declared.unread() ? "it declares " + toUtf8(declared.name()) + ", a charset zynedit does not read"
             : read && read->GetCharset() == CodeConv::CHARSET_NONE
                 ? std::string("no charset reads its bytes (binary data, or too many bytes valid in none)")
                 : std::string("it could not be read as a page")));
        if (pageMoves) placeBytes(run, file);
        return;
    }
    const CString before = host.getDomUtil()->getSource(nullptr, false, false);
    const CString destUrl = Url::fromLocalPath(wide(file.place));

    const int pointed = rewriteLinksForPlace(host, destUrl, [&](const CString& target) {
        const std::string key = localKey(target);
        if (linkedUnreadFolder_.empty() && !key.empty()) linkedUnreadFolder_ = unreadFolderHolding(key);
        std::string place = key.empty() ? key : placeOf(key);
        // A folder of the site (the site's own folder too) goes where the run puts it.
        std::error_code folderError;
        if (place == key && !key.empty() && (key == site_ || isUnder(key, site_)) && fs::is_directory(key, folderError))
            place = normal(fs::path(placeOfAny_(key)));
        return place == key ? CString() : Url::fromLocalPath(wide(place));
    }, nullptr, 0, keepsSource_ ? wide(placeOfAny_(site_)) : CString());
    if (!linkedUnreadFolder_.empty())
        throw RunFailure{"the page '" + shown(file.path) + "' links into the folder '" + shown(linkedUnreadFolder_) +
                         "', which cannot be read, so its links cannot be followed"};

    const CString after = host.getDomUtil()->getSource(nullptr, false, false);
    if (after == before) {
        // Nothing to rewrite: the page's bytes travel as they are.
        if (pageMoves) placeBytes(run, file);
        return;
    }
    makeFolderFor(file.place);
    needWritableFolder(parentOf(file.place), file.place);
    if (pageMoves && !keepsSource_) needWritableFolder(parentOf(file.path), file.path, true);
    SaveRequest request;
    request.path = wide(file.place);
    SaveResult result;
    std::string head;
    {
        std::ifstream in(file.path, std::ios::binary);
        char bytes[3] = {};
        in.read(bytes, 3);
        head.assign(bytes, size_t(in.gcount()));
    }
    if (!savePage(host, request, head == "\xEF\xBB\xBF", result)) throw RunFailure{result.error};
    if (pageMoves) keepModeOf(file);
    report_.rewritten.push_back(shown(file.place) + " (" + std::to_string(pointed) +
                                (pointed == 1 ? " link to a moved file" : " links to moved files") +
                                (pageMoves ? ", written for its new place)" : ")"));
}

// A style sheet: its url() and @import references are pointed at the new places, and written
// for the sheet's own new place.
void SiteRun::writeSheet(ZynFileRun& run, const File& file) {
    const bool sheetMoves = file.place != file.path;
    if (tookUnreadable(run, file, "style sheet")) return;
    std::u16string text;
    zyncss::FileEncoding encoding;
    if (!zyncss::readStyleSheetFile(wide(file.path), u"", text, encoding)) {
        if (sheetMoves) placeBytes(run, file);
        return;
    }
    auto sheet = CCSSStyleSheet::Parse(text);
    if (!sheet) {
        if (sheetMoves) placeBytes(run, file);
        return;
    }
    const CString owner = wide(file.path);
    const CString newOwner = wide(file.place);
    // A reference is written as the sheet can carry it: in ASCII unless the sheet declares
    // its charset, since a browser reads an undeclared sheet in the charset of each page.
    const int changed = zyncss::walkSheetFileUrls(
        *sheet, encoding, 0, [&](const zyncss::UrlSpot&, const std::u16string& url, std::u16string& replacement) {
                              const CString written(url);
                              const Url parsed(written);
                              if (written.IsEmpty() || written[0] == u'#') return false;
                              const CString scheme = parsed.get_element(zyn::URL_SCHEME);
                              if (!scheme.IsEmpty() && scheme.CompareNoCase(u"file") != 0) return false;
                              // The query and fragment stay as written.
                              CString tail;
                              const int cut = written.FindOneOf(u"?#");
                              if (cut >= 0) tail = written.Mid(cut);
                              const bool rootRelative = written[0] == u'/' && (written.GetLength() < 2 || written[1] != u'/');
                              // Root-relative references start from the site's folder.
                              const CString target =
                                  zyncss::localPathOf(zyncss::resolveAddress(written, owner, wide(site_)));
                              if (target.IsEmpty()) return false;
                              const std::string key = normal(fs::path(zynNativePath(target.GetString())));
                              if (linkedUnreadFolder_.empty()) linkedUnreadFolder_ = unreadFolderHolding(key);
                              std::string place = placeOf(key);
                              // In a copy every path of the site has its place in the copy, a
                              // folder's and a missing file's too: the copy never leads back.
                              if (place == key && keepsSource_ && isAtOrUnder(key, site_))
                                  place = normal(fs::path(placeOfAny_(key)));
                              if (place == key && !sheetMoves) return false;
                              // A reference that reaches the place as written needs no change.
                              const CString reached = zyncss::localPathOf(
                                  zyncss::resolveAddress(written, newOwner, wide(placeOfAny_(site_))));
                              if (!reached.IsEmpty() &&
                                  normal(fs::path(zynNativePath(reached.GetString()))) == place)
                                  return false;
                              CString text;
                              if (rootRelative) {
                                  // Written from the site's folder, as it was.
                                  if (!isUnder(place, site_)) return false;
                                  text = zyncss::referenceFrom(wide(site_ + "/"), wide(place));
                                  text = u"/" + text;
                              } else if (!scheme.IsEmpty()) {
                                  text = Url::fromLocalPath(wide(place));
                              } else {
                                  text = zyncss::referenceFrom(newOwner, wide(place));
                              }
                              if (text.IsEmpty()) return false;
                              text += tail;
                              if (text == written) return false;
                              replacement = text.str();
                              return true;
                          });
    if (!linkedUnreadFolder_.empty())
        throw RunFailure{"the style sheet '" + shown(file.path) + "' refers into the folder '" +
                         shown(linkedUnreadFolder_) + "', which cannot be read, so its references cannot be followed"};
    if (changed == 0) {
        if (sheetMoves) placeBytes(run, file);
        return;
    }
    makeFolderFor(file.place);
    needWritableFolder(parentOf(file.place), file.place);
    if (sheetMoves && !keepsSource_) needWritableFolder(parentOf(file.path), file.path, true);
    if (!zyncss::writeStyleSheetFile(newOwner, sheet->text(), encoding))
        throw RunFailure{"cannot write '" + file.place + "' (its charset could not be read back without loss, "
                         "or the disk refused it)"};
    if (sheetMoves) keepModeOf(file);
    report_.rewritten.push_back(shown(file.place) + " (" + std::to_string(changed) +
                                (changed == 1 ? " reference)" : " references)"));
}

void SiteRun::write(ZynFileRun& run) {
    // Every folder that changes place is made, empty ones too; in a move the old one goes at
    // the end, so the folder holding it must let it go.
    for (const Folder& folder : folders_) {
        if (folder.place == folder.path) continue;
        // A file saved into a folder that travels while the run works would stay behind.
        run.watchFolder(wide(folder.path));
        if (!keepsSource_) needWritableFolder(parentOf(folder.path), folder.path, true);
        makeFolder(folder.place, folder.place);
    }
    for (const File& file : files_) {
        // Before the run first reads it: an edit saved meanwhile stops the run at its end
        // instead of being overwritten by what the run read.
        run.watch(wide(file.path));
        switch (file.kind) {
        case FileKind::Page: writePage(run, file); break;
        case FileKind::Sheet: writeSheet(run, file); break;
        case FileKind::ServerPage:
            report_.unchecked.push_back(shown(file.path) + ": " + serverPageKind(file.path) +
                                        ", which only the server makes into HTML; its links were not checked");
            if (file.place != file.path) placeBytes(run, file);
            break;
        case FileKind::Special:
            if (keepsSource_) {
                report_.leftOut.push_back(shown(file.path) + ": " + specialKind(file.status.st_mode) +
                                          ", which a copy does not make (it holds files, folders and symbolic links)");
                continue;
            }
            if (file.place != file.path) placeBytes(run, file);
            break;
        case FileKind::Other:
            if (file.place != file.path) placeBytes(run, file);
            break;
        }
        if (run.failed()) {
            const std::string where = run.refused().empty() ? file.place : run.refused().back().toUtf8();
            throw RunFailure{"cannot write '" + where + "': outside the site and the destination"};
        }
        if (const int signal = heldEndingSignal())
            throw RunFailure{std::string("stopped by ") + endingSignalName(signal) + " before anything was put in place",
                             signal};
        if (file.place == file.path) continue;
        if (keepsSource_) {
            report_.copied.push_back(shown(file.path) + " -> " + shown(file.place));
        } else {
            if (!renamed_.count(file.path) && !run.removeAtEnd(wide(file.path)))
                throw RunFailure{"cannot remove '" + file.path + "'"};
            report_.moved.push_back(shown(file.path) + " -> " + shown(file.place));
        }
    }
    for (const Link& link : links_) {
        run.watch(wide(link.path));
        writeLink(run, link);
        if (run.failed()) throw RunFailure{"cannot write '" + link.place + "': outside the site and the destination"};
    }
    if (const int signal = heldEndingSignal())
        throw RunFailure{std::string("stopped by ") + endingSignalName(signal) + " before anything was put in place", signal};
}

std::string canonicalFolder(const CString& folder, const std::string& what) {
    std::error_code ec;
    const fs::path path = fs::canonical(fs::path(zynNativePath(folder.GetString())), ec);
    if (ec || !fs::is_directory(path)) throw RunFailure{"the " + what + " '" + folder.toUtf8() + "' is no folder"};
    return normal(path);
}

// A path given for a run inside the site: relative paths are read from the site's folder,
// links along the way are followed.
std::string folderInSite(const std::string& site, const CString& given) {
    const std::string native = zynNativePath(given.GetString());
    if (native.empty()) throw RunFailure{"no folder given"};
    fs::path path = fs::path(native).is_absolute() ? fs::path(native) : fs::path(site) / native;
    std::error_code ec;
    path = fs::weakly_canonical(path, ec);
    if (ec) throw RunFailure{"cannot read the folder '" + native + "': " + zynFileErrorText(ec.value())};
    return normal(path);
}

// What a move names: the folders on its way are resolved as for folderInSite, the last name
// is not followed, so that a symbolic link named is the link itself.
std::string nameInSite(const std::string& site, const CString& given) {
    const std::string native = zynNativePath(given.GetString());
    if (native.empty()) throw RunFailure{"no folder or file given"};
    const fs::path path(normal(fs::path(native).is_absolute() ? fs::path(native) : fs::path(site) / native));
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return folderInSite(site, given);
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(path.parent_path(), ec);
    if (ec) throw RunFailure{"cannot read the folder '" + path.parent_path().string() + "': " + zynFileErrorText(ec.value())};
    return normal(folder / name);
}

// What a run on the site killed outright left (its journal names it): taken away, and said.
void clearKilledRuns(const std::string& site, SiteRunReport& report) {
    const auto shown = [&site](const std::string& path) { return isUnder(path, site) ? path.substr(site.size() + 1) : path; };
    for (const ZynRunJournal::Cleared& c : ZynRunJournal::clearLeftovers(site)) {
        switch (c.what) {
        case ZynRunJournal::Cleared::RemovedFile:
            report.cleared.push_back("removed '" + shown(c.path) + "', left by a run on this site that was killed");
            break;
        case ZynRunJournal::Cleared::RemovedFolder:
            report.cleared.push_back("removed the empty folder '" + shown(c.path) +
                                     "', made by a run on this site that was killed");
            break;
        case ZynRunJournal::Cleared::PutBack:
            report.cleared.push_back("put '" + shown(c.target) + "' back from '" + shown(c.path) +
                                     "', where a run on this site that was killed had kept it");
            break;
        }
    }
}

// Runs the writes of a planned run and lands them; the report says what went where.
bool land(SiteRun& plan, const std::vector<CString>& roots, SiteRunReport& report) {
    ZynFileRun run(roots);
    try {
        plan.checkTargets();
        {
            ZynFileRunScope scope(run);
            plan.write(run);
        }
        if (!run.commit()) {
            if (!run.changedMeanwhile().IsEmpty())
                throw RunFailure{"'" + plan.shown(run.changedMeanwhile().toUtf8()) +
                                 "' changed while the run worked on it (saved, replaced, or a file added or "
                                 "taken away); run it again to include the change"};
            if (!run.failedAt().IsEmpty())
                throw RunFailure{"cannot put '" + plan.shown(run.failedAt().toUtf8()) + "' in place: " +
                                 zynFileErrorText(run.error() ? run.error() : EIO)};
            std::string why = "the files could not be put in place";
            if (!run.refused().empty()) why = "'" + run.refused().back().toUtf8() + "' could not be written";
            throw RunFailure{why};
        }
        plan.finishMadeFolders();
        // A file replaced by a new one loses what only its old self had: said, one line each.
        for (const auto& [path, what] : run.notKept())
            report.notes.push_back("'" + plan.shown(path.toUtf8()) + "' was replaced without " + what.toUtf8());
        // What the library declined to write for the run (a linked file it may not replace).
        for (const CString& path : run.refused()) report.refused.push_back(path.toUtf8() + ": not written");
    } catch (const RunFailure& failure) {
        run.discard();
        plan.removeMadeFolders();
        std::vector<std::string> cleared = std::move(report.cleared);
        report = SiteRunReport();
        report.cleared = std::move(cleared);
        report.error = failure.reason;
        report.signal = failure.signal;
        return false;
    }
    return true;
}

}  // namespace

bool moveSiteFolder(const CString& siteFolder, const CString& from, const CString& to, SiteRunReport& report) {
    report = SiteRunReport();
    try {
        const std::string site = canonicalFolder(siteFolder, "site folder");
        const SiteLock lock(site);
        clearKilledRuns(site, report);
        const std::string source = nameInSite(site, from);
        const std::string target = folderInSite(site, to);
        if (!isUnder(source, site)) throw RunFailure{"'" + source + "' is not inside the site"};
        if (!isUnder(target, site)) throw RunFailure{"'" + target + "' lies outside the site"};
        struct stat st {};
        if (::lstat(source.c_str(), &st) != 0)
            throw RunFailure{"'" + source + "' is no folder or file of the site (" + zynFileErrorText(errno) + ")"};
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            throw RunFailure{"'" + source + "' is " + specialKind(st.st_mode) +
                             ", no folder or file of the site: a move takes it only with its folder"};
        if (!S_ISDIR(st.st_mode)) {
            // One page, file or symbolic link: moved into a folder that is there, else to the
            // name given; the pages linking to it are rewritten as for a folder.
            std::string place = target;
            struct stat at {};
            const bool isFolder = ::stat(target.c_str(), &at) == 0 && S_ISDIR(at.st_mode);
            // A target written with a closing slash names a folder, as for mv: one that is
            // no folder is refused, a missing one is made (and said); the file keeps its name.
            const std::string givenTo = zynNativePath(to.GetString());
            const bool namesFolder = !givenTo.empty() && givenTo.back() == '/';
            if (namesFolder && !isFolder && ::lstat(target.c_str(), &at) == 0)
                throw RunFailure{"'" + target.substr(site.size() + 1) + "' is not a folder"};
            if (isFolder || namesFolder) place = normal(fs::path(target) / fs::path(source).filename());
            if (namesFolder && !isFolder)
                report.notes.push_back("the folder '" + target.substr(site.size() + 1) + "' is made for '" +
                                       fs::path(source).filename().string() + "'");
            if (place == source) throw RunFailure{"'" + place + "' is where the file already is"};
            SiteRun plan(site, report, false);
            plan.plan([&](const std::string& path) { return path == source ? place : path; });
            plan.checkWalk(source);
            const ZynRunJournal journal(site);
            return land(plan, {wide(site)}, report);
        }
        if (target == source || isUnder(target, source))
            throw RunFailure{"'" + target + "' lies inside the folder moved"};
        struct stat at {};
        if (::stat(target.c_str(), &at) == 0) {
            if (!S_ISDIR(at.st_mode)) throw RunFailure{"'" + target + "' is there already, and is no folder"};
            const std::string shownTarget = target.substr(site.size() + 1), shownSource = source.substr(site.size() + 1);
            report.notes.push_back("the folder '" + shownTarget + "' is there already: the files of '" + shownSource +
                                   "' join it beside its own, and none of its files is replaced");
        }
        SiteRun plan(site, report, false);
        plan.plan([&](const std::string& path) {
            if (path == source) return target;  // a link to the folder moved
            return isUnder(path, source) ? target + path.substr(source.size()) : path;
        });
        plan.checkWalk(source);
        const ZynRunJournal journal(site);
        if (!land(plan, {wide(site)}, report)) return false;
        plan.removeEmptyFolders(source);
        return true;
    } catch (const RunFailure& failure) {
        report.error = failure.reason;
        report.signal = failure.signal;
        return false;
    }
}

bool copySite(const CString& siteFolder, const CString& dest, SiteRunReport& report) {
    report = SiteRunReport();
    try {
        const std::string site = canonicalFolder(siteFolder, "site folder");
        const SiteLock lock(site);
        clearKilledRuns(site, report);
        const std::string native = zynNativePath(dest.GetString());
        if (native.empty()) throw RunFailure{"no destination folder given"};
        std::error_code ec;
        const std::string target = normal(fs::weakly_canonical(fs::absolute(fs::path(native)), ec));
        if (ec) throw RunFailure{"cannot read the destination '" + native + "': " + zynFileErrorText(ec.value())};
        if (target == site || isUnder(target, site))
            throw RunFailure{"the destination '" + target + "' lies inside the site"};
        if (isUnder(site, target)) throw RunFailure{"the site lies inside the destination '" + target + "'"};
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            throw RunFailure{"the destination '" + target + "' is not a folder"};
        if (S_ISDIR(st.st_mode) && !fs::is_empty(target, ec) && !ec)
            report.notes.push_back("the folder '" + target + "' holds files already: the copy joins them, and none of "
                                   "them is replaced");
        SiteRun plan(site, report, true);
        plan.plan([&](const std::string& path) { return target + path.substr(site.size()); });
        plan.checkWalk({});
        const ZynRunJournal journal(site);
        // The destination and the folders above it may be missing: the run makes them, and
        // takes them away again when it fails; it writes nowhere else.
        std::vector<std::string> made;
        for (fs::path p = target; !p.empty() && p != p.root_path() && ::lstat(p.c_str(), &st) != 0; p = p.parent_path())
            made.push_back(p.string());
        // Each marked as made, so that a signal's clean-up takes it away as well.
        std::vector<ZynTempMark> marks;
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            ZynSignalHold hold;
            ZynRunJournal::noteFolder(*it);
            if (::mkdir(it->c_str(), 0777) == 0) {
                marks.emplace_back(*it, true);
                continue;
            }
            const std::string why = zynFileErrorText(errno);
            for (auto back = std::next(it).base(); back != made.end(); ++back) ::rmdir(back->c_str());
            throw RunFailure{"cannot make the folder '" + *it + "': " + why};
        }
        const std::vector<CString> roots = {wide(target)};
        const bool ok = land(plan, roots, report);
        if (!ok)
            for (const std::string& folder : made) ::rmdir(folder.c_str());
        else
            for (const std::string& folder : made) zynSyncFolder(wide(fs::path(folder).parent_path().string()).GetString());
        return ok;
    } catch (const RunFailure& failure) {
        report.error = failure.reason;
        report.signal = failure.signal;
        return false;
    }
}

void printSiteReport(const SiteRunReport& report, CliOutput& out) {
    for (const std::string& line : report.cleared) out << "  cleared: " << line << "\n";
    for (const std::string& line : report.notes) out << "  note: " << line << "\n";
    for (const std::string& line : report.moved) out << "  moved: " << line << "\n";
    for (const std::string& line : report.copied) out << "  copied: " << line << "\n";
    for (const std::string& line : report.rewritten) out << "  rewrote: " << line << "\n";
    for (const std::string& line : report.refused) out << "  refused: " << line << "\n";
    for (const std::string& line : report.leftOut) out << "  left out: " << line << "\n";
    for (const std::string& line : report.unreadable) out << "  unreadable: " << line << "\n";
    for (const std::string& line : report.unchecked) out << "  not checked: " << line << "\n";
}

}  // namespace zynedit
