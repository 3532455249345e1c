// CZynRonv: a TV programme file as programme guides serve it: a text file (charset
// detected) opening with "name: value" header lines up to the first blank line. The title
// is the "program-title" line.
#pragma once

#include "platform/windows/CString.h"

#include <utility>
#include <vector>

class CZynRonv {
public:
    CZynRonv() = default;
    virtual ~CZynRonv() = default;

    // Reads the header lines of the file at path (a local path; at most 1 MB is read).
    // False when the file cannot be read or holds no header line.
    bool loadFile(const CString& path);
    // The value of the header line of that name (case ignored); empty when absent.
    CString getValue(const CString& name) const;
    CString getTitleText() const { return getValue(u"program-title"); }

private:
    std::vector<std::pair<CString, CString>> lines_;
};
