// The table of the standard window classes and the control classes that model them; a
// dialog template's control is made as the class its name maps to.
#include "platform/windows/ControlFactory.h"

#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/RichEditCtrl.h"
#include "platform/windows/TabCtrl.h"
#include "platform/windows/TreeCtrl.h"
#include "platform/windows/StaticCtrl.h"

#include <functional>
#include <map>

namespace {

// One row of the table: the name is compared without regard to case, and each call of make builds
// a fresh object that the caller then owns. No row gives a third value, so each keeps the
// CS_DBLCLKS default; a class that needs other styles adds them as its third initializer.
struct Entry {
    const char16_t* name;
    std::function<std::unique_ptr<CWnd>()> make;
    UINT classStyle = CS_DBLCLKS;
};

const std::vector<Entry>& table() {
    // Built on the first call and never changed afterwards, so the three lookups below work from
    // the same rows, and a class added here is at once creatable, known and styled.
    static const std::vector<Entry> t = {
        {u"Button", [] { return std::make_unique<CButton>(); }},
        {u"Edit", [] { return std::make_unique<CEdit>(); }},
        {u"Static", [] { return std::make_unique<CStatic>(); }},
        {u"ListBox", [] { return std::make_unique<CListBox>(); }},
        {u"SysListView32", [] { return std::make_unique<CListCtrl>(); }},
        {u"SysTreeView32", [] { return std::make_unique<CTreeCtrl>(); }},
        {u"SysTabControl32", [] { return std::make_unique<CTabCtrl>(); }},
        {u"ComboBox", [] { return std::make_unique<CComboBox>(); }},
        {u"ComboBoxEx32", [] { return std::make_unique<CComboBoxEx>(); }},
        {u"msctls_updown32", [] { return std::make_unique<CSpinButtonCtrl>(); }},
        {u"msctls_progress32", [] { return std::make_unique<CProgressCtrl>(); }},
        {u"msctls_trackbar32", [] { return std::make_unique<CSliderCtrl>(); }},
        {u"SysAnimate32", [] { return std::make_unique<CAnimateCtrl>(); }},
        {u"tooltips_class32", [] { return std::make_unique<CToolTipCtrl>(); }},
        {u"RichEdit20W", [] { return std::make_unique<CRichEditCtrl>(); }},
        {u"RICHEDIT50W", [] { return std::make_unique<CRichEditCtrl>(); }},
    };
    return t;
}

}  // namespace

std::unique_ptr<CWnd> zynCreateControlObject(const CString& className) {
    // A linear search in which case does not matter: "BUTTON" finds the row "Button" and yields a
    // CButton. A name without a row falls through to a plain CWnd, so the result is never null.
    for (const Entry& e : table())
        if (className.CompareNoCase(e.name) == 0) return e.make();
    return std::make_unique<CWnd>();
}

UINT zynControlClassStyle(const CString& className) {
    for (const Entry& e : table())
        if (className.CompareNoCase(e.name) == 0) return e.classStyle;
    // Only a name without a row gets here, since each row's style is nonzero.
    return 0;
}

bool zynIsKnownControlClass(const CString& className) {
    for (const Entry& e : table())
        if (className.CompareNoCase(e.name) == 0) return true;
    return false;
}
