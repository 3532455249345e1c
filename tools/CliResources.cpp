/*
 * Picks the resource file from the environment or the program's folder, then either loads it now
 * or leaves the library a lookup to run later. Both paths get the name from resourceFileFor, where
 * an empty string means no file.
 */
#include "tools/CliResources.h"

#include "platform/windows/CString.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>


namespace zynedit {

namespace {


bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares the folders themselves, so two spellings of one folder match; an error, such as a
    // missing folder, counts as not the same.
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

}  // namespace

std::string resourceFileFor(const std::string& folder, const char* environment) {
    // A named file is returned without checking that it exists, so a wrong name fails in loadFile
    // and gets reported.
    if (environment && *environment) return std::string(environment) == ":none:" ? std::string() : environment;
    std::error_code ec;
    if (!folder.empty()) {
        const std::filesystem::path installed = std::filesystem::path(folder) / ZYN_RESOURCE_FROM_BIN;
        if (std::filesystem::is_regular_file(installed, ec)) return installed.lexically_normal().string();
    }
    if (sameFolder(folder, ZYN_BUILD_PROGRAM_DIR) && std::filesystem::is_regular_file(ZYN_TREE_RESOURCE_FILE, ec))
        return ZYN_TREE_RESOURCE_FILE;
    return {};
}

bool loadResourceFile(std::string& problem, const std::function<void()>& ownTexts) {
    problem.clear();
    const char* named = std::getenv("ZYNEDIT_RESOURCE_FILE");
    if (!named || !*named) {
        // Looked for (the program's folder, the installed file, the tree's own), read and
        // decoded only when the library first asks for a resource: most runs never do.
        ZynResources::findFileWhenFirstAsked(
            [] { return CString::fromUtf8(resourceFileFor(ZynPlatform::programFolder(), nullptr)); }, ownTexts);
        return true;
    }
    // The folder can be empty here because a non-empty name returns before it is used.
    const std::string file = resourceFileFor(std::string(), named);
    if (file.empty()) {
        ZynResources::findFileWhenFirstAsked([] { return CString(); }, ownTexts);
        return true;
    }
    CString error;
    const bool loaded = ZynResources::loadFile(CString::fromUtf8(file), &error);
    // Runs even when the load failed.
    ownTexts();
    if (!loaded) problem = file + ": " + error.toUtf8();
    return loaded;
}

}  // namespace zynedit
