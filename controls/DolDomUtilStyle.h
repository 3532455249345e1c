// Editing the CSS of the element selected in the host's attribute and tag panels: when the
// CSS library's dialogs may be opened (editable regions, a page whose document type has
// STYLE), each dialog bracketed by the lower-case tag-name switch and followed by the CSS
// pane refresh; the rules that style an element, sorted into ID, class and type rules; and
// the right-click menu of an element, which offers all of these and carries out the pick.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/ResourceIds.h"

#include <string>
#include <vector>

class CCSSDataManager;
class CRule;
class CWnd;
class CZynCoreAdapterIF;
class Document;
class Element;
class Node;

namespace CDolDomUtilBase {

// Command ids of the element's CSS menu that belong to the host.
enum : unsigned {
    kCssMenuHostEditTag = IDS_CMD_EDIT_TAG,
    kCssMenuHost54303 = IDS_CMD_TAG_PROPERTIES,
    kCssMenuHost54304 = IDS_CMD_EDIT_ATTRIBUTES,
    kCssMenuHost49193 = IDS_CMD_SET_STYLE,
    kCssMenuHost49411 = IDS_CMD_SET_CLASS,
    kCssMenuHost49436 = IDS_CMD_EDIT_STYLE_SHEET,
};
// The menu's own command ids.
enum : unsigned {
    kCssMenuManager = 1,
    kCssMenuStyleAttribute = 2,
    kCssMenuTypeRule = 1000,
    kCssMenuIdRule = 2000,
    kCssMenuClassRule = 3000,
    kCssMenuIdNone = 5000,
    kCssMenuIdNew = 5001,
    kCssMenuIdFirst = 5002,
    kCssMenuClassNone = 6000,
    kCssMenuClassNew = 6001,
    kCssMenuClassFirst = 6002,
    kCssMenuNewRule = 7000,
    kCssMenuExportStyleAttribute = 7001,
    kCssMenuExportStyle = 7002,
};

// Outside region-edit mode every node may be edited; in it, only nodes strictly inside one
// of the host's editable regions (the first region that is the node or holds it decides).
bool isInEditableRegion(CZynCoreAdapterIF* adapter, const Node* node);

// With show false: whether CSS editing is available (for the element, in region-edit mode).
// With show true the style-sheet manager is opened too when it is.
bool showCssIndicator(CCSSDataManager* manager, CZynCoreAdapterIF* adapter, bool show, Element* element);
// Lets the user edit one rule in the sheet that holds it. True once the editor ran, even
// when the user cancelled; false when it could not run (no rule or manager, a linked sheet
// the CSS adapter will not let us edit).
bool editRule(CRule* rule, CCSSDataManager* manager, bool refreshPane);
// The direct edits of the element's style attribute, of its type rule, of an id rule and of
// a class rule; true when the CSS library reports a change.
bool editInlineStyle(Element* element, CCSSDataManager* manager);
bool editElementStyle(Element* element, CCSSDataManager* manager);
bool editIdStyle(Element* element, CString id, CCSSDataManager* manager);
bool editClassStyle(Element* element, CString className, CCSSDataManager* manager);
// The new-rule dialog (type 0 a rule for the element's type or any selector, 1 an id, 2 a
// class) and the export of the element's style into a rule; the name the dialog made, empty
// when CSS is not available or nothing was made.
CString createRuleDialog(CCSSDataManager* manager, CZynCoreAdapterIF* adapter, Element* element, bool refreshPane,
                         bool& confirmed, unsigned& kind, unsigned type);
CString exportStyleDialog(CCSSDataManager* manager, CZynCoreAdapterIF* adapter, Element* element,
                          bool styleAttributeOnly, bool refreshPane, bool& confirmed, unsigned& kind, unsigned type);
// The advanced style-attribute dialog: 2 without element or adapter, 0 without the options
// or the page's CSS manager, else the dialog's result (1: changed). The views are updated.
int OpenAdvancedPropPage(Element* element, CZynCoreAdapterIF* adapter, CWnd* window);
// After a CSS change to an element: a layout view that is active gets its cursor on it.
void putLayoutCursorOn(Element* element);

// The rules that style the element, by selector kind; a rule is listed once. clear empties
// the lists first; the fallback (when the element's defined style cannot be had) always
// empties them.
void queryAllInheritedStyle(CCSSDataManager* manager, Element* element, std::vector<CRule*>& idRules,
                            std::vector<CRule*>& classRules, std::vector<CRule*>& typeRules, bool clear);
void queryRulesBySelector(CCSSDataManager* manager, Element* element, std::vector<CRule*>& idRules,
                          std::vector<CRule*>& classRules, std::vector<CRule*>& typeRules);

// The element's CSS menu at a screen point, and the pick carried out. A null element does
// nothing; without an adapter nothing is shown.
void showPopupMenu(CPoint point, Element* element, CCSSDataManager* manager, CZynCoreAdapterIF* adapter,
                   bool cssItems, bool offer49411, bool offer49193, bool hide54303and54304, CWnd* window);
// Writes the classes, joined by single spaces, into "class" (removed when there are none).
bool setClassAttribute(Element* element, const CStringArray& classes);
// Adds the rule for a pseudo-class selector ("A:HOVER") to the type rules, when there is one.
void addPseudoClassRule(Document* document, CCSSDataManager* manager, std::vector<CRule*>& typeRules,
                        const std::u16string& selector);

}  // namespace CDolDomUtilBase
