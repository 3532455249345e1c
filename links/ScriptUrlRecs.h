// The records of linked script and JSON files (and the inert .htaccess record). They open
// their file at the first enumLinkedUrls, not at construction; the file object lives in the
// sub-manipulator, so the file is saved (when due and allowed, links/LinkedFileUrlRec.h)
// before the sub-manipulator goes.
#pragma once

#include "links/LinkedFileUrlRec.h"
#include "links/ScriptUrlManipulators.h"

class CJsUrlRec : public CLinkedFileUrlRec {
public:
    CJsUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url, const CString& writtenText,
              const CString& ownerPath, bool copy);
    ~CJsUrlRec() override;

    int enumLinkedUrls(CUrlManipulator* target, SiteIF* site, Node* scope) override;
    void openLinkedFile(const CString& url) override;
    void closeLinkedFile() override;
    CLinkedFileUrlManipulator* getSubManipulator() const override { return subManipulator; }

    // The toolkit's file kind of the URL is a script (6).
    static bool isJsFileUrl(const char16_t* url);

    CJSUrlManipulator* subManipulator = nullptr;  // owned
};

class CJsonUrlRec : public CLinkedFileUrlRec {
public:
    CJsonUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url, const CString& writtenText,
                const CString& ownerPath, bool copy);
    ~CJsonUrlRec() override;

    int enumLinkedUrls(CUrlManipulator* target, SiteIF* site, Node* scope) override;
    void openLinkedFile(const CString& url) override;
    void closeLinkedFile() override;
    CLinkedFileUrlManipulator* getSubManipulator() const override { return subManipulator; }

    // The URL's extension is "json" (any case).
    static bool isJsonFileUrl(const char16_t* url);

    CJsonUrlManipulator* subManipulator = nullptr;  // owned

protected:
    // The rewriter the record opens its file with.
    virtual CJsonUrlManipulator* makeManipulator(const CString& url, const CString& siteUrl,
                                                 const CString& siteFolder);
};

// A Dojo data store: its rewriter takes the values at "items/url".
class CDojoJsonUrlRec : public CJsonUrlRec {
public:
    CDojoJsonUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                    const CString& writtenText, const CString& ownerPath, bool copy);
    ~CDojoJsonUrlRec() override;

protected:
    CJsonUrlManipulator* makeManipulator(const CString& url, const CString& siteUrl,
                                         const CString& siteFolder) override;
};

// No factory makes this record: a .htaccess file never takes part in a rewrite.
class CHtaccessUrlRec : public CLinkedFileUrlRec {
public:
    CHtaccessUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                    const CString& writtenText, const CString& ownerPath, bool copy);
    ~CHtaccessUrlRec() override;

    void openLinkedFile(const CString& url) override;
    void closeLinkedFile() override;
    CLinkedFileUrlManipulator* getSubManipulator() const override { return subManipulator; }

    CHtaccessUrlManipulator* subManipulator = nullptr;  // owned
};
