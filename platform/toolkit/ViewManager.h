// The application's view manager: which kind of view each of the host's views is. The host
// registers its views as it opens them; kind 2 is a layout view (the page as laid out), whose
// cursor follows the element being edited.
#pragma once

#include <map>

class CView;

class CZynViewManager {
public:
    enum ViewKind { VIEW_UNKNOWN = 0, VIEW_SOURCE = 1, VIEW_LAYOUT = 2, VIEW_PREVIEW = 3 };

    virtual ~CZynViewManager() = default;
    // The kind of a view; VIEW_UNKNOWN for one the host did not register.
    virtual int getViewKind(const CView* view) const {
        auto found = kinds.find(view);
        return found == kinds.end() ? VIEW_UNKNOWN : found->second;
    }
    std::map<const CView*, int> kinds;
};
