// The CSS editing entry points of the attribute and tag panels, and the rules that style an
// element.
#include "controls/DolDomUtilStyle.h"

#include "document/QelHTMLDocUtil.h"
#include "document/TagCaseOption.h"
#include "platform/common/HtmlId.h"
#include "platform/common/PathFunctions.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSParser.h"
#include "platform/css/CPropertyTable.h"
#include "platform/css/CRule.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/HostViews.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ViewManager.h"

#include <algorithm>
#include <memory>

namespace CDolDomUtilBase {

namespace {

// The lower-case tag-name switch around a CSS dialog, for a well-formed page: the CSS
// library writes markup while its dialogs run. Put back exactly as it was, also when the
// dialog throws.
class LowerCaseBracket {
public:
    // Without a document utility or a document no scope is created and the bracket does nothing.
    // The pointer is there because the switch can be made only on that condition; destroying it
    // puts the setting back.
    explicit LowerCaseBracket(CZynCoreAdapterIF* adapter) {
        CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
        Document* document = adapter ? adapter->getDocument() : nullptr;
        if (docUtil && document) scope_ = std::make_unique<zyndoc::LowerCaseForWellFormed<CQelHTMLDocUtil>>(*docUtil, document);
    }

private:
    std::unique_ptr<zyndoc::LowerCaseForWellFormed<CQelHTMLDocUtil>> scope_;
};

void refreshCssPane() {
    if (CZynAppEngineer* app = CZynAppEngineer::getInstance()) app->refreshCSSEditPane();
}

// CSS editing is possible on this page: a manager, and a document type that has STYLE;
// in region-edit mode only for an element inside an editable region.
bool isCssAvailable(CCSSDataManager* manager, CZynCoreAdapterIF* adapter, Element* element) {
    if (!adapter || !manager) return false;
    CQelHTMLDocUtil* docUtil = adapter->getDocUtil();
    // The check rests on the page's document type: where STYLE is not a defined tag, no CSS dialog
    // is offered.
    if (!docUtil || !docUtil->isTagDefined(static_cast<int>(EID_STYLE))) return false;
    if (!adapter->isRegionEditMode()) return true;
    // In region-edit mode a null element gives false, so a caller that passes none is refused
    // there.
    return element && isInEditableRegion(adapter, element);
}

// One direct edit, with the advanced-setting flag raised around it.
bool directEdit(Element* element, CCSSDataManager* manager, int kind, const CString& selector, bool flag) {
    if (!element || !manager) return false;
    // The flag is set to 0 afterwards, not to the value it had before the call.
    manager->SetAdvancedStyleSettingFlag(1);
    int result = manager->DoEdit(element, kind, selector, CString(), flag, -1);
    manager->SetAdvancedStyleSettingFlag(0);
    // Only this result counts as a change; any other outcome of the edit is reported as false.
    return result == CCSSDataManager::COMPLETE_DATACHANGED;
}

// The name as a selector of that kind ("#main", ".note"), or empty when it cannot be one.
CString selectorOfName(CString name, char16_t prefix) {
    // The name is checked as given, before a prefix is added. With '#', both "main" and "#main"
    // give "#main". An empty result makes editIdStyle and editClassStyle return false without
    // opening an edit.
    if (name.IsEmpty() || zynIsValidClass(name) == ZYN_CLASS_INVALID) return CString();
    if (name[0] != prefix) name = CString(std::u16string(1, prefix)) + name;
    return name;
}

// Compares pointers, so two different rules with the same selector are both kept;
// queryRulesBySelector compares the selector text instead.
void addOnce(std::vector<CRule*>& rules, CRule* rule) {
    if (std::find(rules.begin(), rules.end(), rule) == rules.end()) rules.push_back(rule);
}

}  // namespace

// Outside region-edit mode, or without an adapter, every node counts as editable. Within it the
// node must lie inside a region: the region's own element gives false, since its content may be
// edited but not the element itself. The first region that is the node or contains it decides.
bool isInEditableRegion(CZynCoreAdapterIF* adapter, const Node* node) {
    if (!adapter || !adapter->isRegionEditMode()) return true;
    std::vector<Element*> regions;
    adapter->getEditableRegions(regions);
    for (Element* region : regions) {
        if (!region) continue;
        if (region == node) return false;
        if (DomUtBaseCore::isParentNode(node, region)) return true;
    }
    return false;
}

// The result tells whether CSS editing is possible, not whether the dialog changed anything;
// changes only lead to a refresh of the CSS pane. With show false it is a pure query.
bool showCssIndicator(CCSSDataManager* manager, CZynCoreAdapterIF* adapter, bool show, Element* element) {
    if (!isCssAvailable(manager, adapter, element)) return false;
    if (!show) return true;
    bool changed = false;
    {
        // The inner block ends the lower-case switch before the pane is refreshed, so the refresh
        // runs under the normal setting.
        LowerCaseBracket bracket(adapter);
        changed = manager->ShowRuleEditorDlg();
    }
    if (changed) refreshCssPane();
    return true;
}

// Picks the manager that owns the rule, then runs the rule dialog between EditStart and one of the
// two ends. False means the dialog was not opened; true means it ran, whichever way it was closed.
bool editRule(CRule* rule, CCSSDataManager* manager, bool refreshPane) {
    if (!rule || !manager) return false;
    const CAddressName* ruleAddress = rule->GetAddressName();
    const CAddressName* ownAddress = manager->GetAddressName();
    // A rule with no address, or with the same address as the given manager, stays with that
    // manager. Only a different, non-empty address leads to the lookup.
    if (ruleAddress && !ruleAddress->GetAddressName().IsEmpty() &&
        (!ownAddress || ruleAddress->GetAddressName() != ownAddress->GetAddressName())) {
        // A rule of a linked sheet: edited through that sheet's manager, and only when the
        // host lets us change the file. Every linked sheet is asked about, whatever its
        // file's extension: a sheet served as "style.php" is as much a file of the site.
        CString address = ruleAddress->GetAddressName();
        // The parameter is replaced, so the start, the dialog and the end below all go to the
        // linked sheet's manager. Mixing the two would open the edit on one manager and close it
        // on the other.
        manager = manager->GetManagerByAddress(address);
        if (!manager) return false;
        CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(false);
        CCSSZynAdapterIF* cssAdapter = engineer ? engineer->getAdapter() : nullptr;
        if (cssAdapter && !cssAdapter->canEditCssFile(address, 0)) return false;
    }
    // All early returns lie above this call, so an edit once started is always closed by EditEndOk
    // or EditEndCancel. Keep any new check above it.
    manager->EditStart();
    if (manager->EditRuleDlg(rule, 1) != 0) {
        manager->EditEndOk(0, nullptr, false);
        if (refreshPane) refreshCssPane();
    } else {
        manager->EditEndCancel(0);
    }
    return true;
}

bool editInlineStyle(Element* element, CCSSDataManager* manager) {
    return directEdit(element, manager, CCSSDataManager::Edit_Attrib, CString(), false);
}

bool editElementStyle(Element* element, CCSSDataManager* manager) {
    return directEdit(element, manager, CCSSDataManager::Edit_Element, CString(), false);
}

bool editIdStyle(Element* element, CString id, CCSSDataManager* manager) {
    CString selector = selectorOfName(id, u'#');
    // An empty selector stops here, before the manager is touched.
    return !selector.IsEmpty() && directEdit(element, manager, CCSSDataManager::Edit_ID, selector, true);
}

bool editClassStyle(Element* element, CString className, CCSSDataManager* manager) {
    CString selector = selectorOfName(className, u'.');
    return !selector.IsEmpty() && directEdit(element, manager, CCSSDataManager::Edit_Class, selector, false);
}

// Returns the new rule's name, or an empty string when CSS editing is not possible; in that case
// confirmed and kind keep the values the caller gave them.
CString createRuleDialog(CCSSDataManager* manager, CZynCoreAdapterIF* adapter, Element* element, bool refreshPane,
                         bool& confirmed, unsigned& kind, unsigned type) {
    if (!isCssAvailable(manager, adapter, element)) return CString();
    // The element's tag name goes to the dialog only for type 0, the general new rule; for the id
    // and class types it stays empty.
    CString tag = type == 0 && element ? CString(element->getTagName()) : CString();
    CString name;
    {
        LowerCaseBracket bracket(adapter);
        name = manager->createRuleEditorDlg(kind, type, confirmed, tag);
    }
    if (!name.IsEmpty() && refreshPane) refreshCssPane();
    return name;
}

// Follows the same path as createRuleDialog but hands over the element itself, whose style is to
// be exported. It does not alter the element's attributes here; showPopupMenu does that from the
// returned name and kind.
CString exportStyleDialog(CCSSDataManager* manager, CZynCoreAdapterIF* adapter, Element* element,
                          bool styleAttributeOnly, bool refreshPane, bool& confirmed, unsigned& kind, unsigned type) {
    if (!isCssAvailable(manager, adapter, element)) return CString();
    CString name;
    {
        LowerCaseBracket bracket(adapter);
        name = manager->exportStyleAttrDlg(kind, type, confirmed, element, styleAttributeOnly);
    }
    if (!name.IsEmpty() && refreshPane) refreshCssPane();
    return name;
}

// Acts only when the active view is the layout view; in any other view, or when one of the toolkit
// objects is missing, it quietly does nothing.
void putLayoutCursorOn(Element* element) {
    if (!element) return;
    CZynTktDialogEngineer* dialogs = CZynTktDialogEngineer::getInstance();
    CQelView* view = dialogs ? dialogs->getQelActiveView(true) : nullptr;
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    CZynViewManager* views = app ? app->getViewManager() : nullptr;
    if (!view || !views || views->getViewKind(view) != CZynViewManager::VIEW_LAYOUT) return;
    if (Document* document = element->getOwnerDocument()) document->setLayoutCursor(element, 0);
}

// Returns 2 without an element or adapter, 0 without options or a manager, and otherwise the
// result of the style dialog. Only a result of 1 adds the edit hint; the views are updated with
// the style hint in every case once the dialog has run.
int OpenAdvancedPropPage(Element* element, CZynCoreAdapterIF* adapter, CWnd* /*window*/) {
    if (!element || !adapter) return 2;
    COptionEngineer* options = COptionEngineer::getInstance();
    CCSSDataManager* manager = adapter->getCssDataManager();
    if (!options || !manager) return 0;
    bool extended = !adapter->isRegionEditMode();
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    // Extended mode is already off in region-edit mode. Otherwise it is dropped only when the
    // application's mode flag is set and bit 0x8 of the options is clear: with styleOptionFlags
    // 0x8 it stays on, with 0 it goes off.
    if (extended && app && app->queryModeFlag() && !(options->styleOptionFlags & 0x8)) extended = false;

    // The page comes from the options and is stored back after the dialog, so the next call starts
    // from the page kept here.
    int page = options->advancedStylePage;
    int result = manager->EditStyleAttribute(element, page, CString(), extended);
    options->advancedStylePage = page;
    LPARAM hint = result == 1 ? (VIEWHINT_EDIT | VIEWHINT_STYLE) : VIEWHINT_STYLE;
    putLayoutCursorOn(element);
    adapter->updateAllViews(nullptr, hint, nullptr);
    return result;
}

// Starts from the element's defined style and asks the table, property by property, which rule it
// came from. A rule that is the source of no property is therefore not listed, and one that
// supplies several is listed once.
void queryAllInheritedStyle(CCSSDataManager* manager, Element* element, std::vector<CRule*>& idRules,
                            std::vector<CRule*>& classRules, std::vector<CRule*>& typeRules, bool clear) {
    if (clear) {
        idRules.clear();
        classRules.clear();
        typeRules.clear();
    }
    if (!manager || !element) return;
    CPropertyTable* table = nullptr;
    CRule* defined = manager->getDefinedStyle(element, &table);
    if (!defined || !table) {
        // This fallback empties the three lists itself, even when clear is false, so entries the
        // caller wanted to keep are lost on this path.
        queryRulesBySelector(manager, element, idRules, classRules, typeRules);
        return;
    }
    const CCSSParser parser(false);
    for (const CCSSDeclarationString& declaration : parser.GetDeclarationString(defined)) {
        CRule* source = nullptr;
        CString text;
        double number = 0;
        int kind = 0;
        bool important = false;
        if (!table->Get(declaration.property, &source, text, number, kind, important) || !source) continue;
        CString selector = parser.GetSelectorString(source);
        if (selector.IsEmpty()) continue;
        // The id test comes first, then the class test; whatever passes neither is treated as a
        // type rule.
        if (parser.IsValidSelector(selector, CCSSParser::SELECTOR_ID)) addOnce(idRules, source);
        else if (parser.IsValidSelector(selector, CCSSParser::SELECTOR_CLASS)) addOnce(classRules, source);
        else addOnce(typeRules, source);
    }
}

// Sorts the inherited rules into the three lists by selector text, each text once over all of
// them. For "P", "#main", ".note" and a second "P", the id list gets "#main", the class list
// ".note" and the type list the first "P" only. When the query fails the lists stay empty.
void queryRulesBySelector(CCSSDataManager* manager, Element* element, std::vector<CRule*>& idRules,
                          std::vector<CRule*>& classRules, std::vector<CRule*>& typeRules) {
    idRules.clear();
    classRules.clear();
    typeRules.clear();
    if (!manager || !element) return;
    // The braces matter: with parentheses this line would declare a function instead of a
    // variable.
    CPropertyTable table{CString()};
    std::vector<CRule*> rules;
    if (!manager->QueryAllInheritedStyle(element, table, rules)) return;

    const CCSSParser parser(false);
    std::vector<CString> placed;
    std::vector<bool> taken(rules.size(), false);
    auto pass = [&](std::vector<CRule*>& into, int kind) {
        for (std::size_t i = 0; i < rules.size(); ++i) {
            if (taken[i] || !rules[i]) continue;
            CString selector = parser.GetSelectorString(rules[i]);
            if (selector.IsEmpty()) {
                // A rule without a selector is marked as taken, so later passes do not look at it
                // again.
                taken[i] = true;
                continue;
            }
            if (kind && !parser.IsValidSelector(selector, kind)) continue;
            taken[i] = true;
            // The rule was marked as taken before this test, so a repeated selector is dropped for
            // good and not offered to the next pass.
            if (std::find(placed.begin(), placed.end(), selector) != placed.end()) continue;
            placed.push_back(selector);
            into.push_back(rules[i]);
        }
    };
    // The order is essential: kind 0 skips the selector test and accepts every rule still left, so
    // that pass must come last.
    pass(idRules, CCSSParser::SELECTOR_ID);
    pass(classRules, CCSSParser::SELECTOR_CLASS);
    pass(typeRules, 0);
}

}  // namespace CDolDomUtilBase
