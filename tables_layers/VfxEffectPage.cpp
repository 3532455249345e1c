/*
 * Runs the layer sheet page on which a layer's visual effect, movement pattern, speed and looping
 * are chosen and previewed. Opening the page fills the effect list from a database; a choice there
 * refills the patterns and loads the preview clip. The choice is packed into a short parameter
 * string, read back into the controls on opening and put into the script data on OK. List
 * positions double as database indexes, so the effect list has to keep the order in which it was
 * filled. The page creates the database itself, but gets the script data from the sheet core.
 */
#include "tables_layers/VfxEffectPage.h"

#include "platform/common/VykCommon.h"
#include "platform/files/FileStatus.h"
#include "platform/scriptdata/CZynScrSvsData.h"
#include "platform/scriptdata/CZynScrVfxDbData.h"
#include "platform/scriptdata/ScriptDir.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Services.h"
#include "tables_layers/VfxPropSheet.h"

namespace {

// Whether the play button had the focus when the preview started: one flag for every page,
// as only one preview plays at a time.
bool g_playHadFocus = false;

constexpr const char16_t* kFallbackIcon = u"zyn_vfx.ico";

char16_t code(const CString& text) { return text.IsEmpty() ? u'\0' : text[0]; }

}  // namespace

// ---- the effect list ---------------------------------------------------------------------------

namespace {

// The icon of a file of the script folder; null, with the host told (once for each file),
// when the file is missing or is no icon.
HICON loadIconFile(const CString& path, const CString& consequence) {
    if (HICON icon = ExtractIconW(nullptr, path.GetString(), 0)) return icon;
    if (zynIsRegularFile(path.GetString()))
        CVykCommon::reportDamagedProductData(path, u"is damaged: it holds no icon that can be read", consequence);
    else
        CVykCommon::reportMissingProductData(path, consequence);
    return nullptr;
}

}  // namespace

// The effect's own icon is tried first, then the fallback. An effect that names the fallback
// itself goes straight to it, so that a missing file is not reported with the wrong consequence.
// The caller has to destroy the icon. Without a script folder the result is null and nothing is
// reported.
HICON CZynOdListBox::loadEffectIcon(const CZynScrVfxDbData& database, int effect) {
    const CString dir = zynscript::getScriptDir();
    if (dir.IsEmpty()) return nullptr;
    HICON icon = nullptr;
    const CString file = database.zynSvdGetEffectIconFile(effect);
    if (!file.IsEmpty() && file != kFallbackIcon)
        icon = loadIconFile(dir + file, u"the layer sheet's effect list shows that effect with the icon of no effect");
    if (!icon) icon = loadIconFile(dir + kFallbackIcon, u"the layer sheet's effect list shows effects without an icon");
    return icon;
}

void CZynOdListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis || dis->CtlType != ODT_LISTBOX || dis->CtlID != CZynVfxEffectPage::kEffectList) return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc) return;
    const CRect item = dis->rcItem;
    if (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        const bool selected = (dis->itemState & ODS_SELECTED) != 0;
        const COLORREF oldText = dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const COLORREF oldBack = dc->SetBkColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // The empty string draws no text: ETO_OPAQUE fills the item with the background colour
        // just set, which wipes out the old highlight.
        dc->ExtTextOut(item.left, item.top, ETO_OPAQUE, &item, u"", 0, nullptr);
        if (database_) {
            if (HICON icon = loadEffectIcon(*database_, int(dis->itemID))) {
                dc->DrawIcon(item.left + kMarginX, item.top + kMarginY, icon);
                // The icon is loaded anew for each drawing, so it is released here; otherwise
                // every repaint would leak a handle.
                DestroyIcon(icon);
            }
        }
        CString text;
        GetText(int(dis->itemID), text);
        CRect place = item;
        place.left += GetSystemMetrics(SM_CXICON) + 2 * kMarginX;
        dc->DrawText(text, &place, DT_SINGLELINE | DT_VCENTER);
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBack);
    }
    // DrawFocusRect inverts pixels, so the same call puts the frame on and, at the next focus
    // change, takes it off.
    if (dis->itemAction & ODA_FOCUS) dc->DrawFocusRect(&item);
}

// ---- the page ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZynVfxEffectPage, CPropertyPage)
    ON_WM_DESTROY()
    ON_LBN_SELCHANGE(CZynVfxEffectPage::kEffectList, &CZynVfxEffectPage::OnEffectChange)
    ON_BN_CLICKED(CZynVfxEffectPage::kPlay, &CZynVfxEffectPage::OnPlay)
END_MESSAGE_MAP()

CZynVfxEffectPage::CZynVfxEffectPage(CZynVfxPropSheetCore* core)
    : CPropertyPage(IDD), core_(core), database_(new CZynScrVfxDbData()) {
    // The list borrows the database and reads icons from it while drawing, so it is set before the
    // list has a window.
    effectList.setDatabase(database_.get());
}

CZynVfxEffectPage::~CZynVfxEffectPage() = default;

void CZynVfxEffectPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kEffectList, effectList);
    DDX_Control(pDX, kPatternList, patternList);
    DDX_Control(pDX, kAnimation, animation);
    DDX_Control(pDX, kPlay, playButton);
    DDX_Control(pDX, kSpeed, speed);
    DDX_Control(pDX, kLoop, loopCheck);
    DDX_Check(pDX, kLoop, loop);
}

BOOL CZynVfxEffectPage::OnInitDialog() {
    CWaitCursor wait;
    CPropertyPage::OnInitDialog();
    speed.SetRange(1, 3);
    speed.SetPos(2);
    if (database_->zynSvdCreateDbData()) {
        databaseOpen_ = true;
        effectList.SetItemHeight(0, UINT(GetSystemMetrics(SM_CYICON) + 2 * CZynOdListBox::kMarginY));
        for (int i = 0; i < database_->zynSvdGetEffectCount(); ++i) {
            const int at = effectList.AddString(database_->zynSvdGetEffectName(i).GetString());
            // The item data keeps the first character of the effect's ID; the position gives its
            // index in the database.
            effectList.SetItemData(at, code(database_->zynSvdGetEffectID(i)));
        }
        effectList.SetCurSel(0);
        // SetCurSel sends no LBN_SELCHANGE, so the patterns and the preview have to be brought up
        // to date by hand.
        OnEffectChange();
        // Taken on this branch alone, once the effect list is filled, since zynVfeLoadLayerEffect
        // makes its selection by searching that list.
        scriptData_ = core_->scriptData();
        zynVfeLoadLayerEffect();
    } else {
        // Without the effect list there is no clip to play.
        if (playButton.m_hWnd) playButton.EnableWindow(FALSE);
        const CString folder = zynscript::getScriptDir();
        CVykCommon::reportMissingProductData(folder.IsEmpty() ? CString() : folder + CZynScrVfxDbData::kFileName,
                                             u"the layer sheet's effect page lists no effects");
    }
    updateEnabledStates();
    return TRUE;
}

int CZynVfxEffectPage::selectedEffectIndex() const { return effectList.m_hWnd ? effectList.GetCurSel() : -1; }

CString CZynVfxEffectPage::selectedEffectID() const {
    const int at = selectedEffectIndex();
    // The ID "0" means no effect, so a list without a selection or a window counts as one where no
    // effect is chosen.
    if (at < 0) return u"0";
    return CString(char16_t(effectList.GetItemData(at)));
}

CString CZynVfxEffectPage::selectedPatternID() const {
    const int at = patternList.m_hWnd ? patternList.GetCurSel() : -1;
    if (at < 0) return u"0";
    return CString(char16_t(patternList.GetItemData(at) & 0xFFFF));
}

void CZynVfxEffectPage::OnEffectChange() {
    const int at = selectedEffectIndex();
    fillPatterns(at);
    loadPreview(at);
    updateEnabledStates();
}

void CZynVfxEffectPage::fillPatterns(int effect) {
    patternList.ResetContent();
    patternList.SetHorizontalExtent(0);
    CClientDC dc(&patternList);
    // A new device context starts with the system font; without the list's own font the measured
    // widths, and so the scroll range, would be off.
    CFont* old = patternList.GetFont() ? dc.SelectObject(patternList.GetFont()) : nullptr;
    int widest = 0;
    for (int j = 0; j < database_->zynSvdGetEffectPatternInfoCount(effect); ++j) {
        const CString movement = database_->zynSvdGetEffectPatternMovement(effect, j);
        const int at = patternList.AddString(movement.GetString());
        const std::uintptr_t low = code(database_->zynSvdGetEffectPatternID(effect, j));
        const std::uintptr_t high = code(database_->zynSvdGetEffectPatternActionID(effect, j));
        // The pattern's ID sits in the low 16 bits and its action's ID above them: '1' (0x31) with
        // action '2' (0x32) gives 0x00320031.
        patternList.SetItemData(at, low | high << 16);
        widest = std::max(widest, int(dc.GetTextExtent(movement).cx));
    }
    if (old) dc.SelectObject(old);
    patternList.SetHorizontalExtent(widest + 4);
    patternList.SetCurSel(0);
}

void CZynVfxEffectPage::zynVfeLoadLayerEffect() {
    const CString layer = core_->zynVfxLayerID();
    // A parameter that is already set skips the search and uses entryIndex as it stands. Otherwise
    // the first entry carrying this layer's ID is taken.
    bool stored = !effectParameter.IsEmpty();
    if (!stored && scriptData_) {
        for (int i = 0; i < scriptData_->zynSsdGetSvsVfxDataCount(); ++i) {
            if (scriptData_->zynSsdGetSvsVfxLayerID(i) != layer) continue;
            entryIndex = i;
            effectParameter = scriptData_->zynSsdGetSvsVfxEffectParam(i);
            stored = true;
            break;
        }
    }
    if (stored) {
        // A parameter read from a page may be short: a missing character selects nothing.
        auto at = [&](int i) { return i < effectParameter.GetLength() ? effectParameter[i] : u'\0'; };
        // The parameter holds effect, pattern, speed and action, one character each. The effect is
        // selected first, because OnEffectChange refills the pattern list that the next loop
        // searches.
        for (int i = 0; i < effectList.GetCount(); ++i) {
            if (char16_t(effectList.GetItemData(i)) != at(0)) continue;
            effectList.SetCurSel(i);
            OnEffectChange();
            break;
        }
        for (int j = 0; j < patternList.GetCount(); ++j) {
            const std::uintptr_t data = patternList.GetItemData(j);
            if (char16_t(data & 0xFFFF) == at(1) && char16_t(data >> 16) == at(3)) {
                patternList.SetCurSel(j);
                break;
            }
        }
        // '3' - '0' gives position 3; a character outside '1' to '3' leaves the slider where it
        // was.
        if (at(2) >= u'1' && at(2) <= u'3') speed.SetPos(at(2) - u'0');
        loop = scriptData_ ? scriptData_->zynSsdGetSvsVfxLoop(entryIndex) : 0;
        loopCheck.SetCheck(loop ? BST_CHECKED : BST_UNCHECKED);
    } else if (scriptData_) {
        // A layer without an effect gets an entry at once, so that entryIndex has a place to store
        // to; zynVfeStoreEffectParam removes the entry again if no effect is chosen.
        entryIndex = scriptData_->zynSsdAddSvsVfxData(CZynScrSvsData::kElementBody, CZynScrSvsData::kEventOnLoad);
        for (int i = 0; i < effectList.GetCount(); ++i) {
            if (char16_t(effectList.GetItemData(i)) != u'0') continue;
            effectList.SetCurSel(i);
            OnEffectChange();
            break;
        }
        // Under effect '0' the pattern follows the layer's present state: '0' for a visible layer,
        // '1' for a hidden one.
        const char16_t wanted = core_->zynVfxLayerVisible() ? u'0' : u'1';
        for (int j = 0; j < patternList.GetCount(); ++j) {
            if (char16_t(patternList.GetItemData(j) & 0xFFFF) != wanted) continue;
            patternList.SetCurSel(j);
            break;
        }
    }
    updateEnabledStates();
}

void CZynVfxEffectPage::updateEnabledStates() {
    const bool none = selectedEffectID() == u"0";
    const BOOL on = none ? FALSE : TRUE;
    if (speed.m_hWnd) speed.EnableWindow(on);
    if (CWnd* label = GetDlgItem(kSpeedLabelSlow)) label->EnableWindow(on);
    if (CWnd* label = GetDlgItem(kSpeedLabelFast)) label->EnableWindow(on);
    // Looping is offered for effects whose database entry allows it. The test of none comes first,
    // so that the database is not asked about an index of -1.
    if (loopCheck.m_hWnd)
        loopCheck.EnableWindow(!none && database_->zynSvdGetEffectLoopSetting(selectedEffectIndex()) != 0);
}

void CZynVfxEffectPage::closePreview() {
    if (!animation.m_hWnd) return;
    animation.Stop();
    animation.Close();
}

void CZynVfxEffectPage::loadPreview(int effect) {
    closePreview();
    if (!animation.m_hWnd) return;
    const CString dir = zynscript::getScriptDir();
    const CString file = database_->zynSvdGetEffectAnimFile(effect);
    repeatCount_ = database_->zynSvdGetEffectAnimRepCount(effect);
    BOOL opened = FALSE;
    if (!dir.IsEmpty() && !file.IsEmpty()) opened = animation.Open((dir + file).GetString());
    // Without a preview the control shows blank, and the host hears which clip is missing.
    if (!opened) animation.Invalidate();
    if (!opened && !file.IsEmpty())
        CVykCommon::reportMissingProductData(dir.IsEmpty() ? file : dir + file, u"the layer sheet's effect page cannot play that effect's preview");
    // Set after the old clip is closed, because stopping a clip can send ACN_STOP, whose handler
    // enables the button.
    if (playButton.m_hWnd) playButton.EnableWindow(opened);
}

void CZynVfxEffectPage::OnPlay() {
    if (!animation.m_hWnd) return;
    const UINT frames = animation.zynFrameCount();
    // Frames count from 0, so 12 frames play from 0 to 11. With a count of 0 the end is 0xFFFF,
    // the animation control's value for the last frame.
    animation.Play(0, frames ? frames - 1 : 0xFFFF, UINT(repeatCount_));
}

BOOL CZynVfxEffectPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The animation control reports its start and stop through WM_COMMAND, with its ID in the low
    // word and the notification in the high word.
    if (LOWORD(wParam) == kAnimation) {
        if (HIWORD(wParam) == ACN_START) {
            OnAnimationStart();
            return TRUE;
        }
        if (HIWORD(wParam) == ACN_STOP) {
            OnAnimationStop();
            return TRUE;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CZynVfxEffectPage::OnAnimationStart() {
    if (!playButton.m_hWnd) return;
    CWnd* focus = CWnd::GetFocus();
    // Noted before the button is disabled, because disabling it takes the focus away;
    // OnAnimationStop gives it back.
    g_playHadFocus = focus && focus->m_hWnd == playButton.m_hWnd;
    playButton.EnableWindow(FALSE);
}

void CZynVfxEffectPage::OnAnimationStop() {
    if (!playButton.m_hWnd) return;
    playButton.EnableWindow(TRUE);
    if (g_playHadFocus) playButton.SetFocus();
}

void CZynVfxEffectPage::zynVfeStoreEffectParam() {
    if (!scriptData_) return;
    const CString effect = selectedEffectID();
    const int pattern = patternList.m_hWnd ? patternList.GetCurSel() : -1;
    if (effect != u"0" && pattern >= 0) {
        const std::uintptr_t data = patternList.GetItemData(pattern);
        CString digit;
        digit.Format(u"%d", speed.GetPos());
        CString parameter;
        // Effect 'A', pattern '1', slider 3 and action '2' give "A132", the order in which
        // zynVfeLoadLayerEffect reads it back.
        parameter += effect[0];
        parameter += char16_t(data & 0xFFFF);
        parameter += digit.IsEmpty() ? u'2' : digit[0];
        parameter += char16_t(data >> 16);
        const int chosen = selectedEffectIndex();
        scriptData_->zynSsdSetSvsVfxEffectParam(entryIndex, parameter);
        scriptData_->zynSsdSetSvsVfxLayerID(entryIndex, core_->zynVfxLayerID());
        scriptData_->zynSsdSetSvsVfxEntryName(entryIndex, database_->zynSvdGetEffectEntryName(chosen));
        scriptData_->zynSsdSetSvsVfxPosLeft(entryIndex, core_->zynVfxLayerLeft());
        scriptData_->zynSsdSetSvsVfxPosTop(entryIndex, core_->zynVfxLayerTop());
        scriptData_->zynSsdSetSvsVfx1stDelayTime(entryIndex, database_->zynSvdGetEffect1stDelayTime(chosen));
        scriptData_->zynSsdSetSvsVfxNxtDelayTime(entryIndex, database_->zynSvdGetEffectNxtDelayTime(chosen));
        scriptData_->zynSsdSetSvsVfxLoop(entryIndex, loopCheck.m_hWnd ? loopCheck.GetCheck() : loop);
        effectParameter = parameter;
    } else {
        // Choosing no effect removes the layer's entry; -1 and an empty parameter record that it
        // has none now.
        scriptData_->zynSsdRemoveSvsVfxData(entryIndex);
        entryIndex = -1;
        effectParameter.Empty();
    }
}

void CZynVfxEffectPage::zynVfeRebuildEventData() {
    if (scriptData_) scriptData_->zynSsdRebuildSvsEvtData(database_.get());
}

void CZynVfxEffectPage::OnOK() {
    core_->zynVfxApplyDefaultSize();
    closePreview();
    if (scriptData_) {
        // The choice has to reach the script data before that is written out.
        zynVfeStoreEffectParam();
        scriptData_->zynSsdWriteVfxData(database_.get());
    }
    core_->zynVfxSaveEventActions(CZynScrSvsData::kElementBody, CZynScrSvsData::kEventOnLoad);
    CPropertyPage::OnOK();
}

void CZynVfxEffectPage::OnCancel() {
    closePreview();
    CPropertyPage::OnCancel();
}

void CZynVfxEffectPage::OnDestroy() {
    closePreview();
    database_->zynSvdDestroyDbData();
    databaseOpen_ = false;
    // The page does not delete the script data, it just lets go of it; zynVfeStoreEffectParam and
    // zynVfeRebuildEventData then do nothing. The database object itself stays, as the list box
    // still points to it.
    scriptData_ = nullptr;
    CPropertyPage::OnDestroy();
}
