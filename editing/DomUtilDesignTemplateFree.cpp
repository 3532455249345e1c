// DomUtil: the free-layout form of design templates. The template element is a DIV and its
// areas are DIVs placed by their CSS top, left, width, height and z-index; the page's own
// free elements stand beside them. Applying a template moves the page areas' children into
// the template's areas and carries the free elements along with the contents area, under
// which the template then lies; removing one keeps the contents and the free elements.
#include "editing/DesignTemplateAreas.h"
#include "editing/DomUtil.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/ElementIDDef.h"

#include <algorithm>
#include <cwctype>

namespace {

// The leading integer of a CSS value ("120px" gives 120); 0 when it does not start with one.
int leadingInteger(const CString& value) {
    int i = 0;
    const int length = value.GetLength();
    while (i < length && (value[i] == u' ' || value[i] == u'\t')) ++i;
    bool negative = false;
    if (i < length && (value[i] == u'-' || value[i] == u'+')) negative = value[i++] == u'-';
    long long number = 0;
    for (; i < length && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        number = number * 10 + (value[i] - u'0');
        if (number > 1000000000) break;  // far beyond any page; keeps the sum in range
    }
    return int(negative ? -number : number);
}

// One element's inline style: lengths read as integers, written in pixels.
class Placement {
public:
    Placement(CCSSDataManager* manager, Element* element) : style_(manager, element) {}
    bool has(const char16_t* name) const {
        CString value;
        return style_.GetStyle(name, value) != FALSE;
    }
    int get(const char16_t* name) const {
        CString value;
        style_.GetStyle(name, value);
        return leadingInteger(value);
    }
    void setPx(const char16_t* name, int value) { style_.SetStyleInt(name, value, u"px"); }
    void setZ(int value) { style_.SetStyleInt(u"z-index", value, u""); }
    void write() { style_.UpdateElement(true); }

private:
    CCSSStyleAttribute style_;
};

bool idBegins(const Element* element, const char16_t* prefix) {
    return CString(element->getAttribute(u"ID")).Find(prefix) == 0;
}

}  // namespace

namespace {

// The DIVs under root (null: the page) that lie in no other listed DIV, in order.
ZynElementArray outerDivs(const DomUtil& toolbox, Node* root) {
    ZynElementArray all;
    toolbox.getElementByTagId(all, EID_DIV, false, root);
    ZynElementArray outer;
    Element* last = nullptr;
    for (Element* div : all) {
        if (last && last->isAncestorOf(div)) continue;
        outer.Add(div);
        last = div;
    }
    return outer;
}

}  // namespace

void DomUtil::fitFreeTemplateHeader(DesignTemplateAreas& fresh, DesignTemplateAreas& page, Element* templateBody) {
    fresh.headerDelta = 0;
    if (fresh.header && page.header) {
        int oldHeight = Placement(cssManager, page.header).get(u"height");
        // Pictures in the old header may make it taller than its own height says.
        ZynElementArray sized;
        getElementByAttributrName(sized, u"HEIGHT", page.header);
        for (Element* element : sized) {
            const int height = leadingInteger(CString(element->getAttribute(u"HEIGHT")));
            if (height > oldHeight && height < 900) oldHeight = height;
        }
        Placement header(cssManager, fresh.header);
        const int newHeight = header.get(u"height");
        if (newHeight < oldHeight && newHeight > 0) {
            fresh.headerDelta = oldHeight - newHeight;
            header.setPx(u"height", oldHeight);
            header.write();
        }
    }
    if (!fresh.frame) return;
    bool pastHeader = false;
    for (Element* div : outerDivs(*this, templateBody)) {
        if (idBegins(div, u"ZYN_LAYOUT_H") || idBegins(div, u"_ZYN_LAYOUT_H")) {
            pastHeader = true;
            continue;
        }
        if (!pastHeader) continue;
        Placement place(cssManager, div);
        const int top = place.get(u"top");
        if (top <= 0) continue;
        place.setPx(u"top", top + fresh.headerDelta);
        place.write();
    }
}

void DomUtil::findFreeTemplateOrigin(DesignTemplateAreas& page) {
    if (!page.frame) return;
    const Placement frame(cssManager, page.frame);
    page.originTop = frame.get(u"top");
    page.originLeft = frame.get(u"left");
    page.originHeight = frame.get(u"height");
    if (page.contents) {
        const Placement contents(cssManager, page.contents);
        if (contents.get(u"top") > 0) page.originTop = contents.get(u"top");
        if (contents.get(u"left") > 0) page.originLeft = contents.get(u"left");
        page.contentsHeight = contents.get(u"height");
        return;
    }
    // Without a contents area the page's contents began below and right of what framed it.
    const auto besideLeftEdge = [&](Element* area) {
        if (!area) return;
        const Placement place(cssManager, area);
        if (place.get(u"left") != 0) return;
        const int width = place.get(u"width");
        const int height = place.get(u"height");
        if (width <= 0 || height <= 0) return;
        page.originLeft = std::max(page.originLeft, width);
        page.originTop = std::max(page.originTop, place.get(u"top") + height);
    };
    besideLeftEdge(page.column);
    for (Element* strip : page.vertical) besideLeftEdge(strip);
    for (Element* strip : page.horizontal) {
        const Placement place(cssManager, strip);
        const int height = place.get(u"height");
        if (height > 0) page.originTop = std::max(page.originTop, place.get(u"top") + height);
    }
}

bool DomUtil::applyFreeTemplate(DesignTemplateAreas& fresh, DesignTemplateAreas& page, DocumentFragment* fragment,
                                Element* templateBody, Element* pageBody) {
    Document* document = getDocument();
    if (!fresh.end) {
        document->deleteNodes(fragment);
        return false;
    }
    int newTop = 0;
    int newLeft = 0;
    if (fresh.contents) {
        const Placement contents(cssManager, fresh.contents);
        newTop = contents.get(u"top");
        newLeft = contents.get(u"left");
    }

    if (!page.frame) {
        // The page's positioned DIVs move by where the template's contents begin; the
        // template goes in front of the page's content.
        for (Element* div : outerDivs(*this, pageBody)) {
            Placement place(cssManager, div);
            const int top = place.get(u"top");
            const int left = place.get(u"left");
            if (top == 0 || left == 0) continue;
            place.setPx(u"top", top + newTop);
            place.setPx(u"left", left + newLeft);
            place.write();
        }
        if (Node* first = templateBody->getFirstChild()) {
            if (Node* before = pageBody->getFirstChild())
                moveNodeBefore(before, first, nullptr, true);
            else
                moveNodeParent(pageBody, first, nullptr, true);
        }
        document->deleteNodes(fragment);
        return true;
    }

    // The template's areas receive the children of the page's areas.
    const auto fill = [&](Element* theirs, Element* mine) {
        if (!theirs || !mine) return;
        removeAllChild(theirs, false, true);
        if (Node* first = mine->getFirstChild()) moveNodeParent(theirs, first, nullptr, true);
    };
    fill(fresh.header, page.header);
    fill(fresh.contents, page.contents);
    fill(fresh.column, page.column);
    fill(fresh.title, page.title);
    fill(fresh.subtitle, page.subtitle);
    fill(fresh.decoration, page.decoration);
    fill(fresh.areaF, page.areaF);
    fill(fresh.areaF2, page.areaF2);
    fill(fresh.footer, page.footer);
    for (int i = 0; i < std::min(fresh.horizontal.GetSize(), page.horizontal.GetSize()); ++i)
        fill(fresh.horizontal[i], page.horizontal[i]);
    for (int i = 0; i < std::min(fresh.vertical.GetSize(), page.vertical.GetSize()); ++i)
        fill(fresh.vertical[i], page.vertical[i]);

    // The page's free elements go along with the contents area, shifted by the distance it
    // moved, in their order right after the template's contents area.
    int minZ = 999;
    const auto isFrameElement = [&](Element* element) {
        for (Element* area : {page.frame, page.header, page.contents, page.column, page.title, page.subtitle,
                              page.decoration, page.footer, page.areaF2, page.areaF, page.end})
            if (element == area) return true;
        for (Element* strip : page.horizontal)
            if (element == strip) return true;
        for (Element* strip : page.vertical)
            if (element == strip) return true;
        return false;
    };
    const auto shift = [&](Element* element, bool shiftLeft) {
        if (element->getElementID() != EID_DIV) return;
        Placement place(cssManager, element);
        place.setPx(u"top", place.get(u"top") + (newTop - page.originTop));
        if (shiftLeft) place.setPx(u"left", place.get(u"left") + (newLeft - page.originLeft));
        minZ = std::min(minZ, place.get(u"z-index"));
        place.write();
    };
    Node* insertion = fresh.contents;
    const auto place = [&](Element* element) {
        if (insertion)
            insertAfterUt(element, insertion, nullptr, true);
        else
            fresh.end->getParentNode()->insertBefore(element, fresh.end);
        insertion = element;
    };
    if (page.contents) {
        // Free elements standing before the contents area belong to the page as much as
        // those after it: their place in the document does not matter in free layout.
        for (Node* node = page.contents->getParentNode() ? page.contents->getParentNode()->getFirstChild() : nullptr;
             node && node != page.contents;) {
            Node* next = node->getNextSibling();
            auto* element = node->getNodeType() == Node::ELEMENT_NODE ? static_cast<Element*>(node) : nullptr;
            if (element && !isFrameElement(element) && element != page.contentsEnd &&
                !element->isAncestorOf(page.contents)) {
                shift(element, true);
                place(element);
            }
            node = next;
        }
        bool afterContentsEnd = false;
        for (Element* element = getNextElement(page.contents); element && element != page.end;) {
            Element* next = getNextElement(element);
            if (element == page.contentsEnd) afterContentsEnd = true;
            if (!isFrameElement(element)) {
                shift(element, !afterContentsEnd);
                place(element);
            }
            element = next;
        }
    }
    if (page.end) {
        Node* after = fresh.end;
        for (Element* element = getNextElement(page.end); element;) {
            Element* next = getNextElement(element);
            shift(element, true);
            insertAfterUt(element, after, nullptr, true);
            after = element;
            element = next;
        }
    }

    // The template lies under the free elements.
    if (fresh.contents) {
        Placement contents(cssManager, fresh.contents);
        if (contents.get(u"height") < page.contentsHeight) contents.setPx(u"height", page.contentsHeight);
        if (contents.get(u"z-index") >= minZ) contents.setZ(minZ - 1);
        contents.write();
    }
    Placement frame(cssManager, fresh.frame);
    if (frame.get(u"height") < page.originHeight) frame.setPx(u"height", page.originHeight);
    if (frame.get(u"z-index") >= minZ - 1) frame.setZ(minZ - 2);
    frame.write();

    removeAllChild(pageBody, false, true);
    if (Node* first = templateBody->getFirstChild()) moveNodeParent(pageBody, first, nullptr, true);
    document->deleteNodes(fragment);
    return true;
}

void DomUtil::removeFreeTemplate(DesignTemplateAreas& page) {
    const ZynElementArray divs = outerDivs(*this, nullptr);
    bool discard = true;
    int endAt = divs.GetSize();
    for (int i = 0; i < divs.GetSize(); ++i) {
        Element* div = divs[i];
        CString id(div->getAttribute(u"ID"));
        if (!discard && (!page.contentsEnd || div == page.contentsEnd)) discard = true;
        if (div == page.contents) {
            discard = false;
            div->removeAttribute(u"ID");
        }
        if (discard) removeAllChild(div, true, true);
        id.TrimLeft(u'_');
        if (id.CompareNoCase(u"ZYN_LAYOUT_END") == 0) {
            endAt = i;
            break;
        }
    }
    if (page.originTop <= 0 && page.originLeft <= 0) return;
    // What followed the frame moves back by where the page's contents began; a DIV without
    // a top or left stays where the page flows it.
    for (int i = endAt + 1; i < divs.GetSize(); ++i) {
        Placement place(cssManager, divs[i]);
        bool changed = false;
        if (place.has(u"top")) {
            place.setPx(u"top", place.get(u"top") - page.originTop);
            changed = true;
        }
        if (place.has(u"left")) {
            place.setPx(u"left", place.get(u"left") - page.originLeft);
            changed = true;
        }
        if (changed) place.write();
    }
}
