// The two small dialogs of the shared parts of CSS layouts. The synchronise dialog (template
// IDD_SHARED_PARTS_SYNC) lets the user pick one of a list of shared parts and shows its name and description;
// the register dialog (template IDD_SHARED_PARTS_REGISTER) offers ids for a new shared part and asks for its name
// and description. Both end at once as cancelled when they have nothing to offer, and keep
// the user at the id box until an id is chosen. The caller runs them with DoModal and reads
// the results after IDOK.
#pragma once

#include "layouts/StdLayoutRecords.h"
#include "platform/common/ZynComboBoxEx.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

// The controls both templates share.
struct CZynSharedPartsDlgIds {
    enum {
        kIdLabelId = 60039,
        kIdBoxId = 60040,
        kNameId = 60041,
        kDescId = 60042,
    };
};

class CZynCSSLayoutSyncSharedPartsDlg : public CDialog, public CZynSharedPartsDlgIds {
public:
    enum { IDD = IDD_SHARED_PARTS_SYNC };

    // parts: not owned, outlives the dialog; null and null entries offer nothing.
    CZynCSSLayoutSyncSharedPartsDlg(const CSTDShareIdArray* parts, CWnd* parent);
    ~CZynCSSLayoutSyncSharedPartsDlg() override;

    CString getLayoutName() const { return name_; }
    CString getLayoutDesc() const { return desc_; }
    // The part chosen with OK; null before.
    CSTDShareId* getSharedID() const { return chosen_; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChangeId();

    DECLARE_MESSAGE_MAP()

private:
    CSTDShareId* partAt(int index) const;

    CZynComboBoxEx idBox_{false, false};
    CString id_;
    CString name_;
    CString desc_;
    const CSTDShareIdArray* parts_;
    CSTDShareId* chosen_ = nullptr;
};

class CZynCSSLayoutRegistSharedPartsDlg : public CDialog, public CZynSharedPartsDlgIds {
public:
    enum { IDD = IDD_SHARED_PARTS_REGISTER };

    // ids: not owned, outlives the dialog; null offers nothing.
    CZynCSSLayoutRegistSharedPartsDlg(const CStringArray* ids, CWnd* parent);
    ~CZynCSSLayoutRegistSharedPartsDlg() override;

    // The id, name and description as they stood when OK was pressed.
    CString getLayout() const { return id_; }
    CString getLayoutName() const { return name_; }
    CString getLayoutDesc() const { return desc_; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CZynComboBoxEx idBox_{false, false};
    CString id_;
    CString name_;
    CString desc_;
    const CStringArray* ids_;
};
