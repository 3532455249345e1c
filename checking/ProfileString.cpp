/*
 * Looks up one setting by reading the whole file, converting it to UTF-16 and scanning it line by
 * line. Section heads switch a flag, and only while it is on are lines split at the equals sign
 * and compared. The first matching key ends the scan. A file that cannot be opened or converted,
 * or is too large, leads to the default, which goes through the same length cut as a found value.
 */
#include "checking/ProfileString.h"

#include "platform/common/AutoCodeConv.h"
#include "platform/files/MappedFile.h"

namespace {

// Settings files are small; a larger file is not one, and is not read.
constexpr unsigned long kMaxProfileBytes = 4ul * 1024 * 1024;

CString unquoted(CString value) {
    value.Trim();
    int n = value.GetLength();
    if (n >= 2 && (value[0] == u'"' || value[0] == u'\'') && value[n - 1] == value[0])
        value = value.Mid(1, n - 2);
    return value;
}

}  // namespace

CString zynGetPrivateProfileString(const CString& section, const CString& key, const CString& def,
                                   const CString& path, int bufferChars) {
    auto fit = [bufferChars](const CString& value) {
        return bufferChars <= 0 ? CString() : value.Left(bufferChars - 1);
    };
    if (path.IsEmpty() || section.IsEmpty() || key.IsEmpty()) return fit(def);
    MappedFile file;
    if (file.open(path.GetString()) != 0 || file.getSize() > kMaxProfileBytes) return fit(def);
    CAutoCodeConv conv;
    const char16_t* text = conv.Import(file.getData(), file.getSize(), CodeConv::CHARSET_NONE, false);
    if (!text) return fit(def);

    const std::u16string all(text, conv.GetLength());
    CString wantedSection = CString(section).Trim();
    CString wantedKey = CString(key).Trim();
    bool inSection = false;
    std::size_t pos = 0;
    // At the last line end is all.size(), so pos becomes one more and the loop stops. The empty
    // piece between CR and LF is skipped below.
    while (pos <= all.size()) {
        std::size_t end = all.find_first_of(u"\r\n", pos);
        if (end == std::u16string::npos) end = all.size();
        CString line(std::u16string_view(all).substr(pos, end - pos));
        pos = end + 1;
        line.Trim();
        if (line.IsEmpty() || line[0] == u';') continue;
        if (line[0] == u'[') {
            int close = line.Find(u']');
            CString name = close < 0 ? line.Mid(1) : line.Mid(1, close - 1);
            inSection = name.Trim().CompareNoCase(wantedSection) == 0;
            continue;
        }
        if (!inSection) continue;
        int equals = line.Find(u'=');
        // Zero means nothing stands before the equals sign, so there is no key.
        if (equals <= 0) continue;
        if (line.Left(equals).Trim().CompareNoCase(wantedKey) != 0) continue;
        return fit(unquoted(line.Mid(equals + 1)));
    }
    return fit(def);
}
