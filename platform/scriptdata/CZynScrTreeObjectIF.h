// The script library's object tree: what the script editor walks to offer the objects a
// page's scripts can reach (beans, their properties, methods and data), without knowing the
// classes that build the tree. Nodes stay owned by the manager that handed them out.
#pragma once

#include <string>
#include <vector>

class CZynScrTreeObjectIF {
public:
    virtual ~CZynScrTreeObjectIF() = default;
    // Appends the node's children (built at the first asking).
    virtual void getChildren(std::vector<CZynScrTreeObjectIF*>& children) = 0;
    virtual bool isLeaf() const = 0;
    virtual bool hasChildren() const = 0;
    virtual std::u16string getName() const = 0;
    virtual std::u16string getDisplayName() const = 0;
    virtual std::u16string getTypeName() const = 0;
    virtual std::u16string getExpression() const = 0;
    // The node's type repeats the type of one of its ancestors.
    virtual bool isRecursive() const = 0;
    // The image while expanded, and the one given at insertion (shown while collapsed).
    virtual int getImage() const = 0;
    virtual int getSelectedImage() const = 0;
    virtual int getKind() const = 0;
    virtual int getCategory() const = 0;
};

class CZynScrTreeObjectManagerIF {
public:
    virtual ~CZynScrTreeObjectManagerIF() = default;
    // Appends the root nodes in their order.
    virtual void getRootObjects(std::vector<CZynScrTreeObjectIF*>& roots) = 0;
};
