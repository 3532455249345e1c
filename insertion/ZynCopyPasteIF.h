// CZynCopyPasteIF: the interface through which the host hands clipboard data and dropped
// files to the library, with the page's host interface on every call. The host creates the
// service (CZynCopyPaste), calls it through this interface and deletes it through it.
// The operations keep their order: the host's table of them depends on it.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

class CMenu;
class CZynCoreAdapterIF;
class Element;
class Node;

class CZynCopyPasteIF {
public:
    virtual ~CZynCopyPasteIF() {}

    // Opening a text file into the page (with the type of its text, and notify).
    virtual bool processOpenText(const char16_t* path, bool flag, CZynCoreAdapterIF* adapter) = 0;
    virtual bool processOpenText(const char16_t* path, UINT type, bool notify, CZynCoreAdapterIF* adapter) = 0;
    // One clipboard item (a global memory block of the format) inserted at the caret.
    virtual bool pasteObject(void* data, UINT format, bool allowStyled, bool tryPlugins, bool notify,
                             Node* source, CZynCoreAdapterIF* adapter) = 0;
    // A link to a dropped file, inserted at the caret or only built.
    virtual Element* insertDroppedFileLink(const CString& url, CString& text, int kind, CZynCoreAdapterIF* adapter) = 0;
    virtual Element* createDroppedFileLink(const CString& url, CString& text, int kind, CZynCoreAdapterIF* adapter) = 0;
    // Opening a layout file into the page.
    virtual bool canProcessOpenLayout(const char16_t* path, bool flag, CZynCoreAdapterIF* adapter) const = 0;
    virtual bool processOpenLayout(const char16_t* path, bool flag, CZynCoreAdapterIF* adapter) = 0;
    // A plug-in EMBED of a file, inserted or only built.
    virtual Element* insertEmbedPlugin(const CString& path, bool notify, CZynCoreAdapterIF* adapter) = 0;
    virtual Element* createEmbedPlugin(const CString& path, CZynCoreAdapterIF* adapter) = 0;
    // A file dropped on the page's background, and a file dropped into the page.
    virtual void processDropBGFile(const CString& path, CPoint point, bool popup, bool notify,
                                   CZynCoreAdapterIF* adapter) = 0;
    virtual void processDropFile(const CString& path, CPoint point, bool popup, bool notify,
                                 CZynCoreAdapterIF* adapter) = 0;
    // The drop menus' entries greyed by what the page allows, and the colour drop menu.
    virtual void disablePopupMenu(CMenu* menu, CZynCoreAdapterIF* adapter) = 0;
    virtual void dropColorPopup(CMenu* menu, Element* cell, Element* row, Element* table, Element* layoutDiv,
                                CZynCoreAdapterIF* adapter) = 0;
    virtual bool insertSampleApplet(const char16_t* htmlPath, CZynCoreAdapterIF* adapter) = 0;
    // Video and other media files.
    virtual Element* insertVideoByPath(const CString& path, bool notify, CZynCoreAdapterIF* adapter) = 0;
    virtual bool getVideoSize(CSize& out, const CString& path, bool checkKind) const = 0;
    virtual bool getMediaDuration(double& out, const CString& path, bool checkKind) const = 0;
    // The HTML a word-processor document converts to.
    virtual bool getWordHtml(const CString& source, CString& out) const = 0;
};
