/*
 * Loads one layer's id, position, size, colours and stacking order from its element into plain
 * fields, and writes the edited fields back as inline style. Alongside the target it keeps rows,
 * one per other layer, whose z-index can be changed in memory. Binding to a document comes first,
 * then reading the target, then collecting the rows; nothing reaches the page before
 * zynVddWriteDivData. The hierarchy class builds a tree of nested layers and takes as rows only
 * the layers beside the target, while it checks new IDs against the whole tree.
 */
#include "platform/windows/ResourceIds.h"
#include "tables_layers/CZynVfxDivData.h"

#include "editing/DomUtil.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Exceptions.h"
#include "tables_layers/DivUtil.h"

#include <climits>

namespace {

// The leading decimal integer of a value, as a "%d" scan reads it ("120px" 120, "50%" 50,
// " -3" -3); false when the value does not start with one.
bool leadingInt(const CString& value, int& out) {
    const std::u16string& s = value.str();
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\r' || s[i] == u'\n')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    // `out` is left untouched on failure.
    if (i >= s.size() || s[i] < u'0' || s[i] > u'9') return false;
    long long v = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        v = v * 10 + (s[i] - u'0');
        // Held at the limit after each digit, so the next multiplication cannot overflow:
        // "99999999999" gives 2147483647, and with a minus sign -2147483647.
        if (v > INT_MAX) v = INT_MAX;
    }
    out = int(negative ? -v : v);
    return true;
}

// A plain pixel number: digits (with a sign) and an optional "px", nothing else.
bool isPlainPixels(const CString& value) {
    std::u16string s = value.str();
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
    size_t digits = i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ++i;
    if (i == digits) return false;
    // Whatever follows the digits decides: "12.5px" leaves ".5px" and "120 px" leaves " px", so
    // neither is plain.
    std::u16string rest = s.substr(i);
    return rest.empty() || rest == u"px" || rest == u"PX" || rest == u"Px" || rest == u"pX";
}

}  // namespace

CZynVfxDivData::CZynVfxDivData() = default;

CZynVfxDivData::~CZynVfxDivData() = default;

// Without a document both the toolbox and the style data end up cleared. A null `css` is accepted:
// the style reads then report nothing declared and the style writes do nothing.
bool CZynVfxDivData::bind(Document* document, CCSSDataManager* css) {
    toolbox_.reset();
    css_ = nullptr;
    if (!document) return false;
    toolbox_ = std::make_unique<DomUtil>(document, nullptr);
    css_ = css;
    return true;
}

bool CZynVfxDivData::readStyle(Element* element, const CString& property, CString& value) const {
    value.Empty();
    if (!element || !css_) return false;
    CCSSStyleAttribute style;
    if (!style.Set(css_, element)) return false;
    return style.GetStyle(property, value) != FALSE;
}

// A declared value with no leading number, such as "auto", gives 0; the fallback is used only when
// the property is not declared at all. The unit is dropped, so "50%" gives 50.
int CZynVfxDivData::readStyleInt(Element* element, const CString& property, int fallback,
                                 bool* declared) const {
    CString value;
    bool has = readStyle(element, property, value);
    if (declared) *declared = has;
    int n = 0;
    if (has && leadingInt(value, n)) return n;
    return has ? 0 : fallback;
}

int CZynVfxDivData::zynVddCreateDivData(Document* document, Element* target, CCSSDataManager* css,
                                        const CRect* rect, int newFlag) {
    rows_.RemoveAll();
    if (!target || !bind(document, css)) return 0;
    // The target is read before the rows are collected, because the collection leaves out the
    // element held in `target`.
    readTarget(target, rect, newFlag);
    zynVddCollectPosDivData();
    return 1;
}

// An undeclared id, z-index or background leaves its field as it was, so values set beforehand act
// as defaults. A nonzero `newFlag` passes over the element's own id and marks the layer as needing
// one.
void CZynVfxDivData::readTarget(Element* element, const CRect* rect, int newFlag) {
    flags = 0;
    target = element;
    CString value = element->getAttribute(u"id");
    if (newFlag == 0 && !value.IsEmpty()) id = value;
    else flags |= FLAG_NEEDS_ID;

    bool declared = false;
    zIndex = readStyleInt(element, u"z-index", zIndex, &declared);
    if (!declared) flags |= FLAG_NO_ZINDEX;

    if (readStyle(element, u"background-color", value)) backgroundColor = value;
    if (readStyle(element, u"background-image", value) && value.CompareNoCase(u"none") != 0) {
        int at = value.Find(u"url(");
        if (at >= 0) {
            // For "url(a.gif)" `at` is 0 and `close` is 9, so five characters from position 4 give
            // "a.gif". Without a closing parenthesis the rest of the value is taken.
            int close = value.Find(u')', at + 4);
            value = close >= 0 ? value.Mid(at + 4, close - at - 4) : value.Mid(at + 4);
        }
        backgroundImage = value;
    }

    readFromRect_ = rect != nullptr;
    // Cleared on each read, so that no declared text of an earlier target is taken for this one's.
    readLeft_ = readTop_ = readWidth_ = readHeight_ = ReadGeometry();
    if (rect) {
        left = rect->left;
        top = rect->top;
        width = rect->Width();
        height = rect->Height();
    } else {
        auto read = [&](const char16_t* name, ReadGeometry& kept) {
            kept.declared = readStyle(element, name, kept.text);
            // The number is kept beside its text so that the write can tell whether the field was
            // changed since.
            kept.value = readStyleInt(element, name, 0);
            return kept.value;
        };
        left = read(u"left", readLeft_);
        top = read(u"top", readTop_);
        width = read(u"width", readWidth_);
        height = read(u"height", readHeight_);
    }

    if (readStyle(element, u"visibility", value)) visible = value.CompareNoCase(u"visible") == 0;
    else visible = 1;

    bodyZIndex = 0;
    if (toolbox_ && toolbox_->getDocument()) {
        Element* body = toolbox_->getDocument()->getBODYElement();
        bool bodyDeclared = false;
        int z = body ? readStyleInt(body, u"z-index", 0, &bodyDeclared) : 0;
        // The z-index goes into the upper 16 bits and bit 0 says whether it was declared: a
        // declared 5 gives 327681, an undeclared one 0. The shift is done unsigned because a
        // negative z-index may come in.
        bodyZIndex = int((unsigned(z) << 16) | (bodyDeclared ? 1u : 0u));
    }
}

void CZynVfxDivData::addRow(Element* element) {
    CString elementId = element->getAttribute(u"id");
    // An element without an id gets no row, so its z-index is neither listed nor rewritten.
    if (elementId.IsEmpty()) return;
    tagZynPosDivInfo row;
    row.element = element;
    row.id = elementId;
    row.zIndex = readStyleInt(element, u"z-index", 0);
    rows_.Add(row);
}

// Adds to the rows already there, so a caller starting afresh empties them first.
int CZynVfxDivData::zynVddCollectPosDivData() {
    if (!toolbox_) return 0;
    ZynElementArray divs;
    toolbox_->getTagUnderBody(divs, EID_DIV);
    for (Element* div : divs)
        if (div && div != target) addRow(div);
    return rows_.GetSize();
}

void CZynVfxDivData::writeStyle(Element* element, const CString& property, const CString& value) const {
    if (!element || !css_) return;
    CCSSStyleAttribute style;
    if (!style.Set(css_, element)) return;
    // An empty value removes the declaration instead of writing an empty one; zynVddWriteDivData
    // relies on this to drop a background or a size.
    if (value.IsEmpty()) style.ClearStyle(property);
    else style.SetStyle(property, value);
    style.UpdateElement(true);
}

void CZynVfxDivData::zynVddWriteDivData() {
    if (!target) return;
    // The id is written even when there is no style data.
    target->setAttribute(u"ID", id.str());
    if (css_) {
        auto number = [](int n, const char16_t* unit) {
            CString text;
            text.Format(u"%d", n);
            return text + unit;
        };
        // A field left as it was read from a value that is not a plain pixel number (a
        // percentage, an em size) keeps its declared text: writing the number read from it
        // as pixels would change the layer's size.
        auto kept = [this](const ReadGeometry& read, int field) {
            // A width declared as "50%" is read as 50. While the field still holds 50 the
            // declaration stays; changed to 60, it is written as "60px". Geometry taken from a
            // rectangle is always written.
            return !readFromRect_ && read.declared && field == read.value && !isPlainPixels(read.text);
        };
        writeStyle(target, u"position", u"absolute");
        if (!kept(readLeft_, left)) writeStyle(target, u"left", number(left, u"px"));
        if (!kept(readTop_, top)) writeStyle(target, u"top", number(top, u"px"));
        // A width or height of 0 means no size and removes the declaration, while a left or top of
        // 0 is a real position and is written as "0px".
        if (!kept(readWidth_, width)) writeStyle(target, u"width", width ? number(width, u"px") : CString());
        if (!kept(readHeight_, height))
            writeStyle(target, u"height", height ? number(height, u"px") : CString());
        writeStyle(target, u"background-color", backgroundColor);
        writeStyle(target, u"background-image",
                   backgroundImage.IsEmpty() ? CString() : CString(u"url(") + backgroundImage + u")");
        writeStyle(target, u"z-index", number(zIndex, u""));
        writeStyle(target, u"visibility", visible ? u"visible" : u"hidden");
    }
    // The rows are written last, each with the z-index it now holds, whether or not it was
    // changed.
    for (const tagZynPosDivInfo& row : rows_) {
        CString z;
        z.Format(u"%d", row.zIndex);
        writeStyle(row.element, u"z-index", z);
    }
}

int CZynVfxDivData::zynVddIsUniqueLayerID(const CString& candidate) const {
    for (const tagZynPosDivInfo& row : rows_)
        if (row.id == candidate) return 0;
    return 1;
}

// Takes the lowest free number: with Layer1 and Layer3 among the rows the result is Layer2.
void CZynVfxDivData::zynVddAssignUniqueLayerID(CString& out) const {
    // Each row blocks at most one number, so one of the first count + 1 numbers is free.
    for (unsigned n = 1;; ++n) {
        out.Format(u"Layer%u", n);
        if (zynVddIsUniqueLayerID(out)) return;
    }
}

void CZynVfxDivData::checkIndex(int index) const {
    if (index < 0 || index >= rows_.GetSize()) throw CInvalidArgException();
}

int CZynVfxDivData::zynVddGetPosDivZindex(int index) const {
    checkIndex(index);
    return rows_[index].zIndex;
}

CString CZynVfxDivData::zynVddGetPosDivID(int index) const {
    checkIndex(index);
    return rows_[index].id;
}

Element* CZynVfxDivData::zynVddGetPosDivElement(int index) const {
    checkIndex(index);
    return rows_[index].element;
}

// Changes the row only; the element gets the value in zynVddWriteDivData.
void CZynVfxDivData::zynVddSetPosDivZindex(int index, int z) {
    checkIndex(index);
    rows_[index].zIndex = z;
}

// ---- CZynVfxDivDataEx ------------------------------------------------------------------------------

CZynVfxDivDataEx::CZynVfxDivDataEx(Document* document, CCSSDataManager* css) {
    // No target is read here, so the rows are filled for listing the page's layers as a whole.
    if (bind(document, css)) zynVddCollectPosDivData();
}

CZynVfxDivDataEx::~CZynVfxDivDataEx() { rows_.RemoveAll(); }

// ---- CZynVfxDivDataWithHierarchy -------------------------------------------------------------

CZynVfxDivDataWithHierarchy::CZynVfxDivDataWithHierarchy()
    : tree_(std::make_unique<zynVecTree<Element*>>()) {}

CZynVfxDivDataWithHierarchy::~CZynVfxDivDataWithHierarchy() { tree_.reset(); }

// Looks for the target in the tree first. A target not found there is about to be inserted, so its
// parent is the layer around the layout cursor if the option allows nesting, otherwise the root,
// which stands for the page. The node belongs to `tree_` and is gone once the rows are collected
// again.
zynVecTree<Element*>* CZynVfxDivDataWithHierarchy::findParentLayer() const {
    zynVecTree<Element*>* root = tree_.get();
    if (target)
        for (zynVecTree<Element*>* child : root->children)
            if (zynVecTree<Element*>* found = child->find(target)) return found->parent;
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (options && options->insertLayerIntoLayer && !alwaysInsertToBody_ && toolbox_) {
        Element* layer = DivUtil::_queryDirectParentDiv(toolbox_->getLayoutCursor());
        if (layer)
            for (zynVecTree<Element*>* child : root->children)
                if (zynVecTree<Element*>* found = child->find(layer)) return found;
    }
    return root;
}

int CZynVfxDivDataWithHierarchy::zynVddCollectPosDivData() {
    if (!toolbox_) return 0;
    // The tree is rebuilt before findParentLayer() searches it. Only children of the parent found
    // become rows, since z-index orders a layer against its siblings.
    tree_ = std::make_unique<zynVecTree<Element*>>();
    Document* document = toolbox_->getDocument();
    Element* body = document ? document->getBODYElement() : nullptr;
    if (body) DivUtil::_getElementAbs(*tree_, body, false, true);
    for (zynVecTree<Element*>* sibling : findParentLayer()->children)
        if (sibling->data && sibling->data != target) addRow(sibling->data);
    return rows_.GetSize();
}

// Searches layers at every depth, not just the rows, because an ID must be unique in the whole
// page.
int CZynVfxDivDataWithHierarchy::zynVddIsUniqueLayerID(const CString& candidate) const {
    std::vector<const zynVecTree<Element*>*> stack(tree_->children.begin(), tree_->children.end());
    while (!stack.empty()) {
        const zynVecTree<Element*>* layer = stack.back();
        stack.pop_back();
        // The children are pushed before the target is skipped, so layers nested inside the target
        // are still compared.
        stack.insert(stack.end(), layer->children.begin(), layer->children.end());
        if (layer->data == target) continue;
        if (DivUtil::_getDivID(layer->data) == candidate) return 0;
    }
    return 1;
}

void CZynVfxDivDataWithHierarchy::zynVddAssignUniqueLayerID(CString& out) const {
    // Each layer blocks at most one number, so one of the first count + 1 numbers is free.
    for (unsigned n = 1;; ++n) {
        out.Format(u"Layer%u", n);
        if (zynVddIsUniqueLayerID(out)) return;
    }
}

CString CZynVfxDivDataWithHierarchy::zynVddGetParentLayerName() const {
    const zynVecTree<Element*>* parent = findParentLayer();
    CString name;
    // The root carries no layer to name, so it gets the text for the page.
    if (parent == tree_.get()) name.LoadString(IDS_Z_ORDER_PAGE);
    else name.Format(IDS_Z_ORDER_LAYER, DivUtil::_getDivID(parent->data));
    return name;
}

// Afterwards zynVddWriteDivData returns at once and collecting gives 0 until a new bind. Fields
// such as `id` and `left` keep their values.
void CZynVfxDivData::zynVddReleaseDivData() {
    rows_.RemoveAll();
    target = nullptr;
    toolbox_.reset();
}
