// The tables of material file types and the tests that classify one file; the folder
// listings and the record block are in SampleFolderListing.cpp.
#include "browsers/SampleFileTypes.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/files/FileStatus.h"
#include "platform/image/picoImage.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"

#include <fstream>
#include <initializer_list>

// Sorts material files into SampleFileKind values, mainly by text found in their extensions, with
// disk checks for folders, applet folders and previewed pages. getSampleFileKind runs the single
// tests in a fixed order and returns at the first match, so the order matters wherever two tests
// accept the same file. Some tests also read user options and parameter lists through the
// COptionEngineer and CParamEngineer singletons, and do without them when the instance is null.
// The constant tables serve the pickers and the contents list, while the sample sub-folder
// look-ups work on two parallel lists that getProductSampleFolders fills.
const SampleFileTypeFilter SampleFileFilterTables::ImagefilterTable[12] = {
    {0, IDS_PICTURE_FILTER_ALL}, {1, IDS_PICTURE_FILTER_ART_OBJECT}, {2, IDS_PICTURE_FILTER_GIF},      {3, IDS_PICTURE_FILTER_JPEG},
    {4, IDS_PICTURE_FILTER_PNG}, {5, IDS_PICTURE_FILTER_BMP},        {6, IDS_PICTURE_FILTER_METAFILE}, {7, IDS_PICTURE_FILTER_TIFF},
    {8, IDS_PICTURE_FILTER_PCX}, {9, IDS_PICTURE_FILTER_TGA},        {10, IDS_PICTURE_FILTER_PICT},    {11, IDS_PICTURE_FILTER_ALL_FILES},
};
// Codes 3 and 4 are reused: here and in the next table they mean sound and style sheet, while in
// ImagefilterTable they are the JPEG and PNG rows. A code therefore has a meaning only together
// with its table.
const SampleFileTypeFilter SampleFileFilterTables::SoundfilterTable[2] = {{3, IDS_FILES_SOUND}, {11, IDS_PICTURE_FILTER_ALL_FILES}};
const SampleFileTypeFilter SampleFileFilterTables::CSSfilterTable[2] = {{4, IDS_FILES_STYLE_SHEET}, {11, IDS_PICTURE_FILTER_ALL_FILES}};

int SampleFileFilterTables::imageFilterFormat(int row) {
    // Indexed by row, which equals the fileType code only because ImagefilterTable numbers its
    // rows 0 to 11 in order. Row 2 (GIF) gives 1 and row 6 (metafile) gives 11. Moving a row there
    // means moving its entry here.
    static const int formats[12] = {0, 10, 1, 2, 3, 4, 11, 5, 7, 8, 6, 0};
    return row >= 0 && row < 12 ? formats[row] : -1;
}

// The two row lists below refer to these rows by position, so a row inserted or moved here shifts
// what both lists show.
const SampleFileKindRow SampleFileKindTable[17] = {
    {IDS_FILES_ALL, 7, 6},           {IDS_FILES_RULE, 24, 10},         {IDS_FILES_JAVA_CLASS, 22, 8},
    {IDS_FILES_SCRIPT, 6, 5},        {IDS_FILES_APPLET, 5, 4},         {IDS_FILES_STYLE_SHEET, 4, 3},
    {IDS_FILES_SOUND, 3, 2},         {IDS_FILES_VIDEO, 26, 8},         {IDS_FILES_VOICEXML, 23, 9},
    {IDS_FILES_JSP, 18, 7},          {IDS_FILES_HTML, 2, 1},           {IDS_FILES_PICTURES, 1, 0},
    {IDS_FILES_PREVIEW_PAGE, 25, 7}, {IDS_FILES_OPENDOCUMENT, 27, 12}, {IDS_FILES_DOCUMENT, 28, 9},
    {IDS_FILES_SPREADSHEET, 29, 10}, {IDS_FILES_PRESENTATION, 30, 11},
};
const int SampleFileKindRowsServer[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// Leaves out rows 1, 2, 8 and 9 (rule, Java class, VoiceXML, JSP) and adds rows 12 to 16, which
// the server list lacks. The second entry, 12, picks the preview page row with kind 25.
const int SampleFileKindRowsPlain[13] = {0, 12, 3, 4, 5, 6, 7, 10, 11, 13, 14, 15, 16};

namespace {

// Pairs the number given to CVykCommon::getProductSubFolder with the string resource of the
// display name.
struct SampleSubFolderRow {
    int subFolderType;
    UINT nameStringId;
};
// Row order is the order of the filled lists and does not follow the numbers: 115 stands after 11,
// and 12 comes last.
const SampleSubFolderRow kSampleSubFolders[31] = {
    {2, IDS_SAMPLE_BUTTON},
    {3, IDS_SAMPLE_WEB_PARTS},
    {4, IDS_SAMPLE_ICON},
    {5, IDS_SAMPLE_ILLUSTRATION},
    {6, IDS_SAMPLE_MARK},
    {7, IDS_SAMPLE_BACKGROUND_PICTURE},
    {8, IDS_SAMPLE_BUTTON_PICTURE},
    {9, IDS_SAMPLE_HEADING},
    {10, IDS_SAMPLE_LINE},
    {11, IDS_SAMPLE_ICON_SET},
    {115, IDS_SAMPLE_TEMPLATE_PICTURE},
    {29, IDS_SAMPLE_WALLPAPER},
    {30, IDS_SAMPLE_BACKGROUND},
    {31, IDS_SAMPLE_PHOTO},
    {45, IDS_SAMPLE_MAP},
    {32, IDS_SAMPLE_BANNER},
    {33, IDS_SAMPLE_LOGO},
    {34, IDS_SAMPLE_ARROW},
    {35, IDS_SAMPLE_FRAME},
    {36, IDS_SAMPLE_LETTERS},
    {37, IDS_SAMPLE_SEASON},
    {38, IDS_SAMPLE_BUSINESS},
    {39, IDS_SAMPLE_LIFE},
    {40, IDS_SAMPLE_VEHICLE},
    {41, IDS_SAMPLE_FOOD},
    {42, IDS_SAMPLE_SPORTS},
    {43, IDS_SAMPLE_CUT},
    {44, IDS_SAMPLE_ANIMAL},
    {58, IDS_SAMPLE_THEME_SET},
    {57, IDS_SAMPLE_ANIMATION},
    {12, IDS_SAMPLE_PICTURES},
};

bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// The lower-cased extension holds one of the texts.
bool extensionHolds(const CString& path, std::initializer_list<const char16_t*> texts) {
    CString ext = getFileExtension(path);
    ext.MakeLower();
    // The text may stand anywhere in the extension, so "htm" also matches "html" and "mpe" matches
    // "mpeg". Only the extension is lower-cased, so the texts must be given in lower case.
    for (const char16_t* t : texts)
        if (ext.Find(t) >= 0) return true;
    return false;
}

// The caller must pass the extension already lower-cased; the configured texts are lower-cased
// here, on a copy.
bool extensionHoldsAny(const CString& lowerExt, const CStringArray& texts) {
    for (int i = 0; i < texts.GetSize(); ++i) {
        CString t = texts[i];
        t.MakeLower();
        // An empty text is in every extension; it would claim every file.
        if (!t.IsEmpty() && lowerExt.Find(t) >= 0) return true;
    }
    return false;
}

// The option's extension, without its leading "." and lower-cased; empty when the option
// or the singleton is missing.
CString optionExtension(CString COptionEngineer::*field) {
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (!options) return CString();
    CString ext = options->*field;
    // ".HTM" ends up as "htm". An option of just "." becomes empty, which the callers treat as no
    // option set.
    if (!ext.IsEmpty() && ext[0] == u'.') ext = ext.Mid(1);
    return ext.MakeLower();
}

// Whether the file can be opened for reading; a failure only means "missing".
bool canOpen(const CString& path) {
    // A folder is no file, though the stream library would open one.
    if (!zynIsRegularFile(path.GetString())) return false;
    std::string native = zynNativePath(path.GetString());
    if (native.empty()) return false;
    std::ifstream in(native, std::ios::binary);
    return static_cast<bool>(in);
}

// Walks both lists in step and stops at the end of the shorter one. The first match wins, and
// found is left untouched when there is none. Swapping the two lists reverses the direction of the
// look-up.
bool listEquals(const CString& text, const CStringList& from, const CStringList& to, CString& found) {
    POSITION a = from.GetHeadPosition();
    POSITION b = to.GetHeadPosition();
    while (a && b) {
        const CString& key = from.GetNext(a);
        const CString& value = to.GetNext(b);
        if (key.CompareNoCase(text) == 0) {
            found = value;
            return true;
        }
    }
    return false;
}

}  // namespace

void getProductSampleFolders(CStringList& names, CStringList& subFolders) {
    // Both loops follow the table, so the nth name belongs to the nth sub-folder. The lists are
    // appended to, not cleared; if they start with different lengths, the look-ups pair the wrong
    // entries.
    for (const auto& row : kSampleSubFolders) subFolders.AddTail(CVykCommon::getProductSubFolder(row.subFolderType));
    for (const auto& row : kSampleSubFolders) names.AddTail(ZynResources::getString(row.nameStringId));
}

CString getSubFolderByName(const CString& name, const CStringList& names, const CStringList& subFolders) {
    CString found;
    return listEquals(name, names, subFolders, found) ? found : name;
}

CString getNameBySubFolder(const CString& subFolder, const CStringList& names, const CStringList& subFolders) {
    CString found;
    return listEquals(subFolder, subFolders, names, found) ? found : subFolder;
}

CString getFileExtension(const CString& path) {
    const int n = path.GetLength();
    for (int i = n - 1; i >= 0; --i) {
        // Stopping at the separator keeps a dot in a folder name out of the result:
        // "set.old/readme" has no extension.
        if (isSeparator(path[i])) break;
        if (path[i] == u'.') return path.Mid(i + 1);
    }
    return CString();
}

CString splitPathTail(const CString& path, CString& head) {
    int at = -1;
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (isSeparator(path[i])) {
            at = i;
            break;
        }
    if (at < 0) {
        head.Empty();
        return path;
    }
    // "/x" leaves head empty just as a path without a separator does, so an empty head alone does
    // not tell the two apart.
    head = path.Left(at);
    CString tail = path.Mid(at + 1);
    return tail.IsEmpty() ? path : tail;
}

bool endsWithSeparator(const char16_t* path) {
    if (!path || !*path) return false;
    const char16_t* lastBack = nullptr;
    const char16_t* lastSlash = nullptr;
    const char16_t* p = path;
    for (; *p; ++p) {
        if (*p == u'\\') lastBack = p;
        if (*p == u'/') lastSlash = p;
    }
    // p stands on the terminator here; the early return for an empty path ensures that there is a
    // character before it.
    const char16_t* last = p - 1;
    if (lastBack) return lastBack == last;
    return lastSlash == last;
}

bool isFolder(const CString& path) {
    CString copy = path;
    const int n = copy.GetLength();
    // Drops one trailing separator, so "D:/pics/" is checked as "D:/pics". "C:/" keeps its own
    // because of the colon, and a lone "/" because of the length test.
    if (n > 1 && endsWithSeparator(copy.GetString()) && copy[n - 2] != u':') copy = copy.Left(n - 1);
    // A bare drive such as "C:" counts as a folder without asking the disk.
    if (copy.GetLength() == 2 && copy[1] == u':' &&
        ((copy[0] >= u'A' && copy[0] <= u'Z') || (copy[0] >= u'a' && copy[0] <= u'z')))
        return true;
    ZynFileStatus status;
    return zyn_stat(copy.GetString(), &status) && status.isDirectory;
}

bool isOpenDocumentFile(const CString& path) {
    return extensionHolds(path, {u"odt", u"ods", u"odg", u"odp", u"odf", u"odb"});
}
bool isJavaClassFile(const CString& path) { return extensionHolds(path, {u"class", u"jar"}); }
bool isJhtmlFile(const CString& path) { return extensionHolds(path, {u"jhtml"}); }
bool isJspFile(const CString& path) { return extensionHolds(path, {u"jsp", u"jsv"}); }
bool isScriptFile(const CString& path) {
    // "jsp", "jsa" and "jsv" contain "js" and must be ruled out before the plain match.
    return !extensionHolds(path, {u"jsp", u"jsa", u"jsv"}) && extensionHolds(path, {u"js"});
}
bool isCssFile(const CString& path) { return extensionHolds(path, {u"css"}); }
bool isVideoFile(const CString& path) {
    return extensionHolds(path, {u"avi", u"wmv", u"asf", u"mpe", u"mpg", u"mpa", u"mp2", u"mp4", u"m4v", u"mov",
                                 u"flv", u"qt", u"w1v"});
}
bool isSoundFile(const CString& path) {
    // "aif" also takes in "aiff", and "mid" takes in "midi".
    return extensionHolds(path, {u"wav", u"mp3", u"aif", u"wma", u"m4a", u"mid"});
}

bool isHtmlFile(const CString& path) {
    // "jhtml" contains "htm", hence the exclusion. The option below can still admit such a file.
    if (extensionHolds(path, {u"htm"}) && !extensionHolds(path, {u"jhtml"})) return true;
    CString extra = optionExtension(&COptionEngineer::htmlExtension);
    // An empty option would be found in every extension and turn every file into HTML.
    if (extra.IsEmpty()) return false;
    CString ext = getFileExtension(path);
    return ext.MakeLower().Find(extra) >= 0;
}

bool isVoiceXmlFile(const CString& path) {
    if (extensionHolds(path, {u"vxml", u"vxm"})) return true;
    CString extra = optionExtension(&COptionEngineer::voiceXmlExtension);
    if (extra.IsEmpty()) return false;
    CString ext = getFileExtension(path);
    return ext.MakeLower().Find(extra) >= 0;
}

bool isRuleFile(const CString& path) {
    const CParamEngineer* params = CParamEngineer::getInstance();
    // The extension is passed without its dot and in the case the path has.
    return params && params->isRuleFileExtension(getFileExtension(path));
}

bool isPictureFile(const CString& path) { return picoUtils::get_fileformat(path.GetString()) != PICO_FORMAT_NONE; }
bool isGifFile(const CString& path) { return picoUtils::get_fileformat(path.GetString()) == PICO_FORMAT_GIF; }
bool isAnimatedGif(const CString& path) {
    // The format check comes first, so the image is read only for GIF files.
    if (!isGifFile(path)) return false;
    picoImage image;
    return image.read(path.GetString()) && image.is_animation();
}

bool isPreviewedHtmlFile(const CString& path) {
    CString gif = modifyExtention(path.GetString(), u"gif");
    // The picture must exist as a file; a directory of that name does not count. Without it the
    // page is left to the later HTML test in getSampleFileKind.
    ZynFileStatus status;
    if (!zyn_stat(gif.GetString(), &status) || status.isDirectory) return false;
    return isHtmlFile(path);
}

bool isAppletFolderIn(CString parent, const CString& name) {
    // A drive root keeps a single separator after the colon.
    if (parent.GetLength() == 3 && parent[1] == u':' && isSeparator(parent[2])) parent = parent.Left(2);
    const CString folder = parent + u"/" + name;
    if (!isFolder(folder)) return false;
    // The page and the code must both carry the folder's own name: "clock" needs clock/clock.htm
    // or .html, plus clock/clock.class or .jar.
    const CString base = folder + u"/" + name;
    const bool page = canOpen(base + u".htm") || canOpen(base + u".html");
    if (!page) return false;
    return canOpen(base + u".class") || canOpen(base + u".jar");
}

bool isAppletFolder(const CString& path) {
    if (path.IsEmpty()) return false;
    CString head;
    CString tail = splitPathTail(path, head);
    return isAppletFolderIn(head, tail);
}

int getSampleFileKind(const CString& path) {
    // Must precede the HTML test, which accepts the same pages and would report them as plain
    // HTML.
    if (isPreviewedHtmlFile(path)) return SAMPLE_KIND_PREVIEWED_HTML;
    // Comes before the HTML test because a configured HTML extension of "html" would also match
    // "jhtml".
    if (isJspFile(path) || isJhtmlFile(path)) return SAMPLE_KIND_JSP;
    if (isJavaClassFile(path)) return SAMPLE_KIND_JAVA;
    if (isVoiceXmlFile(path)) return SAMPLE_KIND_VOICEXML;
    if (isPictureFile(path)) return SAMPLE_KIND_PICTURE;
    if (isHtmlFile(path)) return SAMPLE_KIND_HTML;
    if (isSoundFile(path)) return SAMPLE_KIND_SOUND;
    if (isCssFile(path)) return SAMPLE_KIND_CSS;
    // The extension tests above do not check for folders, so a folder named "x.css" has already
    // been returned as CSS before this point.
    if (isAppletFolder(path)) return SAMPLE_KIND_APPLET;
    if (isRuleFile(path)) return SAMPLE_KIND_RULE;
    if (isVideoFile(path)) return SAMPLE_KIND_VIDEO;
    if (isOpenDocumentFile(path)) return SAMPLE_KIND_OPEN_DOCUMENT;
    // With no parameters the office tests are skipped and the script test still runs. An extension
    // held by more than one of the lists goes to the first: word, then sheet, then show.
    if (const CParamEngineer* params = CParamEngineer::getInstance()) {
        CString ext = getFileExtension(path);
        ext.MakeLower();
        if (extensionHoldsAny(ext, params->officeWordExtensions)) return SAMPLE_KIND_OFFICE_WORD;
        if (extensionHoldsAny(ext, params->officeSheetExtensions)) return SAMPLE_KIND_OFFICE_SHEET;
        if (extensionHoldsAny(ext, params->officeShowExtensions)) return SAMPLE_KIND_OFFICE_SHOW;
    }
    if (isScriptFile(path)) return SAMPLE_KIND_SCRIPT;
    // Ordinary folders and files without an extension end here too, unless an earlier test claimed
    // them.
    return SAMPLE_KIND_OTHER;
}
