// VozAdoUtMbl: what a check definition allows on a page, the listing and the repair of what
// it refuses, access keys, and the mobile-page element.
#include "editing/VozAdoUtMbl.h"

#include "platform/common/ZynColorUtil.h"
#include "platform/dom/Attr.h"
#include "platform/dom/AttrType.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/ElementType.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/FormatStrings.h"
#include "platform/windows/ListCtrl.h"

#include <cstdio>

namespace {

// Checks the nodes of a page against a document type, lists what that type refuses, and repairs
// it. collect walks the tree and asks checkMobileNode about each node; its findings name either a
// whole node or one attribute of it. listNonMobileTag turns them into list rows, while
// RemoveNonMobileTag passes them to fixNonMobileTag in reverse order. Both do nothing until
// setDocumentType has supplied a type, and m_nCheckMask decides how strictly server scripts and
// dynamic elements are treated.
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

// Only A to Z are folded, so other letters must match exactly.
bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

Element* asElement(Node* node) {
    return node && node->getNodeType() == Node::ELEMENT_NODE ? static_cast<Element*>(node) : nullptr;
}

bool isOneOf(int id, std::initializer_list<int> ids) {
    for (int each : ids)
        if (id == each) return true;
    return false;
}

// The frame kinds and P are never reported themselves, nor is their content skipped.
bool isFrameOrParagraph(int id) { return isOneOf(id, {EID_FRAME, EID_FRAMESET, EID_NOFRAMES, EID_P}); }

bool isServerScript(const Element* element) {
    const int id = element->getElementID();
    return element->isJSPElement() || (id >= 113 && id <= 145) || DomUtBaseCore::isJspDeclaration(element);
}

// An IMG counts only when it is marked as dynamic itself; other images go on to the ordinary
// checks.
bool isDynamic(const Element* element) {
    const int id = element->getElementID();
    return (id >= 146 && id <= 155) || (id == EID_IMG && element->isDynamicElement());
}

// Null is accepted, so the result of getAttrType can be passed straight in.
bool listsRgb(const AttrType* type) {
    if (!type) return false;
    for (const std::u16string& value : type->getValues())
        if (equalsNoCase(value, u"_rgb")) return true;
    return false;
}

// A detached node is its own top, so comparing tops tells whether two nodes still belong to the
// same tree.
Node* topOf(Node* node) {
    while (node && node->getParentNode()) node = node->getParentNode();
    return node;
}

struct DynamicAttributes {
    std::initializer_list<int> kinds;
    std::initializer_list<const char16_t*> names;
};

// The attributes of the authoring tools' dynamic elements, per element kind.
const DynamicAttributes kDynamicAttributes[] = {
    {{EID_A}, {u"dynamicelement", u"hrefproperty"}},
    {{EID_APPLET}, {u"mayscript"}},
    {{EID_FORM}, {u"dynamicelement", u"actionproperty"}},
    {{EID_IMG},
     {u"dynamicelement", u"property", u"authortimeimagesrc", u"authortimeimagewidth", u"authortimeimageheight"}},
    {{EID_INPUT},
     {u"dynamicelement", u"nameproperty", u"valueproperty", u"defaultproperty", u"constdefaultproperty"}},
    {{EID_OBJECT}, {u"dtc"}},
    {{EID_OL, EID_UL},
     {u"dynamicelement", u"loopproperty", u"varprefix", u"imgsrc", u"imgwidth", u"imgheight", u"fonttext",
      u"fontcolor"}},
    {{EID_PARAM}, {u"property"}},
    {{EID_SCRIPT}, {u"runat"}},
    {{EID_SELECT},
     {u"dynamicelement", u"loopproperty", u"itemproperty", u"constitem", u"valueproperty", u"constvalue",
      u"varprefix", u"defaultproperty", u"constdefaultproperty", u"authortimetext"}},
    {{EID_TABLE},
     {u"dynamicelement", u"innerloopdirection", u"outerloopproperty", u"innerloopstartindex",
      u"innerloopendindex", u"innerloopproperty", u"varprefix", u"imgsrc", u"imgwidth", u"imgheight",
      u"fonttext", u"fontcolor"}},
    {{EID_TEXTAREA}, {u"dynamicelement", u"nameproperty", u"valueproperty"}},
};

}  // namespace

VozAdoUtMbl::VozAdoUtMbl(Document* document) : DomUtil(document, nullptr) {
    CProgOptionEngineer* program = CProgOptionEngineer::getInstance();
    // The full checks apply only when program options exist and name no server features. Otherwise
    // the mask is 0, and server scripts and dynamic elements pass unchecked.
    m_nCheckMask = (program && program->serverFeatures == 0) ? kCheckAll : 0;
}

VozAdoUtMbl::~VozAdoUtMbl() = default;

void VozAdoUtMbl::setDocumentType(DocumentType* type) {
    m_pDocType = type;
    // The flag is derived from the type, so the two must be set together here, or it would
    // describe the former type.
    m_bIMode = DomUtBase::is_i_mode(type);
}

bool VozAdoUtMbl::isMobileWebTag(const Element* element) const {
    return element && element->getElementID() == EID_ZYN_MOBILE;
}

Element* VozAdoUtMbl::createMobileTag(int) { return createElementbyId(EID_ZYN_MOBILE); }

int VozAdoUtMbl::getAllMobileTag(ZynElementArray& out, int) {
    // Emptied first so that elements of an earlier search do not stay in the array.
    out.RemoveAll();
    const int ids[] = {EID_ZYN_MOBILE};
    return getElementByTagIdEx(out, ids, 1, false, nullptr);
}

// Collects the key values the document type lists for this element, not the value the element has
// now. They are added to out without clearing it.
bool VozAdoUtMbl::getAccessKey(Element* element, DocumentType* type, CStringArray& out) {
    if (!element || !type) return false;
    const ElementType* declared = type->getElementType(element->getTagName());
    if (!declared) return false;
    std::u16string name = u"ACCESSKEY";
    const AttrType* key = declared->getAttrType(name);
    // DIRECTKEY is tried only when ACCESSKEY is not declared at all; an ACCESSKEY declared without
    // values does not lead to it.
    if (!key) {
        name = u"DIRECTKEY";
        key = declared->getAttrType(name);
    }
    if (!key || DomUtBaseCore::isEmptyAttrValue(element, name, name)) return false;
    bool appended = false;
    for (const std::u16string& value : key->getValues()) {
        if (value.empty()) continue;
        out.Add(CString(value));
        appended = true;
    }
    return appended;
}

bool VozAdoUtMbl::isDynamicElementAttribute(int elementId, const std::u16string& attrName) {
    for (const DynamicAttributes& entry : kDynamicAttributes) {
        // The first entry that names the kind decides, so each kind's attributes must stay
        // together in one entry; a second entry for the same kind would never be read.
        if (!isOneOf(elementId, entry.kinds)) continue;
        for (const char16_t* name : entry.names)
            if (equalsNoCase(attrName, name)) return true;
        return false;
    }
    return false;
}

bool VozAdoUtMbl::knows(const std::u16string& name) const {
    return m_pDocType && m_pDocType->getElementType(name) != nullptr;
}

// The result concerns the node itself; refused attributes are added to problems while the result
// stays true. A false result leaves problems untouched, so callers must look at both.
bool VozAdoUtMbl::checkMobileNode(Node* node, Problems& problems) const {
    if (!node || !m_pDocType) return true;
    switch (node->getNodeType()) {
    case Node::ELEMENT_NODE:
        break;
    case Node::TEXT_NODE:
    case Node::CDATA_SECTION_NODE:
    case Node::COMMENT_NODE:
    case Node::DOCUMENT_TYPE_NODE:
    case Node::DOCUMENT_NODE:  // the page itself, the root of a listing
        return true;
    default:
        return false;
    }
    const Element* element = static_cast<const Element*>(node);
    const int id = element->getElementID();
    // A table section with neither tag passes before the type is consulted, even if the type does
    // not know the element.
    if (isOneOf(id, {EID_TBODY, EID_THEAD, EID_TFOOT}) && !element->hasStartTag() && !element->hasEndTag())
        return true;
    if (element->getElementGroup() & ELEMGROUP_EDITOR_OWN) return true;
    if (isServerScript(element)) {
        // There are three outcomes: without all bits of the check the element passes, with the
        // refuse bit it is rejected, and otherwise it goes on to the ordinary element and
        // attribute checks below.
        if ((m_nCheckMask & kCheckServerScript) != kCheckServerScript) return true;
        if (m_nCheckMask & kRefuseServerScript) return false;
    }
    if (isDynamic(element)) {
        if (!(m_nCheckMask & kCheckDynamic)) return true;
        if (m_nCheckMask & kRefuseDynamic) return false;
    }
    const ElementType* declared = m_pDocType->getElementType(element->getNodeName());
    // The attributes of an undeclared element are not examined, so it yields one finding for the
    // element and none for its attributes.
    if (!declared) return false;
    // True only when neither check has a bit set. HREFPROPERTY on an A is then ignored if
    // undeclared; otherwise it is reported with an empty value.
    const bool dynamicAttributesPass = (m_nCheckMask & (kCheckServerScript | kCheckDynamic)) == 0;
    for (const Attr* attr : DomUtBaseCore::getAllAttributes(element)) {
        const std::u16string name = attr->getName();
        const AttrType* type = declared->getAttrType(name);
        if (!type) {
            if (!(dynamicAttributesPass && isDynamicElementAttribute(id, name))) problems.emplace_back(name, u"");
            continue;
        }
        const std::u16string value = element->getAttribute(name);
        bool passes;
        // Such an attribute may stand without a value. An EZweb type also accepts the attribute's
        // own name as its value, compared without case, as in NOWRAP="nowrap".
        if (DomUtBaseCore::isEmptyAttrValue(element, name, name))
            passes = value.empty() || (DomUtBase::is_ezweb_mode(m_pDocType) && equalsNoCase(value, name));
        else
            passes = type->allowsValue(value);  // listed values, or "#" and six hex digits for "_rgb"
        if (!passes) problems.emplace_back(name, value);
    }
    return true;
}

bool VozAdoUtMbl::isDeviceTypeMeta(const Element* element) const {
    return element->getElementID() == EID_META &&
           equalsNoCase(element->getAttribute(u"NAME"), u"zezurerar:DeviceType");
}

// Asked only about elements already refused. It decides whether a finding is recorded, not whether
// the children are visited.
bool VozAdoUtMbl::isExempt(const Element* element, bool listing) const {
    const int id = element->getElementID();
    const unsigned group = element->getElementGroup();
    if (isFrameOrParagraph(id) || isDeviceTypeMeta(element)) return true;
    if (group & ELEMGROUP_STRUCTURE) return true;
    if ((group & ELEMGROUP_PART) && id != EID_COL) {
        // A part whose owner the definition refuses goes with its owner.
        const Node* parent = element->getParentNode();
        if (!parent || !knows(parent->getNodeName())) return true;
    }
    // COL is judged by TABLE and not by its parent, which may be a COLGROUP.
    if (id == EID_COL && !knows(u"TABLE")) return true;
    // Ruby parts are left out of the listing only; the repair still collects them.
    if (listing && isOneOf(id, {EID_RB, EID_RT, EID_RP}) && !knows(u"RUBY")) return true;
    if (id == EID_INPUT && equalsNoCase(element->getAttribute(u"TYPE"), u"HIDDEN") && !knows(u"FORM")) return true;
    return false;
}

// Each refused attribute counts as one and each refused node as one: an allowed element with two
// bad attributes adds 2, a refused one adds 1 whatever its attributes. With a null out the
// findings are only counted. start must not be null.
int VozAdoUtMbl::collect(Node* start, bool recurse, bool listing, std::vector<Finding>* out) const {
    // Pre-order with an explicit stack: pages may nest deeper than the call stack allows.
    std::vector<Node*> pending{start};
    constexpr std::size_t kAhead = 4;
    int found = 0;
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // A large page does not stay in the cache: ask early for the nodes checked next (the
        // first child, else the next one waiting) so that their reads overlap this check.
        if (Node* first = recurse ? node->getFirstChild() : nullptr) __builtin_prefetch(first);
        // Nodes are taken from the back, so with 6 waiting this is index 2, the fourth from now if
        // no children are added. The size test also keeps the unsigned subtraction from wrapping.
        if (pending.size() >= kAhead) __builtin_prefetch(pending[pending.size() - kAhead]);
        Problems problems;
        const bool allowed = checkMobileNode(node, problems);
        bool visitChildren = recurse;
        if (allowed) {
            found += int(problems.size());
            if (out)
                for (Problem& problem : problems)
                    out->push_back({node, std::move(problem.first), std::move(problem.second)});
        } else {
            const Element* element = asElement(node);
            // A refused node that is not an element has no exemption and is always recorded.
            if (!element || !isExempt(element, listing)) {
                ++found;
                if (out) out->push_back({node, {}, {}});
            }
            // This applies to exempt elements as well: an opaque one keeps its content out of the
            // walk even when it is not reported itself.
            if (element && (element->getElementGroup() & ELEMGROUP_OPAQUE) &&
                !isFrameOrParagraph(element->getElementID()) && !isDeviceTypeMeta(element))
                visitChildren = false;
        }
        if (!visitChildren) continue;
        // Through the parent's child array, last first: the children themselves are read only
        // when their turn comes, so a long run of siblings is not brought in twice (on a large
        // page the first read has left the cache by the time the child is checked).
        const int count = node->getChildLength();
        // Children a, b, c are pushed as c, b, a, so a is taken next and the findings come out in
        // document order. RemoveNonMobileTag relies on this order.
        for (int i = count - 1; i >= 0; --i) pending.push_back(node->getChildNode(i));
        // Starts at 1 because the first child was already requested above; with kAhead at 4 this
        // covers children 1 to 3.
        for (int i = 1; i < count && i < int(kAhead); ++i) __builtin_prefetch(node->getChildNode(i));
    }
    return found;
}

// The fields that are filled choose the format: no attribute means the element itself is refused,
// an attribute with a value means that value is, and an attribute alone means the attribute is, or
// that its value is empty.
CString VozAdoUtMbl::messageOf(const Finding& finding) const {
    const std::u16string name = finding.node->getNodeName();
    CString message;
    if (finding.attribute.empty()) {
        message.Format(m_strElementFormat.GetString(), name);
    } else if (!finding.value.empty()) {
        // These are plain pointers into name and the finding, which must both outlive the call
        // below.
        const char16_t* inserts[] = {name.c_str(), finding.attribute.c_str(), finding.value.c_str()};
        AfxFormatStrings(message, m_strValueFormat.GetString(), inserts, 3);
    } else {
        AfxFormatString2(message, m_strAttributeFormat.GetString(), name.c_str(), finding.attribute.c_str());
    }
    return message;
}

int VozAdoUtMbl::listNonMobileTag(CListCtrl* list, Node* node, bool self, bool recurse) {
    if (!m_pDocType) return 0;
    // A null node means the whole document. With self false the node itself is not checked, and
    // each child starts a walk of its own.
    if (!node) node = getDocument();
    if (!node) return 0;
    // Without a list only the count is wanted: nothing found is kept.
    std::vector<Finding> findings;
    std::vector<Finding>* keep = list ? &findings : nullptr;
    int found = 0;
    if (self) {
        found = collect(node, recurse, true, keep);
    } else {
        for (Node* child = node->getFirstChild(); child; child = child->getNextSibling())
            found += collect(child, recurse, true, keep);
    }
    if (list) {
        for (const Finding& finding : findings) {
            // Rows are appended behind those already in the list. A row that cannot be inserted is
            // skipped but still counted in the result.
            const int row = list->InsertItem(list->GetItemCount(), finding.node->getNodeName().c_str());
            if (row < 0) continue;
            list->SetItemText(row, 1, finding.attribute.c_str());
            list->SetItemText(row, 2, messageOf(finding));
            // The row holds a bare pointer, not a NodeRef, so it may be used only while the node
            // is alive.
            list->SetItemData(row, reinterpret_cast<std::uintptr_t>(finding.node));
        }
    }
    return found;
}

void VozAdoUtMbl::RemoveNonMobileTag(Node* node) {
    if (!m_pDocType || !node) return;
    std::vector<Finding> findings;
    // The walk is finished before the first repair, so no change to the tree can disturb it.
    collect(node, true, false, &findings);
    // The Delete handler merges blocks and may free nodes found later in the walk: hold them
    // all, and repair only those still under the root they were found under.
    const NodeRef root(topOf(node));
    std::vector<std::pair<NodeRef, CString>> held;
    held.reserve(findings.size());
    for (const Finding& finding : findings) held.emplace_back(NodeRef(finding.node), CString(finding.attribute));
    // Findings are in document order, so going backwards repairs the content of an element before
    // the element itself.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        // A node that an earlier repair took out of the tree has another top. It becomes null
        // here, and fixNonMobileTag returns at once for null.
        Node* target = topOf(it->first.get()) == root.get() ? it->first.get() : nullptr;
        fixNonMobileTag(target, it->second);
    }
}

bool VozAdoUtMbl::fixNonMobileTag(Node* node, const CString& attrName) {
    if (!node) return false;
    Element* element = asElement(node);
    if (!attrName.IsEmpty()) {
        if (!element) return false;
        const std::u16string name = attrName.str();
        const ElementType* declared = m_pDocType ? m_pDocType->getElementType(element->getNodeName()) : nullptr;
        // A colour name is rewritten so that the colour is kept: one that resolves to 255, 0, 0
        // becomes "#ff0000". Values that start with "#" and unknown names fall through and lose
        // the attribute.
        if (declared && listsRgb(declared->getAttrType(name))) {
            const CString value(element->getAttribute(name));
            int r = 0, g = 0, b = 0;
            // The empty test comes first so that the first character is never read from an empty
            // value.
            if ((value.IsEmpty() || value[0] != u'#') && ZynColorUtil::isNameDefined(value) &&
                ZynColorUtil::ColorNameToRGB(value, r, g, b) > 0) {
                CString colour;
                colour.Format(u"#%02x%02x%02x", r, g, b);
                element->setAttribute(name, colour.str());
                return true;
            }
        }
        element->removeAttribute(name);
        return true;
    }
    // A node that is not an element gets -1, matches no table section, and goes on to
    // deleteHandle.
    const int id = element ? element->getElementID() : -1;
    if (id == EID_TBODY) {
        // Table sections are not passed to deleteHandle, which would take their rows along; only
        // their tags are dealt with.
        element->omitTag();
        m_bStructureChanged = true;
        return true;
    }
    if (id == EID_THEAD || id == EID_TFOOT) {
        // A head or foot is first turned into a TBODY and the replacement is treated like any
        // other body. When no replacement comes back, omitTag is applied to the original.
        if (Element* body = replaceTag(id, EID_TBODY, element, true, true))
            body->omitTag();
        else
            element->omitTag();
        m_bStructureChanged = true;
        return true;
    }
    // Deleting may free the node, so a caller that needs it afterwards must hold a NodeRef, as
    // RemoveNonMobileTag does.
    return deleteHandle(true, false, node, 0, nullptr, true, true);
}
