// CUrlManipulator: the base of every link rewriter. It owns the URL records of one document
// (links/UrlRec.h), finds and makes records, builds and reads back the save list that the
// site layer copies files from, computes the three converted forms of every record and
// writes them into plain attribute nodes; ConvAndUpdateURL rewrites every URL of the
// document for another place under a conversion policy (links/UrlManipulatorPolicy.cpp).
// Subclasses enumerate the URLs of their kind of document and write their own node kinds.
//
// A manipulator serves one operation: build it, enumerate, convert, write, destroy it.
#pragma once

#include "links/UrlRec.h"
#include "platform/files/FolderWalk.h"
#include "platform/site/SiteIFNS.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

class Attr;
class CCSSDataManager;
class CCSSUrlObject;
class Document;
class Element;
class Node;
class SiteIF;

using UrlRecArray = CTypedPtrArray<CPtrArray, CUrlRec*>;

class CUrlManipulator {
public:
    // How ConvAndUpdateURL writes a record that lies inside the destination's site.
    enum ConvPolicy {
        CONV_ABSOLUTE = 0,           // its absolute URL; records outside the site too
        CONV_DOCUMENT_RELATIVE = 1,  // relative to the destination document
        CONV_ROOT_RELATIVE = 2,      // "/..." from the document root; unchanged without one
        CONV_KEEP_FORM = 3,          // in the form it was written in
        CONV_FILE_URL = 4,           // the file URL of the site file's local path
        CONV_FILE_URL_BASE = 5,      // as 4, relative to the destination when under the
                                     // site's base URL; BASE HREF becomes the destination
    };

    // srcPath: URL or path of the document whose URLs are collected; baseUrl: its BASE
    // HREF or empty. The CSS manager and the document are not owned. docRootMode is passed
    // unchanged whenever the document root is asked for.
    CUrlManipulator(const CString& srcPath, const CString& baseUrl, CCSSDataManager* css,
                    Document* document, int docRootMode);
    virtual ~CUrlManipulator();
    CUrlManipulator(const CUrlManipulator&) = delete;
    CUrlManipulator& operator=(const CUrlManipulator&) = delete;

    virtual int enumUrls(SiteIF* site, const CString& path, Node* scope) = 0;
    virtual int enumNodeUrls(SiteIF* site, Node* scope) = 0;
    // The record whose target URL names the same resource as url with the same query and
    // fragment (both with case). ownerOnly false: a record of the document itself or of
    // the source path; true: only a record whose owner path is the source path.
    virtual CUrlRec* findUrlRec(const CString& url, bool ownerOnly);
    // The same look-up matching a record of any owner: the URLs of a linked XML file join
    // the records of the document and of every linked file.
    CUrlRec* findUrlRecOfAnyOwner(const CString& url);
    // Appends an item for every record to copy whose target lies outside the destination's
    // site; clears the copy flag of the others. Answers the list's size.
    virtual int GetSaveListMember(SiteIF* site, SiteIFNS::URL_ITEM_LIST& list,
                                  const CString& destPath, bool siteOption);
    virtual int SetSaveListMember(SiteIF* site, SiteIFNS::URL_ITEM_LIST& list) = 0;
    // Reads the outcome back: an item with action 1 moves its record to the item's path;
    // every item sets its record's copy flag to its action. An item whose record index is
    // outside the record list throws std::invalid_argument (the items before it keep their
    // effect). Answers the list's size.
    virtual int SetSaveListMember(SiteIFNS::URL_ITEM_LIST& list);
    // Computes the three converted forms of every record for a document at destPath; a
    // record not to copy returns to its first-found URL. A place in a linked file gets
    // forms of its own, for the linked file's new place (the target of the linked file's
    // record, or the file's own place when the document has none). Answers the number of
    // records.
    virtual int ConvertAllUrl(SiteIF* site, const CString& destPath, bool flag);
    // Writes every record into its nodes (updateNodeRec / updateConvertedNodeRec).
    virtual int UpdateUrls(SiteIF* site, const CString& destPath, bool flag);
    virtual int UpdateUrls(const CString& destPath);
    // Deletes every record.
    virtual void cleanup();
    virtual int getRelatedMember(SiteIF* site, CUrlRec* record, SiteIFNS::URL_ITEM* item,
                                 const CString& destPath, const CString& docRoot) = 0;
    // Records the URL of an attribute (text: the URL as written, else the attribute's
    // value). Answers the index of a record made here, and 0 when the URL joined an
    // existing record or nothing was recorded (so the first record also answers 0).
    virtual int addNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot,
                           bool copy, const char16_t* text);
    virtual int updateNodeRec(SiteIF* site, CNodeRec* node, CUrlRec* record,
                              const CString& destPath);
    virtual int updateConvertedNodeRec(CNodeRec* node, CUrlRec* record);
    virtual int enumCssUrls(const CString& path) = 0;
    virtual void setExcludeExternal(int exclude) = 0;
    virtual void setExistingFileOnly(bool only) = 0;
    virtual int enumRolloverUrlsEx(SiteIF* site, Node* scope) = 0;
    virtual int enumRolloverUrls(SiteIF* site) = 0;
    virtual int updateUrlRec(CUrlRec* record, SiteIF* site, const CString& destPath, bool flag) = 0;
    virtual bool updateRollOverUrls() = 0;
    virtual int updateCssUrls(SiteIF* site, const CString& destPath, bool a, bool b) = 0;
    virtual void updateBaseHref(SiteIF* site, const CString& href, CCSSDataManager* css) = 0;
    // Rewrites every URL of the document for destPath under policy, without copying any
    // file. selfText replaces links to destPath itself (empty: none); pageLinkMode 1 lets a
    // fragment-only link of a document without a source path point at destPath.
    virtual void ConvAndUpdateURL(SiteIF* site, const CString& destPath, CCSSDataManager* css,
                                  ConvPolicy policy, int docRootMode, const CString& selfText,
                                  int pageLinkMode);
    // Converts one set of CSS URL objects in place under policy.
    virtual void convUrlByPolicy(SiteIF* site, const CString& destPath, const CString& siteBase,
                                 const CString& destBase, const CString& docRoot,
                                 ConvPolicy policy, int docRootMode,
                                 std::vector<CCSSUrlObject>& objects);
    virtual bool isFixUpElement(Element* element, CStringArray& attributeNames);
    virtual CUrlRec* createUrlRec(const CString& url, const CString& writtenText,
                                  const CString& ownerPath, bool copy);

    // An item for every record (url = its target, action = its copy flag), with its related
    // files when a site is given. Answers the list's size.
    int getAllMember(SiteIFNS::URL_ITEM_LIST& list, SiteIF* site);
    // Whether a file of this kind may travel with a page: never a page, and no server page
    // that the program options exclude from copying.
    static bool isCopyableFile(const CString& path);
    // url lies below the folder URL (compared as URLs, "/" right after the folder).
    static bool isUnderFolderUrl(const CString& folderUrl, const CString& url);

    // The written forms for one place (what every writer writes there): the place's own forms when it lies in a linked file,
    // else the record's; each with the record's query and fragment.
    static CString rootFormOf(const CNodeRec* node, const CUrlRec* record);
    static CString docFormOf(const CNodeRec* node, const CUrlRec* record);
    static CString siteFormOf(const CNodeRec* node, const CUrlRec* record);
    // The form a link of a linked feed or XML file gets, read by others from anywhere: the
    // site form, where the site has a published place. A site form that is only a local file
    // URL would lead readers of the published file nowhere (and name the local disk): the
    // document form, relative to the file's new place, instead.
    static CString linkedFileFormOf(const CNodeRec* node, const CUrlRec* record);
    // Whether writing text over old changes the link: exact, but for the letter case of
    // scheme and host and for how characters are escaped, which name the same file.
    static bool differs(const CString& text, const CString& old);
    // a == b, compared as bytes: the caches of the look-ups compare a few long URLs and
    // paths once for every link of a page.
    static bool sameText(const CString& a, const CString& b) {
        return a.GetLength() == b.GetLength() &&
               std::memcmp(a.GetString(), b.GetString(), std::size_t(a.GetLength()) * sizeof(char16_t)) == 0;
    }
    // The charset the document is written in (a CodeConv code; 0, the default, holds any
    // text): a link written raw whose new text the charset cannot hold is escaped instead.
    void setLinkCharset(int charset) { linkCharset_ = charset; }
    // text, a link made for the place of old, in old's form (zynlink::inFormOf).
    CString inPageForm(const CString& text, const CString& old) const;

    const UrlRecArray& getUrlRecs() const { return urlRecs_; }
    const CString& getSrcPath() const { return srcPath_; }
    const CString& getBaseUrl() const { return baseUrl_; }
    Document* getDocument() const { return document_; }
    CCSSDataManager* getCssDataManager() const { return css_; }
    int getDocRootMode() const { return docRootMode_; }
    // 1: root-relative links start from the site's folder (as a page's rewriter reads them);
    // set before the URLs are enumerated.
    void setDocRootMode(int mode) { docRootMode_ = mode; }
    const std::vector<CString>& getAppletFiles() const { return appletFiles_; }
    // The applet folders whose files could not be listed (or a file of which could not be
    // looked at), each once: getAppletFiles() is short of what they hold.
    const std::vector<ZynWalkFailure>& getUnreadAppletFolders() const { return unreadAppletFolders_; }
    const std::vector<CString>& getFrameSources() const { return frameSources_; }

protected:
    // The rewriters of linked files append the records they make to the page rewriter's
    // list (appendUrlRec of their target).
    friend class CLinkedFileUrlManipulator;

    // Conversion hooks of ConvertAllUrl: a record the subclass leaves alone (neither
    // converted nor counted), and the three converted forms of one record whose target is
    // settled (the base: root-relative, document-relative and site-converted forms of the
    // target for destPath).
    virtual bool skipsConversion(const CUrlRec* /*record*/) const { return false; }
    virtual void convertRecordForms(SiteIF* site, CUrlRec* record, const CString& destPath, const CString& docRoot);
    // The root-relative form of target for destPath: "/..." from the document root, or the
    // record's written text (without parameters) when there is no such form.
    static CString rootFormFor(const CUrlRec* record, const CString& target, const CString& destPath,
                               const CString& baseUrl, const CString& docRoot);

    // Appends a record to the record list; answers its index.
    int appendUrlRec(CUrlRec* record);
    // The node writer of the base: a plain attribute gets the converted form that matches
    // the form of its old value, followed by the record's query and fragment.
    int writeAttributeNode(CNodeRec* node, CUrlRec* record);
    // The written form of one converted form: form, then the query, then the fragment.
    static CString withTail(const CString& form, const CUrlRec* record);
    // Where the linked file read from ownerPath goes in this operation (after the targets
    // are settled): the target of its linked-file record, else ownerPath itself.
    CString linkedFileDestination(SiteIF* site, const CString& ownerPath) const;

    UrlRecArray urlRecs_;
    CString srcPath_;
    CString baseUrl_;
    Document* document_ = nullptr;
    CCSSDataManager* css_ = nullptr;
    int docRootMode_ = 0;
    int linkCharset_ = 0;
    std::vector<CString> appletFiles_;
    std::vector<ZynWalkFailure> unreadAppletFolders_;
    std::vector<CString> frameSources_;

private:
    // Record indices by a hash of the comparison key of their target URL with its fragment
    // and parameters, so that a page with many links is not compared link by link (a hit
    // is compared in full: two keys may share a hash). Brought up to date on each look-up:
    // records appended since are added, and a changed target anywhere rebuilds it.
    void refreshIndex();
    enum class OwnerMatch { DocumentOrSource, SourceOnly, Any };
    CUrlRec* findRecord(const CString& url, OwnerMatch match);
    CUrlRec* findRecordAnew(const CString& url, OwnerMatch match, int& foundAt);
    std::unordered_multimap<std::size_t, int> index_;
    int indexedCount_ = 0;
    std::uint64_t indexedEdits_ = 0;
    // The last look-up and its answer: a page naming one file at thousands of places looks
    // the same URL up for each, and the answer holds while no record is added, no target
    // or owner changes and the page's source path stays.
    struct LastFind {
        CString url, srcPath;
        OwnerMatch match = OwnerMatch::Any;
        std::uint64_t edits = 0;
        int count = -1;
        CUrlRec* found = nullptr;
        int foundAt = -1;
    } lastFind_;
    // ZOZUtil::compareKey of a URL, kept for the files met last: the links of a page name
    // a few files at many anchors, one after another, and the key is a pure function of
    // the URL. The keys kept are few, whatever the page: a page of thousands of distinct
    // links would otherwise keep two more copies of every URL it has.
    CString comparableKey(const CString& url);
    struct KeptKey {
        std::u16string file;
        CString key;
    };
    static constexpr std::size_t kKeptKeys = 64;
    std::vector<KeptKey> comparableKeys_;
};
