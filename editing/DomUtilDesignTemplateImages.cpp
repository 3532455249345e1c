// DomUtil: the images a design template brings in its folder "i": the logo ("00log0.mif"),
// converted for the page's banner images and filed with the recycle database so that it
// can be edited again, and the spacer picture ("c.gif") of its layout images. Both are
// copied where the page can use them: the open site's folders, or the temporary folder.
#include "editing/DomUtil.h"
#include "editing/EditingServices.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileStatus.h"
#include "platform/files/ZynTempFile.h"
#include "platform/scriptdata/CZynRecycledDB.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

#include <vector>

namespace {

// Copies source to target, never over a different file; a target that already holds the
// same bytes is used as it is.
bool copyBeside(const CString& source, const CString& target) {
    if (source.IsEmpty() || target.IsEmpty()) return false;
    if (is_file(target.GetString())) return cmp_file(source.GetString(), target.GetString());
    return ZynCopyFile(source.GetString(), target.GetString(), 1, 0) != 0;
}

bool sameText(const std::u16string& value, const char16_t* literal) {
    return CString(value).CompareNoCase(literal) == 0;
}

}  // namespace

bool DomUtil::convertTemplateLogo(CString& path) const {
    CZynInsertionIF* insertion = zynService<CZynInsertionIF>();
    return insertion && insertion->convertImageFormat(path);
}

void DomUtil::supplyDesignTemplateImages(const CString& templatePath, bool toSite, Element* body) {
    if (!body) return;
    const CString folder = getBasePath(templatePath.GetString());
    const CString logoSource = folder + u"i/00log0.mif";
    const CString spacerSource = folder + u"i/c.gif";
    const COptionEngineer* options = COptionEngineer::getInstance();
    const bool useRecycled = options && options->useRecycledDB;
    CString recycleFolder = useRecycled ? CZynRecycledDB::GetTmpRecycledDBFolder() : CString();

    // Into the site: the spacer into its first optional folder (else beside its top page),
    // converted logos into its second (else beside the top page). Without a site to take
    // them, the images go where they go without toSite.
    CString spacerTarget;
    CString logoFolder;
    bool inSite = false;
    ZynSiteMgr::SITE_INFO info;
    if (toSite && ZynSiteMgr::getCurrentSiteInfo(info)) {
        const CString top = info.strArray[ZynSiteMgr::SITE_INFO::TOP_PAGE];
        const CString topFolder = top.IsEmpty() ? CString() : getBasePath(top.GetString());
        const CString& spacerFolder = info.strArray[ZynSiteMgr::SITE_INFO::FOLDER_1];
        const CString& logos = info.strArray[ZynSiteMgr::SITE_INFO::FOLDER_2];
        const CString spacerPlace = spacerFolder.IsEmpty() ? topFolder : spacerFolder;
        logoFolder = logos.IsEmpty() ? topFolder : logos;
        if (!spacerPlace.IsEmpty() && !logoFolder.IsEmpty()) {
            inSite = true;
            // The site may hold a different "c.gif": the spacer then takes a free name.
            spacerTarget = ZynTempFile::makeUniquePath(getBaseName(spacerSource.GetString()), spacerPlace, 0,
                                                       spacerSource);
        }
    }
    if (!inSite) {
        const CParamEngineer* params = CParamEngineer::getInstance();
        const CString temp = params ? params->getTempDirectory() : CString();
        spacerTarget = ZynTempFile::makeUniquePath(u"c.gif", temp, 0, CString());
    }

    ZynElementArray images;
    getElementByTagId(images, EID_IMG, false, body);
    std::vector<Element*> spacers;
    for (Element* img : images) {
        if (sameText(img->getAttribute(u"CLASS"), u"zyn_tmpl_img_banner")) {
            CString image = logoSource;
            if (!convertTemplateLogo(image) || image.IsEmpty()) continue;  // the IMG stays as it was
            if (inSite) {
                const CString copy = ZynTempFile::makeUniquePath(getBaseName(image.GetString()), logoFolder, 0,
                                                                 CString());
                // A logo that did not reach the site would leave the IMG naming nothing.
                if (copy.IsEmpty() || !ZynCopyFile(image.GetString(), copy.GetString(), 1, 0)) continue;
                recycleFolder = getBasePath(copy.GetString()) + u"__ZYN_Recycled/";
                image = copy;
            }
            img->setAttribute(u"SRC", cat_file_colon(image.GetString()).GetString());
            img->removeAttribute(u"CLASS");
            if (recycleFolder.IsEmpty()) continue;
            const CString stored = ZynTempFile::makeUniquePath(
                getBaseName(modifyExtention(image.GetString(), u"mif").GetString()), recycleFolder, 0, CString());
            if (useRecycled && !zynIsFolder(recycleFolder.GetString())) createFolderPath(recycleFolder.GetString());
            if (!stored.IsEmpty() && ZynCopyFile(logoSource.GetString(), stored.GetString(), 1, 0))
                CZynRecycledDB::AddLogo(image, stored, true);
        } else if (sameText(img->getAttribute(u"SRC"), u"i/c.gif")) {
            spacers.push_back(img);
        }
    }
    // The spacer IMGs name the copy only once it is there.
    if (spacers.empty() || !copyBeside(spacerSource, spacerTarget)) return;
    const CString address = cat_file_colon(spacerTarget.GetString());
    for (Element* img : spacers) img->setAttribute(u"SRC", address.GetString());
}
