// The object a dialog template's control gets: each standard window class name maps to
// its control class (ControlClasses.cpp holds the table), anything else to a plain CWnd.
#pragma once

#include "platform/windows/Wnd.h"

#include <memory>

std::unique_ptr<CWnd> zynCreateControlObject(const CString& className);
// Whether the class of a control is one of the table's (by its window class name).
bool zynIsKnownControlClass(const CString& className);
// The class styles of a standard window class (CS_DBLCLKS for the controls), 0 for others.
UINT zynControlClassStyle(const CString& className);
