// DomUtStatic: stateless questions about nodes and texts that the part helpers and the
// editing code share: where a text may be wrapped, ids written by the editor's own parts,
// nearest enclosing elements, subtree collections and case-blind text comparison.
//
// Every function accepts null nodes and empty texts and answers false, null, 0 or an empty
// text without touching the tree.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Element;
class Node;

class DomUtStatic {
public:
    // The node, or an element above it, is an object the text runs around rather than
    // through (DomUtBaseCore::isNoWrapType with the opaque kinds: IMG, OBJECT, SCRIPT,
    // SELECT, TEXTAREA, MAP, ...). Text inside one is not page text to search or convert.
    static bool isParentNoWrap(const Node* node);

    // ASCII case-blind comparison (tag, attribute and keyword texts of pages).
    static bool equalsNoCase(std::u16string_view a, std::u16string_view b);
    static bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix);
    // Leading and trailing blanks (ASCII blanks and the ideographic space) removed.
    static std::u16string trimBlanks(std::u16string_view text);

    // The element's ID in upper case with leading "_" removed: the form in which the
    // editor's own parts ("ZYN_...") are recognised.
    static std::u16string normalizedId(const Element* element);
    // normalizedId begins with `prefix` (given in upper case).
    static bool hasIdPrefix(const Element* element, std::u16string_view prefix);

    // The node as an element of that kind; null otherwise.
    static Element* asElement(const Node* node, int elementId = -1);
    // The nearest element, starting at the node itself and walking up, that satisfies the
    // test; null when none does.
    static Element* findAncestor(const Node* node, const std::function<bool(const Element*)>& test);
    static Element* findAncestorById(const Node* node, int elementId);
    // Every element of the subtree of `root` (root included) that satisfies the test, in
    // document order. Answers the number appended.
    static int collect(const Node* root, const std::function<bool(const Element*)>& test,
                       std::vector<Element*>& out);
    static int collect(const Node* root, const std::function<bool(const Element*)>& test,
                       CTypedPtrArray<CPtrArray, Element*>& out);
    // The first such element of the subtree, root included.
    static Element* findFirst(const Node* root, const std::function<bool(const Element*)>& test);
};
