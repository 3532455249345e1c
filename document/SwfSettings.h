// The Flash insertion settings and the test for a Flash OBJECT: the media insertion writes
// OBJECTs with them, and the per-document helper and the link rewriters recognise them.
#pragma once

#include "platform/windows/CString.h"

class Element;

struct ZynSwfSettings {
    // A Flash insertion setting: the user's registry value "swf_" + name under the editor's
    // settings key, else the built-in default ("clsid", "width", "height", "play", "loop",
    // "quality", "wmode", "embed_play", "embed_loop", "embed_quality", "embed_wmode",
    // "embed_pluginspage"; names ignore case). Empty for any other name.
    static CString get(const CString& name);
    // An OBJECT (64) whose CLASSID equals the "clsid" setting, case ignored.
    static bool isFlashObject(Element* element);
};
