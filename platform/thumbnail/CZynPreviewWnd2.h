// CZynPreviewWnd2: the preview pane of the editor's dialogs, a child window showing one
// page (a file or HTML text) through its thumbnail. The dialog changes the page the
// preview holds (style links, BODY attributes) and asks it to show it again.
#pragma once

#include "platform/thumbnail/CZynThumbNailBase.h"
#include "platform/windows/Wnd.h"

#include <memory>

class CZynPreviewWnd2 : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    CZynPreviewWnd2() = default;
    ~CZynPreviewWnd2() override;

    // A visible child window of parent over rect (parent's client coordinates).
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    // Loads the page: the file at source when isFile, else source as HTML text. Replaces
    // the page shown; false when it made no document (the pane then shows nothing).
    bool SetFile(const CString& source, bool isFile);
    // Shows thumbnail's page (owned from now on; null shows nothing).
    void SetThumbNail(CZynThumbNailBase* thumbnail) { SetThumbNail(thumbnail, true, true); }
    // Shows thumbnail's page; owned from now on with `owns`, else the caller keeps it alive
    // until ResetThumbNail or another SetThumbNail. With `show` the pane is drawn again.
    void SetThumbNail(CZynThumbNailBase* thumbnail, bool owns, bool show);
    // Shows nothing any more (an owned page is deleted).
    void ResetThumbNail();
    // Draws the pane again.
    void redraw();
    CZynThumbNailBase* GetThumbNail() const { return shown_; }
    Document* getDomDocument() const { return shown_ ? shown_->getDomDocument() : nullptr; }

    // How many pages were loaded into the pane.
    int loadCount() const { return loads_; }

protected:
    void OnPaint();

private:
    std::unique_ptr<CZynThumbNailBase> owned_;
    CZynThumbNailBase* shown_ = nullptr;  // owned_ or a page the caller keeps
    int loads_ = 0;
};
