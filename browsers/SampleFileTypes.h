// What the material browsers know of files: the filter tables of their pickers, the table
// of the product's sample sub-folders, the file kinds (SampleFileKind) and the tests behind
// them, listing the sub-folders and files of a material folder in browser order, the
// user's external materials, and the block of 544-byte file records the contents view
// reads. Free functions over constant tables; nothing here keeps state.
//
// Paths use "/" as separator; splitPathTail and endsWithSeparator also accept "\". A
// hidden entry is one whose name begins with ".".
#pragma once

#include "platform/common/VykFileType.h"
#include "platform/windows/CString.h"
#include "platform/windows/GlobalMemory.h"
#include "platform/windows/Lists.h"

#include <cstddef>
#include <cstdint>

// The file kinds of material files.
enum SampleFileKind : int {
    SAMPLE_KIND_PICTURE = 1,
    SAMPLE_KIND_HTML = 2,
    SAMPLE_KIND_SOUND = 3,
    SAMPLE_KIND_CSS = 4,
    SAMPLE_KIND_APPLET = 5,
    SAMPLE_KIND_SCRIPT = 6,
    SAMPLE_KIND_OTHER = 7,
    SAMPLE_KIND_JSP = 18,
    SAMPLE_KIND_JAVA = 22,
    SAMPLE_KIND_VOICEXML = 23,
    SAMPLE_KIND_RULE = 24,
    SAMPLE_KIND_PREVIEWED_HTML = 25,
    SAMPLE_KIND_VIDEO = 26,
    SAMPLE_KIND_OPEN_DOCUMENT = 27,
    SAMPLE_KIND_OFFICE_WORD = 28,
    SAMPLE_KIND_OFFICE_SHEET = 29,
    SAMPLE_KIND_OFFICE_SHOW = 30,
};

// One row of a picker's filter table: a code and the host string of its label. Code 11
// is all files; 3 and 4 are sound files and style sheets; other picture rows ask for
// pictures of one format.
struct SampleFileTypeFilter {
    int fileType;
    int filterStringId;
};

// The three filter tables, in picker order. The material tree exports them as its own
// statics (it derives from this holder).
struct SampleFileFilterTables {
    static const SampleFileTypeFilter ImagefilterTable[12];
    static const SampleFileTypeFilter SoundfilterTable[2];
    static const SampleFileTypeFilter CSSfilterTable[2];
    static constexpr int kAllFilesCode = 11;
    // The picture format (PicoFormat) that ImagefilterTable's row keeps; 0 for the rows
    // that keep every picture or every file, -1 for a row out of range.
    static int imageFilterFormat(int row);
};

// One row of the file-kind table: the host string naming the kind in the contents list,
// the kind and its icon.
struct SampleFileKindRow {
    int typeNameStringId;
    int kind;
    int iconIndex;
};
extern const SampleFileKindRow SampleFileKindTable[17];
// The rows the contents list shows with the program's server features, and without them.
extern const int SampleFileKindRowsServer[12];
extern const int SampleFileKindRowsPlain[13];

// The record of one file in the contents view's block: little-endian, 544 bytes.
struct SAMPLE_FILE_INFO {
    char16_t path[260];     // full path, NUL-terminated
    std::int32_t kind;      // SampleFileKind; 0 when the status could not be read
    std::int32_t reserved;  // zero
    std::uint64_t size;     // bytes
    std::int64_t modified;  // seconds since 1970-01-01 UTC
};
static_assert(sizeof(SAMPLE_FILE_INFO) == 544);
static_assert(offsetof(SAMPLE_FILE_INFO, path) == 0);
static_assert(offsetof(SAMPLE_FILE_INFO, kind) == 520);
static_assert(offsetof(SAMPLE_FILE_INFO, reserved) == 524);
static_assert(offsetof(SAMPLE_FILE_INFO, size) == 528);
static_assert(offsetof(SAMPLE_FILE_INFO, modified) == 536);
// The longest path a record holds (its terminator takes the last place).
constexpr int kSampleFileInfoMaxPath = 259;

// ---- Sample sub-folders.
// Appends the 31 sub-folder names to subFolders, then their 31 display names to names.
void getProductSampleFolders(CStringList& names, CStringList& subFolders);
// The sub-folder at the place of the first name equal to name (without case); name itself
// when none is.
CString getSubFolderByName(const CString& name, const CStringList& names, const CStringList& subFolders);
// The reverse look-up; subFolder itself when none matches.
CString getNameBySubFolder(const CString& subFolder, const CStringList& names, const CStringList& subFolders);

// ---- Paths.
// The text after the last "." of the file name (never of a folder above it); empty when
// the name holds none.
CString getFileExtension(const CString& path);
// The text after the last separator (the whole path when that text is empty); head
// receives the text before that separator, empty when there is none.
CString splitPathTail(const CString& path, CString& head);
// The last "\" of the path is its final character, or else the last "/" is.
bool endsWithSeparator(const char16_t* path);
// A drive ("C:") or an existing directory.
bool isFolder(const CString& path);

// ---- Kind tests.
bool isPreviewedHtmlFile(const CString& path);
bool isJspFile(const CString& path);
bool isJhtmlFile(const CString& path);
bool isJavaClassFile(const CString& path);
bool isVoiceXmlFile(const CString& path);
bool isPictureFile(const CString& path);
bool isGifFile(const CString& path);
bool isAnimatedGif(const CString& path);
bool isHtmlFile(const CString& path);
bool isSoundFile(const CString& path);
bool isCssFile(const CString& path);
bool isAppletFolder(const CString& path);
bool isAppletFolderIn(CString parent, const CString& name);
bool isRuleFile(const CString& path);
bool isVideoFile(const CString& path);
bool isOpenDocumentFile(const CString& path);
bool isScriptFile(const CString& path);
int getSampleFileKind(const CString& path);

// ---- Listing folders.
// Adds the sub-folders of folder to out in case-insensitive order (entries already there
// take part); recursive lists their sub-folders too. False only for an empty argument.
bool enumSubFolders(const CString& folder, CStringList& out, bool recursive);
// Adds the files and applet folders of folder (hidden ones left out); sorted inserts them
// in case-insensitive order, otherwise appends them.
void enumFiles(CStringList& out, CString folder, bool sorted);
// Builds the record block for the paths: stores its handle (locked once, null when there
// is nothing to list) through block and appends one SAMPLE_FILE_INFO* per record to out.
// A path longer than a record holds is left out. The caller unlocks and frees the block.
void makeSampleFileInfoList(CObList& out, const CStringList& paths, HGLOBAL* block);

// ---- External materials.
void getExtMaterials(CStringList& names, CStringList& tops);
bool getExtMaterialFileType(const CString& name, const CString& top, CVykFileType::FileType& type);
