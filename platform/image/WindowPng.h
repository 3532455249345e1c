// A window with its controls, drawn as a person sees it (zynRenderWindowPicture), written as a
// PNG file so that a person can look at what a test drove.
#pragma once

#include "platform/windows/CString.h"

class CWnd;

namespace ZynImage {
// Whole or not at all: false, with no file left, when the window is gone, the folder is
// missing or the write fails.
bool writeWindowPng(CWnd* window, const CString& path);
}  // namespace ZynImage
