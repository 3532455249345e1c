// The toolkit's engineers: process-wide singletons holding the user's options, program
// options and the application's services. Each may be absent (getInstance() is null); the
// library then takes the documented defaults. Options are plain fields read when an
// operation runs.
#pragma once

#include "platform/toolkit/MobileOptions.h"
#include "platform/toolkit/OpenDocuments.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/Lists.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/Handles.h"
#include "platform/windows/ProcessState.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CObject;
class CPalette;
class CView;
class CQelView;
class CZynViewManager;
class CWnd;
class CZynBlogIF;
class CZynCoreAdapterIF;
class CZynThemeXmlData;
class CZynTmplWzLayoutXmlData;
class DocumentType;
class SiteIF;

// The user's options.
class COptionEngineer : public ZynSingleton<COptionEngineer> {
public:
    virtual ~COptionEngineer() = default;

    // 1: FONT sizes are absolute (SIZE 1-7), 2: larger and smaller use BIG and SMALL,
    // otherwise relative sizes ("+1").
    int fontSizeStyle = 0;
    // Bits of the style options (0x8: CSS edit mode).
    DWORD styleOptionFlags = 0;
    // The page the advanced style-attribute dialog showed last (it opens there again).
    int advancedStylePage = 0;
    // Non-zero: a presentational attribute that the formatting commands change (SIZE, ALIGN,
    // COLOR, ...) is also written into the element's inline style when the page's style
    // sheets define the CSS property that would override it.
    int mirrorAttrToCss = 0;

    // Where CSS edits go: bit 0x4 into the style sheet (else inline), bit 0x8 ask every time.
    DWORD cssEditFlags = 0;
    // Look for a newer autosaved copy of a page when it is opened (and delete it after).
    int autosaveEnabled = 0;
    // Re-format the source (style sheets and markup) after a page is loaded.
    int autoFormatSource = 0;
    // Indent of re-formatted style sheets, in characters.
    int cssIndent = 4;
    // The user interface mode: 0 beginner, 1 standard, 2 expert, 3 standard without source.
    int guiMode = 1;
    int getGUIMode() const { return guiMode; }
    // The user's own folder (documents and materials the user keeps).
    CString userFolder;
    // Non-zero: the recycle database is in use, and source files of made pictures (the
    // logos of design templates) are filed with it.
    int useRecycledDB = 0;
    // Image-title parts: bit 0x1, the part's DIV and title script are tidied when the part's
    // content is deleted.
    DWORD ipTitleFlags = 0x1;
    // Editing: bit 0x2 lets a formatting command apply to a selection that is not inside one
    // element (the command wraps the selection).
    DWORD editFlags = 0;
    // Find and replace: the SearchTarget bits of the base's search (what besides text is
    // searched), handed to it unchanged.
    DWORD searchTargets = 0x33;
    // Non-zero: Shift with the keyword dialog's add button imports keywords from a CSV file.
    int keywordCsvImport = 0;
    // Non-zero: the mobile-web module is installed (its own element kind is offered).
    unsigned char mwInstalled = 0;
    // The tag-check definition file the user chose (a full path; empty: none).
    CString tagCheckDefinition;
    // Link rewriting: bit 0x100, feed links are written as full URLs under the open site's
    // top URL.
    DWORD linkOptionFlags = 0;
    // Link checks: a link written as a full URL with the file: scheme is reported with the
    // broken links.
    int fileSchemeIsError = 0;

    // Accessibility checks of the editors: bit 0x20, the image-map editor asks before it
    // writes areas without alternative text.
    DWORD accessibilityFlags = 0;

    // ---- The outside accessibility checker.
    // The folder of its program "SLV_Parser.exe"; the folder it writes "output.xml" into
    // (checker kind 2); the home folder of the kind 3 tool.
    CString accCheckerFolder;
    CString accCheckerOutputFolder;
    CString accToolFolder;
    // How long a checker run may take before it is ended, in milliseconds.
    static constexpr int kDefaultAccCheckerTimeoutMs = 5 * 60 * 1000;
    int accCheckerTimeoutMs = kDefaultAccCheckerTimeoutMs;

    // ---- Dressing of a page's HEAD. A mask is a set of occasion bits: the item is written
    // on an occasion (the page was loaded: 32; the others are the host's) that shares a bit
    // with it. Texts left empty write nothing.
    // 1-5: every page is written in that charset (Shift_JIS, iso-2022-jp, EUC-JP, UTF-8,
    // GB18030); otherwise the page's own, else defaultCodePage.
    int charsetCode = 0;
    UINT defaultCodePage = 932;

    // ---- Images put into pages.
    // Conversion policies (bits of CZynElemFunc's convert_policy) of images from the
    // product's logo, button and shape material folders.
    unsigned short logoConvertPolicy = 0;
    unsigned short buttonConvertPolicy = 0;
    unsigned short shapeConvertPolicy = 0;
    // Photo-box classes of a selected image are applied to a newly picked image.
    int photoBoxOnInsert = 0;
    // The remembered choice of the image-fitting question (21068 resized copy, 21070 resized
    // copy linked to the original, 21072 keep the file); any other value: ask each time.
    int imageResizeChoice = -1;
    // Image fitting: bit 0x8 lets art-object metafile images take part.
    DWORD imageFitFlags = 0;
    DWORD charsetMetaMask = 0;     // the Content-Type META with the charset
    CString charsetNameText;       // with charsetMetaMask set: the charset name written
    int newlineCode = 0;           // CodeConv::Newline of saved pages (0: CR LF)
    DWORD htmlDoctypeMask = 0;
    DWORD xhtmlDoctypeMask = 0;
    CString htmlDoctype;           // the DOCTYPE written into HTML pages
    CString xhtmlDoctype;          // ... and into XHTML pages
    DWORD xuaCompatibleMask = 0;
    CString xuaCompatibleText;     // the X-UA-Compatible META's content
    DWORD generatorMask = 0;
    DWORD languageMask = 0;
    CString languageText;          // the page language ("ja")
    CString robotsText;
    CString authorText;
    CString copyrightText;
    CString contentScriptType;     // the Content-Script-Type META's content
    int writeContentStyleType = 0; // write the Content-Style-Type META ("text/css")
    int wellFormedDocuments = 0;   // new documents are well-formed (XML syntax)
    int lowerCaseTags = 0;         // markup the editor writes has lower-case tag names
    int lowerCaseAttributes = 0;   // ... and lower-case attribute names
    int deviceTypeMetaEnabled = 1; // pages keep the device-type META
    int commentWrapOff = 0;        // scripts of well-formed pages are not wrapped in <!-- -->

    // ---- Loading pages.
    int skipUtf8Bom = 0;           // a UTF-8 byte-order mark is dropped before a page is read
    int showLoadErrors = 0;        // parse errors of a loaded page are reported (else corrected)
    int loadErrorCheckMode = 0;    // with showLoadErrors: 0 report fatal errors only, 2 never,
                                   // any other value every error
    int defaultDeviceMode = 0;     // device of pages that name none: 0 none, n device record n-1

    // ---- Image maps: the kind a new map of a picture gets (1 an NCSA map file, 2 a CERN
    // map file, 3 a client map in the page; any other value chooses none).
    int imageMapType = 3;

    // ---- Table edits.
    // Non-zero: rows and columns inserted into a table of the table-style catalogue get the
    // catalogue's style classes again.
    int autoTableStyleClass = 0;
    // A new cell or row is a copy of its neighbour (attributes but ID, sizes and spans)
    // instead of a bare element.
    bool copyCellOnInsert = false;
    // New cells get a filler (a space, or an "&nbsp;" text) so that they show.
    bool fillNewTableCells = false;

    // ---- Image conversion (CZynElemFunc::convertImageFormat...).
    int convertImages = 1;           // pictures a page cannot show are re-encoded as GIF, JPEG or PNG
    int uniqueNameInOpenFolder = 0;  // a wished name is also kept free in the site's picture folder
    int quantizePngOutput = 0;       // PNG output is reduced to 256 colours like GIF
    int recordConvertedSources = 1;  // metafile and photo-product sources go to the recycle database

    // ---- Material browsers. One more extension each that marks HTML pages and VoiceXML
    // documents (a leading "." is ignored; empty: none).
    CString htmlExtension;
    CString voiceXmlExtension;
    // Non-zero: a contents plug-in's own file list shows pictures only.
    BYTE contentsImagesOnly = 1;

    // ---- Layers.
    // Non-zero: a new layer goes into the layer that holds the caret (else under BODY).
    int insertLayerIntoLayer = 0;

    // ---- Paste and drop.
    // HTML from other programs is pasted as HTML (else like elements copied in the editor).
    int htmlFormatPaste = 1;
    // The pasted HTML's surrounding document goes in before the fragment (A), and the
    // host's second context flag (B; holding Shift also sets it); htmlPasteFlag is handed
    // to the host's insertion as it stands.
    int htmlPasteContextA = 0;
    int htmlPasteContextB = 0;
    int htmlPasteFlag = 0;
    // How pasted text is typed at the caret (DomUtil::insertCharHandling's mode).
    int charInsertMode = 0;
    // A newly built element is shown in the host's attribute dialog before it goes in.
    int dialogOnInsert = 0;
    // Photo-box images and the drop behaviour bits, read by the drop handlers.
    int photoBoxImages = 0;
    DWORD dropFlags = 0;
    // What a dropped Java class or archive becomes: 0 an APPLET; 1 and 2 an APPLET on a page
    // that is no JSP page, else a JSP element (1 the plug-in element, 2 the bean element,
    // on JSP 0.91 pages; other JSP versions the bean element); 3 a link.
    int javaDropMode = 0;

    // ---- Insert dialogs.
    // Non-zero: an image path's browse button offers a menu of image file or sample image.
    int imageSourceMenu = 0;
    // The table dialog's check boxes start on where the word is 1: border, the two options
    // only handed back, the table style and a header row.
    int tableBorder = 1;
    int tableCheck24153Default = 0;
    int tableCheck24565Default = 0;
    int tableUseStyle = 1;
    int tableHeaderRow = 1;

    // ---- Style sheets: non-zero shows the CSS information bar by itself after a style
    // sheet was linked into a page.
    int autoCssInfoBar = 0;

    // ---- Media: where the FLV player file is (a local path or an http: or https: URL);
    // written when the user picks the file.
    CString flvPlayerPath;

    // ---- Repeated IDs of copied elements: bits 0xF000 hold the way the user last chose
    // (0x1000 remove the ID, 0x2000 keep it, 0x4000 give a new one); the other bits are
    // the host's.
    DWORD idPolicyFlags = 0;

    // ---- Help information: the address of the help page of each area of the program.
    enum HelpInfoArea : int { HELP_INFO_ANNOTATION = 3 };
    std::map<int, CString> helpInfoUrls;
    // The address of an area's help page, empty when none is set.
    CString getHelpInfoURL(HelpInfoArea area) const {
        auto it = helpInfoUrls.find(area);
        return it == helpInfoUrls.end() ? CString() : it->second;
    }
};

// Options of the program as installed (which features the product has).
class CProgOptionEngineer : public ZynSingleton<CProgOptionEngineer> {
public:
    virtual ~CProgOptionEngineer() = default;

    int inputModeEnabled = 0;
    int siteManagerEnabled = 0;
    // Help buttons of the dialogs open the help-information dialog instead of the help.
    int helpInfoDialog = 0;
    BYTE serverFeatures = 0;
    int mapHolderEnabled = 0;
    int layoutPartIdsEnabled = 0;
    // The parse-error dialog is part of the product.
    int errorDialogEnabled = 1;
    // The product keeps autosaved copies of pages.
    int autosaveAvailable = 1;
    // An empty page file is read as the bare HTML, HEAD and BODY skeleton.
    int emptyPageSkeleton = 0;
    // Files that never travel with a page copied or moved into a site: script pages (PHP,
    // CGI) and server pages (ASP, ASP.NET). Both off: every such file is copied.
    bool excludeScriptPagesFromCopy = false;
    bool excludeServerPagesFromCopy = false;
    // Converted pictures go to the open site's picture folder rather than beside their source.
    int convertIntoSiteFolder = 0;
};

// The DOM's document types, above all the one tag checks are made against.
class CDOMEngineer : public ZynSingleton<CDOMEngineer> {
public:
    virtual ~CDOMEngineer() = default;

    // The document type that tag and attribute questions are asked of; null allows all.
    DocumentType* getTagChkDtd() const { return tagChkDtd_; }
    // Makes `dtd` (null: none) the tag-check document type. The engineer takes no reference:
    // the caller keeps it alive while it is current (built-in types always are).
    void setTagChkDtd(DocumentType* dtd) {
        if (dtd == tagChkDtd_) return;
        tagChkDtd_ = dtd;
        tagChkDtdHold_.reset();
        tagChkDtdPath_.Empty();
    }
    // Reads the tag-check definition file at `path` ("EAL", platform/dom/dtd/
    // TagCheckDefinition.h) and makes it current; the engineer keeps it alive while it is.
    // An empty path leaves no document type. A file that cannot be read answers false and
    // leaves the current one as it was (getTagChkDtdError tells why). Without forceReload,
    // the current definition stays when it came from the same, unchanged file.
    // Defined with the document types in the DOM library (link zyn_dom to call it).
    bool loadTagChkDtd(const CString& path, bool forceReload);
    // The tag names an element of HTML: a kind of the DOM's element table that is not one
    // of the editor's own kinds (case ignored). Unknown and custom tags answer false.
    // Defined with the element table in the DOM library (link zyn_dom to call it).
    bool IsHTMLTag(const CString& tagName) const;
    // The template wizard's catalogues, read on first use from their files in the product
    // folder and kept; null when the file is missing or unreadable (asked again next time).
    // Defined with the catalogues in the script library (link zyn_scriptdata to call them).
    CZynThemeXmlData* getThemeXmlData();
    CZynTmplWzLayoutXmlData* getLayoutXmlData();
    // The file the current document type was read from; empty when none was.
    const CString& getTagChkDtdPath() const { return tagChkDtdPath_; }
    // Why the last loadTagChkDtd failed; empty after a success.
    const CString& getTagChkDtdError() const { return tagChkDtdError_; }

private:
    DocumentType* tagChkDtd_ = nullptr;
    std::shared_ptr<void> tagChkDtdHold_;  // the reference to a definition read from a file
    CString tagChkDtdPath_;
    CString tagChkDtdError_;
    long long tagChkDtdStamp_ = -1;  // modification time and size of the file when read
    long long tagChkDtdSize_ = -1;
    std::shared_ptr<CZynThemeXmlData> themeXmlData_;
    std::shared_ptr<CZynTmplWzLayoutXmlData> layoutXmlData_;
};

// The application: modes and services of the running editor.
class CZynAppEngineer : public ZynSingleton<CZynAppEngineer> {
public:
    virtual ~CZynAppEngineer() = default;

    virtual bool isVariantMode() const { return variantMode; }
    // Registers a colour button with the application's list of used colours, so that its
    // picker offers them. Here the application keeps no list: the registrations are counted.
    virtual void setUsedColor(CWnd* colorButton) {
        if (colorButton) ++usedColorRegistrations;
    }
    virtual bool queryModeFlag() const { return modeFlag; }
    // The manager of the host's views, or null when the host set none.
    virtual CZynViewManager* getViewManager() const { return viewManager; }

    // The outstanding site (the site that stands for files outside every site) with a
    // reference added for the caller, who releases it; null when the application has none.
    // The parent window is accepted for callers and not used. Defined with the site layer
    // (link zyn_site to call it).
    SiteIF* getOutStandingSiteIF(CWnd* parent);
    // The open site when it holds the file a URL (a file URL; a network URL never is) or
    // local path names, with a reference added for the caller, who releases it; null
    // otherwise. Defined with the site layer, like the one above.
    SiteIF* getMySiteIF(const CString& url);

    // The charset the user chose for reading pages (CodeConv::Charset; 0 automatic).
    virtual int getInputCharset() const { return inputCharset; }
    // Shows the page's CSS afresh in the application's CSS pane (after its style data was
    // read again). The host's pane does the work; here it is only counted.
    virtual void refreshCSSEditPane() { ++cssEditPaneRefreshes; }
    // A change that concerns the application's panes as a whole (the hint says which); the
    // host refreshes them. Here the calls are only recorded.
    virtual void updateAllPanes(CView* /*sender*/, LPARAM hint, CObject* /*object*/) {
        paneUpdateHints.push_back(hint);
    }

    // The host interface of the page the user works on, or null when no page is open. The
    // flag is taken for callers of the host's wider interface and not used: this host keeps
    // one current page, which it sets in currentAdapter as pages are activated.
    virtual CZynCoreAdapterIF* getCurrentAdapterIF(bool /*flag*/) const { return currentAdapter; }
    // The blog the user works on, or null when there is none; its number goes to
    // *blogNumber (when given) either way. The host sets both fields as blogs are activated.
    virtual CZynBlogIF* getActiveBlog(int* blogNumber) const {
        if (blogNumber) *blogNumber = activeBlogNumber;
        return activeBlog;
    }

    // Starting other programs, through the installed launcher; non-zero on success. The
    // flag and the parent window are taken for callers and not used: nothing waits for the
    // program, and no window is shown.
    // launchApp starts the program at `path` with no arguments.
    virtual int launchApp(const CString& path, bool flag, CWnd* parent);
    // launch opens `path` (a document, folder or address) with the desktop's choice of
    // program; given arguments, it starts the program at `path` with them instead.
    virtual int launch(const CString& path, bool flag, CWnd* parent);
    virtual int launch(const CString& program, const std::vector<CString>& arguments, bool flag, CWnd* parent);

    // The files the user opened last, the latest first; empty entries are free places.
    virtual void getRecentFileList(CStringList& out) const {
        out.RemoveAll();
        for (const CString& path : recentFiles) out.AddTail(path);
    }
    std::vector<CString> recentFiles;
    // The application's icon, which the editor's own windows show; null when the host
    // set none.
    virtual HICON getAppIcon() const { return appIcon; }
    // The pages open in the editor, which the host keeps listed; never null.
    virtual CZynOpenDocuments* getOpenDocuments() { return &openDocuments; }
    CZynOpenDocuments openDocuments;

    bool variantMode = false;
    int usedColorRegistrations = 0;
    bool modeFlag = false;
    HICON appIcon = nullptr;
    CZynViewManager* viewManager = nullptr;  // set by the host, which keeps it alive
    int inputCharset = 0;
    int cssEditPaneRefreshes = 0;
    std::vector<LPARAM> paneUpdateHints;
    // Set by the host, which keeps it alive while it is set (the engineer holds no
    // reference of its own).
    SiteIF* outStandingSite = nullptr;
    // Set by the host, which keeps the page's interface alive while it is set.
    CZynCoreAdapterIF* currentAdapter = nullptr;
    // Set by the host, which keeps the blog alive while it is set.
    CZynBlogIF* activeBlog = nullptr;
    int activeBlogNumber = 0;
};

// The application's palette: the editor's windows select it into their drawing contexts
// before they draw pictures, so that a palette display shows the editor's colours. On a
// true-colour display (and headless) the host leaves it unset and getPalette answers null.
class CPalEngineer : public ZynSingleton<CPalEngineer> {
public:
    virtual ~CPalEngineer() = default;
    // The palette, or null when the application has none.
    virtual CPalette* getPalette() const { return palette; }
    // Set by the host, which keeps the palette alive while it is set.
    CPalette* palette = nullptr;
};

// Mobile targets of the editor: the device records of the mobile options.
class CMobileEngineer : public ZynSingleton<CMobileEngineer> {
public:
    virtual ~CMobileEngineer() = default;
    CZynMobileOption mobileOptions;
};

// The editor's input mode (0 undefined, 1 standard, 2 free layout).
class CInputModeEngineer : public ZynSingleton<CInputModeEngineer> {
public:
    virtual ~CInputModeEngineer() = default;
    int currentMode = 0;
    // The mode new pages get without asking the user (1 or 2); 0: the user is asked
    // (InputMode::queryNewFileMode).
    int newFileMode = 0;
};

// Parameters of the running program: folders and registered clipboard formats.
class CParamEngineer : public ZynSingleton<CParamEngineer> {
public:
    // Registers the editor's clipboard formats; the same names give the same ids in every
    // part of the program (and in every editor running beside it).
    CParamEngineer();
    // Deletes the shared drawing objects handed to it.
    virtual ~CParamEngineer();
    CParamEngineer(const CParamEngineer&) = delete;
    CParamEngineer& operator=(const CParamEngineer&) = delete;

    // Ids of the editor's own clipboard formats (0 when registration failed).
    UINT CF_EDITOR_HTML = 0;
    UINT CF_EDITOR_HTML2 = 0;
    UINT CF_EDITOR_TEXT = 0;
    UINT CF_EDITOR_VALUE = 0;
    UINT CF_EDITOR_BLOCK = 0;
    UINT CF_PNG_IMAGE = 0;
    // HTML from other programs: narrow (UTF-8) text with a header of byte offsets that
    // mark the fragment, the source URL and the surrounding document.
    UINT CF_LINK_URL = 0;
    // Comma-separated values as narrow text in the system code page.
    UINT CF_CSV_TEXT = 0;
    // Character formatting copied in the editor (markup of the formatting elements).
    UINT CF_STYLED_HTML = 0;
    // A picture the host pastes itself.
    UINT CF_EXTRA_IMAGE = 0;

    CString getTempDirectory() const { return tempDirectory; }
    CString tempDirectory;

    // Whether an extension (with or without its leading ".") names a rule file: one of
    // ruleFileExtensions, compared without regard to case.
    bool isRuleFileExtension(const CString& extension) const;
    CStringArray ruleFileExtensions;
    // The extensions of the companion office programs' documents (word processor,
    // spreadsheet, presentation). The material browsers classify a file as such a document
    // when its lower-cased extension contains one of them.
    CStringArray officeWordExtensions;
    CStringArray officeSheetExtensions;
    CStringArray officeShowExtensions;

    // Drawing objects shared by every rectangle tracker: the diagonal hatch brush and the
    // black dotted pen. The trackers make them once; the engineer owns them from then on
    // (setting another deletes the one held). Null until set.
    void setHatchBrush(HBRUSH brush);
    void setBlackDottedPen(HPEN pen);
    HBRUSH getHatchBrush() const { return hatchBrush_; }
    HPEN getBlackDottedPen() const { return blackDottedPen_; }

private:
    HBRUSH hatchBrush_ = nullptr;
    HPEN blackDottedPen_ = nullptr;
};

// Numbered plug-in functions and dialogs of the toolkit. A number that nothing registered
// (or that was registered as null) answers null, and the caller leaves the feature out.
class CZynDllFunctionEngineer : public ZynSingleton<CZynDllFunctionEngineer> {
public:
    // Registers the toolkit's own features (40219, the regular-expression engine).
    CZynDllFunctionEngineer();
    virtual ~CZynDllFunctionEngineer() = default;

    void* GetFunctionAddr(int number) const;
    void* GetDialogAddr(int number) const;
    void registerFunction(int number, void* function) { functions_[number] = function; }
    void registerDialog(int number, void* dialog) { dialogs_[number] = dialog; }

private:
    std::map<int, void*> functions_;
    std::map<int, void*> dialogs_;
};

// The toolkit's menu features: which optional features the product enables.
class CZynTktDllEngineer : public ZynSingleton<CZynTktDllEngineer> {
public:
    // Menu feature 53: project files are read through the host's project-file reader.
    static constexpr int kMenuProjectFile = 53;

    virtual ~CZynTktDllEngineer() = default;
    virtual bool IsEnableMenu(int feature) const { return enabledMenus.count(feature) > 0; }
    std::set<int> enabledMenus;
};

// The toolkit's dialogs, run through the installed UI handler.
class CZynTktDialogEngineer : public ZynSingleton<CZynTktDialogEngineer> {
public:
    virtual ~CZynTktDialogEngineer() = default;

    // Runs toolkit dialog `number` with the given inputs; answers IDOK or IDCANCEL and
    // fills `out` with what the user chose.
    int runDialog(int number, const std::map<CString, CString>& in, std::map<CString, CString>& out);

    // The material picker: the user picks one of the product's materials of a kind (7 list
    // bullets, 8 rule pictures, ...). Asked of the UI handler as request kind "material"
    // with the kind as its number; the chosen file's path, empty when the user chose none.
    virtual CString selectMaterial(int kind, CWnd* parent);

    // The view the user works in, or null when none is active. The flag is taken for
    // callers and not used: the host keeps one active view, set as views are activated.
    virtual CQelView* getQelActiveView(bool /*flag*/) const { return activeView; }
    CQelView* activeView = nullptr;  // set by the host, which keeps it alive

    // The source cursor of the active page moved (a dialog placed it): the toolkit's panels
    // follow it. The arguments are the toolkit's; each call is counted.
    virtual void cursorMoved(int what, int flags, int show) {
        (void)what, (void)flags, (void)show;
        ++cursorMoves;
    }
    int cursorMoves = 0;
    // Keeps a dialog clear of the caret (a screen point): a dialog over it moves down below
    // it, or above it when there is no room below on the dialog's screen.
    virtual void dispCaret(CWnd& dialog, const CPoint& caret);

    // The modeless list of the page's parse errors: whether it is open, and showing it
    // (which opens it, or brings it up to date when it is open).
    virtual bool isErrorDlgShown() const { return errorDlgShown; }
    virtual void showErrorDlg() {
        errorDlgShown = true;
        ++errorDlgShowCount;
    }
    bool errorDlgShown = false;
    int errorDlgShowCount = 0;

    // The wallpaper test of the page's background dialog ends (the page was restored).
    virtual void exitWallpaperTestMode() { ++wallpaperTestExits; }
    int wallpaperTestExits = 0;

    // The site's pages were rebuilt by a site-wide run: the toolkit's site views are
    // brought up to date. Counted here.
    virtual void onSiteRebuild(bool /*changed*/) { ++siteRebuilds; }
    int siteRebuilds = 0;
    // A file was added to a folder of the site (or changed there) outside the site
    // manager's own operations: the manager records it. Recorded here.
    virtual void onSiteFileAdded(const CString& path, int flags) { siteFilesAdded.push_back({path, flags}); }
    struct SiteFileNotice {
        CString path;
        int flags = 0;
    };
    std::vector<SiteFileNotice> siteFilesAdded;

    // Which outside accessibility checker writes the problem list: 2 the checker's own
    // "output.xml", 3 the checker plug-in of another tool.
    int accCheckerKind = 2;
};

// The engineers a host that runs the library with no one at the screen installs, with the
// values such a host gives them: a page written back as it was read (no re-formatting, no
// autosaved copies, Shift_JIS the default code page) and parse errors corrected without a
// dialog. The host sets what is its own afterwards (the charset META, its input charset).
void zynInstallUnattendedEngineers();
