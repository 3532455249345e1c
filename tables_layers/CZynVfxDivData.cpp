#include "tables_layers/CZynVfxDivData.h"

#include "editing/DomUtil.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/windows/Exceptions.h"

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
    if (i >= s.size() || s[i] < u'0' || s[i] > u'9') return false;
    long long v = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        v = v * 10 + (s[i] - u'0');
        if (v > INT_MAX) v = INT_MAX;
    }
    out = int(negative ? -v : v);
    return true;
}

}  // namespace

CZynVfxDivData::CZynVfxDivData() = default;

CZynVfxDivData::~CZynVfxDivData() = default;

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
    readTarget(target, rect, newFlag);
    zynVddCollectPosDivData();
    return 1;
}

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
            int close = value.Find(u')', at + 4);
            value = close >= 0 ? value.Mid(at + 4, close - at - 4) : value.Mid(at + 4);
        }
        backgroundImage = value;
    }

    if (rect) {
        left = rect->left;
        top = rect->top;
        width = rect->Width();
        height = rect->Height();
    } else {
        left = readStyleInt(element, u"left", 0);
        top = readStyleInt(element, u"top", 0);
        width = readStyleInt(element, u"width", 0);
        height = readStyleInt(element, u"height", 0);
    }

    if (readStyle(element, u"visibility", value)) visible = value.CompareNoCase(u"visible") == 0;
    else visible = 1;

    bodyZIndex = 0;
    if (toolbox_ && toolbox_->getDocument()) {
        Element* body = toolbox_->getDocument()->getBODYElement();
        bool bodyDeclared = false;
        int z = body ? readStyleInt(body, u"z-index", 0, &bodyDeclared) : 0;
        bodyZIndex = int((unsigned(z) << 16) | (bodyDeclared ? 1u : 0u));
    }
}

int CZynVfxDivData::zynVddCollectPosDivData() {
    if (!toolbox_) return 0;
    ZynElementArray divs;
    toolbox_->getTagUnderBody(divs, EID_DIV);
    for (Element* div : divs) {
        if (!div || div == target) continue;
        CString divId = div->getAttribute(u"id");
        if (divId.IsEmpty()) continue;
        tagZynPosDivInfo row;
        row.element = div;
        row.id = divId;
        row.zIndex = readStyleInt(div, u"z-index", 0);
        rows_.Add(row);
    }
    return rows_.GetSize();
}

int CZynVfxDivData::zynVddIsUniqueLayerID(const CString& candidate) const {
    for (const tagZynPosDivInfo& row : rows_)
        if (row.id == candidate) return 0;
    return 1;
}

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

void CZynVfxDivData::zynVddSetPosDivZindex(int index, int z) {
    checkIndex(index);
    rows_[index].zIndex = z;
}

// ---- CZynVfxDivDataEx ------------------------------------------------------------------------------

CZynVfxDivDataEx::CZynVfxDivDataEx(Document* document, CCSSDataManager* css) {
    if (bind(document, css)) zynVddCollectPosDivData();
}

CZynVfxDivDataEx::~CZynVfxDivDataEx() { rows_.RemoveAll(); }
