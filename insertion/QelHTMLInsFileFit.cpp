// CQelHTMLInsFile: fitting an image file to the size the page shows it at (a smaller copy
// in the work folder after the user's choice, optionally linked to the original), and the
// photo-box classes applied to page images and to previews.
#include "insertion/QelHTMLInsFile.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "insertion/ZynEditMif.h"
#include "insertion/ZynImgResizeDlg.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/FileStatus.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/image/picoImage.h"
#include "platform/scriptdata/CZynRecycledDB.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ImgEditClass.h"
#include "platform/toolkit/TktUtil.h"

#include <memory>

namespace {

// imageFitFlags bit: art-object metafile images take part in fitting.
constexpr DWORD kFitMetafiles = 0x8;
// The resize mode metafiles are scaled with.
constexpr int kMetafileResizeMode = 2;

// Read from the options on each call, so a changed setting counts at once. Without the options
// engineer metafiles are left out.
bool fitsMetafiles() {
    const COptionEngineer* options = COptionEngineer::getInstance();
    return options && (options->imageFitFlags & kFitMetafiles);
}

// Any value outside these three means that no answer is remembered, and fitImageFile then asks the
// user.
bool isChoice(int value) {
    return value == CZynImgResizeDlg::kResizedCopy || value == CZynImgResizeDlg::kResizedCopyWithLink ||
           value == CZynImgResizeDlg::kKeepFile;
}

// The displayed size derived where the page gives one dimension only. False when the
// picture has no size to derive from.
bool deriveDisplaySize(int w, int h, int& dispW, int& dispH) {
    // At least one of dispW and dispH must be positive on entry, which both callers check first.
    // For a 400 x 300 picture with only a width of 200 on the page, dispH becomes 300 * 200 / 400
    // = 150. The product is formed in long long so that large pictures do not overflow int, and
    // the division drops the fraction.
    if (w <= 0 || h <= 0) return false;
    if (dispW < 1) dispW = static_cast<int>(static_cast<long long>(w) * dispH / h);
    if (dispH < 1) dispH = static_cast<int>(static_cast<long long>(h) * dispW / w);
    return true;
}

// The image-editing object of toolkit function 40167, made on first need, deleted at the end.
class ImgEditHold {
public:
    ~ImgEditHold() {
        if (edit_) edit_->deleteThis();
    }
    CZynImgEditIF* get() {
        // A failed lookup is not remembered, so the next call tries again. Callers must accept
        // null, and must not delete the object, which belongs to this holder.
        if (!edit_) {
            CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
            auto make = functions ? reinterpret_cast<CreateImgEditFunction>(functions->GetFunctionAddr(kImgEditFunction))
                                  : nullptr;
            if (make) edit_ = make();
        }
        return edit_;
    }

private:
    CZynImgEditIF* edit_ = nullptr;
};

}  // namespace

// Returns false only when the user leaves the size dialog without OK. True also covers every case
// with nothing to do, so a caller learns of a new copy by comparing src with its former value.
// linkTarget is filled only for the choice that links to the original.
bool CQelHTMLInsFile::fitImageFile(bool noFit, Element* img, CString& src, CString& linkTarget) {
    Document* document = adapter ? adapter->getDocument() : nullptr;
    if (!img) return true;
    DomUtil util(document);
    CString unit;
    // With noFit both sizes are zero and the function ends at the test below, before any file is
    // read.
    int dispW = noFit ? 0 : util.getCellWidth(img, unit);
    int dispH = noFit ? 0 : util.getCellHeight(img, unit);
    if (dispW <= 0 && dispH <= 0) return true;

    const int kind = CZynTktUtil::whatKindOfImage(src);
    CString pcPath = ZOZUtil::URLtoPCPath(src);
    if (pcPath.IsEmpty()) pcPath = src;
    CString refName;
    int refType = ZYNRECYCLEDDB::DT_ANY;
    // The source's reference name and type are looked up now, so that a copy made further down can
    // be recorded with the same type.
    const bool recorded = CZynRecycledDB::GetReferenceFileName(pcPath, refName, refType);

    std::unique_ptr<picoImage> image;
    // A metafile is not even loaded while the option is off; the null image then ends the function
    // as a success.
    if (fitsMetafiles() || kind != TKT_IMAGE_MIF) {
        CString used;
        image.reset(getPicoImage(src, used));
    }
    if (!image) return true;
    const int w = image->width(), h = image->height();
    const bool animated = image->is_animation();
    // A picture without a size has nothing to be fitted to.
    if (!deriveDisplaySize(w, h, dispW, dispH)) return true;
    // Compared after the missing side was derived: a 400 x 300 picture with only the width 400
    // given counts as 400 x 300 and is left alone. Animations are never resized here.
    if ((w == dispW && h == dispH) || animated) return true;

    Node* parent = img->getParentNode();
    // Linking is offered only where the image's parent may hold an A element, since the link is
    // later put around the image.
    const bool canLink = parent && util.canContainUt(parent, EID_A, false);
    COptionEngineer* options = COptionEngineer::getInstance();
    // Without options the plain resized copy is made and no question is asked.
    int choice = options ? options->imageResizeChoice : CZynImgResizeDlg::kResizedCopy;
    if (isChoice(choice)) {
        // A remembered choice to link gives way to the plain copy where no link is allowed. The
        // stored option itself stays as it was.
        if (choice == CZynImgResizeDlg::kResizedCopyWithLink && !canLink) choice = CZynImgResizeDlg::kResizedCopy;
    } else {
        CZynImgResizeDlg dlg(true, nullptr);
        dlg.canLink = canLink;
        if (dlg.DoModal() != IDOK) return false;
        // What is remembered and what applies now are two separate values. If the remembered one
        // passes isChoice, the next image is handled without the dialog.
        if (options) options->imageResizeChoice = dlg.getRememberedChoice();
        choice = dlg.getChoice();
    }
    // This has to come before src is replaced below, or the link would lead to the small copy and
    // not to the original.
    if (choice == CZynImgResizeDlg::kResizedCopyWithLink) linkTarget = src;
    if (choice == CZynImgResizeDlg::kResizedCopy || choice == CZynImgResizeDlg::kResizedCopyWithLink) {
        if (kind == TKT_IMAGE_MIF) {
            // A metafile is scaled from its own file, not from the loaded picture, and it is
            // written for a larger display size as well as for a smaller one.
            CZynEditMif mif(ZOZUtil::URLtoPCPath(src));
            mif.resize(dispW, dispH, kMetafileResizeMode);
            CString path;
            // This reserves a file name in the work folder, so a failed write has to remove the
            // file again. src then keeps the original.
            if (makeWorkFilePath(path, getBaseName(pcPath.GetString()))) {
                if (mif.writeMif(path))
                    src = ZOZUtil::PCPathtoURL(path);
                else
                    zynDeleteFile(path.GetString());  // the name taken for it is given back
            }
        } else if (dispW < w || dispH < h) {
            // Only pictures with at least one side to shrink get here: 400 x 300 shown at 800 x
            // 600 keeps its file. The resize changes the loaded picture, and the source file is
            // not written to.
            if (image->resize(dispW, dispH)) {
                const CString newPath =
                    saveImageToWorkFile(image.get(), 1, getBaseFname(pcPath.GetString()), getBaseExt(pcPath.GetString()));
                if (!newPath.IsEmpty()) {
                    // src changes only once the copy is saved, so a failed resize or save leaves
                    // the page on the original file.
                    src = ZOZUtil::PCPathtoURL(newPath);
                    // A copy is recorded only if its source was, with the source's type and a new
                    // name derived from the source's reference name.
                    if (recorded)
                        CZynRecycledDB::AddRecycled(refType, newPath, CZynRecycledDB::getNewRefName(newPath, refName, false),
                                                    true);
                }
            }
        }
    }
    return true;
}

// Applies the tests of fitImageFile without asking or writing anything. It is stricter with
// metafiles, which must also be larger than their display size.
bool CQelHTMLInsFile::isResizable(Element* img) const {
    if (!img || img->getElementID() != EID_IMG || img->getAttribute(u"src").empty() || !adapter) return false;
    const CString src = ZOZUtil::getAbsUrl(CString(img->getAttribute(u"src")), adapter->getmyabsurl(),
                                           adapter->getBaseHref(), CString());
    DomUtil util(adapter->getDocument());
    CString unit;
    int dispW = util.getCellWidth(img, unit);
    int dispH = util.getCellHeight(img, unit);
    if (dispW <= 0 && dispH <= 0) return false;
    // Tested before the load, so that an excluded metafile costs no decoding.
    if (!fitsMetafiles() && CZynTktUtil::whatKindOfImage(src) == TKT_IMAGE_MIF) return false;
    CString used;
    std::unique_ptr<picoImage> image(getPicoImage(src, used));
    if (!image) return false;
    const int w = image->width(), h = image->height();
    if (!deriveDisplaySize(w, h, dispW, dispH)) return false;
    // One side larger than the display is enough: 400 x 300 shown at 200 x 150 gives true, at 800
    // x 600 false.
    return (w != dispW || h != dispH) && (w > dispW || h > dispH) && !image->is_animation();
}

bool CQelHTMLInsFile::resizeImage(bool useHref, bool update) {
    Element* img = getSingleSelectedImage();
    if (!img || !adapter) return false;
    const char16_t* attr = useHref ? u"href" : u"src";
    const CString before(img->getAttribute(attr));
    CString value = ZOZUtil::getAbsUrl(before, adapter->getmyabsurl(), adapter->getBaseHref(), CString());
    // fitImageFile works on value in place, so the absolute URL is kept to tell afterwards whether
    // a copy has replaced it.
    const CString absolute = value;
    CString link;
    const bool fitted = fitImageFile(useHref, img, value, link);
    if (fitted) {
        // Only a copy that was made changes the attribute: the page keeps its own form of
        // the URL otherwise, and an IMG never gets an attribute it did not have.
        if (value != absolute && !value.IsEmpty()) img->setAttribute(attr, pageLink(value, before).str());
        // The link may be wanted even if src did not change, so it is handled apart from the
        // attribute above.
        if (!link.IsEmpty() && domUtil) {
            if (Element* a = domUtil->createElementbyId(EID_A)) {
                a->setAttribute(u"href", pageLink(link).str());
                // If the A cannot be put around the image, it is deleted from its document, so
                // that no loose element is left behind.
                if (domUtil->insertParent(img, a))
                    domUtil->setLayoutCurorEx(img, true);
                else if (Document* doc = a->getOwnerDocument())
                    doc->deleteNodes(a);
            }
        }
        // The views are refreshed after every run that was not cancelled, whether or not a copy
        // was made.
        if (update) adapter->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    }
    return fitted;
}

// Carries out on the page image each effect or command that its class attribute names, in the
// order the class table returns them. The result is true if at least one operation succeeded.
bool CQelHTMLInsFile::handlePhotoBoxClass(Element* img) {
    if (!img || img->getElementID() != EID_IMG) return false;
    const CString classAttr(img->getAttribute(u"class"));
    if (classAttr.IsEmpty()) return false;
    CZynImgEditClass classes;
    classes.loadClassses();
    CStringArray items;
    classes.getItemByClass(classAttr, items);
    ImgEditHold edit;
    bool any = false;
    for (int i = 0; i < items.GetSize(); ++i) {
        const int index = classes.getIndex(items[i]);
        if (index < 0) continue;
        if (classes.getType(index) == CZynImgEditClass::TYPE_EFFECT) {
            const int effect = classes.getPicoEffectIndex(index);
            if (effect < 0) continue;
            // The call stands to the left of || so that it always runs. With any first, the
            // remaining operations would be skipped after the first success.
            if (CZynImgEditIF* e = edit.get())
                any = e->applyOperation(0, CZynImgEditClass::kEffectOperation, img, adapter, 0, effect, 0) || any;
        } else if (classes.getType(index) == CZynImgEditClass::TYPE_COMMAND) {
            const int command = classes.getResId(index);
            const int operation = CZynImgEditClass::operationOfCommand(command);
            if (operation < 0) continue;
            const int clip = classes.getClipHeight(index);
            // Only the clip command passes a value, and only a height above 1: a height of 120
            // goes out as 120, while 1 or any other command gives 0.
            const int value = command == CZynImgEditClass::kClipCommand && clip > 1 ? clip : 0;
            if (CZynImgEditIF* e = edit.get()) any = e->applyOperation(0, operation, img, adapter, 0, value, 0) || any;
        }
    }
    return any;
}

// Does for a loaded picture what handlePhotoBoxClass does for a page element. The picture is
// changed in place and stays the caller's; neither the document nor a file is touched.
bool CQelHTMLInsFile::applyEffectPreview(picoImage* image, const CString& classAttr) {
    if (!image) return false;
    CZynImgEditClass classes;
    classes.loadClassses();
    CStringArray items;
    classes.getItemByClass(classAttr, items);
    ImgEditHold edit;
    bool any = false;
    for (int i = 0; i < items.GetSize(); ++i) {
        const int index = classes.getIndex(items[i]);
        if (index < 0) continue;
        if (classes.getType(index) == CZynImgEditClass::TYPE_EFFECT) {
            const int effect = classes.getPicoEffectIndex(index);
            // The editing object is fetched only for a valid effect, so a class list with commands
            // alone never creates it.
            CZynImgEditIF* e = effect >= 0 ? edit.get() : nullptr;
            if (!e) continue;
            // Each getEffect() result is given back right after its use, apart from the editing
            // object, which the holder keeps for the next item.
            if (CZynImgEffectIF* fx = e->getEffect()) {
                fx->applyEffect(effect, image);
                fx->deleteThis();
                any = true;
            }
        } else if (classes.getType(index) == CZynImgEditClass::TYPE_COMMAND) {
            const int command = classes.getResId(index);
            if (CZynImgEditClass::operationOfCommand(command) < 0) continue;
            switch (command) {
                case 49835: image->rotate(90); break;
                case 49836: image->rotate(270); break;
                case 49838: image->mirror_h(); break;
                case 49839: image->mirror_v(); break;
                case CZynImgEditClass::kClipCommand: {
                    // The height is read here because an earlier rotation in the same list may
                    // have changed it. A band of c rows is kept from the middle: with h = 300 and
                    // c = 100 the crop starts at row 100. A band as tall as the picture or taller
                    // cuts nothing.
                    const int c = classes.getClipHeight(index), h = image->height();
                    if (c >= 2 && c < h) image->crop(0, (h - c) / 2, image->width(), c);
                    break;
                }
                default: break;
            }
            any = true;
        }
    }
    return any;
}
