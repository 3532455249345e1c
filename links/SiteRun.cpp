// The site runs a host starts: a folder of the site moved, the site copied; each locks the
// site's tree, clears what a killed run left, plans, writes and lands (SiteRunPlan.cpp,
// SiteRunWrite.cpp), and the lines every host prints of its report.
#include "links/SiteRun.h"

#include "links/SiteRunPlan.h"
#include "links/SiteRunSettings.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileError.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FolderListing.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/RunJournal.h"
#include "platform/files/TempRegistry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

using namespace zynlinks;

namespace {

// An advisory lock on the site's whole tree for the whole run: two runs on one tree would
// each rewrite shared pages from what they read, and one's rewrite would be lost. The site's
// folder is locked for this run alone, each folder above it shared: a run on a folder above
// (whose tree holds this one) cannot have its own lock meanwhile, and a run inside a tree
// another run holds is refused, since that run holds the lock on the folder above it. The
// folder is the one the run opened (root), and the folders above are those above it (".." of
// each, from the handles), whatever names led to it.
class SiteLock {
public:
    explicit SiteLock(const ZynRootedFolder& root) {
        try {
            take(root);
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
    void take(const ZynRootedFolder& root) {
        const std::string& site = root.path();
        // A handle of its own: a lock belongs to the open file it is taken on.
        const int fd = ::openat(root.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) throw RunFailure{"cannot read the site folder '" + site + "': " + zynFileErrorText(errno)};
        fds_.push_back(fd);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK) {
                const std::string inside = heldInside(site, fd);
                if (!inside.empty())
                    throw RunFailure{"another run is moving or copying the folder '" + inside.substr(site.size() + 1) +
                                     "' of the site '" + site + "' now; start this one again when it has ended"};
                throw RunFailure{"another run is moving or copying the site '" + site +
                                 "' now; start this one again when it has ended"};
            }
            throw RunFailure{"cannot lock the site folder '" + site + "': " + zynFileErrorText(error)};
        }
        struct stat at {};
        if (::fstat(fd, &at) != 0) return;
        std::string folder = site;
        for (int below = fd;;) {
            // A folder this user may not open is passed over (held only as a way further up).
            int above = ::openat(below, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool lockable = above >= 0;
            if (!lockable) above = ::openat(below, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (above < 0) return;
            struct stat st {};
            if (::fstat(above, &st) != 0 || (st.st_dev == at.st_dev && st.st_ino == at.st_ino)) {
                ::close(above);  // the top folder
                return;
            }
            fds_.push_back(above);
            folder = parentOf(folder);
            if (lockable && ::flock(above, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
                throw RunFailure{"another run is moving or copying the folder '" + folder + "', which holds the site '" +
                                 site + "'; start this one again when it has ended"};
            at = st;
            below = above;
        }
    }

    // The folder inside the site whose run holds the lock that refused this one; empty when a
    // run holds the site itself. Looked for only when refused: a run on a folder inside holds
    // the site's folder shared and its own folder alone. Walked from the site's handle,
    // following no link.
    static std::string heldInside(const std::string& site, int siteFd) {
        if (::flock(siteFd, LOCK_SH | LOCK_NB) != 0) return std::string();
        std::string held;
        const ZynRootedFolder root(site, siteFd);
        zynWalkFolderAt(siteFd, site, [&held, &root](const ZynWalkEntry& entry) {
            if (!S_ISDIR(entry.status.st_mode)) return ZynWalkAnswer::Continue;
            // (Known by its path only: opened from the site down again, following no link.)
            const ZynFd fd = root.folderAt(entry.path);
            if (fd.get() >= 0 && ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                held = entry.path;
                return ZynWalkAnswer::Stop;
            }
            return ZynWalkAnswer::Continue;
        });
        return held;
    }

    std::vector<int> fds_;
};

// The folder the user named (the site, a copy's destination), opened once as named: a link
// the user named is the user's own choice. Every folder in it is reached from this handle.
ZynRootedFolder openNamedFolder(const CString& folder, const std::string& what) {
    const std::string native = zynNativePath(folder.GetString());
    const std::string plain = zynPlainPath(native);
    ZynRootedFolder root(plain);
    if (plain.empty() || !root.open()) {
        const int error = plain.empty() ? ENOENT : errno;
        if (error == ENOENT || error == ENOTDIR) throw RunFailure{"the " + what + " '" + native + "' is no folder"};
        throw RunFailure{"cannot read the " + what + " '" + native + "': " + zynFileErrorText(error)};
    }
    return root;
}

// A path given for a run inside the site: relative paths are read from the site's folder.
// Taken as written ("." and ".." as names, nothing looked up): what it names is reached from
// the site's folder, following no link.
std::string folderInSite(const std::string& site, const CString& given) {
    const std::string native = zynNativePath(given.GetString());
    if (native.empty()) throw RunFailure{"no folder given"};
    return normal(fs::path(native).is_absolute() ? fs::path(native) : fs::path(site) / native);
}

// What a move names: a symbolic link named is the link itself.
std::string nameInSite(const std::string& site, const CString& given) {
    const std::string native = zynNativePath(given.GetString());
    if (native.empty()) throw RunFailure{"no folder or file given"};
    return folderInSite(site, given);
}

// "1 step", "3 steps".
std::string steps(std::size_t count) { return std::to_string(count) + (count == 1 ? " step" : " steps"); }

// What runs killed outright left in the folder `top` (the site, or a copy's destination) and,
// given the site's `tree`, in every folder of it: each journal is read, and what it names
// cleared when this user's run on that very folder wrote it; any other is left alone and
// named, and what it names is left where it is (the plan leaves it out). A journal that could
// not be cleared whole stops the run. Before the plan, so that nothing a killed run left is
// carried into a copy or a move: the tree is listed once the site's own folder is cleared,
// and listed again when a folder in it held a journal. The files are named from `top`; in a
// copy's destination (`copyInto`: the destination as given) the killed run is named as a copy
// into it. Answers whether it finished a run killed after its files were in place.
bool clearKilledRuns(const ZynRootedFolder& root, SiteRun* tree, ZynSiteRunReport& report,
                     const std::string& copyInto = std::string()) {
    const std::string& top = root.path();
    const auto shown = [&top](const std::string& path) { return isUnder(path, top) ? path.substr(top.size() + 1) : path; };
    const auto where = [&](const std::string& journal) {
        if (!copyInto.empty()) return "a copy into '" + copyInto + "'";
        const std::string folder = parentOf(journal);
        return folder == top ? std::string("a run on this site") : "a run on '" + shown(folder) + "'";
    };
    bool finished = false;
    std::string stuck;
    const auto clear = [&](const std::string& folder) {
        const std::string run = where(folder + "/journal");
        for (const ZynRunJournal::Cleared& c : ZynRunJournal::clearLeftovers(folder, nullptr, &root)) {
            switch (c.what) {
            case ZynRunJournal::Cleared::RemovedFile:
                report.cleared.push_back("removed '" + shown(c.path) + "', left by " + run + " that was killed");
                break;
            case ZynRunJournal::Cleared::RemovedFolder:
                report.cleared.push_back("removed the empty folder '" + shown(c.path) + "', made by " + run +
                                         " that was killed");
                break;
            case ZynRunJournal::Cleared::PutBack:
                report.cleared.push_back("put '" + shown(c.target) + "' back from '" + shown(c.path) + "', where " + run +
                                         " that was killed had kept it");
                break;
            case ZynRunJournal::Cleared::Undone:
                report.cleared.push_back("undid " + where(c.path) +
                                         " that was killed while it put its files in place: every file is as it "
                                         "was before that run (" + steps(c.count) + " taken back)");
                break;
            case ZynRunJournal::Cleared::Finished:
                report.cleared.push_back("finished " + where(c.path) + " that was killed after it had put every file in "
                                         "place (" + steps(c.count) + "), taking away the old names it had kept");
                finished = true;
                break;
            case ZynRunJournal::Cleared::LeftAlone:
                report.notes.push_back("the run journal '" + shown(c.path) + "' was left alone, and nothing it names " +
                                       "was touched: " + c.target);
                if (tree) tree->leaveOutNamedBy(c.path);
                break;
            case ZynRunJournal::Cleared::Stuck:
                if (stuck.empty())
                    stuck = run + " that was killed left '" + shown(c.path) + "', which cannot be put right: " + c.target;
                break;
            }
        }
    };
    clear(top);
    if (tree) {
        const std::vector<std::string> folders = tree->list();
        for (const std::string& folder : folders) clear(folder);
        // What the clearing took away or put back is listed as it is now.
        if (!folders.empty()) tree->list();
    }
    if (!stuck.empty()) throw RunFailure{stuck};
    return finished;
}

// What runs killed outright left in the site that a copy reads: the copy writes nothing in the
// site, so each journal is only read, and what it names left out of the copy; a landing that
// was cut is copied as its undoing leaves the site (SiteRun::leaveOutNamedBy).
void leaveOutKilledRuns(const ZynRootedFolder& root, SiteRun& tree, ZynSiteRunReport& report) {
    const std::string& site = root.path();
    std::vector<std::string> folders = tree.list();
    folders.insert(folders.begin(), site);
    for (const std::string& folder : folders) {
        // Each folder reached from the site's, following no link.
        std::vector<std::string> names;
        const ZynFd listed = root.folderAt(folder);
        if (listed.get() >= 0) zynFolderNamesAt(listed.get(), names);
        for (const std::string& name : names) {
            if (!ZynRunJournal::isJournalName(name)) continue;
            const std::string journal = folder + "/" + name;
            const std::string shown = journal.substr(site.size() + 1);
            SiteRun::HalfDone halfDone = SiteRun::HalfDone::No;
            const std::string whyNot = tree.leaveOutNamedBy(journal, &halfDone);
            // A landing cut that this run cannot take back as it reads: the copy would hold the
            // site half moved and call it whole.
            if (halfDone != SiteRun::HalfDone::No)
                throw RunFailure{"the run journal '" + shown + "' cannot be followed (" + whyNot + "), and " +
                                 (halfDone == SiteRun::HalfDone::Unknown
                                      ? "whether the run it belongs to was killed while it put its files in place "
                                        "cannot be told"
                                      : "the run it belongs to was killed while it put its files in place") +
                                 ": the site may hold that run's files half moved, and a copy of it would not be "
                                 "whole. Nothing was copied: let the user whose run it was start a move in the site, "
                                 "which puts right what that run left, or, once the site is known to be whole, remove "
                                 "the journal and that run's files (named '.tmp-', '.carry-' and '.old-' and six "
                                 "letters); then copy again"};
            if (!whyNot.empty())
                report.notes.push_back("the run journal '" + shown + "' was left alone, and nothing it names was touched: " +
                                       whyNot);
        }
    }
}

// The folders a move empties go once its files are in place: named in its journal, so that
// the next run takes them away when this one is killed after the files landed.
void noteFoldersToGo(const SiteRun& plan, const std::string& source) {
    for (const std::string& folder : plan.foldersUnder(source)) ZynRunJournal::noteFolderToGo(folder);
    ZynRunJournal::noteFolderToGo(source);
}

// What a run that did not land left changed (ZynFileRun::keptApart), as the end of its
// failure: the files written meanwhile that it left where they are, and where the text it had
// set aside for each is kept; empty when there is none.
std::string keptApart(const SiteRun& plan, const ZynFileRun& run) {
    if (run.keptApart().empty()) return {};
    std::string said = ". Files written while the run put its files in place were left as they are:";
    const char* between = " ";
    for (const ZynFileRun::KeptApart& kept : run.keptApart()) {
        said += between;
        between = "; ";
        said += "'" + plan.shown(zynNativePath(kept.file.GetString())) + "'";
        if (!kept.keptAt.IsEmpty())
            said += " was written while the run had it aside, and the text it had is kept in '" +
                    plan.shown(zynNativePath(kept.keptAt.GetString())) + "'";
    }
    return said + " (nothing else changed)";
}

// Runs the writes of a planned run and lands them; the report says what went where.
// `whole`: what a file already at its place means (a copy that is whole already), said first.
// roots: the folders the run writes in, as opened once; readOnly: one it only reads (the site
// a copy is made of).
bool land(SiteRun& plan, const std::vector<const ZynRootedFolder*>& roots, ZynSiteRunReport& report,
          const std::string& whole = std::string(), const ZynRootedFolder* readOnly = nullptr) {
    ZynFileRun run;
    for (const ZynRootedFolder* root : roots) run.addRoot(wide(root->path()), root->fd());
    if (readOnly) run.addRoot(wide(readOnly->path()), readOnly->fd(), false);
    try {
        try {
            plan.checkTargets(run);
        } catch (const RunFailure& failure) {
            throw RunFailure{whole + failure.reason, failure.signal};
        }
        {
            ZynFileRunScope scope(run);
            plan.write(run);
        }
        if (!run.commit()) {
            if (!run.swappedFolder().IsEmpty())
                throw RunFailure{"the folder '" + plan.shown(run.swappedFolder().toUtf8()) +
                                 "' was swapped for a symbolic link or another folder while the files were put in "
                                 "place; every file the run had put in place was taken back" +
                                 (run.heldInsideRoots() ? ", and nothing outside the site was touched" : "") +
                                 keptApart(plan, run)};
            if (!run.changedMeanwhile().IsEmpty())
                throw RunFailure{"'" + plan.shown(zynNativePath(run.changedMeanwhile().GetString())) +
                                 "' changed while the run worked on it (saved, replaced, or a file added or "
                                 "taken away); run it again to include the change" + keptApart(plan, run)};
            if (!run.failedAt().IsEmpty())
                throw RunFailure{"cannot put '" + plan.shown(zynNativePath(run.failedAt().GetString())) + "' in place: " +
                                 zynFileErrorText(run.error() ? run.error() : EIO) + keptApart(plan, run)};
            std::string why = "the files could not be put in place";
            if (!run.refused().empty()) why = "'" + plan.shown(zynNativePath(run.refused().back().GetString())) + "' could not be written";
            throw RunFailure{why};
        }
        plan.finishMadeFolders();
        // A file replaced by a new one loses what only its old self had: said, one line each.
        for (const auto& [path, what] : run.notKept()) {
            // Built by appending: gcc 12's optimiser warns falsely of overlap on "'" + a temporary.
            std::string note = "'";
            note += plan.shown(zynNativePath(path.GetString()));
            note += "' was replaced without ";
            note += what.toUtf8();
            report.notes.push_back(std::move(note));
        }
        // What the library declined to write for the run (a linked file it may not replace).
        for (const CString& path : run.refused()) report.refused.push_back(plan.shown(zynNativePath(path.GetString())) + ": not written");
    } catch (const RunFailure& failure) {
        run.discard();
        plan.removeMadeFolders();
        std::vector<std::string> cleared = std::move(report.cleared);
        report = ZynSiteRunReport();
        report.cleared = std::move(cleared);
        report.error = failure.reason;
        report.signal = failure.signal;
        return false;
    }
    return true;
}

}  // namespace

bool zynMoveSiteFolder(const CString& siteFolder, const CString& from, const CString& to, ZynSiteRunReport& report,
                       const ZynSiteRunHost& host) {
    report = ZynSiteRunReport();
    const SiteRunSettings settings;
    try {
        const ZynRootedFolder root = openNamedFolder(siteFolder, "site folder");
        const std::string& site = root.path();
        const SiteLock lock(root);
        SiteRun plan(root, report, false, host);
        clearKilledRuns(root, &plan, report);
        const std::string source = nameInSite(site, from);
        const std::string target = folderInSite(site, to);
        if (!isUnder(source, site)) throw RunFailure{"'" + source + "' is not inside the site"};
        if (!isUnder(target, site)) throw RunFailure{"'" + target + "' lies outside the site"};
        // Each looked at from the site's folder, following no link: a link is a link.
        struct stat st {};
        if (!root.stat(source, st))
            throw RunFailure{"'" + source.substr(site.size() + 1) + "' is no folder or file of the site (" +
                             zynFileErrorText(errno) + ")"};
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            throw RunFailure{"'" + source.substr(site.size() + 1) + "' is " + specialKind(st.st_mode) +
                             ", no folder or file of the site: a move takes it only with its folder"};
        if (!S_ISDIR(st.st_mode)) {
            // One page, file or symbolic link: moved into a folder that is there, else to the
            // name given; the pages linking to it are rewritten as for a folder.
            std::string place = target;
            struct stat at {};
            const bool isFolder = root.stat(target, at) && S_ISDIR(at.st_mode);
            // A target written with a closing slash names a folder, as for mv: one that is
            // no folder is refused, a missing one is made (and said); the file keeps its name.
            const std::string givenTo = zynNativePath(to.GetString());
            const bool namesFolder = !givenTo.empty() && givenTo.back() == '/';
            if (namesFolder && !isFolder && root.stat(target, at))
                throw RunFailure{"'" + target.substr(site.size() + 1) + "' is not a folder"};
            if (isFolder || namesFolder) place = normal(fs::path(target) / fs::path(source).filename());
            if (namesFolder && !isFolder)
                report.notes.push_back("the folder '" + target.substr(site.size() + 1) + "' is made for '" +
                                       fs::path(source).filename().string() + "'");
            if (place == source) throw RunFailure{"'" + place.substr(site.size() + 1) + "' is where the file already is"};
            plan.plan([&](const std::string& path) { return path == source ? place : path; });
            plan.checkWalk(source);
            const ZynRunJournal journal(site, root.fd());
            return land(plan, {&root}, report);
        }
        if (target == source || isUnder(target, source))
            throw RunFailure{"'" + target.substr(site.size() + 1) + "' lies inside the folder moved"};
        struct stat at {};
        if (root.stat(target, at)) {
            if (!S_ISDIR(at.st_mode))
                throw RunFailure{"'" + target.substr(site.size() + 1) + "' is there already, and is no folder"};
            const std::string shownTarget = target.substr(site.size() + 1), shownSource = source.substr(site.size() + 1);
            report.notes.push_back("the folder '" + shownTarget + "' is there already: the files of '" + shownSource +
                                   "' join it beside its own, and none of its files is replaced");
        }
        plan.plan([&](const std::string& path) {
            if (path == source) return target;  // a link to the folder moved
            return isUnder(path, source) ? target + path.substr(source.size()) : path;
        });
        plan.checkWalk(source);
        const ZynRunJournal journal(site, root.fd());
        noteFoldersToGo(plan, source);
        if (!land(plan, {&root}, report)) return false;
        plan.removeEmptyFolders(source);
        return true;
    } catch (const RunFailure& failure) {
        report.error = failure.reason;
        report.signal = failure.signal;
        return false;
    }
}

bool zynCopySite(const CString& siteFolder, const CString& dest, ZynSiteRunReport& report, const ZynSiteRunHost& host) {
    report = ZynSiteRunReport();
    const SiteRunSettings settings;
    try {
        const ZynRootedFolder root = openNamedFolder(siteFolder, "site folder");
        const std::string& site = root.path();
        const SiteLock lock(root);
        SiteRun plan(root, report, true, host);
        // A copy writes nothing in the site: what killed runs left there is only left out.
        leaveOutKilledRuns(root, plan, report);
        const std::string native = zynNativePath(dest.GetString());
        if (native.empty()) throw RunFailure{"no destination folder given"};
        const std::string target = zynPlainPath(native);
        if (target.empty()) throw RunFailure{"cannot read the destination '" + native + "'"};
        if (target == site || isUnder(target, site))
            throw RunFailure{"the destination '" + target + "' lies inside the site"};
        if (isUnder(site, target)) throw RunFailure{"the site lies inside the destination '" + target + "'"};
        // The destination as named, or the nearest folder above it that is there: told apart
        // from the site by the folders' identities, whatever names lead to them.
        std::optional<ZynRootedFolder> destRoot;
        for (std::string there = target;; there = parentOf(there)) {
            ZynRootedFolder opened(there);
            if (opened.open()) {
                if (zynFolderHolds(root.fd(), opened.fd()))
                    throw RunFailure{"the destination '" + target + "' lies inside the site"};
                if (there == target) {
                    if (zynFolderHolds(opened.fd(), root.fd()))
                        throw RunFailure{"the site lies inside the destination '" + target + "'"};
                    destRoot.emplace(std::move(opened));
                }
                break;
            }
            struct stat st {};
            if (there == target && errno == ENOTDIR && ::lstat(target.c_str(), &st) == 0)
                throw RunFailure{"the destination '" + target + "' is not a folder"};
            if (errno != ENOENT && errno != ENOTDIR)
                throw RunFailure{"cannot read the destination '" + native + "': " + zynFileErrorText(errno)};
            if (there == "/") break;
        }
        // The destination is locked as a site is, and what a killed copy left in it cleared:
        // a copy keeps its journal there, since it may not write in the site.
        std::optional<SiteLock> destLock;
        bool finishedCopy = false;
        if (destRoot) {
            destLock.emplace(*destRoot);
            // (Only its own folder: a copy into a folder is no run on what that folder holds.)
            finishedCopy = clearKilledRuns(*destRoot, nullptr, report, native);
            std::vector<std::string> names;
            const ZynFd listed = destRoot->folderAt(target);
            if (listed.get() >= 0 && zynFolderNamesAt(listed.get(), names) == 0 && !names.empty())
                report.notes.push_back("the folder '" + native + "' holds files already: the copy joins them, and none "
                                       "of them is replaced");
        }
        plan.plan([&](const std::string& path) { return target + path.substr(site.size()); });
        plan.checkWalk({});
        // The destination and the folders above it may be missing: the run makes them, and
        // takes them away again when it fails; it writes nowhere else.
        std::vector<std::string> made;
        struct stat st {};
        if (!destRoot)
            for (std::string p = target; p != "/" && ::lstat(p.c_str(), &st) != 0; p = parentOf(p)) made.push_back(p);
        // Each marked as made, so that a signal's clean-up takes it away as well.
        std::vector<ZynTempMark> marks;
        const auto unmake = [&made] {
            for (const std::string& folder : made) ::rmdir(folder.c_str());
        };
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            ZynSignalHold hold;
            if (::mkdir(it->c_str(), 0777) == 0) {
                marks.emplace_back(*it, true);
                continue;
            }
            const std::string why = zynFileErrorText(errno);
            for (auto back = std::next(it).base(); back != made.end(); ++back) ::rmdir(back->c_str());
            throw RunFailure{"cannot make the folder '" + *it + "': " + why};
        }
        if (!destLock) {
            try {
                // Opened once, as named, now that it is there.
                destRoot.emplace(target);
                if (!destRoot->open()) throw RunFailure{"cannot read the destination '" + native + "': " + zynFileErrorText(errno)};
                destLock.emplace(*destRoot);
            } catch (const RunFailure&) {
                unmake();
                throw;
            }
        }
        plan.setDestination(&*destRoot);
        std::optional<ZynRunJournal> journal;
        journal.emplace(target, destRoot->fd());
        // The same copy again after one killed once its files were in place, which the
        // clearing has just finished: the copy is whole, and nothing needs writing.
        const std::string whole = finishedCopy ? "the copy in '" + native + "' is whole: the copy into it that was killed "
                                                 "after it had put every file in place was finished just now; "
                                               : std::string();
        const bool ok = land(plan, {&*destRoot}, report, whole, &root);
        journal.reset();
        if (!ok)
            unmake();
        else
            for (const std::string& folder : made) zynSyncFolder(wide(parentOf(folder)).GetString());
        return ok;
    } catch (const RunFailure& failure) {
        report.error = failure.reason;
        report.signal = failure.signal;
        return false;
    }
}


std::vector<std::string> zynSiteRunLines(const ZynSiteRunReport& report, bool done) {
    std::vector<std::string> lines;
    const auto add = [&lines](const char* what, const std::vector<std::string>& items) {
        for (const std::string& item : items) lines.push_back(std::string("  ") + what + ": " + item);
    };
    add("cleared", report.cleared);
    add("note", report.notes);
    add("moved", report.moved);
    add("copied", report.copied);
    add("rewrote", report.rewritten);
    add("refused", report.refused);
    add("left out", report.leftOut);
    add("unreadable", report.unreadable);
    add("not checked", report.unchecked);
    if (!done) return lines;
    const std::size_t placed = report.moved.size() + report.copied.size();
    std::string count = "  " + std::to_string(placed) + (placed == 1 ? " file placed, " : " files placed, ") +
                        std::to_string(report.rewritten.size()) + " rewritten";
    if (!report.leftOut.empty()) count += ", " + std::to_string(report.leftOut.size()) + " left out (listed above)";
    if (const std::size_t n = report.unreadable.size())
        count += "; links in " + std::to_string(n) + (n == 1 ? " page" : " pages") +
                 " that could not be read were not checked (listed above as unreadable)";
    if (const std::size_t n = report.unchecked.size())
        count += "; links in " + std::to_string(n) + (n == 1 ? " server page or folder" : " server pages or folders") +
                 " were not checked (listed above as not checked)";
    lines.push_back(std::move(count));
    return lines;
}

std::string zynSiteRunFailure(const ZynSiteRunReport& report) {
    // One ending: a reason that says already that nothing changed keeps its own.
    const std::string& error = report.error;
    const auto endsWith = [&error](std::string_view end) {
        return error.size() >= end.size() && error.compare(error.size() - end.size(), end.size(), end) == 0;
    };
    if (endsWith("nothing was changed") || endsWith("(nothing changed)") || endsWith("(nothing else changed)")) return error;
    if (report.signal != 0) return error + "; nothing changed";
    return error + " (nothing changed)";
}
