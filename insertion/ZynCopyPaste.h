// CZynCopyPaste: the paste and drop service. It keeps no per-document state: every call
// brings the page's host interface. In site mode it works for a page bound to the open
// site (pasted file: URLs become site URLs, and the drops that a site page may not take
// are refused with message IDS_NOT_IN_SITE_MODE).
//
//   the object, its folders and the shared conventions    ZynCopyPaste.cpp
//   paste by clipboard format                              ZynCopyPastePaste.cpp
//   links to dropped files                                 ZynCopyPasteLink.cpp
//   Java applets, beans and sample applets                 ZynCopyPasteJava.cpp
//   image, sound, video, style-sheet, script and icon drops ZynCopyPasteMedia.cpp
//   access-control and snippet files                       ZynCopyPasteSiteFiles.cpp
//   opening text and layout files into the page            ZynCopyPasteOpenText.cpp
//   drop menus and their pruning                           ZynCopyPasteMenus.cpp
//   drop routing by file kind                              ZynCopyPasteRouting.cpp
#pragma once

#include "insertion/ZynCopyPasteIF.h"
#include "platform/windows/CObject.h"

class CView;
class CObject;
class DomUtil;

class CZynCopyPaste : public CZynCopyPasteIF {
public:
    explicit CZynCopyPaste(bool siteMode);
    ~CZynCopyPaste() override;

    bool processOpenText(const char16_t* path, bool flag, CZynCoreAdapterIF* adapter) override;
    bool processOpenText(const char16_t* path, UINT type, bool notify, CZynCoreAdapterIF* adapter) override;
    // Dispatches by format: elements copied in the editor, HTML from other programs, CSV,
    // text, pictures (handed to the host), character formatting, file lists. True when the
    // item was used.
    bool pasteObject(void* data, UINT format, bool allowStyled, bool tryPlugins, bool notify, Node* source,
                     CZynCoreAdapterIF* adapter) override;
    // A link to url at the caret, its text the best at hand: a TV programme's title, the text
    // passed, the page's own title (kinds 1 and 9), the site's title of the file, else
    // message IDS_LINK_TEXT with the file name; office documents (kinds 31 to 33) get their icon in
    // front. With a selected image the image becomes the link (a roll-over image inside a
    // link: that link's HREF changes) and the result is null, as it is when nothing was made.
    // The drop routes and menus redraw.
    Element* insertDroppedFileLink(const CString& url, CString& text, int kind, CZynCoreAdapterIF* adapter) override;
    // The same link, detached (no image step, no programme step).
    Element* createDroppedFileLink(const CString& url, CString& text, int kind, CZynCoreAdapterIF* adapter) override;
    bool canProcessOpenLayout(const char16_t* path, bool flag, CZynCoreAdapterIF* adapter) const override;
    bool processOpenLayout(const char16_t* path, bool flag, CZynCoreAdapterIF* adapter) override;
    Element* insertEmbedPlugin(const CString& path, bool notify, CZynCoreAdapterIF* adapter) override;
    Element* createEmbedPlugin(const CString& path, CZynCoreAdapterIF* adapter) override;
    void processDropBGFile(const CString& path, CPoint point, bool popup, bool notify,
                           CZynCoreAdapterIF* adapter) override;
    void processDropFile(const CString& path, CPoint point, bool popup, bool notify,
                         CZynCoreAdapterIF* adapter) override;
    void disablePopupMenu(CMenu* menu, CZynCoreAdapterIF* adapter) override;
    void dropColorPopup(CMenu* menu, Element* cell, Element* row, Element* table, Element* layoutDiv,
                        CZynCoreAdapterIF* adapter) override;
    bool insertSampleApplet(const char16_t* htmlPath, CZynCoreAdapterIF* adapter) override;
    Element* insertVideoByPath(const CString& path, bool notify, CZynCoreAdapterIF* adapter) override;
    bool getVideoSize(CSize& out, const CString& path, bool checkKind) const override;
    bool getMediaDuration(double& out, const CString& path, bool checkKind) const override;
    bool getWordHtml(const CString& source, CString& out) const override;

    // ---- Links to dropped files --------------------------------------------------------------
    // An A with the text at the caret, HREF = url, merged with neighbouring A elements of the
    // same attributes; null when it could not be inserted.
    Element* insertLinkAtCaret(const CString& url, const CString& text, bool notify, CZynCoreAdapterIF* adapter);
    // A detached A holding the text, HREF = url; null without a toolbox.
    Element* createLinkElement(const CString& url, const CString& text, CZynCoreAdapterIF* adapter);
    // The office document's icon (the word-processor, presentation or spreadsheet icon of
    // product folder 66) first inside the link, ALT = linkText; the caret back where it was.
    void addOfficeIcon(Element* link, const CString& url, const CString& linkText, CZynCoreAdapterIF* adapter);

    // ---- Java applets, beans and sample applets ----------------------------------------------
    // A dropped class file or archive, as COptionEngineer::javaDropMode and the page's JSP
    // version decide: an APPLET, a JSP plug-in or bean element, or a link.
    bool dropJavaClass(const CString& path, const CString& url, bool isJar, bool notify,
                       CZynCoreAdapterIF* adapter);
    // A dropped JSP file: the JSP bean element of the page's JSP version.
    bool dropJsp(const CString& path, const CString& url, bool notify, CZynCoreAdapterIF* adapter);
    // The Java drop menu (IDR_DROP_JAVA) at the drop point; the chosen element or link goes in.
    bool javaMenu(const CString& path, const CString& url, bool isJar, CPoint point, bool notify,
                  CZynCoreAdapterIF* adapter);
    // A file the toolkit's drop dialog (106) serves; without that dialog, a Java class drop.
    bool dropWithToolkitDialog(const CString& url, bool notify, CZynCoreAdapterIF* adapter);
    // The class a dropped class file or archive stands for ("com.acme.MyBean"). A relative
    // path is read as the class's package path; for a full path the class file's own
    // declared name, else the file's name without extension; "Object" when nothing is left.
    static CString javaClassName(const CString& path);
    // The bean id of a class: its simple name with the first letter lowered ("myBean").
    static CString beanIdOf(const CString& className);

    // ---- Media, style-sheet, script and site-file drops -----------------------------------------
    // Each answers whether the drop was taken; notify redraws the views afterwards.
    // An image at the caret, or in place of the selected image; asBackground makes it the
    // page's background instead. With photo-box images on, the image takes the selected
    // image's photo-box treatment.
    bool insertDroppedImage(const CString& url, bool notify, bool asBackground, CZynCoreAdapterIF* adapter);
    bool replaceDroppedImage(const CString& url, bool notify, bool asBackground, CZynCoreAdapterIF* adapter);
    // A background sound (refused in site mode).
    bool dropSound(const CString& url, bool notify, CZynCoreAdapterIF* adapter);
    Element* insertBackgroundSound(const CString& url, bool notify, CZynCoreAdapterIF* adapter);
    // A video: an FLV file through the FLV player, any other as an EMBED.
    bool dropVideo(const CString& url, bool notify, CZynCoreAdapterIF* adapter);
    // WIDTH and HEIGHT of the element from the video's picture; false when it tells no size.
    bool setSizeFromVideo(Element* element, const CString& path) const;
    // FLV files answer allowFlv; others whether their kind is video (20).
    static bool isVideoFile(const CString& path, bool allowFlv);
    static bool isSoundFile(const CString& path);
    // A LINK to the style sheet in HEAD (refused in site mode); a remote sheet is reported
    // to the host.
    bool dropStyleSheet(const CString& url, bool notify, CZynCoreAdapterIF* adapter);
    // The script's code in a SCRIPT at the caret (refused in site mode).
    bool dropScript(const CString& path, bool notify, CZynCoreAdapterIF* adapter);
    // The page's icon links (refused in site mode).
    bool dropIcon(const CString& url, bool notify, CZynCoreAdapterIF* adapter);
    // An access-control file: copied beside the page when the page's folder has none.
    bool dropAccessFile(const CString& url, bool notify, CZynCoreAdapterIF* adapter);
    bool copyAccessFile(const CString& url, CZynCoreAdapterIF* adapter);
    static bool isAccessFileFree(const CString& pagePath);
    // The access-control file beside the page; empty for a page without a folder.
    static CString accessFilePath(const CString& pagePath);
    // A snippet file handed to the toolkit's snippet function; a remote one is fetched first
    // and kept in the product's snippet folder.
    bool dropSnippet(const CString& url, bool notify, CZynCoreAdapterIF* adapter);

    // ---- Drop menus ----------------------------------------------------------------------------
    // What the drop routing worked out for one dropped file.
    struct DroppedFile {
        CString path;              // as dropped
        CString url;               // the URL the handlers insert
        CString text;              // a link text (a shortcut's or site page's name), or empty
        int kind = 0;              // TktFileKind
        bool remote = false;       // a URL of another scheme than "file"
        bool isFolder = false;
        bool hasShortcut = false;  // a shortcut or a site page was resolved
    };
    // The host's menu of the file's kind at the drop point (screen coordinates); the chosen
    // command runs, a plug-in's entry through its plug-in. True when a command was chosen.
    bool imageMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter);
    bool soundMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter);
    bool videoMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter);
    bool pageMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter);
    // Word-processor documents: any outcome but inserting the content links the file.
    bool officeMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter);
    // Other files; with no command left the file is linked without a menu.
    bool linkMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter);
    bool scriptMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter);
    bool feedMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter);
    bool accessFileMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter);
    bool styleSheetMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter);
    bool toolkitDialogMenu(const DroppedFile& dropped, CPoint point, bool notify, CZynCoreAdapterIF* adapter);
    // Removal of the background commands of the table, row and cell (a missing element
    // takes its commands out; an attribute the page's type lacks greys its command), of
    // the image commands (insert over a selected image, replace elsewhere) and of the DIV
    // background commands. Pop-ups that end empty are taken out.
    void pruneBackgroundItems(CMenu* menu, Element* table, Element* row, Element* cell, CZynCoreAdapterIF* adapter);
    static void pruneImageItems(CMenu* menu, Element* image);
    void pruneDivItems(CMenu* menu, Element* layoutDiv, Element* cssDiv, CZynCoreAdapterIF* adapter);
    // A pop-up at the position is taken out and destroyed; anything else deleted.
    static bool removeMenuItem(CMenu* menu, UINT position, UINT flags);

    bool isSiteMode() const { return siteMode; }
    // The layout-part folders: product folder 18 with sub-folders 112 and 120 (the parts'
    // style sheets), product folders 70 and 69.
    const CString& getPartFolderA() const { return partFolderA; }
    const CString& getPartFolderB() const { return partFolderB; }
    const CString& getPartFolderC() const { return partFolderC; }
    const CString& getPartFolderD() const { return partFolderD; }

protected:
    // True outside site mode. In site mode false, after message IDS_NOT_IN_SITE_MODE when showMessage.
    bool allowInSiteMode(bool showMessage) const;
    // Redraws only when the page changed more than its selection.
    static void updateViewsIfChanged(CZynCoreAdapterIF* adapter, CView* sender, LPARAM hint, CObject* object);

    // The handlers of pasteObject; each unlocks what it locked.
    bool pasteElements(void* data, bool notify, Node* source, CZynCoreAdapterIF* adapter);
    bool pasteHtmlFormat(void* data, bool notify, CZynCoreAdapterIF* adapter);
    // Narrow text that is no HTML format block pasted as copied elements.
    bool pasteNarrowElements(void* data, bool notify, CZynCoreAdapterIF* adapter);
    bool pasteCsv(void* data, bool notify, CZynCoreAdapterIF* adapter);
    bool pasteText(void* data, bool wide, bool notify, CZynCoreAdapterIF* adapter);
    bool pasteStyles(void* data, bool notify, CZynCoreAdapterIF* adapter);
    bool pasteFileList(void* data, bool notify, CZynCoreAdapterIF* adapter);
    // One file of a pasted list, dropped without the insert dialog.
    void dropListedFile(const CString& path, bool notify, CZynCoreAdapterIF* adapter);
    // Moves an image's MAP next to the anchor (the new image's top under BODY).
    static void moveMapNear(Element* map, Element* anchor, DomUtil* toolbox);

    // The element of a Java drop (1 link, 5 APPLET, 121, 130, 131 the JSP elements) for the
    // class file or archive, inserted at the caret.
    bool doDropJava(const CString& path, const CString& url, bool isJar, int elementKind, bool notify,
                    CZynCoreAdapterIF* adapter);

    // With the insert-dialog option the new element is shown in the host's attribute dialog
    // first; an element refused there is deleted (false). True when it may go in.
    static bool passInsertDialog(Element* element, CZynCoreAdapterIF* adapter);
    // The source a dropped image takes: url, or with photo-box images on and one image
    // selected, what that image's photo-box treatment makes of it.
    static CString photoBoxSource(const CString& url, CZynCoreAdapterIF* adapter);

    // The dropped file linked at the caret with its text.
    void linkDroppedFile(const DroppedFile& dropped, int kind, CZynCoreAdapterIF* adapter);
    // The dropped path as a URL: a folder's file URL, a remote URL as it stands, a local
    // path's file URL; a shortcut resolved to its address and name.
    void resolveDroppedPath(DroppedFile& dropped, CZynCoreAdapterIF* adapter) const;
    // The link text is kept only for a resolved shortcut or site page, whose URL is then
    // told remote, or made a file URL in standard form.
    void settleResolvedUrl(DroppedFile& dropped) const;
    // The kind's default action (left drop) or its menu at the point (right drop).
    void routeDroppedFile(DroppedFile& dropped, CPoint point, bool popup, bool notify, CZynCoreAdapterIF* adapter);

private:
    // Types the text at the caret; one beep when nothing could be typed.
    static void typeText(DomUtil* toolbox, const CString& text);
    bool insertElementsHtml(CString html, bool notify, Node* source, CZynCoreAdapterIF* adapter);

    bool siteMode;
    CString partFolderA;
    CString partFolderB;
    CString partFolderC;
    CString partFolderD;
};
