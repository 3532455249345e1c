// CPvcImgUrlManipulator: finds every local image of a page that a target device cannot show
// unchanged, as the device's tag-check document type describes it (image formats, largest
// width and height) together with the caller's byte limit per file, and records a verdict
// per picture: whether its format must change and to what, whether it must shrink and to
// what size. The records carry the verdict and the author's choices to the image
// conversion of the page checks.
//
// While it looks, the collector writes explicit "width" and "height" into IMG elements
// whose picture needs nothing, when their plain pixel values differ from the picture's
// screen size. A WIDTH or HEIGHT that is not a plain pixel number ("50%") is the author's
// relative size: such an IMG keeps both attributes.
//
// A picture used more than once keeps its worst verdict: a flag once found stays set, and
// the fit size is the smallest one found.
#pragma once

#include "links/ImgUrlManipulator.h"
#include "platform/dom/DocumentType.h"
#include "platform/windows/Geometry.h"

class CPvcImgUrlRec : public CImgUrlRec {
public:
    using CImgUrlRec::CImgUrlRec;
    ~CPvcImgUrlRec() override;

    bool convertFormat = true;     // the author's choice; starts equal to formatNotAllowed
    bool resizeImage = true;       // the author's choice; starts equal to sizeNotAllowed
    bool formatNotAllowed = true;  // the picture's format is not among the target's
    bool sizeNotAllowed = true;    // too large in pixels, or the file at or above the byte limit
    int attrWidth = 0;             // WIDTH as read (-1 absent) when the displayed size was tested
    int attrHeight = 0;
    int targetFormat = -1;         // 2 GIF, 3 JPEG, 4 PNG, -1 none
    int fitWidth = 96;             // the size to shrink to, when sizeNotAllowed
    int fitHeight = 0;
    // The verdict has been taken at least once (the flags above start set before that).
    bool examined = false;
};

class CPvcImgUrlManipulator : public CImgUrlManipulator {
public:
    // Takes the DOM engineer's current tag-check document type (null when none) and holds
    // it until destroyed. byteLimit: files of at least this many bytes must shrink (0 or
    // less: no byte test).
    CPvcImgUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath, const CString& baseUrl,
                          CCSSDataManager* css, Document* doc, int byteLimit, bool docRootMode);
    ~CPvcImgUrlManipulator() override;

    // The HREF of A and AREA and the SRC of IMG of the whole page, in document order.
    // Answers the number of records (pictures that need a change).
    int enumLinkAndImageUrls(SiteIF* site);

    static void getMaxImageSize(const DocumentType* dtd, CSize& max);
    // True when width x height fits max (a limit of 0 or less is none; equal fits);
    // otherwise false with the size to shrink to in fit, keeping the proportions.
    static bool fitSize(int width, int height, const CSize& max, CSize& fit);
    static bool fitImage(const picoImage* image, const CSize& max, CSize& fit);
    // True when the picture's kind (by the name) is among the target's formats, or the
    // target names none of GIF, ANIMGIF, PNG, JPEG (targetFormat -1); otherwise false with
    // the first listed format in targetFormat.
    static bool isFormatAllowed(const char16_t* url, int& targetFormat, const DocumentType* dtd);

    CUrlRec* createUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath,
                          bool copy) override;
    int addHtmlNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot, bool copy,
                       const char16_t* text, int targetIndex, int eventIndex, int passwordIndex,
                       int feedIndex, int itemType) override;
    int addCssObjectUrl(UINT index, bool firstSet) override;
    int addEventUrl(Element* element, CStringArray& urls, int index, const CString& docRoot) override;

    DocumentType* getTargetDtd() const { return targetDtd.get(); }
    int getByteLimit() const { return byteLimit; }

private:
    struct Verdict {
        bool formatNotAllowed = false;
        bool sizeNotAllowed = false;
        bool displayedTested = false;
        int targetFormat = -1;
        CSize fit;
        int attrWidth = 0;
        int attrHeight = 0;
        bool problem() const { return formatNotAllowed || sizeNotAllowed; }
    };
    // The file at localPath is at least byteLimit bytes (false when it cannot be examined).
    bool tooManyBytes(const CString& localPath) const;
    // Steps shared by the attribute and roll-over verdicts: the picture (natural and as
    // displayed through the element's WIDTH and HEIGHT), its format and its bytes; the
    // record takes the verdict, gets node when there is a problem, and a record made for this
    // occurrence is kept or dropped. Answers the index of a new record, else 0.
    int judgeElementImage(Element* element, CPvcImgUrlRec* record, bool made, const CString& written,
                          CNodeRec* node, int docRootMark);
    static void takeVerdict(CPvcImgUrlRec* record, const Verdict& verdict);

    int byteLimit = 0;
    DocumentTypeRef targetDtd;
};
