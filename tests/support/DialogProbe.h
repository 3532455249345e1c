// Helpers of the dialog tests: a dialog looked at each time OK is pressed (before and after
// OK's own work), and the entries of a combo box's list.
#pragma once

#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/CString.h"

#include <functional>
#include <vector>

namespace zyntest {

template <class D>
struct Probed : D {
    using D::D;
    std::function<void(D&)> beforeOk;
    std::function<void(D&)> afterOk;
    void OnOK() override {
        if (beforeOk) beforeOk(*this);
        D::OnOK();
        if (afterOk) afterOk(*this);
    }
};

inline std::vector<CString> entries(CComboBox& list) {
    std::vector<CString> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetLBText(i, text);
        out.push_back(text);
    }
    return out;
}

}  // namespace zyntest
