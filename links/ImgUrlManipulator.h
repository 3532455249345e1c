// Collectors that reuse the page rewriter's scan but keep only files on the local disk:
// CImgUrlManipulator keeps the image files a page uses, each loaded through the picture
// library with its animation and recycle-database kind; CMscUrlManipulator keeps page and
// image files under a root folder, minus an exclusion list. Their records are ordinary URL
// records, so every inherited operation (save list, conversion, rewriting) still works.
//
// Neither follows a linked file, sets applet marks or consults the exclude-external and
// existing-file switches: they differ from the page rewriter only in the record factory
// and the three adders.
#pragma once

#include "links/HtmlUrlManipulator.h"
#include "links/UrlRec.h"

class picoImage;

// sourceKind marks of CImgUrlRec.
enum ImgSourceKind {
    IMG_SOURCE_PLAIN = 0,
    IMG_SOURCE_ANIMATED = 1,
    // The banner search looks for these two recycle-database kinds.
    IMG_SOURCE_BANNER = 0x2000,
    IMG_SOURCE_BANNER_SECOND = 0x4000,
};

class CImgUrlRec : public CUrlRec {
public:
    CImgUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath, bool copy);
    ~CImgUrlRec() override;

    // Loads the picture of url (a file URL or path), replacing any held so far. On success
    // sourceKind is 1 for an animation and then the recycle database's bit when it knows
    // the file; on failure the picture is null and sourceKind 0.
    bool createPicoImage(const CString& url);
    void releasePicoImage();
    // The sourceKind bit of a recycle-database data type; -1 for a type that leaves it.
    static int sourceKindOfDataType(int dataType);

    picoImage* image = nullptr;  // owned; null when the file is no readable picture
    int sourceKind = IMG_SOURCE_PLAIN;
};

class CImgUrlManipulator : public CHtmlUrlManipulator {
public:
    CImgUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath, const CString& baseUrl,
                       CCSSDataManager* css, Document* doc, bool docRootMode);
    ~CImgUrlManipulator() override;

    CUrlRec* createUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath,
                          bool copy) override;
    int addHtmlNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot, bool copy,
                       const char16_t* text, int targetIndex, int eventIndex, int passwordIndex,
                       int feedIndex, int itemType) override;
    int addCssObjectUrl(UINT index, bool firstSet) override;
    int addEventUrl(Element* element, CStringArray& urls, int index, const CString& docRoot) override;

protected:
    // The normalised file URL of a resolved URL that names an existing local file; else
    // empty.
    static CString existingFileUrl(const CString& resolved);
    // The local file is a picture (by its kind).
    static bool isImageFile(const CString& localPath);
};

class CMscUrlRec : public CUrlRec {
public:
    using CUrlRec::CUrlRec;
    ~CMscUrlRec() override;
};

class CMscUrlManipulator : public CHtmlUrlManipulator {
public:
    // excluded: local paths to leave out, kept by pointer (the caller's, must outlive the
    // collector; may be null). root: a URL or local path.
    CMscUrlManipulator(const CString& root, const CStringArray* excluded, CZynUrlManSiteAdapterIF& adapter,
                       const CString& srcPath, const CString& baseUrl, CCSSDataManager* css, Document* doc,
                       bool docRootMode);
    ~CMscUrlManipulator() override;

    CUrlRec* createUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath,
                          bool copy) override;
    int addHtmlNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot, bool copy,
                       const char16_t* text, int targetIndex, int eventIndex, int passwordIndex,
                       int feedIndex, int itemType) override;
    int addCssObjectUrl(UINT index, bool firstSet) override;
    int addEventUrl(Element* element, CStringArray& urls, int index, const CString& docRoot) override;

    // A page or image file (html, htm, gif, jpeg, jpg, png) that exists under the root and
    // is not excluded (paths compared without case).
    bool isTargetFile(const CString& absoluteUrl) const;

private:
    const CStringArray* excludedFiles = nullptr;
    CString rootFolder;
};
