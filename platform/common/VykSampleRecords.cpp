#include "platform/common/VykSampleRecords.h"

#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/windows/Resources.h"

namespace {

CString folder(int type) { return CVykCommon::getProductFolder(type, 0); }

// Fills the fields in declaration order from consecutive host strings.
template <std::size_t N>
void fillFromStrings(CString* const (&fields)[N], unsigned firstId) {
    for (std::size_t i = 0; i < N; ++i) {
        const CString* text = ZynResources::findString(firstId + static_cast<unsigned>(i));
        *fields[i] = text ? *text : CString();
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
    CString* const fields[] = {&pictureName, &soundName,  &animatedPictureName, &themeName,
                               &galleryName, &group29Name, &cssName,            &manualName,
                               &extraName1,  &extraName2, &extraName3,          &extraName4,
                               &appletName,  &scriptName, &htmlLayoutName,      &cssLayoutName};
    fillFromStrings(fields, kFirstStringId);
}

CVykGldString::CVykGldString() {
    CString* const fields[] = {&gldRootName, &gldName79, &gldName80, &gldName89, &gldName84,
                               &gldName85,   &gldName83, &gldName86, &gldName87, &gldName88};
    fillFromStrings(fields, kFirstStringId);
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
