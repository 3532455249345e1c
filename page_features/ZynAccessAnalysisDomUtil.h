// CZynAccessAnalysisDomUtil: pages that are not open in the editor, read into scratch
// documents and written back. The code converter given to both members carries the
// page's charset from the reading to the writing, so a page goes back in the charset it
// was read in. The layout catalogues, the shared-part copier and the site-wide
// tracking-code runs build one on the stack for one operation.
//
// The site-wide runs bring the access-analysis tracking code of page files, and of the same
// pages where they are open in the editor, in line with the site's analysis records: one
// page, every page of the open site, every page under a folder, and the copy of a page about
// to be uploaded (ZynAccessAnalysisPageRun.cpp, ZynAccessAnalysisSiteRun.cpp). The site
// manager reaches the two site runs through CZynAccessAnalysisDomUtilIF.
#pragma once

#include "platform/files/FolderWalk.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/ResourceIds.h"

#include <vector>

class CAutoCodeConv;
class Document;
class SiteIF;

class CZynAccessAnalysisDomUtilIF {
public:
    virtual ~CZynAccessAnalysisDomUtilIF() = default;
    virtual bool updateSiteAccessAnalysisUrlset(bool showRebuild, bool switchOn, bool switchOff) = 0;
    virtual bool deleteTrackingCodeAllPagesInSite(const CString& folder) = 0;
};

class CZynAccessAnalysisDomUtil : public CZynAccessAnalysisDomUtilIF {
public:
    // A path holding this is the site changer's and is never touched.
    static constexpr const char16_t* kSiteChangerMark = u"__ZYN_SiteChanger";
    // From this many pages on a run shows the progress dialog (else the wait cursor).
    static constexpr int kProgressThreshold = 20;
    // The progress dialog's title and first message.
    static constexpr unsigned kProgressTitle = IDS_ACCESS_ANALYSIS_PROGRESS;

    CZynAccessAnalysisDomUtil() = default;
    ~CZynAccessAnalysisDomUtil() override = default;

    // A new HTML document parsed from the file at path, its charset found by conv (which
    // keeps it for writeDocumentToFile). The caller owns the document and deletes it
    // through DOM::deleteDocument. Null without the DOM engineer.
    //
    // A file that does not exist, cannot be read or whose charset cannot be found gives an
    // empty document, not null, as callers that only look for something in the page rely
    // on. fileRead (when given) tells the two apart: true only when the file's text is in
    // the document (an existing empty file counts as read). A caller that changes the
    // document must not write it back when fileRead is false: it would replace a page it
    // never read.
    Document* createDocumentFromFile(const char16_t* path, CAutoCodeConv* conv,
                                     bool* fileRead = nullptr);

    // Writes the document's source to path in conv's charset and newline kind (as found
    // when the page was read). The file is replaced whole or not at all: false, with any
    // existing file left byte for byte as it was, when the folder is missing, the target
    // cannot be written, or the text holds a character that the charset cannot (the page
    // would otherwise go out in a charset its META does not name). A file that already holds
    // exactly these bytes is left as it is and counts as written, so a run that puts back
    // the code a page already carries does not write the page again.
    bool writeDocumentToFile(Document* document, const char16_t* path, CAutoCodeConv* conv);

    // ---- Site-wide tracking-code runs. The switch-on flag forces the tracking code into a
    // page the decision reaches, the switch-off flag forces it out and makes the decision
    // reach every page; with both, switch-on wins.

    // One page: its file and, where it is open, its document. True when either changed.
    bool updateAccessAnalysisUrlset(const char16_t* pagePath, bool switchOn, bool switchOff);
    // The copy of the page at pagePath that is about to be uploaded, at filePath: decided
    // for as the page without the page's record (so without switch-on it loses its tracking
    // code and the page's record becomes 0).
    bool updateAccessAnalysisUrlsetForFtpUploadFilter(const char16_t* pagePath, const char16_t* filePath,
                                                      bool switchOn, bool switchOff);
    // Every page of the open site; with showRebuild the site manager's rebuild step follows
    // when a page changed. True when a page changed.
    bool updateSiteAccessAnalysisUrlset(bool showRebuild, bool switchOn, bool switchOff) override;
    // Removes the tracking code from every page under the folder. True when a page changed.
    // Each folder under it that could not be read is told to the host as a warning.
    bool deleteTrackingCodeAllPagesInSite(const CString& folder) override;
    // Loads the site menus of the page file into the file. True when they were loaded.
    bool loadSiteMenu(const char16_t* pagePath, SiteIF* site, const char16_t* pageUrl, const char16_t* baseHref);
    // Installs the address and ID monitor with the site manager's monitor registry: true
    // when one was installed (replace deletes the one there first); false without the
    // registry or when one is there and replace is not set.
    static bool setSiteUrlIDMonitor(bool replace);

    // The open site's pages, in the site manager's order, hidden ones too; the number. unread
    // (when given) gets what the site manager's listing could not read, whose pages are
    // missing (the site manager has told the host).
    int collectSitePages(CStringArray& pages, std::vector<ZynWalkFailure>* unread = nullptr);
    // The pages under the folder and its subfolders, in name order, a subfolder's pages where
    // it comes, hidden ones too; the number. unread (when given) gets each folder that could
    // not be read (or entry that could not be looked at), whose pages are missing.
    int collectFolderPages(CStringArray& pages, CString folder, std::vector<ZynWalkFailure>* unread = nullptr);
    // The per-page decision over a document of the page at pagePath (its record read unless
    // skipRecord, then written); charset is the page's CodeConv charset. True when the
    // document changed.
    bool updatePageTrackingCode(Document* document, const char16_t* pagePath, bool switchOn, bool switchOff,
                                int charset, bool skipRecord);

private:
    bool runFile(const char16_t* pagePath, const char16_t* filePath, bool switchOn, bool switchOff, bool skipRecord);
    bool runPages(const CStringArray& pages, bool switchOn, bool switchOff);
};
