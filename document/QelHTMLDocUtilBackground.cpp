// CQelHTMLDocUtil: background colour and images of elements through their inline style, the
// page's wallpaper (BODY's background image) from a URL, a path or the user's choice, and
// the end of the wallpaper test.
//
// Image URLs are written as url(...) as before; a URL holding a blank, a quote, a backslash
// or a parenthesis is written in double quotes with '"' and '\' escaped, so that it stays one
// value of one declaration. Reading undoes both forms.
#include "document/QelHTMLDocUtil.h"

#include "editing/DomUtil.h"
#include "editing/EditingServices.h"
#include "platform/common/ZynColorUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/files/FileStatus.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/site/FileProperty.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"

namespace {

constexpr unsigned long kNoColour = 0xFFFFFFFF;
constexpr unsigned long kPaletteRelative = 0x02000000;

// The URL as a CSS url() value: plain when nothing in it could end the value.
CString cssUrl(const CString& url) {
    const std::u16string& s = url.str();
    bool plain = true;
    for (char16_t c : s)
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'"' || c == u'\'' ||
            c == u'\\' || c == u'(' || c == u')')
            plain = false;
    if (plain) return CString(u"url(") + url + u")";
    std::u16string out = u"url(\"";
    for (char16_t c : s) {
        if (c == u'"' || c == u'\\') out += u'\\';
        if (c == u'\n' || c == u'\r') continue;  // no line breaks inside a CSS string
        out += c;
    }
    out += u"\")";
    return CString(std::move(out));
}

// The URL inside the first url(...) of a value, without one pair of matching quotes and
// with their escapes undone; a value without "url(" unchanged.
CString urlOfValue(const CString& value) {
    int at = value.Find(u"url(");
    if (at < 0) return value;
    const std::u16string& s = value.str();
    size_t i = size_t(at) + 4;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    if (i < s.size() && (s[i] == u'"' || s[i] == u'\'')) {
        const char16_t quote = s[i];
        std::u16string out;
        for (size_t k = i + 1; k < s.size(); ++k) {
            if (s[k] == u'\\' && k + 1 < s.size()) {
                out += s[++k];
                continue;
            }
            if (s[k] == quote) return CString(std::move(out));
            out += s[k];
        }
        // No closing quote: read as the plain form below.
    }
    int close = value.Find(u')', at + 4);
    return close >= 0 ? value.Mid(at + 4, close - at - 4) : value.Mid(at + 4);
}

}  // namespace

bool CQelHTMLDocUtil::getCssBgImage(const Element* element, CString& out) const {
    out = getCssValueEx(element, u"background-image");
    if (!out.IsEmpty()) out = urlOfValue(out);
    return true;
}

bool CQelHTMLDocUtil::getCssBgColor(const Element* element, unsigned long& colour,
                                    bool fromAttribute) const {
    CString value;
    if (fromAttribute) {
        CCSSDataManager* manager = getCssDataManager();
        CString name;
        if (!manager || !element ||
            !manager->GetOverwritePropertyNameAndValueIfStyleDefined(const_cast<Element*>(element),
                                                                      u"BGCOLOR", name, value))
            return false;
    } else {
        value = getCssValueEx(element, u"background-color");
    }
    int r = 0, g = 0, b = 0;
    if (ZynColorUtil::ColorNameToRGB(value, r, g, b) > 0) {
        colour = static_cast<unsigned long>(r) | static_cast<unsigned long>(g) << 8 |
                 static_cast<unsigned long>(b) << 16 | kPaletteRelative;
        return true;
    }
    colour = kNoColour;
    return fromAttribute;
}

bool CQelHTMLDocUtil::setCssBgColor(Element* element, const CString& value) {
    return setCssValue(element, u"background-color", value);
}

bool CQelHTMLDocUtil::setCssBgColor(Element* element, unsigned long colour) {
    return setCssBgColor(element, CZynRGBUtil::RGB2Str(static_cast<COLORREF>(colour)));
}

bool CQelHTMLDocUtil::setCssBgImage(Element* element, const CString& url) {
    return setCssValue(element, u"background-image", cssUrl(url));
}

bool CQelHTMLDocUtil::setBodyBGIMGStyle(const CString& url, bool overwrite, bool update) {
    DomUtil* toolbox = getDomUtil();
    Document* document = toolbox ? toolbox->getDocument() : nullptr;
    Element* body = document ? document->getBODYElement(nullptr, false) : nullptr;
    if (!body) return false;
    CString current;
    getCssBgImage(body, current);
    if (!current.IsEmpty() && !overwrite) return false;
    // A wallpaper that could not be written is no success.
    if (!setCssBgImage(body, url)) return false;
    setCssValue(body, u"background-repeat", u"repeat");
    if (update && coreAdapter) updateAllViews(nullptr, long(VIEWHINT_EDIT | VIEWHINT_STYLE), nullptr);
    return true;
}

bool CQelHTMLDocUtil::setBodyBGIMGStyleByPath(const CString& path, bool overwrite, bool update) {
    CString longPath = ZynGetLongPathName(path);
    CString url = ZOZUtil::PCPathtoURL(longPath);
    SiteIF* site = getmysif();
    BasePropertyIF* image = ZOZUtil::getPropertyIF(site, url, CString(), nullptr);
    if (image) {
        CZynInsertionIF* insertion = zynService<CZynInsertionIF>();
        if (BasePropertyIF* converted = insertion ? insertion->convertImageFormat(site, image) : nullptr) {
            url = ZOZUtil::normalizeURL(site, converted->getUrl(), nullptr);
            converted->release();
        }
        image->release();
    } else {
        url = path;
    }
    return setBodyBGIMGStyle(url, overwrite, update);
}

bool CQelHTMLDocUtil::setBodyBGIMGStyle(bool fromSamples, bool /*ignored*/, bool update) {
    // Headless there is no main window: the host's parent window stands for it.
    CWnd* main = coreAdapter ? coreAdapter->getParentWnd() : nullptr;
    CString path;
    if (fromSamples) {
        path = GetSampleFile(1, main);
    } else {
        if (!coreAdapter) return false;
        path = coreAdapter->GetImageFile(getmysif(), getmyabsurl(), CString(), CString(), main);
    }
    if (path.IsEmpty()) return true;  // the user chose nothing
    if (isPageEffectAppliedLight()) return setStyleLinkBGIMG(cat_file_colon(path.GetString()));
    return setBodyBGIMGStyleByPath(path, true, update);
}

void CQelHTMLDocUtil::leaveWallpaperTestMode() {
    if (!testWallMode) return;
    testWallMode = false;
    Document* document = getDocument();
    Element* body = document ? document->getBODYElement(nullptr, true) : nullptr;
    if (!body || !getDomUtil()) return;
    document->enableRecord(false);
    CString value;
    if (!wallpaperSavedStyle.IsEmpty()) {
        value = cssUrl(wallpaperSavedStyle);
        setCssValue(body, u"background-repeat", u"repeat");
    } else {
        setCssValue(body, u"background-repeat", CString());
    }
    setCssValue(body, u"background-image", value);
    CString style(body->getAttribute(u"style"));
    style.Trim();
    if (style.IsEmpty()) body->removeAttribute(u"style");
    if (coreAdapter) updateAllViews(nullptr, long(VIEWHINT_CONTENT), nullptr);
    document->enableRecord(true);
}

void CQelHTMLDocUtil::exitWallpaperTestMode() {
    leaveWallpaperTestMode();
    if (CZynTktDialogEngineer* dialogs = CZynTktDialogEngineer::getInstance()) dialogs->exitWallpaperTestMode();
}
