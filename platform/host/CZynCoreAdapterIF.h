// The host application's interface to one open page. The host implements it and keeps one
// per document; the library never creates or deletes one. Every object it hands out
// (document, toolbox, site, CSS manager, views, layout engine) belongs to the host.
//
// Each operation has a neutral answer here (null, false, 0, empty) so that a host
// implements what it supports and the rest answers as "not available".
#pragma once

#include "platform/common/CodeConv.h"
#include "platform/host/ViewHints.h"
#include "platform/windows/Handles.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CObject.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/Lists.h"

#include <memory>
#include <vector>

class Document;
class Element;
class Node;
class DomUtil;
class CQelHTMLDocUtil;
class CQelHTMLDoc;
class CQelDoc;
class CQelView;
class CQelHTMLView;
class CCSSDataManager;
class SiteIF;
class SiteTimeIF;
class LayLayouter;
class CWnd;
class CView;
class CFrmManagerIF;
class CExternAccValidator;

// The plug-in side of the interface, handed unchanged to the toolkit's plug-in loader.
class CZynPluginDocAdapterIF {
public:
    virtual ~CZynPluginDocAdapterIF() = default;
};

class CZynCoreAdapterIF : public CZynPluginDocAdapterIF {
public:
    // Objects of the page.
    virtual Document* getDocument() { return nullptr; }
    virtual DomUtil* getDomUtil() { return nullptr; }
    virtual CQelHTMLDocUtil* getDocUtil() { return nullptr; }
    virtual CCSSDataManager* getCssDataManager() { return nullptr; }
    virtual SiteIF* getmysif() { return nullptr; }
    virtual SiteIF* getsif() { return nullptr; }
    virtual LayLayouter* getLayouter() { return nullptr; }
    virtual CQelHTMLDoc* getQelHTMLDoc() { return nullptr; }
    virtual CFrmManagerIF* getFrmManager() { return nullptr; }
    virtual CExternAccValidator* getExternAccValidator() { return nullptr; }
    virtual CWnd* getParentWnd() { return nullptr; }
    virtual CWnd* getViewWnd() { return nullptr; }

    // Location of the page.
    virtual CString getPathName() { return CString(); }
    virtual CString getmyabsurl() { return CString(); }
    virtual void setmyabsurl(const CString& /*url*/) {}
    virtual CString getBaseHref() { return CString(); }
    virtual CString getHttpBaseUrl() { return CString(); }
    // Rewrites the references under `node` (the whole page with null) of `document` as full
    // paths against `base`; answers how many it rewrote.
    virtual int convertToFullPath(SiteIF* /*site*/, int /*mode*/, Document* /*document*/,
                                  const CString& /*base*/, Node* /*node*/, bool /*a*/, bool /*b*/) {
        return 0;
    }
    // Resolves `reference` against `base`. `document` on entry: a document the caller
    // already has for the reference (then only the URL is resolved), or null to ask the host
    // for the document of the URL, which it may load; when it loaded one it sets `created`
    // and the caller releases that document with Node::releaseRef.
    virtual CString createAbsURL(const CString& base, const CString& reference, bool& created,
                                 Document*& document) {
        created = false;
        (void)document;
        return base.IsEmpty() ? reference : CString();
    }

    // Loading.
    virtual void setDocument(Document* /*document*/) {}
    virtual void setTagLib(Document& /*document*/) {}
    virtual void onBeginLoadDocument() {}
    virtual void onEndLoadDocument() {}
    virtual BOOL dressUpDocument(UINT /*occasions*/, bool /*a*/, bool /*b*/) { return FALSE; }
    virtual int loadFileTime(SiteTimeIF* /*time*/) { return 0; }
    virtual void initCssMgr(const CString& /*url*/) {}
    virtual void setCharset(int /*charset*/) {}
    virtual int getCharset() { return 0; }
    virtual void setNewline(int /*newline*/) {}
    // The converter that decoded the page's bytes, handed over once the text is parsed
    // (the charset, newline and count of ill-formed bytes as read; the text itself went as
    // the tree was made of it). A host that wants to know how the page was read keeps it;
    // the default lets it go. A load that reads the bytes again (another charset declared)
    // hands over the later reading.
    virtual void keepReadText(std::unique_ptr<CodeConv> /*converter*/) {}
    // Whether the converter is to be handed over with the page's whole text still in it,
    // asked once the bytes are decoded (a host that compares the page with the text it was
    // read as, where the bytes cannot tell, would otherwise decode them once more); the
    // text is then held whole while the tree is made of it. The default keeps nothing.
    virtual bool wantsWholeReadText(const CodeConv& /*converter*/) { return false; }
    // Whether a page whose bytes no charset reads but for a few stray ill-formed sequences
    // is opened all the same, in the charset it declares, else in the one whose reading has
    // the fewest of them (each ill-formed sequence read as U+FFFD, or kept as
    // CodeConv::SetKeepIllFormedBytes asks). The default refuses such a page.
    virtual bool readsIllFormedPages() { return false; }
    virtual int getInputCharset() { return 0; }
    virtual void setInputCharset(int /*charset*/) {}
    virtual int getOutCharset() { return 0; }
    virtual void setOutCharset(int /*charset*/) {}
    // The input mode the page was opened in (InputMode::DocInputMode), kept once per page.
    virtual bool hasOpenFileMode() { return false; }
    virtual void setOpenFileMode(int /*mode*/) {}
    virtual int getMobileMode() { return -1; }
    virtual void setActiveDeviceMode(int /*mode*/) {}
    virtual void setInputMode(int /*mode*/) {}
    virtual bool isRegionEditMode() { return false; }
    // In region-edit mode, the elements that delimit the page's editable regions.
    virtual void getEditableRegions(std::vector<Element*>& regions) { regions.clear(); }
    virtual bool isNewDocument() { return false; }
    virtual void setNewDocumentFlag(int /*newDocument*/) {}
    virtual bool isModified() { return false; }
    virtual void setModifiedFlag(bool /*modified*/ = true) {}

    // The host's document commands.
    virtual void setTitleWithModifiedMark(const char16_t* /*title*/) {}
    virtual int onSaveDocumentByPath(const CString& /*path*/, SiteIF* /*site*/, bool /*flag*/) { return 0; }
    virtual int onSaveDocumentByUrl(const CString& /*url*/, SiteIF* /*site*/, bool /*flag*/) { return 0; }
    virtual bool getNewUrl(CString& /*url*/, bool& /*flag*/) { return false; }
    virtual int addtosite() { return 0; }
    virtual int onOpenDocumentByUrl(const CString& /*url*/, const CString& /*second*/) { return 0; }
    virtual int onNewDocument() { return 0; }
    virtual CQelDoc* clone() { return nullptr; }
    virtual bool FileSave() { return false; }
    virtual bool onFileSaveAs() { return false; }
    virtual bool invalidTemplate() { return false; }
    // The URLs the page refers to.
    virtual int getUrls(CStringArray& /*urls*/, bool /*flag*/) { return 0; }
    virtual int flashSource(CQelHTMLView* /*view*/, bool /*flag*/, int /*kind*/) { return 0; }

    // Files the user picks (empty: cancelled).
    virtual CString GetFile(int /*kind*/, SiteIF* /*site*/, const CString& /*base*/, CWnd* /*parent*/) {
        return CString();
    }
    virtual CString GetImageFile(SiteIF* /*site*/, const CString& /*base*/, const CString& /*a*/,
                                 const CString& /*b*/, CWnd* /*parent*/) {
        return CString();
    }
    // sampleKind: 0 images, 1 background images, 2 background sounds.
    virtual CString GetSampleFile(int /*sampleKind*/, CWnd* /*parent*/) { return CString(); }
    // A file the user picks, read as text; false when none was.
    virtual bool getFileString(CString& /*text*/, const char16_t* /*filter*/) { return false; }

    // Views.
    // The view that shows the page's HTML; null when none does.
    virtual CQelHTMLView* getQelHTMLView() { return nullptr; }
    virtual POSITION getFirstViewPosition() { return nullptr; }
    virtual CQelView* getNextView(POSITION& position) {
        position = nullptr;
        return nullptr;
    }

    // Refresh.
    virtual void updateAllViews(CView* /*sender*/, LPARAM /*hint*/, CObject* /*object*/) {}
    virtual void setCssModified(bool /*modified*/) {}

    // The host's own commands on an element's CSS menu: whether each is offered for the
    // element, and carrying it out (the window is the panel the menu was opened from).
    virtual bool canCssMenu54302(Element* /*element*/) { return false; }
    virtual bool canCssMenu54303(Element* /*element*/) { return false; }
    virtual bool canCssMenu54304() { return false; }
    virtual bool canCssMenu49193(Element* /*element*/) { return false; }
    virtual bool canCssMenu49411(Element* /*element*/) { return false; }
    virtual bool canCssMenu49436(Element* /*element*/) { return false; }
    virtual void runCssMenu54302(Element* /*element*/, CWnd* /*window*/) {}
    virtual void runCssMenu54303(Element* /*element*/, CWnd* /*window*/) {}
    virtual void runCssMenu54304(CWnd* /*window*/) {}
    virtual void runCssMenu49193(Element* /*element*/, bool /*flag*/) {}
    virtual void runCssMenu49411(Element* /*element*/, bool /*flag*/) {}
    virtual void runCssMenu49436(Element* /*element*/, bool /*flag*/) {}
    // The page's style sheets were changed: the host re-reads them (the two arguments are the
    // host's own, 0 and 0 after a style sheet was linked).
    virtual void refreshCss(int /*a*/, int /*b*/) {}
    // Shows or hides the editor's CSS information bar.
    virtual void showCssInfoBar(bool /*show*/) {}
    virtual void setScrollPos(int /*x*/, int /*y*/) {}

    // Editing services.
    // Parses markup and inserts it at the caret; answers the first inserted node or null.
    virtual Node* insertSubTree(const char16_t* /*text*/, int /*length*/, const CString& /*baseUrl*/,
                                bool /*a*/, bool /*b*/, bool /*c*/, bool /*d*/) {
        return nullptr;
    }
    virtual Element* preInsertForFLM(bool /*flag*/) { return nullptr; }
    // A new positioned element over the rectangle; null when it cannot be made.
    virtual Element* insertLayerExTopBottom(CRect* /*rect*/, bool /*a*/, bool /*top*/, bool /*b*/) {
        return nullptr;
    }
    virtual void onConvertToFLM() {}
    virtual bool getElementSize(Element* /*element*/, CSize* /*size*/) { return false; }
    // Whether the plug-in dialog of a positioned element may be offered for it.
    virtual bool isExtDialogEnabled(Element* /*element*/) { return false; }
    // The size at which the page shows the picture of img; false when the host cannot tell.
    virtual bool getImageSize(Element* /*img*/, CSize* /*size*/) { return false; }
    virtual bool setStyleLinkBGIMG(const CString& /*path*/) { return false; }
    virtual int pasteImage(const void* /*data*/, int /*a*/, int /*kind*/, bool /*notify*/) { return 0; }
    virtual bool canInsertTag(int /*elementId*/) { return true; }
    virtual bool isFreeLayoutMode() { return false; }

    // Attribute dialogs for a newly built element. A refusal (false, or anything but 1)
    // makes the caller delete the element; a host without dialogs accepts, so that nothing
    // inserted is lost.
    virtual bool openInsertedElementDialog(Element* /*element*/) { return true; }
    virtual int openElementDialog(Element* /*element*/, CWnd* /*parent*/) { return 1; }
    // A menu item of the library's dialogs is highlighted (WM_MENUSELECT), for the host's
    // status text.
    virtual void OnMenuSelect(UINT /*id*/, UINT /*flags*/, HMENU /*menu*/) {}
    // True makes the caller warn that a BACKGROUND set on a table, row or cell may not show.
    virtual bool checkBackgroundTarget(Element* /*element*/) { return false; }
    // A style link to an http: or https: URL was added to the page.
    virtual void notifyRemoteStyleLink() {}

    // Drops and media.
    // Opens a dropped file as a page of its own in the host.
    virtual void openDroppedFile(const CString& /*url*/) {}
    // The class names of the beans in a Java archive, comma-separated; false when none.
    virtual bool getBeansInJar(const CString& /*jarPath*/, CString& /*names*/) { return false; }
    // Folders the host keeps for saved images and for documents; empty when it keeps none.
    virtual CString getImageSaveFolder() { return CString(); }
    virtual CString getDocumentFolder() { return CString(); }
    // The URL of the FLV player movie; empty when there is none.
    virtual CString getFLVPlayerURL() { return CString(); }

    // Rectangle trackers of the page's views. alignTrackerPoint may move the mouse point
    // (client coordinates of the tracking window) to where the host snaps it;
    // alignTrackerRect may move a drag-feedback frame (coordinates of the drawing window)
    // before it is drawn or erased; showTrackerInfo shows the position (screen
    // coordinates) and size of a drag, the size (-1, -1) while the rectangle is moved.
    virtual void alignTrackerPoint(POINT* /*point*/) {}
    virtual void alignTrackerRect(RECT* /*rect*/) {}
    virtual void showTrackerInfo(int /*x*/, int /*y*/, const SIZE* /*size*/) {}
};
