// The program under test as another user starts it: a copy in a folder made for the test
// program's run, since the build (or the prefix it was installed to) may lie in a folder
// only its owner reaches, a clone in root's home or in a mktemp -d folder.
#include "cli_fixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace cli_test {

namespace {

// Where the copy stands, taken away when the test program ends.
struct CopiedProgram {
    fs::path folder;
    ~CopiedProgram() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
};

// Each file of `files` into the folder `to`; false at the first that is not copied.
bool copyInto(const std::vector<fs::path>& files, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const fs::path& file : files)
        if (!fs::copy_file(file, to / file.filename(), fs::copy_options::overwrite_existing, ec)) return false;
    return !ec;
}

// Everything in the tree readable (and the folders and the program searchable) by everyone.
bool openToAll(const fs::path& tree) {
    std::error_code ec;
    if (::chmod(tree.c_str(), 0755) != 0) return false;
    for (fs::recursive_directory_iterator it(tree, ec), end; !ec && it != end; it.increment(ec))
        if (::chmod(it->path().c_str(), 0755) != 0) return false;
    return !ec;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    return files;
}

// The copy laid out as the install lays out the program: its modules and resource file where
// the program looks for them from its own folder. Empty when it could not be made.
std::string makeCopy(CopiedProgram& copied) {
    const fs::path program = zyneditProgram();
    std::string made = (fs::temp_directory_path() / "zynedit_program_XXXXXX").string();
    if (!::mkdtemp(made.data())) return {};
    copied.folder = made;
    const fs::path bin = copied.folder / "bin";
    std::vector<fs::path> modules;
    fs::path resources;
    if (program == fs::path(ZYN_ZYNEDIT_PATH)) {
        // The build's program: its modules are where the build made them.
        const std::string list = ZYN_ZYNEDIT_MODULES;
        for (std::size_t from = 0, to; from < list.size(); from = to + 1) {
            to = list.find(':', from);
            if (to == std::string::npos) to = list.size();
            if (to > from) modules.push_back(list.substr(from, to - from));
        }
        resources = fs::path(ZYN_SOURCE_DIR) / "resources/zynedit.xml";
    } else {
        // An installed program: its modules and resource file beside it, as installed.
        modules = filesIn(program.parent_path() / ZYN_MODULES_FROM_BIN);
        resources = program.parent_path() / ZYN_RESOURCE_FROM_BIN;
    }
    const fs::path resourceCopy = (bin / ZYN_RESOURCE_FROM_BIN).lexically_normal();
    std::error_code ec;
    if (!copyInto({program}, bin) || !copyInto(modules, (bin / ZYN_MODULES_FROM_BIN).lexically_normal()))
        return {};
    if (fs::is_regular_file(resources, ec)) {
        // With the pictures it names, which lie beside it.
        fs::create_directories(resourceCopy.parent_path(), ec);
        fs::copy(resources.parent_path(), resourceCopy.parent_path(), fs::copy_options::recursive, ec);
        if (ec) return {};
        if (resources.filename() != resourceCopy.filename())
            fs::rename(resourceCopy.parent_path() / resources.filename(), resourceCopy, ec);
        if (ec) return {};
    }
    if (!openToAll(copied.folder)) return {};
    return (bin / program.filename()).string();
}

}  // namespace

std::string zyneditProgramForOtherUsers() {
    static CopiedProgram copied;
    static const std::string program = makeCopy(copied);
    return program.empty() ? zyneditProgram() : program;
}

std::string preloadForOtherUsers(const std::string& library) {
    static CopiedProgram copied;
    if (copied.folder.empty()) {
        std::string made = (fs::temp_directory_path() / "zynedit_preload_XXXXXX").string();
        if (!::mkdtemp(made.data())) return library;
        copied.folder = made;
    }
    const fs::path copy = copied.folder / fs::path(library).filename();
    std::error_code ec;
    if (!fs::exists(copy, ec) && (!copyInto({library}, copied.folder) || !openToAll(copied.folder))) return library;
    return copy.string();
}

}  // namespace cli_test
