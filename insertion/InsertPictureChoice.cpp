/*
 * Asks the user for a picture through a file chooser or the material picker, and turns a path into
 * the message that refuses it.
 */
#include "insertion/InsertPictureChoice.h"

#include "platform/common/PathFunctions.h"
#include "platform/guicontrols/VykPreviewFileDialog.h"
#include "platform/image/picoImage.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

namespace ZynPictureChoice {

namespace {
// The site manager's slot of the last picture folder.
constexpr int kPictureFolder = 2;
}  // namespace

CString browse() {
    CVykPreviewFileDialog dialog(TRUE, nullptr, nullptr, 6, nullptr, nullptr);
    // Kept in a named variable because m_ofn holds only a pointer to the text, which must last
    // through DoModal.
    const CString initialDir = ZynSiteMgr::getInitDir(kPictureFolder, false);
    dialog.m_ofn.lpstrInitialDir = initialDir;
    if (dialog.DoModal() != IDOK) return CString();
    const CString path = dialog.GetPathName();
    // Reached only after OK, so cancelling keeps the remembered folder.
    ZynSiteMgr::setInitDir(getBasePath(path), kPictureFolder, false);
    return path;
}

CString material(int kind, CWnd* parent) {
    CZynTktDialogEngineer* engineer = CZynTktDialogEngineer::getInstance();
    return engineer ? engineer->selectMaterial(kind, parent) : CString();
}

UINT check(const CString& path, UINT emptyMessage, UINT missingMessage, UINT unknownMessage) {
    // The first failing test decides the message.
    if (path.IsEmpty()) return emptyMessage;
    if (!is_file(path)) return missingMessage;
    if (picoUtils::get_fileformat(path.GetString()) == 0) return unknownMessage;
    return 0;
}

}  // namespace ZynPictureChoice
