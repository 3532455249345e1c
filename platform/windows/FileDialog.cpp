/*
 * Puts the file dialogs and the folder chooser to the UI handler as requests of named strings and
 * reads the answers back as paths. DoModal builds the request, runs it with the owner disabled and
 * leaves the accepted paths in one list. The name getters and the start and next calls that walk
 * several files all read that list, so they give empty results before the first run and after a
 * cancel. The folder chooser goes the same way but needs no dialog object and leaves its owner's
 * enabled state alone.
 */
#include "platform/windows/FileDialog.h"

#include "platform/windows/NameBytes.h"
#include "platform/windows/UiHandler.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {
CString decimal(long long v) {
    CString s;
    s.Format(u"%lld", v);
    return s;
}

// Either kind of slash separates. With none the result is negative, -1, so taking the text from
// one past it gives the whole name.
int lastSeparator(const CString& path) { return std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\')); }
}  // namespace

// A null string leaves its member empty, which DoModal treats as not given and leaves out of the
// request.
CFileDialog::CFileDialog(BOOL open, LPCTSTR defExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter, CWnd* parent)
    : m_open(open != FALSE) {
    m_pParentWnd = parent;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
    if (defExt) m_defExt = defExt;
    if (fileName) m_fileName = fileName;
    if (filter) m_filter = filter;
}

// Returns IDOK only with at least one path stored; on IDCANCEL the list is empty. The strings
// m_ofn points to are read here, so they must still be valid at the call.
INT_PTR CFileDialog::DoModal() {
    // Started afresh so that no answer of an earlier run is taken for this one's.
    m_request = ZynDialogRequest();
    m_request.kind = m_open ? u"file-open" : u"file-save";
    m_request.parent = m_pParentWnd;
    // Copied first, so that the dialog's own inputs set below replace extra ones of the same name.
    m_request.in = m_extraIn;
    m_request.in[u"flags"] = decimal(m_ofn.Flags);
    m_request.in[u"filterIndex"] = decimal(m_ofn.nFilterIndex);
    CString defExt = m_ofn.lpstrDefExt ? CString(m_ofn.lpstrDefExt) : m_defExt;
    if (!defExt.IsEmpty()) m_request.in[u"defaultExtension"] = defExt;
    if (!m_fileName.IsEmpty()) m_request.in[u"fileName"] = m_fileName;
    if (!m_filter.IsEmpty()) m_request.in[u"filter"] = m_filter;
    if (m_ofn.lpstrTitle) m_request.in[u"title"] = m_ofn.lpstrTitle;
    if (m_ofn.lpstrInitialDir) m_request.in[u"initialDir"] = m_ofn.lpstrInitialDir;
    // The owner waits disabled, as for any modal dialog.
    CWnd* owner = GetSafeOwner_(m_pParentWnd);
    // Only an owner disabled here is enabled again: one that was already disabled, say by another
    // modal dialog, stays so.
    bool disabled = owner && owner->IsWindowEnabled();
    if (disabled) owner->EnableWindow(FALSE);
    int result = ZynUi::runDialog(m_request);
    if (disabled && IsWindow(owner->m_hWnd)) owner->EnableWindow(TRUE);
    m_paths.clear();
    if (result != IDOK) return IDCANCEL;
    auto paths = m_request.out.find(u"paths");
    if (paths != m_request.out.end() && (m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
        int start = 0;
        CString all = paths->second;
        while (start < all.GetLength()) {
            CString line = all.Tokenize(u"\n", start);
            if (!line.IsEmpty()) m_paths.push_back(line);
        }
    }
    auto path = m_request.out.find(u"path");
    // The single "path" is used only when "paths" gave nothing.
    if (m_paths.empty() && path != m_request.out.end() && !path->second.IsEmpty()) m_paths.push_back(path->second);
    if (m_paths.empty()) return IDCANCEL;
    // A name typed without an extension takes the default one.
    CString& first = m_paths.front();
    // The dot is looked for in the name alone: with "txt", "v1.2/notes" becomes "v1.2/notes.txt".
    // This comes before the existence check, which must see the completed name.
    if (!defExt.IsEmpty() && first.Mid(lastSeparator(first) + 1).Find(u'.') < 0) first += u"." + defExt;
    // An open dialog that asks for existing files accepts no answer naming another: the
    // user could not have chosen it, so it counts as a cancel.
    if (m_open && (m_ofn.Flags & OFN_FILEMUSTEXIST)) {
        // One path that is not a regular file, a folder included, refuses the whole answer. With
        // the error code passed, a failed lookup counts as a no instead of throwing.
        for (const CString& chosen : m_paths) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(std::filesystem::path(zynUtf16ToNameBytes(chosen.GetString())), ec)) {
                m_paths.clear();
                return IDCANCEL;
            }
        }
    }
    auto index = m_request.out.find(u"filterIndex");
    if (index != m_request.out.end()) {
        DWORD value = 0;
        bool digits = !index->second.IsEmpty();
        // The bound is tested before each digit is added, so value stays below 1000000 and cannot
        // overflow. An empty, non-numeric or longer answer leaves nFilterIndex as it was.
        for (int i = 0; i < index->second.GetLength() && digits; ++i) {
            char16_t c = index->second[i];
            digits = c >= u'0' && c <= u'9' && value < 100000;
            value = value * 10 + (c - u'0');
        }
        if (digits) m_ofn.nFilterIndex = value;
    }
    return IDOK;
}

CString CFileDialog::GetPathName() const { return m_paths.empty() ? CString() : m_paths.front(); }

CString CFileDialog::GetFileName() const {
    CString p = GetPathName();
    return p.Mid(lastSeparator(p) + 1);
}

// Only the last dot counts: "a.tar.gz" has the extension "gz" and the title "a.tar".
CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
    CString p = GetPathName();
    int slash = lastSeparator(p);
    return slash < 0 ? CString() : p.Left(slash);
}

// A POSITION here is the path's index plus one, so that null can mean the end.
POSITION CFileDialog::GetStartPosition() const {
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

// With two paths, position 1 returns the first and moves to 2, which returns the second and moves
// to null. A position out of range gives an empty string and ends the walk.
CString CFileDialog::GetNextPathName(POSITION& pos) const {
    std::size_t i = reinterpret_cast<std::uintptr_t>(pos);
    if (i == 0 || i > m_paths.size()) {
        pos = nullptr;
        return CString();
    }
    pos = i < m_paths.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    return m_paths[i - 1];
}

// The folder is written only on success; an accepted answer without a path counts as none chosen.
bool ZynChooseFolder(CWnd* owner, const CString& title, const CString& initialFolder, CString& folder) {
    ZynDialogRequest r;
    r.kind = u"file-open";
    r.parent = owner;
    r.in[u"pickFolders"] = u"1";
    if (!title.IsEmpty()) r.in[u"title"] = title;
    if (!initialFolder.IsEmpty()) r.in[u"initialDir"] = initialFolder;
    if (ZynUi::runDialog(r) != IDOK) return false;
    auto it = r.out.find(u"path");
    if (it == r.out.end() || it->second.IsEmpty()) return false;
    folder = it->second;
    return true;
}

// The size counts the terminating null: "a/note.txt" needs 9, so a buffer of 8, or a null one,
// returns 9 and nothing is written. The extension stays in the name.
short GetFileTitle(LPCTSTR file, LPTSTR title, WORD size) {
    if (!file || !*file) return -1;
    CString path(file);
    CString name = path.Mid(lastSeparator(path) + 1);
    if (name.IsEmpty()) return -1;
    if (!title || size < name.GetLength() + 1) return static_cast<short>(name.GetLength() + 1);
    std::copy_n(name.GetString(), name.GetLength(), title);
    title[name.GetLength()] = 0;
    return 0;
}
