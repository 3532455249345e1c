#include "layouts/ZynCSSLayoutEngineer.h"

#include "layouts/LayoutCatalogueClear.h"
#include "layouts/LayoutFileUtil.h"
#include "platform/common/ExtMaterial.h"
#include "platform/common/VykCommon.h"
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
        slot->loadProductData();
        slot->loadAppData();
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
    forgetPresent();
}

void CZynCSSLayoutEngineer::forgetPresent() const {
    presentLayoutId.Empty();
    presentDesignId.Empty();
    presentThemeId.Empty();
    presentLayout = nullptr;
    presentDesign = nullptr;
    presentTheme = nullptr;
}

bool CZynCSSLayoutEngineer::loadFolder(const CString& folder, ZynStdLayoutType source) {
    const std::vector<CString> files = ZynLayoutFile::catalogueFiles(folder, u"*.cly");
    for (const CString& file : files) addCSSLayoutData(file, source, STDLAYOUT_NONE);
    return !files.empty();
}

void CZynCSSLayoutEngineer::loadProductData() {
    loadFolder(CVykCommon::getProductFolder(86, 0), STDLAYOUT_PRODUCT_CSS);
    loadFolder(CVykCommon::getProductFolder(90, 0), STDLAYOUT_PRODUCT);
    std::vector<CString> external;
    CZynExtMaterial2 packages;
    const int count = packages.enumReg(0);
    for (int i = 0; i < count; ++i) {
        for (const CString& folder : {packages.getCSSLayoutTop(i), packages.getStdLayoutTop(i)})
            if (!folder.IsEmpty()) external.push_back(folder);
    }
    for (const CString& folder : external) loadFolder(folder, STDLAYOUT_EXTERNAL_CSS);
}

bool CZynCSSLayoutEngineer::loadAppData() {
    loadFolder(CVykCommon::getProductFolder(85, 0), STDLAYOUT_USER_CSS);
    loadFolder(CVykCommon::getProductFolder(89, 0), STDLAYOUT_USER);
    return true;
}

bool CZynCSSLayoutEngineer::garbageClear(ZynStdLayoutType mask) {
    return ZynLayoutFile::clearLayoutsOfType(
        themes, mask,
        [this](const void* item) { return item == presentLayout || item == presentDesign || item == presentTheme; },
        [this] { forgetPresent(); });
}

bool CZynCSSLayoutEngineer::registSharedParts(const CString& themeId, const CString& partsId,
                                              const CString& name, const CString& desc) {
    CCSSLayoutTheme* theme = getThemeItem(themeId);
    if (!theme || hasSharedItem(&theme->sharedItems, partsId)) return false;
    theme->sharedItems.Add(
        new CSTDShareId(partsId, name, desc, themeId, CString(), CString(), STDLAYOUT_USER));
    return true;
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
    forgetPresent();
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
