// The resource file the library ships, loaded for a test that goes over every dialog
// template: its templates read as XML too, and a plain host frame to open each one in. And a
// string of the loaded resources that fails the test, naming the id, when it is missing.
#pragma once

#include "platform/windows/Resources.h"
#include "platform/windows/WindowMessages.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace zyntest {

// The id of the host frame loadShippedTemplates adds.
inline constexpr UINT kTemplateHostId = 1899;

// The shipped resource file.
inline const char* shippedResourceFile() { return ZYN_SOURCE_DIR "/resources/zynedit.xml"; }

// Loads resources/zynedit.xml into ZynResources and into xml, and adds the host frame.
inline void loadShippedTemplates(pugi::xml_document& xml) {
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(shippedResourceFile()), &error)) << error.toUtf8();
    ASSERT_TRUE(xml.load_file(shippedResourceFile()));
    ZynDialogTemplate frame;
    frame.id = kTemplateHostId;
    frame.caption = u"host";
    frame.style = WS_POPUP | WS_CAPTION;
    frame.rect = CRect(0, 0, 400, 320);
    ZynResources::addDialog(frame);
}

// The string id of the loaded resources; a missing one fails the test with its id and reads
// as empty, so the test goes on to its other checks.
inline CString resourceString(UINT id) {
    if (const CString* s = ZynResources::findString(id)) return *s;
    ADD_FAILURE() << "the resources hold no string " << id;
    return CString();
}

}  // namespace zyntest
