// Positioned-DIV data: one DIV of the page (the target) read from its inline style into
// plain fields, and the other DIVs of the page as rows of element, id and z-index, from which
// a free layer id of the form "Layer%u" is found. Every object is a snapshot taken when it is
// bound; it keeps nothing between calls and writes nothing into the page.
//
//   CZynVfxDivData      the base: its rows are the DIVs under BODY that carry an ID
//   CZynVfxDivDataEx    bound at construction to a page and its CSS manager, with no
//                       target; used to find a free layer id
//   CZynVfxDivDataWithHierarchy
//                       its rows are the layers that share the target's parent layer in
//                       the tree of positioned elements; used by the layout page
//
// zynVddWriteDivData writes the target's fields and the rows' z-indexes back as inline CSS.
//
// Without a CSS manager only the ID attribute is read: every CSS property reads as not
// declared (so the target reads flag 4, geometry 0, visible 1) and row z-indexes are 0.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

#include "tables_layers/LayerTree.h"

#include <memory>

class CCSSDataManager;
class Document;
class DomUtil;
class Element;

// One row: a DIV of the page (held without a reference) with its id and z-index.
struct tagZynPosDivInfo {
    Element* element = nullptr;
    CString id;
    int zIndex = 0;
};

class CZynVfxDivData {
public:
    // Bits of `flags`.
    static constexpr int FLAG_NEEDS_ID = 2;     // the target has no id (or was read as new)
    static constexpr int FLAG_NO_ZINDEX = 4;    // the target declares no z-index

    CZynVfxDivData();
    virtual ~CZynVfxDivData();
    CZynVfxDivData(const CZynVfxDivData&) = delete;
    CZynVfxDivData& operator=(const CZynVfxDivData&) = delete;

    // Binds to the page, reads the target and collects the rows. `rect` (may be null) gives
    // the geometry instead of the inline style; a non-zero `newFlag` ignores the target's
    // ID (the caller is about to give it a new one). 1; 0 for a null document or target
    // (nothing read).
    int zynVddCreateDivData(Document* document, Element* target, CCSSDataManager* css,
                            const CRect* rect, int newFlag);

    // Collects the rows: every DIV under BODY with a non-empty ID, in document order, the
    // target left out. Answers their number (0 when unbound).
    virtual int zynVddCollectPosDivData();
    // The first "Layer1", "Layer2", ... that zynVddIsUniqueLayerID accepts.
    virtual void zynVddAssignUniqueLayerID(CString& out) const;
    // No row has the id (compared with case). Non-zero when unique.
    virtual int zynVddIsUniqueLayerID(const CString& id) const;

    // Writes the target back: its ID attribute, then (with a CSS manager) position absolute,
    // left, top, width and height in pixels (a size of 0 removes the property), the
    // background colour and image, z-index and visibility; then every row's z-index. A
    // geometry field that still holds the number read from a declared value that is not a
    // plain pixel number ("50%", "2em") keeps that value as it was written.
    void zynVddWriteDivData();
    // Lets go of the target, the rows and the toolbox (the target's fields stay); nothing can
    // be written after it.
    void zynVddReleaseDivData();

    // Row access. The index must lie in 0..count-1: any other throws CInvalidArgException
    // before anything changes (the object's own contract: callers in the library check the
    // count first).
    int zynVddGetPosDivDataCount() const { return rows_.GetSize(); }
    int zynVddGetPosDivZindex(int index) const;
    CString zynVddGetPosDivID(int index) const;
    Element* zynVddGetPosDivElement(int index) const;
    void zynVddSetPosDivZindex(int index, int zIndex);

    // The target record (read by the layout page and filled by it).
    Element* target = nullptr;  // held without a reference
    CString id;
    int zIndex = 0;
    int left = 0;
    int top = 0;
    int width = 0;   // 0: not set
    int height = 0;  // 0: not set
    CString backgroundColor;
    CString backgroundImage;  // the URL inside url(...)
    int visible = 0;
    int flags = 0;
    // BODY's z-index in the upper 16 bits; the lower 16 bits are 1 when BODY declares one.
    int bodyZIndex = 0;

protected:
    // Drops the toolbox held so far; with a document makes a new one over it and keeps the
    // CSS manager. False (and unbound) for a null document.
    bool bind(Document* document, CCSSDataManager* css);
    void readTarget(Element* element, const CRect* rect, int newFlag);
    // The element's inline style declares the property; `value` takes it.
    bool readStyle(Element* element, const CString& property, CString& value) const;
    // The leading whole number of the declared value; `fallback` when undeclared or none.
    int readStyleInt(Element* element, const CString& property, int fallback,
                     bool* declared = nullptr) const;
    void checkIndex(int index) const;
    // Appends a row for the element when it carries an ID.
    void addRow(Element* element);
    // Writes one inline property; an empty value removes it.
    void writeStyle(Element* element, const CString& property, const CString& value) const;

    // What the geometry fields were read from (without a rectangle): the declared text and
    // the number read, so that the write can tell an untouched non-pixel value.
    struct ReadGeometry {
        bool declared = false;
        CString text;
        int value = 0;
    };
    bool readFromRect_ = false;
    ReadGeometry readLeft_, readTop_, readWidth_, readHeight_;

    std::unique_ptr<DomUtil> toolbox_;
    CCSSDataManager* css_ = nullptr;
    CArray<tagZynPosDivInfo> rows_;
};

// Bound at construction to the page and its CSS manager, without a target; its rows are
// every DIV under BODY that carries an ID. With a null document it stays empty.
class CZynVfxDivDataEx : public CZynVfxDivData {
public:
    CZynVfxDivDataEx(Document* document, CCSSDataManager* css);
    ~CZynVfxDivDataEx() override;
};

// The target's sibling layers: the layers that share its parent layer in the tree of
// positioned elements under BODY. Ids are unique over the whole tree.
class CZynVfxDivDataWithHierarchy : public CZynVfxDivData {
public:
    CZynVfxDivDataWithHierarchy();
    ~CZynVfxDivDataWithHierarchy() override;

    int zynVddCollectPosDivData() override;
    void zynVddAssignUniqueLayerID(CString& out) const override;
    int zynVddIsUniqueLayerID(const CString& id) const override;

    // The caption of the target's parent layer for the z-order list: host string IDS_Z_ORDER_PAGE for
    // BODY, else host string IDS_Z_ORDER_LAYER formatted with the parent layer's id.
    CString zynVddGetParentLayerName() const;

    // A new layer always goes under BODY, whatever holds the caret.
    void setAlwaysInsertToBody(bool on) { alwaysInsertToBody_ = on; }
    bool getAlwaysInsertToBody() const { return alwaysInsertToBody_; }

    // The tree of positioned elements (the root stands for BODY).
    const zynVecTree<Element*>& getLayerTree() const { return *tree_; }

protected:
    zynVecTree<Element*>* findParentLayer() const;

private:
    std::unique_ptr<zynVecTree<Element*>> tree_;
    bool alwaysInsertToBody_ = false;
};
