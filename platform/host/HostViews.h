// The host's view classes as the library sees them: it hands views back to the host (the
// sender of a refresh, the view whose source is flashed), and the top-level window base
// (CQelTopWndBase) routes commands, activation and printing to the active one.
#pragma once

#include "platform/windows/CView.h"
#include "platform/windows/Geometry.h"

class CDC;
class CQelDoc;
class Node;

class CQelView : public CView {
public:
    ~CQelView() override = default;
    // The document the view shows; null while it shows none.
    virtual CQelDoc* GetDocument() const { return nullptr; }
    // The view becomes (true) or stops being (false) the active view of its window. A view
    // may make another view active while it is told to stop.
    virtual void activateView(bool) {}
    // Printing, as the print job asks it of the active view.
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
    virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
    virtual void OnPrint(CDC*, CPrintInfo*) {}
    // Prepares the device context for a page; false when the view cannot print it.
    virtual bool OnPrepareDC(CDC*, CPrintInfo*) { return true; }
    // How the view shows the page, in the host's numbering (2, 3 and 7 are modes in which
    // the library's dialogs behave differently).
    virtual int getViewMode() const { return 0; }
    // Where the view's caret is, in screen coordinates.
    virtual CPoint getCaretPoint() const { return CPoint(); }
    // Brings the node into sight and marks it, as the view shows a parse error.
    virtual void showErrorPosition(Node& node) { (void)node; }
};

// A view that shows a page's HTML.
class CQelHTMLView : public CQelView {
public:
    ~CQelHTMLView() override = default;
};
