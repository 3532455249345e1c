#include "platform/common/VykSampleRecords.h"

#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/windows/Resources.h"

namespace {

CString folder(int type) { return CVykCommon::getProductFolder(type, 0); }

// A caption and the host string that fills it.
struct CaptionField {
    CString* field;
    unsigned stringId;
};

template <std::size_t N>
void fillFromStrings(const CaptionField (&fields)[N]) {
    for (const CaptionField& f : fields) {
        const CString* text = ZynResources::findString(f.stringId);
        *f.field = text ? *text : CString();
    }
}

}  // namespace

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
    const CaptionField fields[] = {{&pictureName, 5660},    {&soundName, 5661},  {&animatedPictureName, 5662}, {&themeName, 5663},
                                   {&galleryName, 5664},    {&group29Name, 5665}, {&cssName, 5666},             {&manualName, 5667},
                                   {&extraName1, 5668},     {&extraName2, 5669}, {&extraName3, 5670},          {&extraName4, 5671},
                                   {&appletName, 5672},     {&scriptName, 5673}, {&htmlLayoutName, 5674},      {&cssLayoutName, 5675}};
    fillFromStrings(fields);
}

CVykGldString::CVykGldString() {
    const CaptionField fields[] = {{&gldRootName, 5680}, {&gldName79, 5681}, {&gldName80, 5682}, {&gldName89, 5683},
                                   {&gldName84, 5684},   {&gldName85, 5685}, {&gldName83, 5686}, {&gldName86, 5687},
                                   {&gldName87, 5688},   {&gldName88, 5689}};
    fillFromStrings(fields);
}

CVykSampleItem::CVykSampleItem(const CString& registryKey, CVykFileType::FileType type)
    : key_(registryKey), type_(type) {}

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
    if (key_.IsEmpty()) return false;
    CRegistryBase reg(key_, HKEY_CURRENT_USER, 1, 1, 0);
    return reg.SetValueString(valueName(), folder);
}
