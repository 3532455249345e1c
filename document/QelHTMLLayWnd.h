// CQelHTMLLayWnd: the host's layout window, the view in which a page is edited as laid out.
// The window is the host's (it makes it, lays the page out in it and keeps its document,
// its layout engine and the width of its last layout current); the library gives it the
// members that answer the host's menus from the page's CQelHTMLDocUtil.
#pragma once

#include "platform/windows/Geometry.h"
#include "platform/windows/Wnd.h"

class CQelHTMLDoc;
class CQelHTMLDocUtil;
class LayLayouter;

class CQelHTMLLayWnd : public CWnd {
public:
    CQelHTMLLayWnd() = default;
    ~CQelHTMLLayWnd() override = default;

    // The three readings, kept by the host: the document shown (null before one is
    // attached), its layout engine (null while it has none), and the window width in pixels
    // the page was last laid out at.
    void setDocument(CQelHTMLDoc* document) { document_ = document; }
    CQelHTMLDoc* getDocument() const { return document_; }
    void setLayouter(LayLayouter* layouter) { layouter_ = layouter; }
    LayLayouter* getLayouter() const { return layouter_; }
    void setLastLayoutWidth(int width) { lastLayoutWidth_ = width; }
    int getLastLayoutWidth() const { return lastLayoutWidth_; }

    // The CQelHTMLDocUtil of the window's document; null without a document.
    CQelHTMLDocUtil* GetQelHTMLDocUtil() const;
    // The page can be laid out; false without a helper.
    bool _canLayout() const;

protected:
    bool _canLayoutForSingleSelection() const;
    // A link may be made at the caret: a single selection in a page that can be laid out,
    // whose document type allows A, and no roll-over link around the caret.
    bool _canInsertLink() const;

private:
    friend class CQelHTMLLayWndTestPeer;  // tests ask the protected and private members

    // The page area of the last layout: its width less the vertical scroll bar and the two
    // window frames, and the laid-out page's height (0 without a layout engine).
    CSize getLastLayoutedSize() const;

    CQelHTMLDoc* document_ = nullptr;  // the host's
    LayLayouter* layouter_ = nullptr;  // the host's
    int lastLayoutWidth_ = 0;
};
