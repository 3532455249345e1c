// The visual-effects sheet: one positioned DIV (the target) edited on two pages, the layout
// page (id, geometry, colours, image, place in the z order) and the effect page (the visual
// effect with which the layer comes into view when the page loads).
//
// Effects live in the page's script data (CZynScrSvsData): one effect entry per layer and
// event entries whose handlers become statements of BODY's OnLoad handler, written through
// BODY's event data (CZynEvtNodeData) after the user's own statements ("kept statements").
//
// CZynVfxPropSheetCore holds what both pages share; CZynVfxPropSheet is the sheet the host
// runs. Without an adapter (the hidden use of CZynVfxEditData) the effect page is always
// there; with one, only when the tag-check document type allows SCRIPT.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/PropertySheet.h"
#include "platform/windows/ResourceIds.h"

class CCSSDataManager;
class CZynCoreAdapterIF;
class CZynEvtNodeData;
class CZynScrSvsData;
class CZynVfxEffectPage;
class CZynVfxLayoutPage;
class Document;
class Element;

class CZynVfxPropSheetCore {
public:
    CZynVfxPropSheetCore(CZynCoreAdapterIF* adapter, Document* document, Element* target,
                         CCSSDataManager* css, const RECT* rect, int newFlag);
    virtual ~CZynVfxPropSheetCore();
    CZynVfxPropSheetCore(const CZynVfxPropSheetCore&) = delete;
    CZynVfxPropSheetCore& operator=(const CZynVfxPropSheetCore&) = delete;

    // Loads the page's script data and BODY's event data (element null: BODY), and keeps the
    // statements of BODY's OnLoad handler that no effect wrote.
    void zynVfxCreateData(Element* element);
    void zynVfxDestroyData();

    // Disables the layout page's size controls (at once when its window exists).
    void zynVfpDisableSize();
    // Sets auto size, then disables the size controls.
    void zynVfpAutoSize();
    // After OK: fits the target layer to its content (auto size only).
    void zynVfxPostEditAction();

    // Gives an effect layer whose size edits are empty the size 10 by 10 (auto size only).
    // Acts once per OK of the sheet: the sheet calls it before the pages read their edits,
    // and the pages' own calls then change nothing.
    void zynVfxApplyDefaultSize();
    // Starts a new OK: the next zynVfxApplyDefaultSize acts again.
    void zynVfxBeginCommit() { defaultSizeDone_ = false; }
    // True when the layer starts visible: no effect page, or effect "0" with pattern "0".
    bool zynVfxIsInitiallyVisible() const;
    // Writes the kept statements and the effect statements into the element's event.
    void zynVfxSaveEventActions(const CString& elementName, const CString& eventName);

    // For the pages.
    CZynVfxLayoutPage* layoutPage() const { return layoutPage_; }
    CZynVfxEffectPage* effectPage() const { return effectPage_; }
    CZynScrSvsData* scriptData() const { return scriptData_; }
    CZynEvtNodeData* eventData() const { return eventData_; }
    int associationIndex() const { return assocIndex_; }
    const CStringArray& keptStatements() const { return kept_; }
    Document* document() const { return document_; }
    Element* target() const { return target_; }
    CZynCoreAdapterIF* adapter() const { return adapter_; }
    bool autoSize() const { return autoSize_; }
    // The layer's id, left, top and visibility as the layout page holds them.
    CString zynVfxLayerID() const;
    int zynVfxLayerLeft() const;
    int zynVfxLayerTop() const;
    bool zynVfxLayerVisible() const;
    // Whether the effect page was added to the sheet (it is always created).
    bool effectPageAdded() const { return effectPageAdded_; }

protected:
    CZynVfxLayoutPage* layoutPage_ = nullptr;
    CZynVfxEffectPage* effectPage_ = nullptr;
    CZynScrSvsData* scriptData_ = nullptr;
    CZynEvtNodeData* eventData_ = nullptr;
    int assocIndex_ = -1;
    CStringArray kept_;
    Document* document_ = nullptr;
    Element* target_ = nullptr;
    CZynCoreAdapterIF* adapter_ = nullptr;
    bool autoSize_ = false;
    bool effectPageAdded_ = false;
    bool defaultSizeDone_ = false;
};

class CZynVfxPropSheet : public CPropertySheet, public CZynVfxPropSheetCore {
    DECLARE_MESSAGE_MAP()
public:
    // Message asked when an effect layer has no size at OK.
    static constexpr UINT kNoSizeMessage = IDS_EFFECT_NO_SIZE;

    CZynVfxPropSheet(UINT captionId, CZynCoreAdapterIF* adapter, Document* document, Element* target,
                     CCSSDataManager* css, const RECT* rect, int newFlag, CWnd* parent, UINT firstPage);
    ~CZynVfxPropSheet() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDestroy();
};
