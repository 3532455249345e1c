// CZynColorListCtrl: the item grid of the colour sets of one gallery theme. Each item shows
// a set as a swatch (its background colour and picture) with four sample words in its text
// and link colours, framed by its selection and the keyboard focus. It keeps one selection,
// moves it with the arrow keys and posts "GAL_COLOR_CHANGED" to the notify window when the
// chosen set changes. CZynColorGalleryDlg: the dialog of themes beside such a grid.
#pragma once

#include "controls/ZynListCtrlCustom.h"
#include "platform/common/ListBoxHscrl.h"
#include "platform/scriptdata/CZynColorGalleryDB.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

#include <memory>
#include <vector>

class picoImage;

class CZynColorListCtrl : public CZynListCtrlCustom {
    DECLARE_DYNAMIC(CZynColorListCtrl)
public:
    // The sample words in the text, link, visited-link and active-link colours.
    static constexpr UINT kSampleStringIds[4] = {IDS_COLOR_SAMPLE_TEXT, IDS_COLOR_SAMPLE_LINK, IDS_COLOR_SAMPLE_VISITED,
                                                 IDS_COLOR_SAMPLE_ACTIVE};
    // Frames: a selected item's with and without the keyboard focus, then the unselected
    // item's white frame and the black line over it.
    static constexpr COLORREF kFocusFrame = 0x02780000;
    static constexpr COLORREF kSelectedFrame = 0x02C86464;
    static constexpr COLORREF kPlainFrame = 0x02FFFFFF;
    static constexpr COLORREF kPlainLine = 0x02000000;
    static constexpr int kFrameWidth = 3;

    CZynColorListCtrl();
    ~CZynColorListCtrl() override;

    // db is not owned; FALSE for null.
    BOOL SetColorDB(CZynColorGalleryDB* db);
    // Lists the sets of the theme (the items' data their global indexes) and makes an
    // empty picture cache for them; FALSE for a theme out of range.
    BOOL LoadTheme(int theme);
    void ChangeAllItems(int theme);
    // The first selected item, -1 for none.
    int GetSelectedItem() const;
    // Selects one item (index < 0: none) and, for an item, scrolls to it and tells the
    // notify window.
    void SetSelectedItem(int index);
    void EnsureVisible(int index);

    void drawItem(CDC* dc, const RECT* itemRect, int index, Item* item) override;

    UINT getChangeMessage() const { return changeMessage_; }
    // Receives the change message (wParam 0, lParam 0), posted; not owned, may be null.
    CWnd* m_pNotifyWnd = nullptr;

protected:
    void ClearImageCache();
    BOOL AllocImageCache(int first, int count);
    // The drawing colour of a set's colour: palette-relative while the palette is in use.
    COLORREF drawColor(COLORREF color, COLORREF fallback) const;
    void postChange();

    void OnLButtonDown(UINT flags, CPoint point);
    // A double click on a set: its parent hears NM_DBLCLK (an NMITEMACTIVATE with the item).
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);

    DECLARE_MESSAGE_MAP()

private:
    CZynColorGalleryDB* db_ = nullptr;
    UINT changeMessage_ = 0;
    std::vector<std::unique_ptr<picoImage>> imageCache_;
    int cacheSize_ = 0;
    int cacheFirst_ = 0;
};

class CZynColorGalleryDlg : public CDialog {
    DECLARE_DYNAMIC(CZynColorGalleryDlg)
public:
    enum { IDD = IDD_COLOR_GALLERY, kThemeListId = 21591, kGridPlaceId = 21592, kGridId = 20973 };
    static constexpr int kItemWidth = 95;
    static constexpr int kItemHeight = 100;
    static constexpr int kItemMargin = 5;

    explicit CZynColorGalleryDlg(CWnd* parent = nullptr);
    ~CZynColorGalleryDlg() override;

    // In: the page's current colours; out, after IDOK: the chosen set.
    CZynColorGalleryDB::ColorGalleryData m_result;

    CZynColorGalleryDB& database() { return db_; }
    CZynColorListCtrl& colorList() { return colorList_; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint();
    void OnThemeChange();
    // A double click on a set chooses it, as choosing it and OK do.
    void OnGridDoubleClick(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

    CListBoxHscrl themeList_;
    int firstPaint_ = 1;
    int theme_ = 0;
    CZynColorGalleryDB db_;
    CZynColorListCtrl colorList_;
};
