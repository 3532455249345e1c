// The bean picker of a Java archive dropped as a JSP bean: the archive's bean classes, as
// the host reads them out of the archive, listed for the user to pick one. An archive with
// a single bean needs no picker: the constructor already chose it (getSelectedBean).
#pragma once

#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/Lists.h"
#include "platform/windows/ResourceIds.h"

class CZynCoreAdapterIF;

// Where the picker gets the archive's beans from.
class CZynBeanInJarDlgIF {
public:
    // names: the bean classes, comma-separated; false when the archive has none.
    virtual bool getBeans(const CString& jarPath, CString& names) = 0;
};

// The host reads the archive (CZynCoreAdapterIF::getBeansInJar).
class CZynBeanInJarDlgIFImpl : public CZynBeanInJarDlgIF {
public:
    explicit CZynBeanInJarDlgIFImpl(CZynCoreAdapterIF* adapter_) : adapter(adapter_) {}
    bool getBeans(const CString& jarPath, CString& names) override;

    CZynCoreAdapterIF* adapter;
};

class CZynBeanInJarDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_BEAN_IN_JAR;
    static constexpr UINT kBeanListId = 22781;

    CZynBeanInJarDlg(const CString& jarPath, CZynBeanInJarDlgIF* callback, CWnd* parent);

    CString getSelectedBean() const { return selectedBean; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    CButton okButton;
    CListBox beanList;
    int beanCount = 0;
    CStringList beanNames;
    CString selectedBean;
    CZynBeanInJarDlgIF* callback;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelChange();
    void OnDoubleClick();
};
