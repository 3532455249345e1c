/*
 * Builds a key text such as "HKCU\Software\A" from a root and a path, then hands reads and writes
 * by value name to the ZynRegistry functions. No value is kept in the object, so two objects on
 * one key see each other's changes. The constructor leaves key_ empty for a root or path it can't
 * use, and the reading and writing methods test for that before they call the store.
 */
#include "platform/common/Registry.h"

#include "platform/common/RegistryStore.h"

#include <cerrno>
#include <cstdlib>

namespace {

const char16_t* rootName(HKEY root) {
    switch (root) {
        case HKEY_CURRENT_USER: return u"HKCU";
        case HKEY_LOCAL_MACHINE: return u"HKLM";
        case HKEY_CLASSES_ROOT: return u"HKCR";
        default: return nullptr;
    }
}

}  // namespace

CRegistryBase::CRegistryBase(const CString& key, HKEY root, int create, int writable, int /*options*/)
    : create_(create != 0), writable_(writable != 0) {
    const char16_t* name = rootName(root);
    CString path = key;
    path.Replace(u'/', u'\\');
    // A path of separators alone is empty after this, so key_ stays empty and the object is not
    // valid even with create set.
    path.Trim(u'\\');
    if (name && !path.IsEmpty()) key_ = CString(name) + u"\\" + path;
}

bool CRegistryBase::IsValid() const { return !key_.IsEmpty() && (create_ || KeyExists()); }

bool CRegistryBase::KeyExists() const { return !key_.IsEmpty() && ZynRegistry::keyExists(key_); }

// The store makes a missing key on any write, so the rule that create 0 writes only to an existing
// key is kept here.
bool CRegistryBase::canWrite() const {
    if (key_.IsEmpty() || !writable_) return false;
    return create_ || KeyExists();
}

CString CRegistryBase::GetValueString(const CString& name, const CString& def, int /*flags*/) const {
    ZynRegistry::Value v;
    if (key_.IsEmpty() || !ZynRegistry::getValue(key_, name, v)) return def;
    if (v.type == ZynRegistry::REG_DWORD) {
        CString text;
        text.Format(u"%u", static_cast<unsigned int>(v.number));
        return text;
    }
    return v.text;
}

int CRegistryBase::GetValueInt(const CString& name, int def, int /*flags*/) const {
    ZynRegistry::Value v;
    if (key_.IsEmpty() || !ZynRegistry::getValue(key_, name, v)) return def;
    if (v.type == ZynRegistry::REG_DWORD) return static_cast<int>(v.number);
    std::string text = v.text.toUtf8();
    if (text.empty()) return def;
    char* end = nullptr;
    // strtol sets errno only on failure, so an older error must be cleared before the test below.
    errno = 0;
    long n = std::strtol(text.c_str(), &end, 10);
    // "12" gives 12; "12px" stops at "p" and a number too large for long sets errno, so both give
    // def.
    if (end == text.c_str() || *end != '\0' || errno != 0) return def;
    return static_cast<int>(n);
}

bool CRegistryBase::HasValue(const CString& name) const {
    ZynRegistry::Value v;
    return !key_.IsEmpty() && ZynRegistry::getValue(key_, name, v);
}

bool CRegistryBase::SetValueString(const CString& name, const CString& value) {
    if (!canWrite()) return false;
    ZynRegistry::Value v;
    v.name = name;
    v.type = ZynRegistry::REG_SZ;
    v.text = value;
    return ZynRegistry::setValue(key_, v);
}

bool CRegistryBase::SetValueInt(const CString& name, int value) {
    if (!canWrite()) return false;
    ZynRegistry::Value v;
    v.name = name;
    v.type = ZynRegistry::REG_DWORD;
    // -1 is stored unsigned: GetValueInt gives -1 back, but GetValueString gives "4294967295".
    v.number = static_cast<DWORD>(value);
    return ZynRegistry::setValue(key_, v);
}

// Needs no canWrite(): deleting never makes a key, and a missing one makes the store answer false.
bool CRegistryBase::DeleteValue(const CString& name) {
    if (key_.IsEmpty() || !writable_) return false;
    return ZynRegistry::deleteValue(key_, name);
}

bool CRegistryBase::DeleteKey() {
    if (key_.IsEmpty() || !writable_) return false;
    return ZynRegistry::deleteKey(key_);
}

int CRegistryBase::GetValueNames(CStringArray& names) const {
    names.RemoveAll();
    if (!key_.IsEmpty())
        for (const CString& n : ZynRegistry::valueNames(key_)) names.Add(n);
    return names.GetSize();
}

int CRegistryBase::GetSubKeyNames(CStringArray& names) const {
    names.RemoveAll();
    if (!key_.IsEmpty())
        for (const CString& n : ZynRegistry::subKeyNames(key_)) names.Add(n);
    return names.GetSize();
}
