// DomUtBaseCore: the document-free half of the DOM-utility base. Every member is static and
// works on the nodes it is given: walks among siblings and ancestors, kind tests, attribute
// helpers and the plain insertions. DomUtBase (bound to a document) derives from it, and the
// editing toolbox DomUtil derives from DomUtBase, so the members are reachable both as
// DomUtBaseCore::x(...) and unqualified inside the toolbox.
//
// Every member accepts null nodes, null arrays and empty strings and then answers false,
// null, 0, -1 or the empty string without touching the tree.
//
// Terms used below:
//   - "kinds" are ElementIDDef ids; an id list is (const int* ids, int count), where a null
//     list or a count of 0 stands for "any element".
//   - "ancestor-or-self" walks start at the node itself, "ancestors" at its parent.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <string>
#include <vector>

class Attr;
class DocumentType;
class Element;
class Node;

// The collections the base fills. They never own what they point to.
using ZynElementArray = CTypedPtrArray<CPtrArray, Element*>;
using ZynNodeArray = CTypedPtrArray<CPtrArray, Node*>;

class DomUtBaseCore {
public:
    DomUtBaseCore() = default;
    DomUtBaseCore(const DomUtBaseCore&) = default;
    DomUtBaseCore& operator=(const DomUtBaseCore&) = default;
    ~DomUtBaseCore() = default;

    // ---- Positions among siblings ------------------------------------------------------

    // The child of `parent` at `index`. With `clampToLast` an index at or past the end gives
    // the last child; otherwise null. Null for a negative index or a node without children.
    static Node* getNthNode(Node* parent, int index, bool clampToLast);
    // The index of the node among its parent's children; -1 without a parent.
    static int getPosFromNode(const Node* node);
    // The next sibling whose node type is `nodeType` (0: any type); null when none follows.
    static Node* getNextNode(Node* node, int nodeType);
    static Node* getPreviousNode(Node* node, int nodeType);
    // The next / previous sibling whose node type is one of `types` (Node::ELEMENT_NODE,
    // TEXT_NODE, ...); a null list or a count of 0 takes any type.
    static Node* getNextNodeEx(Node* node, const int* types, int count);
    static Node* getPreviousNodeEx(Node* node, const int* types, int count);
    // The next / previous element sibling (same level; the node's own children are never
    // entered).
    static Element* getNextElement(Node* node);
    static Element* getPreviousElement(Node* node);
    // The last child of the node's parent (the node itself without a parent).
    static Node* getLastSibling(Node* node);
    static Node* getFirstSibling(Node* node);
    // Both nodes have the same parent (a node is its own sibling); false without a parent.
    static bool isSibling(const Node* a, const Node* b);
    // `next` follows `node` among its siblings with nothing between them but white-space
    // text and comments.
    static bool _isNextNode(const Node* node, const Node* next);
    // `parent` is `node` itself or one of its ancestors ("node lies inside parent").
    static bool isParentNode(const Node* node, const Node* parent);

    // ---- Searches up and across the tree ------------------------------------------------

    // The nearest element of the kind at or above the node (ancestors only without
    // `includeSelf`); null when none.
    static Element* isTagExist(int elementId, Node* node, bool includeSelf);
    // The same for any kind of the list. With `outermost` the farthest such ancestor is
    // answered instead of the nearest.
    static Element* isTagExistEx(const int* ids, int count, Node* node, bool includeSelf,
                                 bool outermost);
    // As isTagExist, but the climb gives up (null) at an element that cannot be broken in
    // two (canElementBreak false: a table cell, a form, BODY, ...) unless `ignoreBreak`.
    static Element* isTagExistIgnoreBreak(int elementId, Node* node, bool includeSelf,
                                          bool ignoreBreak);
    static Element* isTagExistExIgnoreBreak(const int* ids, int count, Node* node,
                                            bool includeSelf, bool outermost, bool ignoreBreak);
    // The next element of the kind after the node within its parent: inside the node first,
    // then the following siblings and their content, in document order.
    static Element* getNextTag(Node* node, int elementId);
    // The nearest preceding element of the kind within the parent: the previous siblings,
    // nearest first, each before its own content.
    static Element* getPreviousTag(Node* node, int elementId);
    // The same for any kind of the list (null list: any element). With `siblingsOnly` only
    // the siblings themselves are looked at, never their content (nor the node's).
    static Element* getNextTagEx(Node* node, const int* ids, int count, bool siblingsOnly);
    static Element* getPreviousTagEx(Node* node, const int* ids, int count, bool siblingsOnly);
    // Appends the elements at or above the node (`includeSelf`) to `list`, innermost first;
    // answers the size of the list. The array is emptied first.
    static int getAllParentElement(ZynElementArray& list, Node* node, bool includeSelf);
    static int getAllParentElementEx(ZynElementArray& list, Node* node, const int* ids,
                                     int count, bool includeSelf);

    // ---- Kinds ---------------------------------------------------------------------------

    // Inline formatting kinds: the text-attribute, attribute-carried and logical formatting
    // classes (B, I, FONT, SPAN, EM, STRONG, ...).
    static bool isLogicalElement(int elementId);
    // An object the caret steps around instead of entering: an element shown in place of
    // content (IMG, INPUT, OBJECT, EMBED, APPLET, the editor's parts). With `withOpaque` the
    // elements whose content is not edited as text (SELECT, TEXTAREA, SCRIPT, MAP, ...) count
    // too. BR and HR are not objects of this kind.
    static bool isNoWrapType(const Node* node, bool withOpaque);
    // The element may be split in two by a break of the tree: not HTML, HEAD, BODY, a table
    // part, a form, a list of options or an object.
    static bool canElementBreak(const Element* element);
    // The element may be taken out keeping its children: it has a parent that may hold all
    // of them and it is not a page-structure element.
    static bool canRemoveElement(const Element* element);
    // Client-side script (SCRIPT); with `withServer` also NOSCRIPT and server-side script
    // elements.
    static bool isScriptNode(const Node* node, bool withServer);
    // A JSP declaration: a <%! ... %> element, a jsp:declaration action, or a processing
    // instruction or comment written as one.
    static bool isJspDeclaration(const Node* node);

    // ---- Attributes ----------------------------------------------------------------------

    static bool hasAttributes(const Element* element);
    // Both elements carry the same attributes: the same names (case ignored) with the same
    // values. Two elements without attributes are the same; a null element is not.
    static bool isSameAttribute(const Element* a, const Element* b);
    // Copies the attributes of `from` onto `to`. With `clearFirst` the attributes of `to` are
    // removed first; without `overwrite` an attribute that `to` already has keeps its value.
    // True when `to` changed.
    static bool copyAttribute(const Element* from, Element* to, bool clearFirst, bool overwrite);
    // Removes from `to` every attribute that `model` carries (by name). True when one went.
    static bool removeAttribute(const Element* model, Element* to);
    // Sets the attribute, or removes it when the value is empty. False for a null element or
    // an empty name.
    static bool setOrRemoveAttr(Element* element, const std::u16string& name,
                                const std::u16string& value);
    // Whether the element's kind declares the attribute, in the document type of its page
    // (the DOM's own "HTML" type when the page names none). Unknown kinds allow everything.
    static bool isAttributeDefined(const Element* element, const std::u16string& name);
    // The names of the attributes present on the element, in their order. With `upperCase`
    // the names are upper-cased.
    static std::vector<std::u16string> getAllAttributeName(const Element* element, bool upperCase);
    // The names the document type allows on the element (its declared attributes); with a
    // null type, those of the DOM's own "HTML" type.
    static std::vector<std::u16string> getAllAttributeName(const DocumentType* dtd,
                                                           const Element* element);
    // The attributes present on the element, in their order.
    static std::vector<Attr*> getAllAttributes(const Element* element);
    // The attribute is one that takes no value (a boolean attribute such as CHECKED, NOWRAP)
    // when written with `value`: the value is empty or equals the name (case ignored).
    static bool isEmptyAttrValue(const Element* element, const std::u16string& attrName,
                                 const std::u16string& value);

    // ---- Markup pieces -------------------------------------------------------------------

    // The opening piece of a node as the page writes it: the start tag of an element, the
    // source of a text, comment, CDATA section or processing instruction. With `endTag`,
    // the end tag of an element (empty for other nodes and for elements written without one).
    static CString getTagString(const Node* node, bool endTag);
    // The raw text of a SCRIPT (or any raw-text element): its CDATA content.
    static CString getScriptData(const Element* script);

    // ---- Plain insertions ----------------------------------------------------------------
    // Each puts `node` in place (taking it out of where it was), and answers whether it did.
    // `parent` may be null (the reference's parent). Without `force` nothing happens when
    // the parent may not hold the node (the content model of the page); with it the node
    // goes in regardless. A node cannot go into itself or below itself.

    static bool insertBeforeUt(Node* node, Node* reference, Node* parent, bool force);
    static bool insertAfterUt(Node* node, Node* reference, Node* parent, bool force);
    static bool insertFirstUt(Node* node, Node* parent, bool force);
    static bool insertLastUt(Node* node, Node* parent, bool force);
};
