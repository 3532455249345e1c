// CVykCommon: the product's numbered folders (materials, layouts, parts, scripts, work
// files...), its registry keys and its generator text.
//
// Product folders lie under one product root, which the host sets (setProductRoot); by
// default it is $ZYNEDIT_PRODUCT_ROOT, else the folder "product" beside the registry file
// ($XDG_CONFIG_HOME/zynedit/product/, else ~/.config/zynedit/product/). Folder 0 is the
// root itself, folder 8 (work files) is "work/", every other folder n is "folder<n>/"
// unless the host names it (setProductFolder). Folder paths end with "/". Sub-folders are
// relative names ("sub<n>" unless named), joined directly after a folder.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class CVykCommon {
public:
    // Numbers of folders that the library names on purpose.
    enum FolderType : int {
        FOLDER_PRODUCT_TOP = 0,
        FOLDER_WORK = 8,  // work files: re-encoded images, previews
    };
    using SubFolderType = int;

    // The folder of a type (ending with "/"); empty for a negative type or when no root is
    // known. priority: kept for callers; no effect.
    static CString getProductFolder(int type, int priority = 0);
    // The relative name of a sample sub-folder (no separator at either end); empty for a
    // negative type.
    static CString getProductSubFolder(int type);
    // The path of the file name in the folder when such a file exists, else empty. name
    // must be a plain file name or a relative path inside the folder.
    static CString getProductFilePath(int type, const CString& name, int priority = 0);
    // Appends the paths of the files of the folder whose extension is ext (without case;
    // empty ext: every file), in name order. clearFirst empties the list first. Answers
    // the number of paths appended.
    static int getProductFilePathAll(CStringArray& list, int type, const CString& ext,
                                     int priority, bool clearFirst);

    // Settings of the host (each put back by ZynProcessState::resetAll).
    static CString getProductRoot();
    static void setProductRoot(const CString& root);
    static void setProductFolder(int type, const CString& folder);  // absolute, or relative to the root
    static void setProductSubFolder(int type, const CString& name);

    // Tells the host (ZynUi::warning), once a process for each path and consequence, that
    // product data a feature needs is missing or cannot be read: the folder or file, what the
    // user meets without it (consequence, e.g. "the table dialog lists no table styles") and
    // the product root it was looked for under. An empty path: no product root is known.
    static void reportMissingProductData(const CString& path, const CString& consequence);
    // The same for a file that is there but damaged: `fault` says what is wrong with it
    // ("is empty", "is cut short: ..."), as a sentence goes on from the file's name.
    static void reportDamagedProductData(const CString& path, const CString& fault, const CString& consequence);

    // The text written as the GENERATOR of pages; variant: the product variant's name.
    static CString getGeneratorString(bool variant);

    // Registry keys under HKEY_CURRENT_USER.
    static CString getHKCUDedazor();             // "Software\Zyn\Dedazor"
    static CString getHKCUDedazorSettings();     // ...\Settings
    static CString getHKCUDedazorOptions();      // ...\Options
    static CString getHKCUDedazorContentsMgr();  // ...\ContentsMgr

    // File names of the external graphics tools in product folder 17.
    static CString getFileNameGraphicsTool();
    static CString getFileNameAnimator();
};
