// The META dialog: the name (or HTTP-EQUIV) and content of a new META element. Choosing a
// well-known name checks the attribute it goes in and offers its usual contents. It changes
// nothing itself; after IDOK the host reads m_strName, m_strContent and m_strAttr.
#pragma once

#include "platform/common/ZynComboBoxEx.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

class CZynInsertMetaDialog : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_INSERT_META;
    static constexpr UINT kNameListId = 21780;
    static constexpr UINT kContentListId = 21014;
    static constexpr UINT kNameRadioId = 20803;
    static constexpr UINT kHttpEquivRadioId = 20804;

    explicit CZynInsertMetaDialog(CWnd* pParent = nullptr);

    CZynComboBoxEx m_nameList;
    CZynComboBoxEx m_contentList;
    CString m_strName;
    CString m_strContent;
    // "HTTP-EQUIV" or "NAME", set at OK.
    CString m_strAttr;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnNameSelected();

private:
    // Empties the content list, puts the current content first and adds values.
    void offerContents(const CString* values, int count);
    void checkAttribute(bool httpEquiv);

    CWnd* m_pNameRadio = nullptr;
    CWnd* m_pHttpEquivRadio = nullptr;
};
