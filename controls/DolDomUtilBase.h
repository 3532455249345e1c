// The value lists of the attribute and tag panels: the values a drop-down offers for one
// attribute of a node (those its DTD declares, language codes, frame targets, "#" anchors,
// font sizes, form encodings and charsets, style-sheet classes and ids), the class names of
// a class attribute, and whether an attribute is boolean or holds a URI. Stateless; every
// function only appends to the lists it is given (getClasses alone empties its array).
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/Lists.h"

#include <string>

class CCSSDataManager;
class Element;
class Node;

namespace CDolDomUtilBase {

// The fixed lists, in the order they are offered.
extern const char16_t* const kLanguageCodes[2];
extern const char16_t* const kFontSizes[14];
extern const char16_t* const kFormEncodings[3];
extern const char16_t* const kFormCharsets[4];

// Appends the candidate values of one attribute of a node; a null node gives none. The
// style sheets are those of manager, or of the CSS library's current manager when it is
// null. Values two sources give are listed twice.
void getAttributeValues(Node* node, const CString& attribute, CStringList& values, CCSSDataManager* manager);
// For the attribute "class" (case ignored): the class names of the style sheets; the node
// takes no part. fromLists: the names as the manager lists them by selector, else from its
// class list.
void getClassAttributeValues(Node* node, const CString& attribute, CStringList& values, CCSSDataManager* manager,
                             bool fromLists);
// The same for "id" and the id names.
void getIdAttributeValues(Node* node, const CString& attribute, CStringList& values, CCSSDataManager* manager,
                          bool fromLists);

// Empties classes and fills it with the class names of a class attribute value: every run
// of characters other than the space, in order, duplicates kept. Only U+0020 separates.
void getClasses(const std::u16string& classValue, CStringArray& classes);

// The node is an element whose declaration has that attribute, and it is boolean (or, for
// isURI, holds a URI).
bool isBooleanAttribute(Node* node, const CString& attribute);
bool isURI(Node* node, const CString& attribute);

// For the attribute "class" (or, for ids, "id"), case ignored: appends each class (id) name
// of the style sheets, without its leading "." ("#"), to list and to array, whichever are
// given. The CSS library's file manager is held for the call.
void collectStyleSheetClasses(const CString& attribute, CStringList* list, CStringArray* array,
                              CCSSDataManager* manager, bool fromLists);
void collectStyleSheetIds(const CString& attribute, CStringList* list, CStringArray* array,
                          CCSSDataManager* manager, bool fromLists);

// The 14 FONT sizes: "1" to "7", then "-2" to "+4".
void addFontSizeValues(CStringList& values);
// The target names of the element's page (reserved targets by name, the page's own
// targets, its frames through the active page's frame manager, its inline frames).
void addTargetValues(CStringList& values, Element* element);

}  // namespace CDolDomUtilBase
