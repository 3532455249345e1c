// The bean property picker: a modal dialog showing a JSP page's beans as a tree, opened
// level by level, in which the user picks a property (or, in object mode, any member);
// the caller reads the chosen property path and its accessor expression afterwards.
//
//     CZynBeanPropDlg dlg(document, u"cart.items[]", true, selector, parent);
//     if (dlg.DoModal() == IDOK) use(dlg.getSelectedProperty(), dlg.getSelectedPropertyExpression());
#pragma once

#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ImageList.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/TreeCtrl.h"

#include <memory>
#include <set>
#include <string>

class CZynScrJSPTreeObjectManager;
class CZynScrTreeObjectIF;
class Document;

class CZynBeanPropDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_BEAN_PROPERTY;
    static constexpr UINT kTreeId = 22782;
    static constexpr UINT kDescriptionId = 22783;
    static constexpr UINT kImagesBitmap = IDB_BEAN_TREE;

    // What the caller lets the user choose; asked once, when the dialog is made.
    class SelectorBase {
    public:
        virtual ~SelectorBase() = default;
        // Show every member of the beans rather than their properties alone.
        virtual bool isObjectTree() const = 0;
        // Only array-valued or indexed properties may be chosen.
        virtual bool requiresIndexed() const = 0;
        // Only simple properties may be chosen.
        virtual bool requiresSimple() const = 0;
    };

    CZynBeanPropDlg(const Document* document, const CString& property, bool expandOnSelect,
                    const SelectorBase& selector, CWnd* parent = nullptr);
    ~CZynBeanPropDlg() override;

    // The chosen property path (the text given until a node is selected) and its accessor
    // expression; both stay readable after the dialog closed.
    CString getSelectedProperty() const { return CString(selectedProperty_); }
    CString getSelectedPropertyExpression() const { return CString(selectedExpression_); }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSelChanged(NMHDR* header, LRESULT* result);
    void OnItemExpanded(NMHDR* header, LRESULT* result);
    void OnItemExpanding(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);

private:
    CZynScrTreeObjectIF* nodeOf(HTREEITEM item) const;
    HTREEITEM insertNode(CZynScrTreeObjectIF* node, HTREEITEM parent, bool withChildren);
    void selectByPath(const std::u16string& path);
    // Takes the node's path and expression as the selection.
    void takeSelection(CZynScrTreeObjectIF* node);
    bool allows(CZynScrTreeObjectIF* node) const;
    void updateOk(CZynScrTreeObjectIF* node);

    std::unique_ptr<CZynScrJSPTreeObjectManager> tree_;
    const Document* document_;
    CImageList images_;
    bool objectMode_;
    bool requiresIndexed_;
    bool requiresSimple_;
    bool expandOnSelect_;
    std::u16string selectedProperty_;
    std::u16string selectedExpression_;
    std::set<HTREEITEM> expandedOnce_;
    CButton okButton_;
    CTreeCtrl treeCtrl_;
    CEdit description_;
};
