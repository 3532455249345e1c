// CZynAccessAnalysisTrackingCode: the access-analysis tracking code of one page. A page of
// a site that takes part in the outside analysis service carries either the script form (a
// configuration SCRIPT, a SCRIPT referencing the service's tracking script and a one-pixel
// tracking IMG in a NOSCRIPT) or the image form (the tracking IMG alone, for mobile-phone
// pages). This object makes the pieces as text and finds the ones already in the page;
// the document facade writes and removes them.
//
// The service is reached at the tracking-code domain, a user setting read from the
// registry once per process. The site is named by its analysis site ID and by the host
// and base path of the current site's published address.
//
// Every value put into the pieces is made safe for where it goes: in the configuration
// script it is escaped for a single-quoted script string (it can neither end the string
// nor the SCRIPT element), in the image address it is URL-encoded in the page's charset.
#pragma once

#include "platform/windows/CString.h"

#include <string>
#include <vector>

class Document;
class Element;
class Node;

class CZynAccessAnalysisTrackingCode {
public:
    // The pieces of the code and the placeholders of their templates.
    static constexpr const char16_t* kConfigTemplate =
        u"var _TalvAnalyticsConfig = {\r\n\t'siteid': '%SITE_ID%',\r\n\t'domain': "
        u"'%SITE_DOMAIN%',\r\n\t'path': '%SITE_PATH%'\r\n};\r\n";
    static constexpr const char16_t* kConfigMarker = u"_TalvAnalyticsConfig";
    static constexpr const char16_t* kScriptPath = u"/js/tv.js";
    static constexpr const char16_t* kImagePath = u"/tvan_tracker/track4ns.gif";
    static constexpr const char16_t* kImageQueryTemplate =
        u"/tvan_tracker/track4ns.gif?sid=%SITE_ID%&t=%TITLE%&p=%PATH%&cs=%CHARSET%";
    static constexpr const char16_t* kSchemeSeparator = u"://";
    // The registry value of the domain, under the user settings key + kRegistrySubKey.
    static constexpr const char16_t* kRegistrySubKey = u"\\AccessAnalysis\\";
    static constexpr const char16_t* kRegistryValue = u"AccessAnalysisTrackingCodeDomain";
    // The service's tracking host, used when the registry names none (or no valid host).
    static constexpr const char16_t* kDefaultDomain = u"tracker.zyn-analysis.example";

    // page: not owned (null allowed: nothing is found). pageUrl: the page's URL or path;
    // charset: the page's charset name ("Shift_JIS"); siteId: may be empty.
    CZynAccessAnalysisTrackingCode(Document* page, const CString& pageUrl, const CString& charset,
                                   const CString& siteId);
    virtual ~CZynAccessAnalysisTrackingCode();

    // The tracking-code domain: read from the registry at the first call of the process and
    // kept (a later change of the value is seen by the next process). The host is kept in
    // its ASCII form (IDNA); a value that is no host name (with an optional port) is passed
    // over for the default.
    static CString getTrackingCodeDomain();

    // The configuration script with its placeholders filled: the site ID (the placeholder
    // stays when the ID is empty), the site's host and base path (empty when unknown).
    std::u16string getConfigScript() const;
    // scheme + "://" + domain + "/js/tv.js".
    std::u16string getTrackingScriptUrl() const;
    // scheme + "://" + domain + the image query with the page title, the charset, the site
    // ID and the page URL's path filled (URL-encoded); a value that is missing (no TITLE,
    // no site ID, no page URL) leaves its placeholder.
    std::u16string getTrackingImageUrl() const;

    // With image true the first IMG whose SRC holds "://" + domain + the image path; with
    // false the first SCRIPT whose text holds the configuration marker. Null when none.
    Element* findTrackingElement(bool image) const;
    // Every SCRIPT of the code: those whose text holds the marker or whose SRC holds
    // "://" + domain + "/js/tv.js", each once, in document order.
    std::vector<Node*> getTrackingScriptElements() const;

    // Replaces the first occurrence of the placeholder (with case); false when it does not
    // occur.
    static bool replacePlaceholder(CString& text, const CString& placeholder, const CString& value);

    const CString& getScheme() const { return scheme_; }
    const CString& getHostName() const { return host_; }
    const CString& getBasePath() const { return basePath_; }

private:
    CString urlEncode(const CString& value) const;
    std::vector<Element*> elementsByTag(const char16_t* tag) const;

    Document* document_;
    CString charset_;
    CString pageUrl_;
    CString siteId_;
    int urlEncoding_ = 1;
    CString scheme_;
    CString host_;
    CString basePath_;
};
