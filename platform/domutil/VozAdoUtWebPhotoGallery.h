// CVozAdoUtWebPhotoGallery: the parts of a web photo gallery that the editor's gallery
// feature writes into pages, recognised by their ID (upper-cased, leading "_" removed):
// the slide ("ZYN_WPG_SLIDE...", any element), the thumbnail TABLE ("ZYN_WPG_THUMB...")
// and the album TABLE ("ZYN_WPG_ALBUM...").
//
// The collectors fill the caller's array (emptied first) from the subtree of `scope`
// (null: the whole document) in document order and answer its size. The "Exist" searches
// answer the nearest such element at or above the node, or null.
#pragma once

#include "platform/windows/Arrays.h"

class Document;
class Element;
class Node;

class CVozAdoUtWebPhotoGallery {
public:
    static constexpr const char16_t* kSlidePrefix = u"ZYN_WPG_SLIDE";
    static constexpr const char16_t* kThumbPrefix = u"ZYN_WPG_THUMB";
    static constexpr const char16_t* kAlbumPrefix = u"ZYN_WPG_ALBUM";

    explicit CVozAdoUtWebPhotoGallery(Document* document) : doc_(document) {}
    virtual ~CVozAdoUtWebPhotoGallery() = default;

    int getWPGSlide(CTypedPtrArray<CPtrArray, Element*>& out, Node* scope) const;
    int getWPGThumbTable(CTypedPtrArray<CPtrArray, Element*>& out, Node* scope) const;
    int getWPGAlbumTable(CTypedPtrArray<CPtrArray, Element*>& out, Node* scope) const;

    static bool isWPGSlide(const Element* element);
    static bool isWPGThumbTable(const Element* element);
    static bool isWPGAlbumTable(const Element* element);

    static Element* isWPGSlideExist(const Node* node);
    static Element* isWPGThumbTableExist(const Node* node);
    static Element* isWPGAlbumTableExist(const Node* node);

private:
    Document* doc_;
};
