// The material tree's file-type rows (the host's file-type combo), icons, type names and
// picker filters.
#include "browsers/VykSampleTreeCtrl.h"

#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"

#include <new>

namespace {

// The row of kind 7 (any other file): the answer for an index the rows do not hold.
const SampleFileKindRow& otherFilesRow() { return SampleFileKindTable[0]; }

}  // namespace

// Copies the rows of the file-type combo into an array the control owns: 12 with server features,
// 13 without them or without an options object. Each count must fit its index list. The method can
// run again, as the former array is replaced.
void CVykSampleTreeCtrl::setupFTypeStrID() {
    const CProgOptionEngineer* prog = CProgOptionEngineer::getInstance();
    const bool server = prog && prog->serverFeatures;
    const int n = server ? 12 : 13;
    // Allocated before the old array is deleted, so a failure leaves the former rows in use.
    auto* rows = new (std::nothrow) SampleFileKindRow[static_cast<std::size_t>(n)];
    if (!rows) return;
    const int* list = server ? SampleFileKindRowsServer : SampleFileKindRowsPlain;
    // The lists hold indexes into SampleFileKindTable, not kinds.
    for (int i = 0; i < n; ++i) rows[i] = SampleFileKindTable[list[i]];
    delete[] fileKindRows;
    fileKindRows = rows;
    fileKindRowCount = n;
    fileKindRowsSet = true;
}

// Also accepts the -1 that combopos returns before the rows are set up, and answers it with the
// row for other files.
const SampleFileKindRow& CVykSampleTreeCtrl::rowAt(int index) const {
    if (!fileKindRowsSet || index < 0 || index >= fileKindRowCount) return otherFilesRow();
    return fileKindRows[index];
}

CString CVykSampleTreeCtrl::getMessage(int index) {
    return ZynResources::getString(static_cast<UINT>(rowAt(index).typeNameStringId));
}
int CVykSampleTreeCtrl::getIconPos(int index) const { return rowAt(index).iconIndex; }
int CVykSampleTreeCtrl::getKey(int index) const { return rowAt(index).kind; }

// Positions run opposite to the rows: with 13 rows, row 0 is at position 12 and row 12 at position
// 0. An unknown kind gets the position of row 0. rowAt counts from the front, so the two numbers
// are not interchangeable.
int CVykSampleTreeCtrl::combopos(int kind) const {
    if (!fileKindRowsSet) return -1;
    for (int i = 0; i < fileKindRowCount; ++i)
        if (fileKindRows[i].kind == kind) return fileKindRowCount - 1 - i;
    return fileKindRowCount - 1;
}

int CVykSampleTreeCtrl::iconposincombo(int kind) const {
    for (int i = 0; i < fileKindRowCount && fileKindRows; ++i)
        if (fileKindRows[i].kind == kind) return fileKindRows[i].iconIndex;
    return fileKindRowCount - 1;
}

int CVykSampleTreeCtrl::GetIcon(const CString& path) const {
    int kind = getSampleFileKind(path);
    // Only kinds 1 to 6 and 25 to 30 keep their own icon; 24, for example, is treated as any other
    // file.
    if (!((kind >= 1 && kind <= 6) || (kind >= 25 && kind <= 30))) kind = SAMPLE_KIND_OTHER;
    return iconposincombo(kind);
}

// The path matters only for pictures, where it tells animated ones apart. Kinds other than picture
// and sound give an empty string.
CString CVykSampleTreeCtrl::getFTypeString(int kind, const CString& path) const {
    if (kind == SAMPLE_KIND_PICTURE) return isAnimatedGif(path) ? sampleNames.animatedPictureName : sampleNames.pictureName;
    if (kind == SAMPLE_KIND_SOUND) return sampleNames.soundName;
    return CString();
}

void CVykSampleTreeCtrl::getFilter(CStringArray& labels, CVykFileType::FileType type, bool withoutAllFiles) const {
    const SampleFileTypeFilter* rows = nullptr;
    int count = 0;
    if (CVykFileType::isPictureType(type)) {
        rows = ImagefilterTable;
        // The flag shortens the picture list alone, by leaving out its last row; sounds and style
        // sheets keep both rows.
        count = withoutAllFiles ? 11 : 12;
    } else if (type == CVykFileType::Sound) {
        rows = SoundfilterTable;
        count = 2;
    } else if (type == CVykFileType::StyleSheet) {
        rows = CSSfilterTable;
        count = 2;
    }
    for (int i = 0; i < count; ++i) {
        CString label = ZynResources::getString(static_cast<UINT>(rows[i].filterStringId));
        // A resource text such as "Pictures|*.gif" is cut to "Pictures"; a text without a bar is
        // used whole.
        const int bar = label.Find(u'|');
        if (bar >= 0) label = label.Left(bar);
        labels.Add(label);
    }
}

// Translates a row of the same filter tables into a kind. For an index out of range, or a type
// without a table, kind keeps its value, so the caller must set it beforehand.
void CVykSampleTreeCtrl::getFType(CVykFileType::FileType type, int filterIndex, int& kind) const {
    if (CVykFileType::isPictureType(type)) {
        if (filterIndex < 0 || filterIndex >= 12) return;
        kind = ImagefilterTable[filterIndex].fileType == kAllFilesCode ? SAMPLE_KIND_OTHER : SAMPLE_KIND_PICTURE;
    } else if (type == CVykFileType::Sound) {
        if (filterIndex < 0 || filterIndex >= 2) return;
        const int code = SoundfilterTable[filterIndex].fileType;
        if (code == 3) kind = SAMPLE_KIND_SOUND;
        else if (code == kAllFilesCode) kind = SAMPLE_KIND_OTHER;
    } else if (type == CVykFileType::StyleSheet) {
        if (filterIndex < 0 || filterIndex >= 2) return;
        const int code = CSSfilterTable[filterIndex].fileType;
        if (code == 4) kind = SAMPLE_KIND_CSS;
        else if (code == kAllFilesCode) kind = SAMPLE_KIND_OTHER;
    }
}
