// CZynRecycledDB: the recycle database. When the editor replaces a picture by a file made
// from it (a converted logo, button or shape, a re-encoded art-object metafile, a photo
// product file, a resized copy), it files the pair "made file -> reference" here, so that
// the reference (the editable source, or a side file such as a password list) can be found
// again from the made file. Records are kept per made file and data type.
//
// The store is one small text file, "recycled.db", in the recycle folder
// (GetTmpRecycledDBFolder), read at every question and written whole or not at all at
// every change, so that every part of the process sees the same records.
#pragma once

#include "platform/windows/CString.h"

namespace ZYNRECYCLEDDB {
// What a record's reference is. Kinds without a name here are the callers' own numbers
// (0 to 31 are accepted).
enum DataType {
    DT_ANY = -1,     // GetReferenceFileName: a record of any kind
    DT_LOGO = 0,     // the source of a converted logo
    DT_BUTTON = 1,   // ... of a button
    DT_SHAPE = 2,    // ... of a shape
    DT_MIF = 3,      // an art-object metafile that is no material of those three kinds
    DT_KOVRA = 4,    // a photo-product file
    DT_PASSWORD = 6, // the password side file of a script address
    DT_LAST = 31,
};
}  // namespace ZYNRECYCLEDDB

class CZynRecycledDB {
public:
    virtual ~CZynRecycledDB() = default;

    // The recycle folder: "__ZYN_Recycled/" in the work folder (product folder 8), made
    // when missing; ends with "/". Empty when there is no work folder or it cannot be made.
    static CString GetTmpRecycledDBFolder();

    // Files the reference of a made file. file and reference are local paths or file URLs
    // (an address that is neither, such as a script's URL, is kept as written). overwrite:
    // an existing record of the same file and kind is replaced; without it the old one
    // stays and the answer is false. False also for an empty file or reference, a kind out
    // of range, or when the store cannot be written.
    static bool AddRecycled(int type, const CString& file, const CString& reference, bool overwrite);
    static bool AddLogo(const CString& file, const CString& reference, bool overwrite);
    static bool AddButton(const CString& file, const CString& reference, bool overwrite);
    static bool AddShape(const CString& file, const CString& reference, bool overwrite);
    static bool AddMif(const CString& file, const CString& reference, bool overwrite);
    static bool AddKovra(const CString& file, const CString& reference, bool overwrite);
    static bool AddPassword(const CString& file, const CString& reference, bool overwrite);

    // The reference filed for file. type: the kind asked for, or DT_ANY (-1) for the most
    // recent record of any kind; it gets the kind found. False (reference emptied, type
    // unchanged) when there is none.
    static bool GetReferenceFileName(const CString& file, CString& reference, int& type);

    // The reference that a copy of a made file gets, for AddRecycled of the copy. share:
    // the copy shares reference. Otherwise reference is copied into the recycle folder
    // under the copy's own name with the reference's extension (numbered when taken), so
    // that editing one source leaves the other picture alone; when that copy cannot be
    // made, the copy shares reference. Empty for an empty reference.
    static CString getNewRefName(const CString& file, const CString& reference, bool share);

    // Removes every record of file; true when one was there.
    static bool RemoveRecycled(const CString& file);

    // The store's path; empty when there is no recycle folder.
    static CString GetDBPath();
};
