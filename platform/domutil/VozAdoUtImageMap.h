// CVozAdoUtImageMap: the client-side image maps (MAP elements) of a page: finding a map by
// name, making one for a picture, choosing a free name for a new map and listing a map's
// AREA elements. Built over one document for one operation (the image-map editor keeps one
// for its run).
//
// A map's name is its NAME attribute, or its ID when it has no NAME; names are compared
// ignoring case (browsers of the era did), and a leading "#" of a name asked for (the form
// of USEMAP) is ignored.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Document;
class Element;
class Node;

class CVozAdoUtImageMap {
public:
    explicit CVozAdoUtImageMap(Document* document) : doc_(document) {}
    virtual ~CVozAdoUtImageMap() = default;

    // The MAP named `name` in the document of `start` (null: this document). With `create`,
    // a missing MAP is made with that NAME: right after `start` when start is an element
    // whose parent may hold a MAP (the picture the map is for), else at the end of the BODY.
    // Null for an empty name or when no MAP results.
    Element* getMapElement(const CString& name, bool create, Node* start) const;
    // The page already has a MAP of that name.
    bool FindMapname(const CString& name) const;
    // The name to use for a new map proposed as `proposal`: the proposal itself when no MAP
    // of the page has it, else the proposal followed by "_" and the smallest number that is
    // free. An empty proposal stands for "map".
    CString CheckMapname(const CString& proposal) const;
    // The AREA elements inside the MAP, in document order, into `out` (emptied first);
    // answers their number (0 for a null or non-MAP element).
    int getAllAreaElement(Element* map, CTypedPtrArray<CPtrArray, Element*>& out) const;

private:
    Element* findMap(const Node* root, const CString& name) const;

    Document* doc_;
};
