/*
 * Recognises link-menu tables by their ID; the ancestor search and both membership tests rest on
 * isLinkMenuTable, so a change there reaches them all.
 */
#include "platform/domutil/VozAdoUtLinkMenu.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtStatic.h"

bool CVozAdoUtLinkMenu::isLinkMenuTable(const Element* table) {
    if (!table || table->getElementID() != EID_TABLE) return false;
    // An ID like "_zyn_linkmenu2" can pass only through the second test, since the first compares
    // the ID with its "_" kept.
    return DomUtStatic::startsWithNoCase(table->getAttribute(u"ID"), kSiteMenuMarker) ||
           DomUtStatic::hasIdPrefix(table, kLinkMenuPrefix);
}

Element* CVozAdoUtLinkMenu::getLinkMenuTable(const Node* node) {
    return DomUtStatic::findAncestor(node, [](const Element* e) { return isLinkMenuTable(e); });
}

bool CVozAdoUtLinkMenu::isInLinkMenuTable(const Node* node) { return getLinkMenuTable(node) != nullptr; }

bool CVozAdoUtLinkMenu::isInLinkMenuTable() const {
    if (!doc_) return false;
    return isInLinkMenuTable(doc_->getLayoutCursor(nullptr));
}
