// CZynThumbNailBase: loading the page, drawing it and writing its picture.
#include "platform/thumbnail/CZynThumbNailBase.h"

#include "platform/common/ZynColorUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/image/RasterPng.h"
#include "platform/thumbnail/PageTable.h"
#include "platform/thumbnail/PageText.h"
#include "platform/windows/CDC.h"
#include "platform/windows/Raster.h"

#include <algorithm>
#include <string>

// Takes source either as a path or as the HTML itself, and isFile decides which. A file leaves
// sourceText_ empty and makes location_ the path; text leaves location_ as the base URL, so linked
// sheets are looked for there. A null baseUrl becomes an empty string before it is stored.
CZynThumbNailBase::CZynThumbNailBase(const CString& source, bool isFile, bool flag2, bool flag3,
                                     const char16_t* baseUrl, SiteIF* site, bool flag6,
                                     bool flag7, bool flag8)
    : page_(u"HTML"), sourceText_(isFile ? CString() : source), location_(isFile ? source : CString(baseUrl ? baseUrl : u"")), baseUrl_(baseUrl ? baseUrl : u""), site_(site),
      flags_{isFile, flag2, flag3, flag6, flag7, flag8} {
    // A load that fails is not reported here. It shows later as a null getDomDocument(), which the
    // methods below test before they use the page.
    if (isFile) page_.CreateNodeData(source);
    else page_.CreateNodeDataFromData(source.GetString(), source.GetLength(), nullptr);
}

CZynThumbNailBase::~CZynThumbNailBase() = default;

// Reads the BODY on each call, so a BGCOLOR set through changeBodyAttr shows in the next drawing.
COLORREF CZynThumbNailBase::getBackgroundColor() const {
    COLORREF color = RGB(255, 255, 255);
    Document* document = getDomDocument();
    if (!document) return color;
    if (Element* body = document->getBODYElement(nullptr, false)) {
        // A colour name or "#rrggbb"; anything else leaves the page white.
        const COLORREF bg = ZynColorUtil::ColorNameToColorref(body->getAttribute(u"BGCOLOR"));
        // The test for kNoColor comes before the mask, because the mask drops the high byte and
        // the marker could no longer be told from a colour.
        if (bg != ZynColorUtil::kNoColor) color = bg & 0x00FFFFFF;
    }
    return color;
}

bool CZynThumbNailBase::draw(CDC* dc, const CRect& rect, int /*flags*/) {
    if (!dc || !dc->GetSafeHdc() || rect.Width() <= 0 || rect.Height() <= 0 || !getDomDocument())
        return false;
    // The background goes down first, since the table and the text are painted over it. The scale
    // that follows uses the view's width alone: a view 800 wide in a rect 200 wide gives 0.25,
    // while a view 100 wide stays at 1.0.
    dc->FillSolidRect(&rect, getBackgroundColor());
    // A thumbnail of a wider view draws the page smaller.
    const double scale = viewSize_.cx > 0 ? std::min(1.0, static_cast<double>(rect.Width()) / viewSize_.cx) : 1.0;
    // A page of one table (a table style's preview) shows as that table; others as words.
    if (!zynDrawPageTable(*dc, rect, getDomDocument(), location_, scale)) zynDrawPageText(*dc, rect, getDomDocument(), scale);
    // A document without a BODY also ends here with true, as a plain white area.
    return true;
}

bool CZynThumbNailBase::createThumbNail(const CString& path, CSize size, int format, int colors) {
    if (format != kFormatPng || colors != kColorsAsDrawn) return false;
    if (size.cx <= 0 || size.cy <= 0 || !getDomDocument() || path.IsEmpty()) return false;
    ZynRaster raster(size.cx, size.cy);
    {
        // The inner block ends the drawing context before the raster is handed to the PNG writer.
        // A failed draw returns from inside it, before path is touched.
        CDC dc(raster);
        if (!draw(&dc, CRect(0, 0, size.cx, size.cy), 0)) return false;
    }
    return ZynImage::writeRasterPng(raster, path);
}

namespace {
// Folds A to Z only, so accented and other letters must match exactly.
bool sameNoCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = char16_t(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z') y = char16_t(y - u'A' + u'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace

bool CZynThumbNailBase::insertStyleLinkToHeadLast(const CString& url, const CString& id) {
    Document* document = getDomDocument();
    if (!document || url.IsEmpty()) return false;
    // Passing true lets a missing HEAD be made; isHeadElementExist passes false, so that asking
    // does not change the page.
    Element* head = document->getHEADElement(nullptr, true);
    if (!head) return false;
    Element* link = document->createElement(u"LINK");
    if (!link) return false;
    link->setAttribute(u"REL", u"stylesheet");
    link->setAttribute(u"TYPE", u"text/css");
    link->setAttribute(u"HREF", url.str());
    // The ID lets a caller find this LINK again with isHeadElementExist. Nothing here looks for an
    // equal LINK, so a second call with the same url appends another.
    if (!id.IsEmpty()) link->setAttribute(u"ID", id.str());
    head->appendChild(link);
    return true;
}

bool CZynThumbNailBase::isHeadElementExist(const CString& tag, const CString& attr, const CString& value) const {
    Document* document = getDomDocument();
    Element* head = document ? document->getHEADElement(nullptr, false) : nullptr;
    if (!head) return false;
    // Looks at the HEAD's direct children only, and skips nodes that are not elements.
    for (Node* child = head->getFirstChild(); child; child = child->getNextSibling()) {
        auto* element = dynamic_cast<Element*>(child);
        if (!element || !sameNoCase(element->getNodeName(), tag.str())) continue;
        if (attr.IsEmpty() || sameNoCase(element->getAttribute(attr.str()), value.str())) return true;
    }
    return false;
}

bool CZynThumbNailBase::changeBodyAttr(const CString& name, const CString& value) {
    Document* document = getDomDocument();
    Element* body = document ? document->getBODYElement(nullptr, false) : nullptr;
    if (!body || name.IsEmpty()) return false;
    // An empty value means removal, so an attribute cannot be set to an empty string through this
    // method.
    if (value.IsEmpty()) body->removeAttribute(name.str());
    else body->setAttribute(name.str(), value.str());
    return true;
}
