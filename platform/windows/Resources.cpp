#include "platform/windows/Resources.h"

#include <map>

namespace {
std::map<UINT, CString>& table() {
    static std::map<UINT, CString> t;
    return t;
}
}  // namespace

const CString* ZynResources::findString(UINT id) {
    auto it = table().find(id);
    return it == table().end() ? nullptr : &it->second;
}

CString ZynResources::getString(UINT id) {
    if (const CString* s = findString(id)) return *s;
    CString placeholder;
    placeholder.Format(u"#%u", id);
    return placeholder;
}

void ZynResources::setString(UINT id, const CString& text) { table()[id] = text; }

void ZynResources::clear() { table().clear(); }
