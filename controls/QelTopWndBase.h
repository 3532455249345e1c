// CQelTopWndBase: the base of the host's top-level editor windows. It keeps the view that is
// active inside the window and hands it commands and printing, builds the window's title from
// that view's document (the file's name, " *" while modified), tells the toolkit's window
// tracker of title changes and of the window's end, writes a copy of a modified document for
// previewing, and saves through the document.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/MessageMap.h"
#include "platform/windows/Wnd.h"

class CDC;
class CQelDoc;
class CQelView;
struct CPrintInfo;

class CQelTopWndBase : public CWnd {
    DECLARE_DYNAMIC(CQelTopWndBase)
public:
    CQelTopWndBase();
    ~CQelTopWndBase() override;

    // The window's own operations, in this order; onCreate, getCurrentView, closeView and
    // refreshWindow are the deriving window's.
protected:
    // The window was made for the document; the base answers true for a deriving window
    // to call.
    virtual bool onCreate(CQelDoc* document) = 0;

public:
    // The view the window currently shows.
    virtual CQelView* getCurrentView() = 0;
    // Closes one of the window's views.
    virtual bool closeView(CQelView* view) = 0;
    // Whether the view may close now: always, for the base.
    virtual bool canCloseView(CQelView* view, bool, bool);
    // Saves the current view's document: its own save result, 0 without one.
    virtual int FileSave();
    // Sets the active view's document title from getTitleText and tells the tracker.
    virtual void doUpdateTitle(int hint);
    // The current document's file name, with " *" while modified; empty without one.
    virtual CString getTitleText(int hint);
    // The file a preview shows: the document's own path, or for a modified document a copy
    // in the temporary folder (listed in files), empty when none could be written.
    virtual CString createPreviewFiles(CStringArray& files, bool);
    // Brings the window's frame (menus, bars) up to date with its views.
    virtual void refreshWindow() = 0;
    // Printing goes to the active view; nothing without one.
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual bool OnPrepareDC(CDC* dc, CPrintInfo* info);

    // Commands go to the active view first.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    CQelView* getQelInsideActiveView() const { return activeView_; }
    // Makes view the active one: the previous one is told it is no longer active first,
    // and view (with notify) that it is.
    void setActiveView(CQelView* view, bool notify);
    void viewActivated(CQelView& view) { setActiveView(&view, true); }
    // Forgets the view when it is the active one; no view is told.
    void viewDestroyed(CQelView& view);
    // The toolkit's top-window question (CQelAdapter::topWndMessage): the window itself.
    LRESULT OnTopWndQuery(WPARAM, LPARAM);

protected:
    // Tells the window tracker that the title changed.
    void titleUpdated();

    DECLARE_MESSAGE_MAP()

private:
    CQelView* activeView_ = nullptr;
};
