/*
 * Runs modal file dialogs and hands back what the user chose. The two path-only functions share
 * one route: build a CZynFileDialog, pass it the site and container URL through prepare, then let
 * runForPath show it and turn anything but IDOK into an empty string. The script and page
 * selectors go through selectWithCharset, which answers the dialog's result and writes its
 * reference parameters only on IDOK. The picture selector uses a separate preview dialog and none
 * of these helpers. Nothing is kept between calls, since each dialog is a local of its call.
 */
#include "controls/ZynOpenFileDialog.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/files/FileStatus.h"
#include "platform/thumbnail/ZynFileDialog.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Dialog.h"

namespace {

constexpr DWORD kOpenFlags = OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
constexpr DWORD kSaveFlags = OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

// Has to run before DoModal. An empty container URL is not passed on, so the dialog then keeps the
// value it was constructed with.
void prepare(CZynFileDialog& dialog, SiteIF* site, const CString& containerUrl) {
    dialog.setmysif(site);
    if (!containerUrl.IsEmpty()) dialog.setcontainerabsurl(containerUrl);
}

CString runForPath(CZynFileDialog& dialog) {
    if (dialog.DoModal(0, CString(), CString()) != IDOK) return CString();
    return ZynGetLongPathName(dialog.GetPathName());
}

// The initial path is offered when it names a file in the user's folder or outside the
// product folder 8.
bool offerInitialPath(const CString& path) {
    if (path.IsEmpty() || !is_file(path)) return false;
    COptionEngineer* options = COptionEngineer::getInstance();
    // The user's folder is tested first, so a file in it is offered even when that folder lies
    // inside the product folder.
    if (options && !options->userFolder.IsEmpty() && under_root_p(path, options->userFolder))
        return true;
    CString productFolder = CVykCommon::getProductFolder(8, 0);
    // With no product folder known there is nothing to exclude, so the path is offered.
    return productFolder.IsEmpty() || !under_root_p(path, productFolder);
}

int selectWithCharset(int kind, CString& path, CodeConv::Charset& charset, SiteIF* site, bool flag,
                      const CString& containerUrl, CWnd* parent) {
    CZynFileDialog dialog(TRUE, kind, nullptr, kOpenFlags, parent, nullptr);
    dialog.m_option = flag;
    // The caller's charset is the dialog's starting value, so it must be set before the call.
    dialog.m_charset = charset;
    prepare(dialog, site, containerUrl);
    const int result = dialog.DoModal(0, CString(), CString());
    if (result == IDOK) {
        charset = dialog.m_charset;
        path = dialog.GetPathName();
    }
    return result;
}

}  // namespace

CString CZynOpenFileDialog::GetOpenFile(int kind, SiteIF* site, const CString& containerUrl,
                                        CWnd* parent) {
    CZynFileDialog dialog(TRUE, kind, nullptr, kOpenFlags, parent, nullptr);
    prepare(dialog, site, containerUrl);
    return runForPath(dialog);
}

CString CZynOpenFileDialog::GetOpenFileEx(int kind, SiteIF* site, const CString& containerUrl,
                                          const CString& text, const CString& initialPath,
                                          bool open, DWORD flags, CWnd* parent) {
    if (flags == 0) flags = open ? kOpenFlags : kSaveFlags;
    // Declared before the dialog and therefore destroyed after it, which keeps the buffer behind
    // the raw pointer below valid while the dialog runs. A refused path reaches the dialog as a
    // null pointer, not as an empty string.
    const CString initial = offerInitialPath(initialPath) ? initialPath : CString();
    CZynFileDialog dialog(open ? TRUE : FALSE, kind, initial.IsEmpty() ? nullptr : initial.GetString(), flags,
                          parent, nullptr);
    prepare(dialog, site, containerUrl);
    if (!text.IsEmpty()) dialog.m_text = text;
    return runForPath(dialog);
}

CString CZynOpenFileDialog::selectImgFile(SiteIF* site, HWND parent) {
    CPreviewFileDialog dialog(site, parent, nullptr, nullptr, nullptr, true);
    dialog.enableCharsetCombo(false);
    if (dialog.DoModal() != IDOK) return CString();
    // Returned as the dialog gives it, without the long-path step of runForPath.
    return dialog.getFileName();
}

int CZynOpenFileDialog::selectJS(CString& path, CodeConv::Charset& charset, SiteIF* site, bool flag,
                                 const CString& containerUrl, CWnd* parent) {
    return selectWithCharset(KIND_SCRIPT, path, charset, site, flag, containerUrl, parent);
}

int CZynOpenFileDialog::selectHTML(CString& path, CodeConv::Charset& charset, SiteIF* site,
                                   const CString& containerUrl, CWnd* parent) {
    return selectWithCharset(KIND_HTML, path, charset, site, false, containerUrl, parent);
}
