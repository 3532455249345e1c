// CExternAccValidator: reading the validator's settings and binding to a page.
#include "checking/ExternAccValidator.h"

#include "checking/ProfileString.h"
#include "editing/DomUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Registry.h"
#include "platform/files/FileStatus.h"
#include "platform/site/ZOZUtil.h"
#include "platform/windows/UiHandler.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// The settings file's values are read into buffers of this many characters.
constexpr int kProfileBuffer = 520;
// A settings name longer than this is cut before it names its section.
constexpr int kMaxSettingsName = 255;

// These names must match the settings file's text exactly: the start section names the active
// settings section, and the entries below it are looked up there.
const char16_t* const kStartSection = u"起動情報";
const char16_t* const kSettingsEntry = u"設定情報";
const char16_t* const kSettingsSectionPrefix = u"設定情報_";
const char16_t* const kStampUseEntry = u"保証画像使用有無";
const char16_t* const kStampFileEntry = u"ファイル名";
const char16_t* const kPositionEntry = u"表示位置";
const char16_t* const kAlignEntry = u"配置";
const char16_t* const kNoStampFileMessage = u"保証画像ファイル名が設定されていません。";
const char16_t* const kDefaultStampName = u"stamp.gif";
const char16_t* const kDummyPrefix = u"dummy_";

// A file can be opened for reading (and is closed again at once).
bool canOpenForReading(const CString& path) {
    // The regular-file test comes before the open, because opening a named pipe for reading could
    // block until a writer appears.
    std::string native = zynNativePath(path.GetString());
    if (native.empty() || !zynIsRegularFile(path.GetString())) return false;
    // O_CLOEXEC keeps the descriptor out of any program started from another thread before it is
    // closed.
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The default is an empty string, so callers treat a missing entry like an empty one.
CString profile(const CString& section, const CString& key, const CString& iniPath) {
    return zynGetPrivateProfileString(section, key, CString(), iniPath, kProfileBuffer);
}

}  // namespace

CString CExternAccValidator::urlOfPath(const CString& path) {
    return path.IsEmpty() ? CString() : ZOZUtil::PCPathtoURL(ZynGetLongPathName(path));
}

// A failed read here is not final: m_bLoaded stays false, and the next call that needs the
// settings tries again.
CExternAccValidator::CExternAccValidator() { ensureSettings(); }

CExternAccValidator::~CExternAccValidator() { delete m_pDomUtil; }

bool CExternAccValidator::initExternAccValidator(Document* page) {
    if (!page) return false;
    m_pDocument = page;
    delete m_pDomUtil;
    // Cleared before the allocation, so that if it throws, the destructor does not delete the old
    // toolbox a second time.
    m_pDomUtil = nullptr;
    m_pDomUtil = new DomUtil(page, nullptr);
    // The page and toolbox are already bound at this point, and stay bound when the settings
    // cannot be read.
    if (!ensureSettings()) return false;
    m_bInitialised = true;
    return true;
}

bool CExternAccValidator::ensureSettings() { return m_bLoaded || loadSettings(); }

bool CExternAccValidator::loadSettings() {
    // The order matters: the registry step yields the path of the settings file, and the material
    // step uses the stamp names taken from that file. The first failure stops the chain.
    if (!loadRegistrySettings() || !loadIniSettings() || !loadMaterialSettings()) return false;
    m_bLoaded = true;
    return true;
}

bool CExternAccValidator::loadRegistrySettings() {
    CHKLMRegistryBase settings(kSettingsKey);
    m_strLinkUrl = settings.GetValueString(u"link_url", CString());
    if (m_strLinkUrl.IsEmpty()) return false;
    CString folder = settings.GetValueString(u"configuration", CString());
    if (folder.IsEmpty()) return false;
    conv_pc_path(folder);
    m_strIniPath = concat_path(folder, kIniName);
    m_strStampTextPath = concat_path(folder, kStampTextName);
    return true;
}

bool CExternAccValidator::loadIniSettings() {
    CString name = profile(kStartSection, kSettingsEntry, m_strIniPath);
    // A name of "A" selects the section "設定情報_A"; an empty name selects "設定情報_".
    CString section = CString(kSettingsSectionPrefix) + name.Left(kMaxSettingsName);

    CString use = profile(section, kStampUseEntry, m_strIniPath);
    // Case is ignored, and a missing or unknown value counts as no stamp.
    if (use.CompareNoCase(u"true") == 0) m_nStampUse = STAMP_USED;
    else if (use.CompareNoCase(u"condition") == 0) m_nStampUse = STAMP_ON_CONDITION;
    else m_nStampUse = STAMP_NONE;

    // Names from an earlier load are cleared, since the same object can be loaded again with other
    // settings.
    if (m_nStampUse == STAMP_NONE) {
        m_strStampFolder.Empty();
        m_strStampPath.Empty();
        m_strStampUrl.Empty();
        m_strStampName.Empty();
        m_strDummyName.Empty();
        m_strDummyPath.Empty();
        m_strDummyUrl.Empty();
        m_bCustomStampName = false;
    } else {
        m_strStampPath = profile(section, kStampFileEntry, m_strIniPath);
        if (m_strStampPath.IsEmpty()) {
            AfxMessageBox(kNoStampFileMessage, 0, 0);
            return false;
        }
        conv_pc_path(m_strStampPath);
        m_strStampUrl = urlOfPath(m_strStampPath);
        // For "/img/mark.gif" the last slash is at 4: the folder is "/img/", the name "mark.gif",
        // the placeholder "/img/dummy_mark.gif", and the name counts as custom. A bare file name
        // has no folder and fails the load.
        int slash = m_strStampPath.ReverseFind(u'/');
        if (slash < 0) return false;
        m_strStampFolder = m_strStampPath.Left(slash + 1);
        m_strStampName = m_strStampPath.Mid(slash + 1);
        m_bCustomStampName = m_strStampName.CompareNoCase(kDefaultStampName) != 0;
        m_strDummyName = CString(kDummyPrefix) + m_strStampName;
        m_strDummyPath = m_strStampFolder + m_strDummyName;
        m_strDummyUrl = urlOfPath(m_strDummyPath);
        // Tested once per load; getPositionImageURL relies on this stored answer.
        m_bDummyBesideStamp = canOpenForReading(m_strDummyPath);
    }

    CString position = profile(section, kPositionEntry, m_strIniPath);
    if (position.CompareNoCase(u"TOP") == 0) m_nPosition = POSITION_TOP;
    else if (position.CompareNoCase(u"REFERRED") == 0) m_nPosition = POSITION_REFERRED;
    else m_nPosition = POSITION_BOTTOM;

    CString align = profile(section, kAlignEntry, m_strIniPath);
    // The text keeps the file's own spelling, such as "left", while m_nAlign holds the matched
    // value.
    m_strAlign = align.str();
    if (align.CompareNoCase(u"LEFT") == 0) m_nAlign = ALIGN_LEFT;
    else if (align.CompareNoCase(u"CENTER") == 0) m_nAlign = ALIGN_CENTER;
    else if (align.CompareNoCase(u"RIGHT") == 0) m_nAlign = ALIGN_RIGHT;
    else {
        // An unknown alignment also clears the text, so that both members say there is none.
        m_nAlign = ALIGN_NONE;
        m_strAlign.clear();
    }
    return true;
}

bool CExternAccValidator::loadMaterialSettings() {
    CHKLMRegistryBase material(kMaterialKey);
    CString top = material.GetValueString(u"Top", CString());
    if (top.IsEmpty()) return false;
    conv_pc_path(top);
    m_strMaterialFolder = top;
    // The closing separator is needed because the placeholder's name is appended directly below.
    addLastYenMark(m_strMaterialFolder);
    m_strMaterialUrl = urlOfPath(m_strMaterialFolder);
    // A stamp called "STAMP.GIF" is not custom, so the material folder's "dummy_stamp.gif" is
    // used; "mark.gif" gives "dummy_mark.gif". Without a stamp the flag is false, which also gives
    // the standard name.
    m_strMaterialDummyPath =
        m_strMaterialFolder + (m_bCustomStampName ? m_strDummyName : CString(u"dummy_stamp.gif"));
    m_strMaterialDummyUrl = urlOfPath(m_strMaterialDummyPath);
    return true;
}
