// CZynTktUtil: what kind of file a path names (TktFileKind), what kind of image, and small
// file helpers of the toolkit that drop handling and insertion decide on.
#pragma once

#include <string>

#include "platform/windows/CString.h"

// File kinds. The kinds the editor's code tests are fixed; the extensions behind each are
// this toolkit's choice.
enum TktFileKind {
    TKT_UNKNOWN = 0,
    TKT_HTML = 1,           // .html .htm .shtml .xhtml
    TKT_IMAGE = 2,          // .gif .jpg .jpeg .png .bmp .webp .svg .ico .mif
    TKT_SOUND = 3,          // .wav .mid .midi .mp3 .au .aif .aiff .wma .ogg .m4a
    TKT_JAVA_CLASS = 4,     // .class
    TKT_STYLE_SHEET = 5,    // .css
    TKT_SCRIPT = 6,         // .js
    TKT_TEXT = 7,           // .txt (a page of plain text)
    TKT_CSV = 8,            // .csv
    TKT_CHANNEL = 9,        // .cdf
    TKT_PHP = 12,           // .php .php3 .php4 .php5 .phtml (server pages)
    TKT_JAVA_ARCHIVE = 14,  // .jar
    TKT_CGI = 15,           // .cgi .pl
    TKT_ASP = 17,           // .asp
    TKT_ASPX = 18,          // .aspx
    TKT_JSP = 19,           // .jsp
    TKT_VIDEO = 20,         // .mpg .mpeg .avi .mov .wmv .mp4 .flv .webm .m4v
    TKT_LAYOUT_PART = 21,   // decided by the caller (a page in a parts folder)
    TKT_TAB_TEXT = 22,      // .tsv .tab
    TKT_FLASH = 23,         // .swf
    TKT_ARCHIVE = 24,       // .zip .lzh .gz .tgz .tar .7z .exe
    // 25 is the kind the host's drop dialog (toolkit dialog 106) serves. This toolkit has no
    // such dialog and gives the kind to no file: without the dialog a file of kind 25 would be
    // dropped as an applet's class, which only class files and archives (4, 14) are.
    TKT_XML = 28,           // .xml (other than feeds)
    TKT_FEED = 29,          // .rss .rdf .atom, and .xml files that are RSS or Atom
    TKT_ACCESS_CONTROL = 30,// .htaccess .htpasswd
    TKT_WORD = 31,          // .doc .docx .odt .rtf
    TKT_PRESENTATION = 32,  // .ppt .pptx .odp
    TKT_SPREADSHEET = 33,   // .xls .xlsx .ods
    TKT_PDF = 34,           // .pdf
    // Word-processor documents that only the toolkit's word converter reads.
    TKT_WP_PERFECT = 35,    // .wpd
    TKT_WP_WORKS = 36,      // .wps
    TKT_WP_WRITER = 37,     // .sxw
    TKT_PROGRAMME = 39,     // .tvpi .tvpid .epg, and the guides' programme pages
                            // "gigapocket.php3", "iepg.php" and "tvpi.epg" (CZynRonv reads them)
    TKT_PROJECT = 41,       // .prq (a project file, read through the host's project reader)
};

// Image kinds of whatKindOfImage.
enum TktImageKind { TKT_IMAGE_NONE = 0, TKT_IMAGE_GIF = 2, TKT_IMAGE_JPEG = 3, TKT_IMAGE_PNG = 4,
                    TKT_IMAGE_MIF = 8 };

class CZynTktUtil {
public:
    // The kind of the file a local path or URL names, by its extension (query and fragment
    // of a URL left out). An ".xml" file that exists locally is looked into to tell feeds
    // (29) from other XML (28). lookInside: a local file without a known extension is also
    // told by its first bytes (images, pages).
    static int whatKindOfFile(const CString& path, bool lookInside);
    // The kind the name alone tells: an XML file is TKT_XML here, whatever its bytes are.
    static int whatKindOfName(const CString& path);
    // The kind of an XML file told by its first bytes (2,048 are enough): a feed, a channel,
    // or other XML. For a caller that read them itself (from a folder it holds).
    static int kindOfXmlHead(const std::string& head);
    // The image kind by the name's extension (2 GIF, 3 JPEG, 4 PNG, 8 art-object
    // metafile, 0 for others).
    static int whatKindOfImage(const CString& path);
    static bool isImageFile(const CString& path) { return whatKindOfFile(path, false) == TKT_IMAGE; }
    // The folder holds a sample applet: Java class files and a page named after the folder
    // ("<folder name>.htm").
    static bool isAppletFile(const CString& folder);
    // The base name of a folder or file (without separator and extension); false when
    // there is none.
    static bool contGetBasename(const CString& path, CString& out);
    // A preview picture of the page exists beside it: the page's name with ".gif", ".jpg"
    // or ".png" in place of its extension.
    static bool isPreviewFileExists(const CString& path);
    // The line breaks in text (CR LF, LF and CR each count once); length -1: up to the NUL.
    static int countNewLine(const char16_t* text, int length = -1);
};
