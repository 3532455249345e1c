#include "layouts/ZynCSSLayoutEngineer.h"

#include "platform/windows/ProcessState.h"

namespace {
CZynCSSLayoutEngineer*& instanceSlot() {
    static CZynCSSLayoutEngineer* instance = nullptr;
    return instance;
}
}  // namespace

CZynCSSLayoutEngineer* CZynCSSLayoutEngineer::getInstance() {
    CZynCSSLayoutEngineer*& slot = instanceSlot();
    if (!slot) {
        slot = new CZynCSSLayoutEngineer();
        ZynProcessState::registerReset(&CZynCSSLayoutEngineer::clean);
    }
    return slot;
}

void CZynCSSLayoutEngineer::clean() {
    CZynCSSLayoutEngineer*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}

CZynCSSLayoutEngineer::~CZynCSSLayoutEngineer() { cleanup(); }

void CZynCSSLayoutEngineer::cleanup() {
    for (int i = 0; i < themes.GetSize(); ++i) delete themes.GetAt(i);
    themes.RemoveAll();
    presentLayout = nullptr;
    presentDesign = nullptr;
    presentTheme = nullptr;
}

CCSSLayoutTheme* CZynCSSLayoutEngineer::getThemeItem(const CString& themeId) const {
    for (int i = 0; i < themes.GetSize(); ++i) {
        CCSSLayoutTheme* theme = themes.GetAt(i);
        if (theme && theme->themeId.CompareNoCase(themeId) == 0) return theme;
    }
    return nullptr;
}

bool CZynCSSLayoutEngineer::setPresentLayoutId(const CString& layoutId, bool force) const {
    if (layoutId.IsEmpty()) return false;
    if (!force && layoutId.CompareNoCase(presentLayoutId) == 0) return true;
    presentLayoutId.Empty();
    presentDesignId.Empty();
    presentThemeId.Empty();
    presentLayout = nullptr;
    presentDesign = nullptr;
    presentTheme = nullptr;
    bool found = false;
    for (int t = 0; t < themes.GetSize(); ++t) {
        CCSSLayoutTheme* theme = themes.GetAt(t);
        if (!theme) continue;
        for (int d = 0; d < theme->designs.GetSize(); ++d) {
            CCSSLayoutDesign* design = theme->designs.GetAt(d);
            if (!design) continue;
            for (int l = 0; l < design->layouts.GetSize(); ++l) {
                CCSSLayoutLayout* layout = design->layouts.GetAt(l);
                if (!layout || layout->layoutId.CompareNoCase(layoutId) != 0) continue;
                presentLayoutId = layout->layoutId;
                presentDesignId = layout->designId;
                presentThemeId = layout->themeId;
                presentLayout = layout;
                presentDesign = design;
                presentTheme = theme;
                found = true;
                break;  // the next design
            }
        }
    }
    return found;
}
