// CQelHTMLInsFile: the media-insertion object of one open page. The host and the paste and
// drop service build it on the stack with the page's host interface and call one operation.
// The statics here also serve the document facade: the test for a Flash OBJECT, the Flash
// insertion settings and the forwarders to the FLV player items of the DOM-utility library.
//
//   images: choosing, loading, IMG elements, work files   QelHTMLInsFileImage.cpp
//   fitting images to their displayed size, photo boxes   QelHTMLInsFileFit.cpp
//   background image and background sound                 QelHTMLInsFileBackground.cpp
//   Flash and FLV objects                                  QelHTMLInsFileFlash.cpp
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/ZynTypes.h"

class CQelHTMLDocUtil;
class DomUtBase;
class CWnd;
class CZynCoreAdapterIF;
class DomUtil;
class Element;
class picoImage;

class CQelHTMLInsFile {
public:
    // Keeps the host interface (null allowed) and takes its toolbox and document helper.
    explicit CQelHTMLInsFile(CZynCoreAdapterIF* adapter);

    CZynCoreAdapterIF* getAdapter() const { return adapter; }
    DomUtil* getDomUtil() const { return domUtil; }
    CQelHTMLDocUtil* getDocUtil() const { return docUtil; }

    // The Flash insertion settings and the Flash OBJECT test (ZynSwfSettings).
    static CString getSwfSetting(const CString& name);
    static bool isFlashObjectElement(Element* element);

    // The FLV player items (VozAdoUtFlv), passed through unchanged.
    static Element* findFlvMovieElement(Element* object, UINT which);
    static CString readFLVItemPath(const CString& value, int itemType);
    static CString writeFLVItemPath(const CString& value, int itemType, const CString& newPath,
                                    const CString& targetUrl);

    // ---- Images -----------------------------------------------------------------------------
    // The IMG the caret stands on when nothing is selected; null otherwise.
    Element* getSingleSelectedImage() const;
    // That IMG when anyImage or when its SRC is empty; null otherwise.
    Element* getNoSrcImg(bool anyImage) const;
    // The picture of the file url names (caller deletes), null when there is none; outUrl
    // takes the URL the page should use: the converted file's when a material image was
    // converted by its kind's policy. The picture is always the unconverted file's.
    picoImage* getPicoImage(const wchar_t* url, CString& outUrl) const;
    picoImage* getPicoImage(const CString& url, CString& outUrl) const;
    // Writes SRC (always), WIDTH and HEIGHT (when asked, defined and not 0) and BORDER (when
    // defined) of img; width and height take the file's size (0 when it cannot be read).
    Element* setImageSource(Element* img, const CString& url, int border, bool setWidth, bool setHeight,
                            int& width, int& height);
    // A new IMG for url, not inserted; null without the toolbox.
    Element* createImage(const CString& url, int border);
    // A new IMG for a file the user picks (a sample with fromSamples); null when cancelled.
    Element* createIMG(int border, bool fromSamples);
    // Replaces the source of the selected image (any image with anyImage, else only one
    // without SRC), keeping its displayed size right, or inserts a new IMG at the caret.
    // fit: the replaced image is fitted to its displayed size first (null when the user
    // cancels). The re-sourced or inserted IMG, or null.
    Element* insertImage(const CString& url, int border, bool update, bool anyImage, bool fit);
    // Writes a picture to a work file (type: see saveImageToWorkFile) and inserts it.
    Element* insertImage(picoImage* image, int border, int type, const CString& baseName, bool update);
    // insertImage (url, 0, update, false, true), with photo-box classes when so set.
    Element* insertIMG(const CString& url, int border, bool update);
    Element* insertIMG(int border, bool fromSamples, bool update);
    // Writes a picture into the work folder as baseName with the extension of its format:
    // the extension ext chooses GIF, JPEG or PNG when given; otherwise type does (0: JPEG
    // for a true-colour picture, else GIF; 1 and 3: JPEG when nothing would be lost, else
    // GIF; other values GIF). The path written, empty when no file could be written (the
    // user is told).
    CString saveImageToWorkFile(picoImage* image, int type, const CString& baseName, const CString& ext);
    // A new work file's path for fileName, free in the work folder and in the folder files
    // are opened from (taken at once as an empty file); false without both folders.
    bool makeWorkFilePath(CString& out, const CString& fileName);
    // The element made by toolkit function 40098, and its insertion at the caret.
    Element* createUrlImg();
    Element* insertUrlImg();

    // ---- Fitting an image to its displayed size, and photo-box classes ------------------------
    // Makes a copy of src at img's displayed size after the user's choice (or the remembered
    // one); src becomes the copy's URL and linkTarget the original's when a link is wanted.
    // False only when the user cancelled.
    bool fitImageFile(bool noFit, Element* img, CString& src, CString& linkTarget);
    // img shows a larger, still picture at a smaller size, so fitting would make a copy.
    bool isResizable(Element* img) const;
    // Fits the selected image (with useHref, only links it as asked); the fit's answer.
    bool resizeImage(bool useHref, bool update);
    // Applies the image-editing classes of img's "class" to the page image; true when any
    // operation succeeded. False without the image-editing function.
    bool handlePhotoBoxClass(Element* img);
    // Applies the classes to an in-memory preview; true when any item applied.
    bool applyEffectPreview(picoImage* image, const CString& classAttr);

    // ---- Background image and background sound ------------------------------------------------
    // The BODY's BACKGROUND from a file the user picks (a sample with fromSamples; otherwise
    // the chooser opens on the current background). The BODY, or null when cancelled.
    Element* insertBGIMG(bool fromSamples, bool update);
    // From a local path: converted to a web format where the options ask (the converted
    // file's URL is taken); a path the site has no property for is written as given.
    Element* insertBGIMGByPath(const CString& path, bool update);
    // BACKGROUND = url where the document type defines it; update leaves the wallpaper test
    // mode and refreshes. The BODY (even when BACKGROUND is not defined), null without a
    // toolbox, a BODY or a url.
    Element* insertBGIMG(const CString& url, bool update);
    Element* insertBGIMG(const char16_t* url, bool update) { return insertBGIMG(CString(url), update); }
    // A new background sound for a file the user picks, or for url, not inserted: in the
    // EZweb mode the mobile background-sound element (SRC as given, LOOP "infinite"), else an
    // EMBED with the normalised SRC and AUTOSTART, HIDDEN and LOOP "true" where defined.
    Element* createBGM(bool fromSamples);
    Element* createBGM(const CString& url);
    Element* createBGM(const char16_t* url) { return createBGM(CString(url)); }
    // The sound inserted at the caret, when the document type allows its element; null
    // otherwise or when cancelled.
    Element* insertBGM(bool fromSamples, bool update);
    Element* insertBGMByPath(const CString& path, bool update);
    Element* insertBGM(const CString& url, bool update);
    Element* insertBGM(const char16_t* url, bool update) { return insertBGM(CString(url), update); }

    // ---- Flash and FLV objects ---------------------------------------------------------------
    // A new OBJECT for the Flash player holding an EMBED, not inserted. width and height
    // above 0 are kept; the others come from the movie's header (a remote movie read from
    // the HTTP cache), else from the settings. An unreadable movie asks message IDS_MOVIE_SIZE_UNREADABLE: No
    // gives null, Yes the settings' size. Null for an empty path or without a toolbox.
    Element* createShockwaveFlashByPath(const CString& path, int width, int height);
    // The movie sized from its header, inserted at the caret.
    Element* insertShockwaveFlashByPath(const CString& path, bool update);
    // A new OBJECT playing the video through the host's player movie (path passed as the
    // player's "file" value, escaped so that it stays one value), sized from a local video
    // (message IDS_MOVIE_SIZE_UNREADABLE when it tells no size), else 320 x 240. Null without a player address.
    Element* createFLVByPath(const CString& path);
    Element* insertFLVByPath(const CString& path, bool update);
    // TYPE of an EMBED (the media type of path's extension) or CLASSID of an OBJECT (the
    // player class id of the extension); true when a value was set.
    bool setTypeByExtension(Element* element, const CString& path);
    // A PARAM NAME=name VALUE=value appended to object (when given); null for an empty name
    // or value.
    static Element* addParam(DomUtBase* toolbox, Element* object, const CString& name, const CString& value);
    // Sets the attribute only when the element is given and name and value are not empty.
    static void setAttributeIfGiven(Element* element, const CString& name, const CString& value);

private:
    // An element made here, inserted at the caret (refreshing with update); deleted again
    // when there is no page to insert it into.
    Element* insertMade(Element* element, bool update);
    // The window the choosers open over: the host's, else the application's main window.
    CWnd* chooserParent() const;
    // The URL of the sound file the user picks; empty when cancelled.
    CString chooseSound(bool fromSamples);
    // The document type defines the attribute for the element kind.
    bool attrDefined(int elementId, const char16_t* attr) const;
    // A file link as the page writes it: in the form of `written`, the link it replaces
    // (empty for a new one), and escaped where the page's charset cannot hold it raw.
    CString pageLink(const CString& url, const CString& written = CString()) const;

    CZynCoreAdapterIF* adapter = nullptr;  // the host's
    DomUtil* domUtil = nullptr;            // the host's
    CQelHTMLDocUtil* docUtil = nullptr;    // the host's

public:
    // Where photo-box classes go after an image insertion (nothing in the library sets it).
    int photoBoxAfterInsert = 0;
};

// A free name for fileName in workFolder that is also free in destFolder, taken at once
// in the work folder (an empty file created exclusively, so two insertions never share one):
// fileName itself, else its stem and extension split at the first "." with a number after
// the stem ("photo1.gif", "a1.b.gif"; "file1.tmp" for a name without a dot). out takes the
// path in the work folder. False when no name could be taken.
bool makeUniqueWorkName(CString& out, const CString& fileName, const CString& destFolder, const CString& workFolder);

class CZynImageUtil {
public:
    virtual ~CZynImageUtil() = default;
    // The size of the image at path (resolved as the page's links are); (0, 0) when unknown.
    static CSize getImageSize(CZynCoreAdapterIF* adapter, const CString& path, CWnd* parent);
};
