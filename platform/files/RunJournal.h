// The journal of a long write run (a site moved or copied): a hidden file in the folder the
// run works on, naming every temporary file and folder the run makes before it makes it. A
// run that ends in any way a program can see (done, failed, or a signal it handles) takes its
// files away and then its journal. One killed outright (SIGKILL, a power cut) leaves them:
// the next run on that folder reads the journal, and takes away what it names and finds,
// which only that run can have made: a temporary name (".tmp-", ".carry-", ".old-" and six
// letters) the journal names, and a folder it names once nothing is in it any more. A second
// name kept for a replaced file (".old-") is put back where its file was when nothing is
// there, so that the file is never lost.
#pragma once

#include <string>
#include <vector>

class ZynRunJournal {
public:
    // Starts a journal in folder (the process's current journal from now on). When it cannot
    // be made, the run goes on without one: started() is false.
    explicit ZynRunJournal(const std::string& folder);
    // The run ended: the journal goes (a signal's clean-up takes it away as well).
    ~ZynRunJournal();
    ZynRunJournal(const ZynRunJournal&) = delete;
    ZynRunJournal& operator=(const ZynRunJournal&) = delete;

    bool started() const { return fd_ >= 0; }

    // Names, in the current journal if there is one, a temporary file about to be made at
    // path for target (platform/files' writers call it), or a folder about to be made.
    static void noteFile(const std::string& path, const std::string& target);
    static void noteFolder(const std::string& path);

    // What clearLeftovers did with one name.
    struct Cleared {
        enum What { RemovedFile, RemovedFolder, PutBack } what;
        std::string path;    // the name taken away, or the second name put back
        std::string target;  // PutBack: where it was put back
    };
    // Takes away what the journals of killed runs in folder name and left, and the journals.
    // Call it holding the folder's run lock, so that no run of it is alive. listError (when
    // given) gets 0 when the folder was listed to its end, else the system's error number:
    // a journal the listing did not reach, and what it names, may still be there.
    static std::vector<Cleared> clearLeftovers(const std::string& folder, int* listError = nullptr);

    // Whether name is a journal's ("." + "zyn-run-" and six letters).
    static bool isJournalName(const std::string& name);

private:
    void note(char kind, const std::string& path, const std::string& target);

    int fd_ = -1;
    std::string path_;
};
