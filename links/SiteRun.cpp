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

    // The folder inside the site whose run holds the lock that refused this one; empty when a
    // run holds the site itself. Looked for only when refused: a run on a folder inside holds
    // the site's folder shared and its own folder alone.
    static std::string heldInside(const std::string& site, int siteFd) {
        if (::flock(siteFd, LOCK_SH | LOCK_NB) != 0) return std::string();
        std::error_code ec;
        for (fs::recursive_directory_iterator it(site, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
            const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) continue;
            const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd);
            if (held) return normal(it->path());
        }
        return std::string();
    }

    std::vector<int> fds_;
};

std::string canonicalFolder(const CString& folder, const std::string& what) {
    std::error_code ec;
    const fs::path path = fs::canonical(fs::path(zynNativePath(folder.GetString())), ec);
    if (ec || !fs::is_directory(path)) throw RunFailure{"the " + what + " '" + zynNativePath(folder.GetString()) + "' is no folder"};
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
bool clearKilledRuns(const std::string& top, SiteRun* tree, ZynSiteRunReport& report,
                     const std::string& copyInto = std::string()) {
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
        for (const ZynRunJournal::Cleared& c : ZynRunJournal::clearLeftovers(folder)) {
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
void leaveOutKilledRuns(const std::string& site, SiteRun& tree, ZynSiteRunReport& report) {
    std::vector<std::string> folders = tree.list();
    folders.insert(folders.begin(), site);
    for (const std::string& folder : folders) {
        std::vector<std::string> names;
        zynFolderNames(folder, names);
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
bool land(SiteRun& plan, const std::vector<CString>& roots, ZynSiteRunReport& report,
          const std::string& whole = std::string()) {
    ZynFileRun run(roots);
    try {
        try {
            plan.checkTargets();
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
                                 "place; every file the run had put in place was taken back, and nothing outside "
                                 "the site was touched" + keptApart(plan, run)};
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
        const std::string site = canonicalFolder(siteFolder, "site folder");
        const SiteLock lock(site);
        SiteRun plan(site, report, false, host);
        clearKilledRuns(site, &plan, report);
        const std::string source = nameInSite(site, from);
        const std::string target = folderInSite(site, to);
        if (!isUnder(source, site)) throw RunFailure{"'" + source + "' is not inside the site"};
        if (!isUnder(target, site)) throw RunFailure{"'" + target + "' lies outside the site"};
        struct stat st {};
        if (::lstat(source.c_str(), &st) != 0)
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
            if (place == source) throw RunFailure{"'" + place.substr(site.size() + 1) + "' is where the file already is"};
            plan.plan([&](const std::string& path) { return path == source ? place : path; });
            plan.checkWalk(source);
            const ZynRunJournal journal(site);
            return land(plan, {wide(site)}, report);
        }
        if (target == source || isUnder(target, source))
            throw RunFailure{"'" + target.substr(site.size() + 1) + "' lies inside the folder moved"};
        struct stat at {};
        if (::stat(target.c_str(), &at) == 0) {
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
        const ZynRunJournal journal(site);
        noteFoldersToGo(plan, source);
        if (!land(plan, {wide(site)}, report)) return false;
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
        const std::string site = canonicalFolder(siteFolder, "site folder");
        const SiteLock lock(site);
        SiteRun plan(site, report, true, host);
        // A copy writes nothing in the site: what killed runs left there is only left out.
        leaveOutKilledRuns(site, plan, report);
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
        // The destination is locked as a site is, and what a killed copy left in it cleared:
        // a copy keeps its journal there, since it may not write in the site.
        std::optional<SiteLock> destLock;
        bool finishedCopy = false;
        if (S_ISDIR(st.st_mode)) {
            destLock.emplace(target);
            // (Only its own folder: a copy into a folder is no run on what that folder holds.)
            finishedCopy = clearKilledRuns(target, nullptr, report, native);
            if (!fs::is_empty(target, ec) && !ec)
                report.notes.push_back("the folder '" + native + "' holds files already: the copy joins them, and none "
                                       "of them is replaced");
        }
        plan.plan([&](const std::string& path) { return target + path.substr(site.size()); });
        plan.checkWalk({});
        // The destination and the folders above it may be missing: the run makes them, and
        // takes them away again when it fails; it writes nowhere else.
        std::vector<std::string> made;
        for (fs::path p = target; !p.empty() && p != p.root_path() && ::lstat(p.c_str(), &st) != 0; p = p.parent_path())
            made.push_back(p.string());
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
                destLock.emplace(target);
            } catch (const RunFailure&) {
                unmake();
                throw;
            }
        }
        std::optional<ZynRunJournal> journal;
        journal.emplace(target);
        const std::vector<CString> roots = {wide(target)};
        // The same copy again after one killed once its files were in place, which the
        // clearing has just finished: the copy is whole, and nothing needs writing.
        const std::string whole = finishedCopy ? "the copy in '" + native + "' is whole: the copy into it that was killed "
                                                 "after it had put every file in place was finished just now; "
                                               : std::string();
        const bool ok = land(plan, roots, report, whole);
        journal.reset();
        if (!ok)
            unmake();
        else
            for (const std::string& folder : made) zynSyncFolder(wide(fs::path(folder).parent_path().string()).GetString());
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
