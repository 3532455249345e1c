// The effect page of the visual-effects sheet (dialog template IDD_EFFECT_PAGE): the effects of the
// effect database with their icons, the patterns of the chosen effect, a preview animation
// with its play button, the speed (1 to 3) and whether the effect repeats.
//
// A layer's effect is a four-character parameter, each character a code of the database:
// [0] effect id, [1] pattern id, [2] speed digit, [3] action id. Effect "0" is no effect;
// its pattern "0" starts the layer visible, "1" hidden.
#pragma once

#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/PropertySheet.h"
#include "platform/windows/ResourceIds.h"

#include <memory>

class CZynScrSvsData;
class CZynScrVfxDbData;
class CZynVfxPropSheetCore;

// The effect list: an icon and the effect's name on each item, 8 pixels of margin around.
class CZynOdListBox : public CListBox {
public:
    static constexpr int kMarginX = 8;
    static constexpr int kMarginY = 8;

    explicit CZynOdListBox(const CZynScrVfxDbData* database = nullptr) : database_(database) {}
    void setDatabase(const CZynScrVfxDbData* database) { database_ = database; }
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    // The icon of an effect: its icon file of the script folder, else "zyn_vfx.ico" there;
    // null when neither is an icon. A file missing or damaged is told to the host once
    // (CVykCommon). The caller destroys it.
    static HICON loadEffectIcon(const CZynScrVfxDbData& database, int effect);

private:
    const CZynScrVfxDbData* database_;
};

class CZynVfxEffectPage : public CPropertyPage {
    DECLARE_MESSAGE_MAP()
public:
    enum {
        IDD = IDD_EFFECT_PAGE,
        kEffectList = 20820,
        kPatternList = 21307,
        kAnimation = 20817,
        kPlay = 20816,
        kSpeed = 20818,
        kSpeedLabelSlow = 21760,
        kSpeedLabelFast = 21761,
        kLoop = 21507,
    };

    explicit CZynVfxEffectPage(CZynVfxPropSheetCore* core);
    ~CZynVfxEffectPage() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Selects the layer's effect: from the preset or stored parameter, else a new entry with
    // no effect (visible or hidden as the layer is).
    void zynVfeLoadLayerEffect();
    // Writes the chosen effect into the layer's entry, or removes the entry for no effect.
    void zynVfeStoreEffectParam();
    // Rebuilds the event entries from the effect entries with the database's texts.
    void zynVfeRebuildEventData();

    // The effect id and pattern id selected ("0" when nothing is).
    CString selectedEffectID() const;
    CString selectedPatternID() const;
    int selectedEffectIndex() const;
    bool hasDatabase() const { return databaseOpen_; }

    // The parameter: the layer's stored one once the page opened, or one preset for loading.
    CString effectParameter;
    int loop = 0;
    int entryIndex = -1;

    // The controls (bound when the page opens).
    CZynOdListBox effectList;
    CListBox patternList;
    CAnimateCtrl animation;
    CButton playButton;
    CSliderCtrl speed;
    CButton loopCheck;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy();
    void OnEffectChange();
    void OnPlay();
    void OnAnimationStart();
    void OnAnimationStop();

    void fillPatterns(int effect);
    void loadPreview(int effect);
    void updateEnabledStates();
    void closePreview();

private:
    CZynVfxPropSheetCore* core_;
    std::unique_ptr<CZynScrVfxDbData> database_;
    bool databaseOpen_ = false;
    CZynScrSvsData* scriptData_ = nullptr;
    int repeatCount_ = 1;
};
