/*
 * Shows one layer's id, position, size, background and z order, and writes them back on OK.
 * OnInitDialog has divData_ read the layer, fills the controls from it and builds the z-order
 * list. While the page is open, the handlers keep the list, its spin and the id check in step, the
 * spin position standing for the index of the selected item. On OK the new z-indexes come from the
 * places of the items in the list, not from the numbers they were read with. bound_ tells whether
 * the layer could be read; without it nothing is written.
 */
#include "platform/windows/ResourceIds.h"
#include "tables_layers/VfxLayoutPage.h"

#include "platform/common/HtmlId.h"
#include "platform/common/PathFunctions.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/site/FileProperty.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/WideNumbers.h"
#include "tables_layers/VfxPropSheet.h"

namespace {

// The toolkit's plug-in dialog of a positioned element: made with the page's adapter, the
// element and the parent window; the caller runs it modally and deletes it.
using VfxPluginDialogFactory = CDialog* (*)(CZynCoreAdapterIF* adapter, Element* element, CWnd* parent);

// The controls that zynVflDisableSize greys out together. Left and top are not among them, so the
// layer can still be moved when its size is fixed.
constexpr UINT kSizeControls[] = {CZynVfxLayoutPage::kWidth, CZynVfxLayoutPage::kWidthSpin,
                                  CZynVfxLayoutPage::kHeight, CZynVfxLayoutPage::kHeightSpin,
                                  CZynVfxLayoutPage::kSizeFromContent};

// BODY's z-index from the DIV data's packed value (upper 16 bits), with its sign.
int bodyZIndexOf(const CZynVfxDivData& data) { return int(std::int16_t(std::uint32_t(data.bodyZIndex) >> 16)); }

}  // namespace

// ---- the z-order list --------------------------------------------------------------------------

void CZynOddListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    // The list is owner-drawn, so nothing appears in an item unless it is painted here. Requests
    // for another control or without a page are ignored.
    if (!dis || !page_ || dis->CtlType != ODT_LISTBOX || dis->CtlID != CZynVfxLayoutPage::kZOrder) return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc) return;
    const CRect item = dis->rcItem;
    // A full draw and a change of selection both repaint the whole item, because the selection
    // changes the text colour and the background.
    if (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        const bool selected = (dis->itemState & ODS_SELECTED) != 0;
        const COLORREF oldText = dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const COLORREF oldBack = dc->SetBkColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // The length of 0 draws no characters: with ETO_OPAQUE the call just fills the item's
        // rectangle with the background colour set above.
        dc->ExtTextOut(item.left, item.top, ETO_OPAQUE, &item, u"", 0, nullptr);
        const CZynVfxLayoutPage::ZItem* z = page_->zItem(int(dis->itemID));
        const bool target = z && z->kind == CZynVfxLayoutPage::KIND_TARGET;
        CFont bold;
        CFont* oldFont = nullptr;
        if (target) {
            LOGFONT lf;
            if (CFont* font = GetFont()) font->GetLogFont(&lf);
            lf.lfWeight = FW_BOLD;
            if (bold.CreateFontIndirect(&lf)) oldFont = dc->SelectObject(&bold);
        }
        CString text;
        GetText(int(dis->itemID), text);
        // The mark is only painted. The list keeps the plain id as its text, so code that reads
        // the item back never sees the star.
        if (target && page_->idErrors() != 0) text += u" *";
        CRect place = item;
        place.DeflateRect(1, 1);
        dc->DrawText(text, &place, DT_SINGLELINE | DT_VCENTER);
        // The bold font is a local object that is deleted at the end of this block, and a font
        // must not be deleted while a device context still has it selected.
        if (oldFont) dc->SelectObject(oldFont);
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBack);
    }
    // DrawFocusRect inverts pixels, so the same call draws the rectangle when focus arrives and
    // wipes it when focus leaves.
    if (dis->itemAction & ODA_FOCUS) dc->DrawFocusRect(&item);
}

// ---- the page ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZynVfxLayoutPage, CPropertyPage)
    ON_WM_DESTROY()
    ON_LBN_SELCHANGE(CZynVfxLayoutPage::kZOrder, &CZynVfxLayoutPage::OnZOrderChange)
    ON_EN_CHANGE(CZynVfxLayoutPage::kId, &CZynVfxLayoutPage::OnIdChange)
    ON_BN_CLICKED(CZynVfxLayoutPage::kBrowse, &CZynVfxLayoutPage::OnBrowse)
    ON_BN_CLICKED(CZynVfxLayoutPage::kSizeFromContent, &CZynVfxLayoutPage::OnSizeFromContent)
    ON_BN_CLICKED(CZynVfxLayoutPage::kPlugin, &CZynVfxLayoutPage::OnPlugin)
END_MESSAGE_MAP()

CZynVfxLayoutPage::CZynVfxLayoutPage(CZynVfxPropSheetCore* core, CZynCoreAdapterIF* adapter, Document* document,
                                     Element* target, CCSSDataManager* css, const RECT* rect, int newFlag)
    : CPropertyPage(IDD),
      core_(core),
      adapter_(adapter),
      document_(document),
      target_(target),
      css_(css),
      hasRect_(rect != nullptr),
      rect_(rect ? CRect(*rect) : CRect()),
      newFlag_(newFlag),
      divData_(std::make_unique<CZynVfxDivDataWithHierarchy>()) {}

CZynVfxLayoutPage::~CZynVfxLayoutPage() = default;

void CZynVfxLayoutPage::zynVflSetAlwaysInsertToBody(bool on) { divData_->setAlwaysInsertToBody(on); }

// May be called before the page has a window: the flag is then all that is kept, and OnInitDialog
// calls this again once the controls exist.
void CZynVfxLayoutPage::zynVflDisableSize() {
    sizeDisabled_ = true;
    if (!m_hWnd) return;
    for (UINT id : kSizeControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
}

// Once the edit exists its text counts, since the member lags behind the typing until the next
// UpdateData(TRUE). Before that the member is the only value there is. heightText works the same
// way.
CString CZynVfxLayoutPage::widthText() const {
    if (!widthEdit.m_hWnd) return width;
    CString text;
    widthEdit.GetWindowText(text);
    return text;
}

CString CZynVfxLayoutPage::heightText() const {
    if (!heightEdit.m_hWnd) return height;
    CString text;
    heightEdit.GetWindowText(text);
    return text;
}

// Sets both the member and the edit, so that a later UpdateData in either direction keeps the new
// text. setHeightText does the same.
void CZynVfxLayoutPage::setWidthText(const CString& text) {
    width = text;
    if (widthEdit.m_hWnd) widthEdit.SetWindowText(text.GetString());
}

void CZynVfxLayoutPage::setHeightText(const CString& text) {
    height = text;
    if (heightEdit.m_hWnd) heightEdit.SetWindowText(text.GetString());
}

// Binds the controls and carries left, top, width, height and the image. The id and the background
// colour are only bound here: OnInitDialog and OnOK move their values by hand.
void CZynVfxLayoutPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kId, idEdit);
    DDX_Control(pDX, kLeft, leftEdit);
    DDX_Control(pDX, kTop, topEdit);
    DDX_Control(pDX, kWidth, widthEdit);
    DDX_Control(pDX, kHeight, heightEdit);
    DDX_Control(pDX, kLeftSpin, leftSpin);
    DDX_Control(pDX, kTopSpin, topSpin);
    DDX_Control(pDX, kWidthSpin, widthSpin);
    DDX_Control(pDX, kHeightSpin, heightSpin);
    DDX_Control(pDX, kLegend, legend);
    DDX_Control(pDX, kBackColor, backColor);
    DDX_Control(pDX, kImage, imageEdit);
    DDX_Control(pDX, kZOrder, zOrder);
    DDX_Control(pDX, kZOrderSpin, zOrderSpin);
    DDX_Text(pDX, kLeft, left);
    DDV_MinMaxInt(pDX, left, -9999, 9999);
    DDX_Text(pDX, kTop, top);
    DDV_MinMaxInt(pDX, top, -9999, 9999);
    // Width and height travel as text, not as numbers, because an empty edit is a valid state that
    // means no size. Left and top must hold a number from -9999 to 9999.
    DDX_Text(pDX, kWidth, width);
    DDX_Text(pDX, kHeight, height);
    DDX_Text(pDX, kImage, image);
}

BOOL CZynVfxLayoutPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    {
        // A fresh device context has the system font selected, so the list's own font is put in
        // before measuring. The items would otherwise get the height of another font.
        CClientDC dc(&zOrder);
        if (CFont* font = zOrder.GetFont()) dc.SelectObject(font);
        TEXTMETRIC metrics;
        dc.GetTextMetrics(&metrics);
        zOrder.SetItemHeight(0, UINT(metrics.tmHeight));
    }
    zOrderSpin.SetRange32(0, 0);
    backColor.zynFill();

    if (divData_->zynVddCreateDivData(document_, target_, css_, hasRect_ ? &rect_ : nullptr, newFlag_)) {
        bound_ = true;
        // The list comes before the id, because fillZOrder may give the layer a new unique id.
        // openingId_ must then be set before the edit gets its text, as OnIdChange compares
        // against it to decide on the OK button.
        fillZOrder();
        openingId_ = divData_->id;
        idEdit.SetWindowText(openingId_.GetString());
        OnIdChange();
        left = divData_->left;
        top = divData_->top;
        // A stored size of 0 is shown as an empty edit, and OnOK turns the empty edit back into 0.
        // A width of 120 shows as "120".
        width.Empty();
        height.Empty();
        if (divData_->width) width.Format(u"%d", divData_->width);
        if (divData_->height) height.Format(u"%d", divData_->height);
        backColor.SetCurSelEx(divData_->backgroundColor);
        image = divData_->backgroundImage;
        UpdateData(FALSE);
    }
    leftSpin.SetRange32(-9999, 9999);
    leftSpin.SetPos32(divData_->left);
    topSpin.SetRange32(-9999, 9999);
    topSpin.SetPos32(divData_->top);
    widthSpin.SetRange32(1, 9999);
    widthSpin.SetPos32(divData_->width);
    heightSpin.SetRange32(1, 9999);
    heightSpin.SetPos32(divData_->height);
    // The template gives the spins no buddy: each steps the number beside it, given only now
    // so that an empty size stays empty until stepped.
    leftSpin.zynSetNumberBuddy(&leftEdit);
    topSpin.zynSetNumberBuddy(&topEdit);
    widthSpin.zynSetNumberBuddy(&widthEdit);
    heightSpin.zynSetNumberBuddy(&heightEdit);
    // The range is given upside down so that the up arrow lowers the position, which moves an item
    // towards the front. With 5 items and position 3, up asks for 2. The end value 5 is no item,
    // and OnNotify refuses it.
    zOrderSpin.SetRange32(zOrder.GetCount(), 0);
    zOrderSpin.SetPos32(std::max(targetItem(), 0));
    UpdateData(FALSE);

    // The legend's labels: left, top, width, height.
    static constexpr UINT kLegendLabelIds[4] = {IDS_LEGEND_LEFT, IDS_LEGEND_TOP, IDS_LEGEND_WIDTH, IDS_LEGEND_HEIGHT};
    CString labels[4];
    for (int i = 0; i < 4; ++i) labels[i].LoadString(kLegendLabelIds[i]);
    legend.zynVdgInit(labels[0], labels[1], labels[2], labels[3]);

    if (adapter_)
        if (CWnd* plugin = GetDlgItem(kPlugin)) plugin->EnableWindow(adapter_->isExtDialogEnabled(target_));
    // Makes up for a zynVflDisableSize call that came before the controls existed.
    if (sizeDisabled_) zynVflDisableSize();
    return TRUE;
}

// Finds the record through the item data, which is an index into zItems_. Returns null without a
// list window, for an index outside the list and for item data outside zItems_. The pointer holds
// only until insertItem grows the vector or fillZOrder clears it.
const CZynVfxLayoutPage::ZItem* CZynVfxLayoutPage::zItem(int index) const {
    if (!zOrder.m_hWnd || index < 0 || index >= zOrder.GetCount()) return nullptr;
    const std::uintptr_t at = zOrder.GetItemData(index);
    return at < zItems_.size() ? &zItems_[at] : nullptr;
}

// Searches by kind and not by text, as the target's text changes while its id is edited. Returns
// -1 before the list window exists or when no target item is in it.
int CZynVfxLayoutPage::targetItem() const {
    for (int i = 0; zOrder.m_hWnd && i < zOrder.GetCount(); ++i)
        if (const ZItem* z = zItem(i); z && z->kind == KIND_TARGET) return i;
    return -1;
}

// Records are only appended, so the indexes already stored in other items stay right. An index of
// -1 adds the item at the end of the list.
int CZynVfxLayoutPage::insertItem(int at, const CString& text, int zIndex, int kind) {
    zItems_.push_back({zIndex, kind});
    const int index = zOrder.InsertString(at, text.GetString());
    if (index >= 0) zOrder.SetItemData(index, zItems_.size() - 1);
    return index;
}

// With items of z-index 5, 3 and 1, a new 3 goes before the old 3 if orEqual is true, and between
// 3 and 1 if it is false. When no item qualifies, the index stays -1 and the new item goes last.
int CZynVfxLayoutPage::insertSorted(const CString& text, int zIndex, int kind, bool orEqual) {
    int at = -1;
    for (int i = 0; i < zOrder.GetCount(); ++i) {
        const ZItem* z = zItem(i);
        if (z && (orEqual ? z->zIndex <= zIndex : z->zIndex < zIndex)) {
            at = i;
            break;
        }
    }
    return insertItem(at, text, zIndex, kind);
}

// Builds the list in three steps whose order matters: siblings, then the parent layer, then the
// target. The parent goes in without orEqual, so it lands behind siblings of the same z-index. The
// target goes in with orEqual, so it lands in front of its equals. Siblings 2 and 0, a parent of 0
// and a target of 1 give 2, target, 0, parent.
void CZynVfxLayoutPage::fillZOrder() {
    zOrder.ResetContent();
    zItems_.clear();
    CZynVfxDivDataWithHierarchy& data = *divData_;
    for (int r = 0; r < data.zynVddGetPosDivDataCount(); ++r)
        insertSorted(data.zynVddGetPosDivID(r), data.zynVddGetPosDivZindex(r), KIND_SIBLING, true);
    insertSorted(data.zynVddGetParentLayerName(), bodyZIndexOf(data), KIND_PARENT, false);
    int zIndex = data.zIndex;
    // A layer that needs an id gets a unique one written into the data itself, and is sorted as
    // z-index 0 whatever was read.
    if (data.flags & CZynVfxDivData::FLAG_NEEDS_ID) {
        data.zynVddAssignUniqueLayerID(data.id);
        zIndex = 0;
    }
    // A target without a z-index of its own starts at the very front. From then on its place
    // counts, not the number in its record.
    const int at = (data.flags & CZynVfxDivData::FLAG_NO_ZINDEX) ? insertItem(0, data.id, zIndex, KIND_TARGET)
                                                                 : insertSorted(data.id, zIndex, KIND_TARGET, true);
    zOrder.SetCurSel(at);
}

// The text and the item data are read first because deleting the item loses both. The destination
// counts in the list after the removal: moving B from 1 to 3 in A B C D gives A C D, then A C D B,
// so B ends at index 3.
void CZynVfxLayoutPage::moveItem(int from, int to) {
    CString text;
    zOrder.GetText(from, text);
    const std::uintptr_t data = zOrder.GetItemData(from);
    zOrder.DeleteString(UINT(from));
    const int at = zOrder.InsertString(to, text.GetString());
    zOrder.SetItemData(at, data);
}

BOOL CZynVfxLayoutPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // The spin sends UDN_DELTAPOS before it changes its position, so iPos is still the index of
    // the item to move and iPos + iDelta is where it goes. Steps past either end are ignored: with
    // 5 items, 4 + 1 is refused. Whatever item is selected moves, siblings and the parent layer
    // included.
    if (header && header->idFrom == kZOrderSpin && header->code == UDN_DELTAPOS) {
        const NMUPDOWN* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        const int from = change->iPos;
        const int to = change->iPos + change->iDelta;
        const int count = zOrder.GetCount();
        if (from >= 0 && from < count && to >= 0 && to < count) {
            moveItem(from, to);
            zOrder.SetCurSel(to);
            zOrderSpin.SetPos32(to);
        }
        // The list moved the item; the spin keeps its own position.
        if (pResult) *pResult = 1;
        return TRUE;
    }
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

// Keeps the spin on the selected item, since OnNotify takes the item to move from the spin's
// position.
void CZynVfxLayoutPage::OnZOrderChange() { zOrderSpin.SetPos32(zOrder.GetCurSel()); }

// Runs on each change of the id edit and once directly from OnInitDialog. It works out the error
// bits, sets the state of the sheet's OK button and renames the target's item in the list.
void CZynVfxLayoutPage::OnIdChange() {
    CString text;
    idEdit.GetWindowText(text);
    text.Trim();
    int bits = 0;
    zynIsValidID(text, 0, bits);
    idErrors_ = unsigned(bits);
    // Uniqueness is only tested for an id that is well formed, so kIdInUse never appears together
    // with the other bits.
    if (idErrors_ == 0 && !divData_->zynVddIsUniqueLayerID(text)) idErrors_ |= kIdInUse;
    // The OK button belongs to the sheet, which is the page's parent. The id the layer came with
    // is accepted even when it has errors, so such a layer can still be edited without renaming
    // it.
    if (CWnd* sheet = GetParent())
        if (CWnd* ok = sheet->GetDlgItem(IDOK)) ok->EnableWindow(idErrors_ == 0 || text == openingId_);
    const int at = targetItem();
    if (at < 0) return;
    // A list box cannot change the text of an item, so the item is deleted and inserted again at
    // the same index with its item data and selection. Redrawing is off meanwhile to avoid
    // flicker, which is why the item has to be invalidated by hand afterwards.
    zOrder.SetRedraw(FALSE);
    const bool selected = zOrder.GetCurSel() == at;
    if (selected) zOrder.SetCurSel(-1);
    const std::uintptr_t data = zOrder.GetItemData(at);
    zOrder.DeleteString(UINT(at));
    const int again = zOrder.InsertString(at, text.GetString());
    zOrder.SetItemData(again, data);
    if (selected) zOrder.SetCurSel(again);
    zOrder.SetRedraw(TRUE);
    CRect place;
    zOrder.GetItemRect(again, &place);
    zOrder.InvalidateRect(&place);
}

void CZynVfxLayoutPage::OnSizeFromContent() {
    if (!adapter_) return;
    // Takes in what the user has typed first, since the UpdateData(FALSE) at the end rewrites the
    // edits from the members. If the host gives no size, width and height keep their text.
    UpdateData(TRUE);
    CSize size;
    if (adapter_->getElementSize(target_, &size)) {
        width.Format(u"%d", int(size.cx));
        height.Format(u"%d", int(size.cy));
    }
    UpdateData(FALSE);
}

void CZynVfxLayoutPage::OnBrowse() {
    if (!adapter_) return;
    UpdateData(TRUE);
    SiteIF* site = adapter_->getmysif();
    const CString absUrl = adapter_->getmyabsurl();
    CString current;
    // Turns the image address in the edit into a local path for the image chooser to start from.
    // Without a property object the path stays empty. The object is released as soon as the path
    // is read.
    if (BasePropertyIF* property = ZOZUtil::getPropertyIF(site, image, absUrl, adapter_->getBaseHref(), this)) {
        current = property->getFullPCPath(this);
        property->release();
    }
    const CString chosen = adapter_->GetImageFile(site, absUrl, CString(), current, this);
    // An empty answer from the chooser leaves the image as it was.
    if (!chosen.IsEmpty()) image = cat_file_colon(chosen.GetString());
    UpdateData(FALSE);
}

void CZynVfxLayoutPage::OnPlugin() {
    if (!adapter_ || !target_) return;
    CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    if (!functions) return;
    // The toolkit hands out a bare address by number, so nothing checks the cast: the function
    // type must match the toolkit's function exactly. If the toolkit or the function is not there,
    // the button does nothing.
    auto factory = reinterpret_cast<VfxPluginDialogFactory>(functions->GetDialogAddr(kPluginDialog));
    if (!factory) return;
    if (CDialog* dialog = factory(adapter_, target_, this)) {
        dialog->DoModal();
        delete dialog;
    }
}

void CZynVfxLayoutPage::OnOK() {
    // The default size must be in the edits before UpdateData reads them. The sheet may already
    // have applied it, and the second call then changes nothing.
    core_->zynVfxApplyDefaultSize();
    UpdateData(TRUE);
    CZynVfxDivDataWithHierarchy& data = *divData_;
    CString id;
    idEdit.GetWindowText(id);
    id.Trim();
    data.id = id;
    data.left = left;
    data.top = top;
    // An empty edit becomes 0, meaning no size. _wtoi reads leading digits only, so "12px" gives
    // 12 and "abc" gives 0.
    data.width = width.IsEmpty() ? 0 : _wtoi(width.GetString());
    data.height = height.IsEmpty() ? 0 : _wtoi(height.GetString());
    CString color;
    backColor.GetCurSelEx(color);
    data.backgroundColor = color;
    data.backgroundImage = image;

    // New z-indexes round BODY's: the item just above the parent layer gets base + 1, the one
    // just below base - 1.
    int parent = -1;
    for (int i = 0; i < zOrder.GetCount(); ++i)
        if (const ZItem* z = zItem(i); z && z->kind == KIND_PARENT) parent = i;
    // Without a parent item there is nothing to count from, and the z-indexes stay as they were
    // read.
    if (parent >= 0) {
        const int base = bodyZIndexOf(data);
        for (int i = 0; i < zOrder.GetCount(); ++i) {
            const ZItem* z = zItem(i);
            if (i == parent || !z) continue;
            // With base 0 and the list A, target, parent, B, the parent is at 2, so A gets 2, the
            // target 1 and B -1. Siblings the user did not move are renumbered as well.
            const int zIndex = base + parent - i;
            if (z->kind == KIND_TARGET) {
                data.zIndex = zIndex;
                continue;
            }
            CString text;
            zOrder.GetText(i, text);
            // An item record does not say which sibling it stands for, so siblings are matched by
            // id without regard to case. The target was dealt with above, so its edited id is
            // never compared here.
            for (int r = 0; r < data.zynVddGetPosDivDataCount(); ++r)
                if (data.zynVddGetPosDivID(r).CompareNoCase(text) == 0) data.zynVddSetPosDivZindex(r, zIndex);
        }
    }
    // Visibility is not edited on this page: it follows from the choice on the effect page.
    data.visible = core_->zynVfxIsInitiallyVisible() ? 1 : 0;
    if (bound_) data.zynVddWriteDivData();
    CPropertyPage::OnOK();
}

void CZynVfxLayoutPage::OnDestroy() {
    CPropertyPage::OnDestroy();
    // Releases what the data holds when the window goes. The object itself lives as long as the
    // page, so divData() still returns a valid reference afterwards.
    divData_->zynVddReleaseDivData();
}
