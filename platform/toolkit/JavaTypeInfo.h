// The toolkit's Java type information: what the classes of a site's Java libraries offer
// (properties, methods, public data), as the JSP tools show it. The manager that knows the
// classes is the application's; a host (or a test) installs one with setInstance. Without
// one, no class is known.
#pragma once

#include <string>
#include <vector>

struct PropertyInfo {
    std::u16string name;
    std::u16string displayName;
    std::u16string type;
    std::u16string readMethod;
    std::u16string writeMethod;
    // 0 simple, 1 array-valued, 2 an indexed accessor.
    int accessKind = 0;
    // The accessor takes the property's name as a quoted argument.
    bool namedAccess = false;
};

struct MethodInfo {
    std::u16string name;
    std::u16string displayName;
    std::u16string returnType;
};

struct DataInfo {
    std::u16string name;
    std::u16string displayName;
    std::u16string type;
    std::u16string alternativeType;
};

// The description of one class.
struct TypeInfo {
    std::vector<PropertyInfo> properties;
    std::vector<MethodInfo> methods;
    std::vector<DataInfo> data;
};

class CZynJavaTypeInfoManagerIF {
public:
    virtual ~CZynJavaTypeInfoManagerIF() = default;
    // Fills info (given empty) with what the class offers; a class not known leaves it empty.
    virtual void getTypeInfo(const std::u16string& className, TypeInfo& info) const = 0;
};

// The manager's preparation: brings its knowledge of the site's libraries up to date before
// a tree of beans is built.
class CZynJavaTypeInfoSourceIF {
public:
    virtual ~CZynJavaTypeInfoSourceIF() = default;
    virtual void refresh() = 0;
};

class CZynJavaTypeInfoManager : public CZynJavaTypeInfoManagerIF, public CZynJavaTypeInfoSourceIF {
public:
    // The installed manager, or null.
    static CZynJavaTypeInfoManager* getInstance();
    // Installs a manager (not owned; null removes it). Reset with the process state.
    static void setInstance(CZynJavaTypeInfoManager* manager);

    // Knows no class; a subclass answers.
    void getTypeInfo(const std::u16string& className, TypeInfo& info) const override;
    void refresh() override {}
};
