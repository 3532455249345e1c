// Link finders: page rewriters that keep only the links of one kind. Each tests a URL with
// two questions, isTargetUrl (the resolved URL) and isTargetSrcUrl (the URL as written), and
// makes a record only for a URL they accept; the record list is the answer, one record per
// distinct URL with a node record per occurrence. None follows linked files, marks applets
// or applies the rewriter's existing-file and exclude-external filters.
//
// CFileUrlUrlManipulator: links written with the file: scheme. CExtSiteUrlManipulator: links
// resolving to local files outside a root. The external and broken-link checkers are in
// links/LinkCheckers.h.
#pragma once

#include "links/HtmlUrlManipulator.h"

// The adders and the record factory shared by the finders.
class CTargetUrlManipulator : public CHtmlUrlManipulator {
public:
    using CHtmlUrlManipulator::CHtmlUrlManipulator;
    ~CTargetUrlManipulator() override;

    int addHtmlNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot, bool copy,
                       const char16_t* text, int targetIndex, int eventIndex, int passwordIndex,
                       int feedIndex, int itemType) override;
    int addCssObjectUrl(UINT index, bool firstSet) override;
    int addEventUrl(Element* element, CStringArray& urls, int index, const CString& docRoot) override;
    // A record of the finder's kind when isTargetSrcUrl(writtenText), or else isTargetUrl(url),
    // accepts; null otherwise.
    CUrlRec* createUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath,
                          bool copy) override;

    virtual bool isTargetUrl(const CString& absoluteUrl) = 0;
    virtual bool isTargetSrcUrl(const CString& writtenUrl) = 0;

protected:
    // Which tests a new URL must pass, and in which order.
    enum class Tests { SrcThenTarget, TargetThenSrc, TargetOnly };
    enum class Adder { Attribute, Css, Rollover };
    virtual Tests testsFor(Adder adder) const = 0;
    virtual CUrlRec* newRecord(const CString& url, const CString& writtenText, const CString& ownerPath,
                               bool copy) = 0;

private:
    bool passes(Adder adder, const CString& url, const CString& written);
};

class CFileUrlUrlRec : public CUrlRec {
public:
    using CUrlRec::CUrlRec;
    ~CFileUrlUrlRec() override;
};

class CExtSiteUrlRec : public CUrlRec {
public:
    using CUrlRec::CUrlRec;
    ~CExtSiteUrlRec() override;
};

class CFileUrlUrlManipulator : public CTargetUrlManipulator {
public:
    CFileUrlUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath, const CString& baseUrl,
                           CCSSDataManager* css, Document* doc, bool docRootMode);
    ~CFileUrlUrlManipulator() override;

    // Every resolved URL.
    bool isTargetUrl(const CString& absoluteUrl) override;
    // The URL is written with the file: scheme.
    bool isTargetSrcUrl(const CString& writtenUrl) override;

protected:
    Tests testsFor(Adder adder) const override;
    CUrlRec* newRecord(const CString& url, const CString& writtenText, const CString& ownerPath,
                       bool copy) override;
};

class CExtSiteUrlManipulator : public CTargetUrlManipulator {
public:
    CExtSiteUrlManipulator(const CString& root, CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                           const CString& baseUrl, CCSSDataManager* css, Document* doc, bool docRootMode);
    ~CExtSiteUrlManipulator() override;

    // A file: URL outside the root.
    bool isTargetUrl(const CString& absoluteUrl) override;
    bool isTargetSrcUrl(const CString& writtenUrl) override;

    const CString siteRoot;

protected:
    Tests testsFor(Adder adder) const override;
    CUrlRec* newRecord(const CString& url, const CString& writtenText, const CString& ownerPath,
                       bool copy) override;
};
