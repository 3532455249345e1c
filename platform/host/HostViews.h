// The host's view classes as the library sees them: it hands views back to the host (the
// sender of a refresh, the view whose source is flashed) and never looks inside.
#pragma once

#include "platform/windows/CView.h"

class CQelView : public CView {
public:
    ~CQelView() override = default;
};

// A view that shows a page's HTML.
class CQelHTMLView : public CQelView {
public:
    ~CQelHTMLView() override = default;
};
