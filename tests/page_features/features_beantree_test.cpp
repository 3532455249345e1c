// The JSP object tree of a page's beans, the bean property picker over it and the host's
// side of the tag-library bridge.
#include "page_features/TagLibsMania.h"
#include "page_features/ZynBeanList.h"
#include "page_features/ZynBeanPropDlg.h"
#include "page_features/ZynScrJSPTreeObjectManager.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/site/SiteIF.h"
#include "platform/toolkit/JavaTypeInfo.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace NZynScrJSPTreeObjectManager;
using zyntest::parseDoc;

// Classes known by the test; counts the questions.
class ScriptedTypes : public CZynJavaTypeInfoManager {
public:
    // An unknown class leaves info as the caller passed it, yet the question is still counted.
    // Tests can therefore tell a remembered "unknown" answer from one that is asked for again.
    void getTypeInfo(const std::u16string& className, TypeInfo& info) const override {
        ++asked[className];
        auto it = classes.find(className);
        if (it != classes.end()) info = it->second;
    }
    void refresh() override { ++refreshed; }
    std::map<std::u16string, TypeInfo> classes;
    // Mutable because getTypeInfo is const in the interface but has to count.
    mutable std::map<std::u16string, int> asked;
    int refreshed = 0;
};

// An empty read or write name means the bean has no such method. A kind of 1 makes the tree treat
// the property as indexed: items is shown as "items[]", while total, with kind 0, keeps its plain
// name.
PropertyInfo property(std::u16string name, std::u16string type, std::u16string read, std::u16string write, int kind) {
    PropertyInfo p;
    p.name = std::move(name);
    p.type = std::move(type);
    p.readMethod = std::move(read);
    p.writeMethod = std::move(write);
    p.accessKind = kind;
    return p;
}

// The cart of the examples: items (read, array-valued), total (write only), clear(), count.
ScriptedTypes shopTypes() {
    ScriptedTypes types;
    TypeInfo cart;
    cart.properties = {property(u"items", u"shop.Item", u"getItems", u"", 1),
                       property(u"total", u"int", u"", u"setTotal", 0)};
    cart.methods = {{u"clear", u"", u"void"}};
    cart.data = {{u"count", u"", u"int", u""}};
    types.classes[u"shop.Cart"] = cart;
    TypeInfo item;
    item.properties = {property(u"name", u"java.lang.String", u"getName", u"", 0)};
    types.classes[u"shop.Item"] = item;
    TypeInfo node;  // a class that refers to itself
    node.properties = {property(u"next", u"list.Node", u"getNext", u"", 0)};
    types.classes[u"list.Node"] = node;
    return types;
}

// Tests index the roots by position: 0 is cart and 2 is head, the self-referring class. The two
// beans whose ids differ only in case share one class, so opening both would count twice under
// shop.Cart.
const char* kShopPage =
    "<html><body><jsp:useBean id=\"cart\" class=\"shop.Cart\"/>"
    "<jsp:useBean id=\"Cart\" class=\"shop.Cart\"/><jsp:useBean id=\"head\" class=\"list.Node\"/></body></html>";

// Fetching children is what opens a node, so this call can raise the counters in
// ScriptedTypes::asked. The pointers are borrowed; nothing here deletes them.
std::vector<CZynScrTreeObjectIF*> childrenOf(CZynScrTreeObjectIF* node) {
    std::vector<CZynScrTreeObjectIF*> out;
    node->getChildren(out);
    return out;
}

// Compares the whole caption with case, including what the tree adds to a name: "items[]" for an
// indexed property, "clear()" for a method. Gives nullptr when no child matches.
CZynScrTreeObjectIF* childNamed(CZynScrTreeObjectIF* node, const std::u16string& caption) {
    for (CZynScrTreeObjectIF* child : childrenOf(node))
        if (child->getDisplayName() == caption) return child;
    return nullptr;
}

// Each test gets its own copy of types, so counters start at zero and a test may replace a class
// description. The managers read this object itself, not a copy, which is why the tests can look
// at types.asked afterwards.
class BeanTree : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against
        // missing resources.
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    ScriptedTypes types = shopTypes();
};

TEST_F(BeanTree, RootsAreTheBeansInOrderAndNoDocumentGivesNone) {
    auto doc = parseDoc(kShopPage);
    CZynBeanList beans(static_cast<const Document*>(doc.get()));
    CZynScrJSPTreeObjectManager manager(types, beans, false);
    std::vector<CZynScrTreeObjectIF*> roots;
    // Ids are compared by character code when captions tie without case: 'c' is 0x63 and 'C' is
    // 0x43, so "cart" is the larger and comes before "Cart".
    manager.getRootObjects(roots);
    std::vector<std::u16string> names;
    for (auto* r : roots) names.push_back(r->getName());
    // Ids differing in case are two roots; captions equal without case keep the larger id first.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"cart", u"Cart", u"head"}));
    EXPECT_TRUE(types.asked.empty()) << "nothing is asked before a node is opened";

    CZynBeanList none(static_cast<const Document*>(nullptr));
    CZynScrJSPTreeObjectManager empty(types, none, true);
    // The vector still holds the first manager's roots; without clearing it, the check below could
    // not show that the second manager added none.
    roots.clear();
    empty.getRootObjects(roots);
    EXPECT_TRUE(roots.empty());
    none.addOutBoundBean(u"x", u"y");  // ignored without a document
}

TEST_F(BeanTree, ObjectModePathsOfPropertiesMethodsAndData) {
    auto doc = parseDoc(kShopPage);
    // The bean list is a temporary that ends with this statement, so the manager must not depend
    // on a reference to it when the roots are fetched later.
    CZynScrJSPTreeObjectManager manager(types, CZynBeanList(static_cast<const Document*>(doc.get())), false);
    std::vector<CZynScrTreeObjectIF*> roots;
    manager.getRootObjects(roots);
    CZynScrTreeObjectIF* cart = roots[0];
    auto groups = childrenOf(cart);
    // The cart has properties, methods and data, hence three groups. The assertion guards the
    // fixed indexes used below.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->getDisplayName(), u"プロパティ");
    EXPECT_EQ(groups[1]->getKind(), 3);
    EXPECT_EQ(groups[2]->getImage(), 8);
    // A path is built from the accessor, not the property name: items has a read method and is
    // indexed, giving getItems()[idx]; total has only a write method, giving setTotal(int total).
    // Data members are appended by bare name. The cast is unchecked, so pass only nodes that
    // derive from Base.
    auto path = [](CZynScrTreeObjectIF* n) { return static_cast<Base*>(n)->getPath(); };
    EXPECT_EQ(path(cart), u"cart");
    EXPECT_EQ(path(childNamed(groups[0], u"items[]")), u"cart.getItems()[idx]");
    EXPECT_EQ(path(childNamed(groups[0], u"total")), u"cart.setTotal(int total)");
    EXPECT_EQ(path(childNamed(groups[1], u"clear()")), u"cart.clear()");
    EXPECT_EQ(path(childNamed(groups[2], u"count")), u"cart.count");
    EXPECT_EQ(childNamed(groups[0], u"items[]")->getTypeName(), u"shop.Item items[]");
    EXPECT_EQ(types.asked[u"shop.Cart"], 1);
    // Reopens the same node. The answer is kept per node, so the counter must stay at 1.
    childrenOf(cart);
    EXPECT_EQ(types.asked[u"shop.Cart"], 1) << "the description is asked once";
}

TEST_F(BeanTree, PropertyModeShowsReadablePropertiesWithTheirExpressions) {
    auto doc = parseDoc(kShopPage);
    // With true the properties hang directly below the bean, without groups, and total disappears
    // because it can only be written.
    CZynScrJSPTreeObjectManager manager(types, CZynBeanList(static_cast<const Document*>(doc.get())), true);
    std::vector<CZynScrTreeObjectIF*> roots;
    manager.getRootObjects(roots);
    auto kids = childrenOf(roots[0]);
    ASSERT_EQ(kids.size(), 1u) << "a property without a read method is not shown";
    auto* items = static_cast<Base*>(kids[0]);
    // The same node has two spellings: the property path uses the name with "[]", while the
    // expression is a Java call with the concrete index 0, where object mode writes idx.
    EXPECT_EQ(items->getPropertyPath(), u"cart.items[]");
    EXPECT_EQ(items->getPropertyExpression(), u"cart.getItems()[0]");
    EXPECT_EQ(items->getValueType(), u"shop.Item");
    EXPECT_TRUE(items->isIndexed());
    EXPECT_FALSE(items->isSimple());
    // The child's expression extends its parent's, so getName() is applied to element 0 of the
    // array. Using at() makes an empty child list throw instead of reading past the end.
    auto* name = static_cast<Base*>(childrenOf(kids[0]).at(0));
    EXPECT_EQ(name->getPropertyExpression(), u"cart.getItems()[0].getName()");
    // Asking twice gives the same nodes once each.
    EXPECT_EQ(childrenOf(roots[0]), kids);
}

// Every list.Node has a next of type list.Node, so filling the tree eagerly would never end.
// Children must be made only when a node is opened.
TEST_F(BeanTree, ASelfReferringClassOpensOneLevelAtATime) {
    auto doc = parseDoc(kShopPage);
    CZynScrJSPTreeObjectManager manager(types, CZynBeanList(static_cast<const Document*>(doc.get())), true);
    std::vector<CZynScrTreeObjectIF*> roots;
    manager.getRootObjects(roots);
    CZynScrTreeObjectIF* head = roots[2];
    ASSERT_EQ(head->getName(), u"head");
    EXPECT_FALSE(head->isRecursive());
    CZynScrTreeObjectIF* next = childrenOf(head).at(0);
    // The node is known to be recursive before it is opened: its type repeats that of head above
    // it, and the counter still stands at the one question asked for head.
    EXPECT_TRUE(next->isRecursive());
    EXPECT_EQ(types.asked[u"list.Node"], 1);
    // Opening next asks about list.Node again, raising the count to 2: answers are remembered by
    // each node, not shared between nodes of one class.
    CZynScrTreeObjectIF* nextNext = childrenOf(next).at(0);
    EXPECT_EQ(static_cast<Base*>(nextNext)->getPropertyExpression(), u"head.getNext().getNext()");
    EXPECT_EQ(types.asked[u"list.Node"], 2);
}

TEST_F(BeanTree, SameNamedMethodsKeepTheLaterFirstAndUnknownTypesHaveNoChildren) {
    TypeInfo twice;
    twice.methods = {{u"add", u"", u"void"}, {u"add", u"", u"boolean"}};
    // Replacing the description works here because no node has been opened yet. The two add
    // methods differ only in return type, so the type name shows which one comes first.
    types.classes[u"shop.Cart"] = twice;
    auto doc = parseDoc("<html><body><jsp:useBean id=\"c\" class=\"shop.Cart\"/>"
                        "<jsp:useBean id=\"u\" class=\"no.Such\"/></body></html>");
    CZynScrJSPTreeObjectManager manager(types, CZynBeanList(static_cast<const Document*>(doc.get())), false);
    std::vector<CZynScrTreeObjectIF*> roots;
    manager.getRootObjects(roots);
    auto groups = childrenOf(roots[0]);
    ASSERT_EQ(groups.size(), 1u) << "only methods: the method group alone";
    auto methods = childrenOf(groups[0]);
    ASSERT_EQ(methods.size(), 2u);
    EXPECT_EQ(methods[0]->getTypeName(), u"boolean");
    // The first call asks and gets nothing; the repeat must use the remembered empty result, which
    // the count of 1 below confirms.
    EXPECT_TRUE(childrenOf(roots[1]).empty());
    EXPECT_TRUE(childrenOf(roots[1]).empty());
    EXPECT_EQ(types.asked[u"no.Such"], 1) << "an unknown type is remembered";
}

// ---- The picker ----------------------------------------------------------------------

class Selector : public CZynBeanPropDlg::SelectorBase {
public:
    // The flags are fixed for the selector's life: object chooses between the grouped object tree
    // and the property tree, while indexed and simple restrict which nodes enable OK.
    Selector(bool object, bool indexed, bool simple) : object_(object), indexed_(indexed), simple_(simple) {}
    bool isObjectTree() const override { return object_; }
    bool requiresIndexed() const override { return indexed_; }
    bool requiresSimple() const override { return simple_; }

private:
    bool object_, indexed_, simple_;
};

class BeanPicker : public BeanTree {
protected:
    // The dialog gets its type information from the process-wide instance, not from a parameter as
    // the manager does. The base runs first because it resets the process state before the
    // instance is set.
    void SetUp() override {
        BeanTree::SetUp();
        CZynJavaTypeInfoManager::setInstance(&types);
        doc = parseDoc(kShopPage);
    }
    CString text(CZynBeanPropDlg& dlg, UINT id) {
        CString t;
        dlg.GetDlgItemText(int(id), t);
        return t;
    }
    bool okEnabled(CZynBeanPropDlg& dlg) { return dlg.GetDlgItem(IDOK)->IsWindowEnabled(); }
    CTreeCtrl* tree(CZynBeanPropDlg& dlg) { return static_cast<CTreeCtrl*>(dlg.GetDlgItem(CZynBeanPropDlg::kTreeId)); }
    zyntest::DocPtr doc;
};

TEST_F(BeanPicker, APropertyTextSelectsItsNodeAndDescribesIt) {
    Selector selector(false, false, false);
    // The text is resolved to a node when the window is created, which also refreshes the type
    // information once. The description joins type and path with four spaces.
    CZynBeanPropDlg dlg(doc.get(), u"cart.items[]", false, selector);
    ASSERT_TRUE(dlg.Create(CZynBeanPropDlg::IDD));
    EXPECT_EQ(types.refreshed, 1);
    CTreeCtrl* t = tree(dlg);
    EXPECT_EQ(t->GetItemText(t->GetSelectedItem()), u"items[]");
    EXPECT_EQ(text(dlg, CZynBeanPropDlg::kDescriptionId), u"shop.Item    cart.items[]");
    EXPECT_EQ(dlg.getSelectedPropertyExpression(), u"cart.getItems()[0]");
    EXPECT_TRUE(okEnabled(dlg));
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.getSelectedProperty(), u"cart.items[]") << "the result outlives the window";
}

TEST_F(BeanPicker, AnUnknownBeanSelectsTheFirstAndAGroupNeedsNoRequirement) {
    Selector selector(true, false, false);
    CZynBeanPropDlg dlg(doc.get(), u"nobody.items", false, selector);
    ASSERT_TRUE(dlg.Create(CZynBeanPropDlg::IDD));
    CTreeCtrl* t = tree(dlg);
    EXPECT_EQ(t->GetItemText(t->GetSelectedItem()), u"cart");
    EXPECT_EQ(text(dlg, CZynBeanPropDlg::kDescriptionId), u"shop.Cart    cart");
    // The group is already present although nothing was expanded: children are looked up one level
    // ahead so that the tree can offer them.
    HTREEITEM group = t->GetChildItem(t->GetSelectedItem());
    ASSERT_NE(group, nullptr);
    t->SelectItem(group);
    EXPECT_TRUE(okEnabled(dlg)) << "without a requirement a group node may be chosen";
    dlg.DestroyWindow();
}

TEST_F(BeanPicker, TheIndexedRequirementRefusesSimplePropertiesAndGroups) {
    Selector selector(true, true, false);
    {
        CZynBeanPropDlg dlg(doc.get(), u"cart", true, selector);
        ASSERT_TRUE(dlg.Create(CZynBeanPropDlg::IDD));
        CTreeCtrl* t = tree(dlg);
        EXPECT_FALSE(okEnabled(dlg)) << "the bean itself is simple";
        HTREEITEM group = t->GetChildItem(t->GetSelectedItem());
        // A group stands for no value, so it cannot meet the indexed requirement. In the test
        // above, with no requirement, the same kind of node is accepted.
        t->SelectItem(group);
        EXPECT_FALSE(okEnabled(dlg));
        // Expanding the group showed its properties (the look-ahead filled them at expansion).
        t->zynUserExpand(group, TVE_EXPAND);
        HTREEITEM items = t->GetChildItem(group);
        ASSERT_NE(items, nullptr);
        t->SelectItem(items);
        EXPECT_EQ(t->GetItemText(items), u"items[]");
        EXPECT_TRUE(okEnabled(dlg));
        int image = -1, selected = -1;
        t->GetItemImage(group, image, selected);
        EXPECT_EQ(image, 2);
        dlg.DestroyWindow();
    }
    // Double-clicking the (simple) bean does not close the dialog: the script runs out and
    // the dialog answers Cancel, with the clicked node's path taken.
    CZynBeanPropDlg modal(doc.get(), u"", false, selector);
    // The script has to be queued before DoModal, which does not return until the dialog closes.
    // The point (20, 4) falls in the top row, the cart bean.
    ZynScript::when(CZynBeanPropDlg::IDD).doubleClickIn(CZynBeanPropDlg::kTreeId, CPoint(20, 4));
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_EQ(modal.getSelectedProperty(), u"cart");
}

TEST_F(BeanPicker, DoubleClickingAnAllowedNodeClosesWithOk) {
    Selector selector(false, false, false);
    CZynBeanPropDlg modal(doc.get(), u"", false, selector);
    ZynScript::when(CZynBeanPropDlg::IDD).doubleClickIn(CZynBeanPropDlg::kTreeId, CPoint(20, 4));
    // The same double click as in the indexed test, but cart now meets the selector, so it closes
    // the dialog with IDOK. For a bean itself, path and expression are both just its id.
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(modal.getSelectedProperty(), u"cart");
    EXPECT_EQ(modal.getSelectedPropertyExpression(), u"cart");
}

// A page without beans, or no Java type information at all: the tree is empty, OK is off,
// and the dialog still opens with the focus on a control (its tree), so that the keys work.
TEST_F(BeanPicker, AnEmptyTreeOpensWithTheFocusInIt) {
    // Command kProbe notes the focused control and the tree's state while the dialog is open.
    constexpr UINT kProbe = 40001;
    // Reads the controls from inside the modal loop, since they are gone once DoModal returns.
    struct Probe : CZynBeanPropDlg {
        using CZynBeanPropDlg::CZynBeanPropDlg;
        // The starting values cannot pass the checks below, so a probe that never ran fails the
        // test: focus and items are -1, and ok is true where false is expected.
        int focus = -1, items = -1;
        bool ok = true;
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
            // Other commands go on to the dialog; otherwise the script's cancel would never close
            // it.
            if (LOWORD(wParam) != kProbe) return CZynBeanPropDlg::OnCommand(wParam, lParam);
            CWnd* f = CWnd::GetFocus();
            focus = f ? f->GetDlgCtrlID() : 0;
            items = static_cast<int>(static_cast<CTreeCtrl*>(GetDlgItem(kTreeId))->GetCount());
            ok = GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
            return TRUE;
        }
    };
    const zyntest::DocPtr empty = parseDoc("<html><body><p>no beans</p></body></html>");
    for (bool typesKnown : {true, false}) {
        SCOPED_TRACE(typesKnown ? "no beans" : "no type information");
        CZynJavaTypeInfoManager::setInstance(typesKnown ? &types : nullptr);
        Selector selector(false, false, false);
        Probe dlg(empty.get(), u"", false, selector);
        ZynScript::when(CZynBeanPropDlg::IDD).command(kProbe).cancel();
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.focus, static_cast<int>(CZynBeanPropDlg::kTreeId));
        EXPECT_EQ(dlg.items, 0);
        EXPECT_FALSE(dlg.ok);
        // Drops the script so that the second pass starts with only its own steps.
        ZynScript::clear();
    }
}

// A standard tree view expands everything below the item on this key, which would not end for
// list.Node. The dialog therefore has to limit it to one level.
TEST_F(BeanPicker, KeypadMultiplyOpensOneLevel) {
    Selector selector(false, false, false);
    CZynBeanPropDlg dlg(doc.get(), u"head", false, selector);
    ASSERT_TRUE(dlg.Create(CZynBeanPropDlg::IDD));
    CTreeCtrl* t = tree(dlg);
    HTREEITEM head = t->GetSelectedItem();
    ASSERT_EQ(t->GetItemText(head), u"head");
    MSG msg{};
    msg.hwnd = t->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_MULTIPLY;
    // No message loop runs here, so the test does its work: the dialog sees the key first, and the
    // tree receives it only if the dialog did not take it.
    if (!dlg.PreTranslateMessage(&msg)) t->SendMessage(msg.message, msg.wParam, msg.lParam);
    EXPECT_TRUE(t->GetItemState(head, TVIS_EXPANDED) & TVIS_EXPANDED);
    HTREEITEM next = t->GetChildItem(head);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(t->GetItemState(next, TVIS_EXPANDED) & TVIS_EXPANDED) << "one level only";
    dlg.DestroyWindow();
}

TEST_F(BeanPicker, WithoutTypeInformationTheTreeIsEmpty) {
    CZynJavaTypeInfoManager::setInstance(nullptr);
    Selector selector(false, false, false);
    CZynBeanPropDlg dlg(doc.get(), u"cart", false, selector);
    ASSERT_TRUE(dlg.Create(CZynBeanPropDlg::IDD));
    EXPECT_EQ(tree(dlg)->GetCount(), 0u);
    dlg.DestroyWindow();
    // With no node to select, the text passed in is kept as the property, while the expression
    // stays empty because it can only come from a node.
    EXPECT_EQ(dlg.getSelectedProperty(), u"cart");
    EXPECT_EQ(dlg.getSelectedPropertyExpression(), u"");
}

// ---- The host's tag-library bridge ----------------------------------------------------

class UriSite : public SiteIF {
public:
    UriSite() : SiteIF(u"/site/", u"http://example.jp/") {}
    // Returns the size of the whole array, which includes entries the caller had already put
    // there.
    int getTagLibURIs(CStringArray& uris, CWnd*) const override {
        uris.Add(u"http://example.jp/tags");
        uris.Add(u"urn:more");
        return uris.GetSize();
    }
    // Puts the URI into the answer so that a test can see which one was asked for.
    CString getTagLibDescriptor(const CString& uri, CWnd*) const override { return u"<taglib>" + uri + u"</taglib>"; }
};

// Supplies only the provider; the lookups under test are those of NeoTagLibsMania. The site is not
// owned and must outlive the bridge. Null is allowed and stands for a host without a provider.
class HostBridge : public NeoTagLibsMania {
public:
    explicit HostBridge(SiteIF* site) : site_(site) {}
    SiteIF* getProvider() const override { return site_; }

private:
    SiteIF* site_;
};

TEST(HostTagLibBridge, AppendsTheProvidersUrisAndAnswersNothingWithoutOne) {
    UriSite site;
    HostBridge bridge(&site);
    // Starts with one entry to show that the bridge appends the provider's URIs after it instead
    // of replacing the list.
    std::vector<std::u16string> uris{u"kept"};
    bridge.getAllTagLibURIs(uris, nullptr);
    EXPECT_EQ(uris, (std::vector<std::u16string>{u"kept", u"http://example.jp/tags", u"urn:more"}));
    EXPECT_EQ(bridge.getTLD(u"urn:more", nullptr), u"<taglib>urn:more</taglib>");

    HostBridge none(nullptr);
    std::vector<std::u16string> nothing;
    none.getAllTagLibURIs(nothing, nullptr);
    EXPECT_TRUE(nothing.empty());
    EXPECT_EQ(none.getTLD(u"urn:more", nullptr), u"");
}

}  // namespace
