/*
 * Fills the quick bar's layout list, genre combo and theme list, and carries the user's choice to
 * the site and the wizard. Entries hold raw pointers to catalogue records, so a selection leads
 * straight back to its record without a lookup, as long as the catalogues live. setGenreList
 * leaves its choice in the combo and in themeIndex, and setThemeList reads both, so genres are
 * filled before themes. The change methods read the current entry, update the site, and pass the
 * record to a wizard object that is made for that one call and deleted afterwards.
 */
#include "layouts/ZynQuickBarItem.h"
#include "layouts/ZynTmplWzIF.h"

#include "platform/guicontrols/ZynTmplWzListBox.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/ZynComboBoxEx.h"
#include "platform/site/SiteMgrOperation.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

#include <cstdint>

using CGenre = CZynThemeXmlData::CGenre;
using CSelection = CZynThemeXmlData::CSelection;
using CLayoutItem = CZynTmplWzLayoutXmlData::CLayoutItem;

// The address is cast without a check, so whatever is registered under kCreateFunction must have
// exactly the CreateFunc signature.
CZynTmplWzIF* CZynTmplWzIF::create() {
    CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    if (!functions) return nullptr;
    auto factory = reinterpret_cast<CreateFunc>(functions->GetFunctionAddr(kCreateFunction));
    return factory ? factory() : nullptr;
}

namespace {

CZynThemeXmlData* themeCatalogue() {
    CDOMEngineer* engineer = CDOMEngineer::getInstance();
    return engineer ? engineer->getThemeXmlData() : nullptr;
}

CZynTmplWzLayoutXmlData* layoutCatalogue() {
    CDOMEngineer* engineer = CDOMEngineer::getInstance();
    return engineer ? engineer->getLayoutXmlData() : nullptr;
}

bool isYes(const CString& text) { return text.CompareNoCase(u"yes") == 0; }

bool sameNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b.GetString()) == 0; }

CString siteStyleSheet() {
    return ZynSiteMgr::isSiteOpened() ? CZynSiteMgrOperation(nullptr).getSiteCssFile() : CString();
}

// The combo's current entry and its item data (0 when none is current).
int currentGenreEntry(CZynComboBoxEx* combo, std::uintptr_t& data) {
    // Cleared first, so that callers can test data even when -1 comes back.
    data = 0;
    if (!combo) return -1;
    const int current = combo->GetCurSel();
    if (current >= 0) data = static_cast<std::uintptr_t>(combo->GetItemData(current));
    return current;
}

std::uintptr_t asData(const void* record) { return reinterpret_cast<std::uintptr_t>(record); }

}  // namespace

CZynQuickBarItem::CZynQuickBarItem(bool) {}

CZynQuickBarItem::~CZynQuickBarItem() = default;

// ---- Layouts -------------------------------------------------------------------------------

int CZynQuickBarItem::setLayoutList(CZynTmplWzListBox* list) {
    if (!list || !CDOMEngineer::getInstance()) return 0;
    CString wanted;
    const int current = list->GetCurSel();
    // The wanted id is read before the list is emptied, because the current entry is gone
    // afterwards. The site's own id counts only when nothing was current.
    if (current >= 0) {
        if (auto* item = reinterpret_cast<CLayoutItem*>(list->GetData(current))) wanted = item->id;
    } else {
        wanted = ZynSiteMgr::getCurrentLayoutId();
    }
    list->deleteAllItems();
    list->SendMessage(LB_RESETCONTENT);
    CZynTmplWzLayoutXmlData* layouts = layoutCatalogue();
    if (!layouts) return 0;
    // GetNextItem takes no position, so the catalogue itself keeps the place of the walk; starting
    // another walk of it inside this loop would disturb this one.
    for (CLayoutItem* item = layouts->GetHeadItem(); item; item = layouts->GetNextItem()) {
        if (!isYes(item->wizardSwitch) || !isYes(item->quickBarSwitch)) continue;
        const int index = list->AddItem(item->listText, item->name, asData(item), 0, 0);
        if (index < 0) continue;
        // With no id to look for, the first entry added supplies it, and the next line then
        // selects that entry.
        if (wanted.IsEmpty()) wanted = item->id;
        if (sameNoCase(item->id, wanted)) list->SetCurSel(index);
    }
    // Reached without a selection when the wanted layout is not among the listed ones, for
    // instance because one of its switches is not "yes".
    if (list->GetCurSel() < 0 && list->GetCount() > 0) list->SetCurSel(0);
    return list->GetCount();
}

// Ids are compared without regard to case and the first match wins; without a match the old
// selection stays.
int CZynQuickBarItem::selectLayoutList(CZynTmplWzListBox* list, const CString& id) {
    if (!list) return -1;
    for (int i = 0; i < list->GetCount(); ++i) {
        auto* item = reinterpret_cast<CLayoutItem*>(list->GetData(i));
        if (item && sameNoCase(item->id, id)) {
            list->SetCurSel(i);
            return i;
        }
    }
    return -1;
}

void* CZynQuickBarItem::getLayout(CZynTmplWzListBox* list) const {
    if (!list) return nullptr;
    const int current = list->GetCurSel();
    return current < 0 ? nullptr : reinterpret_cast<void*>(list->GetData(current));
}

bool CZynQuickBarItem::changeLayout(CZynTmplWzListBox* list, bool alt) {
    auto* item = static_cast<CLayoutItem*>(getLayout(list));
    if (!item) return false;
    // The site's id is set before the wizard is made, so the wizard runs with the new layout
    // already current. Its return value is not looked at.
    ZynSiteMgr::setCurrentLayoutId(item->id);
    // Without a wizard the site still takes the layout: that is no failure.
    if (CZynTmplWzIF* wizard = CZynTmplWzIF::create()) {
        if (alt) wizard->changeLayoutAlt(item);
        else wizard->changeLayout(item);
        delete wizard;
    }
    return true;
}

// ---- Genres and themes -----------------------------------------------------------------------

int CZynQuickBarItem::setGenreList(CZynComboBoxEx* combo, bool selectAll) {
    CZynThemeXmlData* themes = combo ? themeCatalogue() : nullptr;
    if (!themes) return 0;
    combo->ResetContent();
    CString siteCss = siteStyleSheet();
    // Kept aside until the loop is over, because the all-entry is chosen only when no theme
    // matched the site's style sheet.
    int allEntry = -1;
    for (CGenre* genre = themes->GetHeadGenre(); genre; genre = themes->GetNextGenre()) {
        // A genre with a marker never shows its own selections here. It yields the all-entry with
        // data 0, or nothing when showAllEntry is off.
        if (genre->marker != 0) {
            if (showAllEntry) {
                CString all;
                all.LoadString(kAllGenresString);
                const int entry = combo->AddString(all, 0, 0);
                if (entry >= 0) {
                    combo->SetItemData(entry, 0);
                    if (selectAll) allEntry = entry;
                }
            }
            continue;
        }
        const int entry = combo->AddString(genre->name, 0, 0);
        if (entry < 0) continue;
        combo->SetItemData(entry, asData(genre));
        // Counts the themes within one genre, which is the row a theme gets when setThemeList
        // shows that genre alone.
        int position = 0;
        for (CSelection* s = themes->GetHeadSelection(&genre->selections); s;
             s = themes->GetNextSelection(), ++position) {
            if (!siteCss.IsEmpty()) {
                // The walk goes on after a match, so a style sheet listed in genres 1 and 3 ends
                // with genre 3 current.
                if (sameNoCase(s->cssPath, siteCss)) {
                    themeIndex = position;
                    genreIndex = entry;
                    combo->SetCurSel(entry);
                }
            } else if (!selectAll) {
                // No style sheet on the site: the first genre and its first theme.
                themeIndex = 0;
                genreIndex = entry;
                combo->SetCurSel(entry);
                // Filling siteCss ends this branch after one use. If the first theme has a.css,
                // all later themes are only compared with a.css and no longer taken by default.
                siteCss = s->cssPath;
            }
        }
    }
    // Nothing was chosen above: the all-entry if it was asked for, else entry 0, whatever that is.
    if (combo->GetCount() > 0 && combo->GetCurSel() < 0) {
        genreIndex = allEntry >= 0 ? allEntry : 0;
        combo->SetCurSel(genreIndex);
        themeIndex = 0;
    }
    return combo->GetCount();
}

int CZynQuickBarItem::setThemeList(CZynTmplWzListBox* list, CZynComboBoxEx* combo) {
    const CString siteCss = siteStyleSheet();
    CZynThemeXmlData* themes = list ? themeCatalogue() : nullptr;
    if (!themes) return 0;
    list->deleteAllItems();
    auto add = [&](CSelection* s) {
        const int index = list->AddItem(s->listText, s->name, asData(s), 0, 0);
        // The theme the site uses overrides an earlier themeIndex; without a match the old value
        // stays.
        if (index >= 0 && sameNoCase(s->cssPath, siteCss)) themeIndex = index;
    };
    std::uintptr_t data = 0;
    currentGenreEntry(combo, data);
    auto* chosen = reinterpret_cast<CGenre*>(data);
    if (chosen && chosen->marker == 0) {
        for (CSelection* s = themes->GetHeadSelection(&chosen->selections); s; s = themes->GetNextSelection())
            add(s);
    } else {
        // Rows run on across genres here: with genres of 3 and 2 themes, the second genre's first
        // theme is row 3, not row 0.
        for (CGenre* genre = themes->GetHeadGenre(); genre && genre->marker == 0; genre = themes->GetNextGenre())
            for (CSelection* s = themes->GetHeadSelection(&genre->selections); s; s = themes->GetNextSelection())
                add(s);
    }
    // themeIndex is not reset: the choice made before carries into the refill.
    list->SetCurSel(themeIndex);
    return list->GetCount();
}

int CZynQuickBarItem::selectThemeList(CZynTmplWzListBox* list, CZynComboBoxEx* combo,
                                      const CString& value, bool byFileName) {
    CZynThemeXmlData* themes = list ? themeCatalogue() : nullptr;
    if (!themes) return -1;
    const CString wantedName = getBaseFname(value.GetString());
    auto matches = [&](const CSelection* s) {
        return byFileName ? sameNoCase(getBaseFname(s->cssPath.GetString()), wantedName)
                          : sameNoCase(s->themeId, value);
    };
    std::uintptr_t data = 0;
    const int current = currentGenreEntry(combo, data);
    // Without a combo, or with the all-entry current, the list already holds the themes of several
    // genres, so its rows are searched as they stand. When the combo has no current entry, the
    // search goes through the genres instead.
    if (!combo || (current >= 0 && data == 0)) {
        for (int i = 0; i < list->GetCount(); ++i) {
            auto* s = reinterpret_cast<CSelection*>(list->GetData(i));
            if (s && matches(s)) {
                themeIndex = i;
                list->SetCurSel(i);
                return i;
            }
        }
        return -1;
    }
    int result = -1;
    for (int entry = 0; entry < combo->GetCount(); ++entry) {
        auto* genre = reinterpret_cast<CGenre*>(static_cast<std::uintptr_t>(combo->GetItemData(entry)));
        // The all-entry has no record behind it.
        if (!genre) continue;
        int position = 0;
        // Walks with its own POSITION, so it does not depend on the catalogue's selection walk,
        // which setThemeList restarts below.
        for (POSITION p = genre->selections.GetHeadPosition(); p; ++position) {
            auto* s = static_cast<CSelection*>(genre->selections.GetNext(p));
            if (!matches(s)) continue;
            // The genre must be current before setThemeList runs, since that refills the list from
            // the combo's current entry.
            combo->SetCurSel(entry);
            themeIndex = position;
            result = position;
            setThemeList(list, combo);
            // Leaves only this genre. The remaining genres are still searched, and a later match
            // replaces the combo entry, themeIndex and the result.
            break;
        }
    }
    return result;
}

void* CZynQuickBarItem::getTheme(CZynTmplWzListBox* list, CZynComboBoxEx* combo) const {
    std::uintptr_t data = 0;
    currentGenreEntry(combo, data);
    // With a genre current, the row is used as an index into the genre's selections and the list's
    // item data is not read. The list must therefore show exactly that genre, in catalogue order.
    if (auto* genre = reinterpret_cast<CGenre*>(data)) {
        const int index = list ? list->GetCurSel() : -1;
        if (index < 0) return nullptr;
        POSITION p = genre->selections.FindIndex(index);
        return p ? genre->selections.GetAt(p) : nullptr;
    }
    if (!list) return nullptr;
    const int current = list->GetCurSel();
    return current < 0 ? nullptr : reinterpret_cast<void*>(list->GetData(current));
}

bool CZynQuickBarItem::changeTheme(CZynTmplWzListBox* list, CZynComboBoxEx* combo, bool alt) {
    auto* theme = static_cast<CSelection*>(getTheme(list, combo));
    if (!theme) return false;
    CZynTmplWzLayoutXmlData* layouts = layoutCatalogue();
    CLayoutItem* unchange = nullptr;
    for (CLayoutItem* item = layouts ? layouts->GetHeadItem() : nullptr; item; item = layouts->GetNextItem()) {
        if (item->id.CompareNoCase(u"unchange") == 0) {
            unchange = item;
            break;
        }
    }
    // Tested before the first change to the site, so a failure leaves the style sheet as it was.
    if (!unchange) return false;
    CZynSiteMgrOperation(nullptr).applySiteCss(theme->cssPath, 0);
    CZynSiteMgrOperation operation(list);
    // A copy, so the last step does not read the record again after the wizard has run.
    const CString cssPath = theme->cssPath;
    if (CZynTmplWzIF* wizard = CZynTmplWzIF::create()) {
        if (alt) wizard->changeThemeAlt(theme, unchange);
        else wizard->changeTheme(theme, unchange);
        delete wizard;
    }
    // The style sheet is applied once before the wizard and again after it; a theme without a CSS
    // path ends with the site's style sheet released.
    if (!cssPath.IsEmpty()) operation.applySiteCss(cssPath, 1);
    else operation.releaseSiteCss();
    return true;
}
