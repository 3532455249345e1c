// Registration of the image-map editor's messages.
#include "image_map/ImgMapMessages.h"

#include "platform/windows/Wnd.h"

// Looks up each id by its name, so a repeated call stores the same values again; registered()
// judges by the first one, list, alone.
void CZynImgMapMessages::registerAll() {
    list = RegisterWindowMessage(IMGMAP_MSG_LIST);
    listSel = RegisterWindowMessage(IMGMAP_MSG_LIST_SEL);
    listPosChange = RegisterWindowMessage(IMGMAP_MSG_LIST_POS_CHANGE);
    listDel = RegisterWindowMessage(IMGMAP_MSG_LIST_DEL);
    listAttr = RegisterWindowMessage(IMGMAP_MSG_LIST_ATTR);
    listCopy = RegisterWindowMessage(IMGMAP_MSG_LIST_COPY);
}
