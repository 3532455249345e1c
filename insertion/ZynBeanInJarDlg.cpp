// The bean picker of a dropped Java archive: the names are read when the picker is made (so
// that the caller knows whether there is anything to pick), listed wide enough to read in
// full, and OK is offered only while a bean is selected.
#include "insertion/ZynBeanInJarDlg.h"

#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/windows/CDC.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/PaintDC.h"

#include <algorithm>

bool CZynBeanInJarDlgIFImpl::getBeans(const CString& jarPath, CString& names) {
    return adapter ? adapter->getBeansInJar(jarPath, names) : false;
}

BEGIN_MESSAGE_MAP(CZynBeanInJarDlg, CDialog)
    ON_LBN_SELCHANGE(CZynBeanInJarDlg::kBeanListId, &CZynBeanInJarDlg::OnSelChange)
    ON_LBN_DBLCLK(CZynBeanInJarDlg::kBeanListId, &CZynBeanInJarDlg::OnDoubleClick)
END_MESSAGE_MAP()

CZynBeanInJarDlg::CZynBeanInJarDlg(const CString& jarPath, CZynBeanInJarDlgIF* callback_, CWnd* parent)
    : CDialog(IDD, parent), callback(callback_) {
    if (jarPath.IsEmpty() || !callback) return;
    CString names;
    if (!callback->getBeans(jarPath, names)) return;
    int start = 0;
    for (;;) {
        const int comma = names.Find(u',', start);
        const CString name = comma < 0 ? names.Mid(start) : names.Mid(start, comma - start);
        if (!name.IsEmpty()) beanNames.AddTail(name);
        if (comma < 0) break;
        start = comma + 1;
    }
    beanCount = beanNames.GetCount();
    if (beanCount == 1) selectedBean = beanNames.GetHead();
}

void CZynBeanInJarDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, okButton);
    DDX_Control(pDX, kBeanListId, beanList);
}

BOOL CZynBeanInJarDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The list scrolls sideways as far as the widest name reaches, measured in its own font.
    int widest = 0;
    {
        CClientDC dc(&beanList);
        CFont* previous = dc.SelectObject(beanList.GetFont());
        for (POSITION at = beanNames.GetHeadPosition(); at;) {
            const CString& name = beanNames.GetNext(at);
            SIZE size{};
            if (GetTextExtentPoint32W(dc.GetSafeHdc(), name.GetString(), name.GetLength(), &size))
                widest = std::max(widest, static_cast<int>(size.cx));
            beanList.AddString(name.GetString());
        }
        TEXTMETRIC metrics{};
        GetTextMetricsW(dc.GetSafeHdc(), &metrics);
        if (beanList.GetCount() > 0) beanList.SetHorizontalExtent(widest + metrics.tmOverhang + 5);
        if (previous) dc.SelectObject(previous);
    }
    if (beanList.GetCount() > 0 && beanList.GetCurSel() < 0) beanList.SetCurSel(0);
    beanNames.RemoveAll();
    okButton.EnableWindow(beanList.GetCurSel() >= 0);
    return TRUE;
}

void CZynBeanInJarDlg::OnSelChange() {
    okButton.EnableWindow(beanList.GetCount() > 0 && beanList.GetCurSel() >= 0);
}

void CZynBeanInJarDlg::OnDoubleClick() { OnOK(); }

void CZynBeanInJarDlg::OnOK() {
    UpdateData(TRUE);
    const int selected = beanList.GetCurSel();
    selectedBean.Empty();
    if (selected >= 0) beanList.GetText(selected, selectedBean);
    CDialog::OnOK();
}
