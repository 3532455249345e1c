/*
 * Finds the slides, thumbnail tables and album tables of a photo gallery by ID prefix. One
 * predicate per part decides what matches, and both the downward collectors and the upward "Exist"
 * searches use it, so a change to a predicate alters both directions alike.
 */
#include "platform/domutil/VozAdoUtWebPhotoGallery.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtStatic.h"

namespace {
using S = DomUtStatic;

// Shared body of the three collectors; emptying out first means a reused array never keeps
// elements of an earlier search.
int collectInto(const Node* root, bool (*test)(const Element*), CTypedPtrArray<CPtrArray, Element*>& out) {
    out.RemoveAll();
    S::collect(root, [test](const Element* e) { return test(e); }, out);
    return out.GetSize();
}
}  // namespace

bool CVozAdoUtWebPhotoGallery::isWPGSlide(const Element* element) { return S::hasIdPrefix(element, kSlidePrefix); }

// The null test must come first because getElementID is called on the element before the ID prefix
// is looked at.
bool CVozAdoUtWebPhotoGallery::isWPGThumbTable(const Element* element) {
    return element && element->getElementID() == EID_TABLE && S::hasIdPrefix(element, kThumbPrefix);
}

bool CVozAdoUtWebPhotoGallery::isWPGAlbumTable(const Element* element) {
    return element && element->getElementID() == EID_TABLE && S::hasIdPrefix(element, kAlbumPrefix);
}

int CVozAdoUtWebPhotoGallery::getWPGSlide(CTypedPtrArray<CPtrArray, Element*>& out, Node* scope) const {
    return collectInto(scope ? scope : doc_, &isWPGSlide, out);
}

int CVozAdoUtWebPhotoGallery::getWPGThumbTable(CTypedPtrArray<CPtrArray, Element*>& out, Node* scope) const {
    return collectInto(scope ? scope : doc_, &isWPGThumbTable, out);
}

int CVozAdoUtWebPhotoGallery::getWPGAlbumTable(CTypedPtrArray<CPtrArray, Element*>& out, Node* scope) const {
    return collectInto(scope ? scope : doc_, &isWPGAlbumTable, out);
}

// Despite its name it answers the element found, not a bool.
Element* CVozAdoUtWebPhotoGallery::isWPGSlideExist(const Node* node) {
    return S::findAncestor(node, [](const Element* e) { return isWPGSlide(e); });
}

Element* CVozAdoUtWebPhotoGallery::isWPGThumbTableExist(const Node* node) {
    return S::findAncestor(node, [](const Element* e) { return isWPGThumbTable(e); });
}

Element* CVozAdoUtWebPhotoGallery::isWPGAlbumTableExist(const Node* node) {
    return S::findAncestor(node, [](const Element* e) { return isWPGAlbumTable(e); });
}
