// SiteMgr50: the site manager's own operations on the open site that the library calls: the
// list of the site's files and the notice that a page of the site was saved. The host
// installs its site manager (ZynSiteMgr::setSiteMgr); without one there is no list and no
// notice. This default lists the open site's files from its folder and takes notices
// without doing anything.
#pragma once

#include "platform/files/FolderWalk.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <vector>

class Document;

class SiteMgr50 {
public:
    virtual ~SiteMgr50() = default;
    // The local paths of the open site's files, into paths (emptied first), each folder's
    // files before its subfolders' in name order, hidden files too; `kind` is the manager's
    // (0 every file). Answers the number. A folder that could not be read (or an entry whose
    // status could not) is kept in lastWalkFailures() and told to the host as a warning,
    // once a folder: the list is then short of what it holds.
    virtual int EnumPath(CStringArray& paths, int kind);
    // What the last EnumPath of this manager could not read; empty when it read everything.
    const std::vector<ZynWalkFailure>& lastWalkFailures() const { return walkFailures_; }
    // The page at path was written from document; `kind` is the manager's (1 a page file
    // written by a site-wide run). Answers 1 when the manager took the notice.
    virtual int Save(const CString& path, Document* document, int kind);

protected:
    std::vector<ZynWalkFailure> walkFailures_;
};
