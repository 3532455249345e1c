// DomUtil: swapping the design of a layout part while keeping its contents, and the small
// moves and wraps that the part and template code share.
#include "editing/DomUtil.h"

#include "editing/InputModeMetaData.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/InputMode.h"

namespace {

CString idOf(const Element* element) { return CString(element->getAttribute(u"ID")); }

// The leading decimal digits of a size ("120px" reads 120); 0 when there are none.
long leadingNumber(const std::u16string& text) {
    long value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
        // Stopping past a thousand million keeps a long run of digits from overflowing a 64-bit
        // long. Units are dropped, so 50% reads 50.
        if (value > 1000000000L) break;
    }
    return value;
}

}  // namespace

// Puts a new design around a part's contents. The design file is parsed into a fragment,
// setLayoutPartsElement() moves the old contents into its body, and the body's children then take
// the part's place. Every false return comes before the page's own nodes are changed. After true,
// target is no longer in the page, so the caller must not go on using it.
bool DomUtil::setLayoutParts(Node* target, CString& path, bool, bool keepNumbering, int sequence,
                             const CString& dateText, const CString& category) {
    Document* document = getDocument();
    if (!document || !target || target->getNodeType() != Node::ELEMENT_NODE) return false;
    {
        if (CInputModeMetaData::readPageMode(*this) == InputMode::DOCINPUTMODE_FREELAYOUT) return false;
    }
    std::u16string text;
    if (!readLayoutFileText(path, text) || text.empty()) return false;
    DocumentFragment* fragment = createSubTree(text.c_str(), unsigned(text.size()));
    if (!fragment) return false;
    ZynElementArray bodies;
    if (getElementByTagId(bodies, EID_BODY, true, fragment) <= 0) {
        document->deleteNodes(fragment);
        return false;
    }
    Element* body = bodies[0];

    auto* part = static_cast<Element*>(target);
    CString suffix;
    bool fixDates = false;
    if (keepNumbering) {
        // A part that already has a number passes it to the new design as the suffix. One without
        // gets its IDs through setID(), and only then may its date lines be filled in.
        suffix = _extractCN(idOf(part));
        if (suffix.IsEmpty()) {
            fixDates = true;
            setID(body, true, sequence, dateText, category);
        }
    }
    // The steps below empty part and then remove it, so a target that is not a DIV gets one around
    // it and goes out with the old design.
    if (part->getElementID() != EID_DIV) {
        if (Element* wrapper = insertParent(part, EID_DIV, false)) part = wrapper;
    }
    setLayoutPartsElement(part, body, suffix, false, fixDates);

    // Must follow the swap: what is still in part by now is the old design, and the contents to
    // keep are in body.
    removeAllChild(part, false, true);
    if (Node* first = body->getFirstChild()) moveNodeParent(part, first, nullptr, true);
    deleteOnlySpecifiedNode(part, false);
    document->deleteNodes(fragment);
    return true;
}

void DomUtil::setLayoutPartsElement(Element* oldPart, Element* newBody, const CString& suffix,
                                    bool, bool fixDates) {
    if (!oldPart || !newBody) return;
    static const char16_t* const kFamilies[] = {u"ZYN_LP_T", u"ZYN_LP_C", u"ZYN_LP_P",
                                                u"ZYN_LP_H", u"ZYN_LP_F"};
    for (const char16_t* family : kFamilies) {
        const std::u16string name(family);
        _swapIDElementOfLayoutParts(name, oldPart, newBody, suffix, false,
                                    fixDates && name == u"ZYN_LP_H");
    }
    // The top element's ID holds ZYN_LPT, without the second underscore, so none of the five
    // families matches it and it is numbered on its own.
    if (!suffix.IsEmpty()) _setTopIDElementOfLayoutParts(newBody, suffix);
}

void DomUtil::_swapIDElementOfLayoutParts(const std::u16string& family, Element* oldPart,
                                          Element* newBody, const CString& suffix, bool,
                                          bool fixDates) {
    ZynElementArray fresh;
    ZynElementArray old;
    getElementByAttributrNameAndPartOfValue(fresh, u"ID", family, true, newBody);
    getElementByAttributrNameAndPartOfValue2(old, u"ID", family, true, oldPart, u"ZYN_LP_");
    // Done before the early return, so new members are numbered even when the old part has none of
    // this family. With the suffix _CN3, ZYN_LP_C1 becomes ZYN_LP_C1_CN3.
    if (!suffix.IsEmpty())
        for (Element* n : fresh) n->setAttribute(u"ID", (idOf(n) + suffix).str());
    if (fresh.GetSize() == 0 || old.GetSize() == 0) return;
    for (Element* o : old) {
        const std::u16string oldId = o->getAttribute(u"ID");
        for (Element* n : fresh) {
            if (!_isSameID(n->getAttribute(u"ID"), oldId)) continue;
            // Both fixes must come before the children move: the size is read from the design's
            // own image, which removeAllChild() below takes away, and a new date line has to be
            // among the children that move.
            if (family == u"ZYN_LP_P") _fixupImageSize(o, n);
            if (family == u"ZYN_LP_H" && fixDates && _checkDate(o)) _fixDate(o);
            // An old member without children leaves the design's own contents in place.
            if (Node* first = o->getFirstChild()) {
                removeAllChild(n, false, true);
                moveNodeParent(n, first, nullptr, true);
            }
            break;
        }
    }
}

void DomUtil::_setTopIDElementOfLayoutParts(Element* newBody, const CString& suffix) {
    if (suffix.IsEmpty() || !newBody) return;
    ZynElementArray tops;
    if (getElementByAttributrNameAndPartOfValue(tops, u"ID", u"ZYN_LPT", true, newBody) <= 0)
        return;
    Element* top = tops[0];
    top->setAttribute(u"ID", (idOf(top) + suffix).str());
    if (Element* anchor = createElementbyId(EID_A)) {
        CString name = suffix;
        // The suffix _CN3 gives the anchor the name CN3, which a link to #CN3 can jump to.
        name.TrimLeft(u'_');
        anchor->setAttribute(u"NAME", name.str());
        top->insertBefore(anchor, top->getFirstChild());
    }
}

void DomUtil::_fixupImageSize(Element* oldMember, Element* newMember) {
    if (!oldMember || !newMember) return;
    ZynElementArray images;
    if (getElementByTagId(images, EID_IMG, false, newMember) <= 0) return;
    const std::u16string width = images[0]->getAttribute(u"WIDTH");
    getElementByTagId(images, EID_IMG, false, oldMember);
    for (Element* image : images) {
        const std::u16string oldWidth = image->getAttribute(u"WIDTH");
        if (oldWidth == width) continue;
        image->setAttribute(u"WIDTH", width);
        const std::u16string oldHeight = image->getAttribute(u"HEIGHT");
        if (oldHeight.empty()) continue;
        // An old width that reads as 0 gives no ratio: the height stays as it was.
        const long oldW = leadingNumber(oldWidth);
        if (oldW == 0) continue;
        const float ratio = float(leadingNumber(oldHeight)) / float(oldW);
        CString height;
        // With a design width of 200, an old image of 400 by 300 has the ratio 0.75 and gets the
        // height 150. The fraction is cut off, and a unit such as px is not written back.
        height.Format(u"%d", int(float(leadingNumber(width)) * ratio));
        image->setAttribute(u"HEIGHT", height.str());
    }
}

// Looks at the first child only. An element with no children is not blank here, so callers that
// need contents test getFirstChild() themselves.
bool DomUtil::_isBlankElement(Element* element) const {
    if (!element) return false;
    Node* first = element->getFirstChild();
    if (!first) return false;
    const std::u16string markup = first->getMarkup();
    return markup.empty() || markup == u"&nbsp;";
}

bool DomUtil::_insertDivElement(Element* area) {
    if (!area || _isBlankElement(area)) return false;
    Element* div = createElementbyId(EID_DIV);
    if (!div) return false;
    div->setAttribute(u"class", u"zyn-lay-tmp");
    if (Element* br = createElementbyId(EID_BR)) area->insertBefore(br, area->getFirstChild());
    insertUnder(area, div);
    return true;
}

// A blank b is refused and stays where it is. Otherwise b is deleted even when removeAllChild()
// leaves nothing to move, and its children must be out before that.
bool DomUtil::_moveElementBToBeforeA(Element* a, Element* b, bool wrap) {
    if (!a || !b || _isBlankElement(b)) return false;
    removeAllChild(b, true, false);
    if (b->getFirstChild() && wrap) _insertDivElement(b);
    if (Node* first = b->getFirstChild()) moveNodeBefore(a, first, nullptr, true);
    deleteNodes(b);
    return true;
}
