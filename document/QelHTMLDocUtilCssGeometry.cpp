// CQelHTMLDocUtil: the geometry and inline CSS of single elements: positions and sizes of
// positioned elements (layers, layout DIVs) in whole pixels, one inline property at a time,
// the WIDTH and HEIGHT attributes of sized objects, the inline-style editor, the CSS refresh
// and the deletion of a layout DIV with what depends on it.
//
// Everything goes through the element's own STYLE attribute (CCSSStyleAttribute bound to the
// element and the page's CSS manager), never through a style-sheet rule. A writer that has no
// element or no CSS manager to write with answers false: true always means the style was
// written.
#include "document/QelHTMLDocUtil.h"

#include "editing/DomUtil.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/css/CRule.h"
#include "platform/dom/Document.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"

#include <algorithm>
#include <climits>

namespace {

constexpr long kEditAndContentHint = 0x10000004;  // VIEWHINT_EDIT | VIEWHINT_CONTENT

Element* elementOf(Node* node) {
    return node && node->getNodeType() == Node::ELEMENT_NODE ? static_cast<Element*>(node)
                                                             : nullptr;
}

const Element* elementOf(const Node* node) {
    return node && node->getNodeType() == Node::ELEMENT_NODE ? static_cast<const Element*>(node)
                                                             : nullptr;
}

// Sums and differences of rectangle members are taken wide and held at the int range, so
// that an extreme rectangle cannot overflow.
int clampInt(long long value) { return int(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

CString pixels(long long value) {
    CString text;
    text.Format(u"%dpx", clampInt(value));
    return text;
}

}  // namespace

bool CQelHTMLDocUtil::getCssIntValue(const std::u16string& value, int& out) {
    // As a "%d" scan: white space, an optional sign, digits. Nothing but white space is the
    // scan's end of input (false); any other text without a leading number is accepted with
    // the value 0, so that a value such as "auto" counts as present.
    out = 0;
    size_t i = 0;
    auto white = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' ||
                                         c == u'\f' || c == u'\v'; };
    while (i < value.size() && white(value[i])) ++i;
    if (i == value.size()) return false;
    bool negative = false;
    if (value[i] == u'-' || value[i] == u'+') negative = value[i++] == u'-';
    long long number = 0;
    bool digits = false;
    while (i < value.size() && value[i] >= u'0' && value[i] <= u'9') {
        digits = true;
        // Far beyond any page's geometry: held at the int range rather than overflowing.
        number = std::min<long long>(number * 10 + (value[i] - u'0'), static_cast<long long>(INT_MAX) + 1);
        ++i;
    }
    if (!digits) return true;
    if (negative) number = -number;
    out = clampInt(number);
    return true;
}

bool CQelHTMLDocUtil::setObjectSize(Node* node, const CRect& rect) {
    Element* element = elementOf(node);
    if (!element) return false;
    bool written = false;
    CString number;
    if (DomUtBaseCore::isAttributeDefined(element, u"WIDTH")) {
        number.Format(u"%d", clampInt(static_cast<long long>(rect.right) - rect.left));
        element->setAttribute(u"WIDTH", number.str());
        written = true;
    }
    if (DomUtBaseCore::isAttributeDefined(element, u"HEIGHT")) {
        number.Format(u"%d", clampInt(static_cast<long long>(rect.bottom) - rect.top));
        element->setAttribute(u"HEIGHT", number.str());
        written = true;
    }
    return written;
}

bool CQelHTMLDocUtil::setLayoutRect(Node* node, const CRect& rect) {
    Element* element = elementOf(node);
    CCSSStyleAttribute style;
    if (!element || !style.Set(getCssDataManager(), element)) return false;
    // Zero and negative sizes are written as they are ("0px").
    style.SetStyle(u"top", pixels(rect.top));
    style.SetStyle(u"left", pixels(rect.left));
    style.SetStyle(u"width", pixels(static_cast<long long>(rect.right) - rect.left));
    style.SetStyle(u"height", pixels(static_cast<long long>(rect.bottom) - rect.top));
    style.UpdateElement(true);
    return true;
}

bool CQelHTMLDocUtil::setLayoutSize(Node* node, const CSize& size) {
    Element* element = elementOf(node);
    CCSSStyleAttribute style;
    if (!element || !style.Set(getCssDataManager(), element)) return false;
    style.SetStyle(u"width", pixels(size.cx));
    style.SetStyle(u"height", pixels(size.cy));
    style.UpdateElement(true);
    return true;
}

bool CQelHTMLDocUtil::setLayoutPos(Node* node, const CPoint& point) {
    Element* element = elementOf(node);
    CCSSStyleAttribute style;
    if (!element || !style.Set(getCssDataManager(), element)) return false;
    style.SetStyle(u"left", pixels(point.x));
    style.SetStyle(u"top", pixels(point.y));
    style.UpdateElement(true);
    return true;
}

bool CQelHTMLDocUtil::setLayerDivRect(Node* node, CRect& rect) {
    Element* element = elementOf(node);
    CCSSStyleAttribute style;
    if (!element || !style.Set(getCssDataManager(), element)) return false;
    style.SetStyle(u"top", pixels(rect.top));
    style.SetStyle(u"left", pixels(rect.left));
    // A layer with no width or height is auto-sized in that direction.
    long long width = static_cast<long long>(rect.right) - rect.left;
    long long height = static_cast<long long>(rect.bottom) - rect.top;
    if (width < 1) style.ClearStyle(u"width");
    else style.SetStyle(u"width", pixels(width));
    if (height < 1) style.ClearStyle(u"height");
    else style.SetStyle(u"height", pixels(height));
    style.UpdateElement(true);
    return true;
}

bool CQelHTMLDocUtil::getLayoutRect(Node* node, CRect& out) const {
    out.SetRectEmpty();
    if (!node || !isLayoutDiv(node)) return false;
    CCSSStyleAttribute style;
    if (!style.Set(getCssDataManager(), elementOf(node))) return false;
    auto read = [&style](const char16_t* name, int& value) {
        CString text;
        return style.GetStyle(name, text) && getCssIntValue(text.str(), value);
    };
    int left = 0, top = 0, width = 0, height = 0;
    bool hasLeft = read(u"left", left);
    bool hasTop = read(u"top", top);
    bool hasWidth = read(u"width", width);
    bool hasHeight = read(u"height", height);
    if (hasLeft) {
        out.left = left;
        out.right = hasWidth ? clampInt(static_cast<long long>(left) + width) : left;
    }
    if (hasTop) {
        out.top = top;
        out.bottom = hasHeight ? clampInt(static_cast<long long>(top) + height) : top;
    }
    return hasLeft && hasTop;
}

bool CQelHTMLDocUtil::isLayoutDiv(const Node* node) const {
    const Element* element = elementOf(node);
    if (!element) return false;
    return getCssValueEx(element, u"position").CompareNoCase(u"absolute") == 0;
}

bool CQelHTMLDocUtil::setCssValue(Element* element, const CString& property, const CString& value) {
    CCSSStyleAttribute style;
    if (!element || !style.Set(getCssDataManager(), element)) return false;
    if (value.IsEmpty()) style.ClearStyle(property);
    else style.SetStyle(property, value);
    style.UpdateElement(true);
    return true;
}

CString CQelHTMLDocUtil::getCssValueEx(const Element* element, const CString& property) const {
    CString value;
    CCSSStyleAttribute style;
    // Binding only reads the STYLE attribute; nothing is written through it here.
    if (element && style.Set(getCssDataManager(), const_cast<Element*>(element)))
        style.GetStyle(property, value);
    return value;
}

bool CQelHTMLDocUtil::editInlineStyle(Element* element, bool update) {
    CCSSDataManager* manager = getCssDataManager();
    if (!manager || !element) return false;
    int result = manager->DoEdit(element, CCSSDataManager::Edit_Attrib, CString(), CString(),
                                 false, -1);
    if (result != CCSSDataManager::COMPLETE_DATACHANGED) return false;
    if (update) updateAllViews(nullptr, kEditAndContentHint, nullptr);
    return true;
}

void CQelHTMLDocUtil::updateCss(bool flag) {
    if (CCSSDataManager* manager = getCssDataManager()) manager->Update(flag ? 1 : 0);
    if (CZynAppEngineer* app = CZynAppEngineer::getInstance()) app->refreshCSSEditPane();
}

bool CQelHTMLDocUtil::isCssLayoutedDiv(Element* element, CSize& out) const {
    CCSSDataManager* manager = getCssDataManager();
    if (!element || !manager) return false;
    CRule* resolved = manager->QueryStyle(CString(), element, 0);
    if (!resolved) return false;
    out = CSize(-1, -1);
    DomUtil util(element->getOwnerDocument());
    bool hasWidth = false;
    bool hasHeight = false;
    for (int i = 0; i < resolved->GetPropertyCount(); ++i) {
        CString name = resolved->GetPropertyName(i);
        bool isWidth = name == CString(u"width");
        if (!isWidth && name != CString(u"height")) continue;
        CString unit;
        int number = util.getSize(resolved->GetPropertyValue(i).str(), unit);
        if (unit.CompareNoCase(u"px") != 0) continue;
        if (isWidth) {
            out.cx = number;
            hasWidth = true;
        } else {
            out.cy = number;
            hasHeight = true;
        }
    }
    return hasWidth || hasHeight;
}

bool CQelHTMLDocUtil::deleteLayoutDiv(Element* div, bool update) {
    DomUtil* domUtil = getDomUtil();
    if (!div || !getCssDataManager() || !domUtil) return false;
    domUtil->deleteLayoutDiv(div);
    if (domUtil->isSlideShowDiv(div)) domUtil->deleteSlideShowDiv(div);
    // Held so that the DIV survives the delete of its content, which may tidy around it.
    NodeRef hold(div);
    if (div->hasChildNodes()) {
        if (Document* document = div->getAncestorDocument()) {
            document->select(div, 0, div, div->getChildLength(), false);
            int offset = 0;
            domUtil->deleteSelection(offset, true, true, true);
        }
    }
    if (div->getParentNode() && div->getAncestorDocument()) domUtil->deleteNodes(div);
    hold.reset();
    if (update) updateAllViews(nullptr, kEditAndContentHint, nullptr);
    return true;
}
