// CQelHTMLInsFile: putting images into the page. Loading an image through the site's
// property of its file (converting material images by their kind's policy), IMG elements
// with SRC, WIDTH, HEIGHT and BORDER, replacing a selected image's source while keeping its
// displayed size right, writing pictures in memory to work files under names taken at once.
#include "insertion/QelHTMLInsFile.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "insertion/ZynElemFunc.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/FileStatus.h"
#include "platform/files/ZynTempFile.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/image/picoImage.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/site/FileProperty.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ImgEditClass.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"
#include "platform/windows/UiHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr UINT kMessageWriteFailed = IDS_WORK_FILE_NOT_WRITTEN;
// Numbers tried after a name before giving up on it.
constexpr int kMaxWorkNumber = 100000;

// Properties are given back with release(), not delete; the holder makes every early return do so.
struct PropertyRelease {
    void operator()(BasePropertyIF* p) const {
        if (p) p->release();
    }
};
using PropertyHold = std::unique_ptr<BasePropertyIF, PropertyRelease>;

// CString holds UTF-16 while a wchar_t may hold a whole code point, so values from 0x10000 up are
// split into a surrogate pair. U+1F600 leaves 0xF600 after the subtraction, giving 0xD83D and
// 0xDE00. Null gives an empty string.
CString str16(const wchar_t* text) {
    CString out;
    if (!text) return out;
    std::u16string s;
    for (const wchar_t* c = text; *c; ++c) {
        auto v = static_cast<char32_t>(*c);
        if (v >= 0x10000) {
            v -= 0x10000;
            s += static_cast<char16_t>(0xD800 + (v >> 10));
            s += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            s += static_cast<char16_t>(v);
        }
    }
    return CString(s.c_str(), static_cast<int>(s.size()));
}

CString number(int value) {
    CString s;
    s.Format(u"%d", value);
    return s;
}

// The picture of a property's file: from its path, else from its bytes.
bool readProperty(picoImage& image, BasePropertyIF* property) {
    image.set_monitor(nullptr);
    const CString path = property->getFullPCPath();
    // A property with a path is decided by that path alone: a failed read there does not fall back
    // to the bytes.
    if (!path.IsEmpty()) return image.read(path.GetString());
    // The holder frees the bytes with delete[] on each way out. The size is capped at 0x7FFFFFFF
    // because the reader takes it as an int.
    std::unique_ptr<char[]> data(property->getData());
    const unsigned long size = property->getSize();
    if (!data || size == 0 || size > 0x7FFFFFFF) return false;
    return image.read(reinterpret_cast<const unsigned char*>(data.get()), static_cast<int>(size));
}

// Policy 0 stands both for a kind outside these three and for options that are not available.
unsigned short policyOfKind(const CString& kind) {
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (!options) return 0;
    if (kind == u"logo") return options->logoConvertPolicy;
    if (kind == u"button") return options->buttonConvertPolicy;
    if (kind == u"shape") return options->shapeConvertPolicy;
    return 0;
}

// The resource string serves as a format with the path as its one argument; if it is not found,
// the path is appended to the text instead. The path may be empty, when no work file name could be
// taken.
void reportWriteFailure(const CString& path) {
    CString text;
    if (const CString* format = ZynResources::findString(kMessageWriteFailed))
        text.Format(format->GetString(), path.GetString());
    else
        text = ZynResources::getString(kMessageWriteFailed) + u" " + path;
    AfxMessageBox(text.GetString(), MB_OK | MB_ICONEXCLAMATION, 0);
}

bool exists(const CString& path) {
    ZynFileStatus status;
    return zyn_stat(path.GetString(), &status);
}

// Takes path if it is free: creates it empty, failing when anything is there already.
bool reserve(const CString& path) {
    const std::string native = zynNativePath(path.GetString());
    if (native.empty()) return false;
    // O_EXCL makes the test and the creation one step, so two callers cannot both take the same
    // name. The empty file stays behind as the mark that the name is taken.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

CString withSeparator(const CString& folder) {
    CString f = folder;
    // An empty folder stays empty: a separator added to it would turn "no folder" into the root.
    if (!f.IsEmpty() && f[f.GetLength() - 1] != u'/') f += u'/';
    return f;
}

}  // namespace

// On success the file already exists, empty, and the caller must fill or delete it. A name present
// in destFolder is passed over but not reserved there, and an empty destFolder skips that test. On
// failure out is left as it was.
bool makeUniqueWorkName(CString& out, const CString& fileName, const CString& destFolder, const CString& workFolder) {
    // Only the name's last part counts, so a work file never lands outside the work folder.
    const CString name = ZynTempFile::plainName(fileName);
    if (name.IsEmpty() || workFolder.IsEmpty()) return false;
    const CString dest = withSeparator(destFolder), work = withSeparator(workFolder);
    if ((dest.IsEmpty() || !exists(dest + name)) && reserve(work + name)) {
        out = work + name;
        return true;
    }
    CString stem = u"file", ext = u"tmp";
    // The split is at the first dot, so the number goes before all extensions: "photo.gif" is
    // followed by "photo1.gif", "a.tar.gz" by "a1.tar.gz". A name without a dot loses its own stem
    // and becomes "file1.tmp".
    const int dot = name.Find(u'.');
    if (dot >= 0) {
        stem = name.Left(dot);
        ext = name.Mid(dot + 1);
    }
    for (int n = 1; n <= kMaxWorkNumber; ++n) {
        CString candidate;
        candidate.Format(u"%s%d.%s", stem.GetString(), n, ext.GetString());
        if (!dest.IsEmpty() && exists(dest + candidate)) continue;
        // Only a shortcut; reserve decides. A name taken between the two calls makes reserve fail,
        // and the loop goes on with the next number. The loop's limit also ends the search when
        // nothing can be created in the work folder.
        if (exists(work + candidate)) continue;
        if (reserve(work + candidate)) {
            out = work + candidate;
            return true;
        }
    }
    return false;
}

// Null unless isSelection answers false and the node it hands back is itself an IMG; an IMG deeper
// inside that node is not looked for.
Element* CQelHTMLInsFile::getSingleSelectedImage() const {
    if (!domUtil) return nullptr;
    Node* node = nullptr;
    int offset = 0;
    if (domUtil->isSelection(&node, offset)) return nullptr;
    if (!node || !node->isElement()) return nullptr;
    auto* element = static_cast<Element*>(node);
    return element->getElementID() == EID_IMG ? element : nullptr;
}

// Without anyImage only an IMG whose SRC is missing or empty qualifies, so an insertion fills a
// placeholder but does not overwrite a picture.
Element* CQelHTMLInsFile::getNoSrcImg(bool anyImage) const {
    Element* img = getSingleSelectedImage();
    if (!img) return nullptr;
    return anyImage || img->getAttribute(u"src").empty() ? img : nullptr;
}

picoImage* CQelHTMLInsFile::getPicoImage(const wchar_t* url, CString& outUrl) const {
    return getPicoImage(str16(url), outUrl);
}

// The caller owns the returned image. outUrl is set before anything can fail, so a null result
// still leaves the normalized address, which setImageSource writes into the page.
picoImage* CQelHTMLInsFile::getPicoImage(const CString& url, CString& outUrl) const {
    SiteIF* site = docUtil ? docUtil->getmysif() : adapter ? adapter->getmysif() : nullptr;
    const CString url2 = ZOZUtil::normalizeURL(site, url);
    outUrl = url2;
    PropertyHold property(ZOZUtil::getPropertyIF(site, url2, CString()));
    if (!property) return nullptr;
    const CString path = property->getFullPCPath();
    const unsigned short policy = policyOfKind(getMaterialKind(path));
    // After a conversion only outUrl changes, to the converted file; the picture returned is still
    // read from the original property. The converted property is outside a holder and is released
    // by hand.
    if (BasePropertyIF* converted =
            CZynElemFunc::convertImageFormatByDeviceMode(site, property.get(), policy, true, CString())) {
        outUrl = ZOZUtil::normalizeURL(site, converted->getUrl());
        converted->release();
    }
    auto image = std::make_unique<picoImage>();
    if (!readProperty(*image, property.get())) return nullptr;
    return image.release();
}

// SRC is written even if the picture cannot be loaded; width and height then stay 0 and no size
// attribute is touched. Otherwise they return the picture's own size, whether or not it was
// written, which insertImage needs for its ratio test.
Element* CQelHTMLInsFile::setImageSource(Element* img, const CString& url, int border, bool setWidth, bool setHeight,
                                         int& width, int& height) {
    width = height = 0;
    if (!img) return img;
    CWaitCursor wait;
    CString url2;
    std::unique_ptr<picoImage> image(getPicoImage(url, url2));
    img->setAttribute(u"SRC", pageLink(url2).str());
    // Attributes the document type does not define are not written. Without docUtil the question
    // goes to the type of the element's own document, or to a null type if it has none.
    auto defined = [&](const char16_t* attr) {
        return docUtil ? docUtil->isAttrDefined(img, attr) : DomUtBase::isAttrDefined(
                                                                  img->getOwnerDocument()
                                                                      ? img->getOwnerDocument()->getDocumentType()
                                                                      : nullptr,
                                                                  img->getTagName(), attr);
    };
    if (image) {
        width = image->width();
        height = image->height();
        if (setWidth && width != 0 && defined(u"WIDTH")) img->setAttribute(u"WIDTH", number(width).str());
        if (setHeight && height != 0 && defined(u"HEIGHT")) img->setAttribute(u"HEIGHT", number(height).str());
    }
    if (defined(u"BORDER")) img->setAttribute(u"BORDER", number(border).str());
    return img;
}

// The element is made with the picture's own size but is not yet in the page; placing it is up to
// the caller.
Element* CQelHTMLInsFile::createImage(const CString& url, int border) {
    if (!domUtil) return nullptr;
    Element* img = domUtil->createElementbyId(EID_IMG);
    if (!img) return nullptr;
    int w = 0, h = 0;
    return setImageSource(img, url, border, true, true, w, h);
}

Element* CQelHTMLInsFile::createIMG(int border, bool fromSamples) {
    CWnd* parent = adapter ? adapter->getParentWnd() : nullptr;
    CString chosen;
    if (fromSamples) {
        if (docUtil) chosen = docUtil->GetSampleFile(0, parent);
    } else if (adapter) {
        chosen = adapter->GetImageFile(adapter->getmysif(), adapter->getmyabsurl(), CString(), CString(), parent);
    }
    // Empty covers a cancelled choice as well as a missing docUtil or adapter.
    if (chosen.IsEmpty()) return nullptr;
    return createImage(ZOZUtil::PCPathtoURL(ZynGetLongPathName(chosen.GetString())), border);
}

// A selected image that getNoSrcImg accepts is changed in place; otherwise a new element is
// inserted. The result is the element now in the page, or null if nothing was inserted. With
// update false the caller has to refresh the views.
Element* CQelHTMLInsFile::insertImage(const CString& url, int border, bool update, bool anyImage, bool fit) {
    Element* target = getNoSrcImg(anyImage);
    CString src = url, link;
    Element* result = nullptr;
    if (target) {
        // A false answer abandons the insertion before the target is touched. This call is also
        // the only place where link can be filled, and a filled link later wraps the image in an A
        // element.
        if (fit && !fitImageFile(false, target, src, link)) return nullptr;
        CString unitW, unitH;
        // The old size and units have to be read now, because setImageSource may rewrite the
        // attributes they come from.
        const int w0 = domUtil ? domUtil->getCellWidth(target, unitW) : 0;
        const int h0 = domUtil ? domUtil->getCellHeight(target, unitH) : 0;
        CZynRollOverSvc rollOvers(target->getOwnerDocument());
        // Runs while the target still carries its old SRC, which setImageSource then replaces.
        rollOvers.changeImageSrc(target, src);
        const bool hadW = !target->getAttribute(u"width").empty();
        const bool hadH = !target->getAttribute(u"height").empty();
        const bool sized = hadW || hadH;
        int w = 0, h = 0;
        // An image with either size attribute keeps what it has; only one with neither gets the
        // new picture's own size.
        setImageSource(target, src, border, !sized, !sized, w, h);
        // Cross-multiplying compares the two shapes without rounding, in long long so the products
        // do not overflow. From 100 x 50 to a 400 x 200 picture both products are 20000 and the
        // size stays. With 400 x 300 they are 20000 and 30000, so HEIGHT is removed and the
        // browser derives it from the kept WIDTH. If the picture is exactly as wide as the old
        // size, its own height is written instead. Sizes with a unit, or with only one attribute,
        // are left alone.
        if (sized && unitW.IsEmpty() && unitH.IsEmpty() && w > 0 && h > 0 && hadW && hadH &&
            static_cast<long long>(h0) * w != static_cast<long long>(h) * w0) {
            if (w == w0)
                target->setAttribute(u"HEIGHT", number(h).str());
            else
                target->removeAttribute(u"HEIGHT");
        }
        if (!link.IsEmpty() && domUtil) {
            if (Element* a = domUtil->createElementbyId(EID_A)) {
                a->setAttribute(u"HREF", pageLink(link).str());
                // If the link cannot be put around the image, the unused A element is deleted and
                // the image stays without a link.
                if (domUtil->insertParent(target, a))
                    domUtil->setLayoutCurorEx(target, true);
                else
                    a->getOwnerDocument()->deleteNodes(a);
            }
        }
        result = target;
    } else {
        Element* img = createImage(url, border);
        if (!img) return nullptr;
        result = docUtil ? docUtil->insertElement(img, false, nullptr) : nullptr;
        if (!result) {
            // Only an element without a parent is deleted; one that did get into the tree belongs
            // to the page.
            if (img->getOwnerDocument() && !img->getParentNode()) img->getOwnerDocument()->deleteNodes(img);
            return nullptr;
        }
        if (domUtil) domUtil->setLayoutCurorEx(result, true);
    }
    if (update && adapter) adapter->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return result;
}

// Goes through a work file, since the page can only refer to a picture by address. The image is
// not freed here. Of the selected images only one without a source is filled.
Element* CQelHTMLInsFile::insertImage(picoImage* image, int border, int type, const CString& baseName, bool update) {
    if (!image || !docUtil || !docUtil->isAttrDefined(EID_IMG, u"SRC")) return nullptr;
    const CString path = saveImageToWorkFile(image, type, baseName, CString());
    // A picture that could not be written is not put into the page: the page would refer
    // to a missing file.
    if (path.IsEmpty()) return nullptr;
    return insertImage(ZOZUtil::PCPathtoURL(path), border, update, false, true);
}

// The border argument is ignored: images inserted this way get BORDER 0.
Element* CQelHTMLInsFile::insertIMG(const CString& url, int /*border*/, bool update) {
    return insertImage(url, 0, update, false, true);
}

Element* CQelHTMLInsFile::insertIMG(int border, bool fromSamples, bool update) {
    CWnd* parent = adapter ? adapter->getParentWnd() : nullptr;
    CString chosen;
    if (fromSamples) {
        if (docUtil) chosen = docUtil->GetSampleFile(0, parent);
    } else if (adapter) {
        chosen = adapter->GetImageFile(adapter->getmysif(), adapter->getmyabsurl(), CString(), CString(), parent);
    }
    if (chosen.IsEmpty()) return nullptr;
    CString url = ZOZUtil::PCPathtoURL(ZynGetLongPathName(chosen.GetString()));
    const COptionEngineer* options = COptionEngineer::getInstance();
    const bool photoBox = options && options->photoBoxOnInsert;
    // With photoBoxAfterInsert unset, the photo box works before the insertion, on a copy of the
    // selected image that carries the new source. Only the resulting SRC is taken over and the
    // copy is deleted, so the selected image itself is not altered by this step. Without a
    // selected image the step is skipped.
    if (!photoBoxAfterInsert && photoBox) {
        if (Element* selected = getSingleSelectedImage()) {
            auto* copy = static_cast<Element*>(selected->cloneNode(false));
            if (copy) {
                copy->setAttribute(u"src", url.str());
                if (handlePhotoBoxClass(copy) && !copy->getAttribute(u"src").empty())
                    url = CString(copy->getAttribute(u"src"));
                if (Document* doc = selected->getOwnerDocument()) doc->deleteNodes(copy);
            }
        }
    }
    // Inserted without a refresh, so that the views are updated once, after the photo box has made
    // its changes.
    Element* img = insertIMG(url, border, false);
    if (img && photoBoxAfterInsert && photoBox) handlePhotoBoxClass(img);
    if (update && img && adapter) adapter->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return img;
}

// Returns the path of the written file, or an empty string after telling the user. A null or empty
// image returns empty without a message.
CString CQelHTMLInsFile::saveImageToWorkFile(picoImage* image, int type, const CString& baseName, const CString& ext) {
    if (!image || image->empty()) return CString();
    enum { GIF, JPEG, PNG } format = GIF;
    int kind = TKT_IMAGE_NONE;
    // A recognized extension decides the format and overrides type. Otherwise types 0, 1 and 3
    // choose between JPEG and GIF by the picture, and other types keep GIF. The file's extension
    // follows from the format, not from ext.
    if (!ext.IsEmpty()) kind = CZynTktUtil::whatKindOfImage(baseName + u"." + ext);
    if (kind == TKT_IMAGE_GIF)
        format = GIF;
    else if (kind == TKT_IMAGE_JPEG)
        format = JPEG;
    else if (kind == TKT_IMAGE_PNG)
        format = PNG;
    else if (type == 0)
        format = image->image_type() == 1 ? JPEG : GIF;
    else if (type == 1 || type == 3)
        format = image->alpha_hint() == 1 ? JPEG : GIF;
    const CString name = baseName + (format == GIF ? u".gif" : format == JPEG ? u".jpg" : u".png");
    CString path;
    int written = 0;
    if (makeWorkFilePath(path, name)) {
        if (format == GIF) {
            vGifProp prop;
            prop.flag = true;
            prop.colors = 256;
            prop.colorMapKind = 1;
            // A GIF colour table holds at most 256 colours, so they are reduced before writing.
            // This is called on the caller's image, not on a copy.
            image->quantize_colors(256, 1, 3, false, 0.9, 0.0, 1);
            written = image->write_gif(path, &prop);
        } else if (format == JPEG) {
            written = image->write_jpeg(path, nullptr);
        } else {
            written = image->write_png(path, nullptr);
        }
    }
    // Still 0 when no name could be taken, so both failures end here; path is then empty and there
    // is nothing to delete.
    if (written < 1) {
        reportWriteFailure(path);
        // The name was taken empty for this file: give it back.
        if (!path.IsEmpty()) zynDeleteFile(path.GetString());
        return CString();
    }
    return path;
}

// The destination is the last folder opened for the site, else the document's folder. It only
// steers the choice of name; the file is created in the work folder. If either folder is unknown,
// no name is taken.
bool CQelHTMLInsFile::makeWorkFilePath(CString& out, const CString& fileName) {
    CParamEngineer* params = CParamEngineer::getInstance();
    const CString work = params ? params->getTempDirectory() : CString();
    SiteIF* site = docUtil ? docUtil->getmysif() : adapter ? adapter->getmysif() : nullptr;
    CString dest = ZOZUtil::getLastFolderForOpen(site, 1);
    if (dest.IsEmpty() && adapter) dest = adapter->getDocumentFolder();
    if (work.IsEmpty() || dest.IsEmpty()) return false;
    return makeUniqueWorkName(out, fileName, dest, work);
}

// The element comes from a toolkit function looked up at run time; null when the toolkit does not
// provide it.
Element* CQelHTMLInsFile::createUrlImg() {
    CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    auto make = functions ? reinterpret_cast<CreateUrlImgFunction>(functions->GetFunctionAddr(kCreateUrlImgFunction))
                          : nullptr;
    return make ? make(this) : nullptr;
}

Element* CQelHTMLInsFile::insertUrlImg() {
    Element* img = createUrlImg();
    if (!img || !docUtil) return nullptr;
    Element* inserted = docUtil->insertElement(img, false, nullptr);
    if (!inserted) return nullptr;
    if (domUtil) domUtil->setLayoutCurorEx(inserted, true);
    if (adapter) adapter->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return inserted;
}

// A size of 0 x 0 is the answer to every failure: no adapter, no property or an unreadable
// picture.
CSize CZynImageUtil::getImageSize(CZynCoreAdapterIF* adapter, const CString& path, CWnd* parent) {
    if (!adapter) return CSize(0, 0);
    PropertyHold property(
        ZOZUtil::getPropertyIF(adapter->getmysif(), path, adapter->getmyabsurl(), adapter->getBaseHref(), parent));
    if (!property) return CSize(0, 0);
    picoImage image;
    if (!readProperty(image, property.get())) return CSize(0, 0);
    return CSize(image.width(), image.height());
}
