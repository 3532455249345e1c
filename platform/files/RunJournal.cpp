#include "platform/files/RunJournal.h"

#include "platform/files/FileError.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/FolderListing.h"
#include "platform/files/TempRegistry.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

ZynRunJournal* current = nullptr;
// The mark that takes the current journal away on a signal.
ZynTempMark journalMark;

constexpr const char kJournalTag[] = "zyn-run";
// A journal longer than this is no run's (a line a file, a few hundred bytes each).
constexpr off_t kLargestJournal = off_t(256) << 20;

// "." + tag + "-" and six letters or digits, as zynMakeBeside names what it makes.
bool isMadeName(const std::string& name, const std::string& tag) {
    const std::string head = "." + tag + "-";
    if (name.size() != head.size() + 6 || name.compare(0, head.size(), head) != 0) return false;
    return std::all_of(name.begin() + long(head.size()), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

bool isTemporaryName(const std::string& name) { return isMadeName(name, "tmp") || isMadeName(name, "carry"); }

// A path on one line of the journal: a path may hold any byte but NUL. Appends path to out
// with its backslashes, line ends and tabs escaped; a path holding none (most) is appended
// whole.
void appendEscaped(std::string& out, const std::string& path) {
    std::size_t from = 0;
    for (std::size_t at = 0; at < path.size(); ++at) {
        const char c = path[at];
        if (c != '\\' && c != '\n' && c != '\t') continue;
        out.append(path, from, at - from);
        out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : "\\t";
        from = at + 1;
    }
    out.append(path, from, std::string::npos);
}

std::string escaped(const std::string& path) {
    std::string out;
    appendEscaped(out, path);
    return out;
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

std::string identityOf(const struct stat& st) {
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + "\t" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A number of the journal; false unless the whole field is one.
bool numberOf(const std::string& text, unsigned long long& value) {
    if (text.empty() || text.size() > 20 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}

// What a killed run's journal says.
struct Journal {
    struct Made {
        std::string path, target;
    };
    struct Folder {
        std::string path;
        unsigned long long device = 0, inode = 0;
    };
    struct Step {
        char kind;
        std::string target, other;
    };
    unsigned long long device = 0, inode = 0;
    std::vector<Made> files;
    std::vector<Folder> folders, foldersToGo;
    std::vector<Step> steps;
    bool landing = false, landed = false;
};

// The folder a journal lies in, open: every path of the journal is reached from it, one
// folder at a time, never through a symbolic link.
using Root = ZynRootedFolder;
using Fd = ZynFd;

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(unescaped(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Reads the journal named `name` in the root and answers why it is not believed, or empty.
std::string read(const Root& root, const std::string& name, Journal& journal) {
    const Fd fd(::openat(root.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ELOOP ? std::string("it is a symbolic link") : "it cannot be read (" + zynFileErrorText(errno) + ")";
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return "it cannot be read (" + zynFileErrorText(errno) + ")";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (st.st_uid != ::geteuid()) return "it belongs to another user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "other users may write it";
    if (st.st_size > kLargestJournal) return "it is larger than any run's";
    std::string text(std::size_t(st.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "it cannot be read (" + zynFileErrorText(errno) + ")";
        if (n == 0) break;
        got += std::size_t(n);
    }
    text.resize(got);
    // Only whole lines: each was written by one write, and a kill cuts none but the last.
    const std::size_t end = text.rfind('\n');
    text.resize(end == std::string::npos ? 0 : end + 1);

    const std::string strange = "it holds a line no run writes";
    bool first = true;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lineEnd = text.find('\n', start);
        const std::vector<std::string> fields = fieldsOf(text.substr(start, lineEnd - start));
        start = lineEnd + 1;
        const std::string& kind = fields[0];
        if (first) {
            // The folder the run worked on, by device and inode: a journal copied into
            // another folder, or made for another, names what is not there.
            if (kind != "R" || fields.size() != 3 || !numberOf(fields[1], journal.device) ||
                !numberOf(fields[2], journal.inode))
                return strange;
            if (journal.device != static_cast<unsigned long long>(root.status().st_dev) ||
                journal.inode != static_cast<unsigned long long>(root.status().st_ino))
                return "it was made by a run on another folder";
            first = false;
            continue;
        }
        std::vector<std::string> paths;
        if (kind == "F" && fields.size() == 3) {
            const std::string& path = fields[1];
            const std::string& target = fields[2];
            const std::string made = zynNameOfPath(path);
            if (!isTemporaryName(made) && !isMadeName(made, "old"))
                return "it names '" + path + "', which is not a name a run makes";
            if (zynFolderOfPath(path) != zynFolderOfPath(target)) return strange;
            journal.files.push_back({path, target});
            paths = {path, target};
        } else if ((kind == "D" || kind == "E") && fields.size() == 4) {
            Journal::Folder folder{fields[1]};
            if (!numberOf(fields[2], folder.device) || !numberOf(fields[3], folder.inode)) return strange;
            (kind == "D" ? journal.folders : journal.foldersToGo).push_back(folder);
            paths = {folder.path};
        } else if (kind == "L" && fields.size() == 1) {
            journal.landing = true;
        } else if (kind == "C" && fields.size() == 1) {
            journal.landed = true;
        } else if ((kind == "W" || kind == "N") && fields.size() == 3) {
            // The temporary file lies beside its target, and is one the run made.
            if (!isTemporaryName(zynNameOfPath(fields[2])) || zynFolderOfPath(fields[2]) != zynFolderOfPath(fields[1]))
                return "it names '" + fields[2] + "', which is not a name a run makes";
            journal.steps.push_back({kind[0], fields[1], fields[2]});
            paths = {fields[1], fields[2]};
        } else if (kind == "R" && fields.size() == 3) {
            journal.steps.push_back({'R', fields[1], fields[2]});
            paths = {fields[1], fields[2]};
        } else if (kind == "X" && fields.size() == 2) {
            journal.steps.push_back({'X', fields[1], {}});
            paths = {fields[1]};
        } else {
            return strange;
        }
        for (const std::string& path : paths) {
            const std::string why = root.whyNot(path);
            if (!why.empty()) return why;
        }
    }
    if (first) return strange;
    return {};
}

using Cleared = ZynRunJournal::Cleared;

// Clears what a believed journal names. Answers false when something could not be put right
// (said in `cleared`): the journal then stays for the next run.
bool clear(const Root& root, const Journal& journal, std::vector<Cleared>& cleared) {
    bool whole = true;
    const auto stuck = [&](const std::string& path, int error) {
        cleared.push_back({Cleared::Stuck, path, zynFileErrorText(error)});
        whole = false;
    };
    // Said one name at a time only for a run that put nothing in place; a landing is said in
    // one line.
    const bool each = !journal.landing;
    // The second name kept for a file at target (the last one made).
    const auto keepOf = [&journal](const std::string& target) -> const std::string* {
        for (auto it = journal.files.rbegin(); it != journal.files.rend(); ++it)
            if (it->target == target && isMadeName(zynNameOfPath(it->path), "old")) return &it->path;
        return nullptr;
    };

    if (journal.landing && !journal.landed) {
        // Cut while the files were put in place: each step undone, the last first.
        for (auto it = journal.steps.rbegin(); it != journal.steps.rend(); ++it) {
            const Journal::Step& step = *it;
            struct stat target {}, other {};
            const bool targetThere = root.stat(step.target, target);
            if (step.kind == 'W' || step.kind == 'X') {
                const std::string* keep = keepOf(step.target);
                struct stat kept {};
                if (!keep || !root.stat(*keep, kept)) continue;  // the step had not begun
                if (targetThere && sameFile(target, kept)) {
                    if (const int error = root.remove(*keep)) stuck(*keep, error);
                } else if (const int error = root.rename(*keep, step.target, false)) {
                    stuck(step.target, error);
                }
            } else if (step.kind == 'N') {
                const bool tempThere = root.stat(step.other, other);
                // The temporary file gone, the file at target is the one put there; still
                // there, the target is the run's only when it is the same file (a second name
                // made where renaming without replacing is not had).
                if (targetThere && (!tempThere || sameFile(target, other)))
                    if (const int error = root.remove(step.target)) stuck(step.target, error);
            } else if (step.kind == 'R') {
                if (targetThere && !root.exists(step.other))
                    if (const int error = root.rename(step.target, step.other, true)) stuck(step.target, error);
            }
        }
    }
    for (const Journal::Made& made : journal.files) {
        struct stat st {};
        if (!root.stat(made.path, st)) continue;
        if (isTemporaryName(zynNameOfPath(made.path)) || journal.landed) {
            if (const int error = root.remove(made.path)) stuck(made.path, error);
            else if (each) cleared.push_back({Cleared::RemovedFile, made.path, {}});
            continue;
        }
        // A second name the undone steps did not need: put back where no file is, since it
        // may be a file's only name; the same file as the one there is only a second name.
        struct stat target {};
        if (!root.stat(made.target, target)) {
            if (const int error = root.rename(made.path, made.target, true)) stuck(made.path, error);
            else if (each) cleared.push_back({Cleared::PutBack, made.path, made.target});
        } else if (sameFile(st, target)) {
            if (const int error = root.remove(made.path)) stuck(made.path, error);
        }
    }
    // The folders made (a landing undone, or none begun), or the folders a finished landing
    // emptied: innermost first, each only when it is still the folder the run met, and empty.
    std::vector<Journal::Folder> folders = journal.landed ? journal.foldersToGo : journal.folders;
    std::sort(folders.begin(), folders.end(), [](const Journal::Folder& a, const Journal::Folder& b) { return a.path > b.path; });
    for (const Journal::Folder& folder : folders) {
        struct stat st {};
        if (!root.stat(folder.path, st) || !S_ISDIR(st.st_mode) ||
            static_cast<unsigned long long>(st.st_dev) != folder.device ||
            static_cast<unsigned long long>(st.st_ino) != folder.inode)
            continue;
        if (root.remove(folder.path, true) == 0 && each) cleared.push_back({Cleared::RemovedFolder, folder.path, {}});
    }
    return whole;
}

}  // namespace

bool ZynRunJournal::isJournalName(const std::string& name) { return isMadeName(name, kJournalTag); }

ZynRunJournal::ZynRunJournal(const std::string& folder)
    : ZynRunJournal(folder, ZynFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)).get()) {}

ZynRunJournal::ZynRunJournal(const std::string& folder, int fd)
    : folder_(fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1) {
    // The folder is held from here on: the journal is made and taken away in it, wherever it
    // is by then, so that a folder renamed away and replaced by a link meanwhile keeps no
    // journal behind and has none made where the link leads.
    struct stat st {};
    if (folder_.get() < 0 || ::fstat(folder_.get(), &st) != 0) return;
    ZynTempMark mark;
    path_ = zynMakeBeside(folder + "/journal", kJournalTag, [this](const std::string& path) {
        fd_ = ::openat(folder_.get(), zynNameOfPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW,
                       0600);
        return fd_ < 0 ? errno : 0;
    }, mark);
    if (fd_ < 0) return;
    journalMark = std::move(mark);
    current = this;
    // First the folder it belongs to: a journal found anywhere else is no journal of there.
    note("R\t" + identityOf(st) + "\n");
}

ZynRunJournal::~ZynRunJournal() {
    if (current == this) current = nullptr;
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlinkat(folder_.get(), zynNameOfPath(path_).c_str(), 0);
    journalMark.forget();
}

void ZynRunJournal::note(const std::string& line) {
    // One write with O_APPEND: a line is whole or missing, never cut in two by a kill.
    while (::write(fd_, line.data(), line.size()) < 0 && errno == EINTR) {
    }
}

void ZynRunJournal::noteLine(char kind, const std::vector<std::string>& fields) {
    if (!current) return;
    std::string line(1, kind);
    for (const std::string& field : fields) {
        line += '\t';
        appendEscaped(line, field);
    }
    line += '\n';
    current->note(line);
}

void ZynRunJournal::noteFile(const std::string& path, const std::string& target) { noteLine('F', {path, target}); }

// The folder at path looked at from the journal's own folder, following no link (a path
// outside it as named).
bool ZynRunJournal::lookAt(const std::string& path, struct stat& st) const {
    const Root root(zynFolderOfPath(path_), folder_.get());
    return root.holds(path) ? root.stat(path, st) : ::lstat(path.c_str(), &st) == 0;
}

void ZynRunJournal::noteFolder(const std::string& path) {
    struct stat st {};
    if (current && current->lookAt(path, st)) current->note("D\t" + escaped(path) + "\t" + identityOf(st) + "\n");
}

void ZynRunJournal::noteFolderToGo(const std::string& path) {
    struct stat st {};
    if (current && current->lookAt(path, st)) current->note("E\t" + escaped(path) + "\t" + identityOf(st) + "\n");
}

void ZynRunJournal::noteLanding() { noteLine('L', {}); }

void ZynRunJournal::noteStep(Step step, const std::string& target, const std::string& other) {
    if (step == Step::Remove) noteLine(char(step), {target});
    else noteLine(char(step), {target, other});
}

void ZynRunJournal::noteLanded() { noteLine('C', {}); }

namespace {

// The folder at path opened once: from `within` when given, following no link; else as named.
Root rootAt(const std::string& folder, const ZynRootedFolder* within) {
    if (!within || !within->open()) return Root(folder);
    const ZynFd fd = within->folderAt(folder);
    const int error = errno;
    Root root(folder, fd.get());
    if (!root.open()) errno = error;
    return root;
}

}  // namespace

std::vector<ZynRunJournal::Cleared> ZynRunJournal::clearLeftovers(const std::string& folder, int* listError,
                                                                  const ZynRootedFolder* within) {
    std::vector<Cleared> cleared;
    std::vector<std::string> names;
    const Root root = rootAt(folder, within);
    // (Names come sorted; the journals read before a failure are still cleared.)
    const ZynFd listed(root.open() ? ::openat(root.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
    const int error = listed.get() >= 0 ? zynFolderNamesAt(listed.get(), names) : (errno ? errno : ENOENT);
    if (listError) *listError = error;
    std::erase_if(names, [](const std::string& name) { return !isJournalName(name); });
    if (names.empty()) return cleared;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        if (!root.open()) {
            cleared.push_back({Cleared::LeftAlone, path, "its folder cannot be opened (" + zynFileErrorText(errno) + ")"});
            continue;
        }
        Journal journal;
        const std::string why = read(root, name, journal);
        if (!why.empty()) {
            cleared.push_back({Cleared::LeftAlone, path, why});
            continue;
        }
        if (!clear(root, journal, cleared)) continue;
        if (journal.landing) cleared.push_back({journal.landed ? Cleared::Finished : Cleared::Undone, path, {}, journal.steps.size()});
        ::unlinkat(root.fd(), name.c_str(), 0);
    }
    return cleared;
}

bool ZynRunJournal::isRunMadeName(const std::string& name) { return isTemporaryName(name) || isMadeName(name, "old"); }

ZynRunJournal::Contents ZynRunJournal::contentsOf(const std::string& folder, const std::string& name,
                                                  const ZynRootedFolder* within) {
    Contents contents;
    const Root root = rootAt(folder, within);
    Journal journal;
    contents.whyNot = root.open() ? read(root, name, journal)
                                  : "its folder cannot be opened (" + zynFileErrorText(errno) + ")";
    if (contents.whyNot.empty()) {
        for (const Journal::Made& made : journal.files) contents.files.push_back({made.path, made.target});
        for (const Journal::Step& step : journal.steps) contents.steps.push_back({step.kind, step.target, step.other});
        for (const Journal::Folder& made : journal.folders) contents.folders.push_back(made.path);
        for (const Journal::Folder& emptied : journal.foldersToGo) contents.foldersToGo.push_back(emptied.path);
        contents.landing = journal.landing;
        contents.landed = journal.landed;
        return contents;
    }
    // Not believed: only the run's own names it holds are told, to be left where they are.
    // In the folder held: a folder swapped for a link has nothing read where it leads.
    const Fd fd(root.open() ? ::openat(root.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1);
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestJournal) {
        contents.unread = true;
        return contents;
    }
    std::string text(std::size_t(st.st_size), '\0');
    std::size_t got = 0;
    for (ssize_t n; got < text.size() && ((n = ::read(fd.get(), text.data() + got, text.size() - got)) > 0 ||
                                          (n < 0 && errno == EINTR));)
        if (n > 0) got += std::size_t(n);
    text.resize(got);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::vector<std::string> fields = fieldsOf(text.substr(start, end - start));
        start = end + 1;
        const std::string& kind = fields[0];
        if (fields.size() == 1) {
            contents.landing = contents.landing || kind == "L";
            contents.landed = contents.landed || kind == "C";
        }
        if (fields.size() != 3) continue;
        // A file line names the made file, then its target; a step its target, then the made file.
        if (kind == "F" && isRunMadeName(zynNameOfPath(fields[1]))) contents.files.push_back({fields[1], fields[2]});
        else if ((kind == "W" || kind == "N") && isRunMadeName(zynNameOfPath(fields[2])))
            contents.files.push_back({fields[2], fields[1]});
    }
    return contents;
}
