/*
 * Draws the colour sets of one theme as a grid and lets a dialog pick one of them. The dialog
 * hands its database to the grid, and LoadTheme adds items whose data is the set's index over all
 * themes. drawItem uses that index both to fetch the set and to find its slot in the picture
 * cache. Selections are positions within the theme, so OnOK converts the position back to an
 * overall index before it fills m_result. The database must be set before a theme is loaded.
 */
#include "controls/ZynColorListCtrl.h"

#include "platform/common/VykCommon.h"
#include "platform/common/ZynColorUtil.h"
#include "platform/image/picoImage.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/GdiObjects.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Resources.h"

#include <cmath>
#include <new>

IMPLEMENT_DYNAMIC(CZynColorListCtrl, CZynListCtrlCustom)

BEGIN_MESSAGE_MAP(CZynColorListCtrl, CZynListCtrlCustom)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {
// The colours a page without its own shows: black text, the browsers' link colours, a
// white page.
constexpr COLORREF kDefaultBackground = RGB(255, 255, 255);
constexpr COLORREF kDefaultText = RGB(0, 0, 0);
constexpr COLORREF kDefaultLink = RGB(0, 0, 255);
constexpr COLORREF kDefaultVlink = RGB(128, 0, 128);
constexpr COLORREF kDefaultAlink = RGB(255, 0, 0);
}  // namespace

// Registering the same text again gives the same number, so a receiver can find the message by its
// name.
CZynColorListCtrl::CZynColorListCtrl() : changeMessage_(RegisterWindowMessage(u"GAL_COLOR_CHANGED")) {}

CZynColorListCtrl::~CZynColorListCtrl() { ClearImageCache(); }

BOOL CZynColorListCtrl::SetColorDB(CZynColorGalleryDB* db) {
    if (!db) return FALSE;
    db_ = db;
    return TRUE;
}

void CZynColorListCtrl::ClearImageCache() {
    imageCache_.clear();
    // With a size of 0, the slot test in drawItem fails for every item, so no picture is looked up
    // in the emptied cache.
    cacheSize_ = 0;
    cacheFirst_ = 0;
}

// Size and first index are set after the resize has succeeded. On failure the cache stays empty
// and the sets are drawn without their pictures. A count of 0 succeeds.
BOOL CZynColorListCtrl::AllocImageCache(int first, int count) {
    ClearImageCache();
    if (count < 0) return FALSE;
    try {
        imageCache_.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        imageCache_.clear();
        return FALSE;
    }
    cacheSize_ = count;
    cacheFirst_ = first;
    return TRUE;
}

BOOL CZynColorListCtrl::LoadTheme(int theme) {
    if (!db_ || theme < 0 || theme >= db_->GetThemeCount()) return FALSE;
    int first = 0;
    // Overall indexes run through the themes in order: if themes 0 and 1 have 10 and 8 sets, theme
    // 2 starts at 18. Items are appended to those already there, so ChangeAllItems deletes the old
    // ones first.
    for (int t = 0; t < theme; ++t) first += db_->GetNumColorData(t);
    const int count = db_->GetNumColorData(theme);
    for (int i = 0; i < count; ++i) AppendItem(first + i);
    ClearImageCache();
    return AllocImageCache(first, count);
}

void CZynColorListCtrl::ChangeAllItems(int theme) {
    DeleteAllItems();
    LoadTheme(theme);
    InvalidateAllItems();
    if (GetSafeHwnd()) Invalidate(TRUE);
}

// The selection is read from the item states each time instead of being stored, so it is also
// right after the base class has handled a click.
int CZynColorListCtrl::GetSelectedItem() const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, kStateSelected)) return i;
    return -1;
}

void CZynColorListCtrl::postChange() {
    // Posted, not sent: the receiver runs after the current handler has returned and then reads
    // the settled selection.
    if (m_pNotifyWnd && m_pNotifyWnd->GetSafeHwnd()) m_pNotifyWnd->PostMessage(changeMessage_, 0, 0);
}

void CZynColorListCtrl::SetSelectedItem(int index) {
    SelectAllItems(SELECT_CLEAR);
    InvalidateAllItems();
    // Clearing the selection posts no message. Choosing an item posts one even if it was already
    // selected.
    if (index < 0) return;
    SelectItem(index, SELECT_SET);
    anchorItem_ = index;
    SetFocusItem(index);
    EnsureVisible(index);
    postChange();
}

void CZynColorListCtrl::EnsureVisible(int index) {
    if (columns_ <= 0 || !GetSafeHwnd()) return;
    // Scrolls as little as needed. With 3 columns and cells 110 high, item 7 is in row 2 with its
    // top at 220; in a client area 300 high at position 0 its bottom, 330, is cut off, so the grid
    // scrolls to 30.
    const int rowTop = (index / columns_) * cellHeight();
    const int pos = GetScrollPos(SB_VERT);
    CRect client;
    GetClientRect(&client);
    if (rowTop < pos) scrollTo(SB_VERT, rowTop);
    else if (rowTop + cellHeight() > pos + client.Height()) scrollTo(SB_VERT, rowTop + cellHeight() - client.Height());
}

COLORREF CZynColorListCtrl::drawColor(COLORREF color, COLORREF fallback) const {
    // The mask drops the high byte, so that the palette-relative flag 0x02000000 can be put there
    // when a palette is in use.
    const COLORREF rgb = (color == ZynColorUtil::kNoColor ? fallback : color) & 0x00FFFFFF;
    return paletteSelected_ ? (0x02000000 | rgb) : rgb;
}

void CZynColorListCtrl::drawItem(CDC* dc, const RECT* itemRect, int, Item* item) {
    if (!dc || !itemRect || !item || !db_) return;
    CZynColorGalleryDB::ColorGalleryData set;
    if (!db_->GetColorData(item->data, set)) return;
    if (!(item->redrawMask & kRedrawAll)) return;

    CRect inner(*itemRect);
    // Keeps the swatch clear of the frame drawn around it at the end.
    inner.DeflateRect(kFrameWidth, kFrameWidth);
    dc->FillSolidRect(&inner, drawColor(set.bgcolor.color, kDefaultBackground));

    // With cacheFirst_ at 18, the set with index 20 uses slot 2. The range test also covers a
    // cache that could not be allocated.
    const int slot = item->data - cacheFirst_;
    if (!set.background.IsEmpty() && slot >= 0 && slot < cacheSize_) {
        std::unique_ptr<picoImage>& cached = imageCache_[static_cast<size_t>(slot)];
        if (!cached) {
            // Read and scaled once per theme load; a picture that cannot be read is tried
            // again at the next drawing.
            auto image = std::make_unique<picoImage>();
            if (image->read(set.background.GetString())) {
                const int w = image->width(), h = image->height();
                // Rounding could give 0 for a very small picture, for example 1 pixel at a factor
                // of 0.25, so each side is kept at 1 or more.
                const int scaledW = std::max(1, static_cast<int>(std::lround(w * GetZoomSize(w))));
                const int scaledH = std::max(1, static_cast<int>(std::lround(h * GetZoomSize(h))));
                if (scaledW != w || scaledH != h) image->resize(scaledW, scaledH);
                cached = std::move(image);
            }
        }
        if (cached) {
            CPalEngineer* palettes = CPalEngineer::getInstance();
            cached->draw_tiles(dc, inner, CPoint(0, 0), false, palettes ? palettes->getPalette() : nullptr, 1.0f,
                               1.0f);
        }
    }

    CFont* oldFont = static_cast<CFont*>(dc->SelectStockObject(DEFAULT_GUI_FONT));
    // The words are drawn without a background so that the swatch shows through. Font, mode and
    // colour are put back below because the device context belongs to the caller.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->GetTextColor();
    // The order must match kSampleStringIds, as one index picks both the word and its colour.
    const COLORREF colors[4] = {drawColor(set.text.color, kDefaultText), drawColor(set.link.color, kDefaultLink),
                                drawColor(set.vlink.color, kDefaultVlink), drawColor(set.alink.color, kDefaultAlink)};
    for (int i = 0; i < 4; ++i) {
        const CString word = ZynResources::getString(kSampleStringIds[i]);
        dc->SetTextColor(colors[i]);
        // The words stand 5, 25, 45 and 65 pixels below the top of the swatch.
        dc->TextOut(inner.left + 5, inner.top + 5 + 20 * i, word.GetString(), word.GetLength());
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    if (oldFont) dc->SelectObject(oldFont);

    // Rectangle fills its inside with the current brush; a hollow one keeps the swatch and words
    // visible.
    CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(HOLLOW_BRUSH));
    // The pen lives only inside this call, so the old one is selected back before it is destroyed.
    // PS_INSIDEFRAME keeps a wide line within the item's rectangle.
    auto frame = [&](int width, COLORREF color) {
        CPen pen(PS_INSIDEFRAME, width, color);
        CPen* old = dc->SelectObject(&pen);
        dc->Rectangle(itemRect);
        dc->SelectObject(old);
    };
    if (item->state & kStateSelected) {
        frame(kFrameWidth, GetFocus() == this ? kFocusFrame : kSelectedFrame);
    } else {
        frame(kFrameWidth, kPlainFrame);
        // Covers the outermost pixel of the white frame, which leaves two white pixels inside the
        // black line.
        frame(1, kPlainLine);
    }
    if (oldBrush) dc->SelectObject(oldBrush);
}

void CZynColorListCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // The four arrow keys have consecutive codes: left, up, right, down.
    if (key >= VK_LEFT && key <= VK_DOWN && columns_ > 0) {
        // With nothing selected s is -1, and no arrow key picks an item: either move is false or
        // next stays -1.
        const int s = GetSelectedItem();
        const int count = GetItemCount();
        int next = s;
        bool move = true;
        switch (key) {
        case VK_LEFT:
            // Left stops at the first column instead of going to the row above.
            move = s % columns_ != 0;
            next = s < 0 ? -1 : s - 1;
            break;
        case VK_UP:
            move = !(s >= 0 && s < columns_);
            next = s < 0 ? -1 : s - columns_;
            break;
        case VK_RIGHT:
            // Right stops at the end of a row and at the last item: with 3 columns and 8 items, at
            // 2, 5 and 7.
            move = !((s + 1) % columns_ == 0 || s + 1 == count);
            next = s < 0 ? -1 : s + 1;
            break;
        default:  // VK_DOWN
            // Down needs an item directly below. With 3 columns and 8 items, 4 moves to 7, but 5
            // stays.
            move = !(s >= count - columns_);
            next = s < 0 ? -1 : s + columns_;
            break;
        }
        if (move) SetSelectedItem(next);
    }
    CZynListCtrlCustom::OnKeyDown(key, repeat, flags);
}

void CZynColorListCtrl::OnLButtonDown(UINT flags, CPoint point) {
    // Remembered so that a click which leaves the selection as it was posts nothing.
    const int before = GetSelectedItem();
    SetFocus();
    // Shift and Ctrl are taken away: the colour list keeps a single selection.
    CZynListCtrlCustom::OnLButtonDown(flags & ~(MK_SHIFT | MK_CONTROL), point);
    if (GetSelectedItem() != before) postChange();
}

void CZynColorListCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    // The first press of the pair chose the set; the second tells the parent.
    OnLButtonDown(flags, point);
    const int item = HitTest(point.x, point.y);
    CWnd* parent = GetParent();
    if (item < 0 || !parent) return;
    NMITEMACTIVATE activate{};
    activate.hdr.hwndFrom = m_hWnd;
    activate.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = item;
    activate.ptAction = point;
    // Sent, not posted, because the structure is a local variable and must still exist while the
    // parent reads it.
    parent->SendMessage(WM_NOTIFY, activate.hdr.idFrom, reinterpret_cast<LPARAM>(&activate));
}

void CZynColorListCtrl::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    SetFocusItem(GetSelectedItem());
}

void CZynColorListCtrl::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    SetFocusItem(GetSelectedItem());
}

// ---- the gallery dialog

IMPLEMENT_DYNAMIC(CZynColorGalleryDlg, CDialog)

BEGIN_MESSAGE_MAP(CZynColorGalleryDlg, CDialog)
    ON_WM_PAINT()
    ON_LBN_SELCHANGE(CZynColorGalleryDlg::kThemeListId, &CZynColorGalleryDlg::OnThemeChange)
    ON_NOTIFY(NM_DBLCLK, CZynColorGalleryDlg::kGridId, &CZynColorGalleryDlg::OnGridDoubleClick)
END_MESSAGE_MAP()

CZynColorGalleryDlg::CZynColorGalleryDlg(CWnd* parent) : CDialog(IDD, parent) {}

CZynColorGalleryDlg::~CZynColorGalleryDlg() = default;

void CZynColorGalleryDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kThemeListId, themeList_);
}

BOOL CZynColorGalleryDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches themeList_ to its control; the list cannot
    // be filled before that.
    CDialog::OnInitDialog();
    colorList_.SetColorDB(&db_);

    CStringArray names;
    db_.GetThemeName(&names);
    if (names.GetSize() == 0) {
        const CString folder = CVykCommon::getProductFolder(CZynColorGalleryDB::kGalleryFolder, 0);
        CVykCommon::reportMissingProductData(folder.IsEmpty() ? CString() : folder + CZynColorGalleryDB::kGalleryFileName,
                                             u"the colour gallery shows no colour sets");
    }
    if (names.GetSize() > 0) {
        themeList_.beforeAddStringLoop(1);
        for (int i = 0; i < names.GetSize(); ++i) themeList_.AddString(names[i].GetString());
        themeList_.afterAddStringLoop();
    }

    int item = -1;
    theme_ = 0;
    // If the caller's colours match no set, the dialog opens on theme 0 with item 0 selected.
    const int found = db_.GetDataIndex(m_result);
    if (found >= 0) item = db_.GetIndex(found, theme_);
    themeList_.SetCurSel(theme_);
    if (item < 0) item = 0;

    CRect place;
    CWnd* placeholder = GetDlgItem(kGridPlaceId);
    if (placeholder) {
        placeholder->GetWindowRect(&place);
        // A child window is placed in its parent's client coordinates, while GetWindowRect gives
        // screen coordinates.
        ScreenToClient(&place);
    }
    colorList_.Create(WS_EX_CLIENTEDGE, u"", 0x50B30000, place, this, kGridId);
    // Made last, the grid would come after Cancel in the Tab order: it takes its place's.
    if (placeholder)
        colorList_.SetWindowPos(placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    colorList_.SetItemSize(kItemWidth, kItemHeight);
    colorList_.SetItemMargin(kItemMargin, kItemMargin);
    // The items have to exist before one can be selected and scrolled to.
    colorList_.LoadTheme(theme_);
    colorList_.SetSelectedItem(item);

    themeList_.SetFocus();
    return TRUE;
}

void CZynColorGalleryDlg::OnPaint() {
    CDialog::OnPaint();
    // The focus goes to the theme list again at the first paint, once. Later paints must not take
    // it away from the grid.
    if (firstPaint_) {
        themeList_.SetFocus();
        firstPaint_ = 0;
    }
}

void CZynColorGalleryDlg::OnThemeChange() {
    // The row number serves as the theme number, so the list must keep the order in which the
    // names were added.
    theme_ = themeList_.GetCurSel();
    colorList_.ChangeAllItems(theme_);
    colorList_.SetSelectedItem(0);
}

void CZynColorGalleryDlg::OnGridDoubleClick(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    // The cast relies on the notification coming from the grid, which sends an NMITEMACTIVATE
    // beginning with this header.
    if (header && reinterpret_cast<NMITEMACTIVATE*>(header)->iItem >= 0 && colorList_.GetSelectedItem() >= 0) OnOK();
}

void CZynColorGalleryDlg::OnOK() {
    // Without a chosen set the caller's colours stay as they were.
    const int selected = colorList_.GetSelectedItem();
    // The result is filled before the base call ends the dialog, so the caller finds it once the
    // dialog has returned.
    if (selected >= 0) db_.GetColorData(db_.GetTotalIndex(theme_, selected), m_result);
    CDialog::OnOK();
}
