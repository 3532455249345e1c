// SiteMgr50: the site manager's own operations on the open site that the library calls: the
// list of the site's files and the notice that a page of the site was saved. The host
// installs its site manager (ZynSiteMgr::setSiteMgr); without one there is no list and no
// notice. This default lists the open site's files from its folder and takes notices
// without doing anything.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Document;

class SiteMgr50 {
public:
    virtual ~SiteMgr50() = default;
    // The local paths of the open site's files, into paths (emptied first), each folder's
    // files before its subfolders' in name order; `kind` is the manager's (0 every file).
    // Answers the number.
    virtual int EnumPath(CStringArray& paths, int kind);
    // The page at path was written from document; `kind` is the manager's (1 a page file
    // written by a site-wide run). Answers 1 when the manager took the notice.
    virtual int Save(const CString& path, Document* document, int kind);
};
