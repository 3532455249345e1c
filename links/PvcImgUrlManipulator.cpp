// The device-profile image collector: the verdict of each local picture of a page against
// the target's formats, largest size and byte limit.
#include "links/PvcImgUrlManipulator.h"

#include "platform/files/FileStatus.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/image/picoImage.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// One of WIDTH and HEIGHT: absent, a plain pixel number (blanks around it allowed), or
// something else ("50%", "auto") that only the browser can turn into pixels.
struct Dimension {
    // An attribute written empty or with only blanks still counts as present.
    bool present = false;
    // Set only when the whole trimmed text is digits, so "-5", "+5" and "10px" are not plain.
    bool plain = false;
    // Valid only when plain is set; otherwise it stays 0, so test plain before using it.
    int value = 0;
};

// Each early return hands back what is known so far: absent, or present but not plain. The value
// is stored only after every character has passed.
Dimension readDimension(const Element* element, const char16_t* name) {
    Dimension d;
    if (!element->hasAttribute(name)) return d;
    d.present = true;
    CString text(element->getAttribute(name));
    text.Trim();
    // Nine digits at most keep the sum below within an int (999999999 fits); a longer text is
    // treated as not plain, even when it is leading zeros.
    if (text.IsEmpty() || text.GetLength() > 9) return d;
    int value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return d;
        value = value * 10 + (text[i] - u'0');
    }
    d.plain = true;
    d.value = value;
    return d;
}

// The ratio is taken in single precision before the multiplication, and the product is
// truncated: 1000 x 10 into a width of 700 gives 700 x 6.
int scaled(int other, int limit, int old) {
    // Callers pass an old side larger than a positive limit, so the division is never by zero and
    // the result does not grow past the other side.
    const float ratio = static_cast<float>(limit) / static_cast<float>(old);
    return static_cast<int>(static_cast<double>(other) * static_cast<double>(ratio));
}

// Widened before the multiplication, so two large int sides do not overflow.
long long areaOf(int w, int h) { return static_cast<long long>(w) * h; }

// The digits and the sign are ASCII, so copying each char into a char16_t gives the right UTF-16
// text.
std::u16string decimal(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

CPvcImgUrlRec::~CPvcImgUrlRec() = default;

CPvcImgUrlManipulator::CPvcImgUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                                             const CString& baseUrl, CCSSDataManager* css, Document* doc,
                                             int limit, bool docRootMode)
    : CImgUrlManipulator(adapter, srcPath, baseUrl, css, doc, docRootMode), byteLimit(limit) {
    // The target's rules come from the engineer's tag-check DTD, taken once here; every later
    // format, size and attribute test reads this one. Without an engineer targetDtd keeps its
    // default state.
    if (CDOMEngineer* engineer = CDOMEngineer::getInstance())
        targetDtd = DocumentTypeRef(engineer->getTagChkDtd());
}

// Called here and not left to the base destructor: once that one runs, virtual calls no longer
// reach this class.
CPvcImgUrlManipulator::~CPvcImgUrlManipulator() { cleanup(); }

// Loads the picture along with the record, since judging needs its size. The new record is in no
// list yet: the caller must either append it or delete it.
CUrlRec* CPvcImgUrlManipulator::createUrlRec(const CString& url, const CString& writtenText,
                                             const CString& ownerPath, bool copy) {
    auto* record = new CPvcImgUrlRec(url, writtenText, ownerPath, copy);
    record->createPicoImage(record->getOrgUrl());
    return record;
}

// Takes the HREF of A and AREA and the SRC of IMG, in document order. Answers the size of the
// whole record list, including records that were there before the call, not the number this walk
// added.
int CPvcImgUrlManipulator::enumLinkAndImageUrls(SiteIF* site) {
    if (!document_) return 0;
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, srcPath_, docRootMode_, nullptr);
    for (Node* node = document_->getFirstChild(); node;
         node = document_->findNextNode(node, nullptr, false, false)) {
        if (!node->isElement()) continue;
        auto* element = static_cast<Element*>(node);
        const int id = element->getElementID();
        const char16_t* name = (id == EID_A || id == EID_AREA) ? u"href" : id == EID_IMG ? u"src" : nullptr;
        if (!name) continue;
        if (Attr* attr = element->getAttributeNode(name))
            addHtmlNodeUrl(site, element, attr, docRoot, true, nullptr, -1, -1, -1, -1, -1);
    }
    return urlRecs_.GetSize();
}

// A side of zero or less means no limit to fitSize.
void CPvcImgUrlManipulator::getMaxImageSize(const DocumentType* dtd, CSize& max) {
    max.cx = DomUtBase::getImageMaxWidth(dtd);
    max.cy = DomUtBase::getImageMaxHeight(dtd);
}

// Answers true when the size fits and then leaves fit untouched; on false fit holds the reduced
// size with the proportions kept, up to truncation. Sides equal to the limit fit.
bool CPvcImgUrlManipulator::fitSize(int width, int height, const CSize& max, CSize& fit) {
    const bool limitW = max.cx > 0;
    const bool limitH = max.cy > 0;
    if (limitW && limitH) {
        if (width > max.cx) {
            fit.cx = max.cx;
            fit.cy = scaled(height, max.cx, width);
            // Fitting the width may leave the height too large, so the height then decides: 1000 x
            // 800 into 700 x 400 first gives a width of 700 and a height above 400, then 500 x
            // 400.
            if (fit.cy > max.cy) {
                fit.cy = max.cy;
                fit.cx = scaled(width, max.cy, height);
            }
            return false;
        }
        if (height > max.cy) {
            fit.cy = max.cy;
            fit.cx = scaled(width, max.cy, height);
            if (fit.cx > max.cx) {
                fit.cx = max.cx;
                fit.cy = scaled(height, max.cx, width);
            }
            return false;
        }
        return true;
    }
    // At most one side is limited from here on, so the other simply follows: 480 x 1000 with a
    // width limit of 240 gives 240 x 500.
    if (limitW && width > max.cx) {
        fit.cx = max.cx;
        fit.cy = scaled(height, max.cx, width);
        return false;
    }
    if (limitH && height > max.cy) {
        fit.cy = max.cy;
        fit.cx = scaled(width, max.cy, height);
        return false;
    }
    return true;
}

// A picture that could not be loaded counts as fitting, so it raises no size problem; callers test
// for the picture themselves before they record anything.
bool CPvcImgUrlManipulator::fitImage(const picoImage* image, const CSize& max, CSize& fit) {
    if (!image) return true;
    return fitSize(image->width(), image->height(), max, fit);
}

// On a match targetFormat is the picture's own format. Otherwise it is the first listed format
// known here, the one to convert to: a GIF against "PNG, JPEG" answers false with PNG. When the
// DTD lists none of the known names, the answer is true and targetFormat stays -1.
bool CPvcImgUrlManipulator::isFormatAllowed(const char16_t* url, int& targetFormat, const DocumentType* dtd) {
    targetFormat = -1;
    bool allowed = true;
    const int kind = CZynTktUtil::whatKindOfImage(CString(url ? url : u""));
    CStringArray names;
    DomUtBase::getAvailableImageFormat(dtd, names);
    for (int i = 0; i < names.GetSize(); ++i) {
        const CString& name = names[i];
        int code = 0;
        // Both names map to one code, so a target that lists either accepts every GIF.
        if (name.CompareNoCase(u"GIF") == 0 || name.CompareNoCase(u"ANIMGIF") == 0) code = TKT_IMAGE_GIF;
        else if (name.CompareNoCase(u"PNG") == 0) code = TKT_IMAGE_PNG;
        else if (name.CompareNoCase(u"JPEG") == 0) code = TKT_IMAGE_JPEG;
        else continue;
        if (code == kind) {
            targetFormat = code;
            return true;
        }
        // Only the first known format becomes the fallback, but the loop goes on, because a later
        // name may still match and turn the answer to true.
        if (targetFormat == -1) {
            targetFormat = code;
            allowed = false;
        }
    }
    return allowed;
}

// The limit itself is already too many: with a limit of 5000 a file of 5000 bytes fails and one of
// 4999 passes. A limit of zero or less turns the test off, and a missing file or a folder passes.
bool CPvcImgUrlManipulator::tooManyBytes(const CString& localPath) const {
    if (byteLimit <= 0) return false;
    struct stat info {};
    const std::string path = zynNativePath(localPath.GetString());
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return static_cast<long long>(info.st_size) >= static_cast<long long>(byteLimit);
}

// Merges one occurrence's verdict into the picture's record. The first is copied as it is; later
// ones can add a problem or tighten the fit, but not clear a problem already found.
void CPvcImgUrlManipulator::takeVerdict(CPvcImgUrlRec* record, const Verdict& v) {
    if (!record->examined) {
        record->examined = true;
        if (v.sizeNotAllowed) {
            record->fitWidth = v.fit.cx;
            record->fitHeight = v.fit.cy;
        }
        record->formatNotAllowed = v.formatNotAllowed;
        record->sizeNotAllowed = v.sizeNotAllowed;
        if (v.displayedTested) {
            record->attrWidth = v.attrWidth;
            record->attrHeight = v.attrHeight;
        }
        record->targetFormat = v.targetFormat;
    } else {
        // A picture used again keeps the worst of its occurrences: a later IMG that shows it
        // smaller must not hide one that shows it too large.
        if (v.formatNotAllowed && !record->formatNotAllowed) record->targetFormat = v.targetFormat;
        record->formatNotAllowed = record->formatNotAllowed || v.formatNotAllowed;
        // Of two reduced sizes the smaller area wins: a stored 200 x 100 gives way to 150 x 100.
        // The attribute sizes are replaced together with the fit, so they describe the same
        // occurrence, or are 0 when the picture's own size was already too large.
        if (v.sizeNotAllowed) {
            if (!record->sizeNotAllowed ||
                areaOf(v.fit.cx, v.fit.cy) < areaOf(record->fitWidth, record->fitHeight)) {
                record->fitWidth = v.fit.cx;
                record->fitHeight = v.fit.cy;
                record->attrWidth = v.displayedTested ? v.attrWidth : 0;
                record->attrHeight = v.displayedTested ? v.attrHeight : 0;
            }
            record->sizeNotAllowed = true;
        } else if (!record->sizeNotAllowed && v.displayedTested) {
            record->attrWidth = v.attrWidth;
            record->attrHeight = v.attrHeight;
        }
    }
    // Derived again after every merge, so the actions asked for match the merged findings.
    record->convertFormat = record->formatNotAllowed;
    record->resizeImage = record->sizeNotAllowed;
}

// Takes over node in every case: it goes to the record or is freed on return. A record just made
// is either appended or deleted here, so the caller must not touch it afterwards; one found in the
// list stays there, with the verdict merged into it.
int CPvcImgUrlManipulator::judgeElementImage(Element* element, CPvcImgUrlRec* record, bool made,
                                             const CString& written, CNodeRec* node, int docRootMark) {
    std::unique_ptr<CNodeRec> place(node);
    std::optional<picoImage> shown;
    // A copy, because the resize below is for this element alone, while the record's picture is
    // shared by all its occurrences.
    if (record->image) shown.emplace(*record->image);

    const Dimension width = readDimension(element, u"width");
    const Dimension height = readDimension(element, u"height");
    const bool relativeSize = (width.present && !width.plain) || (height.present && !height.plain);
    Verdict v;
    // -1 stands for absent or not plain. Both sides must be known for the resize; with only one
    // the picture is judged at its own size.
    const int attrW = width.present && width.plain ? width.value : -1;
    const int attrH = height.present && height.plain ? height.value : -1;
    if (shown && attrW >= 0 && attrH >= 0) shown->resize(attrW, attrH);

    v.formatNotAllowed = !isFormatAllowed(written.GetString(), v.targetFormat, targetDtd.get());
    CSize max;
    getMaxImageSize(targetDtd.get(), max);
    v.sizeNotAllowed = !fitImage(record->image, max, v.fit);
    // The picture's own size is tested first, the size the element gives it only when that one
    // fits. This catches a small picture stretched past the limit by WIDTH and HEIGHT.
    if (!v.sizeNotAllowed) {
        v.sizeNotAllowed = !fitImage(shown ? &*shown : nullptr, max, v.fit);
        v.displayedTested = true;
        v.attrWidth = attrW;
        v.attrHeight = attrH;
    }
    const bool bytesTooMany = tooManyBytes(ZOZUtil::localPathOrUrl(record->getOrgUrl()));
    // A file with too many bytes but acceptable dimensions is marked for resizing at the size it
    // is shown, so it is still reported as a problem.
    if (!v.sizeNotAllowed && bytesTooMany && shown) {
        v.fit = CSize(shown->width(), shown->height());
        v.sizeNotAllowed = true;
    }
    takeVerdict(record, v);

    // Without a loaded picture nothing is recorded, whatever the verdict. release() passes the
    // node to the record; on the other paths place frees it.
    if ((v.problem() || bytesTooMany) && shown) {
        record->nodeRecs.Add(place.release());
        record->docRootMark = docRootMark;
        return made ? appendUrlRec(record) : 0;
    }
    // A picture without a problem is not collected, but its IMG is changed in the document: WIDTH
    // and HEIGHT are set to the screen size when they differ, an absent one counting as 0. Sizes
    // such as "50%" are left alone.
    if (element->getElementID() == EID_IMG && shown && !relativeSize) {
        const CSize screen = shown->screen_size();
        const int w = width.present ? width.value : 0;
        const int h = height.present ? height.value : 0;
        if (screen.cx != w || screen.cy != h) {
            element->setAttribute(u"width", decimal(screen.cx));
            element->setAttribute(u"height", decimal(screen.cy));
        }
    }
    // Only a record made for this call is deleted; a found one still belongs to the list.
    if (made) delete record;
    return 0;
}

// Filters one link or picture before it is judged. An attribute the target DTD does not define, an
// empty value and a URL without an existing file are all passed over with 0. A given text takes
// the place of the attribute's value.
int CPvcImgUrlManipulator::addHtmlNodeUrl(SiteIF* /*site*/, Element* element, Attr* attr, const CString& docRoot,
                                          bool copy, const char16_t* text, int /*targetIndex*/,
                                          int /*eventIndex*/, int /*passwordIndex*/, int /*feedIndex*/,
                                          int /*itemType*/) {
    if (!element || !attr) return 0;
    if (!DomUtBase::isAttrDefined(targetDtd.get(), element->getTagName(), attr->getName())) return 0;
    const CString written = text ? CString(text) : CString(attr->getValue());
    if (written.IsEmpty()) return 0;
    const CString url = existingFileUrl(ZOZUtil::getAbsUrl(written, srcPath_, baseUrl_, docRoot));
    if (url.IsEmpty()) return 0;
    const int id = element->getElementID();
    // A link counts only when it leads to an image file under the document root; an IMG source is
    // not held to these two tests.
    if (id == EID_A || id == EID_AREA) {
        if (!isImageFile(ZOZUtil::localPathOrUrl(url))) return 0;
        if (!under_root_p(url.GetString(), ZOZUtil::URLtoPCPath(docRoot).GetString())) return 0;
    }
    CUrlRec* found = findUrlRec(url, false);
    const int docRootMark = is_docroot_path(written.GetString()) ? 1 : 0;
    const bool copyFile = copy && isCopyableFile(url);
    auto* record = dynamic_cast<CPvcImgUrlRec*>(found);
    // A record of another class under the same URL cannot hold a verdict, so it is left as it is.
    if (found && !record) return 0;
    const bool made = !record;
    if (made) record = static_cast<CPvcImgUrlRec*>(createUrlRec(url, written, CString(), copyFile));
    return judgeElementImage(element, record, made, written, new CHtmlNodeRec(element, attr, -1, -1, -1, -1, -1),
                             docRootMark);
}

// Judges a picture named in style data. Only the first set is handled, and only when the target
// knows STYLE. There is no element to give a displayed size, so the picture's own size alone is
// tested.
int CPvcImgUrlManipulator::addCssObjectUrl(UINT index, bool firstSet) {
    if (!DomUtBase::isTagDefined(targetDtd.get(), u"STYLE")) return 0;
    if (!firstSet || index >= cssFirst_.size()) return 0;
    const CCSSUrlObject& object = cssFirst_[index];
    if (object.absUrl.IsEmpty()) return 0;
    const CString local = ZOZUtil::localPathOrUrl(object.absUrl);
    if (!is_file(local.GetString()) || !isImageFile(local)) return 0;
    CUrlRec* found = findUrlRec(object.absUrl, false);
    auto* record = dynamic_cast<CPvcImgUrlRec*>(found);
    if (found && !record) return 0;
    const bool made = !record;
    if (made) record = static_cast<CPvcImgUrlRec*>(createUrlRec(object.absUrl, object.writtenUrl, object.ownerPath, true));

    Verdict v;
    v.formatNotAllowed = !isFormatAllowed(record->getOrgUrl().GetString(), v.targetFormat, targetDtd.get());
    CSize max;
    getMaxImageSize(targetDtd.get(), max);
    v.sizeNotAllowed = !fitImage(record->image, max, v.fit);
    if (!v.sizeNotAllowed && record->image && tooManyBytes(local)) {
        v.fit = CSize(record->image->width(), record->image->height());
        v.sizeNotAllowed = true;
    }
    takeVerdict(record, v);
    if (v.problem() && record->image) {
        // The node refers to the style data by its index in cssFirst_, so that order must not
        // change while the record is in use.
        record->nodeRecs.Add(new CHtmlNodeRec(index, true));
        record->docRootMark = is_docroot_path(object.writtenUrl.GetString()) ? 1 : 0;
        return made ? appendUrlRec(record) : 0;
    }
    if (made) delete record;
    return 0;
}

// Judges one picture of a roll-over; index is its place in urls and also selects what the target
// must support: IMG SRC for 0 and 2, SCRIPT for 1, and for 1 on an A also ONMOUSEOVER.
int CPvcImgUrlManipulator::addEventUrl(Element* element, CStringArray& urls, int index, const CString& docRoot) {
    if (!element || index < 0 || index >= urls.GetSize()) return 0;
    const DocumentType* dtd = targetDtd.get();
    if (index == 0 || index == 2) {
        if (!DomUtBase::isAttrDefined(dtd, u"IMG", u"SRC")) return 0;
    } else if (index == 1) {
        if (!DomUtBase::isTagDefined(dtd, u"SCRIPT")) return 0;
        if (element->getElementID() == EID_A &&
            !DomUtBase::isAttrDefined(dtd, element->getTagName(), u"ONMOUSEOVER"))
            return 0;
    }
    const CString written = urls[index];
    if (written.IsEmpty()) return 0;
    const CString url = existingFileUrl(ZOZUtil::getAbsUrl(written, srcPath_, baseUrl_, docRoot));
    if (url.IsEmpty()) return 0;
    CUrlRec* found = findUrlRec(url, false);
    auto* record = dynamic_cast<CPvcImgUrlRec*>(found);
    if (found && !record) return 0;
    const bool made = !record;
    if (made) record = static_cast<CPvcImgUrlRec*>(createUrlRec(url, written, CString(), false));
    // The node has no attribute and carries the index instead, which tells this URL from the
    // others of the same element.
    return judgeElementImage(element, record, made, written,
                             new CHtmlNodeRec(element, nullptr, index, -1, -1, -1, -1),
                             is_docroot_path(written.GetString()) ? 1 : 0);
}
