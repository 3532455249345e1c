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
    void SetThumbNail(CZynThumbNailBase* thumbnail);
    CZynThumbNailBase* GetThumbNail() const { return thumbnail_.get(); }
    Document* getDomDocument() const { return thumbnail_ ? thumbnail_->getDomDocument() : nullptr; }

    // How many pages were loaded into the pane.
    int loadCount() const { return loads_; }

protected:
    void OnPaint();

private:
    std::unique_ptr<CZynThumbNailBase> thumbnail_;
    int loads_ = 0;
};
