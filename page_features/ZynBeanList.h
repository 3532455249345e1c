// The beans of a JSP page: the id and Java class of each bean the page declares, read from
// the page's document, and the beans declared outside the page (out-bound beans), which
// the document is told of.
#pragma once

#include <set>
#include <string>

class Document;

struct BeanInfo {
    std::u16string id;
    std::u16string className;
    // One entry per id: ids are compared alone, ordinally and case-sensitively.
    bool operator<(const BeanInfo& other) const { return id < other.id; }
};

class CZynBeanList {
public:
    // document: not owned, may be null (no beans; additions and removals are ignored).
    explicit CZynBeanList(const Document* document) : document_(const_cast<Document*>(document)), modifiable_(false) {}
    explicit CZynBeanList(Document* document) : document_(document), modifiable_(true) {}

    // Adds the page's beans to the set (not emptied first); an id already there keeps its
    // first entry.
    void getBeanList(std::set<BeanInfo>& beans) const;
    void addOutBoundBean(const std::u16string& id, const std::u16string& className);
    void delOutBoundBean(const std::u16string& id);

private:
    Document* document_;
    bool modifiable_;
};
