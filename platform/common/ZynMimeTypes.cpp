// CZynMimeUtility: the media type of a file extension, from the system's media-types table.
#include "platform/common/ZynMimeUtility.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr const char* kSystemTable = "/etc/mime.types";

using ExtensionTable = std::map<std::string, std::string>;

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return text;
}

ExtensionTable readTable(const char* path) {
    ExtensionTable table;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string type;
        if (!(words >> type)) continue;
        std::string extension;
        while (words >> extension) table.emplace(lowerAscii(extension), type);
    }
    return table;
}

CString lookUp(const ExtensionTable& table, const CString& extension) {
    std::string key = lowerAscii(extension.toUtf8());
    if (!key.empty() && key.front() == '.') key.erase(0, 1);
    if (key.empty()) return CString();
    auto it = table.find(key);
    return it == table.end() ? CString() : CString::fromUtf8(it->second.c_str());
}

}  // namespace

CString CZynMimeUtility::getMimeTypeOfExtension(const CString& extension) {
    // The system table is read once per process; it does not change while we run.
    static const ExtensionTable table = readTable(kSystemTable);
    return lookUp(table, extension);
}

CString CZynMimeUtility::getMimeTypeOfExtension(const CString& extension, const char* tablePath) {
    if (!tablePath) return CString();
    return lookUp(readTable(tablePath), extension);
}
