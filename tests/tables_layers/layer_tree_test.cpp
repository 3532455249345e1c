// The layer tree: records and containers, the layer operations, the tree adapter following
// DOM edits, z-order renumbering and the positioned-DIV data of the layout page.
#include "tables_layers/CZynVfxDivData.h"
#include "tables_layers/DivUtil.h"
#include "tables_layers/LayerTreeAdapter.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/Element.h"
#include "platform/host/HostDocuments.h"
#include "platform/layout/LayLayouter.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zyntest;
using namespace DivUtil;

namespace {

// Answers getCoreAdapter() with whatever host holds, null until someone sets it. LayerPage points
// it at its own RecordingHost, so code handed only the host document works against the same page,
// CSS manager and utilities as the test.
class HostDoc : public CQelHTMLDoc {
public:
    CZynCoreAdapterIF* getCoreAdapter() override { return host; }
    CZynCoreAdapterIF* host = nullptr;
};

// A page with its CSS manager, helper, host and host document.
struct LayerPage {
    // The order matters: the CSS manager, the DOM helper and the layouter are all built on doc, so
    // the page is parsed first. After that the host gets raw pointers to these members and owns
    // none of them. body goes into the markup as it stands, so a caller must pass well-formed
    // HTML.
    explicit LayerPage(const std::string& body) {
        doc = parseDoc("<html><head><title>t</title></head><body>" + body + "</body></html>");
        css = std::make_unique<CCSSDataManager>(doc.get(), u"/site/a.html");
        toolbox = std::make_unique<DomUtil>(doc.get());
        host.document = doc.get();
        host.domUtil = toolbox.get();
        host.docUtil = &util;
        host.cssManager = css.get();
        // util and hostDoc both point back at the same host, so a style written through one path
        // is read back through the others.
        util.coreAdapter = &host;
        hostDoc.host = &host;
        layouter.setDocument(doc.get());
        // Called once everything is wired. The adapter test repeats this call after each edit it
        // has followed, so that the next updateTree() starts from a settled page.
        doc->endUpdate();
    }
    // Runs before any member is destroyed, so util no longer points at the host while the members
    // go down one by one.
    ~LayerPage() { util.coreAdapter = nullptr; }
    Element* byId(const char16_t* id) const { return doc->getElementByID(id); }
    // The inline style without blanks, to compare declarations however they are spaced.
    CString style(const char16_t* id) const {
        // Only blanks are removed, inside values too, so "left: 10px" and "left:10px" both match a
        // search for left:10px. The id must exist, because the element is used without a check.
        CString text(byId(id)->getAttribute(u"style"));
        text.Remove(u' ');
        return text;
    }

    // Declared first and therefore destroyed last: the members below hold raw pointers into this
    // document. Keep it at the top when adding members.
    DocPtr doc;
    std::unique_ptr<CCSSDataManager> css;
    std::unique_ptr<DomUtil> toolbox;
    RecordingHost host;
    CQelHTMLDocUtil util;
    HostDoc hostDoc;
    LayLayouter layouter;
};

// Builds one absolutely positioned DIV. extra is a list of further declarations and content is raw
// markup, so calls can be nested: abs("A", "", abs("A1")) puts layer A1 inside layer A.
std::string abs(const std::string& id, const std::string& extra = "", const std::string& content = "") {
    return "<div id=\"" + id + "\" style=\"position:absolute; " + extra + "\">" + content + "</div>";
}

// Turns a list into its ids in list order, so that one comparison checks both membership and order
// and a failure prints readable names. The root's own record has an empty id.
std::vector<std::string> ids(const LayerTree::List& list) {
    std::vector<std::string> out;
    for (const LayerTree* n : list) out.push_back(n->data.id.toUtf8());
    return out;
}

// A record without an element or a rectangle, for tests where only the z-index and the id decide
// the outcome.
LayerDat record(int z, const char16_t* id) { return LayerDat(nullptr, z, id, nullptr); }

}  // namespace

// Children are listed from the highest z-index to the lowest. The three records with z 1 must stay
// in the order they came, and kNoZindex must fall below even -5.
TEST(LayerTree, ChildrenKeepZOrderStablyAndNoZIndexSortsLast) {
    LayerTree root;
    root.addChildByZ(record(1, u"a"));
    root.addChildByZ(record(kNoZindex, u"none"));
    root.addChildByZ(record(-5, u"minus5"));
    root.addChildByZ(record(1, u"b"));
    root.addChildByZ(record(3, u"top"));
    root.addChild(record(1, u"c"));  // appended; the sort puts it after a and b
    const std::vector<std::string> sorted{"top", "a", "b", "c", "minus5", "none"};
    // Sorting an already sorted list again must change nothing. A sort that is not stable could
    // swap a, b and c in a later round although the first came out right.
    for (int round = 0; round < 3; ++round) {
        root.sortChildren(true);
        EXPECT_EQ(ids(root.children), sorted);
    }
    // addChildByZ fills the z list only; the other two lists hold the appended child.
    EXPECT_EQ(ids(root.domChildren), std::vector<std::string>{"c"});

    // A node that is not a child is refused and nothing changes.
    LayerTree other;
    // This node belongs to another root. The refusal must leave both trees as they were, which is
    // why its parent pointer and the six children of root are checked afterwards.
    LayerTree* stranger = other.addChild(record(0, u"x"));
    EXPECT_EQ(root.removeChild(stranger, true), nullptr);
    EXPECT_EQ(root.removeChild(nullptr, true), nullptr);
    EXPECT_EQ(root.children.size(), 6u);
    EXPECT_EQ(stranger->parent, &other);
    LayerTree* c = root.findID(u"c", false);
    ASSERT_NE(c, nullptr);
    // With false the node is handed back instead of being destroyed: it comes out with a null
    // parent and has left the DOM-order list as well.
    EXPECT_EQ(root.removeChild(c, false), c);
    EXPECT_EQ(c->parent, nullptr);
    EXPECT_TRUE(root.domChildren.empty());
    // The detached node no longer belongs to any tree, so deleting root would not free it.
    delete c;
}

// A parent comes before its children, and the children before the parent's next sibling. Walking
// backwards gives exactly the reverse order.
TEST(LayerTree, TraverserWalksPreOrderBothWays) {
    LayerTree root;
    LayerTree* a = root.addChild(record(2, u"A"));
    a->addChild(record(0, u"A1"));
    root.addChild(record(1, u"B"));
    LayerTreeTraverser walk(&root);
    // A new traverser already stands on the root, and next() moves before it answers. The root's
    // record, with its empty id, therefore has to be fetched with get() or it would be missing
    // from the list.
    std::vector<std::string> seen{walk.get()->id.toUtf8()};
    while (LayerDat* d = walk.next()) seen.push_back(d->id.toUtf8());
    EXPECT_EQ(seen, (std::vector<std::string>{"", "A", "A1", "B"}));
    // Walking off the end leaves the traverser on no node, so get() gives null until it is placed
    // again.
    EXPECT_EQ(walk.get(), nullptr);

    // last() can be called from that ended state and jumps to the final node in pre-order. It has
    // already returned B, so the backward list below starts with A1.
    ASSERT_EQ(walk.last()->id.toUtf8(), "B");
    seen.clear();
    while (LayerDat* d = walk.prev()) seen.push_back(d->id.toUtf8());
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "A", ""}));
    EXPECT_EQ(walk.get(), nullptr);

    LayerTree empty;
    LayerTreeTraverser none(&empty);
    // A lone root has nothing after it, so the first step already ends the walk.
    EXPECT_EQ(none.next(), nullptr);
}

TEST(LayerTree, RecordsHoldTheirElementAndTreeUtilitiesCopyAndPlace) {
    LayerPage page(abs("x") + "<p><span id=\"y\">y</span></p>");
    Element* x = page.byId(u"x");
    Element* y = page.byId(u"y");
    // The document and its tree hold references of their own, so all later counts are compared
    // with this starting value and not with fixed numbers.
    int refs = x->getRefCount();
    {
        LayerDat dat(x, 1, u"x", nullptr);
        EXPECT_EQ(x->getRefCount(), refs + 1);
        // Assignment gives up the old reference and takes a new one. When both sides are the same
        // record, the count must end where it began.
        dat = dat;  // self-assignment keeps the one reference
        EXPECT_EQ(x->getRefCount(), refs + 1);
        LayerDat copy(dat);
        EXPECT_EQ(x->getRefCount(), refs + 2);
        // Moving the copy to y gives back its reference to x, so the count falls from refs + 2 to
        // refs + 1, the one that dat still holds.
        copy.setElement(y);
        EXPECT_EQ(x->getRefCount(), refs + 1);
    }
    EXPECT_EQ(x->getRefCount(), refs);
    {
        LayerTree root;
        // addChild() returns the new node, so the chained call nests y under x. The temporary
        // records are gone at the end of the statement, which leaves the tree's own copy as the
        // only extra reference to x.
        root.addChild(LayerDat(x, 0, u"x", nullptr))->addChild(LayerDat(y, 0, u"y", nullptr));
        EXPECT_EQ(x->getRefCount(), refs + 1);
    }
    EXPECT_EQ(x->getRefCount(), refs);  // deleting the root released every reference

    // Different DOM parents: neither is before the other.
    LayerTree a(LayerDat(x, 0, u"", nullptr)), b(LayerDat(y, 0, u"", nullptr));
    EXPECT_FALSE(LayerDatDomGreater()(&a, &b));
    EXPECT_FALSE(LayerDatDomGreater()(&b, &a));

    // Insertion place in page order, and copies in each order.
    LayerTree root;
    // r1 and r2 share a row at top 10, and r3 lies below them at top 40. The z numbers 1, 2, 3 run
    // against the page order, top layer first, so the two copy orders below cannot be mistaken for
    // each other.
    CRect r1(10, 10, 20, 20), r2(50, 10, 60, 20), r3(0, 40, 10, 50);
    root.addChild(LayerDat(nullptr, 1, u"r1", &r1));
    root.addChild(LayerDat(nullptr, 2, u"r2", &r2));
    root.addChild(LayerDat(nullptr, 3, u"r3", &r3));
    EXPECT_EQ(_getInsertionPositionElement(&root, CRect(0, 0, 5, 5)), nullptr);  // above all
    EXPECT_EQ(_getInsertionPositionElement(nullptr, CRect()), nullptr);
    root.sortChildren(false);
    LayerTree copy;
    // With 1 the copy follows the place on the page: r1 at left 10, r2 at left 50 on the same row,
    // then r3 further down.
    _copyLayerTree(&root, &copy, 1);
    EXPECT_EQ(ids(copy.children), (std::vector<std::string>{"r1", "r2", "r3"}));
    LayerTree byZ;
    // With 0 the copy follows the z-index from the top, 3, 2, 1, which is the reverse of the page
    // order here.
    _copyLayerTree(&root, &byZ, 0);
    EXPECT_EQ(ids(byZ.posChildren), (std::vector<std::string>{"r3", "r2", "r1"}));
}

// The state depends on what the layer holds. Blank text beside a single IMG is ignored, while a
// word makes the layer free. A plain DIV around a TABLE is looked through. A nested positioned DIV
// makes a group even with text next to it. For a plain inner DIV the id decides: revazo12 gives
// united, other gives free.
TEST(DivUtil, LayerStates) {
    struct Case {
        const char* name;
        std::string content;
        int state;
    } cases[] = {
        {"an IMG and blank text", " <img src=a.gif> ", DIVSTAT_UNITED},
        {"a word beside the IMG", "<img src=a.gif> word", DIVSTAT_FREE},
        {"a DIV holding only a TABLE", "<div> <table><tr><td>1</td></tr></table> </div>", DIVSTAT_TABLE},
        {"a TABLE", "<table><tr><td>1</td></tr></table>", DIVSTAT_TABLE},
        {"text, then a positioned DIV", "text " + abs("inner"), DIVSTAT_GROUP},
        {"a DIV with a REVAZO id", "<div id=\"revazo12\">x</div>", DIVSTAT_UNITED},
        {"a DIV with another id", "<div id=\"other\">x</div>", DIVSTAT_FREE},
        {"an A around an IMG", "<a href=x><img src=a.gif></a>", DIVSTAT_UNITED},
        {"nothing", "", DIVSTAT_FREE},
    };
    for (const Case& c : cases) {
        // Each content is wrapped in a positioned DIV on a page of its own, so no case can affect
        // the next.
        LayerPage page(abs("L", "", c.content));
        EXPECT_EQ(_divStat(page.byId(u"L")), c.state) << c.name;
    }
    LayerPage page("<p id=\"p\">x</p>");
    // A P without positioning is no layer whatever it holds, and null gets the same answer, so
    // callers may pass the result of a failed lookup.
    EXPECT_EQ(_divStat(page.byId(u"p")), DIVSTAT_NOT_LAYER);
    EXPECT_EQ(_divStat(nullptr), DIVSTAT_NOT_LAYER);
}

// Only lower-case auto and a missing property read as kNoZindex. Other text is read as a number:
// AUTO has no digits and gives 0, and 12px gives 12 with the unit dropped.
TEST(DivUtil, ZIndexIdsAndEnclosingLayers) {
    LayerPage page(abs("auto", "z-index:auto") + abs("caps", "z-index:AUTO") + abs("px", "z-index:12px") +
                   abs("neg", "z-index:-3") + abs("unset") +
                   abs("outer", "", abs("inner", "", "<p id=\"p\">text</p>")) + "<p id=\"free\">f</p>");
    struct Case {
        const char16_t* id;
        int z;
    } cases[] = {{u"auto", kNoZindex}, {u"caps", 0}, {u"px", 12}, {u"neg", -3}, {u"unset", kNoZindex}};
    // The overloads taking the CSS manager, the document utility and the host document must agree
    // on every form of the value.
    for (const Case& c : cases) {
        EXPECT_EQ(_getDivZindex(page.css.get(), page.byId(c.id)), c.z) << CString(c.id).toUtf8();
        EXPECT_EQ(_getDivZindex(&page.util, page.byId(c.id)), c.z);
        EXPECT_EQ(_getDivZindex(page.hostDoc, page.byId(c.id)), c.z);
    }
    // The search starts at a text node and climbs. The direct parent is the nearest positioned
    // DIV, inner, and the root is the outermost one, outer; the P in between counts for neither.
    Node* text = page.byId(u"p")->getFirstChild();
    EXPECT_EQ(_queryRootDiv(text), page.byId(u"outer"));
    EXPECT_EQ(_queryDirectParentDiv(text), page.byId(u"inner"));
    EXPECT_EQ(_queryRootDiv(page.byId(u"free")->getFirstChild()), nullptr);

    // Writing: a number in every form; none removes the property.
    EXPECT_TRUE(_setDivZindex(page.css.get(), page.byId(u"unset"), 7));
    EXPECT_EQ(_getDivZindex(page.css.get(), page.byId(u"unset")), 7);
    // kNoZindex is a marker and must not reach the page as a number. Writing it removes the
    // declaration, so Find() answers -1.
    EXPECT_TRUE(_setDivZindex(page.hostDoc, page.byId(u"unset"), kNoZindex));
    EXPECT_EQ(page.style(u"unset").Find(u"z-index"), -1);
    // A text node carries no style, so the write is refused and reported as false.
    EXPECT_FALSE(_setDivZindex(page.css.get(), text, 1));

    // The id is written to the element itself, so the lookup by the new id on the next line finds
    // the same P.
    _setDivID(page.byId(u"free"), u"named");
    EXPECT_EQ(_getDivID(page.byId(u"named")).toUtf8(), "named");
    EXPECT_TRUE(_getDivID(text).IsEmpty());
}

// With last set, the caret goes behind the layer's content: after two P children that is the layer
// itself at offset 2, but after closing text it is the text node at its length, 4 for tail.
// Without it, the caret goes to the layer at offset 0, even when the layer opens with a P.
TEST(DivUtil, CaretPlacesInLayers) {
    LayerPage page(abs("para", "", "<p>a</p><p id=\"last\">b</p>") + abs("text", "", "<p>a</p>tail") +
                   abs("empty") + abs("table", "", "<table id=\"t\"><tr><td id=\"cell\">1</td></tr></table>"));
    struct Case {
        const char16_t* layer;
        bool last;
        Node* node;
        int offset;
    } cases[] = {
        {u"para", true, page.byId(u"para"), 2},
        {u"text", true, page.byId(u"text")->getLastChild(), 4},
        {u"empty", true, page.byId(u"empty"), 0},
        {u"text", false, page.byId(u"text"), 0},
    };
    for (const Case& c : cases) {
        Node* node = nullptr;
        // Starting values that no case expects, so a call that returns true without filling in the
        // place fails the comparison.
        int offset = -1;
        ASSERT_TRUE(_getDivCursorPos(page.byId(c.layer), c.last, node, offset));
        EXPECT_EQ(node, c.node) << CString(c.layer).toUtf8();
        EXPECT_EQ(offset, c.offset) << CString(c.layer).toUtf8();
    }
    // A cell and a P can take the caret. A TABLE cannot, and neither can a layer whose whole
    // content is a table: there the caret belongs in a cell.
    EXPECT_TRUE(_canHaveDivCursor(page.byId(u"cell")));
    EXPECT_FALSE(_canHaveDivCursor(page.byId(u"t")));
    EXPECT_FALSE(_canHaveDivCursor(page.byId(u"table")));
    EXPECT_TRUE(_canHaveDivCursor(page.byId(u"last")));
    EXPECT_TRUE(_isEmptyDiv(page.byId(u"empty"), &page.hostDoc));
    EXPECT_FALSE(_isEmptyDiv(page.byId(u"para"), &page.hostDoc));
}

TEST(LayerTreeAdapter, BuildsAndFollowsEdits) {
    // B sits inside a plain DIV, which is no layer, so B still becomes a child of the root. A1
    // lies in layer A and must become A's child.
    LayerPage page(abs("A", "z-index:1; left:10px; top:10px; width:50px; height:50px",
                       abs("A1", "z-index:2")) +
                   "<div id=\"wrap\">" + abs("B", "z-index:1; left:100px; top:0; width:10px; height:10px") +
                   "</div>" + abs("C", "z-index:5"));
    LayerTree root;
    LayerTreeAdapter adapter(root, page.hostDoc, &page.layouter);
    ASSERT_TRUE(adapter.createTree(page.doc->getBODYElement()));
    // C leads with z 5. A and B both have z 1 and keep their document order.
    EXPECT_EQ(ids(root.children), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(ids(root.domChildren), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(root.find(page.byId(u"A1"), true)->parent->data.id.toUtf8(), "A");
    // The root's count tells whether its level was rebuilt: 1 after the build, still 1 after an
    // update that finds nothing to do, and 2 once a z-index has changed.
    EXPECT_EQ(root.data.getUpdateCount(), 1u);
    page.doc->endUpdate();

    // Nothing changed: nothing is touched.
    EXPECT_FALSE(adapter.updateTree());
    EXPECT_EQ(root.data.getUpdateCount(), 1u);

    // A z-index change re-sorts the level.
    page.util.setCssValue(page.byId(u"B"), u"z-index", u"9");
    adapter.updateTree();
    EXPECT_EQ(ids(root.children), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(root.data.getUpdateCount(), 2u);
    page.doc->endUpdate();

    // Deleting a layer takes it and its nested layers out of all three orders.
    page.doc->deleteNodes(page.byId(u"A"));
    adapter.updateTree();
    EXPECT_EQ(ids(root.children), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(ids(root.domChildren), (std::vector<std::string>{"B", "C"}));
    // A1 needs no check of its own: it hung under A and was never in the root's lists.
    EXPECT_EQ(ids(root.posChildren).size(), 2u);
    page.doc->endUpdate();

    // A layer inside a plain element goes when it is deleted, too.
    page.doc->deleteNodes(page.byId(u"B"));
    adapter.updateTree();
    EXPECT_EQ(ids(root.children), (std::vector<std::string>{"C"}));
    page.doc->endUpdate();

    // A style made static drops the layer and keeps the node.
    page.byId(u"C")->setAttribute(u"style", u"position:static");
    adapter.updateTree();
    EXPECT_TRUE(root.children.empty());
    EXPECT_TRUE(root.domChildren.empty());
    EXPECT_NE(page.byId(u"C"), nullptr);
    page.doc->endUpdate();

    // A new layer is found, once.
    Element* added = page.doc->createElement(u"div");
    // The id and the style are set before the element joins the page, so it is already a layer
    // when the adapter first sees it.
    added->setAttribute(u"id", u"D");
    added->setAttribute(u"style", u"position:absolute; z-index:3");
    page.byId(u"wrap")->appendChild(added);
    // There is no endUpdate() between these two calls, so the second one meets the same insertion
    // again. It must recognise D and not add it a second time.
    adapter.updateTree();
    adapter.updateTree();
    EXPECT_EQ(ids(root.children), (std::vector<std::string>{"D"}));
}

// Nested layers are tried before their parent unless their z-index is negative. N covers 10 to 30
// inside P, yet a hit at 15, 15 answers P; Q covers 50 to 70 with z 2 and is hit itself. E1 and E2
// overlap from 220 to 250 with equal z.
TEST(LayerTreeAdapter, HitTestsSkipNegativeNestedLayers) {
    LayerPage page(abs("P", "z-index:1; left:0; top:0; width:100px; height:100px",
                       abs("N", "z-index:-1; left:10px; top:10px; width:20px; height:20px") +
                           abs("Q", "z-index:2; left:50px; top:50px; width:20px; height:20px")) +
                   abs("E1", "left:200px; top:0; width:50px; height:50px") +
                   abs("E2", "left:220px; top:0; width:50px; height:50px"));
    LayerTree root;
    LayerTreeAdapter adapter(root, page.hostDoc, &page.layouter);
    adapter.createTree(page.doc->getBODYElement());
    struct Case {
        CPoint point;
        const char* expected;
    } cases[] = {
        {CPoint(15, 15), "P"},   // inside N, which has a negative z-index
        {CPoint(55, 55), "Q"},
        {CPoint(230, 10), "E1"},  // equal z: the earlier layer wins
        {CPoint(500, 500), nullptr},
    };
    for (const Case& c : cases) {
        LayerDat* hit = adapter.hitTest(c.point, true);
        // A null expectation is handled apart, because comparing a string with a null char pointer
        // is undefined.
        if (!c.expected) {
            EXPECT_EQ(hit, nullptr);
            continue;
        }
        ASSERT_NE(hit, nullptr) << c.expected;
        EXPECT_EQ(hit->id.toUtf8(), c.expected);
    }
    // N and Q both lie inside P's box, so the rectangle is P's own 100 by 100.
    EXPECT_EQ(LayerTreeAdapter::getContainerRect(root.findID(u"P", false)), CRect(0, 0, 100, 100));
}

// The context lists the layers from front to back with one marker entry, which has no element,
// between the positive layers and the rest: a, b, marker, c, d. Renumbering counts away from the
// marker at index 2, so an entry gets 2 minus its index: a 2, b 1, c -1, d -2. The marker's own
// place is 0.
TEST(LayerTreeAdapter, FlashRenumbersAroundTheMarker) {
    LayerPage page(abs("a", "z-index:5") + abs("b", "z-index:3") + abs("c") + abs("d", "z-index:-2"));
    LayerTree root;
    // The tree is filled by hand, with each z-index read from the page, so c enters with kNoZindex
    // and d with -2.
    for (const char16_t* id : {u"a", u"b", u"c", u"d"})
        root.addChild(LayerDat(page.byId(id), _getDivZindex(page.css.get(), page.byId(id)), id, nullptr));
    CZindexContext context(&root);
    ASSERT_EQ(context.find(nullptr), 2);
    // The marker takes up an index, so c, the third layer, is found at 3.
    EXPECT_EQ(context.find(page.byId(u"c")), 3);
    EXPECT_EQ(context.findIt(page.byId(u"a")), context.entries().begin());
    // The page changed behind the context: only force writes what the context thinks is right.
    _setDivZindex(page.css.get(), page.byId(u"d"), -7);
    ASSERT_TRUE(context.flash(page.css.get(), false));
    EXPECT_EQ(_getDivZindex(page.css.get(), page.byId(u"a")), 2);
    EXPECT_EQ(_getDivZindex(page.css.get(), page.byId(u"b")), 1);
    EXPECT_EQ(_getDivZindex(page.css.get(), page.byId(u"c")), -1);
    EXPECT_EQ(_getDivZindex(page.css.get(), page.byId(u"d")), -7);  // stored -2: not written
    // Forced, each number is written whether or not it matches the stored one, which brings d back
    // from -7 to -2.
    ASSERT_TRUE(context.flash(page.css.get(), true));
    EXPECT_EQ(_getDivZindex(page.css.get(), page.byId(u"d")), -2);
    // A context built without a tree has nothing to renumber and says so with false.
    EXPECT_FALSE(CZindexContext().flash(page.css.get(), false));
}

TEST(LayerTreeAdapter, FormatsUnitedAndGroupLayers) {
    LayerPage page(abs("img", "left:10px; top:20px; width:30px; height:40px", "<img src=a.gif>") +
                   abs("g", "left:0; top:0; width:500px; height:500px",
                       abs("g1", "left:100px; top:100px; width:10px; height:10px") +
                           abs("g2", "left:150px; top:120px; width:10px; height:10px")));
    LayerTree root;
    LayerTreeAdapter adapter(root, page.hostDoc, &page.layouter);
    adapter.createTree(page.doc->getBODYElement());
    // A united layer takes its size from the one object it holds. Its place stays in the style,
    // while width and height are removed so that they cannot disagree with the image.
    EXPECT_TRUE(adapter.formatUnited(page.byId(u"img")));
    CString style = page.style(u"img");
    EXPECT_NE(style.Find(u"left:10px"), -1) << style.toUtf8();
    EXPECT_NE(style.Find(u"top:20px"), -1) << style.toUtf8();
    EXPECT_EQ(style.Find(u"width"), -1) << style.toUtf8();
    EXPECT_EQ(style.Find(u"height"), -1) << style.toUtf8();

    bool changed = false;
    // The group shrinks to the union of its nested layers. On the page g1 covers 100 to 110 both
    // ways, and g2 covers 150 to 160 across and 120 to 130 down, which gives 100, 100, 160, 130 in
    // place of the 500 by 500 box.
    CRect group = adapter.formatGroupRect(page.byId(u"g"), &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(group, CRect(100, 100, 160, 130));
    CRect rect;
    page.util.getLayoutRect(page.byId(u"g"), rect);
    EXPECT_EQ(rect, CRect(100, 100, 160, 130));
    page.util.getLayoutRect(page.byId(u"g2"), rect);
    // Nested places count from the group's corner. The corner moved by 100, 100, so g2 goes from
    // 150, 120 to 50, 20 and stays where it was on the page.
    EXPECT_EQ(rect.TopLeft(), CPoint(50, 20));
}

TEST(VfxDivDataWithHierarchy, RowsAreSiblingLayersAndIdsAreUniqueOverTheTree) {
    // The parent names checked below are built from these strings: the bare name for BODY, and the
    // pattern with the layer's id put in for %s.
    ZynResources::setString(1758, u"BODY");
    ZynResources::setString(2611, u"layer %s");
    LayerPage page(abs("Layer2", "z-index:3") + abs("outer", "z-index:1", abs("Layer1") + abs("target") + "<p id=\"in\">x</p>") +
                   "<div id=\"plain\"></div>");
    CZynVfxDivDataWithHierarchy data;
    // The rows are the other layers with the same parent. target lies in outer, so Layer1 is its
    // only row: target itself is left out, and Layer2 and outer are on another level.
    ASSERT_EQ(data.zynVddCreateDivData(page.doc.get(), page.byId(u"target"), page.css.get(), nullptr, 0), 1);
    ASSERT_EQ(data.zynVddGetPosDivDataCount(), 1);
    EXPECT_EQ(data.zynVddGetPosDivID(0).toUtf8(), "Layer1");
    EXPECT_EQ(data.zynVddGetParentLayerName().toUtf8(), "layer outer");
    CString id;
    data.zynVddAssignUniqueLayerID(id);
    // Numbers are tried from 1 upwards against the whole page: Layer1 is taken inside outer and
    // Layer2 at the top, so 3 is the first free one.
    EXPECT_EQ(id.toUtf8(), "Layer3");  // the nested Layer1 blocks too
    EXPECT_FALSE(data.zynVddIsUniqueLayerID(u"outer"));
    EXPECT_TRUE(data.zynVddIsUniqueLayerID(u"target"));  // its own id

    // A DIV not yet positioned: under BODY, or into the caret's layer when the option says so.
    CZynVfxDivDataWithHierarchy fresh;
    fresh.zynVddCreateDivData(page.doc.get(), page.byId(u"plain"), page.css.get(), nullptr, 1);
    EXPECT_EQ(fresh.zynVddGetParentLayerName().toUtf8(), "BODY");
    // Under BODY the rows are the two top-level layers, Layer2 and outer.
    EXPECT_EQ(fresh.zynVddGetPosDivDataCount(), 2);
    COptionEngineer::install().insertLayerIntoLayer = 1;
    page.doc->setLayoutCursor(page.byId(u"in")->getFirstChild(), 0);
    // The option and the caret were changed after the data was created, so it has to be collected
    // again before the parent can change.
    fresh.zynVddCollectPosDivData();
    EXPECT_EQ(fresh.zynVddGetParentLayerName().toUtf8(), "layer outer");
    // This setting outranks the option, which is still on, and the name follows without collecting
    // again.
    fresh.setAlwaysInsertToBody(true);
    EXPECT_EQ(fresh.zynVddGetParentLayerName().toUtf8(), "BODY");
    // The options and the resource strings are shared by the whole process, so both are put back
    // or later tests would run with them.
    COptionEngineer::uninstall();
    ZynResources::clear();
}

TEST(VfxDivData, WritesTheTargetBackKeepingUntouchedNonPixelSizes) {
    LayerPage page("<div id=\"t\" style=\"position:absolute; left:10px; top:20px; width:50%; height:2em; "
                   "z-index:auto\"></div>" + abs("row", "z-index:4"));
    CZynVfxDivData data;
    ASSERT_EQ(data.zynVddCreateDivData(page.doc.get(), page.byId(u"t"), page.css.get(), nullptr, 0), 1);
    // The fields hold bare numbers: 50% reads as 50, and z-index auto reads as 0 here. The unit
    // stays in the page's style only.
    EXPECT_EQ(data.left, 10);
    EXPECT_EQ(data.width, 50);
    EXPECT_EQ(data.zIndex, 0);
    EXPECT_EQ(data.bodyZIndex, 0);
    data.zynVddSetPosDivZindex(0, 6);
    // One call writes the target's fields and the row's new z-index. width still holds the 50 that
    // was read, so 50% is left alone and not turned into 50px. The z-index and the visibility are
    // written out even though the page had auto and no visibility.
    data.zynVddWriteDivData();
    CString style = page.style(u"t");
    EXPECT_NE(style.Find(u"width:50%"), -1) << style.toUtf8();
    EXPECT_NE(style.Find(u"height:2em"), -1) << style.toUtf8();
    EXPECT_NE(style.Find(u"z-index:0"), -1) << style.toUtf8();
    EXPECT_NE(style.Find(u"visibility:visible"), -1) << style.toUtf8();
    EXPECT_EQ(_getDivZindex(page.css.get(), page.byId(u"row")), 6);

    // Changed fields are written in pixels; a size of 0 and an empty image are removed.
    data.width = 120;
    // The height differs from the 2 that was read, so it counts as changed. A changed size of 0
    // removes the property, and with it the old 2em.
    data.height = 0;
    data.visible = 0;
    data.backgroundImage = u"b.gif";
    data.zynVddWriteDivData();
    style = page.style(u"t");
    EXPECT_NE(style.Find(u"width:120px"), -1) << style.toUtf8();
    EXPECT_EQ(style.Find(u"height"), -1) << style.toUtf8();
    EXPECT_NE(style.Find(u"visibility:hidden"), -1) << style.toUtf8();
    EXPECT_NE(style.Find(u"url(b.gif)"), -1) << style.toUtf8();

    // Read as new: flag 2 even with an id.
    CZynVfxDivData fresh;
    fresh.zynVddCreateDivData(page.doc.get(), page.byId(u"t"), page.css.get(), nullptr, 1);
    EXPECT_TRUE(fresh.flags & CZynVfxDivData::FLAG_NEEDS_ID);
}

// A layer's label names what it holds, in the resource file's text for that kind (the file
// once lacked all of them but the plain layer's, and the labels read empty).
TEST(DivUtil, LayerLabelsComeFromTheResourceFile) {
    // Strings left by an earlier test could hide a missing entry, so the table is emptied before
    // the real file is loaded.
    ZynResources::clear();
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error)) << error.toUtf8();
    const struct {
        const char* name;
        std::string content;
        UINT label;
    } cases[] = {
        {"text", "words", IDS_LAYER_DESC},
        {"group", abs("inner", "left:1px"), IDS_LAYER_DESC_GROUP},
        {"table", "<table><tr><td>x</td></tr></table>", IDS_LAYER_DESC_TABLE},
        {"picture", "<img src=\"a.gif\">", IDS_LAYER_DESC_IMAGE},
        {"rule", "<hr>", IDS_LAYER_DESC_HR},
        {"applet", "<applet code=\"A.class\"></applet>", IDS_LAYER_DESC_APPLET},
        {"plug-in", "<embed src=\"a.swf\">", IDS_LAYER_DESC_PLUGIN},
        {"object", "<object data=\"a.swf\"></object>", IDS_LAYER_DESC_OBJECT},
    };
    for (const auto& c : cases) {
        LayerPage page(abs("layer", "left:0px", c.content));
        CString label;
        _getLayerDesc(label, page.byId(u"layer"));
        // The expected text comes from the loaded file and not from the test, so rewording a label
        // there does not break this test.
        const CString* expected = ZynResources::findString(c.label);
        ASSERT_NE(expected, nullptr) << c.name;
        // Checked apart from the comparison below: an empty label would equal an empty resource
        // string and pass unnoticed.
        EXPECT_FALSE(label.IsEmpty()) << c.name;
        EXPECT_EQ(label.toUtf8(), expected->toUtf8()) << c.name;
    }
    ZynResources::clear();
}
