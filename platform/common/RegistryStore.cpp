/*
 * Keeps one process-wide Store of keys and values in maps ordered by lower-case name, and mirrors
 * it to an XML file unless it is memory only. Functions that look up or change keys go through
 * load(), which calls choose() to settle the place and reads the file once. A change is made in
 * the maps first and then save() writes all of them, so a failed save still leaves the change in
 * memory.
 */
#include "platform/common/RegistryStore.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileStatus.h"
#include "platform/files/MappedFile.h"
#include "platform/windows/ProcessState.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace ZynRegistry {
namespace {

// The map key is lower-case for comparing; path and each Value's name keep the spelling to show
// and save.
struct Key {
    CString path;
    std::map<CString, Value> values;  // by lower-case name
};

struct Store {
    // Set by choose(), so it is also true when the default place was taken.
    bool chosen = false;  // useFile / useMemory was called
    bool memory = false;
    CString file;
    bool loaded = false;
    bool fileUnreadable = false;  // a file is there but is no registry
    std::map<CString, Key> keys;  // by lower-case path
};

Store& store() {
    static Store s;
    return s;
}

// Clears chosen too, so the next use reads the environment again, unlike unload(), which keeps the
// place.
void resetStore() { store() = Store(); }

CString lowerOf(const CString& s) {
    CString r = s;
    r.MakeLower();
    return r;
}

// "HKCU/Software\\A\\\\B\\" becomes "HKCU\Software\A\B".
CString normalKey(const CString& key) {
    CString k = key;
    k.Replace(u'/', u'\\');
    CString out;
    for (int i = 0; i < k.GetLength(); ++i) {
        // Drops a separator at the start or after another one; one left at the end is trimmed
        // below. Text of separators alone becomes empty, which the writing functions refuse.
        if (k[i] == u'\\' && (out.IsEmpty() || out[out.GetLength() - 1] == u'\\')) continue;
        out += k[i];
    }
    out.TrimRight(u'\\');
    return out;
}

CString envText(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? CString::fromUtf8(v) : CString();
}

void choose() {
    Store& s = store();
    if (s.chosen) return;
    ZynProcessState::registerReset(&resetStore);
    s.chosen = true;
    s.file = defaultFile();
    s.memory = s.file.IsEmpty();
}

void load() {
    choose();
    Store& s = store();
    if (s.loaded) return;
    // Set before reading, so a missing or unreadable file counts as an empty store and is not read
    // again over later changes.
    s.loaded = true;
    s.keys.clear();
    if (s.memory) return;
    MappedFile file;
    if (file.open(s.file.GetString(), 0) != 0) return;  // no file yet
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(file.getData(), file.getSize());
    pugi::xml_node root = doc.child("registry");
    if (!ok || !root) {
        // An empty file holds nothing worth keeping, so it is not marked to be moved aside.
        s.fileUnreadable = file.getSize() > 0;
        return;
    }
    for (pugi::xml_node k : root.children("key")) {
        CString path = normalKey(CString::fromUtf8(k.attribute("path").as_string()));
        if (path.IsEmpty()) continue;
        // Key elements whose paths differ only in case share one entry: their values are merged,
        // and the later spelling and later values win.
        Key& key = s.keys[lowerOf(path)];
        key.path = path;
        for (pugi::xml_node v : k.children("value")) {
            Value value;
            value.name = CString::fromUtf8(v.attribute("name").as_string());
            std::string type = v.attribute("type").as_string();
            if (type == "dword") {
                value.type = REG_DWORD;
                value.number = static_cast<DWORD>(std::strtoul(v.text().as_string(), nullptr, 10));
            } else {
                value.type = REG_SZ;
                value.text = CString::fromUtf8(v.text().as_string());
            }
            key.values[lowerOf(value.name)] = value;
        }
    }
}

bool save() {
    Store& s = store();
    if (s.memory) return true;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("registry");
    root.append_attribute("version") = 1;
    for (const auto& [lower, key] : s.keys) {
        pugi::xml_node k = root.append_child("key");
        k.append_attribute("path") = key.path.toUtf8().c_str();
        for (const auto& [lowerName, value] : key.values) {
            pugi::xml_node v = k.append_child("value");
            v.append_attribute("name") = value.name.toUtf8().c_str();
            if (value.type == REG_DWORD) {
                v.append_attribute("type") = "dword";
                v.text().set(static_cast<unsigned int>(value.number));
            } else {
                v.append_attribute("type") = "sz";
                v.text().set(value.text.toUtf8().c_str());
            }
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    std::string bytes = out.str();
    CString folder = s.file;
    int slash = folder.ReverseFind(u'/');
    // The folder may not exist at the first save. A name without a folder, or directly under "/",
    // needs none.
    if (slash > 0) createFolderPath(folder.Left(slash).GetString());
    if (s.fileUnreadable) {
        // Keep what could not be read for the user to look at, rather than overwrite it.
        std::string from = zynNativePath(s.file.GetString());
        std::string to = from + ".bad";
        std::rename(from.c_str(), to.c_str());
        // Without this the next save would move the registry just written over the file kept
        // aside.
        s.fileUnreadable = false;
    }
    return zynWriteFileAtomic(s.file.GetString(), bytes.data(), bytes.size());
}

// The pointer goes into the map: it stays good while other keys are added, but not after this key
// is erased or the store is cleared.
Key* findKey(const CString& key) {
    load();
    auto it = store().keys.find(lowerOf(normalKey(key)));
    return it == store().keys.end() ? nullptr : &it->second;
}

// Both paths must be lower-case already. The separator test keeps "hkcu\ab" from counting as below
// "hkcu\a"; a key is not below itself.
bool isBelow(const CString& lowerPath, const CString& lowerKey) {
    return lowerPath.GetLength() > lowerKey.GetLength() &&
           lowerPath.Left(lowerKey.GetLength()) == lowerKey &&
           lowerPath[lowerKey.GetLength()] == u'\\';
}

}  // namespace

CString defaultFile() {
    CString chosen = envText("ZYNEDIT_REGISTRY_FILE");
    if (chosen == u":memory:") return CString();
    if (!chosen.IsEmpty()) return chosen;
    CString config = envText("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one. With HOME "/home/u" the result is
    // "/home/u/.config/zynedit/registry"; with neither usable, the store is in memory.
    if (config.IsEmpty() || config[0] != u'/') {
        CString home = envText("HOME");
        if (home.IsEmpty()) return CString();
        config = home + u"/.config";
    }
    if (config[config.GetLength() - 1] != u'/') config += u'/';
    return config + u"zynedit/registry";
}

void useFile(const CString& path) {
    // Must come first: otherwise the choose() inside the next load() would put the default place
    // over the one given here.
    choose();
    Store& s = store();
    s.memory = path.IsEmpty();
    s.file = path;
    s.loaded = false;
    s.fileUnreadable = false;
    s.keys.clear();
}

void useMemory() { useFile(CString()); }

bool isMemory() {
    choose();
    return store().memory;
}

CString currentFile() {
    choose();
    return store().file;
}

// A memory-only store loses its values here, as load() has no file to read them from.
void unload() {
    Store& s = store();
    s.loaded = false;
    s.fileUnreadable = false;
    s.keys.clear();
}

bool keyExists(const CString& key) {
    if (findKey(key)) return true;
    CString lower = lowerOf(normalKey(key));
    // A parent may have no entry of its own: after a value is set in "HKCU\A\B", "HKCU\A" exists
    // only through this search.
    for (const auto& [path, k] : store().keys)
        if (isBelow(path, lower)) return true;
    return false;
}

bool getValue(const CString& key, const CString& name, Value& value) {
    Key* k = findKey(key);
    if (!k) return false;
    auto it = k->values.find(lowerOf(name));
    if (it == k->values.end()) return false;
    value = it->second;
    return true;
}

bool setValue(const CString& key, const Value& value) {
    CString path = normalKey(key);
    if (path.IsEmpty()) return false;
    load();
    Key& k = store().keys[lowerOf(path)];
    // A new entry has an empty path. An existing key keeps its first spelling, while the value
    // below is replaced whole, with its type and the spelling of its name.
    if (k.path.IsEmpty()) k.path = path;
    k.values[lowerOf(value.name)] = value;
    return save();
}

// The key stays, even without values. When nothing was erased the file is not written.
bool deleteValue(const CString& key, const CString& name) {
    Key* k = findKey(key);
    if (!k || k->values.erase(lowerOf(name)) == 0) return false;
    return save();
}

bool deleteKey(const CString& key) {
    load();
    CString lower = lowerOf(normalKey(key));
    // An empty key names nothing to remove, so it is refused before the search.
    if (lower.IsEmpty()) return false;
    bool removed = false;
    auto& keys = store().keys;
    for (auto it = keys.begin(); it != keys.end();) {
        if (it->first == lower || isBelow(it->first, lower)) {
            it = keys.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed && save();
}

std::vector<CString> valueNames(const CString& key) {
    std::vector<CString> names;
    if (Key* k = findKey(key))
        for (const auto& [lower, v] : k->values) names.push_back(v.name);
    return names;
}

// Works from the full paths, so a key known only through deeper ones is listed too. For "HKCU\A",
// the stored "HKCU\A\B\C" and "HKCU\A\b\D" leave "B\C" and "b\D", cut to "B" and "b"; the second
// is a repeat without case, so only "B" is given.
std::vector<CString> subKeyNames(const CString& key) {
    load();
    std::vector<CString> names;
    CString lower = lowerOf(normalKey(key));
    for (const auto& [path, k] : store().keys) {
        if (!isBelow(path, lower)) continue;
        CString rest = k.path.Mid(lower.GetLength() + 1);
        int slash = rest.Find(u'\\');
        CString name = slash >= 0 ? rest.Left(slash) : rest;
        bool seen = false;
        for (const CString& n : names)
            if (n.CompareNoCase(name.GetString()) == 0) seen = true;
        if (!seen) names.push_back(name);
    }
    return names;
}

bool createKey(const CString& key) {
    CString path = normalKey(key);
    if (path.IsEmpty()) return false;
    load();
    Key& k = store().keys[lowerOf(path)];
    // A filled path means the key was there before, so there is nothing to save.
    if (!k.path.IsEmpty()) return true;
    k.path = path;
    return save();
}

}  // namespace ZynRegistry
