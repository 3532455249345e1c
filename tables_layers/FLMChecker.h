// CFLMChecker tells whether a page is all free layout: BODY holds nothing but positioned
// layers (blank text, comments and MAP elements aside), and every layer that holds layers
// holds nothing else either, down to the layers that hold no layer.
#pragma once

class CZynCoreAdapterIF;
class Node;

class CFLMChecker {
public:
    explicit CFLMChecker(CZynCoreAdapterIF* adapter) : adapter_(adapter) {}
    virtual ~CFLMChecker() = default;

    // False also without the interface, its document or BODY.
    bool check();

private:
    CZynCoreAdapterIF* adapter_ = nullptr;
};
