/*
 * Files pairs of made file and reference in a tab-separated text store. Each change loads the
 * records, alters the list in memory and writes the whole store again; nothing is cached between
 * calls. Paths go through keyOf before they are stored or compared, so a file URL and the matching
 * path meet in one record. New records go to the end and the lookup walks from the end, so the
 * order in the store stands for age.
 */
#include "platform/scriptdata/CZynRecycledDB.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileStatus.h"
#include "platform/files/ZynTempFile.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// load compares the first line with this exactly; a store with another header reads as empty, and
// the next add then writes a new store in its place.
constexpr const char* kHeader = "ZYNRECYCLEDDB\t1";
constexpr std::uintmax_t kMaxStoreSize = 16u * 1024 * 1024;

struct Record {
    int type = 0;
    CString file;
    CString reference;
};

// One form per file: local paths and file URLs as the absolute, normalised path; other
// addresses (URLs of scripts) as written.
CString keyOf(const CString& path) {
    if (path.IsEmpty()) return CString();
    CString local = path;
    if (is_protocol(local.GetString(), u"file")) local = strip_file_colon(local.GetString());
    else if (is_full_url(local.GetString())) return path;
    return ZynGetLongPathName(local.GetString());
}

// Tab, line ends and "%" would break a line of the store: they are written as %XX.
std::string escape(const CString& text) {
    // "a%b" followed by a tab is written "a%25b%09". Working on single UTF-8 bytes is possible
    // because the bytes of non-ASCII characters are 0x80 or above and cannot equal one of these
    // four.
    std::string in = text.toUtf8(), out;
    for (char c : in) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            static const char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Needs text that passed validEscapes, since std::stoi throws on "%zz". "a%25b" gives "a%b", and
// the decoded "%" is not looked at again.
CString unescape(const std::string& in) {
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size()) {
            out += static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return CString::fromUtf8(out);
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool validEscapes(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '%' && (i + 2 >= s.size() || !isHex(s[i + 1]) || !isHex(s[i + 2]))) return false;
    return true;
}

// The records of the store; a missing store has none. Lines that are not records (a
// damaged or foreign line) are passed over.
std::vector<Record> load() {
    std::vector<Record> records;
    CString db = CZynRecycledDB::GetDBPath();
    ZynFileStatus st;
    if (db.IsEmpty() || !zyn_stat(db.GetString(), &st) || !st.isRegular) return records;
    if (static_cast<std::uintmax_t>(st.size) > kMaxStoreSize) return records;
    // Binary mode keeps a carriage return in the line, so a header that ends in CR LF does not
    // match kHeader.
    std::ifstream in(zynNativePath(db.GetString()), std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return records;
    while (std::getline(in, line)) {
        std::size_t a = line.find('\t');
        std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        // A record has exactly two tabs; the last search refuses a line with more.
        if (b == std::string::npos || line.find('\t', b + 1) != std::string::npos) continue;
        std::string type = line.substr(0, a), file = line.substr(a + 1, b - a - 1), ref = line.substr(b + 1);
        // At most two digits keep std::stoi from throwing; 32 to 99 then fail the DT_LAST test.
        if (type.empty() || type.size() > 2 || type.find_first_not_of("0123456789") != std::string::npos) continue;
        if (file.empty() || ref.empty() || !validEscapes(file) || !validEscapes(ref)) continue;
        int t = std::stoi(type);
        if (t > ZYNRECYCLEDDB::DT_LAST) continue;
        records.push_back({t, unescape(file), unescape(ref)});
    }
    return records;
}

// escape leaves no tab or line end inside a field, which is what keeps each record on one line
// with two tabs, as load expects.
bool save(const std::vector<Record>& records) {
    CString db = CZynRecycledDB::GetDBPath();
    if (db.IsEmpty()) return false;
    std::string text = std::string(kHeader) + "\n";
    for (const Record& r : records)
        text += std::to_string(r.type) + "\t" + escape(r.file) + "\t" + escape(r.reference) + "\n";
    return zynWriteFileAtomic(db.GetString(), text.data(), text.size());
}

}  // namespace

CString CZynRecycledDB::GetTmpRecycledDBFolder() {
    CString work = CVykCommon::getProductFolder(CVykCommon::FOLDER_WORK);
    if (work.IsEmpty()) return CString();
    CString folder = concat_path(work.GetString(), u"__ZYN_Recycled/");
    if (!zynIsFolder(folder.GetString()) && !createFolderPath(folder.GetString())) return CString();
    return folder;
}

CString CZynRecycledDB::GetDBPath() {
    CString folder = GetTmpRecycledDBFolder();
    return folder.IsEmpty() ? CString() : folder + u"recycled.db";
}

bool CZynRecycledDB::AddRecycled(int type, const CString& file, const CString& reference, bool overwrite) {
    if (type < 0 || type > ZYNRECYCLEDDB::DT_LAST) return false;
    CString key = keyOf(file), ref = keyOf(reference);
    if (key.IsEmpty() || ref.IsEmpty()) return false;
    std::vector<Record> records = load();
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (it->type != type || it->file != key) continue;
        if (!overwrite) return false;
        // Adding keeps one record per file and kind, so the first match is the one to replace. The
        // loop must end after it, since erase makes the iterator invalid.
        records.erase(it);
        break;
    }
    // A replacement also goes to the end and so becomes the latest record for a DT_ANY lookup.
    records.push_back({type, key, ref});
    return save(records);
}

// This and the five forms after it only fix the kind. Since overwrite touches a record of the same
// kind alone, a file can hold a logo and a password reference side by side.
bool CZynRecycledDB::AddLogo(const CString& file, const CString& reference, bool overwrite) {
    return AddRecycled(ZYNRECYCLEDDB::DT_LOGO, file, reference, overwrite);
}

bool CZynRecycledDB::AddButton(const CString& file, const CString& reference, bool overwrite) {
    return AddRecycled(ZYNRECYCLEDDB::DT_BUTTON, file, reference, overwrite);
}

bool CZynRecycledDB::AddShape(const CString& file, const CString& reference, bool overwrite) {
    return AddRecycled(ZYNRECYCLEDDB::DT_SHAPE, file, reference, overwrite);
}

bool CZynRecycledDB::AddMif(const CString& file, const CString& reference, bool overwrite) {
    return AddRecycled(ZYNRECYCLEDDB::DT_MIF, file, reference, overwrite);
}

bool CZynRecycledDB::AddKovra(const CString& file, const CString& reference, bool overwrite) {
    return AddRecycled(ZYNRECYCLEDDB::DT_KOVRA, file, reference, overwrite);
}

bool CZynRecycledDB::AddPassword(const CString& file, const CString& reference, bool overwrite) {
    return AddRecycled(ZYNRECYCLEDDB::DT_PASSWORD, file, reference, overwrite);
}

// type is read and then written: after a DT_ANY search that found a shape it holds 2, so a caller
// must set it back before asking for any kind again.
bool CZynRecycledDB::GetReferenceFileName(const CString& file, CString& reference, int& type) {
    reference.Empty();
    CString key = keyOf(file);
    if (key.IsEmpty()) return false;
    std::vector<Record> records = load();
    // The latest record wins: records are appended as they are made.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->file != key || (type != ZYNRECYCLEDDB::DT_ANY && it->type != type)) continue;
        reference = it->reference;
        type = it->type;
        return true;
    }
    return false;
}

// Makes the file but no record; the caller still has to file the answer. With file "b.gif" and
// reference "logo.mif", the copy is named "b.mif".
CString CZynRecycledDB::getNewRefName(const CString& file, const CString& reference, bool share) {
    if (reference.IsEmpty()) return CString();
    if (share) return reference;
    CString source = keyOf(reference);
    CString folder = GetTmpRecycledDBFolder();
    CString stem = getBaseFname(keyOf(file).GetString());
    CString ext = getBaseExt(source.GetString());
    if (folder.IsEmpty() || stem.IsEmpty() || !zynIsRegularFile(source.GetString())) return reference;
    CString name = ext.IsEmpty() ? stem : stem + u"." + ext;
    CString copy = ZynTempFile::reserveUniquePath(name, folder, CString(), false);
    if (copy.IsEmpty()) return reference;
    if (!ZynCopyFile(source.GetString(), copy.GetString(), 0, 0)) {
        // The path was reserved before the copy, so a failed copy must not leave a file there.
        zynDeleteFile(copy.GetString());
        return reference;
    }
    return copy;
}

bool CZynRecycledDB::RemoveRecycled(const CString& file) {
    CString key = keyOf(file);
    if (key.IsEmpty()) return false;
    std::vector<Record> records = load();
    std::size_t before = records.size();
    std::erase_if(records, [&](const Record& r) { return r.file == key; });
    // The store is written only when a record was dropped, and a failed write answers false too.
    return records.size() != before && save(records);
}
