// Helpers shared by the character-formatting, alignment, indent and direction members of
// DomUtil (editing/Font*.cpp, Align*.cpp, Indent*.cpp, Direction*.cpp).
#pragma once

#include "platform/dom/CharacterData.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/Node.h"
#include "platform/dom/NodeCast.h"

#include <functional>
#include <string>
#include <vector>

class CCSSDataManager;
class DocumentType;
class DomUtBase;

namespace zyn_fmt {

using zyndom::asElement;
using zyndom::idOf;
inline bool isKind(const Node* n, int elementId) { return elementId > 0 && idOf(n) == elementId; }
inline bool isEmptyText(const Node* n) {
    return n && n->isText() && static_cast<const Text*>(n)->getLength() == 0;
}
// An element, or a text with at least one character.
inline bool isContent(const Node* n) {
    return n && (n->isElement() || (n->isText() && static_cast<const Text*>(n)->getLength() > 0));
}

bool equalsNoCase(const std::u16string& a, const std::u16string& b);

// The first element or non-empty text before the node among its siblings (empty texts are
// stepped over); null when there is none.
Node* precedingContentNode(Node* node);

// Every model attribute is on the element with the same value (names and values compared
// ignoring case). A model without attributes is carried by every element.
bool carriesAttributes(const Element* element, const Element* model);

// CSS mirroring is on: the option COptionEngineer::mirrorAttrToCss is set and the toolbox has
// the page's style data.
bool cssMirroringOn(const CCSSDataManager* css);

// The tag-check document type of the toolkit; null (everything allowed) without one.
const DocumentType* tagCheckDtd();

// How wrapOrJoin treats a node that the layout cannot place the caret in.
struct WrapRules {
    int wantedId = 0;                 // the formatting kind the node goes into
    int comparedId = 0;               // the kind of a preceding element that may take the node
    bool brJoinOnly = false;          // a rejected BR only joins (never gets a wrapper)
    // Whether the preceding element of the compared kind takes the node.
    std::function<bool(Element*)> matches;
    // A new wrapper for the node (detached); null when none can be made.
    std::function<Element*()> makeWrapper;
};

// Puts the node into a formatting element: it joins the preceding element of the compared
// kind when that matches, else it gets a wrapper of its own. A node the layout rejects
// qualifies only when it is a BR, or a text (which only joins). True when the node moved.
bool wrapOrJoin(const DomUtBase& base, Node* node, const WrapRules& rules);

// Visits the element children of `root` depth first, each element's next sibling taken
// before it is visited so that elements may be wrapped, unwrapped or merged on the way.
// `pre(element, changed)` runs before an element's children and answers whether to go on
// with it (false: skip its children and its `post`); `post(element, selfChanged,
// childrenChanged)` runs after them and answers whether anything changed at or below it.
// Iterative, so any depth of nesting is safe. True when anything changed.
bool walkChildElements(Node* root, const std::function<bool(Element*, bool&)>& pre,
                       const std::function<bool(Element*, bool, bool)>& post);

}  // namespace zyn_fmt
