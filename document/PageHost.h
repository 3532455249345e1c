// A host of one page file: the per-document interface of the library for a page read from
// disk, with no window and no one to answer a dialog (the command-line host, and the run that
// moves a site's files, read their pages through it).
//
// It owns what an editor's document owns: the page's Document (once loaded), the host's
// editing toolbox over it, the page's CQelHTMLDocUtil (whose coreAdapter is this host), the
// page's CSS manager and the site the page belongs to (the page's folder unless another
// is given). Loading goes through CQelHTMLDocUtil::loadHtmlDocument; the HEAD dressing
// that the load asks for is done with CQelDocUtilCore::dressUp. The host keeps what the
// load tells it (charset, newline kind, modified flag) and what the error check found.
#pragma once

#include "document/QelHTMLDocUtil.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/windows/CString.h"

#include <memory>
#include <string_view>

class CCSSDataManager;
class CodeConv;
class Document;
class DomUtil;
class SiteIF;

class CZynPageHost : public CZynCoreAdapterIF {
public:
    // `pagePath`: the page file; `siteFolder`: the site's folder, empty for the page's own.
    CZynPageHost(const CString& pagePath, const CString& siteFolder);
    ~CZynPageHost() override;
    CZynPageHost(const CZynPageHost&) = delete;
    CZynPageHost& operator=(const CZynPageHost&) = delete;

    // Loads the page. False when the library loaded nothing (a refused frame loop, no
    // document); the reason is then the caller's to find (the message shown).
    bool load();
    // Loads the page from its bytes as the caller read them (from the file it holds open): as
    // load() reads the page file, but the bytes are these, and nothing is read by the path.
    bool load(std::string_view bytes);

    // Whether the page's style data reads the files of the sheets the page links and imports
    // (by their paths) as the page loads; on unless turned off before the load. A caller that
    // reads and rewrites each of those files itself, from a folder it holds, turns it off: the
    // page's own references to them are still read from its markup.
    void setReadsLinkedSheets(bool on) { readsLinkedSheets_ = on; }

    const CString& pagePath() const { return pagePath_; }
    // The page now stands at path (it was written there with its links rewritten for it):
    // later saves and link rewrites start from there.
    void moveTo(const CString& path);
    const CString& pageUrl() const { return pageUrl_; }
    CQelHTMLDocUtil& docUtil() { return docUtil_; }

    // What the load found: the charset and newline kind the converter reported and the
    // errors left after the check.
    int foundCharset() const { return charset_; }
    int foundNewline() const { return newline_; }
    int errorsLeft() const { return errorsLeft_; }
    int viewUpdates() const { return viewUpdates_; }
    // The converter that read the page's text for the last load (its text, charset and
    // ill-formed count), handed over to the caller; null when the load read no bytes.
    std::unique_ptr<CodeConv> takeReadText() { return std::move(readText_); }

    // Dresses the HEAD with CQelDocUtilCore::dressUp for the occasions; the charset items
    // name the page's own charset. False without a page.
    bool dressHead(unsigned long occasions);

    // The charset the page is written in when no other is asked for: the charset it was
    // read in, or the one it was dressed for since.
    int pageCharset() const { return pageCharset_; }
    void setPageCharset(int charset) { pageCharset_ = charset; }

    // ---- CZynCoreAdapterIF ----------------------------------------------------------------
    Document* getDocument() override { return document_; }
    DomUtil* getDomUtil() override { return domUtil_.get(); }
    CQelHTMLDocUtil* getDocUtil() override { return &docUtil_; }
    CCSSDataManager* getCssDataManager() override { return css_.get(); }
    SiteIF* getmysif() override { return site_; }
    SiteIF* getsif() override { return site_; }

    CString getPathName() override { return pagePath_; }
    CString getmyabsurl() override { return pageUrl_; }
    void setmyabsurl(const CString& url) override { pageUrl_ = url; }
    CString getBaseHref() override;
    // Resolves against the base; asked for the document of a URL, it loads a local file of
    // the site (or of the page's folder) as a new document that the caller releases.
    CString createAbsURL(const CString& base, const CString& reference, bool& created,
                         Document*& document) override;

    void setDocument(Document* document) override;
    void onBeginLoadDocument() override;
    void onEndLoadDocument() override;
    BOOL dressUpDocument(UINT occasions, bool a, bool b) override;
    int loadFileTime(SiteTimeIF* time) override;
    void initCssMgr(const CString& url) override;
    void setCharset(int charset) override;
    int getCharset() override { return charset_; }
    void setNewline(int newline) override { newline_ = newline; }
    void keepReadText(std::unique_ptr<CodeConv> converter) override { readText_ = std::move(converter); }
    // A page with any number of ill-formed bytes is opened when the user asks for
    // replacement characters before any save (--replace-invalid).
    bool readsIllFormedPages() override { return readsIllFormed_; }
    void setReadsIllFormedPages(bool on) { readsIllFormed_ = on; }
    int getInputCharset() override { return inputCharset_; }
    void setInputCharset(int charset) override { inputCharset_ = charset; }
    int getOutCharset() override { return outCharset_; }
    void setOutCharset(int charset) override { outCharset_ = charset; }
    bool hasOpenFileMode() override { return openFileModeSet_; }
    void setOpenFileMode(int mode) override {
        openFileModeSet_ = true;
        openFileMode_ = mode;
    }
    bool isModified() override { return modified_; }
    void setModifiedFlag(bool modified) override { modified_ = modified; }
    void updateAllViews(CView* sender, LPARAM hint, CObject* object) override;

    // No one sits at a command line to answer a dialog: every new element is accepted as
    // built, and a dropped file is never opened as a page of its own.
    bool openInsertedElementDialog(Element* /*element*/) override { return true; }
    int openElementDialog(Element* /*element*/, CWnd* /*parent*/) override { return 1; }
    bool checkBackgroundTarget(Element* /*element*/) override { return false; }
    void notifyRemoteStyleLink() override {}
    void openDroppedFile(const CString& /*url*/) override {}
    bool getBeansInJar(const CString& /*jarPath*/, CString& /*names*/) override { return false; }
    // Documents and saved images go beside the page.
    CString getDocumentFolder() override;
    CString getImageSaveFolder() override { return getDocumentFolder(); }
    CString getFLVPlayerURL() override { return CString(); }

private:
    void dropDocument();

    CString pagePath_;
    CString pageUrl_;
    SiteIF* site_ = nullptr;  // one reference held
    Document* document_ = nullptr;  // the load's reference, released at the end
    std::unique_ptr<DomUtil> domUtil_;
    std::unique_ptr<CCSSDataManager> css_;
    CQelHTMLDocUtil docUtil_;

    int charset_ = 0;
    int newline_ = 0;
    int inputCharset_ = 0;
    int outCharset_ = 0;
    int pageCharset_ = 0;
    bool openFileModeSet_ = false;
    int openFileMode_ = 0;
    bool modified_ = false;
    bool readsIllFormed_ = false;
    bool readsLinkedSheets_ = true;
    int viewUpdates_ = 0;
    std::unique_ptr<CodeConv> readText_;
    int errorsLeft_ = 0;
};
