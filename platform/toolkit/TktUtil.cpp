/*
 * Files are classified mainly by name: the path loses a URL's query and fragment, special file
 * names are tried first, and then the extension is looked up in a table. Bytes are read only for
 * the XML kind, or for an unknown kind when the caller asks for it, and an unreadable file then
 * counts as an empty head. The applet and preview tests instead look for companion files on disk.
 * No state is kept between calls.
 */
#include "platform/toolkit/TktUtil.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FolderListing.h"
#include "platform/files/MappedFile.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

struct ExtensionKind {
    const char16_t* ext;
    int kind;
};

// Entries are lower case and without the dot, because kindOfExtension lowers only the incoming
// extension. The first match wins.
const ExtensionKind kExtensions[] = {
    {u"html", TKT_HTML}, {u"htm", TKT_HTML}, {u"shtml", TKT_HTML}, {u"xhtml", TKT_HTML},
    {u"gif", TKT_IMAGE}, {u"jpg", TKT_IMAGE}, {u"jpeg", TKT_IMAGE}, {u"jpe", TKT_IMAGE},
    {u"png", TKT_IMAGE}, {u"bmp", TKT_IMAGE}, {u"webp", TKT_IMAGE}, {u"svg", TKT_IMAGE},
    {u"ico", TKT_IMAGE}, {u"mif", TKT_IMAGE},
    {u"wav", TKT_SOUND}, {u"mid", TKT_SOUND}, {u"midi", TKT_SOUND}, {u"mp3", TKT_SOUND},
    {u"au", TKT_SOUND}, {u"aif", TKT_SOUND}, {u"aiff", TKT_SOUND}, {u"wma", TKT_SOUND},
    {u"ogg", TKT_SOUND}, {u"m4a", TKT_SOUND},
    {u"class", TKT_JAVA_CLASS}, {u"css", TKT_STYLE_SHEET}, {u"js", TKT_SCRIPT},
    {u"txt", TKT_TEXT}, {u"csv", TKT_CSV}, {u"cdf", TKT_CHANNEL},
    {u"php", TKT_PHP}, {u"php3", TKT_PHP}, {u"php4", TKT_PHP}, {u"php5", TKT_PHP},
    {u"phtml", TKT_PHP}, {u"jar", TKT_JAVA_ARCHIVE}, {u"cgi", TKT_CGI}, {u"pl", TKT_CGI},
    {u"asp", TKT_ASP}, {u"aspx", TKT_ASPX}, {u"jsp", TKT_JSP},
    {u"mpg", TKT_VIDEO}, {u"mpeg", TKT_VIDEO}, {u"avi", TKT_VIDEO}, {u"mov", TKT_VIDEO},
    {u"wmv", TKT_VIDEO}, {u"mp4", TKT_VIDEO}, {u"flv", TKT_VIDEO}, {u"webm", TKT_VIDEO},
    {u"m4v", TKT_VIDEO},
    {u"tsv", TKT_TAB_TEXT}, {u"tab", TKT_TAB_TEXT}, {u"swf", TKT_FLASH},
    {u"zip", TKT_ARCHIVE}, {u"lzh", TKT_ARCHIVE}, {u"gz", TKT_ARCHIVE}, {u"tgz", TKT_ARCHIVE},
    {u"tar", TKT_ARCHIVE}, {u"7z", TKT_ARCHIVE}, {u"exe", TKT_ARCHIVE},
    {u"xml", TKT_XML}, {u"rss", TKT_FEED}, {u"rdf", TKT_FEED}, {u"atom", TKT_FEED},
    {u"doc", TKT_WORD}, {u"docx", TKT_WORD}, {u"odt", TKT_WORD}, {u"rtf", TKT_WORD},
    {u"ppt", TKT_PRESENTATION}, {u"pptx", TKT_PRESENTATION}, {u"odp", TKT_PRESENTATION},
    {u"xls", TKT_SPREADSHEET}, {u"xlsx", TKT_SPREADSHEET}, {u"ods", TKT_SPREADSHEET},
    {u"pdf", TKT_PDF}, {u"wpd", TKT_WP_PERFECT}, {u"wps", TKT_WP_WORKS}, {u"sxw", TKT_WP_WRITER},
    {u"prq", TKT_PROJECT},
    {u"tvpi", TKT_PROGRAMME}, {u"tvpid", TKT_PROGRAMME}, {u"epg", TKT_PROGRAMME},
};

// Programme guides serve a programme from a page of these names, whatever their extension
// says.
const char16_t* const kProgrammeNames[] = {u"gigapocket.php3", u"iepg.php", u"tvpi.epg"};

// The first bytes of a local file (at most n); empty when it cannot be read. Opened as every
// reader opens a file (platform/files/ReadOpen.h): a regular file only, without waiting, and
// in a write run in the folder the run holds.
std::string headOf(const CString& path, std::size_t n) {
    std::string head;
    // A failed read also drops whatever bytes had arrived, so callers never judge a partial
    // result.
    if (zynReadFileHead(path.GetString(), n, head) != 0) head.clear();
    return head;
}

// Only hay is lowered, so needle must be given in lower case.
bool containsNoCase(const std::string& hay, const char* needle) {
    std::size_t n = std::strlen(needle);
    // Written as a sum because the sizes are unsigned: hay.size() - n would wrap around for a head
    // shorter than the needle.
    for (std::size_t i = 0; i + n <= hay.size(); ++i) {
        std::size_t k = 0;
        while (k < n && std::tolower(static_cast<unsigned char>(hay[i + k])) == needle[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

// The local path of a path or file URL, without a URL's query and fragment.
CString localPath(const CString& path) {
    CString local = Url::toLocalPath(path);
    // When the conversion yields nothing, the input is passed on unchanged.
    return local.IsEmpty() ? path : local;
}

// The path part of a path or URL (query and fragment of a URL dropped).
CString pathPart(const CString& path) {
    // Without a scheme the text is a plain path, where '#' can be part of a file name, so nothing
    // is cut. A URL ending in "a.html?x=1#top" is cut at the '?', leaving "a.html".
    if (zynSchemeLength(path) == 0) return path;
    int cut = path.FindOneOf(u"?#");
    return cut >= 0 ? path.Left(cut) : path;
}

// The kind an extension names, letter case ignored as CString::CompareNoCase ignores it:
// the extension is lowered once and met against the table's lower-case names.
int kindOfExtension(const CString& ext) {
    std::u16string lowered = ext.str();
    for (char16_t& c : lowered) c = zynToLower(c);
    for (const auto& e : kExtensions)
        if (lowered == e.ext) return e.kind;
    return TKT_UNKNOWN;
}

int kindByContent(const std::string& head) {
    // compare limits itself to the bytes present, so a short or empty head is merely unequal. The
    // JPEG test indexes bytes directly and therefore checks the size first.
    if (head.compare(0, 6, "GIF87a") == 0 || head.compare(0, 6, "GIF89a") == 0) return TKT_IMAGE;
    if (head.size() >= 3 && static_cast<unsigned char>(head[0]) == 0xFF &&
        static_cast<unsigned char>(head[1]) == 0xD8 && static_cast<unsigned char>(head[2]) == 0xFF)
        return TKT_IMAGE;
    if (head.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0) return TKT_IMAGE;
    // The tags may stand anywhere in the head, since a page can begin with blanks, a comment or an
    // XML declaration. The image signatures must be at the very start.
    if (containsNoCase(head, "<html") || containsNoCase(head, "<!doctype html")) return TKT_HTML;
    return TKT_UNKNOWN;
}

}  // namespace

int CZynTktUtil::whatKindOfName(const CString& path) {
    CString part = pathPart(path);
    if (part.IsEmpty()) return TKT_UNKNOWN;
    CString name = getBaseName(part.GetString());
    if (name.CompareNoCase(u".htaccess") == 0 || name.CompareNoCase(u".htpasswd") == 0)
        return TKT_ACCESS_CONTROL;
    // This has to come before the extension lookup, which would call "iepg.php" TKT_PHP.
    for (const char16_t* programme : kProgrammeNames)
        if (name.CompareNoCase(programme) == 0) return TKT_PROGRAMME;
    return kindOfExtension(getBaseExt(part.GetString()));
}

int CZynTktUtil::kindOfXmlHead(const std::string& head) {
    // The feed marks are tested before "<channel" because an RSS file has a channel element inside
    // its rss element and would otherwise be taken for TKT_CHANNEL. An empty head falls through to
    // TKT_XML.
    if (containsNoCase(head, "<rss") || containsNoCase(head, "<rdf:rdf") || containsNoCase(head, "<feed"))
        return TKT_FEED;
    if (containsNoCase(head, "<channel")) return TKT_CHANNEL;
    return TKT_XML;
}

int CZynTktUtil::whatKindOfFile(const CString& path, bool lookInside) {
    const CString part = pathPart(path);
    if (part.IsEmpty()) return TKT_UNKNOWN;
    int kind = whatKindOfName(path);
    // This read happens even with lookInside false, so isImageFile also opens a file named ".xml".
    // If the read fails the answer is TKT_XML.
    if (kind == TKT_XML) return kindOfXmlHead(headOf(localPath(part), 2048));
    if (kind == TKT_UNKNOWN && lookInside) kind = kindByContent(headOf(localPath(part), 512));
    return kind;
}

// This covers fewer formats than TKT_IMAGE does: a ".bmp" or ".webp" file is an image to
// whatKindOfFile but TKT_IMAGE_NONE here.
int CZynTktUtil::whatKindOfImage(const CString& path) {
    CString ext = getBaseExt(pathPart(path).GetString());
    if (ext.CompareNoCase(u"gif") == 0) return TKT_IMAGE_GIF;
    if (ext.CompareNoCase(u"jpg") == 0 || ext.CompareNoCase(u"jpeg") == 0 ||
        ext.CompareNoCase(u"jpe") == 0)
        return TKT_IMAGE_JPEG;
    if (ext.CompareNoCase(u"png") == 0) return TKT_IMAGE_PNG;
    if (ext.CompareNoCase(u"mif") == 0) return TKT_IMAGE_MIF;
    return TKT_IMAGE_NONE;
}

bool CZynTktUtil::contGetBasename(const CString& path, CString& out) {
    CString p = localPath(path);
    // A closing separator is removed first, so that a folder path written with one still yields
    // the folder's name.
    remove_end_yen_mark(p);
    out = getBaseFname(p.GetString());
    return !out.IsEmpty();
}

bool CZynTktUtil::isAppletFile(const CString& folder) {
    CString dir = localPath(folder);
    if (!zynIsFolder(dir.GetString())) return false;
    CString base;
    if (!contGetBasename(dir, base)) return false;
    // The separator is added only after the base name is taken, as dir now becomes the prefix of
    // the page's path. A folder "clock" needs "clock.htm" inside it and at least one ".class"
    // file.
    addLastYenMark(dir);
    if (!zynIsRegularFile((dir + base + u".htm").GetString())) return false;
    return !zynListFolder(dir.GetString(), u"*.class", true, false).empty();
}

bool CZynTktUtil::isPreviewFileExists(const CString& path) {
    CString local = localPath(pathPart(path));
    if (local.IsEmpty()) return false;
    // For "a.html" this tries "a.gif", "a.jpg" and "a.png" in turn and stops at the first regular
    // file.
    for (const char16_t* ext : {u"gif", u"jpg", u"png"})
        if (zynIsRegularFile(modifyExtention(local.GetString(), ext).GetString())) return true;
    return false;
}

int CZynTktUtil::countNewLine(const char16_t* text, int length) {
    if (!text) return 0;
    // Any negative length means NUL-ended text; otherwise exactly length units are scanned,
    // including any NUL among them.
    int n = length < 0 ? zynStrLen(text) : length;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (text[i] == u'\r') {
            ++count;
            // The LF of a CR LF pair is stepped over so the pair counts once: "a\r\nb\n\rc" gives
            // 3. The bound keeps the look-ahead inside the given length.
            if (i + 1 < n && text[i + 1] == u'\n') ++i;
        } else if (text[i] == u'\n') {
            ++count;
        }
    }
    return count;
}
