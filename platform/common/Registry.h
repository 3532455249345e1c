// CRegistryBase: one key of the registry (user side under HKEY_CURRENT_USER, machine side
// under HKEY_LOCAL_MACHINE), read and written by value name. The values live in the store
// of RegistryStore.h. The machine side is read-only unless opened for writing (as the
// installer, or a test, does to put values there).
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

#include <cstdint>

using HKEY = std::uintptr_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

class CRegistryBase {
public:
    // key: the path below the root ("Software\...\Settings"). create non-zero: writes make
    // the key when it is missing (otherwise they fail). writable 0: the key is read only.
    // options: none defined.
    CRegistryBase(const CString& key, HKEY root = HKEY_CURRENT_USER, int create = 1,
                  int writable = 1, int options = 0);
    virtual ~CRegistryBase() = default;

    // The key exists, or may be created by a write.
    bool IsValid() const;
    bool KeyExists() const;
    const CString& GetKey() const { return key_; }

    // A value as text: a number value is written in decimal. def when absent. flags: none
    // defined (kept for callers; no effect).
    CString GetValueString(const CString& name, const CString& def = CString(), int flags = 0) const;
    // A value as a number: a text value is read as a decimal number. def when absent or
    // when the text is no number.
    int GetValueInt(const CString& name, int def = 0, int flags = 0) const;
    // The text of a value, empty when absent.
    CString GetData(const CString& name) const { return GetValueString(name); }
    bool HasValue(const CString& name) const;

    bool SetValueString(const CString& name, const CString& value);
    bool SetValueInt(const CString& name, int value);
    bool DeleteValue(const CString& name);
    // Removes the key with everything below it.
    bool DeleteKey();

    int GetValueNames(CStringArray& names) const;
    int GetSubKeyNames(CStringArray& names) const;

private:
    bool canWrite() const;

    CString key_;       // with its root: "HKCU\..."
    bool create_;
    bool writable_;
};

// A key on the machine side (HKEY_LOCAL_MACHINE). access 0: read only.
class CHKLMRegistryBase : public CRegistryBase {
public:
    explicit CHKLMRegistryBase(const CString& key, int access = 0)
        : CRegistryBase(key, HKEY_LOCAL_MACHINE, access ? 1 : 0, access ? 1 : 0, 0) {}
};
