// VozAdoUtMbl: the editing toolbox extended with what a page for mobile telephones needs.
// Built over one page (like DomUtil) for one listing or repair run and dropped. It lists
// what the check definition (a DocumentType the caller sets) refuses on the page (elements,
// attributes, attribute values), repairs those problems one by one or all at once, answers
// the access keys a definition offers for an element, and makes and finds the mobile-page
// element (kind 97).
//
// Repairs go through the toolbox's Delete handler, which may merge blocks and free nodes:
// every node collected for a repair is held by reference, and a node that is no longer in
// the page by the time its turn comes is left alone.
#pragma once

#include "editing/DomUtil.h"
#include "platform/windows/CString.h"

#include <string>
#include <utility>
#include <vector>

class CListCtrl;
class DocumentType;
class Element;
class Node;

class VozAdoUtMbl : public DomUtil {
public:
    // Check-mask bits: how server-script and dynamic elements are treated.
    static constexpr int kCheckServerScript = 0x01 | 0x02;  // examined (both bits needed)
    static constexpr int kRefuseServerScript = 0x10 | 0x20; // not allowed (either bit)
    static constexpr int kCheckDynamic = 0x04;
    static constexpr int kRefuseDynamic = 0x40;
    static constexpr int kCheckAll = 0x77;

    // The toolbox over the page without CSS data. The check mask is 0x77 when the program
    // options exist and their server-feature switch is off, else 0.
    explicit VozAdoUtMbl(Document* document);
    ~VozAdoUtMbl() override;
    VozAdoUtMbl(const VozAdoUtMbl&) = delete;
    VozAdoUtMbl& operator=(const VozAdoUtMbl&) = delete;

    // The check definition; nothing is examined without one.
    void setDocumentType(DocumentType* type);
    DocumentType* getDocumentType() const { return m_pDocType; }

    // A new, detached mobile-page element; the argument is not used.
    Element* createMobileTag(int unused);
    // Empties out and fills it with every mobile-page element of the page; their number.
    int getAllMobileTag(ZynElementArray& out, int unused);
    // Appends to out the non-empty values the definition lists for the element's ACCESSKEY
    // (else DIRECTKEY) attribute; true when at least one was appended. out is not emptied.
    bool getAccessKey(Element* element, DocumentType* type, CStringArray& out);

    // Lists (into rows appended to list: node name, attribute name, message; the node as
    // item data) or, with a null list, counts the problems of node (null: the document):
    // with self, node and its subtree; without, each child of node and its subtree. With
    // recurse false the children of an allowed node are not visited.
    int listNonMobileTag(CListCtrl* list, Node* node, bool self, bool recurse);
    // Repairs every problem of node and its subtree, the innermost first.
    void RemoveNonMobileTag(Node* node);
    // Repairs one problem: the attribute (a colour name becomes its "#rrggbb", anything else
    // goes), or with an empty name the element itself (table-section tags omitted, anything
    // else deleted by the Delete handler). False for a null node.
    bool fixNonMobileTag(Node* node, const CString& attrName);

    // The element is not null and is the mobile-page element (kind 97).
    bool isMobileWebTag(const Element* element) const;

    int getCheckMask() const { return m_nCheckMask; }
    void setCheckMask(int mask) { m_nCheckMask = mask; }
    bool isStructureChanged() const { return m_bStructureChanged; }
    bool isIMode() const { return m_bIMode; }

    // Message patterns: an element (a printf pattern taking the element name as its one
    // string), an attribute (%1 element, %2 attribute) and an attribute value (%1, %2, %3
    // value) that the definition refuses.
    CString m_strElementFormat;
    CString m_strAttributeFormat;
    CString m_strValueFormat;

    // One problem of a node: an attribute that is not allowed and its value (the value
    // empty when the definition does not know the attribute at all).
    using Problem = std::pair<std::u16string, std::u16string>;
    using Problems = std::vector<Problem>;

    // Whether the definition allows the node; the attribute problems of an allowed element
    // are appended to problems.
    bool checkMobileNode(Node* node, Problems& problems) const;
    // The attribute is one a dynamic element may carry without the definition knowing it.
    static bool isDynamicElementAttribute(int elementId, const std::u16string& attrName);

private:
    // What a walk found: the node, and the attribute (empty: the node itself) with its value.
    struct Finding {
        Node* node;
        std::u16string attribute;
        std::u16string value;
    };
    // Walks node (and its subtree) as listing or collection for repair does; answers how
    // many it found, kept in `out` unless that is null (a count only).
    int collect(Node* node, bool recurse, bool listing, std::vector<Finding>* out) const;
    // A node the definition refuses that is still not reported as a problem.
    bool isExempt(const Element* element, bool listing) const;
    bool isDeviceTypeMeta(const Element* element) const;
    bool knows(const std::u16string& name) const;
    CString messageOf(const Finding& finding) const;

    DocumentType* m_pDocType = nullptr;  // the check definition; nothing is examined without
    bool m_bStructureChanged = false;    // a repair omitted or replaced table-section tags
    int m_nCheckMask = 0;
    bool m_bIMode = false;               // the definition is an i-mode type
};
