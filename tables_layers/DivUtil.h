// DivUtil: the layer operations. They classify a positioned element (a layer), read and write
// its id and z-index, find the layer that encloses a node, where the caret may stand in a
// layer and its first and last caret positions, collect the positioned elements below a node
// in several container shapes, and give a layer's label and container rectangle.
//
// All are stateless. A positioned element is one for which Node::isAbsolute holds unless a
// function says otherwise. Null and non-element inputs give the neutral answer (null, false,
// "", no z-index, -1 or an empty rectangle).
#pragma once

#include "platform/domutil/DomUtBaseCore.h"
#include "tables_layers/LayerTree.h"

class CCSSDataManager;
class CQelHTMLDoc;
class CQelHTMLDocUtil;
class Element;
class LayLayouter;
class Node;

namespace DivUtil {

// Layer states of _divStat.
enum DivState : int {
    DIVSTAT_NOT_LAYER = -1,  // not a positioned element
    DIVSTAT_FREE = 0,        // free content
    DIVSTAT_UNITED = 1,      // one united child other than a table
    DIVSTAT_TABLE = 2,       // one TABLE, or one DIV holding only a TABLE
    DIVSTAT_GROUP = 3,       // at least one child element is itself positioned
};

// ---- Structure -------------------------------------------------------------------------------

// The element's only child element, when the rest of its children is blank text; null when it
// has two elements, non-blank text, another kind of child or no element.
Element* _getSingleChildElement(Node* node);
// For a layer, its single child element when that one is not positioned itself.
Element* _getDivSingleChildEle(Node* node);
// A TABLE, or a DIV whose single child element is a TABLE.
bool _isDivUnitedChildCandidateWithCursor(Node* node);
// Objects a layer may wrap as one unit: the above, an A around one IMG or a roll-over A,
// APPLET, EMBED, HR, IMG, OBJECT, the art object, and a DIV whose id begins with "REVAZO".
bool _isDivUnitedChildCandidate(Node* node);
Element* _getDivUnitedChild(Node* node);
// The object a united layer stands for: through a roll-over to its first child element, and
// through a DIV to its TABLE or an A to its IMG.
Element* _getDivUnitedChildTarget(Node* node);
int _divStat(Node* node);
// The nearest positioned element at or above the node.
Element* _queryDirectParentDiv(Node* node);
// The outermost positioned element below BODY on the way down to the node (the node included).
Element* _queryRootDiv(Node* node);
bool _canHaveDivCursor(Node* node);
// With a null node the document's caret node is tested.
bool _canHaveDivCursor(CQelHTMLDoc& document, Node* node);
// A positioned DIV of blank text only and without a CSS width or height.
bool _isEmptyDiv(Node* node, CQelHTMLDoc* document);
bool _hasSize(Node* node, CQelHTMLDoc& document);

// ---- Ids and z-index -------------------------------------------------------------------------

CString _getDivID(Node* node);
void _setDivID(Node* node, const char16_t* id);
// The inline "z-index": kNoZindex for a non-element, "auto" (as written) or none; otherwise
// the leading integer of the text (0 when it does not begin with one).
int _getDivZindex(const CCSSDataManager* manager, Node* node);
int _getDivZindex(CQelHTMLDocUtil* util, Node* node);
int _getDivZindex(CQelHTMLDoc& document, Node* node);
// Writes the inline "z-index" as a number; kNoZindex removes the property (a layer without
// z-index), since no number stands for it in CSS.
bool _setDivZindex(CCSSDataManager* manager, Node* node, int zIndex);
bool _setDivZindex(CQelHTMLDocUtil* util, Node* node, int zIndex);
bool _setDivZindex(CQelHTMLDoc& document, Node* node, int zIndex);

// ---- Collections of positioned elements (pre-order, children in document order) ------------

bool _getElementAbs(ZynElementArray& list, Node* node, bool firstOnly, bool skipSelf);
// Nested as in the page; with a manager each level is in descending z-index (first list only),
// without one in document order (all three lists).
bool _getElementAbs(ElementTree& tree, Node* node, CCSSDataManager* manager, bool firstOnly,
                    bool skipSelf);
bool _getElementAbs(ElementTree& tree, Node* node, CQelHTMLDoc* document, bool firstOnly,
                    bool skipSelf);
bool _getElementAbs(zynVecTree<Element*>& tree, Node* node, bool firstOnly, bool skipSelf);
// The outermost elements whose inline "position" is absolute (not descending into them).
bool _getDirectElementAbs(zynList<Element*>& list, Node* node, CCSSDataManager* manager,
                          bool skipSelf);
// Stable, highest z-index first, no z-index last.
void _sortByZindex(zynList<Element*>& list, CCSSDataManager* manager);

// ---- Geometry and caret ----------------------------------------------------------------------

// The layout engine's rectangle of a layer, for a group united with its positioned children's.
CRect _getGroupContainerRect(const Node* node, LayLayouter* layouter);
bool _getDivFirstCursorPos(Node* layer, Node*& node, int& offset);
bool _getDivLastCursorPos(Node* layer, Node*& node, int& offset);
bool _getDivCursorPos(Node* layer, bool last, Node*& node, int& offset);
// The label of the layer (a host string by the kind of its united object).
void _getLayerDesc(CString& out, Node* layer);

}  // namespace DivUtil
