// Unique file names in a folder. A name is always reduced to its last part first (so no
// answer ever lies outside the folder given); numbers are put between the name's stem and
// its extension: "a.gif", "a1.gif", "a2.gif", ...
#pragma once

#include "platform/windows/CString.h"

class ZynTempFile {
public:
    // A path in folder for name that is free, or that already holds a file with the same
    // bytes as sameAs (when sameAs is not empty), so that it may be used unchanged. Empty
    // when the folder or name is empty or no free name was found. flags: none defined.
    static CString makeUniquePath(const CString& name, const CString& folder, int flags,
                                  const CString& sameAs);
    // The same; createFolder makes the folder first when it is missing.
    static CString makeUniquePath3(const CString& name, const CString& folder, bool createFolder,
                                   int flags, const CString& sameAs);
    // A path in folder whose name is free both there and in otherFolder (when that is not
    // empty), so that the file can later be copied there under the same name.
    static CString makeUniquePath4(const CString& name, const CString& folder,
                                   const CString& otherFolder, int flags);
    // A free name chosen as makeUniquePath4 does and taken at once: an empty file is created
    // there (exclusively, so that two callers never get one name; a clash tries the next
    // number). The file is the caller's to fill (replace it whole) or remove. createFolder
    // makes the folder first when it is missing. Empty when no name could be taken.
    static CString reserveUniquePath(const CString& name, const CString& folder,
                                     const CString& otherFolder, bool createFolder);
    // A file in folder with the same bytes as file: first the one called name (file's own
    // name when name is empty), then any other. Empty when there is none.
    static CString findSameFile(const CString& file, const CString& name, const CString& folder);
    // Creates a new empty file with a unique name in folder (prefix + random part + ext) and
    // answers its path; empty on failure. The file is the caller's to fill and remove.
    static CString createUniqueFile(const CString& folder, const CString& prefix,
                                    const CString& ext);
    // A folder inside parent that only this user can reach: parent/name-<user id>/, made with
    // mode 0700 when missing. Empty (and nothing made) when parent is empty or missing, or
    // the name is taken by anything other than a real folder of this user that no one else
    // may read or write (a link planted there is never followed).
    static CString privateFolder(const CString& parent, const CString& name);
    // A new folder under the system's temporary folder ($TMPDIR when it names a folder, else
    // /tmp) that only this user can reach: prefix and six random letters, made with mode 0700
    // by mkdtemp (never an existing one). Its path ends with "/"; empty on failure. The
    // folder is the caller's to remove.
    static CString createPrivateTempFolder(const CString& prefix);
    static bool isNumber(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

    // The last part of a name, with "." and ".." refused (empty answer). Both "/" and "\"
    // count as separators, and a drive prefix such as "C:" is dropped.
    static CString plainName(const CString& name);
};
