// The store behind CRegistryBase: keys holding named text and number values, kept in one
// XML file that is rewritten whole (temporary file, then rename) after every change, or
// only in memory.
//
// Where it lives: the file ZYNEDIT_REGISTRY_FILE names (":memory:" keeps the store in
// memory), else $XDG_CONFIG_HOME/zynedit/registry, else ~/.config/zynedit/registry. A file
// that cannot be read as a registry is moved aside to "<file>.bad" before the first write,
// never overwritten. The store is loaded at its first use; ZynProcessState::resetAll puts
// it back to that unloaded state.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

#include <vector>

namespace ZynRegistry {

enum ValueType { REG_NONE = 0, REG_SZ = 1, REG_DWORD = 4 };

struct Value {
    CString name;
    int type = REG_NONE;
    CString text;     // REG_SZ
    DWORD number = 0; // REG_DWORD
};

// The file used when nothing else is chosen (empty when the store is to be in memory).
CString defaultFile();
// Later reads and writes use this file (loaded at the next use) or memory only.
void useFile(const CString& path);
void useMemory();
bool isMemory();
CString currentFile();
// Drops what is loaded, so that the next use reads the file again.
void unload();

// Keys are full paths with a root: "HKCU\Software\...", "HKLM\...". Names of keys and
// values are compared without case. A key exists once a value was set in it or below it.
bool keyExists(const CString& key);
bool getValue(const CString& key, const CString& name, Value& value);
// false when the value could not be stored in the file (the store keeps it anyway).
bool setValue(const CString& key, const Value& value);
bool deleteValue(const CString& key, const CString& name);
// Removes the key and every key below it.
bool deleteKey(const CString& key);
std::vector<CString> valueNames(const CString& key);
// The names of the keys directly below key.
std::vector<CString> subKeyNames(const CString& key);
// Creates an empty key (so that it exists without values).
bool createKey(const CString& key);

}  // namespace ZynRegistry
