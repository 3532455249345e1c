// The journal of a long write run (a site moved or copied): a hidden file in the folder the
// run works on (a copy's destination), naming every temporary file the run makes before it
// makes it, every folder it made (with its device and inode), and each step of putting the
// files in place before the step is taken. A run that ends in any way a program can see
// (done, failed, or a signal it handles) takes its files away and then its journal. One
// killed outright (SIGKILL, a power cut, the OOM killer) leaves them: the next run on that
// folder, or on a folder above it, reads the journal and clears what it names.
//
// A journal is a list of paths to remove and rename, so the next run believes it only when
// this user's own run on this very folder wrote it: a regular file (no link) of the user
// running, writable by no one else, recording the device and inode of the folder it lies in,
// and naming only paths inside that folder, reached without following a symbolic link, of
// the run's own names (".tmp-", ".carry-", ".old-" and six letters, or a step's own target).
// Any other journal is left alone, never followed and never deleted, and named.
//
// A run killed before it began to put its files in place left the site as it was: its
// temporary files and the empty folders it made go (a folder only when it is still the one
// made, by device and inode). One killed while it put them in place is undone whole: every
// file it put in place is taken away again and every file it replaced or removed is put
// back from its second name. One killed after every file was in place is finished: the
// second names of the replaced files go, and the folders it emptied.
#pragma once

#include "platform/files/FolderHandle.h"

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

class ZynRunJournal {
public:
    // Starts a journal in folder (the process's current journal from now on; a folder that is
    // a symbolic link gets none). When it cannot be made, the run goes on without one:
    // started() is false.
    explicit ZynRunJournal(const std::string& folder);
    // The same in the folder open as fd (known by folder): the journal is made in that very
    // folder (a handle of its own is kept).
    ZynRunJournal(const std::string& folder, int fd);
    // The run ended: the journal goes (a signal's clean-up takes it away as well).
    ~ZynRunJournal();
    ZynRunJournal(const ZynRunJournal&) = delete;
    ZynRunJournal& operator=(const ZynRunJournal&) = delete;

    bool started() const { return fd_ >= 0; }

    // Names, in the current journal if there is one, a temporary file about to be made at
    // path for target (platform/files' writers call it).
    static void noteFile(const std::string& path, const std::string& target);
    // A folder just made for the run (its device and inode are read now).
    static void noteFolder(const std::string& path);
    // A folder the run empties and takes away once every file is in place.
    static void noteFolderToGo(const std::string& path);
    // The steps of putting the files in place (platform/files' write run calls them): the
    // landing begins; one step is about to be taken; every step was taken.
    enum class Step : char { Replace = 'W', Create = 'N', Rename = 'R', Remove = 'X' };
    static void noteLanding();
    // other: the temporary file put at target (Replace, Create) or the name renamed to it.
    static void noteStep(Step step, const std::string& target, const std::string& other = std::string());
    static void noteLanded();

    // What clearLeftovers did with one journal or one name.
    struct Cleared {
        enum What {
            RemovedFile,    // path: a temporary file taken away
            RemovedFolder,  // path: an empty folder the killed run made
            PutBack,        // path: a second name renamed back to target
            Undone,         // path: the journal; count steps of a cut landing undone
            Finished,       // path: the journal; count steps of a landing that was done
            LeftAlone,      // path: a journal not believed; target: why, in words
            Stuck,          // path: a name the clearing could not put right; target: why
        } what;
        std::string path;
        std::string target;
        std::size_t count = 0;
    };
    // Clears what the journals of killed runs in folder name and left (not those of its
    // subfolders), and the journals believed. Call it holding the folder's run lock, so that
    // no run of it is alive. listError (when given) gets 0 when the folder was listed to its
    // end, else the system's error number: a journal the listing did not reach, and what it
    // names, may still be there.
    // within: the folder (a site's) that folder lies in, opened once: folder is opened from it
    // one name at a time following no link, so that a folder swapped for a link has nothing
    // read or cleared where the link leads (it is left alone: "its folder cannot be opened").
    static std::vector<Cleared> clearLeftovers(const std::string& folder, int* listError = nullptr,
                                               const ZynRootedFolder* within = nullptr);

    // Whether name is a journal's ("." + "zyn-run-" and six letters).
    static bool isJournalName(const std::string& name);

    // What the journal `name` in `folder` says, read without acting on it: a copy of the site
    // takes none of what a killed run left, and a run leaves where it is what a journal it
    // does not believe names. A journal not believed (whyNot says why) tells only the run's
    // own names it holds (files) and whether its run had begun or ended a landing, never a
    // step to take; one whose text cannot be read at all (a link, another user's private
    // file) tells nothing (unread).
    struct Contents {
        std::string whyNot;  // empty: this user's run on that folder wrote it
        bool unread = false;
        struct Made {
            std::string path, target;  // a temporary file or a kept old name, and its file
        };
        std::vector<Made> files;
        struct Step {
            char kind;  // Step's letters: W, N, R, X
            std::string target, other;
        };
        std::vector<Step> steps;
        std::vector<std::string> folders, foldersToGo;  // made; emptied, to go once landed
        bool landing = false, landed = false;
    };
    static Contents contentsOf(const std::string& folder, const std::string& name,
                               const ZynRootedFolder* within = nullptr);
    // Whether name is one a run makes for its own files (".tmp-", ".carry-", ".old-" and six
    // letters).
    static bool isRunMadeName(const std::string& name);

private:
    void note(const std::string& line);
    bool lookAt(const std::string& path, struct stat& st) const;
    static void noteLine(char kind, const std::vector<std::string>& fields);

    ZynFd folder_;  // the folder it lies in, held
    int fd_ = -1;
    std::string path_;
};
