// The file dialogs, asked of the UI handler.
#include "platform/thumbnail/ZynFileDialog.h"

#include "platform/site/SiteIF.h"
#include "platform/windows/UiHandler.h"
#include "platform/windows/Wnd.h"

namespace {

CString decimal(long long value) {
    CString text;
    text.Format(u"%lld", value);
    return text;
}

// A decimal number, false for anything else.
bool parseDecimal(const CString& text, int& value) {
    // Nine digits at most keep the sum inside an int: the largest, 999999999, is below 2147483647.
    // A sign or a blank fails the digit test, so negative numbers are refused too.
    if (text.IsEmpty() || text.GetLength() > 9) return false;
    int v = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        // "932" builds up as 9, then 93, then 932.
        v = v * 10 + (text[i] - u'0');
    }
    // Written only once every character has passed, so a false answer leaves the caller's value as
    // it was.
    value = v;
    return true;
}

void addSite(ZynDialogRequest& request, SiteIF* site) {
    // Without a real site the key is left out altogether, so the handler can tell "no site" from a
    // folder.
    if (site && !site->isNullSite()) request.in[u"siteFolder"] = site->getFolder();
}

}  // namespace

CZynFileDialog::CZynFileDialog(BOOL open, int kind, LPCTSTR initialPath, DWORD flags, CWnd* parent, SiteIF* site)
    : open_(open != FALSE), kind_(kind), initialPath_(initialPath), flags_(flags), parent_(parent), site_(site) {}

// Packs the fields into a request, runs it and takes the answers back only on IDOK. A cancelled
// run changes neither path_ nor m_charset, so after a second, cancelled run GetPathName still
// gives the first run's file.
int CZynFileDialog::DoModal(int /*reserved*/, const CString& /*extra1*/, const CString& /*extra2*/) {
    ZynDialogRequest request;
    request.kind = open_ ? u"file-open" : u"file-save";
    request.number = kind_;
    request.parent = parent_;
    request.in[u"kind"] = decimal(kind_);
    // The unsigned flags are widened to long long on the way in, so a set top bit stays positive:
    // 0x80000000 is sent as "2147483648".
    request.in[u"flags"] = decimal(flags_);
    request.in[u"charset"] = decimal(m_charset);
    request.in[u"option"] = m_option ? u"1" : u"0";
    if (!initialPath_.IsEmpty()) request.in[u"initialPath"] = initialPath_;
    if (!containerUrl_.IsEmpty()) request.in[u"containerUrl"] = containerUrl_;
    if (!m_text.IsEmpty()) request.in[u"text"] = m_text;
    addSite(request, site_);
    const int result = ZynUi::runDialog(request);
    if (result != IDOK) return result;
    auto path = request.out.find(u"path");
    // A dialog that chose nothing has not been answered with a file.
    if (path == request.out.end() || path->second.IsEmpty()) return IDCANCEL;
    path_ = path->second;
    auto charset = request.out.find(u"charset");
    int value = 0;
    // The charset answer is optional: when it is absent or not a plain number, m_charset keeps the
    // value that was offered.
    if (charset != request.out.end() && parseDecimal(charset->second, value))
        m_charset = static_cast<CodeConv::Charset>(value);
    return IDOK;
}

CPreviewFileDialog::CPreviewFileDialog(SiteIF* site, HWND parent, LPCTSTR title, LPCTSTR filter,
                                       LPCTSTR initialFolder, bool /*explorer*/)
    : site_(site), parent_(parent), title_(title), filter_(filter), initialFolder_(initialFolder) {}

// Follows the same pattern as CZynFileDialog::DoModal: optional texts are sent only when not
// empty, and an IDOK without a path counts as IDCANCEL, leaving fileName_ unchanged.
int CPreviewFileDialog::DoModal() {
    ZynDialogRequest request;
    request.kind = u"file-preview";
    request.parent = parent_ ? CWnd::FromHandle(parent_) : nullptr;
    request.in[u"charsetCombo"] = charsetCombo_ ? u"1" : u"0";
    if (!title_.IsEmpty()) request.in[u"title"] = title_;
    if (!filter_.IsEmpty()) request.in[u"filter"] = filter_;
    if (!initialFolder_.IsEmpty()) request.in[u"initialFolder"] = initialFolder_;
    addSite(request, site_);
    const int result = ZynUi::runDialog(request);
    if (result != IDOK) return result;
    auto path = request.out.find(u"path");
    if (path == request.out.end() || path->second.IsEmpty()) return IDCANCEL;
    fileName_ = path->second;
    return IDOK;
}
