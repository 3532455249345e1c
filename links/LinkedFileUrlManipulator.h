// The common part of the rewriters of linked files (XML, script, JSON and .htaccess files):
// they serve a linked-file record (links/LinkedFileUrlRec.h) or are driven directly on a
// file of their own, and have no style data, rollovers, BASE or save list of their own.
#pragma once

#include "links/UrlManipulator.h"

class CLinkedFileUrlManipulator : public CUrlManipulator {
public:
    CLinkedFileUrlManipulator(const CString& srcPath, const CString& baseUrl, Document* document,
                              int docRootMode);
    ~CLinkedFileUrlManipulator() override;

    // The file's URLs join their own records.
    int enumUrls(SiteIF* site, const CString& path, Node* scope) override;
    int enumNodeUrls(SiteIF* site, Node* scope) override;
    int SetSaveListMember(SiteIF* site, SiteIFNS::URL_ITEM_LIST& list) override;
    using CUrlManipulator::SetSaveListMember;
    int getRelatedMember(SiteIF* site, CUrlRec* record, SiteIFNS::URL_ITEM* item,
                         const CString& destPath, const CString& docRoot) override;
    int enumCssUrls(const CString& path) override;
    void setExcludeExternal(int exclude) override;
    void setExistingFileOnly(bool only) override;
    int enumRolloverUrlsEx(SiteIF* site, Node* scope) override;
    int enumRolloverUrls(SiteIF* site) override;
    int updateUrlRec(CUrlRec* record, SiteIF* site, const CString& destPath, bool flag) override;
    bool updateRollOverUrls() override;
    int updateCssUrls(SiteIF* site, const CString& destPath, bool a, bool b) override;
    void updateBaseHref(SiteIF* site, const CString& href, CCSSDataManager* css) override;

    // Adds the URLs of the file (of scope, null: all of it) to target's records, made by
    // target's createUrlRec and owned by this file's source path. Answers the sum of the
    // adders' results (indices of new records).
    virtual int enumUrlsTo(CUrlManipulator* target, SiteIF* site, Node* scope) = 0;

protected:
    // The text a place of the file that held `old` gets: the record's root form under the
    // site's published URL when the site has one (a root form already absolute over HTTP as
    // it stands); else, written from the site's folder ("/news/"), the root form; written
    // without a scheme, linkedFileFormOf (the page rewriter's form for the places of a
    // linked file); a file: URL the document form; else the site form.
    static CString placeText(const CString& old, const CString& siteUrl, const CNodeRec* node,
                             const CUrlRec* record);
    // Appends a record that an adder made for target (the target's list is protected).
    static int appendTo(CUrlManipulator* target, CUrlRec* record);
};
