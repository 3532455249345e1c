// Zovede::eDom: the loop property of data-bound elements and the colours a page uses.
#include "editing/FreeDom.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"

namespace Zovede::eDom {

namespace {

// Built once at load; read only afterwards.
const std::vector<std::pair<int, std::u16string>> kLoopProps = {
    {EID_TABLE, u"INNERLOOPPROPERTY"}, {EID_UL, u"LOOPPROPERTY"},
    {EID_OL, u"LOOPPROPERTY"},         {EID_SELECT, u"LOOPPROPERTY"},
    {EID_DYN_LOOP, u"LOOPPROPERTY"},   {EID_DYN_IF, u"LOOPPROPERTY"},
};

// GetDefColors passes both names in one call, so background and text colours end up in the same
// set.
const std::vector<std::u16string> kColourAttrs = {u"BGCOLOR", u"COLOR"};

}  // namespace

const std::vector<std::pair<int, std::u16string>>& LoopPropTable() { return kLoopProps; }

const std::vector<std::u16string>& DefColorAttrNames() { return kColourAttrs; }

std::u16string GetLoopProp(Element* element) {
    if (!element) return std::u16string();
    // Each kind has one row, so the first match settles it, even when the attribute is empty.
    for (const auto& [kind, attr] : kLoopProps)
        if (kind == element->getElementID()) return element->getAttribute(attr);
    return std::u16string();
}

std::u16string FindParentDynLoopProp(Element* element) {
    if (!element) return std::u16string();
    std::vector<int> kinds;
    // Taken from the table, so a new row there extends this search and GetLoopProp together.
    for (const auto& row : kLoopProps) kinds.push_back(row.first);
    // Each search starts above the last match, because FindAncestorByIds leaves out the element it
    // is given; that also makes the loop end. For an item in a UL without a value, inside a TABLE
    // whose value is "x", the UL is passed over and "x" is returned.
    for (Element* e = FindAncestorByIds(element, kinds, false); e;
         e = FindAncestorByIds(e, kinds, false)) {
        std::u16string value = GetLoopProp(e);
        if (!value.empty()) return value;
    }
    return std::u16string();
}

void GetDefColorsEx(std::set<std::u16string>& out, const Document* document,
                    const std::vector<std::u16string>& attrNames) {
    if (!document) return;
    // Looked up, never made: reading the colours must not change the page.
    Element* html = const_cast<Document*>(document)->getHTMLElement(false);
    if (!html) return;
    for (const std::u16string& name : attrNames) {
        if (name.empty()) continue;
        // The set is not cleared first, so results of several calls add up. Texts are compared
        // exactly: "#FFF" and "#fff" remain two entries.
        for (Node* n : html->getElementsByAttr(name, std::u16string()))
            out.insert(static_cast<Element*>(n)->getAttribute(name));
    }
}

void GetDefColors(std::set<std::u16string>& out, const Document* document) {
    GetDefColorsEx(out, document, kColourAttrs);
}

}  // namespace Zovede::eDom
