/*
 * Runs the two-page sheet for a layer's layout and effect, and keeps the load event of the page's
 * BODY in step with the effects. The core owns both pages, the script data and the event data, and
 * the pages reach each other through it. zynVfxCreateData sets aside the load statements that do
 * not come from effects, and zynVfxSaveEventActions later writes them back followed by the current
 * effect statements. On OK the sheet settles the layer's size before the pages store their values.
 * zynVfxPostEditAction fits an automatically sized layer to its content.
 */
#include "tables_layers/VfxPropSheet.h"

#include "document/QelHTMLDocUtil.h"
#include "document/ZynEvtNodeData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/scriptdata/CZynScrSvsData.h"
#include "platform/windows/UiHandler.h"
#include "tables_layers/DivUtil.h"
#include "tables_layers/VfxEffectPage.h"
#include "tables_layers/VfxLayoutPage.h"

namespace {

// The automatic size is meant for layers in these two states only. A null target counts as not a
// layer, so callers need not test for it.
bool isLayerWithOneChild(Element* target) {
    const int state = target ? DivUtil::_divStat(target) : DivUtil::DIVSTAT_NOT_LAYER;
    return state == DivUtil::DIVSTAT_UNITED || state == DivUtil::DIVSTAT_TABLE;
}

// The row of the event table whose name is `eventName` (without case); -1.
int eventIdOf(const CString& eventName) {
    for (unsigned id = 0; id < CZynEvtNodeData::kEventCount; ++id)
        if (CZynEvtNodeData::eventNameOf(id).CompareNoCase(eventName) == 0) return int(id);
    return -1;
}

}  // namespace

// ---- the core ----------------------------------------------------------------------------------

CZynVfxPropSheetCore::CZynVfxPropSheetCore(CZynCoreAdapterIF* adapter, Document* document, Element* target,
                                           CCSSDataManager* css, const RECT* rect, int newFlag)
    : document_(document), target_(target), adapter_(adapter) {
    // The pages are made here and not when they are added, so both objects exist even if the sheet
    // leaves the effect page out. Code that uses effectPage_ therefore tests its window, not the
    // pointer.
    layoutPage_ = new CZynVfxLayoutPage(this, adapter, document, target, css, rect, newFlag);
    effectPage_ = new CZynVfxEffectPage(this);
    scriptData_ = new CZynScrSvsData(document);
    eventData_ = new CZynEvtNodeData();
}

CZynVfxPropSheetCore::~CZynVfxPropSheetCore() {
    delete layoutPage_;
    delete effectPage_;
    delete scriptData_;
    delete eventData_;
}

// Loads the script and event data of the given element, or of BODY when it is null. Afterwards
// kept_ holds the load statements that are not from effects, and assocIndex_ the place of the load
// event, or -1 if the element has none.
void CZynVfxPropSheetCore::zynVfxCreateData(Element* element) {
    scriptData_->zynSsdCreateSvsData();
    assocIndex_ = -1;
    kept_.RemoveAll();
    Element* owner = element ? element : (document_ ? document_->getBODYElement() : nullptr);
    if (owner && eventData_->zynEvdCreateEvtData(document_, owner, nullptr)) {
        for (int i = 0; i < eventData_->zynEvdGetAssocDataCount(); ++i) {
            CString name;
            eventData_->zynEvdGetAssocEventName(i, name);
            if (name.CompareNoCase(CZynScrSvsData::kEventOnLoad) != 0) continue;
            eventData_->zynEvdGetAssocActionDataArray(i, kept_);
            assocIndex_ = i;
            break;
        }
    }
    // What the effects wrote is not the user's: take each effect statement out once.
    for (int i = 0; i < scriptData_->zynSsdGetSvsEvtDataCount(); ++i) {
        if (!scriptData_->zynSsdIsThisAction(i, CZynScrSvsData::kElementBody, CZynScrSvsData::kEventOnLoad))
            continue;
        const CString handler = scriptData_->zynSsdGetSvsEvtHandler(i);
        for (int k = 0; k < kept_.GetSize(); ++k) {
            // Only the first match goes for each effect statement. With a, fx, b, fx kept and a
            // single effect that wrote fx, the result is a, b, fx: the second fx stays as the
            // user's own.
            if (kept_[k] == handler) {
                kept_.RemoveAt(k);
                break;
            }
        }
    }
}

void CZynVfxPropSheetCore::zynVfxDestroyData() {
    eventData_->zynEvdDestroyEvtData();
    scriptData_->zynSsdDestroySvsData();
}

void CZynVfxPropSheetCore::zynVfpDisableSize() { layoutPage_->zynVflDisableSize(); }

// Marks the size as following the content. The size controls are disabled, and the flag later lets
// zynVfxApplyDefaultSize and zynVfxPostEditAction do their work.
void CZynVfxPropSheetCore::zynVfpAutoSize() {
    autoSize_ = true;
    zynVfpDisableSize();
}

// These four read the layer's data and not the edits, so a typed change shows up here only after
// the layout page's OnOK has stored it.
CString CZynVfxPropSheetCore::zynVfxLayerID() const { return layoutPage_->divData().id; }
int CZynVfxPropSheetCore::zynVfxLayerLeft() const { return layoutPage_->divData().left; }
int CZynVfxPropSheetCore::zynVfxLayerTop() const { return layoutPage_->divData().top; }
bool CZynVfxPropSheetCore::zynVfxLayerVisible() const { return layoutPage_->divData().visible != 0; }

void CZynVfxPropSheetCore::zynVfxApplyDefaultSize() {
    if (defaultSizeDone_) return;
    // Set before the tests, so while the flag stands a further call does nothing, even if this one
    // left the size alone. Both the sheet's OK handling and the layout page's OnOK call this
    // method.
    defaultSizeDone_ = true;
    if (!autoSize_ || !isLayerWithOneChild(target_)) return;
    if (!effectPage_->m_hWnd || effectPage_->selectedEffectIndex() < 1) return;
    // Each side is filled on its own: a width of 200 with an empty height becomes 200 by 10.
    if (layoutPage_->widthText().IsEmpty()) layoutPage_->setWidthText(u"10");
    if (layoutPage_->heightText().IsEmpty()) layoutPage_->setHeightText(u"10");
}

// A layer starts visible only with effect "0" and pattern "0". Effect "0" with pattern "1" starts
// hidden, and so does a layer with a real effect. Without an effect page window there is no choice
// to read, and the layer counts as visible.
bool CZynVfxPropSheetCore::zynVfxIsInitiallyVisible() const {
    if (!effectPage_->m_hWnd) return true;
    return effectPage_->selectedEffectID() == u"0" && effectPage_->selectedPatternID() == u"0";
}

// Joins the kept statements and those of the effects, in that order, and stores them as the
// element's event. kept_ and assocIndex_ describe the load event found by zynVfxCreateData, so
// that must have run before and the names passed must mean the same event.
void CZynVfxPropSheetCore::zynVfxSaveEventActions(const CString& elementName, const CString& eventName) {
    CStringArray statements;
    statements.Append(kept_);
    for (int i = 0; i < scriptData_->zynSsdGetSvsEvtDataCount(); ++i)
        if (scriptData_->zynSsdIsThisAction(i, elementName, eventName))
            statements.Add(scriptData_->zynSsdGetSvsEvtHandler(i));
    if (assocIndex_ < 0) {
        // Loaded without a document type, the event data lists only the events the element
        // carries: the first effect of a page needs its association made here.
        const int id = eventIdOf(eventName);
        // Nothing is added when there is no statement to store, when the event table does not know
        // the name, or when the event data has no element loaded.
        if (statements.IsEmpty() || id < 0 || !eventData_->zynEvdGetElementName().GetLength()) return;
        eventData_->zynEvdAddAssocData(unsigned(id), CZynEvtNodeData::eventNameOf(unsigned(id)), CString());
        // The new association is the last one. Keeping its index makes the next save update it
        // instead of adding another.
        assocIndex_ = eventData_->zynEvdGetAssocDataCount() - 1;
    }
    // The array replaces the old statements as a whole. If it is empty, the attribute is removed
    // so that no empty handler stays on the element.
    eventData_->zynEvdSetAssocActionDataArray(assocIndex_, statements);
    if (!statements.IsEmpty()) eventData_->zynEvdSaveAssocData(assocIndex_);
    else eventData_->zynEvdRemoveAssocAttr(assocIndex_);
}

void CZynVfxPropSheetCore::zynVfxPostEditAction() {
    if (!autoSize_ || !adapter_ || !document_ || !isLayerWithOneChild(target_)) return;
    CQelHTMLDocUtil* util = adapter_->getDocUtil();
    if (!util) return;
    CRect layout;
    util->getLayoutRect(target_, layout);
    // A layout of 0 by 0 gives nothing to fit, so the layer is left alone.
    if (layout.Width() == 0 && layout.Height() == 0) return;
    CSize size;
    // A host that cannot tell the content's size leaves the layer as it is.
    if (adapter_->getElementSize(target_, &size)) {
        // The two suspendRecord calls form a pair: no return may be put between them. The views
        // are updated inside so that the measurements below see the new size.
        document_->suspendRecord(true);
        util->setLayoutSize(target_, size);
        adapter_->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
        document_->suspendRecord(false);
    }
    if (!DivUtil::_getDivUnitedChild(target_)) return;
    CSize content;
    CRect now;
    // Resizing the layer can change the size of its content, so both are measured again. If the
    // content is now 120 by 40 and the layer 100 by 40, the layer is set to 120 by 40. When they
    // agree nothing is written.
    if (!adapter_->getElementSize(target_, &content) || (content.cx == 0 && content.cy == 0)) return;
    if (!util->getLayoutRect(target_, now) || (now.Width() == 0 && now.Height() == 0)) return;
    if (content.cx != now.Width() || content.cy != now.Height()) util->setLayoutSize(target_, content);
}

// ---- the sheet ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZynVfxPropSheet, CPropertySheet)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CZynVfxPropSheet::CZynVfxPropSheet(UINT captionId, CZynCoreAdapterIF* adapter, Document* document,
                                   Element* target, CCSSDataManager* css, const RECT* rect, int newFlag,
                                   CWnd* parent, UINT firstPage)
    : CPropertySheet(captionId, parent, firstPage),
      CZynVfxPropSheetCore(adapter, document, target, css, rect, newFlag) {
    // Takes the Apply button away. The flag has to be set before the sheet's window is created.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(layoutPage_);
    // Effects are scripts: a page kind that refuses SCRIPT gets no effect page.
    bool scripts = true;
    // Without an adapter, a document or its utility object, scripts are taken as allowed and the
    // effect page is added.
    if (adapter && adapter->getQelHTMLDoc())
        if (CQelHTMLDocUtil* util = adapter->getDocUtil()) scripts = util->isTagDefined(int(EID_SCRIPT));
    if (scripts) {
        AddPage(effectPage_);
        effectPageAdded_ = true;
    }
}

CZynVfxPropSheet::~CZynVfxPropSheet() {
    // The pages go with the core: their windows must go first.
    if (m_hWnd) DestroyWindow();
}

BOOL CZynVfxPropSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    zynVfxCreateData(nullptr);
    // Both page windows exist from here on: the effect page reads the layer's id from the
    // layout page, so that one opens first.
    if (!layoutPage_->m_hWnd) SetActivePage(layoutPage_);
    if (effectPageAdded_) SetActivePage(effectPage_);
    // The sheet ends up on the layout page, whichever page it was told to open first.
    SetActivePage(layoutPage_);
    return TRUE;
}

BOOL CZynVfxPropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDOK && HIWORD(wParam) == 0) {
        zynVfxBeginCommit();
        // The question must come before the default size is filled in, because after that the
        // edits might no longer be empty. Yes returns to the layout page and keeps the sheet open,
        // as the base class never sees the click. No goes on with the OK.
        if (effectPageAdded_ && effectPage_->m_hWnd && effectPage_->selectedEffectIndex() > 0 &&
            (layoutPage_->widthText().IsEmpty() || layoutPage_->heightText().IsEmpty())) {
            if (AfxMessageBox(kNoSizeMessage, MB_YESNO, static_cast<UINT>(-1)) == IDYES) {
                SetActivePage(layoutPage_);
                return TRUE;
            }
        }
        // The default size goes into the edits before the layout page reads them.
        zynVfxApplyDefaultSize();
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}

void CZynVfxPropSheet::OnDestroy() {
    // A parent window gets WM_DESTROY before its children, so this data is already released when
    // the OnDestroy handlers of the pages run.
    zynVfxDestroyData();
    CPropertySheet::OnDestroy();
}
