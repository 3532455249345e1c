#include "platform/guicontrols/VykIMOffEdit.h"
#include "platform/guicontrols/VykPreviewFileDialog.h"

IMPLEMENT_DYNAMIC(CVykIMOffEdit, CEdit)
IMPLEMENT_DYNAMIC(CVykPreviewFileDialog, CFileDialog)

INT_PTR CVykPreviewFileDialog::DoModal() {
    zynSetRequestInput(u"preview", u"1");
    return CFileDialog::DoModal();
}
