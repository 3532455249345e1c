// Shortcut files are read as small text files: the first group header says which form the
// file has, and only the keys of that group count.
#include "platform/toolkit/ShortCutUtil.h"

#include "platform/files/FileStatus.h"
#include "platform/common/AutoCodeConv.h"
#include "platform/common/PathFunctions.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace {

// None holds until the first group header is read; the form then decides how keys are compared and
// whether a Type is required.
enum class Form { None, InternetShortcut, DesktopEntry };

// An address usable as a link: no line breaks or other control characters in it.
bool usableAddress(const CString& address) {
    if (address.IsEmpty()) return false;
    for (int i = 0; i < address.GetLength(); ++i)
        if (address[i] < 0x20 || address[i] == 0x7F) return false;
    return true;
}

// Reads a whole regular file into bytes, or fails if it is larger than the limit. The size from
// stat is checked first, which keeps directories, devices and large files from being opened at
// all.
bool readSmallFile(const CString& path, std::string& bytes) {
    struct stat info {};
    const std::string name = zynNativePath(path.GetString());
    if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > CZynShortCutUtil::kMaxShortcutSize)
        return false;
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    // One byte more than the limit is asked for, so a file that grew after the stat shows up as
    // too large instead of being cut silently.
    bytes.assign(CZynShortCutUtil::kMaxShortcutSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes.size() <= CZynShortCutUtil::kMaxShortcutSize;
}

}  // namespace

// Goes through the text once, line by line, and collects the address from the first group only.
// Text that breaks the form gives an empty string, which the caller takes as "no shortcut".
CString CZynShortCutUtil::targetOfShortcutText(const CString& content) {
    Form form = Form::None;
    bool inGroup = false;
    bool seenGroup = false;
    bool isLink = false;
    CString address;
    int start = 0;
    // The last line needs no line break: end is then the text's length and start moves one past
    // it, which ends the loop. For "a\nb" (length 3) start goes 0, 2, 4.
    while (start <= content.GetLength()) {
        int end = content.Find(u'\n', start);
        if (end < 0) end = content.GetLength();
        CString line = content.Mid(start, end - start);
        start = end + 1;
        line.Trim();
        if (line.IsEmpty() || line[0] == u'#' || line[0] == u';') continue;
        if (line[0] == u'[') {
            // The file's form is its first group; a later group of the same name does not
            // reopen it.
            if (!seenGroup) {
                seenGroup = true;
                if (line.CompareNoCase(u"[InternetShortcut]") == 0) form = Form::InternetShortcut;
                else if (line == u"[Desktop Entry]") form = Form::DesktopEntry;
                else return CString();
                inGroup = true;
            } else {
                inGroup = false;
            }
            continue;
        }
        // A line of content ahead of any group header means the text is not a shortcut; blank
        // lines and comments were already skipped.
        if (!seenGroup) return CString();
        if (!inGroup) continue;
        // Only the first equals sign separates, so "URL=x?a=1" gives the value "x?a=1". A line
        // without one, or with nothing before it, has no key and is passed over.
        const int equals = line.Find(u'=');
        if (equals <= 0) continue;
        CString key = line.Left(equals);
        key.Trim();
        CString value = line.Mid(equals + 1);
        value.Trim();
        if (form == Form::InternetShortcut) {
            // The first URL with a value wins; an empty "URL=" leaves address empty, so a later
            // one can still fill it.
            if (key.CompareNoCase(u"URL") == 0 && address.IsEmpty()) address = value;
        } else {
            // Unlike URL, a repeated Type replaces the earlier one. Keys and values of this form
            // are compared with case.
            if (key == u"Type") isLink = value == u"Link";
            else if (key == u"URL" && address.IsEmpty()) address = value;
        }
    }
    // The check waits until the end because Type may come after URL; an entry without a Type is
    // refused too.
    if (form == Form::DesktopEntry && !isLink) return CString();
    return usableAddress(address) ? address : CString();
}

bool CZynShortCutUtil::getShortCutFileName(CString& url, CString& text, bool anyExtension) {
    if (url.IsEmpty()) return false;
    // Work is done on a copy, so url and text stay untouched on every path that returns false.
    CString path = url;
    if (is_protocol(path.GetString(), u"file")) path = strip_file_colon(path.GetString());
    else if (is_protocol(path.GetString())) return false;
    if (!anyExtension) {
        const CString extension = getBaseExt(path.GetString());
        if (extension.CompareNoCase(u"url") != 0 && extension.CompareNoCase(u"desktop") != 0) return false;
    }
    std::string bytes;
    if (!readSmallFile(path, bytes) || bytes.empty()) return false;
    CAutoCodeConv converter;
    const char16_t* decoded = converter.Import(bytes.data(), static_cast<unsigned long>(bytes.size()),
                                               CodeConv::CHARSET_NONE, false);
    if (!decoded) return false;
    // The length is passed explicitly, so the string does not depend on a terminator in the
    // decoded buffer.
    const CString target = targetOfShortcutText(CString(std::u16string(decoded, converter.GetLength())));
    if (target.IsEmpty()) return false;
    url = target;
    text = getBaseFname(path.GetString());
    return true;
}
