// The class library's view: a window that shows a document. The library only passes views
// through (as the sender of a refresh); the host's views derive from it.
#pragma once

#include "platform/windows/CObject.h"

class CView : public CObject {
public:
    ~CView() override = default;
};
