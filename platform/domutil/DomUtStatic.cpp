/*
 * Answers questions about nodes and texts without keeping state. Ancestor questions climb the
 * parent links starting at the node itself, while subtree questions step with nextInTree, bounded
 * by the root. Both hand elements to a test supplied by the caller and return them as mutable
 * pointers even though the node came in const. The ID questions compare a normalised copy, so the
 * element's own attribute keeps its spelling.
 */
#include "platform/domutil/DomUtStatic.h"

#include "platform/dom/Element.h"
#include "platform/dom/MarkupChars.h"
#include "platform/domutil/DomUtBaseCore.h"

namespace {
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == 0x3000;
}
}  // namespace

bool DomUtStatic::isParentNoWrap(const Node* node) {
    for (const Node* n = node; n; n = n->getParentNode())
        if (n->isElement() && DomUtBaseCore::isNoWrapType(n, true)) return true;
    return false;
}

bool DomUtStatic::equalsNoCase(std::u16string_view a, std::u16string_view b) {
    return zynmarkup::equalsNoCase(a, b);
}

bool DomUtStatic::startsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    // The length check comes first, so substr yields exactly as many characters as the prefix; an
    // empty prefix matches every text.
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::u16string DomUtStatic::trimBlanks(std::u16string_view text) {
    // The range b to e excludes e. For " ab " b stops at 1 and e at 3, giving "ab"; an all-blank
    // text ends with b equal to e and gives an empty result.
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return std::u16string(text.substr(b, e - b));
}

std::u16string DomUtStatic::normalizedId(const Element* element) {
    if (!element) return std::u16string();
    std::u16string id = element->getAttribute(u"ID");
    size_t start = id.find_first_not_of(u'_');
    // An ID that is empty or made only of underscores has nothing left to compare.
    if (start == std::u16string::npos) return std::u16string();
    id.erase(0, start);
    // Only a to z are raised, and underscores further in stay: "__zyn_a1" becomes "ZYN_A1".
    for (auto& c : id)
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
    return id;
}

bool DomUtStatic::hasIdPrefix(const Element* element, std::u16string_view prefix) {
    // An empty prefix answers false here, unlike in startsWithNoCase.
    if (!element || prefix.empty()) return false;
    std::u16string id = normalizedId(element);
    // The prefix is compared exactly, so one containing a to z or starting with an underscore
    // cannot match.
    return id.size() >= prefix.size() && std::u16string_view(id).substr(0, prefix.size()) == prefix;
}

Element* DomUtStatic::asElement(const Node* node, int elementId) {
    if (!node || !node->isElement()) return nullptr;
    auto* e = static_cast<Element*>(const_cast<Node*>(node));
    // A negative elementId accepts an element of any kind.
    if (elementId >= 0 && e->getElementID() != elementId) return nullptr;
    return e;
}

Element* DomUtStatic::findAncestor(const Node* node, const std::function<bool(const Element*)>& test) {
    for (const Node* n = node; n; n = n->getParentNode()) {
        if (n->isElement() && test(static_cast<const Element*>(n)))
            return static_cast<Element*>(const_cast<Node*>(n));
    }
    return nullptr;
}

Element* DomUtStatic::findAncestorById(const Node* node, int elementId) {
    return findAncestor(node, [elementId](const Element* e) { return e->getElementID() == elementId; });
}

int DomUtStatic::collect(const Node* root, const std::function<bool(const Element*)>& test,
                         std::vector<Element*>& out) {
    if (!root) return 0;
    int added = 0;
    // The next step is taken from n after the test has run, so the test must not remove or move n.
    for (const Node* n = root; n; n = n->nextInTree(root)) {
        if (n->isElement() && test(static_cast<const Element*>(n))) {
            // Matches are added behind whatever out already holds; the result counts only the new
            // ones.
            out.push_back(static_cast<Element*>(const_cast<Node*>(n)));
            ++added;
        }
    }
    return added;
}

int DomUtStatic::collect(const Node* root, const std::function<bool(const Element*)>& test,
                         CTypedPtrArray<CPtrArray, Element*>& out) {
    std::vector<Element*> found;
    int added = collect(root, test, found);
    for (Element* e : found) out.Add(e);
    return added;
}

Element* DomUtStatic::findFirst(const Node* root, const std::function<bool(const Element*)>& test) {
    if (!root) return nullptr;
    for (const Node* n = root; n; n = n->nextInTree(root)) {
        if (n->isElement() && test(static_cast<const Element*>(n)))
            return static_cast<Element*>(const_cast<Node*>(n));
    }
    return nullptr;
}
