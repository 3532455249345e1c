/*
 * Shows a page's beans as a tree and keeps the property path and accessor expression of the node
 * last picked. OnInitDialog builds the nodes, inserts the roots with their children and looks up
 * the path the caller gave; after that the tree control's notifications do the work. Items hold
 * bare pointers into tree_, so the items must go first. The control is filled one level ahead of
 * what is open, and selectByPath relies on this to walk down. A pick goes through takeSelection,
 * and allows decides whether it may be accepted.
 */
#include "page_features/ZynBeanPropDlg.h"

#include "page_features/ZynBeanList.h"
#include "page_features/ZynScrJSPTreeObjectManager.h"
#include "platform/toolkit/JavaTypeInfo.h"
#include "platform/windows/DataExchange.h"

#include <vector>

using NZynScrJSPTreeObjectManager::Base;

BEGIN_MESSAGE_MAP(CZynBeanPropDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, CZynBeanPropDlg::kTreeId, &CZynBeanPropDlg::OnSelChanged)
    ON_NOTIFY(TVN_ITEMEXPANDED, CZynBeanPropDlg::kTreeId, &CZynBeanPropDlg::OnItemExpanded)
    ON_NOTIFY(TVN_ITEMEXPANDING, CZynBeanPropDlg::kTreeId, &CZynBeanPropDlg::OnItemExpanding)
    ON_NOTIFY(NM_DBLCLK, CZynBeanPropDlg::kTreeId, &CZynBeanPropDlg::OnDoubleClick)
END_MESSAGE_MAP()

namespace {

// Gives null for a null node as well as for one that is not a Base, so callers test only the
// result.
const Base* asBase(const CZynScrTreeObjectIF* node) { return dynamic_cast<const Base*>(node); }

}  // namespace

// The selector's answers are copied here, so it need not outlive the constructor; document is kept
// as a bare pointer and must still exist when OnInitDialog reads it.
CZynBeanPropDlg::CZynBeanPropDlg(const Document* document, const CString& property, bool expandOnSelect,
                                 const SelectorBase& selector, CWnd* parent)
    : CDialog(IDD, parent),
      document_(document),
      objectMode_(selector.isObjectTree()),
      requiresIndexed_(selector.requiresIndexed()),
      requiresSimple_(selector.requiresSimple()),
      expandOnSelect_(expandOnSelect),
      selectedProperty_(property.str()) {}

// The tree control goes before the object tree its items point into.
CZynBeanPropDlg::~CZynBeanPropDlg() {
    if (treeCtrl_.GetSafeHwnd()) treeCtrl_.DestroyWindow();
}

void CZynBeanPropDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, okButton_);
    DDX_Control(pDX, kTreeId, treeCtrl_);
    DDX_Control(pDX, kDescriptionId, description_);
}

BOOL CZynBeanPropDlg::OnInitDialog() {
    // Must come first: the base class runs DoDataExchange, which attaches treeCtrl_, okButton_ and
    // description_ to their windows.
    CDialog::OnInitDialog();
    if (images_.Create(kImagesBitmap, 16, 10, RGB(255, 0, 255))) treeCtrl_.SetImageList(&images_, TVSIL_NORMAL);
    // Without a page or the Java type information the tree stays empty; the dialog still
    // opens with the focus in it, OK off, and Cancel to leave.
    CZynJavaTypeInfoManager* typeInfo = CZynJavaTypeInfoManager::getInstance();
    if (document_ && typeInfo) {
        static_cast<CZynJavaTypeInfoSourceIF*>(typeInfo)->refresh();
        // document_ is const, so the bean list is made by its read-only constructor and cannot
        // change the page's out-bound beans.
        tree_ = std::make_unique<CZynScrJSPTreeObjectManager>(*typeInfo, CZynBeanList(document_), !objectMode_);
        std::vector<CZynScrTreeObjectIF*> roots;
        tree_->getRootObjects(roots);
        for (CZynScrTreeObjectIF* root : roots) insertNode(root, TVI_ROOT, true);
        if (!selectedProperty_.empty()) selectByPath(selectedProperty_);
    }

    HTREEITEM selected = treeCtrl_.GetSelectedItem();
    if (CZynScrTreeObjectIF* node = selected ? nodeOf(selected) : nullptr) {
        updateOk(node);
    } else {
        description_.SetWindowText(u"");
        okButton_.EnableWindow(FALSE);
    }
    return TRUE;
}

BOOL CZynBeanPropDlg::PreTranslateMessage(MSG* pMsg) {
    // The keypad's multiply would open the whole subtree, which for a class that refers to
    // itself never ends: it opens one level, as the keypad's plus does.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_MULTIPLY) pMsg->wParam = VK_ADD;
    return CDialog::PreTranslateMessage(pMsg);
}

CZynScrTreeObjectIF* CZynBeanPropDlg::nodeOf(HTREEITEM item) const {
    return item ? reinterpret_cast<CZynScrTreeObjectIF*>(treeCtrl_.GetItemData(item)) : nullptr;
}

// Recurses one level at most, as the children are inserted with withChildren false. That bound
// matters because a class that refers to itself has no deepest level.
HTREEITEM CZynBeanPropDlg::insertNode(CZynScrTreeObjectIF* node, HTREEITEM parent, bool withChildren) {
    // A new item is closed, and getSelectedImage is the closed picture here; OnItemExpanded
    // changes to getImage when the item opens.
    const int image = node->getSelectedImage();
    HTREEITEM item = treeCtrl_.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
                                          CString(node->getDisplayName()), image, image, 0, 0,
                                          reinterpret_cast<LPARAM>(node), parent, TVI_LAST);
    if (item && withChildren) {
        std::vector<CZynScrTreeObjectIF*> children;
        node->getChildren(children);
        for (CZynScrTreeObjectIF* child : children) insertNode(child, item, false);
    }
    return item;
}

void CZynBeanPropDlg::OnItemExpanding(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* info = reinterpret_cast<NMTREEVIEW*>(header);
    HTREEITEM item = info->itemNew.hItem;
    // The insert stands last so that a collapse does not use up the item's one filling; a second
    // expansion finds the item in the set and adds nothing.
    if (!(info->action & TVE_EXPAND) || !item || !expandedOnce_.insert(item).second) return;
    // One level of look-ahead: the children show whether they can be opened.
    for (HTREEITEM child = treeCtrl_.GetChildItem(item); child; child = treeCtrl_.GetNextSiblingItem(child)) {
        // A child that already has items below it is skipped, otherwise they would appear twice.
        if (treeCtrl_.GetChildItem(child)) continue;
        CZynScrTreeObjectIF* node = nodeOf(child);
        if (!node) continue;
        std::vector<CZynScrTreeObjectIF*> grandChildren;
        node->getChildren(grandChildren);
        for (CZynScrTreeObjectIF* grandChild : grandChildren) insertNode(grandChild, child, false);
    }
}

void CZynBeanPropDlg::OnItemExpanded(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* info = reinterpret_cast<NMTREEVIEW*>(header);
    HTREEITEM item = info->itemNew.hItem;
    CZynScrTreeObjectIF* node = nodeOf(item);
    if (!node) return;
    // Normal and selected image are set alike, so the picture tells open from closed and does not
    // change with the selection.
    const int image = (info->action & TVE_EXPAND) ? node->getImage() : node->getSelectedImage();
    int current = 0, currentSelected = 0;
    treeCtrl_.GetItemImage(item, current, currentSelected);
    if (current != image) treeCtrl_.SetItemImage(item, image, image);
}

void CZynBeanPropDlg::OnSelChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* info = reinterpret_cast<NMTREEVIEW*>(header);
    CZynScrTreeObjectIF* node = tree_ ? nodeOf(info->itemNew.hItem) : nullptr;
    if (!node) {
        description_.SetWindowText(u"");
        okButton_.EnableWindow(FALSE);
        return;
    }
    // Has to precede the description, which shows the new selectedProperty_ after the value type
    // and four spaces, or alone when the type is empty.
    takeSelection(node);
    const Base* base = asBase(node);
    const std::u16string type = base ? base->getValueType() : std::u16string();
    description_.SetWindowText(CString(type.empty() ? selectedProperty_ : type + u"    " + selectedProperty_));
    updateOk(node);
}

void CZynBeanPropDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CPoint point;
    // The notification is handled without item data, so the item is found from the cursor position
    // in the tree's client coordinates.
    GetCursorPos(&point);
    treeCtrl_.ScreenToClient(&point);
    CZynScrTreeObjectIF* node = nodeOf(treeCtrl_.HitTest(point));
    if (!node) return;
    takeSelection(node);
    // EndDialog does not look at the OK button's state, so the rule is asked again; a node that is
    // not allowed stays selected and the dialog stays open.
    if (allows(node)) EndDialog(IDOK);
}

void CZynBeanPropDlg::takeSelection(CZynScrTreeObjectIF* node) {
    const Base* base = asBase(node);
    selectedProperty_ = base ? base->getPropertyPath() : std::u16string();
    selectedExpression_ = base ? base->getPropertyExpression() : std::u16string();
}

bool CZynBeanPropDlg::allows(CZynScrTreeObjectIF* node) const {
    const Base* base = asBase(node);
    if (!tree_ || !base) return false;
    // Each requirement counts only when set: with requiresIndexed_ alone a plain property is
    // refused, with neither every Base node passes, with both the node must be indexed and simple.
    return !(requiresIndexed_ && !base->isIndexed()) && !(requiresSimple_ && !base->isSimple());
}

void CZynBeanPropDlg::updateOk(CZynScrTreeObjectIF* node) { okButton_.EnableWindow(allows(node) ? TRUE : FALSE); }

// Walks the path by display name, one segment per level. For "cart.items[]" it finds "cart" among
// the roots, expands it, then finds and selects "items[]" among its children.
void CZynBeanPropDlg::selectByPath(const std::u16string& path) {
    HTREEITEM level = treeCtrl_.GetRootItem();
    // A copy is needed: path refers to selectedProperty_, which OnSelChanged overwrites once an
    // item is selected.
    std::u16string rest = path;
    while (level) {
        if (rest.empty()) {
            treeCtrl_.SelectItem(level);
            return;
        }
        const std::size_t dot = rest.find(u'.');
        const std::u16string segment = rest.substr(0, dot);
        rest = dot == std::u16string::npos ? std::u16string() : rest.substr(dot + 1);
        if (segment.empty()) continue;  // a leading "."
        HTREEITEM found = nullptr;
        for (HTREEITEM item = level; item && !found; item = treeCtrl_.GetNextSiblingItem(item)) {
            CZynScrTreeObjectIF* node = nodeOf(item);
            if (node && node->getDisplayName() == segment) found = item;
        }
        // An unknown name selects the first item of the level reached, so "cart.nothing" ends on
        // the first child of "cart".
        if (!found) {
            treeCtrl_.SelectItem(level);
            return;
        }
        const bool expanded = treeCtrl_.GetItemState(found, TVIS_EXPANDED) & TVIS_EXPANDED;
        if (!rest.empty()) {
            // Nothing lies below to match the remaining segments, so the deepest item found is
            // selected.
            if (!treeCtrl_.GetChildItem(found)) {
                treeCtrl_.SelectItem(found);
                return;
            }
            // Expanding comes before going down: the next level's items get their own children in
            // OnItemExpanding, and without them the walk would stop there.
            if (!expanded) treeCtrl_.zynUserExpand(found, TVE_EXPAND);
            level = treeCtrl_.GetChildItem(found);
            continue;
        }
        treeCtrl_.SelectItem(found);
        if (expandOnSelect_ && treeCtrl_.GetChildItem(found) && !expanded) treeCtrl_.zynUserExpand(found, TVE_EXPAND);
        return;
    }
}
