// DomUtIPTitle: building and inserting an image title, and reading one back (its XML path,
// its box, the title at the caret).
#include "page_features/DomUtIPTitle.h"

#include "editing/DomUtil.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/WideNumbers.h"

#include <exception>
#include <string>

// ---- Fitting ------------------------------------------------------------------------------

DomUtIPTitle::Fit DomUtIPTitle::fitImage(int boxWidth, int boxHeight, int imageWidth, int imageHeight) {
    Fit fit;
    fit.width = imageWidth;
    fit.height = imageHeight;
    if (imageWidth == boxWidth && imageHeight == boxHeight) {
        fit.exact = true;
        return fit;
    }
    // Nothing sensible divides by a size of 0 or less: such an image keeps its own size.
    if (boxWidth <= 0 || boxHeight <= 0 || imageWidth <= 0 || imageHeight <= 0) return fit;
    // The larger ratio decides which side is brought to the box's size. In a box of 200 by 100, an
    // image of 400 by 100 gives 2 and 1: the width becomes 200, the height 200 * 100 / 400 = 50
    // and the top margin 25. An image of 100 by 200 gives 0.5 and 2: the height becomes 100, the
    // width 100 * 100 / 200 = 50 and the left margin 75.
    const float rw = static_cast<float>(imageWidth) / static_cast<float>(boxWidth);
    const float rh = static_cast<float>(imageHeight) / static_cast<float>(boxHeight);
    // Both ratios must be below 1 here. An image as wide as the box but lower takes the last
    // branch, which leaves its size alone: 200 by 50 in that box gives a height of 200 * 50 / 200
    // = 50.
    if (rw < 1 && rh < 1) {
        fit.left = (boxWidth - imageWidth) / 2;
        fit.top = (boxHeight - imageHeight) / 2;
    } else if (rw < rh) {
        fit.height = boxHeight;
        // The product in 64 bits: two large sizes must not wrap before the division.
        fit.width = static_cast<int>(static_cast<long long>(boxHeight) * imageWidth / imageHeight);
        fit.left = (boxWidth - fit.width) / 2;
    } else {
        fit.width = boxWidth;
        fit.height = static_cast<int>(static_cast<long long>(boxWidth) * imageHeight / imageWidth);
        fit.top = (boxHeight - fit.height) / 2;
    }
    // Right and bottom are what remains, not a second halving, so size and margins add up to the
    // box exactly. An image 51 wide and 51 high in a box of 100 by 100 gets 24 on the left and 25
    // on the right.
    fit.right = boxWidth - fit.width - fit.left;
    fit.bottom = boxHeight - fit.height - fit.top;
    return fit;
}

CString DomUtIPTitle::Fit::margin() const {
    if (exact || (top <= 0 && right <= 0 && bottom <= 0 && left <= 0)) return u"margin: 0px;";
    CString out;
    out.Format(u"margin:%dpx %dpx %dpx %dpx;", top, right, bottom, left);
    return out;
}

CString DomUtIPTitle::boxStyle(int boxWidth, int boxHeight) {
    // A side of 0 or less leaves its declaration out: 300 and 0 give "width: 300px;" alone,
    // without a trailing blank.
    CString width, height;
    if (boxWidth > 0) width.Format(u"width: %dpx;", boxWidth);
    if (boxHeight > 0) height.Format(u"height: %dpx;", boxHeight);
    if (!width.IsEmpty() && !height.IsEmpty()) return width + u" " + height;
    return width + height;
}

// ---- Inserting ------------------------------------------------------------------------------

Element* DomUtIPTitle::buildDiv(const CString& link, const CString& target, const CString& imageUrl,
                                const CString& xmlPath, int boxWidth, int boxHeight, int imageWidth,
                                int imageHeight) const {
    Element* div = document_->createElement(u"div");
    if (!div) return nullptr;
    div->setAttribute(u"style", boxStyle(boxWidth, boxHeight).str());
    div->setAttribute(u"name", u"ZYNTITLE");
    const Fit fit = fitImage(boxWidth, boxHeight, imageWidth, imageHeight);
    Element* holder = div;
    if (!link.IsEmpty() || !target.IsEmpty()) {
        Element* anchor = document_->createElement(u"a");
        if (!anchor) {
            document_->deleteNodes(div);
            return nullptr;
        }
        anchor->setAttribute(u"href", link.IsEmpty() ? std::u16string(u"#") : link.str());
        if (!target.IsEmpty()) anchor->setAttribute(u"target", target.str());
        // The A goes under the DIV at once, so deleting the DIV after a failed IMG takes the A
        // along.
        div->appendChild(anchor);
        holder = anchor;
    }
    Element* image = document_->createElement(u"img");
    if (!image) {
        document_->deleteNodes(div);
        return nullptr;
    }
    CString width, height;
    width.Format(u"%d", fit.width);
    height.Format(u"%d", fit.height);
    image->setAttribute(u"src", imageUrl.str());
    image->setAttribute(u"alt", u"");
    // The margins and the fitted width and height together fill the box that the DIV's style sets.
    image->setAttribute(u"style", fit.margin().str());
    image->setAttribute(u"width", width.str());
    image->setAttribute(u"height", height.str());
    image->setAttribute(u"border", u"0");
    // The path stands in a script string: it is escaped for one here (a quote would end the
    // string, a backslash of a local path would start an escape), and escaping it for the
    // attribute is the serialiser's part.
    image->setAttribute(u"onload", writeTitleCall(xmlPath).str());
    holder->appendChild(image);
    return div;
}

Element* DomUtIPTitle::insertHtml(const CString& link, const CString& target, const CString& imageUrl,
                                  const CString& xmlPath, int boxWidth, int boxHeight, int imageWidth,
                                  int imageHeight) {
    if (!document_) return nullptr;
    // Declared outside the try block, so that the clean-up at the end can still reach a DIV built
    // before an exception.
    Element* div = nullptr;
    Element* inserted = nullptr;
    try {
        div = buildDiv(link, target, imageUrl, xmlPath, boxWidth, boxHeight, imageWidth, imageHeight);
        if (!div) return nullptr;
        DomUtil util(document_);
        Node* caret = nullptr;
        int offset = 0;
        // The call also hands back the caret node, which the branch without a selection needs.
        if (util.isSelection(&caret, offset)) {
            inserted = util.insertTag(div, true, true, nullptr, 0);
        } else {
            Element* at = caret && caret->isElement() ? static_cast<Element*>(caret) : nullptr;
            // The paragraph has to go in before the DIV, which is then inserted behind it. A caret
            // in a text node reaches needP as null.
            if (util.needP(at, EID_DIV, true)) util.insertTag(EID_P, true, true, nullptr, 0);
            inserted = util.insertTag(div, true, true, nullptr, 0);
        }
        if (inserted) {
            const COptionEngineer* options = COptionEngineer::getInstance();
            if (options && (options->editFlags & 0x1)) util.adjustTree(inserted, false);
        }
    } catch (const std::exception&) {
        inserted = nullptr;
    }
    // Nothing went in: the DIV built for it is not left behind.
    if (!inserted && div && !div->getParentNode()) document_->deleteNodes(div);
    return inserted;
}

// ---- Reading a title ----------------------------------------------------------------------

CString DomUtIPTitle::getXMLPath(Element* element) const {
    if (!element) return CString();
    // Both must match what writeTitleCall writes. They have 12 and 8 characters, so a value of 20,
    // the call with an empty path, is passed over by the length test, which also keeps the
    // subtraction for the suffix from wrapping.
    static const std::u16string prefix = u"zyniptitle('";
    static const std::u16string suffix = u"', this)";
    for (Node* node : element->getElementsByTagName(u"img")) {
        if (!node || !node->isElement()) continue;
        const std::u16string value = static_cast<Element*>(node)->getAttribute(u"onload");
        // Only the exact form insertHtml writes, and nothing is read past a short value.
        if (value.size() <= prefix.size() + suffix.size()) continue;
        if (value.compare(0, prefix.size(), prefix) != 0) continue;
        if (value.compare(value.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        CString path;
        // Matching ends do not prove a single call: zyniptitle('a', this); f('b', this) passes
        // both tests, and readTitleCall refuses it. It also undoes the escapes, so the answer is
        // the plain path.
        if (readTitleCall(CString(value), path) && !path.IsEmpty()) return path;
    }
    return CString();
}

bool DomUtIPTitle::getIPTitleDivSize(Element* div, CCSSDataManager* cssManager, int& width,
                                     int& height) const {
    if (!div || !cssManager) return false;
    CCSSStyleAttribute style;
    if (!style.Set(cssManager, div)) return false;
    CString w, h;
    // Both styles are read before either number is written, so a missing height leaves width
    // untouched as well.
    if (!style.GetStyle(u"width", w) || !style.GetStyle(u"height", h)) return false;
    // _wtoi takes the leading number and ignores the unit: "300px" gives 300, and a word such as
    // "auto" gives 0.
    width = _wtoi(w.GetString());
    height = _wtoi(h.GetString());
    return true;
}

Element* DomUtIPTitle::getIPTitleDiv(Document* document) {
    if (!document) return nullptr;
    DomUtil util(document);
    Node* node = util.getLayoutCursor();
    while (node) {
        Element* div = DomUtBaseCore::isTagExist(EID_DIV, node, true);
        if (!div) return nullptr;
        if (util.isIPTitleDiv(div)) return div;
        // Going on from the DIV's parent moves the search outward past a plain DIV nested in a
        // title; starting from the DIV itself would find the same one again without end.
        node = div->getParentNode();
    }
    return nullptr;
}
