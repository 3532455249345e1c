// CZynThumbNailBase: loading the page, drawing it and writing its picture.
#include "platform/thumbnail/CZynThumbNailBase.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/image/RasterPng.h"
#include "platform/windows/CDC.h"
#include "platform/windows/Raster.h"

#include <string>

namespace {

struct NamedColor {
    const char16_t* name;
    COLORREF color;
};

// The sixteen colour names of HTML 4, the ones an old page's BGCOLOR uses.
constexpr NamedColor kNamedColors[] = {
    {u"black", RGB(0, 0, 0)},        {u"silver", RGB(192, 192, 192)}, {u"gray", RGB(128, 128, 128)},
    {u"white", RGB(255, 255, 255)},  {u"maroon", RGB(128, 0, 0)},     {u"red", RGB(255, 0, 0)},
    {u"purple", RGB(128, 0, 128)},   {u"fuchsia", RGB(255, 0, 255)},  {u"green", RGB(0, 128, 0)},
    {u"lime", RGB(0, 255, 0)},       {u"olive", RGB(128, 128, 0)},    {u"yellow", RGB(255, 255, 0)},
    {u"navy", RGB(0, 0, 128)},       {u"blue", RGB(0, 0, 255)},       {u"teal", RGB(0, 128, 128)},
    {u"aqua", RGB(0, 255, 255)},
};

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// "#rrggbb", "rrggbb" or a colour name (any case, spaces around ignored); false otherwise.
bool parseColor(std::u16string text, COLORREF& out) {
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t')) ++start;
    text.erase(0, start);
    std::u16string lower;
    for (char16_t c : text) lower.push_back(c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c);
    for (const NamedColor& named : kNamedColors)
        if (lower == named.name) {
            out = named.color;
            return true;
        }
    if (!lower.empty() && lower[0] == u'#') lower.erase(0, 1);
    if (lower.size() != 6) return false;
    int value[6];
    for (int i = 0; i < 6; ++i)
        if ((value[i] = hexDigit(lower[static_cast<std::size_t>(i)])) < 0) return false;
    out = RGB(value[0] * 16 + value[1], value[2] * 16 + value[3], value[4] * 16 + value[5]);
    return true;
}

}  // namespace

CZynThumbNailBase::CZynThumbNailBase(const CString& source, bool isFile, bool flag2, bool flag3,
                                     const char16_t* baseUrl, SiteIF* site, bool flag6,
                                     bool flag7, bool flag8)
    : page_(u"HTML"), baseUrl_(baseUrl ? baseUrl : u""), site_(site),
      flags_{isFile, flag2, flag3, flag6, flag7, flag8} {
    if (isFile) page_.CreateNodeData(source);
    else page_.CreateNodeDataFromData(source.GetString(), source.GetLength(), nullptr);
}

CZynThumbNailBase::~CZynThumbNailBase() = default;

COLORREF CZynThumbNailBase::getBackgroundColor() const {
    COLORREF color = RGB(255, 255, 255);
    Document* document = getDomDocument();
    if (!document) return color;
    if (Element* body = document->getBODYElement(nullptr, false))
        parseColor(body->getAttribute(u"BGCOLOR"), color);
    return color;
}

bool CZynThumbNailBase::draw(CDC* dc, const CRect& rect, int /*flags*/) {
    if (!dc || !dc->GetSafeHdc() || rect.Width() <= 0 || rect.Height() <= 0 || !getDomDocument())
        return false;
    dc->FillSolidRect(&rect, getBackgroundColor());
    return true;
}

bool CZynThumbNailBase::createThumbNail(const CString& path, CSize size, int format, int colors) {
    if (format != kFormatPng || colors != kColorsAsDrawn) return false;
    if (size.cx <= 0 || size.cy <= 0 || !getDomDocument() || path.IsEmpty()) return false;
    ZynRaster raster(size.cx, size.cy);
    {
        CDC dc(raster);
        if (!draw(&dc, CRect(0, 0, size.cx, size.cy), 0)) return false;
    }
    return ZynImage::writeRasterPng(raster, path);
}

namespace {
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
    Element* head = document->getHEADElement(nullptr, true);
    if (!head) return false;
    Element* link = document->createElement(u"LINK");
    if (!link) return false;
    link->setAttribute(u"REL", u"stylesheet");
    link->setAttribute(u"TYPE", u"text/css");
    link->setAttribute(u"HREF", url.str());
    if (!id.IsEmpty()) link->setAttribute(u"ID", id.str());
    head->appendChild(link);
    return true;
}

bool CZynThumbNailBase::isHeadElementExist(const CString& tag, const CString& attr, const CString& value) const {
    Document* document = getDomDocument();
    Element* head = document ? document->getHEADElement(nullptr, false) : nullptr;
    if (!head) return false;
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
    if (value.IsEmpty()) body->removeAttribute(name.str());
    else body->setAttribute(name.str(), value.str());
    return true;
}
