/*
 * Puts two service interfaces in front of this folder's dialogs and top window, so that their
 * callers need not include those classes. The implementations hold no state: each call builds its
 * dialog or looks up its window anew. install() registers both and has to run before the services
 * are asked for.
 */
#include "controls/ControlsServices.h"

#include "controls/QelTopWndBase.h"
#include "controls/ZynIdTypeDlg.h"
#include "controls/ZynOpenFileDialog.h"
#include "document/DocumentServices.h"
#include "editing/EditingServices.h"
#include "platform/host/HostViews.h"
#include "platform/toolkit/QelAdapter.h"

namespace {

class IdKindQuestion final : public CZynIdKindQuestionIF {
public:
    // kind and typed are written only after IDOK; on any other result the caller's values stay as
    // they were.
    bool ask(int defaultKind, const CString& message, const CString& id, const CStringArray& idsInUse, CWnd* parent,
             int& kind, CString& typed) override {
        CZynIdTypeDlg dialog(defaultKind, message, true, true, id, &idsInUse, parent);
        if (dialog.DoModal() != IDOK) return false;
        kind = dialog.getIdKind();
        typed = dialog.GetID();
        return true;
    }
};

class DocControls final : public CZynDocControlsIF {
public:
    CString previewFilePath(CQelHTMLView* view) override {
        CQelTopWndBase* window = CQelAdapter::getQelTopWndBase(view);
        if (!window) return CString();
        CStringArray files;
        // The list of files is required by the call but dropped here; only the returned path goes
        // to the caller.
        return window->createPreviewFiles(files, false);
    }
    CString chooseImageFile(SiteIF* site, const CString& containerUrl, const CString& initialPath,
                            CWnd* parent) override {
        return CZynOpenFileDialog::GetOpenFileEx(2, site, containerUrl, CString(), initialPath, false, 0, parent);
    }
};

}  // namespace

void ZynControlsServices::install() {
    // Static, so both objects outlive this call and a repeated install hands over the same ones.
    static IdKindQuestion question;
    static DocControls controls;
    zynInstallService<CZynIdKindQuestionIF>(question);
    zynInstallService<CZynDocControlsIF>(controls);
}
