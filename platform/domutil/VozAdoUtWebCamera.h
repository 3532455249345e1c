// CVozAdoUtWebCamera: the web-camera pictures the editor's camera part puts into pages: an
// IMG whose ID, upper-cased and without leading "_", begins with "ZYN_WEBCAM" (the part's
// script reloads the picture by that id).
#pragma once

#include "platform/windows/CString.h"

class Document;
class Node;

class CVozAdoUtWebCamera {
public:
    static constexpr const char16_t* kIdPrefix = u"ZYN_WEBCAM";

    explicit CVozAdoUtWebCamera(Document* document) : doc_(document) {}
    virtual ~CVozAdoUtWebCamera() = default;
    Document* getDocument() const { return doc_; }

    // The node is a web-camera IMG.
    static bool isWebCameraImg(const Node* node);
    // id receives the ID of a web-camera IMG as written (emptied first); false when the
    // node is none.
    static bool getWebCameraImgId(const Node* node, CString& id);

private:
    Document* doc_;
};
