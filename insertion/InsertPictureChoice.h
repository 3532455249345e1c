// What the list and rule dialogs share for their picture: the browse chooser that starts
// in the pictures' last folder and remembers the new one, the material picker, and the
// check of a chosen picture file.
#pragma once

#include "platform/windows/CString.h"

class CWnd;

namespace ZynPictureChoice {
// The picture file the user chose in the open chooser with a preview; empty when none.
CString browse();
// The material of the kind the user picked (7 list bullets, 8 rule pictures); empty
// when none, or when the product has no material picker.
CString material(int kind, CWnd* parent);
// The message id that refuses path (emptyMessage for no path, missingMessage for a path that
// is no existing file, unknownMessage for a file that is no picture the image library
// knows); 0 when the picture is good.
UINT check(const CString& path, UINT emptyMessage, UINT missingMessage, UINT unknownMessage);
}  // namespace ZynPictureChoice
