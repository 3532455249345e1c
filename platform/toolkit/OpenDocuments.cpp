/*
 * Searches the host's list in order, stripping the file prefix from both paths before comparing;
 * entries with a null document are passed over.
 */
#include "platform/toolkit/OpenDocuments.h"

#include "platform/common/PathFunctions.h"

CQelHTMLDoc* CZynOpenDocuments::findOpenDocument(const CString& path, bool /*activate*/) {
    if (path.IsEmpty()) return nullptr;
    const CString wanted = strip_file_colon(path.GetString());
    for (const auto& [open, doc] : documents)
        if (doc && strip_file_colon(open.GetString()) == wanted) return doc;
    return nullptr;
}
