// CZynUnqObj: unique names for the script data of a page (roll-over names and the like).
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Document;

class CZynUnqObj {
public:
    explicit CZynUnqObj(Document* document) : doc_(document) {}
    virtual ~CZynUnqObj() = default;

    // prefix followed by the smallest number from 1 on such that the name is neither in
    // names nor the NAME or ID of an element of the page. Empty for an empty prefix.
    CString zynUnqAssignUniqueName(const CString& prefix, const CStringArray& names) const;

private:
    Document* doc_;
};
