// The contents-folder plug-in's Videdaru import: a snippet file chosen by the user is checked
// with the script library's reader and copied, never over another file, into the user
// Videdaru folder under the name its description gives.
#include "browsers/ZynContentsFolder.h"

#include "platform/files/FileStatus.h"
#include "platform/common/PathFunctions.h"
#include "platform/files/FileOps.h"
#include "platform/files/ZynTempFile.h"
#include "platform/scriptdata/CZynScrLibDbData.h"
#include "platform/toolkit/ToolkitUi.h"
#include "platform/windows/FileDialog.h"
#include "platform/windows/Resources.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char16_t* kNotVidedaruMessage = u"ベルモーラ Videdaru ファイルではありません。";
constexpr const char16_t* kFilterHead = u"ベルモーラ Videdaru ファイル (*.dat)|*.dat|";
constexpr const char16_t* kFallbackName = u"snippets";

bool isReserved(char16_t c) {
    return c < 0x20 || c == 0x7F || std::u16string_view(u"/\\:*?\"<>|").find(c) != std::u16string_view::npos;
}

// The copy lies directly in the folder (links and ".." resolved on both sides).
bool liesDirectlyIn(const CString& path, const CString& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(fs::path(zynNativePath(path.GetString())), ec);
    if (ec) return false;
    std::string dirText = zynNativePath(folder.GetString());
    while (dirText.size() > 1 && dirText.back() == '/') dirText.pop_back();
    const fs::path dir = fs::weakly_canonical(fs::path(dirText), ec);
    if (ec) return false;
    return file.parent_path() == dir;
}

void reportCopyFailure(const CString& target, const CString& reason) {
    CString message = u"Videdaru ファイルを ";
    message += target;
    message += u" にコピーできませんでした。";
    message += reason;
    zyn::afxMessageBox(message, MB_OK | MB_ICONERROR, -1);
}

}  // namespace

// The description comes from inside the imported file, so nothing of it may steer the copy
// out of the user folder or make a name the file system refuses.
CString CZynContentsFolder::importName(const CString& text) {
    std::u16string name;
    for (char16_t c : text.str()) name += isReserved(c) ? u'_' : c;
    for (std::size_t at; (at = name.find(u"..")) != std::u16string::npos;) name.erase(at, 1);
    auto trimmed = [](char16_t c) { return c == u' ' || c == u'.' || c == u'\t'; };
    // A leading dot would hide the copy from the folder listings.
    while (!name.empty() && trimmed(name.front())) name.erase(0, 1);
    if (name.size() > std::size_t(kMaxImportNameLength)) {
        std::size_t cut = std::size_t(kMaxImportNameLength);
        // Never split a surrogate pair.
        if (name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF) --cut;
        name.resize(cut);
    }
    while (!name.empty() && trimmed(name.back())) name.pop_back();
    return CString(name.c_str());
}

bool CZynContentsFolder::importVidedaru() {
    const CString filter = CString(kFilterHead) + ZynResources::getString(kImportFilterString);
    const CString initialDir = systemSnippetsFolder();
    CFileDialog chooser(TRUE, u"dat", u"", OFN_ENABLESIZING | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                        filter, nullptr);
    chooser.m_ofn.lpstrInitialDir = initialDir;
    if (chooser.DoModal() != IDOK) return false;
    const CString chosen = chooser.GetPathName();

    CZynScrLibDbData snippets;
    snippets.zynSldReadSnipetsDbData(chosen, 6);
    if (snippets.zynSldGetDataCount(0) <= 0) {
        zyn::afxMessageBox(CString(kNotVidedaruMessage), MB_OK | MB_ICONERROR, -1);
        return false;
    }
    CString name = importName(snippets.getDescription());
    if (name.IsEmpty()) name = importName(getBaseFname(chosen));
    if (name.IsEmpty()) name = kFallbackName;
    name += u".dat";

    const CString folder = userSnippetsFolder();
    if (folder.IsEmpty() || !createFolderPath(folder)) {
        reportCopyFailure(folder, u"フォルダを作成できません。");
        return false;
    }
    if (cmp_file(folder + name, chosen)) return true;
    const CString target = ZynTempFile::makeUniquePath3(name, folder, false, 0, CString());
    if (target.IsEmpty()) {
        reportCopyFailure(folder + name, u"空いているファイル名が見つかりません。");
        return false;
    }
    if (!liesDirectlyIn(target, folder)) {
        reportCopyFailure(target, u"保存先がフォルダの外になります。");
        return false;
    }
    errno = 0;
    if (!ZynCopyFile(chosen, target, TRUE, 0)) {
        const int error = errno;
        CString reason = u"ファイルを書き込めません。";
        if (error) reason += CString::fromUtf8(std::strerror(error));
        reportCopyFailure(target, reason);
        return false;
    }
    return true;
}
