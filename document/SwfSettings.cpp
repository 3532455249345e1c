#include "document/SwfSettings.h"

#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

namespace {

struct SwfDefault {
    const char16_t* name;
    const char16_t* value;
};

// The built-in Flash settings. The player's download location ("codebase") has no built-in
// value here: it comes from the user's settings.
constexpr SwfDefault kSwfDefaults[] = {
    {u"clsid", u"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000"},
    {u"width", u"320"},
    {u"height", u"240"},
    {u"play", u"true"},
    {u"loop", u"true"},
    {u"quality", u"high"},
    {u"wmode", u"transparent"},
    {u"embed_play", u""},
    {u"embed_loop", u""},
    {u"embed_quality", u""},
    {u"embed_wmode", u"transparent"},
    {u"embed_pluginspage", u""},
};

}  // namespace

CString ZynSwfSettings::get(const CString& name) {
    if (name.IsEmpty()) return CString();
    CString def;
    for (const auto& d : kSwfDefaults) {
        if (name.CompareNoCase(d.name) == 0) {
            def = d.value;
            break;
        }
    }
    CRegistryBase key(CVykCommon::getHKCUDedazorSettings(), HKEY_CURRENT_USER, 0, 0);
    CString valueName = CString(u"swf_") + name;
    if (!key.HasValue(valueName)) return def;
    return key.GetValueString(valueName, def);
}

bool ZynSwfSettings::isFlashObject(Element* element) {
    if (!element || element->getElementID() != EID_OBJECT) return false;
    CString classId(element->getAttribute(u"CLASSID"));
    return classId.CompareNoCase(get(u"clsid")) == 0;
}
