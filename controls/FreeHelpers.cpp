// Form INPUT kinds, element navigation, window moves and colour-name lists.
#include "controls/FreeHelpers.h"

#include "editing/FreeDom.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeList.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/windows/Wnd.h"

#include <set>
#include <string>
#include <utility>

namespace fes2 {

// Does not check that the element is an INPUT; the caller has to know that. "CheckBox" gives
// INPUT_CHECKBOX, while a type outside the table, such as "email", gives INPUT_NONE and not the
// text kind.
InputType getInputType(const Element* element) {
    if (!element) return INPUT_NONE;
    static const std::pair<const char16_t*, InputType> kinds[] = {
        {u"text", INPUT_TEXT},     {u"password", INPUT_PASSWORD}, {u"checkbox", INPUT_CHECKBOX},
        {u"radio", INPUT_RADIO},   {u"submit", INPUT_SUBMIT},     {u"reset", INPUT_RESET},
        {u"file", INPUT_FILE},     {u"hidden", INPUT_HIDDEN},     {u"image", INPUT_IMAGE},
        {u"button", INPUT_BUTTON},
    };
    const CString type = element->getAttribute(u"TYPE");
    // A missing TYPE counts as text, the HTML default.
    if (type.IsEmpty()) return INPUT_TEXT;
    for (const auto& [name, kind] : kinds)
        if (type.CompareNoCase(name) == 0) return kind;
    return INPUT_NONE;
}

// The const is cast away only because the tag test takes a mutable element. An element outside any
// FORM leaves the list empty and gives 0.
int getInputElement(const Element* element, CTypedPtrArray<CPtrArray, Element*>& out) {
    out.RemoveAll();
    if (!element) return 0;
    Element* self = const_cast<Element*>(element);
    if (!DomUtBaseCore::isTagExist(EID_FORM, self, true)) return 0;
    for (Node* node : element->getFamilyElementsByID(EID_INPUT))
        if (node && node->isElement()) out.Add(static_cast<Element*>(node));
    return int(out.GetSize());
}

}  // namespace fes2

namespace des2 {

bool isElementNode(const Node* node) { return node && node->getNodeType() == Node::ELEMENT_NODE; }

// The walk starts at the parent, so the element itself is never the answer, and it passes over
// nodes that are not elements, such as the document node.
Element* getParentElement(const Element* element) {
    if (!element) return nullptr;
    for (Node* n = element->getParentNode(); n; n = n->getParentNode())
        if (isElementNode(n)) return static_cast<Element*>(n);
    return nullptr;
}

// Null entries keep the positions in step with the list. The array is not emptied, so its earlier
// items stay in front.
void convNodeList(const NodeList& list, CTypedPtrArray<CPtrArray, Element*>& out) {
    for (Node* node : list) out.Add(isElementNode(node) ? static_cast<Element*>(node) : nullptr);
}

}  // namespace des2

namespace wps {

void move(CWnd* window, int dx, int dy) {
    if (!window) return;
    CRect r;
    window->GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates but SetWindowPos places a child in its parent's
    // client area, so without this step the child would jump by the parent's offset. A window
    // without a parent keeps screen coordinates.
    if (CWnd* parent = window->GetParent()) parent->ScreenToClient(&r);
    window->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void resize(CWnd* window, int dw, int dh) {
    if (!window) return;
    CRect r;
    window->GetWindowRect(&r);
    // SWP_NOMOVE makes the two zeros for the position ignored. The sizes are those of the whole
    // window, borders included.
    window->SetWindowPos(nullptr, 0, 0, r.Width() + dw, r.Height() + dh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace wps

namespace cns {

// Answers 16, or 17 with the default entry, which then stands at index 0 and shifts each colour by
// one.
int loadColorNames(CStringArray& out, bool withDefault) {
    static const char16_t* const names[] = {u"Black", u"Silver", u"Gray",  u"White", u"Maroon", u"Red",
                                            u"Purple", u"Fuchsia", u"Green", u"Lime", u"Olive", u"Yellow",
                                            u"Navy",  u"Blue",   u"Teal",  u"Aqua"};
    out.RemoveAll();
    if (withDefault) out.Add(u"<標準>");
    for (const char16_t* name : names) out.Add(name);
    return int(out.GetSize());
}

int loadDocumentColors(const Document* document, CStringArray& out) {
    out.RemoveAll();
    // The set does both the sorting and the removal of duplicates. It compares exactly, so
    // spellings that differ in case remain separate entries.
    std::set<std::u16string> colours;
    Zovede::eDom::GetDefColors(colours, document);
    for (const std::u16string& c : colours)
        if (!c.empty()) out.Add(CString(c));
    return int(out.GetSize());
}

}  // namespace cns
