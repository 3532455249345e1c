/*
 * Brings a page's images within a target's limits, shrinks single image files to a byte limit, and
 * looks up a page's banner element. checkPvcImage gathers image records through a collector, a
 * dialog settles the choice for each record, and carryOut then has writeRecord produce a file
 * before it changes the page's attributes. Both checkPvcImage and reducePvcImageSize end in
 * reduceAndWrite, which tries encodings in m_pBuffer and then writes the last state to disk. The
 * picoImage passed along is changed in place, so quality, palette and size carry over from one
 * step to the next. m_nSizeLimit has to be set before writeRecord runs, and m_pBuffer before a
 * trial write.
 */
#include "checking/ZynTagCheck.h"

#include "platform/files/FileStatus.h"
#include "checking/ZynPvcConvImgDlg.h"
#include "links/ImgUrlManipulator.h"
#include "links/PvcImgUrlManipulator.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Element.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/files/ZynTempFile.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/image/picoImage.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/windows/UiHandler.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Trial encodings grow their buffer in steps of this many bytes.
constexpr UINT kBufferStep = 0x7FFF;
// The order matters: the search takes the first level that fits, so going downwards yields the
// best quality under the limit.
constexpr int kQualities[] = {80, 75, 65, 55, 45, 30};
constexpr int kColors[] = {256, 128, 64, 32, 16, 8, 4, 2};

// Gives plain paths, so that writeRecord can compare a target with its source even if one carries
// the file: prefix and the other does not. Other strings come back unchanged.
CString localOf(const CString& urlOrPath) {
    if (is_protocol(urlOrPath.GetString(), u"file")) return strip_file_colon(urlOrPath.GetString());
    return urlOrPath;
}

// Digits and the minus sign are ASCII, so widening char by char gives valid UTF-16: 120 becomes
// u"120".
std::u16string decimal(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// An animation is written as its first frame: the reduced formats keep one picture.
bool flatten(picoImage& image) {
    // A still picture passes through untouched. After a successful run an animation has lost its
    // other frames for good, in the image object itself, and false makes the writers below return
    // 0.
    if (image.num_frames() <= 1) return true;
    std::unique_ptr<picoPseudoImage> pseudo = image.extract_pimage();
    return pseudo && image.set_pimage(pseudo.get(), 0, CPoint(0, 0), CSize(0, 0), true);
}

}  // namespace

CZynTagCheck::CZynTagCheck() = default;
CZynTagCheck::~CZynTagCheck() = default;

void CZynTagCheck::report(int kind, int level, const picoImage& image, long size) const {
    if (onTrial) onTrial(Trial{kind, level, image.width(), image.height(), size});
}

// ---- Trial and final writes -------------------------------------------------------------

long CZynTagCheck::writeJpeg(picoImage& image, const CString& path, int quality, bool toBuffer) {
    // The file name decides the format even for a trial in memory, so a path with another kind of
    // name gives 0 and nothing is encoded.
    if (CZynTktUtil::whatKindOfFile(path, false) != TKT_IMAGE || CZynTktUtil::whatKindOfImage(path) != TKT_IMAGE_JPEG)
        return 0;
    if (quality < 1 || quality > 100) quality = 75;
    if (!flatten(image)) return 0;
    // The level is stored in the image's own properties. reduceAndWrite reads it back from there
    // for the final write, which is how the quality found by the search reaches the file.
    image.image_prop().set_quantize_level(quality);
    long size = 0;
    if (toBuffer) {
        // The same buffer serves trial after trial. Without emptying and rewinding it, a short
        // encoding would follow, or lie over, the bytes of a longer one. The buffer must already
        // exist; reduceAndWrite creates it.
        m_pBuffer->SetLength(0);
        m_pBuffer->SeekToBegin();
        size = image.write_jpeg(m_pBuffer.get(), &image.image_prop());
        report(TKT_IMAGE_JPEG, quality, image, size);
    } else {
        size = image.write_jpeg(path, &image.image_prop());
    }
    return size;
}

long CZynTagCheck::writeGifOrPng(picoImage& image, const CString& path, int colors, bool toBuffer) {
    if (CZynTktUtil::whatKindOfFile(path, false) != TKT_IMAGE) return 0;
    const int kind = CZynTktUtil::whatKindOfImage(path);
    long size = 0;
    if (kind == TKT_IMAGE_PNG) {
        if (toBuffer) {
            m_pBuffer->SetLength(0);
            m_pBuffer->SeekToBegin();
            // The colour count plays no part in the PNG encoding; it is only passed on to report.
            size = image.write_png(m_pBuffer.get(), nullptr);
            report(kind, colors, image, size);
        } else {
            size = image.write_png(path, nullptr);
        }
        return size;
    }
    if (kind != TKT_IMAGE_GIF) return 0;
    if (colors < 1) colors = 256;
    const int mapKind = colors == 2 ? picoImage::MAP_MONO : picoImage::MAP_ADAPTIVE;
    if (!flatten(image)) return 0;
    // Reduces the palette only if the picture has more colours than asked for. A picture with 40
    // colours goes through the 256, 128 and 64 steps unchanged and is first quantized at 32.
    if (colors < 257 && image.num_colors() > colors)
        image.quantize_colors(colors, mapKind, 3, true, 0.9, 0.0, true);
    if (toBuffer) {
        m_pBuffer->SetLength(0);
        m_pBuffer->SeekToBegin();
        size = image.write_gif(m_pBuffer.get(), nullptr);
        report(kind, colors, image, size);
    } else {
        size = image.write_gif(path, nullptr);
    }
    return size;
}

// Returns the first size within the limit and leaves that quality set in the image. With a limit
// of 5000 and trials of 9000 at 80, 6100 at 75 and 4700 at 65, it returns 4700 and the level stays
// 65.
long CZynTagCheck::shrinkByQuality(picoImage& image, const CString& path, long limit) {
    long size = 0;
    for (int quality : kQualities) {
        size = writeJpeg(image, path, quality, true);
        if (size <= limit) return size;
    }
    // Last resort once 30 is still too big. The coarser chroma sampling stays set in the image, so
    // it also applies to later passes and to the final file. The size returned here may still
    // exceed the limit.
    image.image_prop().set_subsamps(2, 2);
    return writeJpeg(image, path, 1, true);
}

// Each step works on the palette the step before left behind, since quantizing changes the image
// itself. If even 2 colours are too many bytes, the size of that last trial is returned and the
// caller goes on to shrink the picture.
long CZynTagCheck::shrinkByColors(picoImage& image, const CString& path, long limit) {
    long size = 0;
    for (int colors : kColors) {
        size = writeGifOrPng(image, path, colors, true);
        if (size <= limit) return size;
    }
    return size;
}

long CZynTagCheck::reduceAndWrite(picoImage& image, const CString& path, long limit) {
    if (CZynTktUtil::whatKindOfFile(path, false) != TKT_IMAGE) return 0;
    const int kind = CZynTktUtil::whatKindOfImage(path);
    // Without a limit there is nothing to search for: the picture is written once as it stands,
    // with no trial, no flattening and no quantizing here.
    if (limit <= 0) {
        if (kind == TKT_IMAGE_GIF) {
            vGifProp props;
            props.flag = true;
            return image.write_gif(path, &props);
        }
        if (kind == TKT_IMAGE_JPEG) return image.write_jpeg(path, nullptr);
        if (kind == TKT_IMAGE_PNG) return image.write_png(path, nullptr);
        return 0;
    }
    m_pBuffer = std::make_unique<CMemFile>(kBufferStep);

    // Takes a tenth off each side, rounded down: 1000x800 becomes 900x720, then 810x648. A side of
    // 1 would become 0, so such a picture is refused and the search ends.
    const auto shrinkSize = [&image] {
        const int w = static_cast<int>(image.width() * 0.9);
        const int h = static_cast<int>(image.height() * 0.9);
        // A picture that cannot get smaller ends the search like a pass that gained nothing.
        return w >= 1 && h >= 1 && (w < image.width() || h < image.height()) && image.resize(w, h);
    };

    if (kind == TKT_IMAGE_JPEG) {
        long size = writeJpeg(image, path, image.image_prop().quantize_level(), true);
        long previous = size;
        // Alternates a full pass over the qualities with a smaller picture. With a limit of 5000,
        // a first trial of 9000 and a pass ending at 7000, the picture shrinks; a next pass ending
        // at 4800 leaves the loop. Requiring every pass to beat the one before guarantees an end,
        // but the result can then still be above the limit.
        while (size > limit) {
            size = shrinkByQuality(image, path, limit);
            if (size >= previous) break;
            previous = size;
            if (size > limit && !shrinkSize()) break;
        }
        // Repeats the last trial, this time to disk, with the level and picture size the search
        // left in the image.
        return writeJpeg(image, path, image.image_prop().quantize_level(), false);
    }
    if (kind == TKT_IMAGE_GIF || kind == TKT_IMAGE_PNG) {
        int colors = image.num_colors();
        // A GIF palette holds at most 256 colours, so an unknown or larger count starts at 256.
        if (kind == TKT_IMAGE_GIF && (colors < 1 || colors > 256)) colors = 256;
        long size = writeGifOrPng(image, path, colors, true);
        long previous = size;
        // A PNG is the same at every colour count: there is nothing to search.
        while (kind == TKT_IMAGE_GIF && size > limit) {
            size = shrinkByColors(image, path, limit);
            if (size >= previous) break;
            previous = size;
            if (size > limit && !shrinkSize()) break;
        }
        // Passing the count the picture already has means no further quantizing, so the file
        // matches the last trial.
        return writeGifOrPng(image, path, image.num_colors(), false);
    }
    return 0;
}

long CZynTagCheck::reducePvcImageSize(CString path, long limit) {
    const CString local = strip_file_colon(path.GetString());
    const std::filesystem::path native(zynNativePath(local.GetString()));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(native, ec)) return -1;
    std::ifstream in(native, std::ios::binary);
    if (!in) return -1;
    const auto length = std::filesystem::file_size(native, ec);
    if (ec) return -1;
    // Both sides are compared as signed 64-bit values; against the unsigned file size a negative
    // limit would turn into a huge one and every file would seem small enough.
    if (static_cast<long long>(length) <= static_cast<long long>(limit)) return static_cast<long>(length);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)))
        return -1;
    if (picoUtils::get_format(bytes.data(), bytes.size()) == PICO_FORMAT_NONE) return 0;
    picoImage image;
    // A picture that cannot be decoded is not "small enough": the caller learns it failed.
    if (!image.read(bytes.data(), static_cast<int>(bytes.size()))) return -1;
    return reduceAndWrite(image, local, limit);
}

// ---- The image check --------------------------------------------------------------------

bool CZynTagCheck::checkPvcImage(CZynUrlManSiteAdapterIF& adapter, Document* doc, CCSSDataManager* css,
                                 const CString& definition, const CString& srcPath, const CString& baseUrl,
                                 bool docRootMode, SiteIF* site, bool silent, bool relative, long sizeLimit) {
    // Kept in the member because writeRecord reads it from there when carryOut reaches it.
    m_nSizeLimit = sizeLimit;
    CDOMEngineer* engineer = CDOMEngineer::getInstance();
    if (!engineer) return true;
    if (!definition.IsEmpty()) engineer->loadTagChkDtd(definition, false);
    // With no definition loaded there are no limits to check against, so the page may go on.
    if (!engineer->getTagChkDtd()) return true;

    bool result = true;
    auto collector = std::make_unique<CPvcImgUrlManipulator>(adapter, srcPath, baseUrl, css, doc,
                                                             static_cast<int>(m_nSizeLimit), docRootMode);
    if (collector->enumLinkAndImageUrls(site) > 0) {
        const int answer = silent ? IDYES : AfxMessageBox(kAskConvert, MB_YESNOCANCEL, static_cast<UINT>(-1));
        if (answer == IDCANCEL) {
            result = false;
        } else if (answer == IDYES) {
            // The dialog and carryOut work on the same collector, which therefore has to outlive
            // both. Silent mode runs DoModal as well, with m_bShow off, because the conversion
            // depends on its IDOK.
            CZynPvcConvImgDlg dlg(collector.get(), nullptr);
            if (silent) dlg.m_bShow = false;
            if (relative) dlg.m_bUseWorkFolder = false;
            result = dlg.DoModal() == IDOK && carryOut(*collector, relative);
        }
    }
    return result;
}

bool CZynTagCheck::carryOut(CPvcImgUrlManipulator& collector, bool relative) {
    bool handled = false;
    const DocumentType* dtd = collector.getTargetDtd();
    for (CUrlRec* base : collector.getUrlRecs()) {
        auto* record = dynamic_cast<CPvcImgUrlRec*>(base);
        if (!record || !record->image) continue;
        int w = 0;
        int h = 0;
        bool setsSizes = false;
        if (record->sizeNotAllowed && record->resizeImage) {
            w = record->fitWidth;
            h = record->fitHeight;
            // Only a picture without a size in the page has its pixels scaled here. With both
            // attributes present, writeRecord keeps the source file and the new attribute values
            // alone do the resizing.
            if (record->attrWidth < 1 && record->attrHeight < 1) record->image->resize(w, h);
            setsSizes = true;
        } else {
            const CSize screen = record->image->screen_size();
            w = screen.cx;
            h = screen.cy;
        }
        CString location;
        // A file that could not be written leaves the page pointing where it did.
        if (!writeRecord(record, location)) continue;
        handled = true;

        CString url = location;
        if (!is_protocol(url.GetString(), u"file")) url = cat_file_colon(location.GetString());
        // Both the page and the image get the file: prefix first, so that relative_url works on
        // two addresses of the same form.
        if (relative) {
            const CString page = is_protocol(collector.getSrcPath().GetString(), u"file")
                                     ? collector.getSrcPath()
                                     : cat_file_colon(collector.getSrcPath().GetString());
            url = relative_url(get_base_url(page.GetString()).GetString(), url.GetString());
        }
        // Width and height change only if the picture was resized or converted; otherwise the
        // page's own values stay.
        const bool sizes = setsSizes || (record->formatNotAllowed && record->convertFormat);
        // One image can be used in several places, so every attribute node of the record gets the
        // new URL. Nodes of another kind are passed over.
        for (CNodeRec* node : record->nodeRecs) {
            if (!node || node->kind != NODE_ATTRIBUTE || !node->attribute || !node->element) continue;
            Element* element = node->element;
            element->setAttribute(node->attribute->getName(), std::u16string(url.GetString()));
            if (!sizes) continue;
            const std::u16string tag = element->getTagName();
            // An attribute the target definition does not know for this tag is removed rather than
            // set, since writing it would add a new finding to the page.
            if (DomUtBase::isAttrDefined(dtd, tag, u"width")) element->setAttribute(u"width", decimal(w));
            else element->removeAttribute(u"width");
            if (DomUtBase::isAttrDefined(dtd, tag, u"height")) element->setAttribute(u"height", decimal(h));
            else element->removeAttribute(u"height");
        }
    }
    return handled;
}

bool CZynTagCheck::writeRecord(CPvcImgUrlRec* record, CString& location) {
    location.Empty();
    if (!record || !record->image) return false;
    picoImage& image = *record->image;
    const CString target = localOf(record->getTargetUrl());
    const CString source = localOf(record->getOrgUrl());

    if (record->formatNotAllowed && record->convertFormat) {
        // Only GIF and PNG are written here; any other target format is a conversion that
        // cannot be made, and the page keeps its image.
        if (record->targetFormat != TKT_IMAGE_GIF && record->targetFormat != TKT_IMAGE_PNG) return false;
        if (target.IsEmpty() || target == source) return false;
        // GIF needs a palette, and reduceAndWrite does not quantize when there is no byte limit,
        // so it is done beforehand.
        if (record->targetFormat == TKT_IMAGE_GIF && !image.is_animation())
            image.quantize_colors(256, picoImage::MAP_ADAPTIVE, 3, false, 0.9, 0.0, true);
        if (reduceAndWrite(image, target, m_nSizeLimit) <= 0) return false;
        location = target;
        return true;
    }
    // Nothing has to be written if no resize was chosen or if the page's two size attributes can
    // carry it. The page is then pointed at the source file, which counts as success.
    if (!(record->resizeImage && record->sizeNotAllowed) || (record->attrWidth > 0 && record->attrHeight > 0)) {
        location = source;
        return true;
    }
    const char16_t* ext = nullptr;
    // The shrunk copy keeps the picture's own format. The extension must agree with it, because
    // reduceAndWrite picks the encoder by file name.
    switch (image.filetype()) {
    case PICO_FORMAT_GIF:
        ext = u".gif";
        if (!image.is_animation()) image.quantize_colors(256, picoImage::MAP_ADAPTIVE, 3, false, 0.9, 0.0, true);
        break;
    case PICO_FORMAT_JPEG: ext = u".jpg"; break;
    case PICO_FORMAT_PNG: ext = u".png"; break;
    default: return false;  // no format of its own to shrink in
    }
    if (target.IsEmpty()) return false;
    const CString folder = getBasePath(target.GetString());
    CString path = folder + getBaseFname(target.GetString()) + ext;
    // The shrunk copy never replaces its source.
    if (path == source) path = ZynTempFile::makeUniquePath(getBaseName(path.GetString()), folder, 0, CString());
    if (path.IsEmpty() || path == source) return false;
    if (reduceAndWrite(image, path, m_nSizeLimit) <= 0) return false;
    location = path;
    return true;
}

// ---- Banner lookup ----------------------------------------------------------------------

Element* CZynBannerUtil::getBannerElement(bool secondKind, CZynCoreAdapterIF* adapter,
                                          CZynUrlManSiteAdapterIF* siteAdapter) {
    if (!adapter || !siteAdapter) return nullptr;
    const CString baseHref = adapter->getBaseHref();
    const CString page = adapter->getmyabsurl();
    const bool docRootMode = adapter->addtosite() != 0;
    Document* document = adapter->getDocument();
    CCSSDataManager* css = adapter->getCssDataManager();
    CImgUrlManipulator collector(*siteAdapter, page, baseHref, css, document, docRootMode);
    collector.enumNodeUrls(adapter->getmysif(), nullptr);
    const int wanted = secondKind ? IMG_SOURCE_BANNER_SECOND : IMG_SOURCE_BANNER;
    for (CUrlRec* base : collector.getUrlRecs()) {
        const auto* record = dynamic_cast<const CImgUrlRec*>(base);
        // A record of the wanted kind without a usable node does not end the search; the next
        // records are still tried.
        if (!record || record->sourceKind != wanted) continue;
        for (const CNodeRec* node : record->nodeRecs)
            if (node && node->element) return node->element;
    }
    return nullptr;
}
