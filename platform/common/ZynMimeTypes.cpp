// CZynMimeUtility: the media type of a file extension: the library's own table for every
// extension it writes into pages, so that their markup is the same on every machine, and the
// system's media-types table for the others.
#include "platform/common/ZynMimeUtility.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr const char* kSystemTable = "/etc/mime.types";

using ExtensionTable = std::map<std::string, std::string>;

struct OwnType {
    const char* extension;
    const char* type;
};

// The types of the files the library inserts or links: plug-in movies, videos and sounds
// (EMBED, OBJECT), style sheets, scripts, feeds, pages and pictures (LINK, SCRIPT). Where
// the players' own pages name a type (the Flash movie's) that one is used.
constexpr OwnType kOwnTypes[] = {
    {"swf", "application/x-shockwave-flash"}, {"flv", "video/x-flv"},
    {"mp4", "video/mp4"},         {"m4v", "video/mp4"},          {"webm", "video/webm"},
    {"avi", "video/x-msvideo"},   {"mov", "video/quicktime"},    {"qt", "video/quicktime"},
    {"wmv", "video/x-ms-wmv"},    {"asf", "video/x-ms-asf"},     {"mpg", "video/mpeg"},
    {"mpeg", "video/mpeg"},       {"wav", "audio/wav"},          {"mid", "audio/midi"},
    {"midi", "audio/midi"},       {"mp3", "audio/mpeg"},         {"au", "audio/basic"},
    {"aif", "audio/x-aiff"},      {"aiff", "audio/x-aiff"},      {"wma", "audio/x-ms-wma"},
    {"ogg", "audio/ogg"},         {"m4a", "audio/mp4"},          {"rm", "application/vnd.rn-realmedia"},
    {"ra", "audio/x-pn-realaudio"}, {"ram", "audio/x-pn-realaudio"},
    {"css", "text/css"},          {"js", "text/javascript"},     {"html", "text/html"},
    {"htm", "text/html"},         {"xhtml", "application/xhtml+xml"},
    {"rss", "application/rss+xml"}, {"atom", "application/atom+xml"}, {"rdf", "application/rdf+xml"},
    {"xml", "application/xml"},   {"ico", "image/x-icon"},       {"gif", "image/gif"},
    {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},        {"jpe", "image/jpeg"},
    {"png", "image/png"},         {"bmp", "image/bmp"},          {"webp", "image/webp"},
    {"svg", "image/svg+xml"},
};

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

// The extension as the tables hold it: lower case, without a leading dot.
std::string keyOf(const CString& extension) {
    std::string key = lowerAscii(extension.toUtf8());
    if (!key.empty() && key.front() == '.') key.erase(0, 1);
    return key;
}

CString lookUp(const ExtensionTable& table, const CString& extension) {
    const std::string key = keyOf(extension);
    if (key.empty()) return CString();
    auto it = table.find(key);
    return it == table.end() ? CString() : CString::fromUtf8(it->second.c_str());
}

}  // namespace

CString CZynMimeUtility::getMimeTypeOfExtension(const CString& extension) {
    const CString own = getOwnMimeTypeOfExtension(extension);
    if (!own.IsEmpty()) return own;
    // The system table is read once per process; it does not change while we run.
    static const ExtensionTable table = readTable(kSystemTable);
    return lookUp(table, extension);
}

CString CZynMimeUtility::getOwnMimeTypeOfExtension(const CString& extension) {
    const std::string key = keyOf(extension);
    for (const OwnType& entry : kOwnTypes)
        if (key == entry.extension) return CString::fromUtf8(entry.type);
    return CString();
}

CString CZynMimeUtility::getMimeTypeOfExtension(const CString& extension, const char* tablePath) {
    if (!tablePath) return CString();
    return lookUp(readTable(tablePath), extension);
}
