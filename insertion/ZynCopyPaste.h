// CZynCopyPaste: the paste and drop service. It keeps no per-document state: every call
// brings the page's host interface. In site mode it works for a page bound to the open
// site (pasted file: URLs become site URLs, and the drops that a site page may not take
// are refused with message 2949).
//
//   the object, its folders and the shared conventions    ZynCopyPaste.cpp
//   paste by clipboard format                              ZynCopyPastePaste.cpp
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
    Element* insertDroppedFileLink(const CString& url, CString& text, int kind, CZynCoreAdapterIF* adapter) override;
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

    bool isSiteMode() const { return siteMode; }
    // The layout-part folders: product folder 18 with sub-folders 112 and 120 (the parts'
    // style sheets), product folders 70 and 69.
    const CString& getPartFolderA() const { return partFolderA; }
    const CString& getPartFolderB() const { return partFolderB; }
    const CString& getPartFolderC() const { return partFolderC; }
    const CString& getPartFolderD() const { return partFolderD; }

protected:
    // True outside site mode. In site mode false, after message 2949 when showMessage.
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
