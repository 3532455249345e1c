// Finding and starting the companion programs.
#include "controls/ExternalProduct.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Registry.h"
#include "platform/common/ShellSv.h"
#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"

#include <vector>

namespace {

// The machine keys searched, in order.
const std::vector<CString>& photoInstallKeys() {
    // The order decides which copy wins: the search stops at the first key whose program file
    // exists, so 3.0 is preferred to 2.0 and 2.0 to 1.0.
    static const std::vector<CString> keys{u"SOFTWARE\\Zorvik\\Kovra\\3.0", u"SOFTWARE\\Zorvik\\Kovra\\2.0",
                                           u"SOFTWARE\\Zorvik\\Kovra\\1.0"};
    return keys;
}

const std::vector<CString>& photoUninstallKeys() {
    // These entries hold an uninstall command instead of an install folder, so they go through
    // _getProgPath and not _getProgramFileNameEx.
    static const std::vector<CString> keys{
        u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zorvik Kovra 2.0",
        u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pixwell 1.0"};
    return keys;
}

const std::vector<CString>& photoToolInstallKeys() {
    static const std::vector<CString> keys{u"SOFTWARE\\Zorvik\\KovraT\\3.0", u"SOFTWARE\\Zorvik\\KovraT\\2.0",
                                           u"SOFTWARE\\Zorvik\\KovraT\\1.0"};
    return keys;
}

const std::vector<CString>& mediaInstallKeys() {
    static const std::vector<CString> keys{u"SOFTWARE\\Zorvik\\Zorvik Lumivox\\3.5"};
    return keys;
}

const std::vector<CString>& languageSuffixes() {
    // Each suffix is put straight after the file name to form the App Paths subkey, as in
    // "lumivox.exeJapanese".
    static const std::vector<CString> suffixes{u"Japanese", u"English"};
    return suffixes;
}

// The closing backslash is needed because the subkey name is appended directly.
const CString kAppPaths = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// A string value of a machine key, read only; empty when the key or value is missing.
CString machineValue(const CString& key, const CString& name) {
    CHKLMRegistryBase reg(key, 0);
    return reg.GetData(name);
}

constexpr int kNewestOfficeVersion = 20;
constexpr int kOldestOfficeVersion = 8;

}  // namespace

// The file is tested at each call, so the answer can turn false after the program is removed
// although the stored path stays.
bool CZynExternalProduct::isInstalledProduct() const {
    return !programPath_.IsEmpty() && is_file(programPath_.GetString());
}

// Reads programFileName_, so a search must set that field before it calls any method that joins a
// folder.
CString CZynExternalProduct::joinProgram(const CString& folder) const {
    return concat_path(folder.GetString(), programFileName_.GetString());
}

// The name comes from programFileName_ through joinProgram; the exeName argument has no effect
// here.
CString CZynExternalProduct::_getProgramFileNameEx(const CString& key, const CString& /*exeName*/) {
    const CString dir = machineValue(key, u"Install Directory");
    if (dir.IsEmpty()) return CString();
    CString path = joinProgram(dir);
    return is_file(path.GetString()) ? path : CString();
}

CString CZynExternalProduct::_getProgramFileNameByAppPaths(const CString& exeName) {
    const CString dir = machineValue(kAppPaths + exeName, u"Path");
    if (dir.IsEmpty()) return CString();
    return concat_path(dir.GetString(), exeName.GetString());
}

// Recognises two shapes of uninstall command and takes the install folder from each. The result is
// not tested for existence, so the caller has to do that.
CString CZynExternalProduct::_getProgPath(LPCTSTR uninstallKey) {
    if (!uninstallKey || !*uninstallKey) return CString();
    const CString key = uninstallKey;
    const CString s = machineValue(key, u"UninstallString");
    if (s.IsEmpty()) return CString();

    const int flag = s.Find(u" -f");
    if (flag >= 0 && flag + 3 < s.GetLength()) {
        CString after = s.Mid(flag + 3);
        if (!after.IsEmpty() && after[0] == u'"') after = after.Mid(1);
        return joinProgram(getBasePath(after.GetString()));
    }
    const int uninst = s.Find(u"myuninst.exe");
    if (uninst > 0) {
        CString before = s.Left(uninst);
        if (!before.IsEmpty() && before[0] == u'"') before = before.Mid(1);
        return joinProgram(before);
    }
    return CString();
}

bool CZynExternalProduct::doLaunchProduct(const CString& document, bool flag, CWnd* parent) {
    if (programPath_.IsEmpty()) return false;
    std::vector<CString> arguments;
    if (document.IsEmpty())
        flag = false;
    else
        arguments.push_back(document);
    // The shell fallback gets neither flag nor parent; they matter only when the application
    // object exists.
    if (CZynAppEngineer* app = CZynAppEngineer::getInstance())
        return app->launch(programPath_, arguments, flag, parent) != 0;
    return CVykShellSv::exec(programPath_, arguments) != 0;
}

// A virtual call in a constructor reaches this class's own search, so an override in a class
// derived from it would not run here.
CZynLumivox::CZynLumivox() { _findProgramFileName(u"lumivox.exe"); }

// Tries the product folder, then the App Paths entries with a language suffix, then the install
// keys; the first existing file wins.
CString CZynLumivox::_findProgramFileName(const CString& exeName) {
    programFileName_ = exeName;
    // Plain concatenation: the folder has to arrive with its trailing separator.
    programPath_ = CVykCommon::getProductFolder(17, 0) + exeName;
    if (is_file(programPath_.GetString())) return programPath_;

    for (const CString& suffix : languageSuffixes()) {
        const CString dir = machineValue(kAppPaths + exeName + suffix, u"Path");
        // The candidate is stored before the test because isInstalledProduct looks at
        // programPath_.
        programPath_ = dir.IsEmpty() ? CString() : concat_path(dir.GetString(), exeName.GetString());
        if (!programPath_.IsEmpty() && isInstalledProduct()) return programPath_;
    }
    // Drops a last candidate whose file was missing.
    programPath_.Empty();
    for (const CString& key : mediaInstallKeys()) {
        programPath_ = _getProgramFileNameEx(key, exeName);
        if (!programPath_.IsEmpty()) break;
    }
    return programPath_;
}

CZynClarivue::CZynClarivue() { _findProgramFileName(u"clv.exe"); }

// Install keys come first, then uninstall entries, then the second family of install keys. When
// all fail, programPath_ is left empty by the last lookup.
CString CZynClarivue::_findProgramFileName(const CString& exeName) {
    programFileName_ = exeName;
    programPath_.Empty();
    for (const CString& key : photoInstallKeys()) {
        programPath_ = _getProgramFileNameEx(key, exeName);
        if (!programPath_.IsEmpty()) return programPath_;
    }
    for (const CString& key : photoUninstallKeys()) {
        // Kept in a local until its file is confirmed, since _getProgPath only derives a path.
        const CString candidate = _getProgPath(key.GetString());
        if (!candidate.IsEmpty() && is_file(candidate.GetString())) {
            programPath_ = candidate;
            return programPath_;
        }
    }
    for (const CString& key : photoToolInstallKeys()) {
        programPath_ = _getProgramFileNameEx(key, exeName);
        if (!programPath_.IsEmpty()) break;
    }
    return programPath_;
}

// productIndex_ is set before the body runs, which the search relies on through programNameAt. The
// empty name passed is ignored.
CZynTalvFamily::CZynTalvFamily(int productIndex) : productIndex_(productIndex) {
    _findProgramFileName(CString());
}

// Only index 0 depends on the version: 8 gives "dovrin.exe" and 16 gives "dovrin16". An index
// outside 0 to 2 gives an empty name, which ends the search.
CString CZynTalvFamily::programNameAt(int version) const {
    switch (productIndex_) {
    case 0: {
        if (version == kOldestOfficeVersion) return u"dovrin.exe";
        CString name;
        name.Format(u"dovrin%d", version);
        return name;
    }
    case 1: return u"selvana.exe";
    case 2: return u"korimo.exe";
    default: return CString();
    }
}

// Goes from 20 down to 8 and stops at the first App Paths entry with a folder. The file itself is
// not tested, so a path can be stored while isInstalledProduct answers false.
CString CZynTalvFamily::_findProgramFileName(const CString& /*exeName*/) {
    programPath_.Empty();
    for (int version = kNewestOfficeVersion; version >= kOldestOfficeVersion; --version) {
        const CString name = programNameAt(version);
        if (name.IsEmpty()) break;
        programFileName_ = name;
        programPath_ = _getProgramFileNameByAppPaths(name);
        if (!programPath_.IsEmpty()) break;
    }
    return programPath_;
}
