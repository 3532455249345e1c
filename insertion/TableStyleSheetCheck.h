// Whether the table dialog's style sheet (the product's tablestyles.css, beside its catalogue
// of table styles) can draw the catalogue's styles: a sheet that is empty, cut short or not
// text leaves the dialog's preview unstyled, and the host is told which and why.
#pragma once

#include "platform/windows/CString.h"

class CZynTableXmlData;

// Reads the sheet at path. False when it cannot be read at all (missing, a folder, not
// readable). True otherwise, with `fault` empty when the sheet has rules for every class of
// every style of the catalogue, else saying what is wrong with it as a sentence goes on from
// the file's name ("is empty: it holds no rule").
bool zynCheckTableStyleSheet(const CString& path, const CZynTableXmlData& catalogue, CString& fault);
