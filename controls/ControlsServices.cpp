#include "controls/ControlsServices.h"

#include "controls/ZynIdTypeDlg.h"
#include "editing/EditingServices.h"

namespace {

class IdKindQuestion final : public CZynIdKindQuestionIF {
public:
    bool ask(int defaultKind, const CString& message, const CString& id, const CStringArray& idsInUse, CWnd* parent,
             int& kind, CString& typed) override {
        CZynIdTypeDlg dialog(defaultKind, message, true, true, id, &idsInUse, parent);
        if (dialog.DoModal() != IDOK) return false;
        kind = dialog.getIdKind();
        typed = dialog.GetID();
        return true;
    }
};

}  // namespace

void ZynControlsServices::install() {
    static IdKindQuestion question;
    ZynEditingServices::idKindQuestion() = &question;
}
