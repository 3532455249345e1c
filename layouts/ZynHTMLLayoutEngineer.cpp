#include "layouts/ZynHTMLLayoutEngineer.h"

#include "layouts/LayoutCatalogueClear.h"
#include "layouts/LayoutFileUtil.h"
#include "platform/common/ExtMaterial.h"
#include "platform/common/VykCommon.h"
#include "platform/windows/ProcessState.h"

namespace {
CZynHTMLLayoutEngineer*& instanceSlot() {
    static CZynHTMLLayoutEngineer* instance = nullptr;
    return instance;
}
}  // namespace

CZynHTMLLayoutEngineer* CZynHTMLLayoutEngineer::getInstance() {
    CZynHTMLLayoutEngineer*& slot = instanceSlot();
    if (!slot) {
        slot = new CZynHTMLLayoutEngineer();
        ZynProcessState::registerReset(&CZynHTMLLayoutEngineer::clean);
        slot->loadProductData();
        slot->loadAppData();
    }
    return slot;
}

void CZynHTMLLayoutEngineer::clean() {
    CZynHTMLLayoutEngineer*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}

CZynHTMLLayoutEngineer::~CZynHTMLLayoutEngineer() { cleanup(); }

void CZynHTMLLayoutEngineer::cleanup() {
    for (int i = 0; i < themes.GetSize(); ++i) delete themes.GetAt(i);
    themes.RemoveAll();
    forgetPresent();
}

void CZynHTMLLayoutEngineer::forgetPresent() const {
    presentLayoutId.Empty();
    presentDesignId.Empty();
    presentThemeId.Empty();
    presentLayout = nullptr;
    presentDesign = nullptr;
    presentTheme = nullptr;
}

CHTMLLayoutTheme* CZynHTMLLayoutEngineer::getThemeItem(const CString& themeId) const {
    for (int i = 0; i < themes.GetSize(); ++i) {
        CHTMLLayoutTheme* theme = themes.GetAt(i);
        if (theme && theme->themeId.CompareNoCase(themeId) == 0) return theme;
    }
    return nullptr;
}

bool CZynHTMLLayoutEngineer::setPresentLayoutId(const CString& layoutId, bool force) const {
    if (layoutId.IsEmpty()) return false;
    if (!force && layoutId.CompareNoCase(presentLayoutId) == 0) return true;
    forgetPresent();
    bool found = false;
    for (int t = 0; t < themes.GetSize(); ++t) {
        CHTMLLayoutTheme* theme = themes.GetAt(t);
        if (!theme) continue;
        for (int d = 0; d < theme->designs.GetSize(); ++d) {
            CHTMLLayoutDesign* design = theme->designs.GetAt(d);
            if (!design) continue;
            for (int l = 0; l < design->layouts.GetSize(); ++l) {
                CHTMLLayoutLayout* layout = design->layouts.GetAt(l);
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

bool CZynHTMLLayoutEngineer::loadFolder(const CString& folder, ZynStdLayoutType source) {
    const std::vector<CString> files = ZynLayoutFile::catalogueFiles(folder, u"*.hly");
    for (const CString& file : files) addHTMLLayoutData(file, source, STDLAYOUT_NONE);
    return !files.empty();
}

void CZynHTMLLayoutEngineer::loadProductData() {
    loadFolder(CVykCommon::getProductFolder(88, 0), STDLAYOUT_PRODUCT_HTML);
    loadFolder(CVykCommon::getProductFolder(90, 0), STDLAYOUT_PRODUCT);
    std::vector<CString> external;
    CZynExtMaterial2 packages;
    const int count = packages.enumReg(0);
    for (int i = 0; i < count; ++i)
        for (const CString& folder : {packages.getHTMLLayoutTop(i), packages.getStdLayoutTop(i)})
            if (!folder.IsEmpty()) external.push_back(folder);
    for (const CString& folder : external) loadFolder(folder, STDLAYOUT_EXTERNAL_HTML);
}

bool CZynHTMLLayoutEngineer::loadAppData() {
    loadFolder(CVykCommon::getProductFolder(87, 0), STDLAYOUT_USER_HTML);
    loadFolder(CVykCommon::getProductFolder(89, 0), STDLAYOUT_USER);
    return true;
}

bool CZynHTMLLayoutEngineer::garbageClear(ZynStdLayoutType mask) {
    return ZynLayoutFile::clearLayoutsOfType(
        themes, mask,
        [this](const void* item) { return item == presentLayout || item == presentDesign || item == presentTheme; },
        [this] { forgetPresent(); });
}

bool CZynHTMLLayoutEngineer::registSharedParts(const CString& themeId, const CString& partsId,
                                               const CString& name, const CString& desc) {
    CHTMLLayoutTheme* theme = getThemeItem(themeId);
    if (!theme || hasSharedItem(&theme->sharedItems, partsId)) return false;
    theme->sharedItems.Add(
        new CSTDShareId(partsId, name, desc, themeId, CString(), CString(), STDLAYOUT_USER));
    return true;
}

bool CZynHTMLLayoutEngineer::clearItems(CStdLayoutUserItemArray& items) const {
    for (int i = 0; i < items.GetSize(); ++i) delete items.GetAt(i);
    items.RemoveAll();
    return true;
}
