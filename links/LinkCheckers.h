// The link checks: CExternUrlManipulator keeps the external links of a page (http, https,
// ftp), and, asked to check them, only those whose server answers with an error;
// CBrokenLinkUrlManipulator keeps every broken link it can tell: missing local files, files
// spelled in other letter case, fragments that name no anchor, and http links found broken.
// A CBrokenLinkTable shared by the checkers of one run remembers the broken URLs, so that a
// server is asked once per URL.
#pragma once

#include "links/LinkFinders.h"
#include "platform/files/FileStatusCache.h"

#include <string>
#include <unordered_map>
#include <vector>

class CBrokenLinkTable {
public:
    CBrokenLinkTable() = default;
    CBrokenLinkTable(const CBrokenLinkTable&) = delete;
    CBrokenLinkTable& operator=(const CBrokenLinkTable&) = delete;

    // An entry names the same resource (ZOZUtil::CompareURLs).
    bool exists(const CString& url) const;
    // Appends url; with unique, not when it exists (then false).
    bool Add(const CString& url, bool unique);

    // The URLs in the order they were added.
    CStringArray urls;
    // What the run's checks of local links asked of the file system: each folder on their
    // paths is listed once for the run, not once for each page.
    ZynFileStatusCache fileStatuses;

private:
    // Entry indices by comparison key, so that a question does not walk the table.
    std::unordered_multimap<std::u16string, int> index_;
};

class CExternUrlRec : public CUrlRec {
public:
    CExternUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath, bool copy);
    ~CExternUrlRec() override;

    // An http, https or ftp URL.
    static bool isExternalUrl(const CString& url);
    // The URL's header status, or -1 when none could be had. The second argument is unused.
    static int getLinkStatus(const CString& url, int statusArg);

    int statusArg = 60000;
};

class CExternUrlManipulator : public CTargetUrlManipulator {
public:
    // brokenLinks: the run's table (not owned; null for none). checkLinks false: every
    // external link is kept without asking its server.
    CExternUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath, const CString& baseUrl,
                          CCSSDataManager* css, Document* doc, bool checkLinks, CBrokenLinkTable* brokenLinks,
                          bool docRootMode);
    ~CExternUrlManipulator() override;

    // References to image maps of the page itself ("#name" with such a MAP) are no links.
    int addHtmlNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot, bool copy,
                       const char16_t* text, int targetIndex, int eventIndex, int passwordIndex,
                       int feedIndex, int itemType) override;
    // An external URL that is to be reported: any, or with checkLinks one known or found broken.
    bool isTargetUrl(const CString& absoluteUrl) override;
    bool isTargetSrcUrl(const CString& writtenUrl) override;

    CBrokenLinkTable* brokenLinks = nullptr;
    bool checkLinks = false;
    int statusArg = 60000;

protected:
    Tests testsFor(Adder adder) const override;
    CUrlRec* newRecord(const CString& url, const CString& writtenText, const CString& ownerPath,
                       bool copy) override;
};

class CBrokenLinkUrlManipulator : public CExternUrlManipulator {
public:
    CBrokenLinkUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath, const CString& baseUrl,
                              CCSSDataManager* css, Document* doc, CBrokenLinkTable* brokenLinks,
                              int docRootMode);
    ~CBrokenLinkUrlManipulator() override;

    // True means broken.
    bool isTargetUrl(const CString& absoluteUrl) override;
    // With COptionEngineer::fileSchemeIsError, a link written as a file: or other full URL.
    bool isTargetSrcUrl(const CString& writtenUrl) override;

    static void setFileSchemeIsError(bool isError);
    static void setHelpTopFolder(const CString& folder);
    static CString getHelpTopFolder();

    // The largest page read to look for a fragment; a larger one holds no names.
    static constexpr long long kMaxFragmentFileBytes = 16LL * 1024 * 1024;

    bool brokenLinkMode = true;

private:
    // The page at path holds an A whose NAME is fragment (case ignored) or an element whose
    // ID is fragment exactly.
    static bool fileHasAnchor(const CString& path, const CString& fragment);

    // What the page's local links asked of the file system, when there is no run's table.
    ZynFileStatusCache fileStatuses_;
};
