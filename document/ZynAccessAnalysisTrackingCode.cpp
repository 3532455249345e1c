/*
 * Builds the configuration script, script URL and image URL of an access-analysis tracking code
 * for one page, and finds elements in the page that already carry it. The constructor takes
 * scheme, host and base path from the current site's top URL. The builders join these with a
 * tracking domain that is read from the user's settings and shared by all objects in the process.
 * Values are escaped for JavaScript or for URLs before fillTemplate puts them in. The finders look
 * for a marker text or an address with the same domain, so that setting also decides what they
 * match.
 */
#include "document/ZynAccessAnalysisTrackingCode.h"

#include "platform/common/CodeConv.h"
#include "platform/common/JsString.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Registry.h"
#include "platform/common/Url.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/domutil/VozAdoUtHead.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/UrlEncode.h"
#include "platform/windows/ProcessState.h"

#include <algorithm>
#include <optional>

namespace {

// The domain read once per process.
std::optional<CString>& cachedDomain() {
    static std::optional<CString> domain;
    return domain;
}

// Emptying the optional makes the next getTrackingCodeDomain call read the setting again.
void resetDomain() { cachedDomain().reset(); }

bool isAsciiAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The domain setting as a host name with an optional ":port": the host in its ASCII form
// (IDNA for a name beyond ASCII), labels of letters, digits and "-" that neither start nor
// end with "-". Empty when the text is no such domain.
CString normalizedDomain(const CString& text) {
    std::u16string host = text.str();
    std::u16string port;
    // "stats.example.com:8080" splits into the host and "8080". Text with a second colon is
    // refused, because that colon ends up in the port and is no digit.
    const size_t colon = host.find(u':');
    if (colon != std::u16string::npos) {
        port = host.substr(colon + 1);
        host.erase(colon);
        if (port.empty() || port.size() > 5) return CString();
        for (char16_t c : port)
            if (c < u'0' || c > u'9') return CString();
    }
    if (host.empty() || host.size() > 253) return CString();
    host = Url::hostToAscii(CString(host)).str();
    if (host.empty()) return CString();
    size_t start = 0;
    // The "<=" lets a trailing dot be noticed: for "a.b." the last round starts at 4, the length
    // of the host, finds an empty label and refuses the name. Without a trailing dot, `start` ends
    // one past the length.
    while (start <= host.size()) {
        size_t dot = host.find(u'.', start);
        if (dot == std::u16string::npos) dot = host.size();
        const std::u16string label = host.substr(start, dot - start);
        if (label.empty() || label.front() == u'-' || label.back() == u'-') return CString();
        for (char16_t c : label)
            if (!isAsciiAlnum(c) && c != u'-') return CString();
        start = dot + 1;
    }
    return CString(port.empty() ? host : host + u":" + port);
}

// One placeholder of a template and what replaces it (nothing: it stays).
struct Fill {
    const char16_t* placeholder;
    std::optional<CString> value;
};

// Replaces the first occurrence of each placeholder in the template itself, so that a
// value can never be taken for a placeholder of another.
CString fillTemplate(const CString& templ, const std::vector<Fill>& fills) {
    struct Hit {
        size_t at;
        size_t length;
        // Points into `fills`, which outlives the hits, so no value is copied before the output is
        // built.
        const CString* value;
    };
    std::vector<Hit> hits;
    const std::u16string& t = templ.str();
    for (const Fill& fill : fills) {
        if (!fill.value) continue;
        const std::u16string placeholder = fill.placeholder;
        const size_t at = t.find(placeholder);
        if (at != std::u16string::npos) hits.push_back({at, placeholder.size(), &*fill.value});
    }
    // The output is written from left to right, while the fills may be listed in any order.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
    std::u16string out;
    // `done` is the end of the template text already handled. With "a%X%b" and the value "12" for
    // "%X%", the hit is at 1 with length 3: "a" and "12" are written, `done` becomes 4, and the
    // rest "b" gives "a12b".
    size_t done = 0;
    for (const Hit& hit : hits) {
        if (hit.at < done) continue;  // placeholders never overlap; guard anyway
        out.append(t, done, hit.at - done);
        out += hit.value->str();
        done = hit.at + hit.length;
    }
    out.append(t, done, std::u16string::npos);
    return CString(std::move(out));
}

}  // namespace

CZynAccessAnalysisTrackingCode::CZynAccessAnalysisTrackingCode(Document* page, const CString& pageUrl,
                                                               const CString& charset,
                                                               const CString& siteId)
    : document_(page), charset_(charset), pageUrl_(pageUrl), siteId_(siteId) {
    const CString published = ZynSiteMgr::getCurrentSiteTopUrl();
    // Without a published top URL the scheme, host and base path stay empty, and the builders work
    // with those empty values.
    if (published.IsEmpty()) return;
    const Url url(published);
    scheme_ = url.get_element(zyn::URL_SCHEME);
    host_ = url.getHostName();
    basePath_ = ::getBasePath(url.getPath());
}

CZynAccessAnalysisTrackingCode::~CZynAccessAnalysisTrackingCode() = default;

CString CZynAccessAnalysisTrackingCode::getTrackingCodeDomain() {
    std::optional<CString>& domain = cachedDomain();
    if (!domain) {
        // Registered together with filling the cache, so that a reset of the process state also
        // drops the domain.
        ZynProcessState::registerReset(&resetDomain);
        const CRegistryBase key(CVykCommon::getHKCUDedazorSettings() + kRegistrySubKey,
                                HKEY_CURRENT_USER, 1, 1, 0);
        CString value = key.GetValueString(kRegistryValue, kDefaultDomain, 1);
        value.Trim();
        const CString normalized = normalizedDomain(value);
        // A setting that is no valid domain is replaced by the default, and the cache holds that
        // default until it is reset.
        domain = normalized.IsEmpty() ? CString(kDefaultDomain) : normalized;
    }
    return *domain;
}

std::u16string CZynAccessAnalysisTrackingCode::getConfigScript() const {
    std::vector<Fill> fills = {
        {u"%SITE_ID%", std::nullopt},
        {u"%SITE_DOMAIN%", CString(zynJsEscape(host_.str()))},
        {u"%SITE_PATH%", CString(zynJsEscape(basePath_.str()))},
    };
    // The index relies on the order of the list above, so "%SITE_ID%" must stay first. Without a
    // site ID its placeholder remains in the script.
    if (!siteId_.IsEmpty()) fills[0].value = CString(zynJsEscape(siteId_.str()));
    return fillTemplate(kConfigTemplate, fills).str();
}

std::u16string CZynAccessAnalysisTrackingCode::getTrackingScriptUrl() const {
    return (scheme_ + kSchemeSeparator + getTrackingCodeDomain() + kScriptPath).str();
}

std::u16string CZynAccessAnalysisTrackingCode::getTrackingImageUrl() const {
    const CString templ = scheme_ + kSchemeSeparator + getTrackingCodeDomain() + kImageQueryTemplate;
    std::vector<Fill> fills = {
        {u"%TITLE%", std::nullopt},
        {u"%CHARSET%", urlEncode(charset_)},
        {u"%SITE_ID%", std::nullopt},
        {u"%PATH%", std::nullopt},
    };
    // Title, site ID and path are filled only when known, and their indexes 0, 2 and 3 follow the
    // list above. For the page's address only the path part is sent, not its host.
    CString title;
    if (document_ && CVozAdoUtHead(document_).getDocumentTitle(title, false, nullptr))
        fills[0].value = urlEncode(title);
    if (!siteId_.IsEmpty()) fills[2].value = urlEncode(siteId_);
    if (!pageUrl_.IsEmpty()) fills[3].value = urlEncode(Url(pageUrl_).getPath());
    return fillTemplate(templ, fills).str();
}

Element* CZynAccessAnalysisTrackingCode::findTrackingElement(bool image) const {
    if (image) {
        // The needle starts at the scheme separator, so an image is found whichever scheme its
        // address was written with.
        const CString needle = CString(kSchemeSeparator) + getTrackingCodeDomain() + kImagePath;
        for (Element* img : elementsByTag(u"img"))
            if (CString(img->getAttribute(u"src")).Find(needle) >= 0) return img;
        return nullptr;
    }
    for (Element* script : elementsByTag(u"script"))
        if (CString(script->getCDATA()).Find(kConfigMarker) >= 0) return script;
    return nullptr;
}

// Collects both the script holding the configuration and the one loading the tracking file, while
// findTrackingElement stops at the first configuration script. A script that meets both tests is
// listed once.
std::vector<Node*> CZynAccessAnalysisTrackingCode::getTrackingScriptElements() const {
    std::vector<Node*> out;
    const CString needle = CString(kSchemeSeparator) + getTrackingCodeDomain() + kScriptPath;
    for (Element* script : elementsByTag(u"script")) {
        if (CString(script->getCDATA()).Find(kConfigMarker) >= 0 ||
            CString(script->getAttribute(u"src")).Find(needle) >= 0)
            out.push_back(script);
    }
    return out;
}

bool CZynAccessAnalysisTrackingCode::replacePlaceholder(CString& text, const CString& placeholder,
                                                        const CString& value) {
    if (placeholder.IsEmpty()) return false;
    const int at = text.Find(placeholder);
    if (at < 0) return false;
    // Only the first occurrence is replaced, in the caller's text: "a%X%b" with the value "12"
    // joins Left(1), "12" and Mid(4) to "a12b". Unlike with fillTemplate, a later call also
    // searches the values put in earlier.
    text = text.Left(at) + value + text.Mid(at + placeholder.GetLength());
    return true;
}

CString CZynAccessAnalysisTrackingCode::urlEncode(const CString& value) const {
    // With encoding switched off the values go into the image URL as they are. Otherwise they are
    // encoded in the page's charset, the same one that is sent as "%CHARSET%".
    if (!urlEncoding_) return value;
    CZynUrlEncode encoder;
    encoder.set_encode(CodeConv::CharsetName(charset_.GetString()));
    return encoder.encode(value, true);
}

std::vector<Element*> CZynAccessAnalysisTrackingCode::elementsByTag(const char16_t* tag) const {
    std::vector<Element*> out;
    // Without a page the list is empty, so the finders report nothing found and need no test of
    // their own.
    if (!document_) return out;
    for (Node* node : document_->getElementsByTagName(tag))
        if (node && node->isElement()) out.push_back(static_cast<Element*>(node));
    return out;
}
