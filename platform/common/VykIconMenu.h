// The common library's icon menu: a popup menu whose items carry icons. CVykIconMenuData
// is the record of one item; CVykIconMenu is a menu (loaded from the resources, its
// sub-menus tracked as any menu's) that also keeps the command ids it was given.
#pragma once

#include "platform/windows/Menu.h"
#include "platform/windows/ZynTypes.h"

#include <cstdint>

// One item of an icon menu: its text (not owned), two ids and four further fields, copied
// as a whole. The record is the text pointer and six 32-bit fields, packed without gaps.
#pragma pack(push, 4)
class CVykIconMenuData {
public:
    CVykIconMenuData() = default;
    CVykIconMenuData(const CVykIconMenuData&) = default;
    // Copies the whole record; the text is shared, not duplicated.
    CVykIconMenuData& operator=(const CVykIconMenuData& other) = default;

    const char16_t* GetWideString() const { return text; }

    const char16_t* text = nullptr;
    std::int32_t id = -1;
    std::int32_t subId = -1;
    std::int32_t fields[4] = {0, 0, 0, 0};
};
#pragma pack(pop)
static_assert(sizeof(CVykIconMenuData) == sizeof(const char16_t*) + 6 * sizeof(std::int32_t),
              "an icon menu record is its text pointer and six 32-bit fields, without gaps");

class CVykIconMenu : public CMenu {
public:
    CVykIconMenu() = default;
    ~CVykIconMenu() override = default;

    // Stores the three command ids of the menu and marks them as copied.
    void copyids(UINT a, UINT b, UINT c) {
        ids_[0] = a;
        ids_[1] = b;
        ids_[2] = c;
        idsCopied_ = 1;
    }
    UINT commandId(int index) const { return index >= 0 && index < 3 ? ids_[index] : 0; }
    int idsCopied() const { return idsCopied_; }

private:
    UINT ids_[3] = {0, 0, 0};
    int idsCopied_ = 0;
};
