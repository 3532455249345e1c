// CExternAccValidator: the stamp text file, the stamp's addresses relative to a page, and
// the host's queries about the stamp.
#include "checking/ExternAccValidator.h"

#include "platform/common/CodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/files/FileStatus.h"
#include "platform/files/MappedFile.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/UiHandler.h"

#include <algorithm>

namespace {

// Only the start of the stamp text file is read: three short comment lines.
constexpr unsigned long kStampTextLimit = 2048;

const char16_t* const kOtherDriveMessage = u"保証画像とHTMLファイルが同じドライブにありません。";
const char16_t* const kOutsideSiteMessage = u"サイトが開かれています。保証画像はサイト内に設定してください。";

// The next line of text from `pos` (its CR dropped); false when no line feed ends it and
// one is needed. Without a line feed the line is the rest of the text.
bool nextLine(const std::u16string& text, std::size_t& pos, bool needLineFeed, std::u16string& line) {
    if (pos > text.size()) return false;
    std::size_t end = text.find(u'\n', pos);
    if (end == std::u16string::npos) {
        if (needLineFeed) return false;
        line = text.substr(pos);
        pos = text.size() + 1;
    } else {
        line = text.substr(pos, end - pos);
        pos = end + 1;
    }
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    return true;
}

// The text of a comment line "<!--" text "-->". The text goes into every stamped page as a
// comment, so one that would end the comment early and let markup through is refused.
bool commentOfLine(const std::u16string& line, std::u16string& text) {
    static const std::u16string open = u"<!--", close = u"-->";
    if (line.size() < open.size() + close.size() || line.compare(0, open.size(), open) != 0 ||
        line.compare(line.size() - close.size(), close.size(), close) != 0)
        return false;
    text = line.substr(open.size(), line.size() - open.size() - close.size());
    if (text.find(u"-->") != std::u16string::npos || text.find(u"--!>") != std::u16string::npos)
        return false;
    if (!text.empty() && text.back() == u'-') return false;
    if (text.rfind(u">", 0) == 0 || text.rfind(u"->", 0) == 0) return false;
    return true;
}

// The root of a URL: its scheme and host, and for a file URL whose path starts with a
// drive letter that drive ("C:"); other local paths share the root "/".
std::u16string rootOf(const CString& url) {
    std::u16string text = CString(url).MakeLower().str();
    std::size_t colon = text.find(u':');
    if (colon == std::u16string::npos) return std::u16string();
    std::u16string scheme = text.substr(0, colon);
    std::size_t pos = colon + 1;
    std::u16string host;
    if (text.compare(pos, 2, u"//") == 0) {
        std::size_t slash = text.find(u'/', pos + 2);
        host = text.substr(pos + 2, slash == std::u16string::npos ? std::u16string::npos : slash - pos - 2);
        pos = slash == std::u16string::npos ? text.size() : slash;
    }
    std::u16string path = text.substr(pos);
    std::u16string drive = u"/";
    if (path.size() >= 3 && path[0] == u'/' && path[1] >= u'a' && path[1] <= u'z' &&
        (path[2] == u':' || path[2] == u'|'))
        drive = std::u16string(1, path[1]) + u":";
    return scheme + u"|" + host + u"|" + drive;
}

// The folder of a path, up to and with its last separator; empty without one.
CString folderOf(CString path) {
    conv_pc_path(path);
    int slash = path.ReverseFind(u'/');
    return slash < 0 ? CString() : path.Left(slash + 1);
}

}  // namespace

bool CExternAccValidator::parseStampTexts(const std::u16string& text, bool withStampLine,
                                          std::u16string& validator, std::u16string& detail,
                                          std::u16string& stamp) {
    std::size_t pos = 0;
    std::u16string line;
    if (!nextLine(text, pos, true, line) || !commentOfLine(line, validator)) return false;
    if (!nextLine(text, pos, withStampLine, line) || !commentOfLine(line, detail)) return false;
    stamp.clear();
    if (!withStampLine) return true;
    return nextLine(text, pos, false, line) && commentOfLine(line, stamp);
}

bool CExternAccValidator::loadStampTexts() {
    MappedFile file;
    if (file.open(m_strStampTextPath.GetString()) != 0) return false;
    unsigned long length = std::min(file.getSize(), kStampTextLimit);
    // The validator writes the file in the system's code page.
    CodeConv conv;
    const char16_t* decoded = length ? conv.Import(file.getData(), length, CodeConv::CHARSET_SHIFT_JIS, false) : u"";
    if (!decoded) return false;
    std::u16string text(decoded, length ? conv.GetLength() : 0);
    // The text ends at a zero byte, as a C string would.
    text = text.substr(0, text.find(u'\0'));

    std::u16string validator, detail, stamp;
    if (!parseStampTexts(text, m_nStampUse != STAMP_NONE, validator, detail, stamp)) return false;
    m_strValidatorComment = validator;
    m_strDetailComment = detail;
    if (m_nStampUse != STAMP_NONE) {
        m_strStampComment = stamp;
        m_strStampAlt = stamp.size() >= 2 ? stamp.substr(1, stamp.size() - 2) : std::u16string();
    }
    m_bStampTexts = true;
    return true;
}

bool CExternAccValidator::makeRelativeUrl(const CString& folderUrl, const CString& fileUrl, CString& out) {
    out.Empty();
    if (folderUrl.IsEmpty() || fileUrl.IsEmpty() || rootOf(folderUrl) != rootOf(fileUrl)) {
        AfxMessageBox(kOtherDriveMessage, 0, 0);
        return false;
    }
    std::u16string a = folderUrl.str(), b = fileUrl.str();
    std::u16string lowerA = CString(folderUrl).MakeLower().str(), lowerB = CString(fileUrl).MakeLower().str();
    std::size_t shorter = std::min(a.size(), b.size());
    std::size_t k = 0;
    while (k < shorter && lowerA[k] == lowerB[k]) ++k;
    if (k == shorter) k = shorter - 1;
    std::size_t slash = a.rfind(u'/', k);
    if (slash != std::u16string::npos) k = slash;
    std::u16string restA = a.substr(std::min(k + 1, a.size())), restB = b.substr(std::min(k + 1, b.size()));
    std::u16string result;
    for (char16_t c : restA)
        if (c == u'/') result += u"../";
    out = CString(result + restB);
    return true;
}

bool CExternAccValidator::setLocalFilePath(CString pagePath) {
    if (!ensureSettings()) return false;
    m_strPageFolder.Empty();
    m_strDummyRelUrl.Empty();
    if (m_nStampUse == STAMP_NONE) return true;
    if (pagePath.IsEmpty()) return false;
    m_strPageFolder = folderOf(pagePath);
    if (m_strPageFolder.IsEmpty()) return false;
    m_strPageFolderUrl = urlOfPath(m_strPageFolder);
    if (!m_strPageFolderUrl.IsEmpty() && m_strPageFolderUrl.Right(1) != u"/") m_strPageFolderUrl += u"/";
    if (!makeRelativeUrl(m_strPageFolderUrl, m_strStampUrl, m_strStampRelUrl)) return false;
    int slash = m_strStampRelUrl.ReverseFind(u'/');
    // A page in the stamp's own folder has no relative folder to put the placeholder in.
    if (slash < 0) return false;
    m_strStampRelFolder = m_strStampRelUrl.Left(slash + 1);
    m_strDummyRelUrl = m_strStampRelFolder + m_strDummyName;
    return true;
}

bool CExternAccValidator::resetExternAccValidator(Document* page, CString pagePath) {
    if (!page) return false;
    m_bLoaded = false;
    if (!initExternAccValidator(page)) return false;
    return pagePath.IsEmpty() || setLocalFilePath(pagePath);
}

bool CExternAccValidator::getPositionImageURL(CString& url) {
    url.Empty();
    if (!ensureSettings() || !m_bDummyBesideStamp) return false;
    url = m_strDummyUrl.IsEmpty() ? m_strMaterialDummyUrl : m_strDummyUrl;
    return true;
}

bool CExternAccValidator::notUseValidateStampInAllDocuments() {
    return ensureSettings() && m_nStampUse == STAMP_NONE;
}

bool CExternAccValidator::isValidateStampInSiteRoot() {
    if (!ensureSettings()) return false;
    if (m_nStampUse == STAMP_NONE || !ZynSiteMgr::isSiteOpened()) return true;
    CString root;
    ZynSiteMgr::SITE_INFO info;
    if (ZynSiteMgr::getCurrentSiteInfo(info)) root = info.strArray[ZynSiteMgr::SITE_INFO::LOCAL_FOLDER];
    if (root.IsEmpty()) {
        CZynAppEngineer* app = CZynAppEngineer::getInstance();
        CZynCoreAdapterIF* adapter = app ? app->getCurrentAdapterIF(false) : nullptr;
        if (adapter) root = folderOf(adapter->getPathName());
    }
    if (root.IsEmpty()) root = ZynSiteMgr::getInitDir(0, false);
    conv_pc_path(root);
    // The folder with its separator: a sibling folder sharing the site folder's name
    // ("/site2" beside "/site") is outside.
    if (!root.IsEmpty()) addLastYenMark(root);
    CString stamp = m_strStampPath;
    conv_pc_path(stamp);
    if (stamp.Left(root.GetLength()).CompareNoCase(root) != 0) {
        AfxMessageBox(kOutsideSiteMessage, 0, 0);
        return false;
    }
    return true;
}
