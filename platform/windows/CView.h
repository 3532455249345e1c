// The class library's view: a window that shows a document. The library mostly passes views
// through (as the sender of a refresh); the host's views derive from it. Printing hands a
// view the device context and the CPrintInfo of the print job.
#pragma once

#include "platform/windows/Geometry.h"
#include "platform/windows/Wnd.h"

// What a print job tells the view that prints it.
struct CPrintInfo {
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    CRect m_rectDraw;
};

class CView : public CWnd {
public:
    ~CView() override = default;
};
