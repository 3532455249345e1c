// Protecting links with a password and re-enciphering them after their page moved.
#include "page_features/ZynAPassword.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/NodeList.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/files/FileOps.h"
#include "platform/scriptdata/CZynScrCodeDataEx.h"
#include "platform/scriptdata/ZynBPassword.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"

#include <vector>

namespace {

CString srcOf(const Element* script) { return CString(script->getAttribute(u"SRC")); }

// The side-file pair that enciphered the handler: its key deciphers the handler's text to
// the pair's target (as given when the handler is marked, else relative to the old folder).
// keyRecord gets the pair's key record, derived from the clear password of an older side
// file when that is what the pair holds.
int matchingRecord(const std::vector<CZynBPassword::SideRecord>& records, const CString& enciphered, bool marked,
                   const CString& oldFolder, CString& keyRecord) {
    for (size_t i = 0; i < records.size(); ++i) {
        const CString& stored = records[i].first;
        const CString candidate = marked ? stored : relative_path(oldFolder, stored);
        CString plain;
        if (!CZynBPassword::DecryptURL(enciphered, records[i].second, plain) ||
            CZynBPassword::CompareStringW(plain, candidate) != 0)
            continue;
        keyRecord = CZynBPassword::IsKeyRecord(records[i].second)
                        ? records[i].second
                        : CZynBPassword::KeyRecordFor(enciphered, records[i].second);
        if (!keyRecord.IsEmpty()) return int(i);
    }
    return -1;
}

}  // namespace

bool CZynAPassword::SetOrReplacePassword(Document* page, Element* link, const CString& href, const CString& target,
                                         const CString& password, const CString& pagePath) {
    if (!page || !link) return false;
    const CString installed = CVykCommon::getProductFolder(kScriptFolder) + CZynBPassword::kCheckScript;

    // The page's checking scripts: those the recycle database knows no side file for go.
    std::vector<Element*> unknown;
    CString current;
    std::vector<Element*> scripts;
    for (Node* node : page->getElementsByTagName(u"SCRIPT"))
        if (auto* script = dynamic_cast<Element*>(node)) scripts.push_back(script);
    for (Element* script : scripts) {
        const CString src = srcOf(script);
        if (src.Find(CZynBPassword::kCheckScript) < 0) continue;
        const CString address = CZynBPassword::ScriptAddress(src, pagePath);
        bool known = false;
        CZynBPassword::SideFileFor(address, known);
        if (known) {
            current = address;
        } else {
            unknown.push_back(script);
            current.Empty();  // only the last such SCRIPT counts
        }
    }

    CString keyRecord;
    const CString enciphered = CZynBPassword::EncryptURL(target, password, &keyRecord);
    if (enciphered.IsEmpty() || keyRecord.IsEmpty()) return false;

    // A fresh copy of the installation's script in the temporary folder, every time, so the
    // copy a page references is the installed one.
    CString tempDir;
    if (const CParamEngineer* params = CParamEngineer::getInstance()) tempDir = params->getTempDirectory();
    CString copy;
    if (!tempDir.IsEmpty()) {
        addLastYenMark(tempDir);
        copy = tempDir + getBaseName(installed);
        if (!ZynCopyFile(installed, copy, 0, 0)) copy.Empty();
    }
    const bool addScript = current.IsEmpty();
    if (addScript) {
        // The page would reference a file that is not there.
        if (copy.IsEmpty()) return false;
        current = ZOZUtil::PCPathtoURL(copy);
        if (current.IsEmpty()) return false;
    }

    // The pair is stored before the page changes: a link whose pair is lost could never be
    // fixed after a move.
    if (!CZynBPassword::AppendSideRecord(current, target, keyRecord)) return false;

    for (Element* script : unknown) page->deleteNodes(script);
    if (addScript && !CZynScrCodeDataEx(page).zynScdAddExtScrData(nullptr, current, kScriptCharset)) return false;
    DomUtBaseCore::setOrRemoveAttr(link, u"HREF", href.str());
    DomUtBaseCore::setOrRemoveAttr(link, u"ONCLICK", CZynBPassword::MakeHandler(enciphered, true).str());
    return true;
}

int CZynAPassword::FixProtectedPassword(Document* page, const CString& newPath, const CString& oldPath) {
    Element* script = CZynBPassword::FindCheckScript(page);
    if (!script) return 0;
    const CString src = srcOf(script);
    if (!is_full_url(src) && oldPath.IsEmpty()) return 0;

    CString oldFolder = getBasePath(oldPath);
    CString newFolder = getBasePath(newPath);
    const CString address = is_full_url(src) ? src : make_fullurl(src, oldFolder);
    bool known = false;
    const CString sideFile = CZynBPassword::SideFileFor(address, known);
    std::vector<CZynBPassword::SideRecord> records;
    if (!known || !CZynBPassword::ReadSideFile(sideFile, records)) return 0;
    const std::vector<CZynBPassword::SideRecord> original = records;
    oldFolder = strip_file_colon(oldFolder);
    newFolder = strip_file_colon(newFolder);

    ZynElementArray handlers;
    DomUtBase(page).getElementByAttributrName(handlers, u"ONCLICK", nullptr);
    int fixed = 0;
    for (int i = 0; i < handlers.GetSize(); ++i) {
        Element* element = handlers[i];
        CString handler(element->getAttribute(u"ONCLICK"));
        CString first, enciphered;
        if (handler.IsEmpty() || !CZynBPassword::GetTargetAndPasswordFromHtml(handler, first, enciphered)) continue;
        const bool marked = handler[0] == u';';
        CString keyRecord;
        const int match = matchingRecord(records, enciphered, marked, oldFolder, keyRecord);
        if (match < 0) continue;
        // An older side file's clear password is replaced by the key that serves it here.
        records[size_t(match)].second = keyRecord;
        const CString revised =
            CZynBPassword::EncryptURLWithKey(relative_path(newFolder, records[size_t(match)].first), keyRecord);
        if (revised.IsEmpty()) continue;
        element->setAttribute(u"ONCLICK", CZynBPassword::MakeHandler(revised, false).str());
        ++fixed;
    }

    // Only the pairs this page's links used get their key. The others belong to links of
    // other pages, enciphered under their own salt: they stay as they are until the page
    // that uses them is fixed, or that page's links could never be fixed.
    if (records != original) CZynBPassword::WriteSideFile(sideFile, records);
    return fixed;
}
