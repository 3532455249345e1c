// The root class of the class library's objects kept in object lists and arrays.
#pragma once

class CObject {
public:
    virtual ~CObject() = default;
};
