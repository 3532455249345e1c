/*
 * Supplies a tree of beans and their members for display, with the text that each node stands for
 * in page code. The manager makes one root per bean, either a PropertyItem, which leads straight
 * to nested properties, or an ObjectItem, which leads to property, method and data groups. Deeper
 * levels are fetched from the type information only when getChildren is called, and are then kept.
 * Paths are put together upwards: a node asks its parent for the path so far and adds its own
 * segment. Parents own their children and hand out plain pointers.
 */
#include "page_features/ZynScrJSPTreeObjectManager.h"

#include "page_features/ZynBeanList.h"
#include "platform/windows/CString.h"
#include "platform/windows/ResourceIds.h"

#include <algorithm>
#include <set>

namespace NZynScrJSPTreeObjectManager {

namespace {

// The host's captions of the three member groups.
constexpr unsigned kPropertiesCaption = IDS_BEAN_PROPERTIES;
constexpr unsigned kMethodsCaption = IDS_BEAN_METHODS;
constexpr unsigned kDataCaption = IDS_BEAN_DATA;

std::u16string hostString(unsigned id) {
    CString text;
    text.LoadString(id);
    return text.str();
}

// The empty case keeps a root from starting with a dot: "" and "cart" give "cart", while "cart"
// and "items[]" give "cart.items[]".
std::u16string join(const std::u16string& a, const std::u16string& b) { return a.empty() ? b : a + u"." + b; }

std::u16string suffix(int accessKind) {
    switch (accessKind) {
    case 1: return u"[]";
    case 2: return u"()";
    default: return std::u16string();
    }
}

// Folds only A-Z; other letters compare by their code unit, so the order does not depend on a
// locale.
char16_t fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool captionLess(const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return fold(x) < fold(y); });
}

// Orders by category first and by caption only within categories 4 and 5. Other nodes of one
// category count as equal, and answering false for them both ways is what the binary search in
// insertOrdered needs.
bool nodeLess(const Base& a, const Base& b) {
    if (a.getCategory() != b.getCategory()) return a.getCategory() < b.getCategory();
    if (a.getCategory() == 4 || a.getCategory() == 5) return captionLess(a.getDisplayName(), b.getDisplayName());
    return false;
}

// The accessor's opening: "(" with the quoted name when the accessor takes it.
std::u16string accessorArgument(const std::u16string& name, bool namedAccess) {
    // The bracket is left open for the caller to close. For the name "colour" this gives ("colour"
    // with named access, and a single ( without it.
    return namedAccess ? u"(\"" + name + u"\"" : std::u16string(u"(");
}

}  // namespace

// The vector must already be in nodeLess order, so nodes should enter it only through this
// function. Among equal nodes the newcomer goes in front of those already there. Pointers handed
// out earlier stay good, since an insert moves the owning pointers and not the nodes.
void insertOrdered(std::vector<std::unique_ptr<Base>>& nodes, std::unique_ptr<Base> node) {
    auto at = std::lower_bound(nodes.begin(), nodes.end(), node,
                               [](const std::unique_ptr<Base>& a, const std::unique_ptr<Base>& b) { return nodeLess(*a, *b); });
    nodes.insert(at, std::move(node));
}

// ---- Base -------------------------------------------------------------------------------

std::u16string Base::getPath() const { return parent_ ? parent_->getPath() : std::u16string(); }

// A node that adds no segment of its own, such as a member group, passes its parent's path on
// unchanged; above the root the path is empty.
std::u16string Base::getAccessPath() const { return parent_ ? parent_->getAccessPath() : std::u16string(); }

// Starts at the parent, so the node's own type is not compared. An empty type never counts as a
// repeat, even if an ancestor's type is empty as well.
bool Base::typeRepeatsAncestor(const std::u16string& type) const {
    if (type.empty()) return false;
    for (const Base* a = parent_; a; a = a->parent_)
        if (a->getValueType() == type) return true;
    return false;
}

// ---- Containers -------------------------------------------------------------------------

void Container::getChildren(std::vector<CZynScrTreeObjectIF*>& children) {
    // Builds on demand, then appends to the caller's list without clearing it. The pointers belong
    // to this container and end with it.
    buildChildren();
    for (const auto& child : children_) children.push_back(child.get());
}

std::u16string PropertyContainer::getDisplayName() const { return hostString(kPropertiesCaption); }
std::u16string MethodContainer::getDisplayName() const { return hostString(kMethodsCaption); }
std::u16string DataContainer::getDisplayName() const { return hostString(kDataCaption); }

// Clearing the pending records makes a second call add nothing, so the children are neither
// doubled nor replaced. Only the new ObjectItems receive the type information, because they are
// the ones opened further.
void PropertyContainer::buildChildren() {
    for (const PropertyInfo& record : pending_) insertOrdered(children_, std::make_unique<ObjectItem>(this, typeInfo_, record));
    pending_.clear();
}

void MethodContainer::buildChildren() {
    for (const MethodInfo& record : pending_) insertOrdered(children_, std::make_unique<MethodItem>(this, record));
    pending_.clear();
}

void DataContainer::buildChildren() {
    for (const DataInfo& record : pending_) insertOrdered(children_, std::make_unique<DataItem>(this, record));
    pending_.clear();
}

// ---- PropertyItem -----------------------------------------------------------------------

PropertyItem::PropertyItem(Base* parent, const CZynJavaTypeInfoManagerIF* typeInfo, const PropertyInfo& info)
    : Container(parent, typeInfo),
      name_(info.name),
      displayName_(info.displayName),
      type_(info.type),
      readMethod_(info.readMethod),
      accessKind_(info.accessKind),
      namedAccess_(info.namedAccess) {}

std::u16string PropertyItem::getDisplayName() const {
    return (displayName_.empty() ? name_ : displayName_) + suffix(accessKind_);
}

// The suffix follows the type here, as in "String[] items", whereas ObjectItem puts it after the
// name.
std::u16string PropertyItem::getTypeName() const { return type_ + suffix(accessKind_) + u" " + name_; }

std::u16string PropertyItem::getPath() const {
    return join(parent() ? parent()->getPath() : std::u16string(), getPropertySegment());
}

// Runs parallel to getPath with accessor calls in place of names. Below bean "cart", an indexed
// property "items" read by "getItems" without named access has the path "cart.items[]" and the
// access path "cart.getItems()[0]".
std::u16string PropertyItem::getAccessPath() const {
    return join(parent() ? parent()->getAccessPath() : std::u16string(), getAccessSegment());
}

std::u16string PropertyItem::getPropertySegment() const { return name_ + suffix(accessKind_); }

std::u16string PropertyItem::getAccessSegment() const {
    // A bean root has no read method, so its segment is the bean's id and the calls are chained
    // onto it.
    if (readMethod_.empty()) return name_;
    switch (accessKind_) {
    case 0: return readMethod_ + accessorArgument(name_, namedAccess_) + u")";
    case 1: return readMethod_ + accessorArgument(name_, namedAccess_) + u")[0]";
    case 2: return readMethod_ + u"(0)";
    default: return readMethod_;
    }
}

void PropertyItem::buildChildren() {
    if (built_) return;
    // Set before the lookup so that the type is asked for once, whatever the answer. Only one
    // level is made here; a type with a property of its own type would otherwise expand without
    // end.
    built_ = true;
    if (noSubProperties_ || !typeInfo_) return;
    TypeInfo info;
    typeInfo_->getTypeInfo(type_, info);
    if (info.properties.empty()) {
        noSubProperties_ = true;
        return;
    }
    // Properties that cannot be read have no place in a property path.
    for (const PropertyInfo& record : info.properties)
        if (!record.readMethod.empty()) insertOrdered(children_, std::make_unique<PropertyItem>(this, typeInfo_, record));
}

// ---- Primitives -------------------------------------------------------------------------

std::u16string Primitive::getPath() const {
    return join(parent() ? parent()->getPath() : std::u16string(), getPathSegment());
}

// Adds no segment, unlike getPath above, so a primitive answers just what its parent does.
std::u16string Primitive::getAccessPath() const { return parent() ? parent()->getAccessPath() : std::u16string(); }

ObjectItem::ObjectItem(Base* parent, const CZynJavaTypeInfoManagerIF* typeInfo, const PropertyInfo& info)
    : Primitive(parent, info.name, info.displayName),
      typeInfo_(typeInfo),
      type_(info.type),
      readMethod_(info.readMethod),
      writeMethod_(info.writeMethod),
      accessKind_(info.accessKind),
      namedAccess_(info.namedAccess) {}

ObjectItem::~ObjectItem() = default;

std::u16string ObjectItem::getDisplayName() const {
    return (displayName_.empty() ? name_ : displayName_) + suffix(accessKind_);
}

std::u16string ObjectItem::getTypeName() const { return type_ + u" " + name_ + suffix(accessKind_); }

// Prefers the read call, then the write call, then the bare name. Kind 1 with "getItems" gives
// "getItems()[idx]"; a write-only kind 2 with "setItem", type "String" and name "item" gives
// "setItem(int idx, String item)".
std::u16string ObjectItem::getPathSegment() const {
    if (!readMethod_.empty()) {
        switch (accessKind_) {
        case 0: return readMethod_ + accessorArgument(name_, namedAccess_) + u")";
        case 1: return readMethod_ + accessorArgument(name_, namedAccess_) + u")[idx]";
        case 2: return readMethod_ + u"(int idx)";
        default: return readMethod_;
        }
    }
    if (!writeMethod_.empty()) {
        switch (accessKind_) {
        case 0: return writeMethod_ + u"(" + type_ + u" " + name_ + u")";
        case 1:
        case 2: return writeMethod_ + u"(int idx, " + type_ + u" " + name_ + u")";
        default: return writeMethod_;
        }
    }
    return name_;
}

void ObjectItem::getChildren(std::vector<CZynScrTreeObjectIF*>& children) {
    if (noMembers_) return;
    // One existing group shows that the lookup has been done. A type without members creates none,
    // so noMembers_ records that case and saves asking again on each call.
    if (!properties_ && !methods_ && !data_) {
        TypeInfo info;
        if (typeInfo_) typeInfo_->getTypeInfo(type_, info);
        if (!info.properties.empty()) properties_ = std::make_unique<PropertyContainer>(this, typeInfo_, std::move(info.properties));
        if (!info.methods.empty()) methods_ = std::make_unique<MethodContainer>(this, typeInfo_, std::move(info.methods));
        if (!info.data.empty()) data_ = std::make_unique<DataContainer>(this, typeInfo_, std::move(info.data));
        if (!properties_ && !methods_ && !data_) {
            noMembers_ = true;
            return;
        }
    }
    // The groups are appended in a fixed order, and a group without members does not appear at
    // all.
    if (properties_) children.push_back(properties_.get());
    if (methods_) children.push_back(methods_.get());
    if (data_) children.push_back(data_.get());
}

}  // namespace NZynScrJSPTreeObjectManager

using namespace NZynScrJSPTreeObjectManager;

// Keeps the address of the type information and passes it to the nodes, so that object must
// outlive the manager. The beans are read only here; later changes to the list do not reach the
// tree.
CZynScrJSPTreeObjectManager::CZynScrJSPTreeObjectManager(const CZynJavaTypeInfoManagerIF& typeInfo,
                                                         const CZynBeanList& beans, bool propertyMode)
    : typeInfo_(&typeInfo) {
    std::set<BeanInfo> list;
    beans.getBeanList(list);
    for (const BeanInfo& bean : list) {
        // Only name and type are filled in. With no accessor set, the root's segment comes out as
        // the bean's id in both modes.
        PropertyInfo root;
        root.name = bean.id;
        root.type = bean.className;
        if (propertyMode) insertOrdered(roots_, std::make_unique<PropertyItem>(nullptr, typeInfo_, root));
        else insertOrdered(roots_, std::make_unique<ObjectItem>(nullptr, typeInfo_, root));
    }
}

CZynScrJSPTreeObjectManager::~CZynScrJSPTreeObjectManager() = default;

void CZynScrJSPTreeObjectManager::getRootObjects(std::vector<CZynScrTreeObjectIF*>& roots) {
    // The roots stay owned by the manager and are appended to what the list already holds.
    for (const auto& root : roots_) roots.push_back(root.get());
}
