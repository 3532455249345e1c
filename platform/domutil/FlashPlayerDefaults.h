// The built-in settings that every Flash player OBJECT the editor writes shares, a Flash
// movie's (document/SwfSettings) and a video player's (VozAdoUtFlv): the player's class id,
// the size and the window modes. Each of the two adds its own to them.
#pragma once

#include <span>
#include <string_view>

namespace zynflash {

// A built-in setting of a Flash OBJECT the editor writes.
struct Setting {
    const char16_t* name;
    const char16_t* value;
};

// The value of the setting named name (case ignored) among settings; null when none is.
const char16_t* valueIn(std::span<const Setting> settings, std::u16string_view name);

// The value for name (case ignored): "clsid", "width", "height", "wmode", "embed_wmode",
// "embed_pluginspage"; null for any other name.
const char16_t* playerDefault(std::u16string_view name);

}  // namespace zynflash
