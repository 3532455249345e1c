/*
 * Looks after lists of shared parts that own their entries, and draws small pictures of layout
 * pages. The combined list is built level by level, layout, then design, then theme: the first
 * declaration of a part is cloned, and later ones only add their owner id to that clone. The order
 * of the levels therefore decides whose texts survive.
 */
#include "layouts/ZynStdLayoutEngineer.h"

#include "platform/common/PathFunctions.h"
#include "platform/thumbnail/CZynThumbNailBase.h"
#include "platform/windows/CDC.h"

#include <memory>

void CZynStdLayoutEngineer::cleanup(CSTDShareIdArray* list) {
    if (!list) return;
    // The list must own its parts. A null entry does no harm, and the array object itself stays
    // with the caller.
    for (int i = 0; i < list->GetSize(); ++i) delete list->GetAt(i);
    list->RemoveAll();
}

bool CZynStdLayoutEngineer::hasSharedItem(const CSTDShareIdArray* list, const CString& id) {
    if (!list) return false;
    for (int i = 0; i < list->GetSize(); ++i) {
        const CSTDShareId* part = list->GetAt(i);
        if (part && part->isSameId(id)) return true;
    }
    return false;
}

CSTDShareId* CZynStdLayoutEngineer::findSharedItem(const CSTDShareIdArray* list,
                                                   const CSTDShareId* part) {
    if (!list || !part) return nullptr;
    for (int i = 0; i < list->GetSize(); ++i) {
        CSTDShareId* entry = list->GetAt(i);
        if (entry && part->isSameId(entry)) return entry;
    }
    return nullptr;
}

namespace {

enum class Level { Layout, Design, Theme };

// Searching out rather than the level's own list also folds duplicates within one level. A part
// "nav" declared by layout and theme gives one entry: the layout's clone with the theme's owner id
// added.
void mergeLevel(CSTDShareIdArray& out, CSTDShareIdArray* parts, Level level) {
    if (!parts) return;
    for (int i = 0; i < parts->GetSize(); ++i) {
        CSTDShareId* part = parts->GetAt(i);
        if (!part) continue;
        if (CSTDShareId* known = CZynStdLayoutEngineer::findSharedItem(&out, part)) {
            switch (level) {
            case Level::Layout: known->setOwnerLayoutId(part->getOwnerLayoutId()); break;
            case Level::Design: known->setOwnerDesignId(part->getOwnerDesignId()); break;
            case Level::Theme: known->setOwnerThemeId(part->getOwnerThemeId()); break;
            }
        } else {
            // A clone, because cleanup deletes the entries of out and must not reach the parts
            // that the level's record holds.
            out.Add(part->clone(true));
        }
    }
}

}  // namespace

void CZynStdLayoutEngineer::getCompoundIdArray(CSTDShareIdArray& out, CStdLayoutLayout* layout,
                                               CStdLayoutDesign* design,
                                               CStdLayoutTheme* theme) {
    // Deletes what out held before, so out must never be one of the arrays merged below.
    cleanup(&out);
    if (layout) mergeLevel(out, layout->getSharedItemArray(), Level::Layout);
    if (design) mergeLevel(out, design->getSharedItemArray(), Level::Design);
    if (theme) mergeLevel(out, theme->getSharedItemArray(), Level::Theme);
}

bool CZynStdLayoutEngineer::createThumb(const CString& htmlPath, const CString& thumbPath) const {
    constexpr int kThumbWidth = 96;
    constexpr int kThumbHeight = 64;
    constexpr int kViewWidth = 900;
    // 64 * 900 / 96 gives 600. The multiplication has to come first, as 64 / 96 is 0 in integers.
    constexpr int kViewHeight = kThumbHeight * kViewWidth / kThumbWidth;  // the picture's proportions

    auto thumb = std::make_unique<CZynThumbNailBase>(htmlPath, true, false, true, nullptr, nullptr,
                                                     false, true, true);
    thumb->setViewSize(kViewWidth, kViewHeight);
    thumb->setThumbSize(kThumbWidth, kThumbHeight);

    auto display = std::make_unique<CDC>();
    // Failing to get either device context only skips this drawing; createThumbNail is still
    // called and decides the result.
    if (HDC hdc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr)) {
        display->Attach(hdc);
        CDC memory;
        if (memory.CreateCompatibleDC(display.get())) {
            thumb->setThumbSize(kThumbWidth, kThumbHeight);
            CRect rect(0, 0, kThumbWidth, kThumbHeight);
            thumb->draw(&memory, rect, 0);
            memory.DeleteDC();
        }
    }
    // The picture counts only when this call wrote it: a file left from an earlier call is
    // no answer for a page that could not be drawn now.
    const bool written = thumb->createThumbNail(thumbPath, CSize(kThumbWidth, kThumbHeight),
                                                CZynThumbNailBase::kFormatPng,
                                                CZynThumbNailBase::kColorsAsDrawn);
    thumb.reset();
    display.reset();
    return written && is_file(thumbPath.GetString());
}
