// The theme and design records of a layout catalogue of either kind (CSSLayoutRecords.h,
// HTMLLayoutRecords.h): a theme owns its designs, a design its layouts; each kind's layout
// record holds its own files.
#pragma once

#include "layouts/StdLayoutRecords.h"

template <class Layout>
class CZynLayoutDesignOf : public CStdLayoutDesign {
public:
    using LayoutArray = CTypedPtrArray<CPtrArray, Layout*>;

    explicit CZynLayoutDesignOf(ZynStdLayoutType type) : layoutType(type) {}
    ~CZynLayoutDesignOf() override {
        for (int i = 0; i < layouts.GetSize(); ++i) delete layouts.GetAt(i);
        layouts.RemoveAll();
    }

    LayoutArray* getLayoutArray() { return &layouts; }
    ZynStdLayoutType getLayoutType() const { return layoutType; }

    LayoutArray layouts;  // owned
    ZynStdLayoutType layoutType;
};

template <class Design>
class CZynLayoutThemeOf : public CStdLayoutTheme {
public:
    using DesignArray = CTypedPtrArray<CPtrArray, Design*>;

    ~CZynLayoutThemeOf() override {
        for (int i = 0; i < designs.GetSize(); ++i) delete designs.GetAt(i);
        designs.RemoveAll();
    }

    DesignArray* getDesignArray() { return &designs; }

    DesignArray designs;  // owned
};
