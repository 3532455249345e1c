// CZynRollOverSvc: reads and writes the roll-over data of a page (the events of the
// sources, the names of the images and the preload script; RollOverScript.h has the form).
// Built over one document for one operation or run. Every change goes through the DOM and
// is recorded for undo; null elements and empty names change nothing and answer false.
#pragma once

#include "platform/scriptdata/CRovrTarget.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Document;
class Element;

class CZynRollOverSvc {
public:
    explicit CZynRollOverSvc(Document* document);
    virtual ~CZynRollOverSvc();
    CZynRollOverSvc(const CZynRollOverSvc&) = delete;
    CZynRollOverSvc& operator=(const CZynRollOverSvc&) = delete;

    // The images the source's events change, one record per name in the order the handlers
    // name them (ONMOUSEOVER first); an element that calls nothing itself stands for its
    // nearest A ancestor that does. The image of a record is the first element of the page
    // with that name (null when none has it). `targets` is emptied first; answers its size.
    int getRollOverTargetInfoArray(Element* source, CArray<CRovrTarget>& targets) const;

    // The image a source shows: the source itself when it is an IMG, else the first IMG
    // inside it; null when none.
    Element* GetImageElement(Element* source) const;

    // Makes `target` the image of roll-over `name`, triggered by its nearest A ancestor (or
    // by itself without one): the target gets NAME (and ID when it has none), the trigger's
    // handlers swap to `overImage` and back to `outImage` (calls of the same name already
    // there are replaced). With `withPreload` the preload script holds the two images;
    // `outIsNormal` says that outImage is the target's own SRC, which needs no preload.
    bool SetRollOverAttributes(Element* target, const CString& name, const CString& outImage,
                               const CString& overImage, bool withPreload, bool outIsNormal);
    // The same with a separate trigger: `link` (or, when null, the nearest A around
    // `image`, else `image` itself) gets the handlers that change `target`. With
    // `replaceOthers` the trigger's calls of other roll-overs go first.
    bool AddRollOverExAttributes(Element* link, Element* image, Element* target,
                                 const CString& name, const CString& outImage,
                                 const CString& overImage, bool withPreload, bool replaceOthers);

    // The array form of SetRollOverAttributes: every target with an image element and a name
    // gets its name and its new images (new1 as the image's SRC, new2 over, new3 out; an empty
    // new value keeps the image found). A target inside its source is written in place; a
    // target changed from elsewhere is written on each source that calls its name. The
    // preload entry is kept only for a name that had one. True when one target was written.
    bool setRollOverAttributes(CArray<CRovrTarget>& targets);
    // Renames a roll-over: the element's NAME (and an ID equal to the old name), the calls of
    // every source of the old name (enumObj lists them; the page's sources without it) and
    // its preload entries. A handler that already calls the new name loses the old calls
    // instead, so no call is doubled. True when the page changed.
    bool changeName(Element* element, const CString& oldName, const CString& newName,
                    const class CZynEnumObj* enumObj);

    // The image's SRC is about to become src: the roll-overs that show its own picture again
    // (as the picture after the pointer left, or over it) show src from now on. True when
    // the page changed.
    bool changeImageSrc(Element* image, const CString& src);

    // Removes the preload entries of `name` (only those naming these images when given);
    // the preload script goes when no entry is left. True when one went.
    bool removePreloadData(const CString& name, const CString& outImage, const CString& overImage);
    // Removes the element's roll-over calls of `name` (every roll-over call when empty).
    bool removeEvent(Element* element, const CString& name);

    // Takes an element out of its roll-overs. A source loses its roll-over calls (with
    // `removeEvents`); a target is no longer changed by any source of the page (with
    // `removeEvents`) and, with `clearName`, loses its NAME (and an ID equal to it). The
    // preload entries of every name no source calls any more go. True when the page changed.
    bool ResetRollOverAttribute(Element* element, bool removeEvents, bool clearName);

private:
    Element* preloadScript(bool create) const;
    bool addPreload(const CString& name, const CString& overImage, const CString& outImage);
    bool setSwap(Element* trigger, const CString& name, const CString& outImage,
                 const CString& overImage, bool replaceOthers);
    void nameTarget(Element* target, const CString& name);
    bool dropUncalledPreloads();
    bool hasPreload(const CString& name) const;
    bool renamePreload(const CString& oldName, const CString& newName);

    Document* doc_;
};
