// TagLibIF: what a document asks about the custom tag libraries of a JSP page while it
// reads the page. The provider belongs to the caller and must outlive the document's use.
#pragma once

#include <string>

class TagLibIF {
public:
    virtual ~TagLibIF() = default;
    // Whether `prefix` names a tag library of the page (prefix:action tags are its actions).
    virtual bool isTagLibPrefix(const std::u16string& prefix) const = 0;
    // Whether the action has no body (written as one tag).
    virtual bool isEmptyAction(const std::u16string& prefix, const std::u16string& name) const {
        (void)prefix;
        (void)name;
        return false;
    }
};
