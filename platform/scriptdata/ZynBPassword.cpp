// Password-protected links: the handler in the page, the checking script's reference, the
// side files of key records and the re-enciphering of one link for a new place.
#include "platform/scriptdata/ZynBPassword.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/StringUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeList.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/WholeFileRead.h"
#include "platform/scriptdata/CZynRecycledDB.h"

#include <string>
#include <vector>

namespace {

// Side files are a few lines per link; anything near this is no side file.
constexpr std::size_t kSideFileLimit = 16u << 20;

CString attr(const Element* element, const char16_t* name) {
    return element ? CString(element->getAttribute(name)) : CString();
}

// The protected link's enciphered target and mark; false for any other element.
bool handlerOf(const Element* element, CString& enciphered, bool* marked = nullptr) {
    // Only an A element can be a protected link, so the same handler on another element is turned
    // down before its text is parsed.
    if (!element || element->getElementID() != EID_A) return false;
    CString handler = attr(element, u"ONCLICK");
    CString first;
    if (!CZynBPassword::GetTargetAndPasswordFromHtml(handler, first, enciphered)) return false;
    if (marked) {
        handler.TrimLeft();
        *marked = !handler.IsEmpty() && handler[0] == u';';
    }
    return true;
}

}  // namespace

// A plain substring search for the function name with its "(", so a handler that has other code
// around the call counts as well.
bool CZynBPassword::IsPasswordHandler(const CString& handler) { return handler.Find(kHandlerFunction) >= 0; }

bool CZynBPassword::DeletePasswordJs(Document* document) {
    if (!document) return false;
    for (Node* node : document->getElementsByTagName(u"A")) {
        auto* link = dynamic_cast<Element*>(node);
        if (link && IsPasswordHandler(CString(link->getAttribute(u"ONCLICK").c_str()))) return false;
    }
    // The scripts are gathered first and deleted afterwards, so that no node is removed while the
    // list of SCRIPT elements is being walked.
    std::vector<Element*> scripts;
    for (Node* node : document->getElementsByTagName(u"SCRIPT")) {
        auto* script = dynamic_cast<Element*>(node);
        if (script && CString(script->getAttribute(u"SRC").c_str()).Find(kCheckScript) >= 0) scripts.push_back(script);
    }
    for (Element* script : scripts) document->deleteNodes(script);
    return !scripts.empty();
}

// A relative src needs pagePath to resolve against; GetProtectedPathAndPassword and ReviseLink
// check for that before they call this.
CString CZynBPassword::ScriptAddress(const CString& src, const CString& pagePath) {
    if (src.IsEmpty()) return CString();
    if (is_full_url(src)) return src;
    return make_fullurl(src, getBasePath(pagePath));
}

Element* CZynBPassword::FindCheckScript(Document* document) {
    if (!document) return nullptr;
    for (Node* node : document->getElementsByTagName(u"SCRIPT")) {
        auto* script = dynamic_cast<Element*>(node);
        if (script && attr(script, u"SRC").Find(kCheckScript) >= 0) return script;
    }
    return nullptr;
}

CString CZynBPassword::SideFileFor(const CString& scriptAddress, bool& known) {
    known = false;
    if (scriptAddress.IsEmpty()) return CString();
    CString file;
    int type = ZYNRECYCLEDDB::DT_PASSWORD;
    if (CZynRecycledDB::GetReferenceFileName(scriptAddress, file, type) && type == ZYNRECYCLEDDB::DT_PASSWORD &&
        !file.IsEmpty()) {
        // known is set only here, where the database names a non-empty file of the password kind.
        // Callers use it to tell a registered side file from a mere proposal for a new one.
        known = true;
        return strip_file_colon(file);
    }
    // From here on the path is only a proposal: known stays false and the file need not exist.
    const CString folder = CZynRecycledDB::GetTmpRecycledDBFolder();
    if (folder.IsEmpty()) return CString();
    const CString name = getBaseName(strip_file_colon(scriptAddress));
    if (name.IsEmpty()) return CString();
    return folder + modifyExtention(name, kSideFileExtension);
}

bool CZynBPassword::ReadSideFile(const CString& path, std::vector<SideRecord>& records) {
    records.clear();
    std::string bytes;
    if (path.IsEmpty() || zynReadWholeFile(path, kSideFileLimit, bytes) != ZynReadResult::Ok) return false;
    std::vector<CString> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // The last line may lack its line end; it is then taken up to the end of the bytes.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        CZynStringUtil text(line.data(), int(line.size()));
        lines.emplace_back(text.get_wide_char());
        start = end + 1;
    }
    // Lines pair up by position alone, so an empty line still counts as one half of a pair. An odd
    // last line is dropped: five lines give two records. Writing i + 1 < size keeps the test right
    // for an empty list, where size - 1 would wrap around.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) records.emplace_back(lines[i], lines[i + 1]);
    return true;
}

bool CZynBPassword::WriteSideFile(const CString& path, const std::vector<SideRecord>& records) {
    if (path.IsEmpty()) return false;
    std::string bytes;
    for (const SideRecord& record : records) {
        // A line break inside either value would shift every later pair by a line, so it fails the
        // whole write. All bytes are built before the file is opened, so a refused value leaves
        // the old file alone.
        for (const CString* line : {&record.first, &record.second}) {
            // A target the code page cannot hold would come back garbled and never match.
            if (line->Find(u'\n') >= 0 || line->Find(u'\r') >= 0) return false;
            CZynStringUtil text(line->GetString(), line->GetLength());
            const char* ansi = text.get_ansi();
            if (text.lossCount()) return false;
            bytes.append(ansi, size_t(text.get_ansi_length()));
            bytes += "\r\n";
        }
    }
    CZynAtomicFile file(path);
    // The permissions are narrowed before the first byte is written, so the key records do not sit
    // in a more widely readable file even for a moment.
    if (!file.isOpen() || !file.setPermissions(0600)) return false;
    if (!file.write(bytes.data(), bytes.size())) return false;
    return file.commit(true);
}

bool CZynBPassword::AppendSideRecord(const CString& scriptAddress, const CString& target, const CString& keyRecord) {
    // Only a key record may be appended; a clear password is refused here, before any file is
    // touched.
    if (target.IsEmpty() || !IsKeyRecord(keyRecord)) return false;
    bool known = false;
    const CString path = SideFileFor(scriptAddress, known);
    if (path.IsEmpty()) return false;
    std::vector<SideRecord> records;
    // A missing file also makes ReadSideFile fail; that case goes on with an empty list and so
    // starts a new side file.
    if (!ReadSideFile(path, records) && is_file(path)) return false;  // there, but unreadable: keep it
    records.emplace_back(target, keyRecord);
    if (!WriteSideFile(path, records)) return false;
    // Registered only after the file has been written, so the database is not pointed at a file
    // that could not be made. From then on SideFileFor can report it as known.
    return CZynRecycledDB::AddPassword(scriptAddress, path, true);
}

int CZynBPassword::GetProtectedPathAndPassword(const CString& sourcePath, Element* element, CString& path,
                                               CString& keyRecord) {
    path.Empty();
    keyRecord.Empty();
    CString enciphered;
    bool marked = false;
    if (!handlerOf(element, enciphered, &marked)) return 1;
    Element* script = FindCheckScript(element->getOwnerDocument());
    if (!script) return 2;
    const CString src = attr(script, u"SRC");
    // Without the page's path a relative SRC gives no address to look the side file up by, so this
    // counts as having no usable script.
    if (!is_full_url(src) && sourcePath.IsEmpty()) return 2;
    bool known = false;
    const CString sideFile = SideFileFor(ScriptAddress(src, sourcePath), known);
    std::vector<SideRecord> records;
    // A path that is only proposed is not read, even if a file happens to lie there.
    if (!known || !ReadSideFile(sideFile, records)) return 3;
    for (const SideRecord& record : records) {
        CString target;
        // The right record is found by trying each key on the handler, not by comparing targets:
        // DecryptURL fails for a wrong key. The first key that fits wins, and the path returned
        // comes from the handler's text, not from record.first.
        if (!DecryptURL(enciphered, record.second, target)) continue;
        path = target;
        // A clear password of an older side file never leaves here: its key record does.
        keyRecord = IsKeyRecord(record.second) ? record.second : KeyRecordFor(enciphered, record.second);
        // path was already set above, so it is emptied again; a caller gets both values or
        // neither.
        if (keyRecord.IsEmpty()) {
            path.Empty();
            return 4;
        }
        return 0;
    }
    return 4;
}

bool CZynBPassword::ReviseLink(Element* element, const CString& destPath, const CString& /*protectedPath*/,
                               const CString& newTarget, const CString& keyRecord) {
    CString enciphered;
    if (newTarget.IsEmpty() || !handlerOf(element, enciphered)) return false;
    CString current;
    // current serves only as proof that the key opens the present handler. Without this test, a
    // key record of another link would produce a handler that this link's password no longer
    // opens.
    if (!IsKeyRecord(keyRecord) || !DecryptURL(enciphered, keyRecord, current)) return false;
    const CString revised = EncryptURLWithKey(newTarget, keyRecord);
    if (revised.IsEmpty()) return false;
    // The pair goes first, so that a later fix can follow the link from its new place;
    // without a side file the handler is still right for this place.
    if (Element* script = FindCheckScript(element->getOwnerDocument())) {
        const CString src = attr(script, u"SRC");
        // With a relative SRC and no destPath there is no script address, so the side file is
        // skipped and only the handler is rewritten.
        if (is_full_url(src) || !destPath.IsEmpty()) {
            const CString address = ScriptAddress(src, destPath);
            const CString absolute = is_full_url(newTarget) || is_full_path(newTarget)
                                         ? newTarget
                                         : make_fullurl(newTarget, getBasePath(destPath));
            bool known = false;
            SideFileFor(address, known);
            // SideFileFor is called just for its known flag, as AppendSideRecord works out the
            // path again. An unregistered side file is no error, but a failed append to a
            // registered one stops here with the link still unchanged.
            if (known && !AppendSideRecord(address, absolute, keyRecord)) return false;
        }
    }
    // The attribute is set last, after every step that can fail, so a false result leaves the old
    // handler in place. It is written without the leading ";", the form for a target relative to
    // the page's folder.
    element->setAttribute(u"ONCLICK", MakeHandler(revised, false).str());
    return true;
}
