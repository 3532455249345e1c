// Writes the header of the resource ids (platform/windows/ResourceIds.h in the build folder)
// from the resource file: one named constant per string, dialog template, menu, bitmap, icon
// and cursor, by the entry's symbol attribute, and a table of every (kind, id, name). The
// build runs it whenever resources/zynedit.xml changes, so code that names a resource the file
// no longer holds fails to compile.
//
//     make_resource_ids RESOURCE_FILE HEADER
//
// An entry without a symbol, a symbol that is not a C++ name or does not start with its
// kind's prefix, a symbol or a (kind, id) given twice: the program names the entry and exits
// with 1, and the header is left as it was. The header is written whole (temporary file, then
// renamed) and only when its text changes, so an edit of a text alone rebuilds nothing.
#include "platform/windows/ResourceKind.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Kind {
    ZynResourceKind kind;
    const char* enumerator;  // "String"
    std::vector<std::string_view> prefixes;
    const char* element() const { return zynResourceKindName(kind); }
};

const std::vector<Kind>& kinds() {
    // The framework's own prompts (a refused value in a dialog) keep its names.
    using K = ZynResourceKind;
    static const std::vector<Kind> k = {{K::String, "String", {"IDS_", "AFX_IDP_"}}, {K::Dialog, "Dialog", {"IDD_"}},
                                        {K::Menu, "Menu", {"IDR_"}},                 {K::Bitmap, "Bitmap", {"IDB_"}},
                                        {K::Icon, "Icon", {"IDI_"}},                 {K::Cursor, "Cursor", {"IDC_"}}};
    return k;
}

struct Entry {
    const Kind* kind;
    unsigned long id;
    std::string name;
};

bool isName(const std::string& s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string describe(const pugi::xml_node& n) {
    return std::string("<") + n.name() + " id=\"" + n.attribute("id").value() + "\">";
}

std::string headerText(const std::vector<Entry>& entries) {
    std::ostringstream h;
    h << "// The resource ids of resources/zynedit.xml by name, written from it by\n"
         "// resources/make_resource_ids.cpp at build time: edit the resource file, not this one.\n"
         "#pragma once\n\n"
         "#include \"platform/windows/ResourceKind.h\"\n\n";
    for (const Kind& k : kinds()) {
        bool first = true;
        for (const Entry& e : entries) {
            if (e.kind != &k) continue;
            if (first) h << "// " << k.element() << "s\n";
            first = false;
            h << "inline constexpr UINT " << e.name << " = " << e.id << ";\n";
        }
        if (!first) h << "\n";
    }
    h << "// Every resource the file holds, in the file's order.\n"
         "inline constexpr ZynResourceName kZynResourceNames[] = {\n";
    for (const Entry& e : entries)
        h << "    {ZynResourceKind::" << e.kind->enumerator << ", " << e.name << ", \"" << e.name << "\"},\n";
    h << "};\n";
    return h.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_resource_ids RESOURCE_FILE HEADER\n";
        return 2;
    }
    const std::string source = argv[1];
    const std::filesystem::path header = argv[2];
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(source.c_str());
    if (!parsed) {
        std::cerr << source << ": " << parsed.description() << " at byte " << parsed.offset << "\n";
        return 1;
    }
    std::vector<Entry> entries;
    std::set<std::string> names;
    std::map<std::pair<const Kind*, unsigned long>, std::string> ids;
    bool ok = true;
    auto fail = [&](const pugi::xml_node& n, const std::string& why) {
        std::cerr << source << ": " << describe(n) << " " << why << "\n";
        ok = false;
    };
    for (pugi::xml_node n : doc.child("resources").children()) {
        const Kind* kind = nullptr;
        for (const Kind& k : kinds())
            if (std::string_view(n.name()) == k.element()) kind = &k;
        if (!kind) continue;
        if (!n.attribute("id")) continue;  // a dialog template addressed by name only
        char* end = nullptr;
        const char* idText = n.attribute("id").value();
        // Decimal, or hexadecimal after "0x", as the loader reads it.
        const bool hex = idText[0] == '0' && (idText[1] == 'x' || idText[1] == 'X');
        const unsigned long id = std::strtoul(hex ? idText + 2 : idText, &end, hex ? 16 : 10);
        if (end == idText || (hex && end == idText + 2) || *end) {
            fail(n, "has no numeric id");
            continue;
        }
        const std::string name = n.attribute("symbol").value();
        if (name.empty()) {
            fail(n, "has no symbol");
            continue;
        }
        bool prefixed = false;
        for (std::string_view p : kind->prefixes) prefixed = prefixed || std::string_view(name).starts_with(p);
        if (!isName(name) || !prefixed) {
            fail(n, "has the symbol " + name + ", not an upper-case name with its kind's prefix");
            continue;
        }
        if (!names.insert(name).second) {
            fail(n, "repeats the symbol " + name);
            continue;
        }
        auto [at, added] = ids.emplace(std::pair{kind, id}, name);
        if (!added) {
            fail(n, "repeats the id of " + at->second);
            continue;
        }
        entries.push_back({kind, id, name});
    }
    if (!ok) return 1;

    const std::string text = headerText(entries);
    {
        std::ifstream old(header, std::ios::binary);
        std::ostringstream was;
        was << old.rdbuf();
        if (old && was.str() == text) return 0;
    }
    std::filesystem::create_directories(header.parent_path());
    const std::filesystem::path temp = header.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::cerr << temp.string() << ": cannot be written\n";
            std::filesystem::remove(temp);
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, header, error);
    if (error) {
        std::cerr << header.string() << ": " << error.message() << "\n";
        std::filesystem::remove(temp);
        return 1;
    }
    return 0;
}
