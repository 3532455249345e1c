// The material browsers' configuration records: the folders of every group they can show
// (CVykSampleFolder), the captions of those groups (CVykSampleString), the captions of the
// web-graphics tool's material groups (CVykGldString) and the reader of a browser's
// last-used folder (CVykSampleItem). Plain values, copied member-wise.
//
// What the default constructors put in:
//  - CVykSampleFolder: CVykCommon::getProductFolder(n) for each field (every path ends with
//    "/"): sampleRoot 1, templateFolder 2, galleryFolder 3, manualFolder 4, extraFolder 5,
//    gldMaterialFolder 27, cssFolder 9, materialFolder 16, appletFolder 10, scriptFolder 11,
//    soundFolder 12, materialFolder2 13, materialFolder3 14, gldProgramFolder 17,
//    themeFolder 15, groupFolder3 18, groupFolder4 19, groupFolder11 20, groupFolder12 21,
//    htmlLayoutFolder 88, cssLayoutFolder 86.
//  - CVykSampleString: host strings IDS_SAMPLE_FIELD_PICTURE to IDS_SAMPLE_FIELD_CSS_LAYOUT, one per field in declaration order.
//  - CVykGldString: host strings IDS_GRAPHICS_ROOT to IDS_GRAPHICS_FRAME, one per field in declaration order.
//  - CVykSampleItem: the registry key it is given (below HKEY_CURRENT_USER) holds one value
//    per file type, named "LastFolder" followed by the type's number in decimal
//    ("LastFolder0" for pictures).
#pragma once

#include "platform/common/VykFileType.h"
#include "platform/windows/CString.h"
#include "platform/windows/ResourceIds.h"

class CVykSampleFolder {
public:
    CVykSampleFolder();
    CVykSampleFolder(const CVykSampleFolder&) = default;
    CVykSampleFolder& operator=(const CVykSampleFolder&) = default;
    virtual ~CVykSampleFolder() = default;

    CString sampleRoot;
    CString templateFolder;
    CString galleryFolder;
    CString manualFolder;
    CString extraFolder;
    CString gldMaterialFolder;  // ends with a separator: sub-folder names follow directly
    CString cssFolder;
    CString materialFolder;
    CString appletFolder;
    CString scriptFolder;
    CString soundFolder;
    CString materialFolder2;
    CString materialFolder3;
    CString gldProgramFolder;
    CString themeFolder;
    CString groupFolder3;
    CString groupFolder4;
    CString groupFolder11;
    CString groupFolder12;
    CString htmlLayoutFolder;
    CString cssLayoutFolder;
};

class CVykSampleString {
public:
    CVykSampleString();
    CVykSampleString(const CVykSampleString&) = default;
    CVykSampleString& operator=(const CVykSampleString&) = default;
    virtual ~CVykSampleString() = default;

    static constexpr unsigned kFirstStringId = IDS_SAMPLE_FIELD_PICTURE;

    CString pictureName;
    CString soundName;
    CString animatedPictureName;
    CString themeName;
    CString galleryName;
    CString group29Name;
    CString cssName;
    CString manualName;
    CString extraName1;
    CString extraName2;
    CString extraName3;
    CString extraName4;
    CString appletName;
    CString scriptName;
    CString htmlLayoutName;
    CString cssLayoutName;
};

class CVykGldString {
public:
    CVykGldString();
    CVykGldString(const CVykGldString&) = default;
    CVykGldString& operator=(const CVykGldString&) = default;
    virtual ~CVykGldString() = default;

    static constexpr unsigned kFirstStringId = IDS_GRAPHICS_ROOT;

    CString gldRootName;
    CString gldName79;
    CString gldName80;
    CString gldName89;
    CString gldName84;
    CString gldName85;
    CString gldName83;
    CString gldName86;
    CString gldName87;
    CString gldName88;
};

class CVykSampleItem {
public:
    CVykSampleItem(const CString& registryKey, CVykFileType::FileType type);
    CVykSampleItem(const CVykSampleItem&) = default;
    CVykSampleItem& operator=(const CVykSampleItem&) = default;
    virtual ~CVykSampleItem() = default;

    // The folder last used for the key and type; empty when none was stored.
    CString getLastFolderName() const;
    // Stores the folder last used for the key and type (the host calls it when the user
    // picks a file); false when the registry refuses the write.
    bool setLastFolderName(const CString& folder) const;

private:
    CString valueName() const;

    CString key_;
    int type_;
};
