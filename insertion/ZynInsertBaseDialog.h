// The BASE dialog: the page's base address and default target. The target list offers the
// four reserved targets by their labels and the page's frame names. After IDOK the host
// reads m_strHref and m_strTarget ("_blank", "_self", "_parent", "_top" for the labels,
// otherwise the text as typed).
#pragma once

#include "platform/common/ZynComboBoxEx.h"
#include "platform/guicontrols/VykIMOffEdit.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

class CZynInsertBaseDialog : public CDialog {
public:
    static constexpr UINT IDD = IDD_INSERT_BASE;
    static constexpr UINT kTargetListId = 21008;
    static constexpr UINT kAddressId = 20795;
    // Labels of "_blank", "_self", "_parent" and "_top", in this order.
    static constexpr UINT kTargetLabelIds[4] = {IDS_TARGET_BLANK, IDS_TARGET_SELF, IDS_TARGET_PARENT, IDS_TARGET_TOP};

    // frameNames: the page's frame names, offered as targets; not owned, may be null.
    explicit CZynInsertBaseDialog(const CStringArray* frameNames, CWnd* pParent = nullptr);

    CZynComboBoxEx m_targetList;
    CVykIMOffEdit m_addressEdit;
    CString m_strHref;
    CString m_strTarget;
    const CStringArray* m_pFrameNames;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
