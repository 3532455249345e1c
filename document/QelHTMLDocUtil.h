// CQelHTMLDocUtil: the helper that the host keeps for every open page. The host's document
// object creates it with the default constructor, stores its per-document interface in the
// public field `coreAdapter`, keeps the object for the document's lifetime and hands it out
// through CZynCoreAdapterIF::getDocUtil.
//
// The helper holds no tree of its own: it reaches the Document, the host's DomUtil toolbox,
// the site, the CSS manager and the views through `coreAdapter`, keeps a few per-document
// flags and owns two objects (the source-position map and the reader of a loaded project
// file). Without `coreAdapter` (or without the document, the toolbox or the CSS manager it
// hands out) every operation ends with its neutral answer: null, false, 0 or empty.
//
// The members are defined in the document/QelHTMLDocUtil*.cpp and document/Doc*.cpp files,
// one file per family:
//   object, forwarders, accessors and small queries     QelHTMLDocUtil*.cpp
//   page loading                                       QelHTMLDocUtilLoad*.cpp
//   error check, frame loops, autosave, formatting      DocCheck*.cpp, DocFrameLoop.cpp,
//                                                       DocAutosave.cpp, DocFormatSource.cpp
//   search, element lookup, device modes                QelHTMLDocUtilSearch*.cpp
//   CSS geometry, backgrounds, site parts, capability
//   queries, insertion commands, style links            QelHTMLDocUtil<Family>.cpp
#pragma once

#include "platform/common/CodeConv.h"
#include "platform/common/DeclaredCharset.h"
#include "platform/toolkit/InputMode.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/Lists.h"

#include <string>
#include <string_view>

class CCSSDataManager;
class CObject;
class CQelDoc;
class CQelHTMLDoc;
class CQelHTMLView;
class CQelView;
class CWnd;
class CZynCoreAdapterIF;
class CZynPrqFileIF;
class CZynRegExpIF;
class CZynSrcManager;
class Comment;
class Document;
class DocumentType;
class DomUtil;
class Element;
class Node;
class SiteIF;
class SiteTimeIF;
struct FOUND_INFO;
namespace eAttr {
class BookshopIF;
}

class CQelHTMLDocUtil {
public:
    // ===== Object ============================================================================

    CQelHTMLDocUtil();
    // Deletes the source-position map, the project-file reader and the attribute-book
    // provider; the host interface and what it hands out stay the host's.
    virtual ~CQelHTMLDocUtil();
    CQelHTMLDocUtil(const CQelHTMLDocUtil&) = delete;
    CQelHTMLDocUtil& operator=(const CQelHTMLDocUtil&) = delete;

    CZynCoreAdapterIF* getCoreAdapter() const { return coreAdapter; }

    // ===== Virtual operations: passed to the host operation of the same name =================
    // Each answers the neutral result without a host interface.

    virtual void setTitleWithModifiedMark(const char16_t* title);
    virtual int onSaveDocumentByPath(const CString& path, SiteIF* site, bool flag);
    virtual int onSaveDocumentByUrl(const CString& url, SiteIF* site, bool flag);
    virtual bool getNewUrl(CString& url, bool& flag);
    virtual int addtosite();
    virtual int onOpenDocumentByUrl(const CString& url, const CString& second);
    virtual int onNewDocument();

    // ===== Forwarders to the host ============================================================
    // Each calls the host operation of the same name and answers its result; without a host
    // interface the neutral answer (null, false, 0, empty) and nothing else.

    Document* getDocument() const;
    SiteIF* getmysif() const;
    SiteIF* getsif() const;
    CCSSDataManager* getCssDataManager() const;
    CString getPathName() const;
    CString getmyabsurl() const;
    CString getBaseHref() const;
    CString GetImageFile(SiteIF* site, const CString& base, const CString& a, const CString& b,
                         CWnd* parent) const;
    // sampleKind: 0 images, 1 background images, 2 background sounds.
    CString GetSampleFile(int sampleKind, CWnd* parent) const;
    int isModified() const;
    bool isFreeLayoutMode() const;
    int getInputCharset() const;
    int getOutCharset() const;
    void setInputCharset(int charset);
    void setOutCharset(int charset);
    void setModifiedFlag(int modified);
    void setDocument(Document* document);
    void setTagLib(Document& document) const;
    void _dressUpDocument(unsigned long flags, bool a, bool b);
    // Hands the file time to the host, which takes it; answers the host's answer. Without a
    // host interface the time is deleted and the answer is 1.
    int _loadFileTime(SiteTimeIF* time);
    void initCssMgr(const CString& url);
    Element* preInsertForFLM(bool flag);
    DomUtil* getDomUtil() const;
    CQelHTMLDoc* getQelHTMLDoc() const;
    CQelDoc* clone();
    bool FileSave();
    bool onFileSaveAs();
    int isNewDocument() const;  // 0 or 1
    void isNewDocument(int newDocument);
    void setActiveDeviceMode(int mode);
    void setInputMode(bool freeLayout);
    bool invalidTemplate();
    int getUrls(CStringArray& urls, bool flag) const;
    void setmyabsurl(CString url);
    CString getHttpBaseUrl();
    // `created` and `document` may be null; `*document` on entry is a document the caller
    // already has for the reference (then only the URL is resolved), or null to let the host
    // load it (it then sets `*created`, and the caller releases it with _destroyDocument).
    CString _createAbsURL(const CString& base, const CString& ref, bool* created,
                          Document** document) const;
    bool getFileString(CString& text, const char16_t* filter) const;
    bool setStyleLinkBGIMG(const CString& path);
    Node* insertSubTree(const char16_t* text, unsigned int length, CString& out, bool a, bool b,
                        bool c, bool d);
    Element* insertLayerExTopBottom(CRect* rect, bool a, bool top, bool b);
    // insertLayerExTopBottom(rect, a, false, b).
    Element* insertLayerEx(CRect* rect, bool a, bool b);
    // flashSource(view, flag, 0) of the host.
    int flashSource(CQelHTMLView* view, bool flag);
    POSITION getFirstViewPosition() const;
    CQelView* getNextView(POSITION& position) const;
    void updateAllViews(CQelView* sender, long hint, CObject* hintObject);

    // ===== Flags and members =================================================================

    bool isTestWallMode() const { return testWallMode; }
    bool isNeedInsertLayer() const { return needInsertLayer; }
    void setNeedInsertLayerFlag(bool on) { needInsertLayer = on; }
    bool openForThumbNail() const { return forThumbNail; }
    void openForThumbNail(bool on) { forThumbNail = on; }
    CZynSrcManager* getSrcMgr() const { return srcMgr; }
    int getFocusLevel() const { return focusLevel; }
    const CString& getLastFocusedTagName() const { return lastFocusedTagName; }
    bool getTemplateNoImgCopyNoPathConv() const { return templateNoImgCopyNoPathConv; }
    void setTemplateNoImgCopyNoPathConv(bool on) { templateNoImgCopyNoPathConv = on; }
    bool getTemplateNoMsg() const { return templateNoMsg; }
    void setTemplateNoMsg(bool on) { templateNoMsg = on; }
    void setNoCheckHtmlError(bool on) { noCheckHtmlError = on; }
    bool isOpenFail() const { return openFail; }
    void isOpenFail(bool on) { openFail = on; }
    void sethavingMap(bool on) { havingMap = on; }
    bool isPageEffectAppliedLight() const { return pageEffectAppliedLight; }
    bool isCssLayoutAppliedLight() const { return cssLayoutAppliedLight; }

    // Kept for the host; they do nothing.
    void forbidRecord() {}
    void setStatusBarText(int /*pane*/, unsigned int /*resourceId*/) {}

    // ===== Static helpers ====================================================================

    // The document type name the load creates documents with: "HTML".
    static std::u16string getDocTypeString();
    // Releases a document the library created or loaded (nothing for null); true.
    static bool _destroyDocument(Document* document);
    // The FLV and Flash element operations of the media insertion.
    static CString setFLVItemPath(const CString& value, int itemType, const CString& newPath,
                                  const CString& targetUrl);
    static CString getFLVItemPath(const CString& value, int itemType);
    static Element* getShockwaveFlvMovieElement(Element* object, int which);
    static bool isShockwaveFlashObjectElement(Element* element);

    // ===== Small queries and operations ======================================================

    // The name under which the editor shows the element; empty for null.
    CString getTagName(const Element* element) const;
    bool setLastFocusedTagName(Element* element);
    CString getDocTitle();
    // Whether the tag-check document type allows the tag / the attribute on the tag.
    bool isTagDefined(const CString& tagName) const;
    bool isAttrDefined(const CString& tagName, const CString& attrName) const;
    bool isSelection() const;
    bool isRollOverLink(const Element* element) const;
    bool isRollOverImage(Element* element, bool warn) const;
    bool canReleaseLink(const Element* element) const;
    // The DIV that holds the page's image map, when the product has map holders.
    Element* isHavingMap() const;
    bool isPageEffectApplied() const;
    // Whether CSS edits go to the style sheet (asking the user when the options say so);
    // `canceled` tells that the user cancelled the question.
    bool isCssEditMode(bool& canceled, const CString& selector);
    // The full URL of a reference of the page; empty for a reference that is only a
    // fragment ("#name") and for an empty one.
    CString getFullPath(const CString& ref) const;
    int convertToFullPath(const CString& baseUrl, Node* node, bool a, bool b) const;
    // The SCRIPT (74) or STYLE (80) of HEAD whose text equals `text`.
    Element* isHeadElementExist(const CString& text, int elementId, Element* head) const;
    void deleteNodes(Node* node);
    // Refreshes the views: VIEWHINT_CONTENT after a selection change only, else
    // VIEWHINT_EDIT | VIEWHINT_CONTENT.
    void _updateAllViewsAndModifyFlag(CQelView* sender);
    // A fresh source-position map over the document (the old one is deleted).
    void _initSrcMgr();
    // The attribute-book provider, made on first use with `create`.
    eAttr::BookshopIF* getBookshop(bool create);
    // Deletes the current provider and keeps the new one.
    void setBookshop(eAttr::BookshopIF* provider);
    // Edits a comment through its attribute book: 1 changed, 2 unchanged (or no book),
    // 0 no provider.
    int modifyComment(Comment* comment, bool update, CWnd* parent);

    // ===== Page loading ======================================================================

    // Loads a page file. False when nothing was loaded.
    bool loadHtmlDocument(const CString& url, const char16_t* path, Document* doc, bool reload,
                          bool makeFrameset, bool skipErrorCheck);
    // Loads the page file at path from its bytes as the caller read them (from the file it
    // holds open), as the path loader reads the file, but nothing is read by the path: no
    // autosaved copy is read in its place, and the bytes stay the caller's for the load.
    bool loadPageFileBytes(const CString& url, const char16_t* path, std::string_view bytes, Document* doc,
                           bool reload, bool makeFrameset, bool skipErrorCheck);
    // Loads a block of memory (UTF-16 text when wideText, length in characters then).
    bool loadHtmlDocument(const void* data, unsigned long length, Document* doc, bool reload,
                          bool makeFrameset, bool skipErrorCheck, bool wideText);
    // The core loader; it owns `fileTime` (handed to the host or deleted).
    bool loadHtmlDocument(const CString& url, const char* bytes, unsigned long length,
                          SiteTimeIF* fileTime, Document* doc, bool reload, bool makeFrameset,
                          bool skipErrorCheck, bool wideText);
    // What the page of the last load declared about its charset (its byte-order mark, its
    // METAs and its XML declaration, as read before the HEAD was dressed): the charset it
    // was read in is the declared one when the record's charset() names it, else it was
    // found from the content or given by the user.
    const ZynDeclaredCharset& getLoadDeclarations() const { return loadDeclarations; }
    // Whether the bytes of the page of the last load tell the charset they were read in
    // without any declaration: a byte-order mark, or content that detection found it from
    // (with the user's charset, when detection finds the same). False for a declared
    // charset and for a guess (bytes all ASCII read in the default charset): a save that
    // leaves such a page declaring nothing declares the charset it writes
    // (zyndoc::PageSaveRequest::charsetInBytes).
    bool getLoadCharsetInBytes() const { return loadCharsetInBytes; }
    // Whether the charset of the last load was a guess: the page declared none, its bytes
    // told none (all ASCII) and the user gave none; it was read in the default charset.
    bool getLoadCharsetGuessed() const { return loadCharsetGuessed; }
    // Whether the charset of the last load was guessed from text beyond ASCII that shows
    // little of its language, or too little of it (a heading): the page declared none and
    // the user gave none. Nothing declares such a charset in the page: the page keeps what it
    // declares (nothing) through the HEAD dressing and a save in the same charset.
    bool getLoadCharsetGuessedFromText() const { return loadCharsetGuessedFromText; }
    Document* _createDocument(SiteIF* site) const;
    // Loads the tag-check document type of the page's device.
    void initPvcDtd();
    bool isPHPFragment(const char16_t* text) const;
    Node* getPHPFragmentNode(Document* document) const;
    CZynPrqFileIF* getPrqFileIFAdapter() const { return prqFileIF; }
    // Deletes the project-file reader; false when there is none.
    bool cleanupPrqFileIFAdapter();
    // Keeps a clone of `other` (the current reader is deleted first) and answers it.
    CZynPrqFileIF* clonePrqFileIFAdapter(CZynPrqFileIF* other);

    // ===== Document checks, frame loops, autosave and source formatting ======================

    // Checks the parse errors; true when it corrected the document.
    bool checkDocument(bool report, int mode, bool& fatal);
    // True when the page's frames lead back to a page on their own path (the user has then
    // been told and the looping FRAME's SRC is cleared in the parsed page).
    bool checkInfinityLoop(const CString& url, Document* doc);
    bool _checkLoopLoc(const CString& url, Document* doc, CStringArray& path, CString& from,
                       CString& to) const;
    bool isFrameDocument() const;
    bool isFatalErrorExist() const;
    // Re-formats the style sheets and the source; false when it did nothing.
    bool formatSource(bool skip, bool force);
    // The same without the option gate, then a refresh with VIEWHINT_EDIT | VIEWHINT_FORMAT.
    void formatHtml(bool update);
    // Switches the serialiser's tag-name case (a setting of the whole DOM library).
    bool setLowerCase(bool lower, bool& wasLower);

    // ===== Search and replace, element lookup, device modes, attribute values ================

    Node* findString(Node* start, const char16_t* text, bool a, bool b, bool c, bool d, bool e);
    Node* replaceString(Node* start, const char16_t* find, const char16_t* replace, bool a,
                        bool b, bool c, bool d, bool e);
    Node* replaceStringAll(Node* start, const char16_t* find, const char16_t* replace, bool a,
                           bool b, bool c, bool d, bool& replaced);
    int findHankaku(Node* scope, CArray<FOUND_INFO, const FOUND_INFO&>& found, bool fromCaret,
                    bool backward, bool scopeFlag, bool includeCaret);
    Element* findElementbyID(int kind, const CString& id) const;
    Element* findLikeElementbyAttrID(int kind, const CString& needle,
                                     const CString& attrName) const;
    bool doesELQuestionnaireExist() const;
    bool doesELLectureExist() const;
    bool doesELTestExist() const;
    // A null document type means the toolkit's tag-check document type.
    bool is_i_Mode(const DocumentType* dtd) const;
    bool is_jsky_Mode(const DocumentType* dtd) const;
    bool is_ezweb_Mode(const DocumentType* dtd) const;
    bool is_ktai_Mode(const DocumentType* dtd) const;
    bool is_iPhone_Mode(const DocumentType* dtd) const;
    bool is_iPad_Mode(const DocumentType* dtd) const;
    bool is_mw_Mode(const DocumentType* dtd) const;
    int getMobileModeByMetaName(const CString& name) const;
    int getMobileMode(bool fromMeta) const;
    int getMobileMode(const CString& dtdPath) const;
    // A literal path goes to the path form (not to the bool form).
    int getMobileMode(const char16_t* dtdPath) const { return getMobileMode(CString(dtdPath)); }
    bool isAttrValueDefined(const CString& tagName, const CString& attrName,
                            const CString& value) const;
    bool isAttrValueDefined(const Element* element, const CString& attrName,
                            const CString& value) const;
    bool isAttrValueDefined(int elementId, const CString& attrName, const CString& value) const;

    // ===== CSS geometry of positioned objects and inline style values ========================

    static bool getCssIntValue(const std::u16string& value, int& out);
    bool setObjectSize(Node* node, const CRect& rect);
    bool setLayoutRect(Node* node, const CRect& rect);
    bool setLayoutSize(Node* node, const CSize& size);
    bool setLayoutPos(Node* node, const CPoint& point);
    bool setLayerDivRect(Node* node, CRect& rect);
    bool getLayoutRect(Node* node, CRect& out) const;
    bool isLayoutDiv(const Node* node) const;
    bool setCssValue(Element* element, const CString& property, const CString& value);
    CString getCssValueEx(const Element* element, const CString& property) const;
    bool editInlineStyle(Element* element, bool update);
    void updateCss(bool flag);
    bool isCssLayoutedDiv(Element* element, CSize& out) const;
    bool deleteLayoutDiv(Element* div, bool update);
    CString getCssLayoutLayoutId();
    CString getCssLayoutThemeId();
    bool isCssLayoutApplied() const;
    // Caches isCssLayoutApplied() for isCssLayoutAppliedLight.
    void updateCSSLayoutStatus();

    // ===== Background colour and images, wallpaper test mode =================================

    bool getCssBgImage(const Element* element, CString& out) const;
    bool getCssBgColor(const Element* element, unsigned long& colour, bool fromAttribute) const;
    bool setCssBgColor(Element* element, const CString& value);
    bool setCssBgColor(Element* element, unsigned long colour);
    bool setCssBgImage(Element* element, const CString& url);
    bool setCssBgImage2(Element* element, const CString& image, bool& changed, CWnd* parent);
    bool setBodyBGIMGStyle(const CString& url, bool overwrite, bool update);
    // A literal URL goes to the URL form (not to the bool form).
    bool setBodyBGIMGStyle(const char16_t* url, bool overwrite, bool update) {
        return setBodyBGIMGStyle(CString(url), overwrite, update);
    }
    bool setBodyBGIMGStyleByPath(const CString& path, bool overwrite, bool update);
    bool setBodyBGIMGStyle(bool fromSamples, bool ignored, bool update);
    void leaveWallpaperTestMode();
    void exitWallpaperTestMode();
    // Ends the wallpaper test state without touching the page (every load does so).
    void initWallpaperTestMode() {
        testWallMode = false;
        wallpaperSavedStyle.Empty();
    }

    // ===== Site-part reload and page link maintenance ========================================

    bool loadSiteLinkParts();
    bool loadSiteMenu();
    bool reloadSiteLinkParts();
    bool reloadSiteMenu();
    bool removeStdLayoutLinks();
    static bool findFileUrlLink(Document* document, CCSSDataManager* cssManager, SiteIF* site,
                                const char16_t* url, Node* scope);

    // ===== Tag, cursor and capability queries ================================================

    bool isTagDefined(int elementId) const;
    bool isTagDefined(const Element* element) const;
    bool isAttrDefined(int elementId, const CString& attrName) const;
    bool isAttrDefined(const Element* element, const CString& attrName) const;
    Node* getCursorPos(int& offset) const;
    Node* getLayoutCursor(int& offset) const;
    Element* getNearestElement(Node* node) const;
    int getBodyLevel() const;
    void setFocusLevel(int level);
    Node* getNodeByLevel(Node* node, int level) const;
    Node* getNodeByLevel(int level) const;
    Element* isTagExist(int elementId, Node* node) const;
    Element* isTagExistEx(int* ids, int count, Node* node) const;
    bool isSpecifiedFormatExist(int elementId) const;
    bool canLayout() const;
    bool isMultiSelection() const;
    Element* canModifyTable() const;
    bool canReleaseRollover() const;
    bool canEditRolloverImage() const;
    bool canInsertRollover() const;
    bool canReleaseFormat() const;
    bool canEditEvent(Element* element) const;
    bool canEditEvent() const;
    static bool isMWInstalled();
    bool isMobileWebTag(const Element* element) const;

    // ===== Insertion commands, script dialog, comments, table rows and columns ===============

    Element* insertElement(int elementId, bool update);
    Element* insertElement(Element* element, bool update, const char16_t* text);
    Element* insertLink(const CString& href, const CString& text, bool update);
    void insertFile();
    void insertScript(unsigned int kind);
    Comment* createComment(CWnd* parent);
    bool setNoframes(Element* target, bool create);
    bool attachTableStyleClass();
    void insertRows(int side, int count);
    void insertCols(int side, int count);

    // ===== Style-sheet links, script references, HEAD look-ups and page paths ================

    Element* findHeadElement() const;
    // kinds: 1 style sheet, 2 alternate style sheet, 4 feed.
    bool isStyleLink(const Element* element, unsigned kinds) const;
    Element* insertStyleLinkToHeadLast(const CString& href, const CString& id, unsigned kind,
                                       bool before);
    void getStyleLinkFileList(CStringList& out, unsigned kinds) const;
    Element* isHeadElementExist(const CString& url, int elementId, const CString& attr) const;
    Element* isHeadScriptExist(const CString& src);
    Element* insertScript(const CString& src, const CString& charset, bool atCaret, bool update);
    bool isNonEmptyLink(const Element* element) const;
    CString getBaseURL(const char16_t* path);
    int convertToFullPath(Node* node, bool a, bool b) const;
    CString getFLVPlayerPath();

    // ===== Fields ============================================================================
    // The host writes coreAdapter after construction (and testWallMode and
    // wallpaperSavedStyle when its wallpaper test begins); the rest belongs to the helper.

    CZynCoreAdapterIF* coreAdapter = nullptr;  // borrowed, never deleted
    bool needInsertLayer = false;
    bool testWallMode = false;
    CString wallpaperSavedStyle;  // BODY's background-image URL before the wallpaper test
    bool pageEffectAppliedLight = false;
    bool cssLayoutAppliedLight = false;
    bool autosaveProbed = false;  // the autosave question was asked (at most once)
    bool forThumbNail = false;    // opened only for a thumbnail
    eAttr::BookshopIF* bookshop = nullptr;  // owned
    int focusLevel = 0;
    CZynSrcManager* srcMgr = nullptr;  // owned
    CString lastFocusedTagName;
    bool templateNoImgCopyNoPathConv = false;
    bool templateNoMsg = false;
    bool noCheckHtmlError = false;
    bool openFail = false;
    bool havingMap = false;

protected:
    CodeConv::Charset createConvertedDocument(Document* document, const char* bytes,
                                              unsigned long length, bool wideText,
                                              CodeConv::Charset charset, const CString& url);
    InputMode::DocInputMode queryOpenFileMode(bool ask) const;
    InputMode::DocInputMode getInputModeMeta() const;
    // The autosave name of a path: its last character replaced by "_"; false (and the path
    // unchanged) for an empty path.
    bool getAutosaveFileName(CString& path) const;
    // True when a newer autosaved copy of the page exists and the user wants it.
    bool checkAutosaveFile(const char16_t* path);
    void deleteAutosaveFile(bool ownPath);

private:
    friend class CQelHTMLDocUtilTestPeer;  // tests read the private flags
    friend class CQelHTMLDocUtilLoadPeer;  // ... and the page-load tests the load steps

    bool getDressUpFlag() const { return dressUp; }
    void setDressUpFlag(bool on) { dressUp = on; }
    void _checkDocType() {}
    bool getLatestBegiMode() const;
    bool getLatestNoSrcMode() const;
    // A new regular-expression engine (feature 40219), or null; the caller deletes it.
    CZynRegExpIF* _getRegExpIF() const;

    // Steps of the page load (QelHTMLDocUtilLoad*.cpp; LoadJob in document/PageLoadJob.h).
    struct LoadJob;
    bool _loadPage(LoadJob& job);
    bool _runLoad(LoadJob& job);
    CodeConv::Charset _convertAndParse(LoadJob& job, int charset);
    void _redetectCharset(LoadJob& job);
    // A page whose declaration names a charset the converter does not read: read as
    // US-ASCII when that is all it holds, left in the charset found when its content is
    // beyond doubt in it, refused otherwise (ZynDeclaredCharset::settleUnread).
    void _settleUnreadDeclaration(LoadJob& job);
    // The charset a page's bytes declare, read in it (job.decoded), when the declaration holds
    // by the one rule of a declared charset: the page is then read once, not detected first.
    // 0 when the page is read as any.
    int _readAsDeclared(LoadJob& job);
    // Makes the page's bytes readable again after the decoding let its file go.
    bool _pageBytesAgain(LoadJob& job);
    // The path loader; given: the page's bytes as the caller read them, or null to read the
    // file (or its autosaved copy).
    bool _loadPageFile(const CString& url, const char16_t* path, const std::string_view* given, Document* doc,
                       bool reload, bool makeFrameset, bool skipErrorCheck);
    void _endLoad();

    bool dressUp = true;       // the HEAD may be dressed (cleared for good by a PHP fragment)
    bool phpFragment = false;  // the page last loaded is a PHP fragment
    ZynDeclaredCharset loadDeclarations;  // what the page last loaded declares
    bool loadCharsetInBytes = false;      // see getLoadCharsetInBytes
    bool loadCharsetGuessed = false;      // see getLoadCharsetGuessed
    bool loadCharsetGuessedFromText = false;  // see getLoadCharsetGuessedFromText
    CZynPrqFileIF* prqFileIF = nullptr;  // owned
};
