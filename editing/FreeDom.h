// Zovede::eDom: free functions over single elements, for code that has no toolbox at hand
// (the attribute panels, the document facade): making and destroying elements, moving and
// swapping them, attributes in std::u16string and CString forms, CDATA and text content,
// the dynamic-element flag and the attached design-time view, searches by element kind, the
// loop property of data-bound elements and the colours a page uses.
//
// Every function accepts null elements, nodes and documents and empty names: it then does
// nothing and answers false, null or an empty value. Element kinds are ElementIDDef ids.
#pragma once

#include "platform/windows/CString.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class Document;
class Element;
class Node;

namespace Zovede::eDom {

// ---- making, destroying and placing elements ------------------------------------------------

// A new, detached element of the kind made by the document; null for a null document or
// an unknown kind.
Element* CreateElement(Document* document, int elementId);
// Deletes the element (and its subtree) through its own document.
void DestroyElement(Element* element);
void AddElementAsLastChild(Element* parent, Element* child);
void AddElementAsFirstChild(Element* parent, Element* child);
// Exchanges the places of two nodes (siblings or not). Nothing happens for the same node,
// a node without a parent, nodes of different documents, or when one node holds the other
// (the swap would have to put a node below itself).
void SwapNode(Node* a, Node* b);
// The nearest element above the element.
Element* GetParentElement(Element* element);

// Whether the elements of the kind among `first` and its following siblings form at most
// one unbroken run. An element matches by kind and, when both attrName and attrValue are
// given, by that attribute's value (case ignored). White-space text does not break a run;
// any other text, element or node does.
bool IsElementContinuous(Node* first, int elementId, const char16_t* attrName,
                         const char16_t* attrValue);

// ---- attributes ------------------------------------------------------------------------------

// Removes the attribute; true (false for a null element or an empty name).
bool RemoveAttr(Element* element, const std::u16string& name);
// Sets the attribute when its value differs (case-sensitive); false for a null element, an
// empty name or value, and for an unchanged value.
bool SetAttrValue(Element* element, const std::u16string& name, const std::u16string& value);
// A non-empty value is set (SetAttrValue), an empty one removes the attribute.
bool SetOrRemoveAttr(Element* element, const std::u16string& name, const std::u16string& value);
// Makes the attribute present with an empty value (a minimised attribute); false when it
// already is present and empty.
bool SetNullAttr(Element* element, const std::u16string& name);
bool SetBoolAttr(Element* element, const std::u16string& name);
bool IsAttrExist(Element* element, const std::u16string& name);
std::u16string GetAttrValue(Element* element, const std::u16string& name);
CString CGetAttrValue(Element* element, const std::u16string& name);
// Name and value of the element's first attribute; false when it has none.
bool GetFirstAttr(std::u16string& name, std::u16string& value, Element* element);
// Each attribute of `from` goes to `to` through SetOrRemoveAttr: an attribute that is
// empty on `from` is removed from `to`.
void CopyAllAttrs(Element* from, Element* to);
// Appends the element's attribute names, in their order.
void GetAllAttrNames(std::vector<std::u16string>& names, Element* element);
void GetAllAttrNamesValues(std::vector<std::pair<std::u16string, std::u16string>>& pairs,
                           Element* element);
// Removes every attribute, then sets each pair with a non-empty name (an empty value stays
// an empty value).
void SetAllAttrNamesValues(const std::vector<std::pair<std::u16string, std::u16string>>& pairs,
                           Element* element);
// Appends the names of the attributes that the element's document type declares for it.
void GetAllAvailableAttrNames(std::vector<std::u16string>& names, Element* element);

// ---- CDATA, text and markup -----------------------------------------------------------------

// The CDATA sections of the element's subtree, joined in document order.
std::u16string GetChildCDATA(Element* element);
CString CGetChildCDATA(Element* element);
void RemoveChildCDATA(Element* element);
// The element's CDATA content becomes one CDATA section of the text, its first child.
void ReplaceChildCDATA(Element* element, const std::u16string& text);
// The element's child texts become one text node, its first child, read from `text` as
// markup text (character references kept as written).
void ReplaceChildText(Element* element, const std::u16string& text);
// The element's markup as the design view writes it.
CString CGetSource(Element* element);

// ---- dynamic elements and the attached design-time view -------------------------------------

bool IsDynamic(Element* element);
// Marks an element as dynamic (data-bound). Kinds that are dynamic by nature stay so.
void SetDynamic(Element* element);
void UnsetDynamic(Element* element);
// A new design-time view element (kind 150).
Element* CreateAtv(Document* document);
void SetAtv(Element* element, Element* atv);
Element* GetAtv(Element* element);
void RemoveAtv(Element* element);

// ---- searches by kind --------------------------------------------------------------------------

// The nearest ancestor element (the element itself excluded) whose kind is in `ids`; with
// `skipGroup` elements of the transparent group are passed over. Null outside a document.
Element* FindAncestorByIds(Element* element, const std::vector<int>& ids, bool skipGroup);
// Appends the elements of the kinds below the element (every depth, document order).
void FindElementsInChildren(std::vector<Element*>& out, Element* element,
                            const std::vector<int>& ids);
void FindElementsInChildren(std::vector<Element*>& out, Element* element, int elementId);
// Makes the number of elements of the kind below `parent` equal to `count`: surplus ones
// are destroyed from the last one backwards (the first items and their content stay);
// missing ones are appended to `parent` as new, empty elements.
void AdjustNumOfChildElements(Element* parent, int elementId, int count);
// Destroys every element of the kind below the element.
void DestroyChildrenById(Element* element, int elementId);

// ---- loop properties and document colours ---------------------------------------------------

// The loop-property attribute of data-bound elements: TABLE "INNERLOOPPROPERTY"; UL, OL,
// SELECT and the dynamic kinds 147 and 148 "LOOPPROPERTY". Its value for the element, empty
// for other kinds.
std::u16string GetLoopProp(Element* element);
// The first non-empty loop property among the element's ancestors of those kinds.
std::u16string FindParentDynLoopProp(Element* element);
// The kinds and attribute names of the loop-property table, in search order.
const std::vector<std::pair<int, std::u16string>>& LoopPropTable();
// Inserts into `out` the values of the attributes named (each distinct text once, an empty
// value included) that elements below the page's HTML element carry.
void GetDefColorsEx(std::set<std::u16string>& out, const Document* document,
                    const std::vector<std::u16string>& attrNames);
// GetDefColorsEx with "BGCOLOR" and "COLOR".
void GetDefColors(std::set<std::u16string>& out, const Document* document);
const std::vector<std::u16string>& DefColorAttrNames();

}  // namespace Zovede::eDom
