// The JSP object tree: one root per bean of a page, opened level by level. In object mode a
// bean shows the groups of its class's properties, methods and public data, and a property
// again the groups of its type; in property mode a bean shows only its readable properties,
// and each of those the readable properties of its type. A node yields the code text the
// user picks: a dotted property path ("cart.items[]"), an accessor chain
// ("cart.getItems()[0]") or a call ("cart.setTotal(int total)"). Type information is asked
// for only when a node's children are first wanted, once per node.
#pragma once

#include "platform/scriptdata/CZynScrTreeObjectIF.h"
#include "platform/toolkit/JavaTypeInfo.h"

#include <memory>
#include <string>
#include <vector>

class CZynBeanList;

namespace NZynScrJSPTreeObjectManager {

class Base : public CZynScrTreeObjectIF {
public:
    explicit Base(Base* parent) : parent_(parent) {}
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    bool isRecursive() const override { return false; }

    virtual std::u16string getPropertyPath() const { return std::u16string(); }
    virtual std::u16string getPath() const;
    // The type a node stands for; the recursion test compares against it.
    virtual std::u16string getValueType() const { return std::u16string(); }
    virtual std::u16string getPropertyExpression() const { return std::u16string(); }
    virtual std::u16string getAccessPath() const;
    virtual bool isSimple() const { return false; }
    virtual bool isIndexed() const { return false; }

    Base* parent() const { return parent_; }

protected:
    // A type not empty that an ancestor's value type repeats exactly.
    bool typeRepeatsAncestor(const std::u16string& type) const;

private:
    Base* parent_;
};

// Children are owned and kept in the tree's order: by category, and within the member
// categories by caption without regard to case; a node goes before its equals.
void insertOrdered(std::vector<std::unique_ptr<Base>>& nodes, std::unique_ptr<Base> node);

class Container : public Base {
public:
    Container(Base* parent, const CZynJavaTypeInfoManagerIF* typeInfo) : Base(parent), typeInfo_(typeInfo) {}

    void getChildren(std::vector<CZynScrTreeObjectIF*>& children) override;
    bool isLeaf() const override { return false; }
    bool hasChildren() const override { return true; }
    std::u16string getName() const override { return std::u16string(); }
    std::u16string getTypeName() const override { return std::u16string(); }
    std::u16string getExpression() const override { return std::u16string(); }

    virtual void buildChildren() = 0;

protected:
    std::vector<std::unique_ptr<Base>> children_;
    const CZynJavaTypeInfoManagerIF* typeInfo_;
};

// The groups of an object item: their captions are the host's strings IDS_BEAN_PROPERTIES, IDS_BEAN_METHODS, IDS_BEAN_DATA.
class PropertyContainer : public Container {
public:
    PropertyContainer(Base* parent, const CZynJavaTypeInfoManagerIF* typeInfo, std::vector<PropertyInfo> pending)
        : Container(parent, typeInfo), pending_(std::move(pending)) {}
    std::u16string getDisplayName() const override;
    int getImage() const override { return 2; }
    int getSelectedImage() const override { return 2; }
    int getKind() const override { return 1; }
    int getCategory() const override { return 0; }
    void buildChildren() override;

private:
    std::vector<PropertyInfo> pending_;
};

class MethodContainer : public Container {
public:
    MethodContainer(Base* parent, const CZynJavaTypeInfoManagerIF* typeInfo, std::vector<MethodInfo> pending)
        : Container(parent, typeInfo), pending_(std::move(pending)) {}
    std::u16string getDisplayName() const override;
    int getImage() const override { return 4; }
    int getSelectedImage() const override { return 4; }
    int getKind() const override { return 3; }
    int getCategory() const override { return 1; }
    void buildChildren() override;

private:
    std::vector<MethodInfo> pending_;
};

class DataContainer : public Container {
public:
    DataContainer(Base* parent, const CZynJavaTypeInfoManagerIF* typeInfo, std::vector<DataInfo> pending)
        : Container(parent, typeInfo), pending_(std::move(pending)) {}
    std::u16string getDisplayName() const override;
    int getImage() const override { return 8; }
    int getSelectedImage() const override { return 8; }
    int getKind() const override { return 5; }
    int getCategory() const override { return 2; }
    void buildChildren() override;

private:
    std::vector<DataInfo> pending_;
};

// A readable property (or a bean) in property mode; its children are the readable
// properties of its type.
class PropertyItem : public Container {
public:
    PropertyItem(Base* parent, const CZynJavaTypeInfoManagerIF* typeInfo, const PropertyInfo& info);

    bool isLeaf() const override { return true; }
    std::u16string getName() const override { return name_; }
    std::u16string getDisplayName() const override;
    std::u16string getTypeName() const override;
    std::u16string getExpression() const override { return name_; }
    bool isRecursive() const override { return typeRepeatsAncestor(type_); }
    int getImage() const override { return 1; }
    int getSelectedImage() const override { return 0; }
    int getKind() const override { return 0; }
    int getCategory() const override { return 4; }

    std::u16string getPropertyPath() const override { return getPath(); }
    std::u16string getPath() const override;
    std::u16string getValueType() const override { return type_; }
    std::u16string getPropertyExpression() const override { return getAccessPath(); }
    std::u16string getAccessPath() const override;
    bool isSimple() const override { return accessKind_ == 0; }
    bool isIndexed() const override { return accessKind_ != 0; }

    void buildChildren() override;
    std::u16string getPropertySegment() const;
    std::u16string getAccessSegment() const;

private:
    std::u16string name_;
    std::u16string displayName_;
    std::u16string type_;
    std::u16string readMethod_;
    int accessKind_;
    bool namedAccess_;
    bool noSubProperties_ = false;
    bool built_ = false;
};

class Primitive : public Base {
public:
    Primitive(Base* parent, std::u16string name, std::u16string displayName)
        : Base(parent), name_(std::move(name)), displayName_(std::move(displayName)) {}

    bool isLeaf() const override { return true; }
    bool hasChildren() const override { return false; }
    std::u16string getName() const override { return name_; }
    std::u16string getExpression() const override { return getPath(); }
    std::u16string getPropertyPath() const override { return getPath(); }
    std::u16string getPath() const override;
    std::u16string getAccessPath() const override;
    void getChildren(std::vector<CZynScrTreeObjectIF*>&) override {}

    virtual std::u16string getPathSegment() const { return name_; }

protected:
    std::u16string name_;
    std::u16string displayName_;
};

// A bean, or a property in object mode: its children are the groups of its type's members.
class ObjectItem : public Primitive {
public:
    ObjectItem(Base* parent, const CZynJavaTypeInfoManagerIF* typeInfo, const PropertyInfo& info);
    ~ObjectItem() override;

    void getChildren(std::vector<CZynScrTreeObjectIF*>& children) override;
    std::u16string getDisplayName() const override;
    std::u16string getTypeName() const override;
    bool isRecursive() const override { return typeRepeatsAncestor(type_); }
    int getImage() const override { return 1; }
    int getSelectedImage() const override { return 0; }
    int getKind() const override { return 0; }
    int getCategory() const override { return 4; }
    std::u16string getValueType() const override { return type_; }
    bool isSimple() const override { return accessKind_ == 0; }
    bool isIndexed() const override { return accessKind_ != 0; }
    std::u16string getPathSegment() const override;

private:
    const CZynJavaTypeInfoManagerIF* typeInfo_;
    std::unique_ptr<PropertyContainer> properties_;
    std::unique_ptr<MethodContainer> methods_;
    std::unique_ptr<DataContainer> data_;
    std::u16string type_;
    std::u16string readMethod_;
    std::u16string writeMethod_;
    int accessKind_;
    bool namedAccess_;
    bool noMembers_ = false;
};

class MethodItem : public Primitive {
public:
    MethodItem(Base* parent, const MethodInfo& info) : Primitive(parent, info.name, info.displayName), returnType_(info.returnType) {}
    std::u16string getDisplayName() const override { return name_ + u"()"; }
    std::u16string getTypeName() const override { return returnType_; }
    int getImage() const override { return 5; }
    int getSelectedImage() const override { return 5; }
    int getKind() const override { return 4; }
    int getCategory() const override { return 5; }
    std::u16string getPathSegment() const override { return name_ + u"()"; }

private:
    std::u16string returnType_;
};

class DataItem : public Primitive {
public:
    DataItem(Base* parent, const DataInfo& info)
        : Primitive(parent, info.name, info.displayName), type_(info.type), alternativeType_(info.alternativeType) {}
    std::u16string getDisplayName() const override { return name_; }
    std::u16string getTypeName() const override { return alternativeType_.empty() ? type_ : alternativeType_; }
    int getImage() const override { return 9; }
    int getSelectedImage() const override { return 9; }
    int getKind() const override { return 6; }
    int getCategory() const override { return 5; }

private:
    std::u16string type_;
    std::u16string alternativeType_;
};

}  // namespace NZynScrJSPTreeObjectManager

class CZynScrJSPTreeObjectManager : public CZynScrTreeObjectManagerIF {
public:
    // One root per bean of the list, in property mode PropertyItems, else ObjectItems.
    CZynScrJSPTreeObjectManager(const CZynJavaTypeInfoManagerIF& typeInfo, const CZynBeanList& beans, bool propertyMode);
    ~CZynScrJSPTreeObjectManager() override;

    void getRootObjects(std::vector<CZynScrTreeObjectIF*>& roots) override;

private:
    std::vector<std::unique_ptr<NZynScrJSPTreeObjectManager::Base>> roots_;
    const CZynJavaTypeInfoManagerIF* typeInfo_;
};
