// Small free services of the panels and dialogs: form INPUT kinds (fes2), element
// navigation (des2), moving and resizing windows (wps) and colour-name lists (cns).
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class CWnd;
class Document;
class Element;
class Node;
class NodeList;

namespace fes2 {

// The kind of an INPUT element by its TYPE (compared without case).
enum InputType {
    INPUT_NONE = 0,      // no element, or a TYPE of no kind below
    INPUT_TEXT = 1,      // TYPE missing, empty or "text"
    INPUT_PASSWORD = 2,
    INPUT_CHECKBOX = 3,
    INPUT_RADIO = 4,
    INPUT_SUBMIT = 5,
    INPUT_RESET = 6,
    INPUT_FILE = 7,
    INPUT_HIDDEN = 8,
    INPUT_IMAGE = 9,
    INPUT_BUTTON = 10,
};

InputType getInputType(const Element* element);
// The INPUT elements below `element` when it is a FORM or lies in one, in document order;
// `out` is emptied first. Answers their number.
int getInputElement(const Element* element, CTypedPtrArray<CPtrArray, Element*>& out);

}  // namespace fes2

namespace des2 {

bool isElementNode(const Node* node);
// The nearest element above the element; null when there is none.
Element* getParentElement(const Element* element);
// Appends each item of the list as an element, null for an item that is not one.
void convNodeList(const NodeList& list, CTypedPtrArray<CPtrArray, Element*>& out);

}  // namespace des2

namespace wps {

// Moves a window by (dx, dy) in its parent's client coordinates; size and z-order stay.
void move(CWnd* window, int dx, int dy);
// Changes a window's width by dw and height by dh; position and z-order stay.
void resize(CWnd* window, int dw, int dh);

}  // namespace wps

namespace cns {

// The sixteen HTML colour names, after "<標準>" when withDefault; `out` is emptied first.
// Answers the count.
int loadColorNames(CStringArray& out, bool withDefault);
// The page's non-empty BGCOLOR and COLOR values, each once, in ascending order; `out` is
// emptied first. Answers the count.
int loadDocumentColors(const Document* document, CStringArray& out);

}  // namespace cns
