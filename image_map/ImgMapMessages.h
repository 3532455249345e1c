// The registered window messages between the image-map canvas and its dialog. Both sides
// register the six names, so they hold the same ids; an id not yet registered is 0 and
// matches no message. The canvas sends them synchronously to the dialog, which has acted
// on them when the send returns.
//
//   LIST (0, kind)            a new shape of kind was appended to the store
//   LIST (4, 1)               a whole polygon is about to be moved
//   LIST_SEL (kind, index)    the user picked a shape, or a shape changed; index -1 only
//                             switches to the select tool; (0, 0): clicked on no shape
//   LIST_POS_CHANGE (kind, index)  a change of a shape starts, before the store changes
//   LIST_POS_CHANGE (10, index)    the change ended; the store holds the new text at index
//   LIST_DEL (0, 0)           Delete pressed with a shape selected
//   LIST_ATTR (0, 0)          double-click inside the selected rectangle or circle
//   LIST_COPY                 registered, never sent
// Every form that carries an index ignores -1.
#pragma once

#include "platform/windows/ZynTypes.h"

inline constexpr const char16_t* IMGMAP_MSG_LIST = u"ZYN4_IMGMAP_LIST";
inline constexpr const char16_t* IMGMAP_MSG_LIST_SEL = u"ZYN4_IMGMAP_LIST_SEL";
inline constexpr const char16_t* IMGMAP_MSG_LIST_POS_CHANGE = u"ZYN4_IMGMAP_LIST_POS_CHANGE";
inline constexpr const char16_t* IMGMAP_MSG_LIST_DEL = u"ZYN4_IMGMAP_LIST_DEL";
inline constexpr const char16_t* IMGMAP_MSG_LIST_ATTR = u"ZYN4_IMGMAP_LIST_ATTR";
inline constexpr const char16_t* IMGMAP_MSG_LIST_COPY = u"ZYN4_IMGMAP_LIST_COPY";

// wParam of LIST announcing a whole-polygon move, and of LIST_POS_CHANGE ending a change.
constexpr WPARAM IMGMAP_EVENT_POLY_MOVE = 4;
constexpr WPARAM IMGMAP_EVENT_CHANGE_END = 10;

// The six ids as one window holds them.
struct CZynImgMapMessages {
    UINT list = 0;
    UINT listSel = 0;
    UINT listPosChange = 0;
    UINT listDel = 0;
    UINT listAttr = 0;
    UINT listCopy = 0;

    // Registers the six names through the window layer and keeps their ids.
    void registerAll();
    bool registered() const { return list != 0; }
    // Whether message is the message of id; an unregistered id (0) matches nothing.
    static bool is(UINT message, UINT id) { return id != 0 && message == id; }
};
