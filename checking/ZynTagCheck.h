// CZynTagCheck: checking a page for a target device. tagCheck runs the tag check dialog
// (CZynTagCheckDlg) over the page, by hand or fixing everything by itself. The image side: checkPvcImage finds
// the page's images that break the target's limits (formats, largest size, bytes per
// file), asks the author, lets the author choose per image (CZynPvcConvImgDlg), re-encodes
// and shrinks the chosen files and points the page at them; reducePvcImageSize shrinks
// one image file below a byte limit.
//
// The shrinking is a search over trial encodings measured in memory: JPEG qualities 80,
// 75, 65, 55, 45, 30, then quality 1 with 2x2 chroma subsampling; GIF colours 256 down to
// 2; between passes the picture loses 10 % of its width and height, and the search stops
// as soon as a pass gains nothing. A PNG does not get smaller by colours and is written once.
//
// Files are only ever written whole (through a temporary file beside them), and a source
// image is never written over by a conversion: a page is pointed only at files that were
// written, or at its own files where nothing needed writing.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/MemFile.h"
#include "platform/windows/ResourceIds.h"

#include <functional>
#include <memory>

class CCSSDataManager;
class CPvcImgUrlManipulator;
class CPvcImgUrlRec;
class CQelView;
class CWnd;
class CZynCoreAdapterIF;
class CZynUrlManSiteAdapterIF;
class Document;
class Element;
class SiteIF;
class picoImage;

class CZynTagCheck {
public:
    // Host string asked before converting: Yes, No, Cancel.
    static constexpr UINT kAskConvert = IDS_ASK_CONVERT_IMAGES;

    CZynTagCheck();
    ~CZynTagCheck();
    CZynTagCheck(const CZynTagCheck&) = delete;
    CZynTagCheck& operator=(const CZynTagCheck&) = delete;

    // Runs the tag check dialog on the page (or the host's page) with definition as the one
    // it opens with. type 2: every finding is fixed without asking; type 3: the author is
    // asked first (Cancel fixes nothing); both close at once. Any other type leaves the
    // dialog to the author; closeWhenClean closes it at once when nothing is found. view
    // null: the toolkit's active view. True when the dialog ended with OK; false at once
    // for a null page or host.
    bool tagCheck(Document* doc, const CString& definition, int type, bool closeWhenClean, CQelView* view,
                  CWnd* parent);
    bool tagCheck(CZynCoreAdapterIF* adapter, const CString& definition, int type, bool closeWhenClean,
                  CQelView* view, CWnd* parent);

    // Checks the page's images against definition (a tag-check definition file; empty: the
    // DOM engineer's current one) and converts them as the author decides. silent: no
    // question and no dialog, every image handled with its initial choices. relative: new
    // image URLs relative to srcPath and converted files beside their sources. sizeLimit:
    // bytes per image (0 or less: none). True when the page may go on (nothing to do, the
    // author chose No, or at least one image was handled); false when the author cancelled
    // or no chosen image could be handled.
    bool checkPvcImage(CZynUrlManSiteAdapterIF& adapter, Document* doc, CCSSDataManager* css,
                       const CString& definition, const CString& srcPath, const CString& baseUrl,
                       bool docRootMode, SiteIF* site, bool silent, bool relative, long sizeLimit);

    // Shrinks the image file at path (a path or "file:" URL) to at most limit bytes if it
    // can. The file's length when it is already small enough (the file untouched), the
    // bytes written, 0 for a file that is not an image, -1 when it cannot be opened or read
    // or its picture cannot be decoded.
    long reducePvcImageSize(CString path, long limit);

    // One trial encoding of the search, for those who watch it (benchmarks, tests): the
    // image kind (2 GIF, 3 JPEG, 4 PNG), the quality or colour count, the picture's size
    // and the bytes the encoding took.
    struct Trial {
        int kind = 0;
        int level = 0;
        int width = 0;
        int height = 0;
        long size = 0;
    };
    std::function<void(const Trial&)> onTrial;

    long m_nSizeLimit = 0;
    std::unique_ptr<CMemFile> m_pBuffer;  // trial encodings are written here to be measured

private:
    // Carries out the author's choices; true when at least one record was handled.
    bool carryOut(CPvcImgUrlManipulator& collector, bool relative);
    // Writes one record's file. location: where the page is to point. False when nothing
    // usable was written (the page keeps its reference).
    bool writeRecord(CPvcImgUrlRec* record, CString& location);
    // Reduces image below limit and writes it to path (the kind taken from the name).
    long reduceAndWrite(picoImage& image, const CString& path, long limit);
    long writeJpeg(picoImage& image, const CString& path, int quality, bool toBuffer);
    long writeGifOrPng(picoImage& image, const CString& path, int colors, bool toBuffer);
    long shrinkByQuality(picoImage& image, const CString& path, long limit);
    long shrinkByColors(picoImage& image, const CString& path, long limit);
    void report(int kind, int level, const picoImage& image, long size) const;
};

class CZynBannerUtil {
public:
    // The first element showing a local image whose recycle kind is 0x2000 (secondKind
    // false) or 0x4000 (true); null when there is none or an adapter is missing.
    static Element* getBannerElement(bool secondKind, CZynCoreAdapterIF* adapter,
                                     CZynUrlManSiteAdapterIF* siteAdapter);
};
