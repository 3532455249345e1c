// Image format conversion: whether a picture must be re-encoded for the page (the policy,
// the wished name's kind, the formats the target device shows), which format it becomes,
// where the copy goes and under what name, and the recycle record of an art-object or
// photo-product source.
#include "insertion/ZynElemFunc.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileStatus.h"
#include "platform/files/ZynTempFile.h"
#include "platform/image/picoImage.h"
#include "platform/scriptdata/CZynRecycledDB.h"
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteIFNS.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/windows/NoCaseMatch.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"
#include "platform/windows/UiHandler.h"

#include <memory>

namespace {

constexpr UINT kMessageWriteFailed = IDS_WORK_FILE_NOT_WRITTEN;
constexpr int kFileTypePicture = 1;  // the site's "last folder for open" of pictures
constexpr const char16_t* kRecycledFolderName = u"__ZYN_Recycled/";
// A kind of content that is never written as JPEG.
constexpr int kCtNeverJpeg = 22;

enum class Output { jpeg, gif, png };

const char16_t* extensionOf(Output out) {
    switch (out) {
        case Output::jpeg: return u"jpg";
        case Output::gif: return u"gif";
        default: return u"png";
    }
}

// The user is told that the file could not be written.
void reportWriteFailure(const CString& path) {
    CString text;
    if (const CString* format = ZynResources::findString(kMessageWriteFailed))
        text.Format(format->GetString(), path);
    else
        text = ZynResources::getString(kMessageWriteFailed) + u" " + path;
    AfxMessageBox(text.GetString(), MB_OK | MB_ICONEXCLAMATION, 0);
}

// The GIF and PNG record: 256 colours of the picture's own, or black and white.
vGifProp gifRecord(convert_policy policy) {
    vGifProp prop;
    prop.flag = true;
    bool two = policy & CZynElemFunc::POLICY_TWO_COLOUR;
    prop.colors = two ? 2 : 256;
    prop.colorMapKind = two ? picoImage::MAP_MONO : picoImage::MAP_ADAPTIVE;
    return prop;
}

bool quantize(picoImage& image, const vGifProp& prop) {
    return image.quantize_colors(prop.colors, prop.colorMapKind, 3, false, 0.9, 0.0, 1);
}

// Writes the picture to path (a reserved, empty file) in the chosen format. A failure
// tells the user and removes the reserved file, so that no empty or partial file is left
// for a page to point at.
bool writePicture(picoImage& image, Output out, convert_policy policy, bool quantizePng, const CString& path) {
    int written = 0;
    if (!path.IsEmpty()) {
        vGifProp prop = gifRecord(policy);
        if (out == Output::jpeg) {
            written = image.write_jpeg(path, nullptr);
        } else if (out == Output::gif) {
            quantize(image, prop);
            written = image.write_gif(path, &prop);
        } else {
            bool reduce = quantizePng && !image.is_animation();
            if (reduce) quantize(image, prop);
            // The record limits a PNG's colours only where they were meant to be reduced:
            // otherwise a true-colour PNG stays true colour.
            bool useRecord = reduce || (policy & CZynElemFunc::POLICY_TWO_COLOUR);
            written = image.write_png(path, useRecord ? static_cast<const vImageProp*>(&prop) : nullptr);
        }
    }
    if (written >= 1) return true;
    if (!path.IsEmpty()) zynDeleteFile(path.GetString());
    reportWriteFailure(path);
    return false;
}

bool readPicture(picoImage& image, BasePropertyIF* source, const CString& full) {
    image.set_monitor(nullptr);
    if (!full.IsEmpty()) return image.read(full.GetString());
    std::unique_ptr<char[]> data(source->getData());
    unsigned long size = source->getSize();
    if (!data || size == 0 || size > 0x7FFFFFFF) return false;
    return image.read(reinterpret_cast<const unsigned char*>(data.get()), static_cast<int>(size));
}

CString existingFolderOrEmpty(const CString& folder) {
    return !folder.IsEmpty() && is_directory(folder.GetString()) ? folder : CString();
}

// Copies an art-object metafile (ct 20) or a photo-product file (ct 21) into the recycle
// database and files it with the converted picture.
void recordSource(int ct, const CString& source, const CString& written) {
    CString name = modifyExtention(getBaseName(written.GetString()).GetString(),
                                   ct == SiteIFNS::CT_MIF ? u"mif" : u"kovra");
    if (name.IsEmpty() || source.IsEmpty()) return;
    CString folder = CZynRecycledDB::GetTmpRecycledDBFolder();
    if (folder.IsEmpty()) return;
    // The copy's name is taken as it is chosen: two conversions never share one copy.
    CString copy = ZynTempFile::reserveUniquePath(name, folder, CString(), false);
    if (copy.IsEmpty()) return;
    if (!ZynCopyFileEx(source.GetString(), copy.GetString(), 0, 0)) {
        zynDeleteFile(copy.GetString());
        return;
    }
    if (ct == SiteIFNS::CT_KOVRA) {
        CZynRecycledDB::AddKovra(written, copy, true);
        return;
    }
    CString kind = getMaterialKind(source);
    if (kind == u"logo") CZynRecycledDB::AddLogo(written, copy, true);
    else if (kind == u"button") CZynRecycledDB::AddButton(written, copy, true);
    else if (kind == u"shape") CZynRecycledDB::AddShape(written, copy, true);
    else CZynRecycledDB::AddMif(written, copy, true);
}

}  // namespace

convert_policy CZynElemFunc::addDeviceFormats(convert_policy policy) {
    CDOMEngineer* dom = CDOMEngineer::getInstance();
    const DocumentType* dtd = dom ? dom->getTagChkDtd() : nullptr;
    if (!dtd) return policy;
    CStringArray formats;
    DomUtBase::getAvailableImageFormat(dtd, formats);
    for (int i = 0; i < formats.GetSize(); ++i) {
        const CString& f = formats[i];
        if (f.CompareNoCase(u"GIF") == 0 || f.CompareNoCase(u"ANIMGIF") == 0) policy |= POLICY_GIF;
        else if (f.CompareNoCase(u"JPEG") == 0) policy |= POLICY_JPEG;
        else if (f.CompareNoCase(u"PNG") == 0) policy |= POLICY_PNG;
    }
    return policy;
}

BasePropertyIF* CZynElemFunc::convertImageFormatV5(SiteIF* site, BasePropertyIF* source, convert_policy policy,
                                                   bool record, const CString& destName) {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!site || !source || !options || !options->convertImages) return nullptr;
    CString url = source->getUrl();
    // The wished name is a file name: whatever folders it names are dropped.
    CString wish = destName.IsEmpty() ? CString() : ZynTempFile::plainName(destName);
    if (policy == 0 && !wish.IsEmpty()) {
        switch (CZynTktUtil::whatKindOfImage(wish)) {
            case TKT_IMAGE_GIF: policy = POLICY_GIF; break;
            case TKT_IMAGE_JPEG: policy = POLICY_JPEG; break;
            case TKT_IMAGE_PNG: policy = POLICY_PNG; break;
            default: break;
        }
    }
    CString full = source->getFullPCPath();
    int ct = source->getCT();
    if (ct == SiteIFNS::CT_BY_FILE && !full.IsEmpty()) ct = OutSUtil::GetCT(full);

    // Formats the policy allows stay as they are.
    if ((ct == SiteIFNS::CT_GIF && (policy == 0 || (policy & POLICY_GIF))) ||
        (ct == SiteIFNS::CT_JPEG && (policy == 0 || (policy & POLICY_JPEG))) ||
        (ct == SiteIFNS::CT_PNG && (policy == 0 || (policy & POLICY_PNG))))
        return nullptr;

    picoImage image;
    if (!readPicture(image, source, full)) return nullptr;
    image.set_matte_color(255, 255, 255);

    bool jpeg;
    if (policy & (POLICY_GIF | POLICY_PNG | POLICY_TWO_COLOUR)) jpeg = false;
    else if (policy & POLICY_JPEG) jpeg = true;
    else if (ct == SiteIFNS::CT_MIF) jpeg = image.alpha_hint() == 1;
    else if (ct == kCtNeverJpeg) jpeg = false;
    else jpeg = image.image_type() == 1;
    Output out = jpeg ? Output::jpeg : (policy & POLICY_PNG) ? Output::png : Output::gif;

    // The folders: the work folder takes the copy; its name is kept free in dest too, so
    // that the copy can later join the page's site or its source under that name.
    CString work = CVykCommon::getProductFolder(CVykCommon::FOLDER_WORK);
    CString dest;
    CProgOptionEngineer* program = CProgOptionEngineer::getInstance();
    ZynSiteMgr::SITE_INFO info;
    if (program && program->convertIntoSiteFolder && ZynSiteMgr::getCurrentSiteInfo(info))
        dest = ZOZUtil::getLastFolderForOpen(site, kFileTypePicture);
    else if (!full.IsEmpty())
        dest = getBasePath(full.GetString());
    dest = existingFolderOrEmpty(dest);
    // A source in a recycle folder: its copy goes beside that folder.
    if (!full.IsEmpty() && CZynTktUtil::whatKindOfFile(full, false) == TKT_IMAGE) {
        CString folder = getBasePath(full.GetString());
        if (!folder.IsEmpty()) {
            CString parent = getBasePath(folder.GetString());
            if (endsWithNoCase(parent, kRecycledFolderName) && !work.IsEmpty() &&
                beginsWithNoCase(parent, work))
                work = parent.Left(parent.GetLength() - CString(kRecycledFolderName).GetLength());
        }
    }

    CString name = getBaseFname(url.GetString()) + u"." + extensionOf(out);
    CString path;
    if (!wish.IsEmpty()) {
        name = modifyExtention(wish.GetString(), extensionOf(out));
        CString openFolder;
        if (options->uniqueNameInOpenFolder)
            openFolder = existingFolderOrEmpty(ZOZUtil::getLastFolderForOpen(site, kFileTypePicture));
        path = ZynTempFile::reserveUniquePath(name, work, openFolder, true);
    } else {
        if (out != Output::jpeg && !dest.IsEmpty() && work.CompareNoCase(dest.GetString()) == 0)
            dest = ZOZUtil::getLastFolderForOpen(site, kFileTypePicture);
        path = ZynTempFile::reserveUniquePath(name, work, dest, true);
    }

    if (!writePicture(image, out, policy, options->quantizePngOutput != 0, path)) return nullptr;

    if ((ct == SiteIFNS::CT_MIF || ct == SiteIFNS::CT_KOVRA) && options->recordConvertedSources && record)
        recordSource(ct, full, path);

    auto* result = new FileProperty(site, ZOZUtil::PCPathtoURL(path));
    result->addRef();
    return result;
}

BasePropertyIF* CZynElemFunc::convertImageFormatByDeviceMode(SiteIF* site, BasePropertyIF* source,
                                                             unsigned short policy, bool record,
                                                             const CString& destName) {
    return convertImageFormatV5(site, source, addDeviceFormats(policy), record, destName);
}

BasePropertyIF* CZynElemFunc::convertImageFormat(SiteIF* site, BasePropertyIF* source, bool record,
                                                 const CString& destName) {
    return convertImageFormatByDeviceMode(site, source, 0, record, destName);
}

bool CZynElemFunc::convertImageFormatV5(CString& path, convert_policy policy, bool record, const CString& destName) {
    SiteIF* site = OutSMgr::findOutSite();
    if (!site) return false;
    bool converted = false;
    if (BasePropertyIF* source = ZOZUtil::getPropertyIF(site, path, CString())) {
        if (BasePropertyIF* result = convertImageFormatV5(site, source, policy, record, destName)) {
            CString written = result->getFullPCPath();
            result->release();
            if (!written.IsEmpty()) {
                path = written;
                converted = true;
            }
        }
        source->release();
    }
    site->release();
    return converted;
}

bool CZynElemFunc::convertImageFormatByDeviceMode(CString& path, unsigned short policy, bool record,
                                                  const CString& destName) {
    return convertImageFormatV5(path, addDeviceFormats(policy), record, destName);
}

bool CZynElemFunc::convertImageFormat(CString& path, bool record, const CString& destName) {
    return convertImageFormatByDeviceMode(path, 0, record, destName);
}

int CZynElemFunc::convertImageFormatV5DBAccess(picoImage* image, convert_policy policy, CString& path) {
    if (!image || image->empty()) return 0;
    image->set_matte_color(255, 255, 255);
    bool jpeg = !(policy & (POLICY_GIF | POLICY_PNG | POLICY_TWO_COLOUR)) &&
                ((policy & POLICY_JPEG) || image->image_type() == 1);
    Output out = jpeg ? Output::jpeg : (policy & POLICY_PNG) ? Output::png : Output::gif;
    CString folder = getBasePath(path.GetString());
    CString name = getBaseFname(path.GetString()) + u"." + extensionOf(out);
    COptionEngineer* options = COptionEngineer::getInstance();
    bool inOpenFolder = options && options->uniqueNameInOpenFolder;
    CString target = ZynTempFile::reserveUniquePath(name, folder, CString(), !inOpenFolder);
    // A picture in memory is reduced whenever it is not animated: no option is asked.
    if (!writePicture(*image, out, policy, true, target)) return 0;
    path = target;
    return 1;
}

int CZynElemFunc::convertImageFormatByDeviceModeDBAccess(picoImage* image, CString& path, unsigned short policy) {
    return convertImageFormatV5DBAccess(image, addDeviceFormats(policy), path);
}
