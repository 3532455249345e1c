// The plan of a site run: every file, folder and symbolic link of the site with the place it
// goes to, found by one walk of the site's tree, and the checks made before anything is
// written.
#include "links/SiteRunPlan.h"

#include "platform/common/Url.h"
#include "platform/files/FileError.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/MappedFile.h"
#include "platform/files/RunJournal.h"
#include "platform/toolkit/TktUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <set>

namespace zynlinks {

// Pages the server makes into HTML: their code is not HTML, so the page rewriter does not
// take them (it rewrites the toolkit's HTML pages only). The toolkit's kinds, and the
// endings of server pages it has no kind for.
const char* serverPageKind(const std::string& path) {
    switch (CZynTktUtil::whatKindOfName(zynFromNativePath(path))) {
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

FileKind kindOf(const std::string& path, const ZynRootedFolder& root, const std::string& as) {
    int kind = CZynTktUtil::whatKindOfName(zynFromNativePath(as));
    if (kind == TKT_XML) {
        std::string name, head;
        const ZynFd folder = root.holderOf(path, name);
        if (folder.get() < 0 || zynReadFileHeadAt(folder.get(), name, 2048, head) != 0) head.clear();
        kind = CZynTktUtil::kindOfXmlHead(head);
    }
    if (kind == TKT_HTML) return FileKind::Page;
    if (kind == TKT_STYLE_SHEET) return FileKind::Sheet;
    if (kind == TKT_FEED || kind == TKT_CHANNEL) return FileKind::LinkedXml;
    if (serverPageKind(as)) return FileKind::ServerPage;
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

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The local path a link's target names, in the form the run keys its files by; empty for
// a target that is no local file.
std::string localKey(const CString& target) {
    if (target.IsEmpty()) return {};
    const CString local = Url::toLocalPath(Url(target).get_url_woparams());
    if (local.IsEmpty()) return {};
    return normal(fs::path(zynNativePath(local.GetString())));
}

CString wide(const std::string& native) { return zynFromNativePath(native); }

namespace {

// Sorts by path. The walk meets the entries of each folder in name order, a folder's own right
// after it, which is the order of their paths unless a name holds a character before '/' (a
// folder "a" and a file "a.html"): most sites are in order already, and are only looked over.
template <typename T>
void sortByPath(std::vector<T>& items) {
    const auto byPath = [](const T& a, const T& b) { return a.path < b.path; };
    if (!std::is_sorted(items.begin(), items.end(), byPath)) std::sort(items.begin(), items.end(), byPath);
}

}  // namespace

std::vector<std::string> SiteRun::list() {
    listing_.clear();
    walkedFolders_.clear();
    std::set<std::string> journals;
    ZynWalkOptions options;
    options.readLinks = true;
    const ZynWalkResult walked = zynWalkFolderAt(siteRoot_.fd(), site_, [this, &journals](const ZynWalkEntry& entry) {
        if (S_ISDIR(entry.status.st_mode)) walkedFolders_.push_back(entry.path);
        if (ZynRunJournal::isJournalName(std::string(entry.name()))) {
            const std::string folder = parentOf(entry.path);
            if (folder != site_) journals.insert(folder);
        }
        listing_.push_back(entry);
        return ZynWalkAnswer::Continue;
    }, options);
    listingFailures_ = walked.failures;
    haveListing_ = true;
    return std::vector<std::string>(journals.begin(), journals.end());
}

std::vector<std::string> SiteRun::foldersUnder(const std::string& folder) const {
    std::vector<std::string> under;
    for (const std::string& path : walkedFolders_)
        if (isUnder(path, folder)) under.push_back(path);
    return under;
}

std::string SiteRun::leaveOutNamedBy(const std::string& journal, HalfDone* halfDone) {
    const ZynRunJournal::Contents contents =
        ZynRunJournal::contentsOf(parentOf(journal), fs::path(journal).filename().string(), &siteRoot_);
    const bool believed = contents.whyNot.empty();
    if (halfDone)
        *halfDone = believed                                    ? HalfDone::No
                    : contents.unread                           ? HalfDone::Unknown
                    : contents.landing && !contents.landed      ? HalfDone::Cut
                                                                : HalfDone::No;
    if (!believed) unbelievedFolders_.emplace_back(parentOf(journal), leftOutBy_.size());
    const auto there = [this](const std::string& path, struct stat& st) { return lookAt(path, st); };
    const auto sameFile = [&there](const std::string& a, const std::string& b) {
        struct stat x {}, y {};
        return there(a, x) && there(b, y) && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
    };
    struct stat st {};
    LeftOutBy by{journal, believed, contents.landed, {}};
    const auto leave = [&](const std::string& path) {
        if (isUnder(path, site_) && leftOut_.insert(path).second) by.paths.push_back(path);
    };
    if (believed && contents.landing && !contents.landed) {
        // A landing that was cut: each step taken is read backwards, as the next run on the
        // folder will undo it. A replaced or removed file is its kept old name (the last one
        // made for it) until that name is the file at its place again.
        const auto keptFor = [&contents](const std::string& target) -> const std::string* {
            for (auto it = contents.files.rbegin(); it != contents.files.rend(); ++it)
                if (it->target == target && fs::path(it->path).filename().string().rfind(".old-", 0) == 0) return &it->path;
            return nullptr;
        };
        for (const ZynRunJournal::Contents::Step& step : contents.steps) {
            if (step.kind == 'W' || step.kind == 'X') {
                const std::string* kept = keptFor(step.target);
                if (!kept || !there(*kept, st) || sameFile(*kept, step.target)) continue;
                standsFor_[*kept] = step.target;
                if (there(step.target, st)) leave(step.target);
            } else if (step.kind == 'N') {
                if (there(step.target, st) && (!there(step.other, st) || sameFile(step.target, step.other)))
                    leave(step.target);
            } else if (step.kind == 'R') {
                if (there(step.target, st) && !there(step.other, st)) standsFor_[step.target] = step.other;
            }
        }
    }
    for (const ZynRunJournal::Contents::Made& made : contents.files)
        if (!standsFor_.count(made.path)) leave(made.path);
    for (const std::string& folder : contents.landed ? contents.foldersToGo : contents.folders)
        if (isUnder(folder, site_)) leftOutFolders_.insert(folder);
    leftOutBy_.push_back(std::move(by));
    return contents.whyNot;
}

void SiteRun::dropLeftOut() {
    // Innermost first: a folder that held only an emptied folder is empty too.
    std::vector<std::string> folders(leftOutFolders_.begin(), leftOutFolders_.end());
    std::sort(folders.begin(), folders.end(), std::greater<>());
    for (const std::string& folder : folders) {
        const auto holds = [&folder](const auto& items) {
            return std::any_of(items.begin(), items.end(), [&folder](const auto& item) { return isUnder(item.path, folder); });
        };
        if (holds(files_) || holds(links_) || holds(folders_)) continue;
        std::erase_if(folders_, [&folder](const Folder& f) { return f.path == folder; });
    }
    // The folders that travel, looked up for each folder above a file left where it is.
    std::unordered_set<std::string> travelling;
    if (!keepsSource_ && !leftOutBy_.empty())
        for (const Folder& folder : folders_)
            if (folder.place != folder.path) travelling.insert(folder.path);
    for (const LeftOutBy& by : leftOutBy_) {
        if (by.paths.empty()) continue;
        const std::string files = std::to_string(by.paths.size()) + (by.paths.size() == 1 ? " file" : " files");
        if (keepsSource_) {
            const std::string folder = parentOf(by.journal);
            report_.notes.push_back(
                by.believed ? "what a run on " + (folder == site_ ? std::string("this site") : "'" + shown(folder) + "'") +
                                  " that was killed left (" + files + " its journal '" + shown(by.journal) +
                                  "' names) is left out of the copy, which holds the site as it was " +
                                  (by.landed ? "after" : "before") + " that run; the site is left as it is"
                            : files + " of the run whose journal '" + shown(by.journal) + "' was left alone " +
                                  (by.paths.size() == 1 ? "is" : "are") + " left out of the copy");
            continue;
        }
        // A folder that would travel, holding what such a journal names, stays with it.
        std::set<std::string> staying;
        for (const std::string& path : by.paths)
            for (std::string folder = parentOf(path); isUnder(folder, site_); folder = parentOf(folder))
                if (travelling.count(folder)) staying.insert(folder);
        for (const std::string& folder : staying)
            report_.notes.push_back("the folder '" + shown(folder) + "' stays where it was, holding " +
                                    (by.believed ? "what the run journal '" + shown(by.journal) + "' names, which does not move"
                                                 : "files of the run whose journal '" + shown(by.journal) +
                                                       "' was left alone, which do not move"));
    }
}

void SiteRun::plan(const PlaceOfPath& placeOf) {
    if (!haveListing_) list();
    walk(placeOf);
    dropLeftOut();
    sortByPath(files_);
    sortByPath(links_);
    sortByPath(folders_);
    placeOfAny_ = placeOf;
    pointLinks(placeOf);
}

// Every entry of the site, hidden ones too, each folder in turn (the library's one folder
// walk); symbolic links are never followed. A folder that cannot be listed, or not to its
// end, or whose entries cannot be looked at, is noted with nothing of it taken, as if it
// were empty: checkWalk decides whether the run may go on without it.
void SiteRun::walk(const PlaceOfPath& placeOf) {
    const std::string& folder = site_;
    const std::vector<ZynWalkEntry> entries = std::move(listing_);
    listing_ = {};
    const std::vector<ZynWalkFailure> failures = std::move(listingFailures_);
    listingFailures_ = {};
    haveListing_ = false;
    // One line for each folder, the first failure met in it; none for a folder inside one
    // already noted, which the run does not look into.
    const auto inUnread = [this](const std::string& path) {
        return std::any_of(unreadFolders_.begin(), unreadFolders_.end(),
                           [&path](const UnreadFolder& unread) { return isAtOrUnder(path, unread.path); });
    };
    for (const ZynWalkFailure& failure : failures) {
        const std::string unread = failure.entry ? parentOf(failure.path) : failure.path;
        if (!inUnread(unread)) unreadFolders_.push_back({unread, failure.error});
    }
    listed_.try_emplace(folder);
    places_.reserve(entries.size());
    files_.reserve(entries.size());
    // The names of the folder the last entry lay in: a folder's entries come one after
    // another, but for those of its own folders.
    std::string lastFolder;
    std::vector<std::string>* lastNames = nullptr;
    for (const ZynWalkEntry& entry : entries) {
        const std::string& path = entry.path;
        const std::string parent = parentOf(path);
        if (inUnread(parent)) continue;
        // A run's journal is no file of the site: it stays with the folder it belongs to.
        const std::string name(entry.name());
        if (ZynRunJournal::isJournalName(name)) continue;
        if (!lastNames || parent != lastFolder) {
            lastNames = &listed_[parent];
            lastFolder = parent;
        }
        lastNames->push_back(name);
        // A run's own file where a journal not believed lies: whatever that journal says (or
        // cannot say), it stays where it is, as what it names does.
        if (!unbelievedFolders_.empty() && ZynRunJournal::isRunMadeName(name)) {
            for (const auto& [journalFolder, by] : unbelievedFolders_) {
                if (!isUnder(path, journalFolder)) continue;
                if (leftOut_.insert(path).second) leftOutBy_[by].paths.push_back(path);
                break;
            }
        }
        // What a killed run, or a journal left alone, names stays where it is.
        if (leftOut_.count(path)) continue;
        // A kept old name of a cut landing goes where the file it stands for goes.
        const auto stands = standsFor_.find(path);
        const std::string& as = stands == standsFor_.end() ? path : stands->second;
        const struct stat& st = entry.status;
        const std::string place = normal(fs::path(placeOf(as)));
        if (S_ISLNK(st.st_mode)) {
            // Its text as the walk read it in the folder it held: a link is never followed, and
            // is carried as a link. One that was no link by the time its text was read (a
            // folder put back at its name meanwhile) is left where it is.
            if (entry.linkText.empty()) {
                report_.refused.push_back(shown(path) + ": a symbolic link, which the run does not follow, " +
                                          (entry.linkError == EINVAL ? std::string("and which was no link any more when its "
                                                                                   "text was read")
                                                                     : "and whose text could not be read (" +
                                                                           zynFileErrorText(entry.linkError) + ")") +
                                          "; left where it is");
                continue;
            }
            Link link{path, place, entry.linkText, {}};
            if (link.place != link.path) places_.emplace(link.path, link.place);
            links_.push_back(link);
        } else if (S_ISDIR(st.st_mode)) {
            listed_.try_emplace(path);
            folders_.push_back({path, place, st});
        } else {
            const FileKind kind = S_ISREG(st.st_mode) ? kindOf(path, rootOf(path), as) : FileKind::Special;
            if (place != path) places_.emplace(path, place);
            if (&as != &path) places_.emplace(as, place);
            files_.push_back({path, place, kind, st});
        }
    }
}

void SiteRun::checkWalk(const std::string& moving) {
    for (const UnreadFolder& folder : unreadFolders_) {
        std::erase_if(listed_, [&folder](const auto& listed) { return isAtOrUnder(listed.first, folder.path); });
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

// What each link is to hold at its place: a link to a file or folder of the site leads to
// where that goes, in the form it was written (relative, or absolute); a link to anything
// outside the site keeps leading there. A site copied is never linked back into.
void SiteRun::pointLinks(const PlaceOfPath& placeOfAny) {
    for (Link& link : links_) {
        const fs::path text(link.text);
        std::string reached = normal(text.is_absolute() ? text : fs::path(link.path).parent_path() / text);
        bool inside = reached == site_ || isUnder(reached, site_);
        // An absolute link may name the site's folder otherwise than the user did (the site
        // named through a link): the folder on its way that is the site's, told by device and
        // inode, makes it a link into the site, written back with the link's own name for it.
        std::string namedAs;
        if (!inside && text.is_absolute()) {
            std::string inSite = asNamedInSite(reached, namedAs);
            if (!inSite.empty()) {
                reached = std::move(inSite);
                inside = true;
            }
        }
        std::string now = inside ? normal(fs::path(placeOfAny(reached))) : reached;
        // A link to a file that is itself a link (or lies under a linked folder) goes where
        // that link goes.
        if (inside && now == reached) now = placeOf(reached);
        if (!text.is_absolute()) {
            const fs::path relative = fs::path(now).lexically_relative(fs::path(link.place).parent_path());
            link.newText = relative.empty() ? now : relative.string();
        } else {
            link.newText = !namedAs.empty() && isAtOrUnder(now, site_) ? namedAs + now.substr(site_.size()) : now;
        }
        if (link.place == link.path && link.newText == normal(fs::path(link.text))) link.newText = link.text;
    }
}

std::string SiteRun::asNamedInSite(const std::string& path, std::string& namedAs) const {
    const struct stat& site = siteRoot_.status();
    // Each folder on the way looked at where the name leads (no descriptor opened): only its
    // identity is compared with the site's.
    for (std::string above = path; !above.empty() && above != "/"; above = parentOf(above)) {
        struct stat st {};
        if (::stat(above.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == site.st_dev && st.st_ino == site.st_ino) {
            namedAs = above;
            return site_ + path.substr(above.size());
        }
    }
    return {};
}

std::string SiteRun::shown(const std::string& path) const {
    if (isUnder(path, site_)) return path.substr(site_.size() + 1);
    // A copy's files are named from the copy's folder, as the site's from the site's.
    if (keepsSource_ && placeOfAny_) {
        const std::string copy = placeOfAny_(site_);
        if (isUnder(path, copy)) return path.substr(copy.size() + 1);
    }
    return path;
}

const ZynRootedFolder& SiteRun::rootOf(const std::string& path) const {
    if (destRoot_ && isAtOrUnder(path, destRoot_->path())) return *destRoot_;
    if (isAtOrUnder(path, site_)) return siteRoot_;
    static const ZynRootedFolder top("/");
    return top;
}

void SiteRun::checkTargets(ZynFileRun& run) const {
    // The files and links that change place, in the order of their paths (both lists are
    // sorted), so that the first one met is named.
    auto file = files_.begin();
    auto link = links_.begin();
    while (file != files_.end() || link != links_.end()) {
        const bool takeFile = link == links_.end() || (file != files_.end() && file->path < link->path);
        const std::string& path = takeFile ? file->path : link->path;
        const std::string& place = takeFile ? file->place : link->place;
        if (takeFile) ++file;
        else ++link;
        if (place == path) continue;
        struct stat st {};
        if (run.lookAt(place, st))
            throw RunFailure{"'" + shown(place) + "' is there already, and a run replaces no file"};
    }
}

}  // namespace zynlinks
