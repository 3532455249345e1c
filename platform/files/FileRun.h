// A write run: every file the library writes while the run is current lands together at
// commit() or not at all. A link rewrite writes the page, copies its files and saves the
// linked files it changed; with a run around it, either all of these appear or the site is
// left as it was.
//
// While a run is current for the thread (ZynFileRunScope), CZynAtomicFile, and through it
// zynWriteFileAtomic, zynWriteNewFileAtomic and ZynCopyFile, write to a temporary file
// beside the target as always, but leave it there for the run instead of renaming it. The
// run records each target as it first meets it (whether it existed, its size and
// modification time); commit() checks that none changed since, then puts every file in
// place, restoring the replaced ones when a step fails. The files are flushed to the disk
// in one step before any of them lands (the bytes of each file the run wrote, its own files
// only, so that no other program's writes are waited for), and the folders whose names
// changed once they all landed, before commit() answers. Without a current run every write
// stays atomic on its own. A caller that reads a file before the run writes it (a page it
// rewrites) has the run open it for the read (openToRead), or watch it before the read, so
// that an edit saved meanwhile by someone else stops the run instead of being overwritten.
#pragma once

#include "platform/files/FolderHandle.h"
#include "platform/files/TempRegistry.h"
#include "platform/windows/CString.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class ZynFileRun {
public:
    // roots: the folders the run may write in (the site's folder, the destination's
    // folder), each opened once, now, as named. The run names every file by its plain path
    // (zynPlainPath: made absolute, "." and ".." taken out as written, nothing looked up) and
    // reaches it from the root holding that path, one folder at a time, following no link. A
    // write whose plain path lies outside all of them is refused and fails the run. With no
    // root at all the run confines nothing.
    explicit ZynFileRun(const std::vector<CString>& roots = {});
    // Without commit, everything the run holds is dropped: the folders stay as they were.
    ~ZynFileRun();
    ZynFileRun(const ZynFileRun&) = delete;
    ZynFileRun& operator=(const ZynFileRun&) = delete;

    void addRoot(const CString& folder);
    // A root the caller opened already (fd, the folder it named as folder; the run takes a
    // handle of its own): the run reaches what lies in it from that very folder. writes
    // false: the run only reads there (the site a copy is made of), and refuses writes.
    void addRoot(const CString& folder, int fd, bool writes = true);
    // Makes room for about `files` files met (watched or written): a run that knows how many
    // it handles builds its tables once.
    void expect(std::size_t files);

    // Records the file at path (a symbolic link itself) as it is before the caller reads
    // it: which file it is (device, inode) and its stamp (size, modification time, change
    // time, and a digest of its bytes when either time is so recent that an edit in the same
    // clock tick would not show in it). A file met first so keeps this stamp when
    // the run later writes or removes it; commit() puts nothing in place when any watched
    // file is not that file any more, and checks each file it replaces or removes once more
    // just before. The change time tells an edit whose modification time was put back
    // (a restore, a copy keeping times); a file the run itself gives a second name (to carry
    // it, or to keep it while the files land) has its change time moved by that, so its
    // change time is not compared. Watching writes nothing.
    void watch(const CString& path);
    // Opens the file at path (absolute) to read it in the folder the run holds for it: each
    // folder on its way opened from its root without following a link, the name itself not
    // followed either; a folder that is a symbolic link is never opened through. The run meets the file with the status of the file so opened (the
    // descriptor's, and a digest of its bytes when recent), so that the stamp compared at
    // the last look and the bytes read are one file's; a file met before must be that very
    // file still. Only a regular file is opened, and the open never waits (a FIFO at the
    // name does not hold it). An invalid handle and errno when it cannot be opened: EACCES
    // and the like (the name is met as watch() meets it); EINVAL when a link, a FIFO, a
    // device or a socket is at the name, as the run met it there (or meets it now, first);
    // ELOOP, the run failed, when a folder on the way was swapped (swappedFolder() names it);
    // ESTALE, the run failed, when the file at the name is not the one the run met there
    // (changedMeanwhile() names it).
    ZynFd openToRead(const CString& path);
    // Records the names in the folder: commit() puts nothing in place when one was added or
    // taken away meanwhile (the run's own temporary files aside). For a folder whose files
    // the run moves: a file saved into it meanwhile would be left behind. A folder watched
    // already (either way) keeps the names first recorded.
    void watchFolder(const CString& folder);
    // The same with the names the caller listed (sorted): a name added since then stops the
    // run too, though it came before this call.
    void watchFolder(const CString& folder, std::vector<std::string> names);
    // The file of status st was given a second name by the caller for the run (a file
    // carried, FileRunCarry.h): its change time is not compared any more.
    void linkedByRun(const struct stat& st);
    // Whether st, the status of a file the caller just gave a second name for the run (a file
    // carried) or of the file a writer is about to replace (opened in the folder the run
    // holds), is the file the run met at path (true when it met none there); when not, the
    // run failed, changedMeanwhile() naming path: a run places no file it did not note.
    bool tookAsMet(const CString& path, const struct stat& st);
    // The file or folder commit() found changed since the run first met it; else empty.
    const CString& changedMeanwhile() const { return changed_; }
    // The file whose step (or whose flush before the landing) failed while commit() put the
    // files in place; else empty. error() tells why.
    const CString& failedAt() const { return failedAt_; }
    // What a commit that did not land left changed: a file written meanwhile at a name the run
    // had emptied or had just put its own file at. Such a file is never replaced nor taken
    // away by the putting back: it stays at its name, and a file the run had set aside for that
    // name takes a name of its own beside it (keptAt: "page.html.kept"; empty when nothing was
    // set aside), so that no text is left under a name of the run's.
    struct KeptApart {
        CString file;
        CString keptAt;
    };
    const std::vector<KeptApart>& keptApart() const { return keptApart_; }
    // The folder commit() found swapped for a symbolic link or for another folder (its steps
    // are taken in folders opened from the roots without following a link, one at a time, and
    // each is looked at again before a step in it): the run stopped, what had landed was put
    // back in the folders as they were opened, and nothing a link leads to was touched. Else
    // empty.
    const CString& swappedFolder() const { return swapped_; }
    // Whether every folder the run holds lies, by its identity, in the root it was reached
    // from: then all the run read or wrote was inside its roots, a swap notwithstanding (the
    // run follows no link, and the folders it holds were found where they were named).
    bool heldInsideRoots() const { return !held_ || held_->allInsideRoots(); }

    // The run of this thread, or null.
    static ZynFileRun* current();

    // Deletes path once every write of the run has landed (the old place of a moved page).
    // A symbolic link at path is removed itself, never the file it leads to. False, and the
    // run failed, when the path lies outside the roots.
    bool removeAtEnd(const CString& path);
    // Puts a symbolic link holding linkText at path with the run's other files (it is made
    // now under a temporary name beside path). False, and the run failed, when path lies
    // outside the roots or the link cannot be made.
    bool linkAtEnd(const CString& path, const std::string& linkText);
    // Renames the file at `from` to `to` with the run's other files (nothing may be at `to`;
    // both on one file system): the file keeps everything it has, as a move by rename does.
    // For a file the run may give no second name (zynCarryIntoRun refused with EPERM); the
    // old name needs no removeAtEnd then. False, and the run failed, when either path lies
    // outside the roots.
    bool renameAtEnd(const CString& from, const CString& to);
    // Names a file the run's caller refused to take (a source the site layer would not
    // copy), and why; it appears in refused() and does not fail the run.
    void noteRefused(const CString& path, const CString& why = CString());
    // Names a file the run replaces without all that it had (what: "its owner and group",
    // "its other hard links"...): a run renames its files into place, and only the file's
    // owner may give a new file another owner. Does not fail the run; the caller tells it.
    void noteNotKept(const CString& path, const CString& what);
    // The files noted so, and what each lost, in order.
    const std::vector<std::pair<CString, CString>>& notKept() const { return notKept_; }
    // Whether the run may write at path (a local path): it lies inside the roots. A writer
    // that would rather skip a file than fail the run asks first.
    bool allows(const CString& path) const;
    // Marks the run failed: commit() will put nothing in place. error: the system's error
    // number of the step that failed, when there is one (ENOSPC...).
    void fail(int error = 0);
    // The error number of the first failed step that had one (writing a file of the run,
    // putting the files in place); 0 when none. zynFileErrorText (platform/files/FileError.h)
    // tells it in words.
    int error() const { return error_; }
    // A folder made for the run's files (by createFolderPath or zynMakeFolderLike while the
    // run is current, outermost first): removed, when it is empty, if the run does not
    // commit or a signal stops the program; kept once the run committed.
    void noteFolderMade(const std::string& folder);

    // The folder of target (by its plain path, the name not followed) as the run holds it: opened from the roots one folder at a time without
    // following a link when first asked for, and held; the writers make their temporary files
    // in it, so that a folder swapped for a link gets nothing made where the link leads. The
    // name in it goes to name. -1 and errno when it cannot be opened; a folder found to be a
    // link fails the run (swappedFolder() names it, errno is ELOOP). Valid until the next
    // call (a run holds a bounded number of folders).
    int heldFolderOf(const std::string& target, std::string& name);
    // Makes the folder at path (its parent held as above) with mode and notes it as made
    // for the run (noteFolderMade). 0, or the system's error number.
    int makeFolder(const std::string& path, mode_t mode);
    // The status of what is at path itself (a link is a link), looked at in the folder the run
    // holds for it. False and errno when nothing is there or it cannot be reached; a folder on
    // the way found to be a link fails the run (ELOOP, swappedFolder() names it).
    bool lookAt(const std::string& path, struct stat& st);
    // 0 when this user may make and take away names in the folder at path (held as above);
    // else the system's error number (ENOENT: no such folder; ELOOP: a folder on the way, or
    // the folder itself, is a link, and the run failed).
    int mayWriteIn(const std::string& folder);

    // Puts every written file in place and removes the files to remove, each flushed as the
    // top of this file says. False, and nothing changed, when the run failed, a target changed
    // since the run first met it, a flush or a step failed (the files already replaced are
    // then restored). A run commits once.
    bool commit();
    // Drops every temporary file; the run is failed afterwards.
    void discard();

    bool failed() const { return failed_; }
    bool committed() const { return committed_; }
    // What the run did (after commit) or refused (at any time), as local paths.
    const std::vector<CString>& created() const { return created_; }
    const std::vector<CString>& replaced() const { return replaced_; }
    const std::vector<CString>& removed() const { return removed_; }
    const std::vector<CString>& refused() const { return refused_; }
    // Why refused()[index] was refused, when its caller said; else empty.
    CString whyRefused(std::size_t index) const;

    // Whether this run is creating the file at target (a local path): it has a write
    // pending there, nothing was at the target when the run first met it, and the target
    // lies inside the roots. Lets a writer tell a copy the run made from a file that was
    // there before.
    bool createsFile(const CString& target) const;

    // The temporary file holding what the current run will put at target (a local path),
    // or empty; lets name choosers see files that are written but not yet in place.
    static CString pendingFileOf(const CString& target);

    // ---- for the writers (CZynAtomicFile) ----------------------------------------------
    // The path the write to target goes to (plain; a symbolic link at target's own name
    // written through, its text read in the folder held); empty, the path refused and the run
    // failed when it lies outside the roots.
    std::string admit(const std::string& target);
    // Begins writing the bytes of the finished file fd (a writer's, about to adopt it) out to
    // the disk without waiting for them, beside the writer's own work: a helper of the run takes
    // a second handle of fd and starts the writing out, so that commit() finds the bytes mostly
    // written when it waits for them. The caller keeps fd.
    void beginWriteOut(int fd);
    enum class Adoption { Taken, TargetExists, Failed };
    // Takes over the finished temporary file for target (from admit). replace
    // false: TargetExists, and nothing taken, when a file is at the target or pending there.
    // written: the temporary file holds bytes its writer wrote, whose writing out it has only
    // begun: commit() waits for them with the run's other files, in one step before any file
    // is put in place; false for a second name of a file that was there.
    Adoption adopt(const std::string& target, const std::string& temp, bool replace, bool written);

private:
    struct Entry {
        std::string target;
        std::string temp;       // the pending content; empty for a removal
        std::string renameFrom; // or the file renamed to target as the run lands
        bool written = false;   // temp holds bytes the run wrote: flushed before the landing
        bool remove = false;
        bool existed = false;   // as first met
        off_t size = 0;
        timespec modified{};
        timespec changedAt{};   // the change time as first met
        dev_t device = 0;
        ino_t inode = 0;
        mode_t kind = 0;        // what it was (S_IFMT bits: a regular file, a link...)
        bool noReplace = false; // must not replace a file that appears meanwhile
        std::string keep;       // the replaced file's second name while the commit runs
        bool keptByRename = false;  // keep is the file itself, renamed (no second link allowed)
        bool hasDigest = false; // digest of the bytes as first met (a recent modification time)
        std::uint64_t digest = 0;
        ZynTempMark tempMark, keepMark;  // remove temp and keep on a signal
        bool landed = false;
        // The file the run put at the target (notePlacing), as it put it.
        bool placed = false;
        dev_t placedDevice = 0;
        ino_t placedInode = 0;
        off_t placedSize = 0;
        timespec placedModified{};
    };

    Entry* find(const std::string& target);
    const Entry* find(const std::string& target) const;
    // met: the status of the file as the caller opened it (fd), instead of the name's.
    Entry& meet(const std::string& target, const struct stat* met = nullptr, int fd = -1);
    // admit() for a name that is itself changed (a link removed or made): its folder is
    // resolved, the name itself is not followed.
    std::string admitName(const std::string& path);
    // The folders the steps are taken in, opened as commit() meets them.
    ZynHeldFolders& held() const;
    // Whether a folder was found swapped (swappedFolder() then names it).
    bool noteSwapped();
    // Whether the file at target, reached through the folders held, is as the run met it.
    bool unchanged(const Entry& e);
    // Whether st (the status of name in folder) is the file of e as first met; its change
    // time compared too when compareChange.
    bool sameAsMet(const Entry& e, int folder, const std::string& name, const struct stat& st, bool compareChange) const;
    // Whether the file a step took aside (name in folder) is the file as first met; its change
    // time moved by the step itself.
    bool keptAsMet(const Entry& e, int folder, const std::string& name) const;
    // Keeps the file at target (name in folder) under a second name while the run lands,
    // so that it can be put back; byRename, or where no second name may be made: the file
    // itself steps aside.
    bool keepAside(Entry& e, int folder, const std::string& name, bool byRename);
    // The kept file back at its name: over the run's own new file, else only where nothing is,
    // and beside it (keepBeside) when a file was written there meanwhile.
    bool putBackKept(Entry& e, int folder, const std::string& name);
    // The kept file of e under a free name of its own beside name (noted in keptApart_).
    bool keepBeside(const Entry& e, int folder, const std::string& name);
    // Notes the file the run is about to put at e's name (temp in folder), to know it again.
    void notePlacing(Entry& e, int folder, const std::string& temp);
    // Whether the file at name in folder is the run's own, as the run put it there.
    bool ownAt(const Entry& e, int folder, const std::string& name) const;
    // Takes away the temporary file pending for e (a write or link made over again).
    void dropPending(const Entry& e);
    // Counts the file of e among those the run gave a second name (their change time moved).
    void markLinkedByRun(const Entry& e);
    // Whether every folder watched holds the names it held (landed: with the run's own
    // steps); else changed_ names the folder.
    bool foldersUnchanged(bool landed);
    // The bytes of every file the run wrote on the disk, waited for one file after another
    // (their writing out was begun as each was written): false, errno set, when one failed.
    bool flushWritten();
    // The names of every folder whose names the landing changed (and of each folder holding a
    // folder made for the run) on the disk; false, errno set, when one failed.
    bool flushFolders();
    bool land(Entry& e);
    void restore();
    void dropTemps();
    bool insideRoots(const std::string& plain) const;
    // The plain path of a name (zynPlainPath), empty for none ("/", a name ending in "." or
    // ".."): what the run keys a file by.
    static std::string keyOf(const std::string& native);
    // The key a write to native goes to: a symbolic link at its name is written through (its
    // text read in the folder held for it, and put to the folder lexically), a few links deep.
    std::string writeKeyOf(const std::string& native) const;
    // The names in the folder at the plain path folder, listed from the folder the run holds
    // (never through a link). 0 or the system's error number.
    int namesIn(const std::string& folder, std::vector<std::string>& names) const;

    std::vector<std::string> roots_;  // where the run may write
    std::vector<ZynRootedFolder> rooted_;  // every root, opened once
    std::vector<Entry> entries_;  // in the order met, which is the order they land in
    // Where each target's entry is in entries_, found by the entry's own target (no second
    // copy of it): a run meets every file it handles, so a lookup must not cost the number of
    // files met before it.
    struct TargetHash {
        using is_transparent = void;
        const std::vector<Entry>* entries;
        std::size_t operator()(std::string_view target) const { return std::hash<std::string_view>()(target); }
        std::size_t operator()(std::size_t at) const { return (*this)(std::string_view((*entries)[at].target)); }
    };
    struct TargetEqual {
        using is_transparent = void;
        const std::vector<Entry>* entries;
        std::string_view of(std::size_t at) const { return (*entries)[at].target; }
        static std::string_view of(std::string_view target) { return target; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const { return of(a) == of(b); }
    };
    std::unordered_set<std::size_t, TargetHash, TargetEqual> entryAt_{0, TargetHash{&entries_}, TargetEqual{&entries_}};
    std::vector<std::pair<std::string, ZynTempMark>> folders_;  // made for the run
    std::vector<CString> created_, replaced_, removed_, refused_;
    std::vector<std::pair<std::size_t, CString>> reasons_;  // index into refused_, why
    std::vector<std::pair<CString, CString>> notKept_;
    std::vector<KeptApart> keptApart_;
    // Watched folders: the plain path and its names as first listed.
    std::vector<std::pair<std::string, std::vector<std::string>>> folderNames_;
    // Each file the run gave a second name, by device and inode.
    struct FileIdHash {
        std::size_t operator()(const std::pair<dev_t, ino_t>& id) const {
            return std::hash<std::uint64_t>()(std::uint64_t(id.second) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(id.first));
        }
    };
    std::unordered_set<std::pair<dev_t, ino_t>, FileIdHash> linkedByRun_;
    std::unordered_set<std::string> foldersWatched_;
    mutable std::unique_ptr<ZynHeldFolders> held_;
    class WriteOut;  // the helper of beginWriteOut
    std::unique_ptr<WriteOut> writeOut_;
    CString changed_, failedAt_, swapped_;
    bool failed_ = false;
    bool committed_ = false;
    int error_ = 0;
};

// Makes a run current for the thread while it lives; the run current before comes back.
class ZynFileRunScope {
public:
    explicit ZynFileRunScope(ZynFileRun& run);
    ~ZynFileRunScope();
    ZynFileRunScope(const ZynFileRunScope&) = delete;
    ZynFileRunScope& operator=(const ZynFileRunScope&) = delete;

private:
    ZynFileRun* previous_;
};
