// CZynEditMif: an art-object list loaded from a list file, a metafile or a picture, whose
// objects are resized together and written back as a list file. Image fitting uses it to
// make displayed-size copies of metafile images.
#pragma once

#include "platform/image/ArtObject.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

class CZynEditMif {
public:
    CZynEditMif();
    // Loads path with an empty open text (the list stays empty when it cannot be read).
    explicit CZynEditMif(const CString& path);
    virtual ~CZynEditMif();
    CZynEditMif(const CZynEditMif&) = delete;
    CZynEditMif& operator=(const CZynEditMif&) = delete;

    // Reads path into list: a list file's objects, or one object of a metafile or picture
    // at the head. False when nothing could be read (list then as before). On success the
    // path and open text are remembered for writeMif.
    bool load(CArtObList& list, const CString& path, const CString& openText);
    bool load(const CString& path, const CString& openText = CString()) { return load(list, path, openText); }
    // Removes every object of list and forgets the source path and open text.
    void clear(CArtObList& list);
    // The largest width and the largest height among the objects (0, 0 when none).
    CSize getBoundingSize() const;
    // Scales the group so that its largest object becomes width x height, the others in
    // proportion, positions with them. True when any object changed.
    bool resize(int width, int height, int mode);
    // Makes a copy of image the one object of the list (the source path is forgotten).
    bool addPicoImage(const picoImage* image);
    // Writes the list to path, then reads the source again so the list is as before.
    bool writeMif(const CString& path);

    // Writes a copy of list to path (list unchanged).
    static bool WriteMif(const CArtObList& list, const CString& path);
    // Writes list to path as a list file with its combined picture: the group is moved to
    // start at 0, 0 first. The file is written whole or not at all: a failed write keeps
    // what was at path.
    static bool writeObList(CArtObList& list, const CString& path);

    const CArtObList& getList() const { return list; }
    CArtObList& getList() { return list; }
    const CString& getSourcePath() const { return sourcePath; }
    const CString& getOpenText() const { return openText; }

protected:
    CArtObList list{10};
    CString sourcePath;
    CString openText;
};
