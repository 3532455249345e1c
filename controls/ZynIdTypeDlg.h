// CZynIdTypeDlg: how an element that repeats an ID of the page gets its ID: remove it
// (4096), keep it (8192), or give it the one typed or picked from the IDs in use (0x4000),
// with a warning when that one is in use too. The caller reads the kind and GetID after
// IDOK.
#pragma once

#include "editing/EditingServices.h"
#include "platform/common/ZynComboBoxEx.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

class CZynIdTypeDlg : public CDialog {
public:
    enum {
        IDD = IDD_ID_TYPE,
        kMessageId = 60044,
        kRemoveId = 60046,
        kKeepId = 60047,
        kOwnId = 60048,
        kOwnLabelId = 60049,
        kIdBoxId = 60050,
    };
    enum IdKind {
        ID_REMOVE = CZynIdKindQuestionIF::ID_REMOVE,
        ID_KEEP = CZynIdKindQuestionIF::ID_KEEP,
        ID_OWN = CZynIdKindQuestionIF::ID_OWN,
    };

    // idsInUse is not owned and must outlive the dialog; it may be null.
    CZynIdTypeDlg(int idKind, const CString& message, bool noCancel, bool ownIdAllowed, const CString& id,
                  const CStringArray* idsInUse, CWnd* parent);
    ~CZynIdTypeDlg() override;

    int getIdKind() const { return idKind_; }
    // After IDOK: empty for "remove", the repeated ID for "keep", the ID box's text for
    // "own".
    CString GetID() const { return id_; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnRadio();

    DECLARE_MESSAGE_MAP()

private:
    void applyRadioRule();
    bool inUse(const CString& id) const;

    CZynComboBoxEx idBox_{false, false};
    int idKind_;
    CString message_;
    bool noCancel_;
    bool ownIdAllowed_;
    CString id_;
    const CStringArray* idsInUse_;
};
