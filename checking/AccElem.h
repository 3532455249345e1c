// Findings of the page checks: CAccElem is one finding (a code, the node it is about and
// the values its producer attached), CAccArray the findings of one run in the order found,
// ACCDEF one entry of the host's table of texts per code. The clean-up check
// (HtmlCleanCheck.h) and the outside checker's problem list fill them; the host shows and
// deletes them.
//
// The host keeps the findings while it carries out clean-ups that may delete the nodes they
// name. A finding therefore holds its nodes by reference (CAccNodeRef): a deleted node stays
// alive as long as a finding names it, and a node that is no longer in a page reads as null.
#pragma once

#include "platform/dom/Node.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <cstdint>
#include <vector>

// One entry of the host's definition table, looked up by `code`.
struct ACCDEF {
    CString code;
    CString tagName;
    CString attrName;
    CString descStr;
    CString fixMode;
    CString fixLabel;
    CString hint;
    CString fixLogic;
};

using ACCDEFArray = CTypedPtrArray<CPtrArray, ACCDEF*>;

// A node named by a finding. Assigned from and read as a Node*; reads as null once the node
// has left every page (deleted, or taken out of its tree). The document node itself is not
// counted by the DOM's references and reads as itself.
class CAccNodeRef {
public:
    CAccNodeRef() = default;
    CAccNodeRef(Node* node) : ref_(node) {}  // NOLINT: takes a node as a plain pointer does
    CAccNodeRef& operator=(Node* node) {
        ref_.reset(node);
        return *this;
    }
    Node* get() const;
    operator Node*() const { return get(); }  // NOLINT
    Node* operator->() const { return get(); }

private:
    NodeRef ref_;
};

// The nodes of an aggregated finding, in the order added; each read as CAccNodeRef reads.
class CAccNodeArray {
public:
    int GetSize() const { return int(nodes_.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return nodes_.empty(); }
    // Null for an index outside the list, as for a node no longer in the page.
    Node* GetAt(int index) const;
    Node* operator[](int index) const { return GetAt(index); }
    int Add(Node* node);
    void RemoveAll() { nodes_.clear(); }

private:
    std::vector<CAccNodeRef> nodes_;
};

class CAccElem {
public:
    // How the host offers the finding's fix.
    enum FixMode {
        MODE_NONE = 0,
        MODE_TEXT_ONLY = 1,
        MODE_TEXT_AND_BUTTON = 2,
        MODE_RADIO_ONLY = 3,
        MODE_RADIO_AND_TEXT = 4,
        MODE_TH_BUTTON = 5,
        MODE_IMGMAP_BUTTON = 6,
    };

    CAccElem() = default;
    ~CAccElem();
    CAccElem(const CAccElem&) = delete;
    CAccElem& operator=(const CAccElem&) = delete;

    // Creates the node list when there is none, then appends the node.
    void AddNodeArray(Node* node);

    // The named field ("tagName", "attrName", "descStr", "fixMode", "fixLabel", "hint",
    // "fixLogic"; any other name gives the code) of the first definition whose code equals
    // `code` with letters in the same case; empty when there is none or no table.
    CString getValueByCodeStr(ACCDEFArray* table, const CString& code, const CString& fieldName) const;

    // The texts of the finding's own code; the out forms are emptied first.
    void GetTagName(ACCDEFArray* table, CString& out) const;
    void GetAttrName(ACCDEFArray* table, CString& out) const;
    void GetDescription(ACCDEFArray* table, CString& out) const;
    void GetFixLabel(ACCDEFArray* table, CString& out) const;
    CString GetHint(ACCDEFArray* table) const;
    CString GetFixLogic(ACCDEFArray* table) const;
    // The definition's fixMode word (letters in the same case), else MODE_NONE.
    FixMode GetFixMode(ACCDEFArray* table) const;

    CString m_strWarnCode = u"NO_WARN";
    CAccNodeRef m_pNode;
    CAccNodeArray* m_pNodeArray = nullptr;  // owned; created by the first AddNodeArray
    CString m_strDefaultString;
    bool m_bHostFlag1 = false;
    bool m_bHostFlag2 = false;
    // The view of the run that made the finding, as a word wide enough for a pointer.
    intptr_t m_nSource = 0;
    int32_t m_nHostValue = 0;
    bool m_bHostFlag3 = false;
    // The second node of a merge finding (the ancestor, or the first of the brothers), else 0.
    intptr_t m_nExtra = 0;
    CString m_strLineNumber;
    CString m_strTargetString;
};

// The findings of one run. Destroying the list leaves the findings alive: their holder
// deletes them.
class CAccArray : public CTypedPtrArray<CPtrArray, CAccElem*> {
public:
    CAccArray() = default;
    ~CAccArray() override = default;
};
