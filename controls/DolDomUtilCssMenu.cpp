// The element's CSS menu of the tag and attribute panels: the host's commands, the rules
// that style the element, its style attribute, its id and classes from the page's style
// sheets, new rules, exporting its style and the style-sheet manager.
#include "controls/DolDomUtilBase.h"
#include "controls/DolDomUtilStyle.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSParser.h"
#include "platform/css/CRule.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ElementType.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/ZynMenuUtil.h"
#include "platform/windows/Menu.h"

namespace CDolDomUtilBase {

namespace {

// The view hint of a change to an element's CSS.
constexpr LPARAM kCssChangeHint = 0x10000004;

const char16_t* const kManagerText = u"スタイルシート マネージャを表示...";
// The three rule formats hold one %s each, which formatted() fills with a rule's selector or with
// the element's own id, class or tag name.
const char16_t* const kIdRuleFormat = u"ID (%s)のスタイルを編集...";
const char16_t* const kClassRuleFormat = u"クラス (%s)のスタイルを編集...";
const char16_t* const kTypeRuleFormat = u"タグ (%s)のスタイルを編集...";
const char16_t* const kNoneText = u"なし";
const char16_t* const kNewText = u"新規...";
const char16_t* const kIdMenuText = u"ID設定";
const char16_t* const kClassMenuText = u"クラス設定";
const char16_t* const kNewRuleText = u"ルールの新規作成...";
const char16_t* const kExportStyleAttributeText = u"style 属性の書き出し...";
const char16_t* const kExportStyleText = u"スタイルの書き出し...";
// Handed to addPseudoClassRule as tag names for an A element; their order is the order in which
// the rules found are appended to the type rules.
const char16_t* const kLinkPseudoClasses[] = {u"A:LINK", u"A:VISITED", u"A:HOVER", u"A:ACTIVE"};

// Plain text replacement, not printf formatting, so a percent sign inside the value has no special
// meaning. With kIdRuleFormat and "#main" the result starts with "ID (#main)".
CString formatted(const char16_t* format, const CString& value) {
    CString text(format);
    text.Replace(u"%s", value);
    return text;
}

// The menu as it is built: a separator is only put after something.
class MenuBuilder {
public:
    // Keeps a reference only: the menu must outlive the builder.
    explicit MenuBuilder(CMenu& menu) : menu_(menu) {}
    void item(UINT id, const CString& text, UINT flags = 0) {
        menu_.AppendMenu(MF_STRING | flags, id, text);
        since_ = true;
    }
    void popup(CMenu& sub, const CString& text) {
        // Detach gives up the handle, so the caller's local CMenu does not destroy the submenu
        // when it goes out of scope. From here on the parent menu owns it and destroys it together
        // with itself.
        menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), text);
        since_ = true;
    }
    // A separator when something came since the last one; true when one was added.
    bool dueSeparator() {
        // The flag starts out false, so the menu cannot begin with a separator, and two calls with
        // nothing appended between them add a single one. That lets the caller ask for one after a
        // group without knowing whether the group produced an item.
        if (!since_) return false;
        menu_.AppendMenu(MF_SEPARATOR);
        since_ = false;
        return true;
    }
    void dropTrailingSeparators() {
        for (int last = menu_.GetMenuItemCount() - 1; last >= 0; --last) {
            if (!(menu_.GetMenuState(last, MF_BYPOSITION) & MF_SEPARATOR)) break;
            menu_.DeleteMenu(last, MF_BYPOSITION);
        }
    }

private:
    CMenu& menu_;
    bool since_ = false;
};

// A null declaration counts as declaring nothing, so an element without one is offered no item
// that depends on an attribute.
bool declares(const ElementType* declaration, const char16_t* attribute) {
    return declaration && declaration->getAttrType(attribute) != nullptr;
}

// The CSS library's dialogs name the rule they made as a selector ("#main", ".note"); the
// element takes the bare name.
CString bareName(CString name, char16_t prefix) {
    // Strips one leading prefix and nothing else: "#main" with '#' gives "main", while "main"
    // comes back unchanged. An empty name is tested first because name[0] is read.
    if (!name.IsEmpty() && name[0] == prefix) name = name.Mid(1);
    return name;
}

// Names are compared without regard to case and the spelling already present wins: adding "note"
// to a list that holds "Note" changes nothing.
void addClassOnce(CStringArray& classes, const CString& name) {
    for (int i = 0; i < classes.GetSize(); ++i)
        if (classes[i].CompareNoCase(name) == 0) return;
    classes.Add(name);
}

}  // namespace

// Writes the whole list, joined by single spaces, over the old attribute value. An empty list
// removes the attribute instead of leaving an empty one behind. The result is false only for a
// null element; true does not mean that the value differs from before.
bool setClassAttribute(Element* element, const CStringArray& classes) {
    if (!element) return false;
    CString joined;
    for (int i = 0; i < classes.GetSize(); ++i) {
        if (i) joined += u" ";
        joined += classes[i];
    }
    if (classes.GetSize() == 0) element->removeAttribute(u"class");
    else element->setAttribute(u"class", joined.str());
    return true;
}

void addPseudoClassRule(Document* document, CCSSDataManager* manager, std::vector<CRule*>& typeRules,
                        const std::u16string& selector) {
    if (!document || !manager) return;
    // The selector, such as "A:LINK", becomes the tag name of a temporary element, so that the
    // manager can be asked for an element rule under that name. The probe serves this one query
    // and is deleted before the rule is stored; it must not stay in the document.
    Element* probe = document->createElement(selector);
    if (!probe) return;
    int count = 0;
    // The advanced-setting flag is raised for the one query only and set to 0 right after it,
    // before the result is looked at.
    manager->SetAdvancedStyleSettingFlag(1);
    CRule* rule = manager->getEditRule(count, probe, CCSSDataManager::Edit_Element, CString(), false, true);
    manager->SetAdvancedStyleSettingFlag(0);
    document->deleteNodes(probe);
    if (rule) typeRules.push_back(rule);
}

// Works in three steps: collect what applies to the element, build the menu, then act on the id
// that comes back. Rule, id and class items carry a base id plus an index into the vectors and
// arrays collected first, so those must keep their contents and order until the pick has been
// handled.
void showPopupMenu(CPoint point, Element* element, CCSSDataManager* manager, CZynCoreAdapterIF* adapter,
                   bool cssItems, bool offer49411, bool offer49193, bool hide54303and54304, CWnd* window) {
    if (!element) return;
    const bool regionMode = adapter && adapter->isRegionEditMode();
    const bool editable = isInEditableRegion(adapter, element);
    const bool cssAllowed = cssItems && adapter && adapter->canCssMenu49436(element);
    // This is the host's manager and may differ from the manager parameter or be null. It decides
    // both which rule items are listed and how their ids are read after the pick, so the two
    // places must test the same pointer.
    CCSSDataManager* pageCss = adapter ? adapter->getCssDataManager() : nullptr;
    // With show false this only asks whether CSS editing is possible and opens nothing. Because
    // the element passed is null, the answer is false throughout region-edit mode, which also
    // removes every item below that depends on it.
    const bool cssAvailable = showCssIndicator(manager, adapter, false, nullptr);
    const CString elementId(element->getAttribute(u"id"));
    CStringArray elementClasses;
    // Left empty when the CSS items are not allowed. The list is later compared with the sheet
    // classes, edited in place and written back as the new attribute value.
    if (cssAllowed) getClasses(element->getAttribute(u"class"), elementClasses);
    const ElementType* declaration = element->getElementType();
    const CString tagName(element->getTagName());
    std::vector<CRule*> idRules, classRules, typeRules;
    CStringArray sheetIds, sheetClasses;

    CMenu menu;
    menu.CreatePopupMenu();
    MenuBuilder build(menu);
    // The label is the command's short description with "..." added, so a host command needs no
    // text of its own here.
    auto hostItem = [&](UINT id) { build.item(id, CZynMenuUtil::getShortDesc(id) + u"..."); };

    // The host's commands.
    if (adapter && adapter->canCssMenu54302(element)) hostItem(kCssMenuHostEditTag);
    if (adapter && !hide54303and54304 && adapter->canCssMenu54303(element)) hostItem(kCssMenuHost54303);
    if (adapter && !hide54303and54304 && adapter->canCssMenu54304()) hostItem(kCssMenuHost54304);
    build.dueSeparator();
    if (adapter && offer49193 && adapter->canCssMenu49193(element)) hostItem(kCssMenuHost49193);
    build.dueSeparator();
    if (adapter && offer49411 && adapter->canCssMenu49411(element)) hostItem(kCssMenuHost49411);
    if (cssAllowed && editable) hostItem(kCssMenuHost49436);

    // The rules that style the element.
    if (cssAllowed && !regionMode) {
        // Fills the three rule vectors afresh. In region-edit mode this is skipped and they stay
        // empty, so neither the rule items nor the export of the whole style can appear.
        queryAllInheritedStyle(manager, element, idRules, classRules, typeRules, true);
        Document* document = element->getOwnerDocument();
        // Link state rules are looked up separately for an A element and go behind the type rules
        // already found, so they share the type rule ids and are edited the same way.
        if (element->getElementID() == EID_A && document)
            for (const char16_t* pseudo : kLinkPseudoClasses) addPseudoClassRule(document, manager, typeRules, pseudo);
        build.dueSeparator();
        if (cssAvailable) {
            const CCSSParser parser(false);
            // With a page manager each item stands for a rule that was found, and its index leads
            // back to that rule: the third class rule gets kCssMenuClassRule + 2. Without one, the
            // items are built from the element's own id, classes and tag name, and the index
            // refers to elementClasses instead.
            if (pageCss) {
                for (std::size_t i = 0; i < idRules.size(); ++i)
                    build.item(kCssMenuIdRule + UINT(i), formatted(kIdRuleFormat, parser.GetSelectorString(idRules[i])));
                for (std::size_t i = 0; i < classRules.size(); ++i)
                    build.item(kCssMenuClassRule + UINT(i),
                               formatted(kClassRuleFormat, parser.GetSelectorString(classRules[i])));
                for (std::size_t i = 0; i < typeRules.size(); ++i)
                    build.item(kCssMenuTypeRule + UINT(i),
                               formatted(kTypeRuleFormat, parser.GetSelectorString(typeRules[i])));
            } else {
                if (declares(declaration, u"ID") && !elementId.IsEmpty())
                    build.item(kCssMenuIdRule, formatted(kIdRuleFormat, elementId));
                if (declares(declaration, u"CLASS"))
                    for (int i = 0; i < elementClasses.GetSize(); ++i)
                        build.item(kCssMenuClassRule + UINT(i), formatted(kClassRuleFormat, elementClasses[i]));
                if (!tagName.IsEmpty() && declaration) build.item(kCssMenuTypeRule, formatted(kTypeRuleFormat, tagName));
            }
        }
    }

    // The style attribute.
    if (cssAllowed && editable && declares(declaration, u"STYLE") && element->hasAttribute(u"style"))
        build.item(kCssMenuStyleAttribute, u"タグ (" + tagName + u")のstyle属性を編集...");

    // Ids and classes: one separator at most in the group.
    if (cssAllowed && editable) {
        // Stays false until a checkpoint really adds a separator; after that the later checkpoints
        // do nothing. If nothing preceded the group, the first checkpoint adds none and a later
        // one may fall inside it, for example between the id and the class submenu.
        bool separated = false;
        auto checkpoint = [&] {
            if (!separated) separated = build.dueSeparator();
        };
        // The caller's manager comes first here and the page's is the fallback, for the names
        // offered in both submenus.
        CCSSDataManager* sheets = manager ? manager : pageCss;
        if (cssAvailable) {
            checkpoint();
            collectStyleSheetIds(u"ID", nullptr, &sheetIds, sheets, true);
            // An id on the element is enough to show the submenu even when the sheets define none,
            // since it is then the way to remove that id.
            if (sheetIds.GetSize() > 0 || !elementId.IsEmpty()) {
                CMenu sub;
                sub.CreatePopupMenu();
                sub.AppendMenu(MF_STRING | (elementId.IsEmpty() ? MF_GRAYED : 0), kCssMenuIdNone, kNoneText);
                sub.AppendMenu(MF_STRING, kCssMenuIdNew, kNewText);
                sub.AppendMenu(MF_SEPARATOR);
                for (int j = 0; j < sheetIds.GetSize(); ++j) {
                    // Empty names are skipped without renumbering: the command id is built from j,
                    // so the pick still leads straight to sheetIds[j]. The check mark compares ids
                    // exactly, whereas classes below are compared without regard to case.
                    if (sheetIds[j].IsEmpty()) continue;
                    UINT check = sheetIds[j] == elementId ? MF_CHECKED : 0;
                    sub.AppendMenu(MF_STRING | check, kCssMenuIdFirst + UINT(j), sheetIds[j]);
                }
                build.popup(sub, kIdMenuText);
            }
        }
        checkpoint();
        collectStyleSheetClasses(u"CLASS", nullptr, &sheetClasses, sheets, true);
        if (sheetClasses.GetSize() > 0 || elementClasses.GetSize() > 0) {
            CMenu sub;
            sub.CreatePopupMenu();
            sub.AppendMenu(MF_STRING | (elementClasses.GetSize() == 0 ? MF_GRAYED : 0), kCssMenuClassNone, kNoneText);
            // The class submenu can appear while CSS editing is unavailable, as in region-edit
            // mode. Existing classes can then be chosen or removed, but no new rule can be made.
            if (cssAvailable) sub.AppendMenu(MF_STRING, kCssMenuClassNew, kNewText);
            sub.AppendMenu(MF_SEPARATOR);
            for (int j = 0; j < sheetClasses.GetSize(); ++j) {
                if (sheetClasses[j].IsEmpty()) continue;
                UINT check = 0;
                // Stops at the first matching class, since check then becomes non-zero.
                for (int i = 0; i < elementClasses.GetSize() && !check; ++i)
                    if (elementClasses[i].CompareNoCase(sheetClasses[j]) == 0) check = MF_CHECKED;
                sub.AppendMenu(MF_STRING | check, kCssMenuClassFirst + UINT(j), sheetClasses[j]);
            }
            build.popup(sub, kClassMenuText);
        }
        checkpoint();
        if (cssAvailable) build.item(kCssMenuNewRule, kNewRuleText);
        checkpoint();
        if (cssAvailable && !element->getAttribute(u"style").empty())
            build.item(kCssMenuExportStyleAttribute, kExportStyleAttributeText);
        checkpoint();
        if (cssAvailable && (!idRules.empty() || !classRules.empty() || !typeRules.empty()))
            build.item(kCssMenuExportStyle, kExportStyleText);
    }

    // The style-sheet manager.
    if (cssAllowed && !regionMode && cssAvailable) {
        build.dueSeparator();
        build.item(kCssMenuManager, kManagerText);
    }
    // Separators are placed before it is known whether an item will follow, so the last group may
    // have left one at the end.
    build.dropTrailingSeparators();
    if (menu.GetMenuItemCount() == 0) return;

    // The menu belongs to the panel's parent; a panel standing alone owns it itself.
    CWnd* owner = window ? (window->GetParent() ? window->GetParent() : window) : nullptr;
    // TPM_RETURNCMD makes the call return the chosen id, from submenus too, instead of sending a
    // command message to the owner. The value is 0 when the menu is dismissed, and also when there
    // is no window to own it.
    const UINT picked = owner ? UINT(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, owner)) : 0;

    bool change = false;
    // A half-open range: with first 100 and count 3 it accepts 100 to 102, and with count 0 it
    // accepts nothing. This is what keeps the index computed from the id within its list.
    auto inRange = [](UINT id, UINT first, std::size_t count) { return id >= first && id < first + count; };
    // Adds to the classes the element already has: "a b" and ".note" give "a b note".
    auto writeClasses = [&](const CString& name) {
        addClassOnce(elementClasses, bareName(name, u'.'));
        return setClassAttribute(element, elementClasses);
    };
    if (picked == kCssMenuManager) {
        // Leaves change alone, because the result says that the dialog was available, not that
        // anything was edited.
        showCssIndicator(manager, adapter, true, nullptr);
    } else if (picked == kCssMenuStyleAttribute) {
        change = editInlineStyle(element, manager);
    } else if (pageCss && inRange(picked, kCssMenuIdRule, idRules.size())) {
        change = editRule(idRules[picked - kCssMenuIdRule], pageCss, true);
    } else if (!pageCss && picked == kCssMenuIdRule) {
        change = editIdStyle(element, elementId, manager);
    } else if (pageCss && inRange(picked, kCssMenuClassRule, classRules.size())) {
        change = editRule(classRules[picked - kCssMenuClassRule], pageCss, true);
    } else if (!pageCss && inRange(picked, kCssMenuClassRule, std::size_t(elementClasses.GetSize()))) {
        change = editClassStyle(element, elementClasses[int(picked - kCssMenuClassRule)], manager);
    } else if (pageCss && inRange(picked, kCssMenuTypeRule, typeRules.size())) {
        change = editRule(typeRules[picked - kCssMenuTypeRule], pageCss, true);
    } else if (!pageCss && picked == kCssMenuTypeRule) {
        change = editElementStyle(element, manager);
    } else if (picked == kCssMenuIdNone) {
        element->removeAttribute(u"id");
        change = true;
    } else if (picked == kCssMenuIdNew) {
        bool confirmed = true;
        // The kind passed to the dialogs is 1 for an id and 2 for a class, as the branches that
        // read it back show.
        unsigned kind = 1;
        CString name = createRuleDialog(pageCss, adapter, element, true, confirmed, kind, 1);
        if (!name.IsEmpty() && confirmed) element->setAttribute(u"id", bareName(name, u'#').str());
        change = true;
    } else if (inRange(picked, kCssMenuIdFirst, std::size_t(sheetIds.GetSize()))) {
        element->setAttribute(u"id", sheetIds[int(picked - kCssMenuIdFirst)].str());
        change = true;
    } else if (picked == kCssMenuClassNone) {
        element->removeAttribute(u"class");
        change = true;
    } else if (picked == kCssMenuClassNew) {
        bool confirmed = true;
        unsigned kind = 2;
        CString name = createRuleDialog(pageCss, adapter, element, true, confirmed, kind, 2);
        if (!name.IsEmpty() && confirmed) addClassOnce(elementClasses, bareName(name, u'.'));
        change = setClassAttribute(element, elementClasses);
    } else if (inRange(picked, kCssMenuClassFirst, std::size_t(sheetClasses.GetSize()))) {
        const CString& chosen = sheetClasses[int(picked - kCssMenuClassFirst)];
        bool had = false;
        // A pick toggles the class. Walking backwards keeps RemoveAt from shifting entries not yet
        // visited, and every spelling is removed: picking "note" on "a Note b note" leaves "a b".
        // If none was there, the name is appended.
        for (int i = elementClasses.GetSize() - 1; i >= 0; --i) {
            if (elementClasses[i].CompareNoCase(chosen) != 0) continue;
            elementClasses.RemoveAt(i);
            had = true;
        }
        if (!had) elementClasses.Add(chosen);
        change = setClassAttribute(element, elementClasses);
    } else if (picked == kCssMenuNewRule) {
        bool confirmed = false;
        unsigned kind = 0;
        CString name = createRuleDialog(pageCss, adapter, element, true, confirmed, kind, 0);
        // The kind that comes back decides where the new name goes: 1 sets the id, 2 adds a class.
        // With another kind the rule does not touch the element.
        if (!name.IsEmpty() && confirmed && kind == 1) {
            element->setAttribute(u"id", bareName(name, u'#').str());
            change = true;
        } else if (!name.IsEmpty() && confirmed && kind == 2) {
            change = writeClasses(name);
        }
    } else if (picked == kCssMenuExportStyleAttribute || picked == kCssMenuExportStyle) {
        const bool attributeOnly = picked == kCssMenuExportStyleAttribute;
        bool confirmed = false;
        unsigned kind = 2;
        CString name = exportStyleDialog(pageCss, adapter, element, attributeOnly, true, confirmed, kind, 2);
        if (!name.IsEmpty()) {
            change = true;
            if (kind == 1 && confirmed) {
                element->removeAttribute(u"style");
                // When the whole style was exported, the new rule stands in for the old id and
                // classes as well, so both go before the new name is set. When only the style
                // attribute was exported, the classes stay: "a b" with the new class ".note"
                // becomes "a b note", against just "note" for a whole export.
                if (!attributeOnly) {
                    element->removeAttribute(u"class");
                    element->removeAttribute(u"id");
                }
                element->setAttribute(u"id", bareName(name, u'#').str());
            } else if (kind == 2 && confirmed) {
                element->removeAttribute(u"style");
                if (attributeOnly) {
                    writeClasses(name);
                } else {
                    element->removeAttribute(u"class");
                    element->removeAttribute(u"id");
                    element->setAttribute(u"class", bareName(name, u'.').str());
                }
            }
        }
    } else if (adapter && picked == kCssMenuHostEditTag) {
        // The host commands from here on leave change false, so the update at the end is not run
        // for them.
        adapter->runCssMenu54302(element, window);
    } else if (adapter && picked == kCssMenuHost54303) {
        adapter->runCssMenu54303(element, window);
    } else if (adapter && picked == kCssMenuHost54304) {
        adapter->runCssMenu54304(window);
    } else if (adapter && picked == kCssMenuHost49193) {
        adapter->runCssMenu49193(element, true);
    } else if (adapter && picked == kCssMenuHost49411) {
        adapter->runCssMenu49411(element, true);
    } else if (adapter && picked == kCssMenuHost49436) {
        adapter->runCssMenu49436(element, true);
    }

    // The layout cursor is set and the page marked as modified before the views are told, so they
    // update with both in place. Without an adapter the element keeps its change but no view is
    // notified.
    if (change && adapter) {
        putLayoutCursorOn(element);
        adapter->setCssModified(true);
        adapter->updateAllViews(nullptr, kCssChangeHint, nullptr);
    }
}

}  // namespace CDolDomUtilBase
