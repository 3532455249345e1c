#include "platform/files/RunJournal.h"

#include "platform/files/FolderListing.h"
#include "platform/files/TempRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

ZynRunJournal* current = nullptr;
// The mark that takes the current journal away on a signal.
ZynTempMark journalMark;

constexpr const char kJournalTag[] = "zyn-run";

// "." + tag + "-" and six letters or digits, as zynMakeBeside names what it makes.
bool isMadeName(const std::string& name, const std::string& tag) {
    const std::string head = "." + tag + "-";
    if (name.size() != head.size() + 6 || name.compare(0, head.size(), head) != 0) return false;
    return std::all_of(name.begin() + long(head.size()), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A path on one line of the journal: a path may hold any byte but NUL.
std::string escaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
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

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool ZynRunJournal::isJournalName(const std::string& name) { return isMadeName(name, kJournalTag); }

ZynRunJournal::ZynRunJournal(const std::string& folder) {
    ZynTempMark mark;
    path_ = zynMakeBeside(folder + "/journal", kJournalTag, [this](const std::string& path) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        return fd_ < 0 ? errno : 0;
    }, mark);
    if (fd_ < 0) return;
    journalMark = std::move(mark);
    current = this;
}

ZynRunJournal::~ZynRunJournal() {
    if (current == this) current = nullptr;
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(path_.c_str());
    journalMark.forget();
}

void ZynRunJournal::note(char kind, const std::string& path, const std::string& target) {
    std::string line(1, kind);
    line += '\t' + escaped(path);
    if (!target.empty()) line += '\t' + escaped(target);
    line += '\n';
    // One write with O_APPEND: a line is whole or missing, never cut in two by a kill.
    while (::write(fd_, line.data(), line.size()) < 0 && errno == EINTR) {
    }
}

void ZynRunJournal::noteFile(const std::string& path, const std::string& target) {
    if (current) current->note('F', path, target);
}

void ZynRunJournal::noteFolder(const std::string& path) {
    if (current) current->note('D', path, std::string());
}

std::vector<ZynRunJournal::Cleared> ZynRunJournal::clearLeftovers(const std::string& folder, int* listError) {
    std::vector<Cleared> cleared;
    std::vector<std::string> journals;
    // (Names come sorted; the journals read before a failure are still cleared.)
    const int error = zynFolderNames(folder, journals);
    if (listError) *listError = error;
    std::erase_if(journals, [](const std::string& name) { return !isJournalName(name); });
    for (std::string& journal : journals) journal = folder + "/" + journal;
    for (const std::string& journal : journals) {
        std::ifstream in(journal, std::ios::binary);
        std::vector<std::string> folders;
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string kind, path, target;
            std::getline(fields, kind, '\t');
            std::getline(fields, path, '\t');
            std::getline(fields, target, '\t');
            path = unescaped(path);
            target = unescaped(target);
            if (kind == "D") {
                folders.push_back(path);
                continue;
            }
            const std::string name = nameOf(path);
            if (kind != "F" || !exists(path)) continue;
            if (isMadeName(name, "old")) {
                // The second name of a file the run was replacing: put back where nothing is.
                if (!target.empty() && !exists(target) && ::rename(path.c_str(), target.c_str()) == 0) {
                    cleared.push_back({Cleared::PutBack, path, target});
                    continue;
                }
            } else if (!isMadeName(name, "tmp") && !isMadeName(name, "carry")) {
                continue;
            }
            if (::unlink(path.c_str()) == 0) cleared.push_back({Cleared::RemovedFile, path, {}});
        }
        // Innermost first; a folder that holds anything stays.
        std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) { return a > b; });
        for (const std::string& made : folders)
            if (::rmdir(made.c_str()) == 0) cleared.push_back({Cleared::RemovedFolder, made, {}});
        ::unlink(journal.c_str());
    }
    return cleared;
}
