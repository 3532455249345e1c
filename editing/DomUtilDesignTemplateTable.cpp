// DomUtil: putting a design template file on the page (setDesignTemplate; the free-layout
// steps are in DomUtilDesignTemplateFree.cpp) and the steps of the table form, where the template element is a TABLE holding the areas and the header
// and the "ZYN_LAYOUT_FB" area stand beside it in BODY.
#include "editing/InputModeMetaData.h"
#include "editing/DesignTemplateAreas.h"
#include "editing/DomUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynTmplWzLayoutXmlData.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/InputMode.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace {

// An area is only of use while it lies in the frame or is one of the areas beside it;
// what else the template file holds is discarded with the file.
bool within(const Element* frame, const Element* area) {
    return frame && area && (frame == area || frame->isAncestorOf(area));
}

void keepWithin(const Element* frame, Element*& area) {
    if (!within(frame, area)) area = nullptr;
}

void keepWithin(const Element* frame, ZynElementArray& list) {
    ZynElementArray kept;
    for (Element* element : list)
        if (within(frame, element)) kept.Add(element);
    list.RemoveAll();
    for (Element* element : kept) list.Add(element);
}

}  // namespace

void DomUtil::findDesignTemplateAreas(DesignTemplateAreas& areas, Element* frame, Node* root) const {
    areas = DesignTemplateAreas();
    areas.frame = frame;
    const auto first = [&](const char16_t* id) -> Element* {
        ZynElementArray found;
        return getElementByAttributrNameAndValueEx(found, u"ID", id, true, root) > 0 ? found[0] : nullptr;
    };
    areas.header = first(u"ZYN_LAYOUT_H");
    areas.footer = first(u"ZYN_LAYOUT_FB");
    areas.contents = first(u"ZYN_LAYOUT_CONTENTS");
    areas.column = first(u"ZYN_LAYOUT_COLUMN");
    areas.title = first(u"ZYN_LAYOUT_TITLE");
    areas.subtitle = first(u"ZYN_LAYOUT_SUBTITLE");
    areas.decoration = first(u"ZYN_LAYOUT_DECO1");
    areas.areaF = first(u"ZYN_LAYOUT_F");
    areas.areaF2 = first(u"ZYN_LAYOUT_F2");
    areas.end = first(u"ZYN_LAYOUT_END");
    if (!root) areas.contentsEnd = first(u"ZYN_LAYOUT_CONTENTS_END");
    getElementByAttributrNameAndPartOfValueEx(areas.horizontal, u"ID", u"ZYN_LAYOUT_LMH", true, root);
    getElementByAttributrNameAndPartOfValueEx(areas.vertical, u"ID", u"ZYN_LAYOUT_LMV", true, root);
}

bool DomUtil::setDesignTemplate(void* layoutItem, bool allowFreeLayout, bool toSite, bool keepExtraAreas) {
    Document* document = getDocument();
    if (!document) return false;
    {
        if (CInputModeMetaData::readPageMode(*this) != InputMode::DOCINPUTMODE_FREELAYOUT) allowFreeLayout = false;
    }
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    const bool variant = app ? app->isVariantMode() : true;

    const auto* item = static_cast<const CZynTmplWzLayoutXmlData::CLayoutItem*>(layoutItem);
    if (!item || item->id.IsEmpty()) return false;
    if (item->id == u"unchange") return true;

    Element* pageFrame = getDesignTemplate(nullptr);
    const CString path = allowFreeLayout ? item->divTemplatePath : item->tableTemplatePath;
    if (path.IsEmpty()) return false;
    if (pageFrame && pageFrame->getElementID() != (allowFreeLayout ? EID_DIV : EID_TABLE)) return false;

    std::u16string text;
    if (!readLayoutFileText(path, text) || text.empty()) return false;
    DocumentFragment* fragment = createSubTree(text.c_str(), unsigned(text.size()));
    if (!fragment) return false;
    ZynElementArray bodies;
    Element* templateBody = getElementByTagId(bodies, EID_BODY, true, fragment) > 0 ? bodies[0] : nullptr;
    Element* pageBody = document->getBODYElement();
    if (!templateBody || !pageBody) {
        document->deleteNodes(fragment);
        return false;
    }

    // The free-layout form places its areas through the page's style data.
    if (allowFreeLayout && !cssManager) {
        document->deleteNodes(fragment);
        return false;
    }
    DesignTemplateAreas fresh;
    DesignTemplateAreas page;
    if (Element* newFrame = getDesignTemplate(templateBody))
        findDesignTemplateAreas(fresh, newFrame, templateBody);
    if (pageFrame) findDesignTemplateAreas(page, pageFrame, nullptr);
    if (allowFreeLayout) {
        // The refusal of a template without end marker comes before anything changes.
        if (fresh.frame && !fresh.end) {
            document->deleteNodes(fragment);
            return false;
        }
        fitFreeTemplateHeader(fresh, page, templateBody);
        findFreeTemplateOrigin(page);
    }

    if (fresh.frame) {
        const bool applied = allowFreeLayout
                                 ? applyFreeTemplate(fresh, page, fragment, templateBody, pageBody)
                                 : applyTableTemplate(fresh, page, fragment, pageBody, keepExtraAreas, variant);
        if (!applied) return false;
        supplyDesignTemplateImages(path, toSite, pageBody);
        return true;
    }
    if (allowFreeLayout && page.frame)
        removeFreeTemplate(page);
    else if (page.frame)
        removeTableTemplate(page, keepExtraAreas);
    document->deleteNodes(fragment);
    return true;
}

bool DomUtil::keepAreaInContents(Element* area, Element* contents) {
    if (!area || !contents || !area->getFirstChild() || !_insertDivElement(area)) return false;
    contents->appendChild(area->getFirstChild());
    return true;
}

bool DomUtil::applyTableTemplate(DesignTemplateAreas& fresh, DesignTemplateAreas& page,
                                 DocumentFragment* fragment, Element* pageBody, bool keepExtraAreas,
                                 bool variant) {
    Document* document = getDocument();
    // A new frame for a page without one needs the place of the page's content.
    if (!page.frame && !within(fresh.frame, fresh.contents)) {
        document->deleteNodes(fragment);
        return false;
    }

    // The header and the area after the frame: the page keeps its own; the template's is
    // taken along when the page has none; the page's goes when the template has none.
    Element* newHeader = nullptr;
    Element* newFooter = nullptr;
    for (auto [mine, theirs, taken] : {std::tuple{&page.header, fresh.header, &newHeader},
                                       std::tuple{&page.footer, fresh.footer, &newFooter}}) {
        if (*mine && !theirs) {
            removeAllChild(*mine, true, true);
            *mine = nullptr;
        } else if (!*mine && theirs) {
            removeAllChild(theirs, true, false);
            *taken = theirs;
        }
    }
    removeAllChild(fresh.frame, true, false);
    for (Element** area : {&fresh.contents, &fresh.column, &fresh.title, &fresh.subtitle,
                           &fresh.decoration, &fresh.areaF, &fresh.areaF2})
        keepWithin(fresh.frame, *area);
    keepWithin(fresh.frame, fresh.horizontal);
    keepWithin(fresh.frame, fresh.vertical);
    document->deleteNodes(fragment);

    if (!page.frame) {
        // The page's whole content goes into the template's contents area.
        removeAllChild(fresh.contents, false, true);
        if (Node* first = pageBody->getFirstChild()) moveNodeParent(fresh.contents, first, nullptr, true);
        if (newHeader) pageBody->appendChild(newHeader);
        pageBody->appendChild(fresh.frame);
        if (newFooter) pageBody->appendChild(newFooter);
        return true;
    }

    Node* frameParent = page.frame->getParentNode();
    if (frameParent) {
        if (newHeader) frameParent->insertBefore(newHeader, page.frame);
        if (newFooter) frameParent->insertAfter(newFooter, page.frame);
    }
    // The template's area gives its place to the page's area of the same ID.
    const auto replace = [&](Element* theirs, Element* mine) {
        if (!theirs || !mine) return;
        if (replaceElement(theirs, mine)) deleteNodes(theirs);
    };
    // Contents of a page area the template lacks survive, wrapped, in the contents area.
    const auto keepMissing = [&](Element* theirs, Element* mine) {
        if (!theirs && mine && keepExtraAreas && _insertDivElement(mine) && page.contents)
            page.contents->appendChild(mine->getFirstChild());
    };

    replace(fresh.contents, page.contents);
    keepMissing(fresh.column, page.column);
    replace(fresh.column, page.column);
    replace(fresh.title, page.title);
    replace(fresh.subtitle, page.subtitle);
    replace(fresh.decoration, page.decoration);
    keepMissing(fresh.decoration, page.decoration);
    replace(fresh.areaF, page.areaF);
    replace(fresh.areaF2, page.areaF2);
    keepMissing(fresh.areaF2, page.areaF2);

    // Strips of one direction that the template lacks. With the product variant, a template
    // with a single strip of the other direction takes the first page strip's children,
    // unless a page strip will take that strip's place; every other strip's contents are
    // kept in the contents area.
    const auto placeStrips = [&](ZynElementArray& mine, ZynElementArray& theirs, ZynElementArray& mineOther,
                                 ZynElementArray& theirsOther) {
        if (theirs.GetSize() > 0 || mine.GetSize() == 0 || !keepExtraAreas) return;
        if (variant && theirsOther.GetSize() == 1) {
            int from = 0;
            Element* target = theirsOther[0];
            if (mineOther.GetSize() == 0 && mine[0]->getFirstChild()) {
                removeAllChild(target, false, true);
                moveNodeParent(target, mine[0]->getFirstChild(), nullptr, true);
                from = 1;
            }
            for (int i = from; i < mine.GetSize(); ++i) keepAreaInContents(mine[i], page.contents);
            return;
        }
        if (!page.contents) return;
        for (Element* strip : mine)
            if (Node* first = strip->getFirstChild()) moveNodeParent(page.contents, first, nullptr, true);
    };
    // Strips on both sides pair by position; a page strip left over keeps its contents.
    const auto pairStrips = [&](ZynElementArray& mine, ZynElementArray& theirs) {
        if (mine.GetSize() == 0 || theirs.GetSize() == 0) return;
        const int paired = std::min(mine.GetSize(), theirs.GetSize());
        for (int i = 0; i < paired; ++i) replace(theirs[i], mine[i]);
        if (keepExtraAreas)
            for (int i = paired; i < mine.GetSize(); ++i) keepAreaInContents(mine[i], page.contents);
    };
    placeStrips(page.horizontal, fresh.horizontal, page.vertical, fresh.vertical);
    pairStrips(page.horizontal, fresh.horizontal);
    placeStrips(page.vertical, fresh.vertical, page.horizontal, fresh.horizontal);
    pairStrips(page.vertical, fresh.vertical);

    // The new frame, holding the page's areas, takes the old frame's place; the old frame
    // goes with what it still holds.
    if (replaceElement(page.frame, fresh.frame)) deleteNodes(page.frame);
    return true;
}

void DomUtil::removeTableTemplate(DesignTemplateAreas& page, bool keepExtraAreas) {
    if (page.contents) _moveElementBToBeforeA(page.frame, page.contents, false);
    if (keepExtraAreas) {
        for (Element* area : {page.column, page.decoration, page.areaF2, page.areaF})
            if (area) _moveElementBToBeforeA(page.frame, area, true);
        for (Element* strip : page.horizontal) _moveElementBToBeforeA(page.frame, strip, false);
        for (Element* strip : page.vertical) _moveElementBToBeforeA(page.frame, strip, false);
    }
    for (Element* gone : {page.header, page.footer, page.frame})
        if (gone) removeAllChild(gone, true, true);
}
