#include "document/SwfSettings.h"

#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/FlashPlayerDefaults.h"

namespace {

// A Flash movie's own built-in settings beside the Flash player's (zynflash::playerDefault).
// The player's download location ("codebase") has no built-in value here: it comes from the
// user's settings.
constexpr zynflash::Setting kSwfDefaults[] = {
    {u"play", u"true"},
    {u"loop", u"true"},
    {u"quality", u"high"},
    {u"embed_play", u""},
    {u"embed_loop", u""},
    {u"embed_quality", u""},
};

}  // namespace

CString ZynSwfSettings::get(const CString& name) {
    if (name.IsEmpty()) return CString();
    const char16_t* value = zynflash::valueIn(kSwfDefaults, name.str());
    if (!value) value = zynflash::playerDefault(name.str());
    const CString def = value ? CString(value) : CString();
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
