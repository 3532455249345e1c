// The layout page of the visual-effects sheet (dialog template IDD_EFFECT_LAYOUT_PAGE): the target DIV's id,
// left, top, width and height, background colour and image, and its place in the z order
// among the layers that share its parent layer. Read once when the page opens from a
// CZynVfxDivDataWithHierarchy; written on OK (the DIV's inline style and the siblings'
// z-indexes).
//
// The z-order list runs from front (top) to back. Each item keeps its z-index as a full
// integer and its kind (a sibling layer, the target, the parent layer) beside the list: the
// item data is the index of that record, so moving an item moves its record with it.
#pragma once

#include "platform/guicontrols/ColorComboBox.h"
#include "platform/guicontrols/VykIMOffEdit.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/PropertySheet.h"
#include "platform/windows/ResourceIds.h"
#include "tables_layers/CZynVfxDivData.h"
#include "tables_layers/VfxDivGuide.h"

#include <memory>
#include <vector>

class CCSSDataManager;
class CZynCoreAdapterIF;
class CZynVfxLayoutPage;
class CZynVfxPropSheetCore;
class Document;
class Element;

// The z-order list: the target's item in bold, with " *" while its id is refused.
class CZynOddListBox : public CDragListBox {
public:
    explicit CZynOddListBox(CZynVfxLayoutPage* page = nullptr) : page_(page) {}
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

private:
    CZynVfxLayoutPage* page_;
};

class CZynVfxLayoutPage : public CPropertyPage {
    DECLARE_MESSAGE_MAP()
public:
    enum {
        IDD = IDD_EFFECT_LAYOUT_PAGE,
        kId = 20793,
        kLeft = 20796,
        kTop = 20797,
        kWidth = 20798,
        kHeight = 20800,
        kLeftSpin = 21498,
        kTopSpin = 21499,
        kWidthSpin = 21500,
        kHeightSpin = 21501,
        kSizeFromContent = 21523,
        kLegend = 20811,
        kBackColor = 20803,
        kImage = 20805,
        kBrowse = 20806,
        kZOrder = 20808,
        kZOrderSpin = 20809,
        kPlugin = 20910,
    };
    // Item kinds of the z-order list.
    enum ItemKind { KIND_SIBLING = 0, KIND_TARGET = 1, KIND_PARENT = 2 };
    // The id error bit of an id another layer of the hierarchy uses.
    static constexpr unsigned kIdInUse = 8;
    // The number of the plug-in dialog of positioned elements.
    static constexpr int kPluginDialog = 101;

    CZynVfxLayoutPage(CZynVfxPropSheetCore* core, CZynCoreAdapterIF* adapter, Document* document,
                      Element* target, CCSSDataManager* css, const RECT* rect, int newFlag);
    ~CZynVfxLayoutPage() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void zynVflSetAlwaysInsertToBody(bool on);
    void zynVflDisableSize();

    // For the core.
    CZynVfxDivDataWithHierarchy& divData() { return *divData_; }
    const CZynVfxDivDataWithHierarchy& divData() const { return *divData_; }
    CString widthText() const;
    CString heightText() const;
    void setWidthText(const CString& text);
    void setHeightText(const CString& text);
    unsigned idErrors() const { return idErrors_; }
    const CString& openingId() const { return openingId_; }
    bool isBound() const { return bound_; }

    // The z-order list's record of an item: its z-index and kind.
    struct ZItem {
        int zIndex = 0;
        int kind = KIND_SIBLING;
    };
    const ZItem* zItem(int index) const;
    int targetItem() const;

    // The values exchanged with the controls.
    int left = 0;
    int top = 0;
    CString width;
    CString height;
    CString image;

    // The controls (bound when the page opens).
    CVykIMOffEdit idEdit, leftEdit, topEdit, widthEdit, heightEdit, imageEdit;
    CSpinButtonCtrl leftSpin, topSpin, widthSpin, heightSpin, zOrderSpin;
    CZynVfxDivGuide legend;
    CColorComboBox backColor;
    CZynOddListBox zOrder{this};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy();
    void OnZOrderChange();
    void OnIdChange();
    void OnBrowse();
    void OnSizeFromContent();
    void OnPlugin();

    void fillZOrder();
    // Inserts an item sorted by falling z-index: before the first item whose z-index is
    // less than (or, with orEqual, equal to) the new one.
    int insertSorted(const CString& text, int zIndex, int kind, bool orEqual);
    int insertItem(int at, const CString& text, int zIndex, int kind);
    void moveItem(int from, int to);

private:
    CZynVfxPropSheetCore* core_;
    CZynCoreAdapterIF* adapter_;
    Document* document_;
    Element* target_;
    CCSSDataManager* css_;
    bool hasRect_ = false;
    CRect rect_;
    int newFlag_;
    bool sizeDisabled_ = false;
    bool bound_ = false;
    CString openingId_;
    std::unique_ptr<CZynVfxDivDataWithHierarchy> divData_;
    unsigned idErrors_ = 0;
    std::vector<ZItem> zItems_;
};
