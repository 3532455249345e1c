// The mobile-device options of the editor: the device records a page can be written for.
// The records come in two groups (the devices the product knows, then those the user
// added); a device mode is an index running over both groups, the product's first, and
// a mode below 0 means no device (an ordinary page).
#pragma once

#include "platform/windows/CString.h"

#include <vector>

// One target device.
struct MWOPTION {
    CString deviceName;   // the name written into the page's device-type META
    CString dtdFileName;  // its tag-check definition file (a full path or a bare name)
};

class CZynMobileOption {
public:
    int getProductCount() const { return static_cast<int>(product_.size()); }
    int getUserCount() const { return static_cast<int>(user_.size()); }
    int getCount() const { return getProductCount() + getUserCount(); }

    // Record `index` over both groups; null outside 0 .. getCount() - 1.
    const MWOPTION* GetOption(int index) const {
        if (index < 0) return nullptr;
        if (index < getProductCount()) return &product_[static_cast<size_t>(index)];
        index -= getProductCount();
        if (index < getUserCount()) return &user_[static_cast<size_t>(index)];
        return nullptr;
    }

    // The device name of the first record whose definition file has that file name (case
    // ignored, the record's folder not compared); empty when none has.
    CString GetFileTitle(const CString& fileName) const {
        for (int i = 0; i < getCount(); ++i) {
            const CString& path = GetOption(i)->dtdFileName;
            int slash = path.GetLength() - 1;
            while (slash >= 0 && path[slash] != u'/' && path[slash] != u'\\') --slash;
            if (!fileName.IsEmpty() && path.Mid(slash + 1).CompareNoCase(fileName.GetString()) == 0)
                return GetOption(i)->deviceName;
        }
        return CString();
    }

    void addProductOption(const MWOPTION& option) { product_.push_back(option); }
    void addUserOption(const MWOPTION& option) { user_.push_back(option); }
    void clear() {
        product_.clear();
        user_.clear();
    }

private:
    std::vector<MWOPTION> product_;
    std::vector<MWOPTION> user_;
};

// Look-ups of the thumbnail and preview library that concern the device records.
class CZynThumbUtil {
public:
    // The record of a device mode in the mobile engineer's options; null for a mode below
    // 0, a mode without a record or without the engineer.
    static const MWOPTION* findMWOPTION(int mode);
};
