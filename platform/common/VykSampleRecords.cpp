/*
 * Fills the material browsers' records as they are constructed and keeps a browser's last folder
 * in the registry. Folder paths come from CVykCommon by number and captions from the string
 * resources by id; both are fetched once, in the constructor, and nothing here refreshes them
 * later. The registry part shares no state with those records: its reading and writing meet only
 * in the value name that both derive from the file type.
 */
#include "platform/common/VykSampleRecords.h"

#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"

namespace {

CString folder(int type) { return CVykCommon::getProductFolder(type, 0); }

// A caption and the host string that fills it.
struct CaptionField {
    // Points into the record under construction, so such a table serves only inside the
    // constructor that builds it.
    CString* field;
    unsigned stringId;
};

// N is deduced from the table, so a new row needs no count changed.
template <std::size_t N>
void fillFromStrings(const CaptionField (&fields)[N]) {
    for (const CaptionField& f : fields) {
        // An id without a string leaves its caption empty instead of failing the constructor.
        const CString* text = ZynResources::findString(f.stringId);
        *f.field = text ? *text : CString();
    }
}

}  // namespace

// The numbers do not run with the fields (cssFolder takes 9, the next field 16), so a new field
// needs its own number and not simply the next one.
CVykSampleFolder::CVykSampleFolder()
    : sampleRoot(folder(1)),
      templateFolder(folder(2)),
      galleryFolder(folder(3)),
      manualFolder(folder(4)),
      extraFolder(folder(5)),
      gldMaterialFolder(folder(27)),
      cssFolder(folder(9)),
      materialFolder(folder(16)),
      appletFolder(folder(10)),
      scriptFolder(folder(11)),
      soundFolder(folder(12)),
      materialFolder2(folder(13)),
      materialFolder3(folder(14)),
      gldProgramFolder(folder(17)),
      themeFolder(folder(15)),
      groupFolder3(folder(18)),
      groupFolder4(folder(19)),
      groupFolder11(folder(20)),
      groupFolder12(folder(21)),
      htmlLayoutFolder(folder(88)),
      cssLayoutFolder(folder(86)) {}

CVykSampleString::CVykSampleString() {
    const CaptionField fields[] = {{&pictureName, IDS_SAMPLE_FIELD_PICTURE},
                                   {&soundName, IDS_SAMPLE_FIELD_SOUND},
                                   {&animatedPictureName, IDS_SAMPLE_FIELD_ANIMATED_PICTURE},
                                   {&themeName, IDS_SAMPLE_FIELD_THEME},
                                   {&galleryName, IDS_SAMPLE_FIELD_GALLERY},
                                   {&group29Name, IDS_SAMPLE_FIELD_COLLECTION},
                                   {&cssName, IDS_SAMPLE_FIELD_STYLE_SHEET},
                                   {&manualName, IDS_SAMPLE_FIELD_MANUAL},
                                   {&extraName1, IDS_SAMPLE_FIELD_EXTRA1},
                                   {&extraName2, IDS_SAMPLE_FIELD_EXTRA2},
                                   {&extraName3, IDS_SAMPLE_FIELD_EXTRA3},
                                   {&extraName4, IDS_SAMPLE_FIELD_EXTRA4},
                                   {&appletName, IDS_SAMPLE_FIELD_APPLET},
                                   {&scriptName, IDS_SAMPLE_FIELD_SCRIPT},
                                   {&htmlLayoutName, IDS_SAMPLE_FIELD_HTML_LAYOUT},
                                   {&cssLayoutName, IDS_SAMPLE_FIELD_CSS_LAYOUT}};
    fillFromStrings(fields);
}

CVykGldString::CVykGldString() {
    // Each row names both its field and its id, so neither the order of the rows nor the digits in
    // the field names affect which caption goes where.
    const CaptionField fields[] = {{&gldRootName, IDS_GRAPHICS_ROOT},       {&gldName79, IDS_GRAPHICS_LOGO},
                                   {&gldName80, IDS_GRAPHICS_BUTTON},       {&gldName89, IDS_GRAPHICS_BANNER},
                                   {&gldName84, IDS_GRAPHICS_HEADING},      {&gldName85, IDS_GRAPHICS_BACKGROUND},
                                   {&gldName83, IDS_GRAPHICS_ICON},         {&gldName86, IDS_GRAPHICS_LINE},
                                   {&gldName87, IDS_GRAPHICS_ILLUSTRATION}, {&gldName88, IDS_GRAPHICS_FRAME}};
    fillFromStrings(fields);
}

CVykSampleItem::CVykSampleItem(const CString& registryKey, CVykFileType::FileType type)
    : key_(registryKey), type_(type) {}

// The type's number is part of the stored name: Script, 9, uses "LastFolder9". Renumbering
// CVykFileType would make a type read the folder stored for another.
CString CVykSampleItem::valueName() const {
    CString name;
    name.Format(u"LastFolder%d", type_);
    return name;
}

CString CVykSampleItem::getLastFolderName() const {
    if (key_.IsEmpty()) return CString();
    CRegistryBase reg(key_, HKEY_CURRENT_USER, 0, 0, 0);
    return reg.GetValueString(valueName());
}

bool CVykSampleItem::setLastFolderName(const CString& folder) const {
    // Without a key nothing is remembered: the write answers false and the read an empty folder,
    // both before a registry object is made.
    if (key_.IsEmpty()) return false;
    CRegistryBase reg(key_, HKEY_CURRENT_USER, 1, 1, 0);
    return reg.SetValueString(valueName(), folder);
}
