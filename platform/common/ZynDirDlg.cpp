/*
 * Packs the inputs into a fresh request, runs it through the UI handler and stores the path only
 * on success, so after a cancelled DoModal GetDirPath still answers the folder of an earlier one.
 */
#include "platform/common/ZynDirDlg.h"

CZynDirDlg::CZynDirDlg(const CString& initialDir, const CString& text, int mode)
    : m_initialDir(initialDir), m_text(text), m_mode(mode) {}

int CZynDirDlg::DoModal(CWnd* parent) {
    m_request = ZynDialogRequest();
    m_request.kind = u"folder";
    m_request.parent = parent;
    m_request.in[u"initialDir"] = m_initialDir;
    if (!m_text.IsEmpty()) m_request.in[u"text"] = m_text;
    CString mode;
    mode.Format(u"%d", m_mode);
    m_request.in[u"mode"] = mode;
    if (ZynUi::runDialog(m_request) != IDOK) return 0;
    auto it = m_request.out.find(u"path");
    if (it == m_request.out.end() || it->second.IsEmpty()) return 0;
    m_dirPath = it->second;
    return 1;
}
