// The rewriters of linked script and JSON files and the inert .htaccess rewriter. A script
// or JSON rewriter owns its file object (platform/files), which it loads from its source
// path; every item of the file becomes a URL record of the target rewriter with a node
// record (kind 8 for scripts, 9 for JSON) naming the item. Unlike the XML rewriters, a
// URL met twice in one file gets two records: the look-up only matches records of the
// target's own document.
#pragma once

#include "links/LinkedFileUrlManipulator.h"

class CZynJsFile;
class CZynJsonFile;
class CZynTextDataFile;
class CZynUrlManSiteAdapterIF;

// The common part of the two item rewriters.
class CItemFileUrlManipulator : public CLinkedFileUrlManipulator {
public:
    ~CItemFileUrlManipulator() override;

    // text given: a record for it with a node record of item index -1, never written.
    int addNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot, bool copy,
                   const char16_t* text) override;
    // Writes the record into its item: with a published URL the root form is joined to it
    // (an http root form stays), else a value without a scheme gets the site form, a file
    // URL the document form, any other the site form. Never sets the written mark; 0.
    int updateNodeRec(SiteIF* site, CNodeRec* node, CUrlRec* record, const CString& destPath) override;
    int enumUrlsTo(CUrlManipulator* target, SiteIF* site, Node* scope) override;

    // The file object (owned); null never after construction.
    CZynTextDataFile* getFile() const { return file_; }
    // The file was read and parsed.
    bool isLoaded() const { return loaded_; }

    CString siteUrl;
    CString siteFolder;  // kept, not used

protected:
    CItemFileUrlManipulator(const CString& srcPath, const CString& baseUrl, const CString& siteUrl,
                            const CString& siteFolder, int docRootMode, CZynTextDataFile* file,
                            int nodeKind);
    // One item (or text) to target; answers the index of a new record, else 0.
    int addItemUrl(CUrlManipulator* target, SiteIF* site, int itemIndex, const CString& docRoot,
                   bool copy, const char16_t* text);
    virtual CNodeRec* makeNodeRec(int itemIndex) const = 0;

private:
    CZynTextDataFile* file_;
    int nodeKind_;
    bool loaded_ = false;
};

class CJSUrlManipulator : public CItemFileUrlManipulator {
public:
    // The adapter and the long are not used.
    CJSUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                      const CString& baseUrl, const CString& siteUrl, const CString& siteFolder,
                      long reserved, bool docRootMode);
    ~CJSUrlManipulator() override;

    int addJsItemUrl(CUrlManipulator* target, SiteIF* site, int itemIndex, const CString& docRoot,
                     bool copy, const char16_t* text);
    CZynJsFile* jsFile;  // owned (as getFile())

protected:
    CNodeRec* makeNodeRec(int itemIndex) const override;
};

class CJsonUrlManipulator : public CItemFileUrlManipulator {
public:
    CJsonUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                        const CString& baseUrl, const CString& siteUrl, const CString& siteFolder,
                        long reserved, bool docRootMode);
    ~CJsonUrlManipulator() override;

    int addJsonItemUrl(CUrlManipulator* target, SiteIF* site, int itemIndex, const CString& docRoot,
                       bool copy, const char16_t* text);
    // Only the values at this path are items from now on (CZynJsonFile::addJsonItem).
    void addJsonItem(const CString& path, bool below);
    CZynJsonFile* jsonFile;  // owned (as getFile())

protected:
    CNodeRec* makeNodeRec(int itemIndex) const override;
};

// A Dojo data store: the items are the values at "items/url".
class CDojoJsonUrlManipulator : public CJsonUrlManipulator {
public:
    CDojoJsonUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                            const CString& baseUrl, const CString& siteUrl,
                            const CString& siteFolder, long reserved, bool docRootMode);
    ~CDojoJsonUrlManipulator() override;
};

// .htaccess files hold no URL that travels: this rewriter finds nothing.
class CHtaccessUrlManipulator : public CLinkedFileUrlManipulator {
public:
    CHtaccessUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                            const CString& baseUrl, Document* document, long reserved, bool flag);
    ~CHtaccessUrlManipulator() override;

    int enumUrls(SiteIF* site, const CString& path, Node* scope) override;
    int enumNodeUrls(SiteIF* site, Node* scope) override;
    int addNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot, bool copy,
                   const char16_t* text) override;
    int enumUrlsTo(CUrlManipulator* target, SiteIF* site, Node* scope) override;
};
