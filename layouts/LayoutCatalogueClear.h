// Clearing a layout catalogue (CSS or HTML layouts) of the entries of some sources: both
// catalogues keep themes holding shared parts and designs, designs holding layouts.
#pragma once

#include "layouts/StdLayoutRecords.h"

namespace ZynLayoutFile {

// Deletes every shared part and layout whose source bits meet mask, every design left
// without layouts whose own bits meet it, and every theme left empty; null entries go too.
// isPresent(item) tells whether the catalogue shows that item now: forgetPresent() is
// called before such an item is deleted. True when anything was deleted.
template <class ThemeArray, class IsPresent, class ForgetPresent>
bool clearLayoutsOfType(ThemeArray& themes, ZynStdLayoutType mask, IsPresent isPresent,
                        ForgetPresent forgetPresent) {
    bool removed = false;
    for (int t = 0; t < themes.GetSize();) {
        auto* theme = themes.GetAt(t);
        if (!theme) {
            themes.RemoveAt(t);
            continue;
        }
        CSTDShareIdArray& parts = theme->sharedItems;
        for (int p = 0; p < parts.GetSize();) {
            CSTDShareId* part = parts.GetAt(p);
            if (part && !(part->getLayoutType() & mask)) {
                ++p;
                continue;
            }
            parts.RemoveAt(p);
            delete part;
            removed = true;
        }
        for (int d = 0; d < theme->designs.GetSize();) {
            auto* design = theme->designs.GetAt(d);
            for (int l = 0; design && l < design->layouts.GetSize();) {
                auto* layout = design->layouts.GetAt(l);
                if (layout && !(layout->getLayoutType() & mask)) {
                    ++l;
                    continue;
                }
                if (layout && isPresent(layout)) forgetPresent();
                design->layouts.RemoveAt(l);
                delete layout;
                removed = true;
            }
            if (design && (design->layouts.GetSize() > 0 || !(design->getLayoutType() & mask))) {
                ++d;
                continue;
            }
            if (design && isPresent(design)) forgetPresent();
            theme->designs.RemoveAt(d);
            delete design;
            removed = true;
        }
        if (theme->designs.GetSize() == 0 && theme->sharedItems.GetSize() == 0) {
            if (isPresent(theme)) forgetPresent();
            themes.RemoveAt(t);
            delete theme;
            removed = true;
            continue;
        }
        ++t;
    }
    return removed;
}

}  // namespace ZynLayoutFile
