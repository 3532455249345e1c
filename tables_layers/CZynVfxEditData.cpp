#include "platform/windows/ResourceIds.h"
#include "tables_layers/CZynVfxEditData.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/CZynScrSvsData.h"
#include "platform/scriptdata/CZynScrVfxDbData.h"
#include "platform/windows/Wnd.h"
#include "tables_layers/VfxEffectPage.h"
#include "tables_layers/VfxLayoutPage.h"
#include "tables_layers/VfxPropSheet.h"

namespace {

// The first effect entry of the layer; -1 when it has none.
int entryOf(const CZynScrSvsData& data, const CString& layer) {
    for (int i = 0; i < data.zynSsdGetSvsVfxDataCount(); ++i)
        if (data.zynSsdGetSvsVfxLayerID(i) == layer) return i;
    return -1;
}

// Writes the entries as the effect page does, with the effect database's texts when it can be
// read (the sheet may be missing for want of its dialog templates alone), else the built-in ones.
void saveEntries(CZynScrSvsData& data) {
    CZynScrVfxDbData database;
    database.zynSvdCreateDbData();
    data.zynSsdWriteVfxData(&database);
}

}  // namespace

// The caption of the unseen sheet.
constexpr UINT kHiddenCaption = IDS_LAYER;

CZynVfxEditData::CZynVfxEditData(Document* document, Element* div, CCSSDataManager* css)
    : doc_(document), div_(div) {
    if (!document || !div) return;
    focus_ = ::GetFocus();
    sheet_ = std::make_unique<CZynVfxPropSheet>(kHiddenCaption, nullptr, document, div, css, nullptr, 0, nullptr, 0);
    if (!sheet_->Create(CWnd::GetSafeOwner_(nullptr), WS_CHILD | WS_DISABLED, 0)) sheet_.reset();
}

CZynVfxEditData::~CZynVfxEditData() {
    sheet_.reset();
    if (focus_ && ::IsWindow(focus_) && ::GetFocus() != focus_) CWnd::FromHandle(focus_)->SetFocus();
}

bool CZynVfxEditData::sheetReady() const {
    return sheet_ && sheet_->m_hWnd && sheet_->effectPage()->m_hWnd && sheet_->effectPage()->hasDatabase();
}

CString CZynVfxEditData::layerId() const {
    const Node* div = div_.get();
    return div && div->isElement() ? CString(static_cast<const Element*>(div)->getAttribute(u"id"))
                                   : CString();
}

bool CZynVfxEditData::zynVedGetEffect(CString& parameter, bool& loop) {
    parameter.Empty();
    loop = false;
    CString layer = layerId();
    if (!doc_ || layer.IsEmpty()) return true;
    if (sheetReady()) {
        CZynVfxEffectPage* page = sheet_->effectPage();
        parameter = page->effectParameter;
        loop = page->loop != 0;
        sheet_->layoutPage()->OnCancel();
        page->OnCancel();
        return true;
    }
    CZynScrSvsData data(doc_);
    data.zynSsdCreateSvsData();
    int at = entryOf(data, layer);
    if (at >= 0) {
        parameter = data.zynSsdGetSvsVfxEffectParam(at);
        loop = data.zynSsdGetSvsVfxLoop(at) != 0;
    }
    return true;
}

bool CZynVfxEditData::zynVedSetEffect(const CString& parameter, bool loop) {
    CString layer = layerId();
    if (!doc_ || layer.IsEmpty() || parameter.GetLength() != 4) return false;
    if (sheetReady()) {
        // Only the effect data is committed: the layout page would rewrite the DIV's style
        // and renumber its siblings.
        CZynVfxEffectPage* page = sheet_->effectPage();
        page->effectParameter = parameter;
        page->zynVfeLoadLayerEffect();
        page->loop = loop ? 1 : 0;
        page->loopCheck.SetCheck(loop ? BST_CHECKED : BST_UNCHECKED);
        page->OnOK();
        return true;
    }
    // Without the effect database there is no entry name or delay for an effect, except
    // where the page already has the same effect on another layer (a copied DIV): its entry
    // is copied.
    if (parameter[0] == kNoEffect) {
        zynVedClearEffect();
        return true;
    }
    CZynScrSvsData data(doc_);
    data.zynSsdCreateSvsData();
    int model = -1;
    for (int i = 0; i < data.zynSsdGetSvsVfxDataCount() && model < 0; ++i)
        if (data.zynSsdGetSvsVfxEffectParam(i) == parameter && data.zynSsdGetSvsVfxLayerID(i) != layer) model = i;
    if (model < 0) return false;
    int at = entryOf(data, layer);
    if (at < 0) at = data.zynSsdAddSvsVfxData(data.zynSsdGetSvsVfxElementName(model), data.zynSsdGetSvsVfxEventName(model));
    data.zynSsdSetSvsVfxLayerID(at, layer);
    data.zynSsdSetSvsVfxEntryName(at, data.zynSsdGetSvsVfxEntryName(model));
    data.zynSsdSetSvsVfxEffectParam(at, parameter);
    data.zynSsdSetSvsVfx1stDelayTime(at, data.zynSsdGetSvsVfx1stDelayTime(model));
    data.zynSsdSetSvsVfxNxtDelayTime(at, data.zynSsdGetSvsVfxNxtDelayTime(model));
    data.zynSsdSetSvsVfxLoop(at, loop ? 1 : 0);
    saveEntries(data);
    return true;
}

void CZynVfxEditData::zynVedClearEffect() {
    CString layer = layerId();
    if (!doc_ || layer.IsEmpty()) return;
    if (sheetReady()) {
        CZynVfxEffectPage* page = sheet_->effectPage();
        // A layer without an effect leaves the page as it is.
        if (page->effectParameter.IsEmpty()) return;
        page->effectList.SetCurSel(0);
        page->patternList.SetCurSel(-1);
        page->OnOK();
        return;
    }
    // Without the sheet (no templates, or no effect database) the entry goes all the same:
    // an effect left behind would start on a layer that is gone.
    CZynScrSvsData data(doc_);
    data.zynSsdCreateSvsData();
    bool removed = false;
    for (int at = entryOf(data, layer); at >= 0; at = entryOf(data, layer)) {
        data.zynSsdRemoveSvsVfxData(at);
        removed = true;
    }
    if (removed) saveEntries(data);
}
