// The material kind of an image by its folder: the product's own logo, button and shape
// folders, and folders of those names in the user's material folder.
#include "insertion/ZynElemFunc.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"

namespace {

enum MaterialFolder {
    FOLDER_MATERIALS = 19,
    FOLDER_PHOTO = 20,
    FOLDER_GRAPHICS = 27,
};
enum MaterialSubFolder {
    SUB_PHOTO_PARTS = 53,
    SUB_PHOTO_LOGO = 58,
    SUB_BUTTON = 79,
    SUB_LOGO = 80,
    SUB_SHAPE = 85,
};

// folder + sub-folders, each followed by a separator; empty when any part is unknown.
CString productFolder(int folder, std::initializer_list<int> subs) {
    CString path = CVykCommon::getProductFolder(folder);
    if (path.IsEmpty()) return CString();
    for (int sub : subs) {
        CString name = CVykCommon::getProductSubFolder(sub);
        if (name.IsEmpty()) return CString();
        path += name + u"/";
    }
    return path;
}

bool sameFolder(const CString& folder, const CString& productPath) {
    return !productPath.IsEmpty() && folder.CompareNoCase(productPath.GetString()) == 0;
}

}  // namespace

CString getMaterialKind(const CString& path) {
    CString folder = getBasePath(path.GetString());
    if (folder.IsEmpty()) return CString();
    CString materials = CVykCommon::getProductFolder(FOLDER_MATERIALS);
    bool inMaterials = !materials.IsEmpty() && under_root_p(folder.GetString(), materials.GetString());
    CString bare = folder;
    remove_end_yen_mark(bare);
    CString ownName = getBaseName(bare.GetString());

    struct Rule {
        const char16_t* kind;
        CString productPath;
        CString productPath2;
    } rules[] = {
        {u"logo", productFolder(FOLDER_GRAPHICS, {SUB_LOGO}), productFolder(FOLDER_PHOTO, {SUB_PHOTO_PARTS, SUB_PHOTO_LOGO})},
        {u"button", productFolder(FOLDER_GRAPHICS, {SUB_BUTTON}), CString()},
        {u"shape", productFolder(FOLDER_GRAPHICS, {SUB_SHAPE}), CString()},
    };
    for (const Rule& r : rules) {
        if (sameFolder(folder, r.productPath) || sameFolder(folder, r.productPath2)) return r.kind;
        if (inMaterials && ownName == r.kind) return r.kind;
    }
    return CString();
}
