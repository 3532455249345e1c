/*
 * Looks settings up by a linear search that ignores case; the first entry of a name wins.
 */
#include "platform/domutil/FlashPlayerDefaults.h"

#include "platform/domutil/DomUtStatic.h"

namespace zynflash {

namespace {

constexpr Setting kPlayerDefaults[] = {
    {u"clsid", u"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000"},
    {u"width", u"320"},
    {u"height", u"240"},
    {u"wmode", u"transparent"},
    {u"embed_wmode", u"transparent"},
    {u"embed_pluginspage", u""},
};

}  // namespace

const char16_t* valueIn(std::span<const Setting> settings, std::u16string_view name) {
    for (const Setting& s : settings)
        if (DomUtStatic::equalsNoCase(name, s.name)) return s.value;
    return nullptr;
}

// The result points to a string literal of the table, so it stays valid for the program's whole
// life.
const char16_t* playerDefault(std::u16string_view name) { return valueIn(kPlayerDefaults, name); }

}  // namespace zynflash
