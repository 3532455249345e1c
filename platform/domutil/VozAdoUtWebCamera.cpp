/*
 * Tells web-camera pictures from other nodes by element type and ID prefix, and hands out their
 * ID.
 */
#include "platform/domutil/VozAdoUtWebCamera.h"

#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtStatic.h"

bool CVozAdoUtWebCamera::isWebCameraImg(const Node* node) {
    return DomUtStatic::hasIdPrefix(DomUtStatic::asElement(node, EID_IMG), kIdPrefix);
}

bool CVozAdoUtWebCamera::getWebCameraImgId(const Node* node, CString& id) {
    id.Empty();
    if (!isWebCameraImg(node)) return false;
    // The cast relies on the test above having accepted node as an IMG.
    id = CString(static_cast<const Element*>(node)->getAttribute(u"ID"));
    return true;
}
