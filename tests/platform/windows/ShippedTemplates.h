// The resource file the library ships, loaded for a test that goes over every dialog
// template: its templates read as XML too, and a plain host frame to open each one in.
#pragma once

#include "platform/windows/Resources.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace zyntest {

// The id of the host frame loadShippedTemplates adds.
inline constexpr UINT kTemplateHostId = 1899;

// Loads resources/zynedit.xml into ZynResources and into xml, and adds the host frame.
inline void loadShippedTemplates(pugi::xml_document& xml) {
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error)) << error.toUtf8();
    ASSERT_TRUE(xml.load_file(ZYN_SOURCE_DIR "/resources/zynedit.xml"));
    ZynDialogTemplate frame;
    frame.id = kTemplateHostId;
    frame.caption = u"host";
    frame.style = WS_POPUP | WS_CAPTION;
    frame.rect = CRect(0, 0, 400, 320);
    ZynResources::addDialog(frame);
}

}  // namespace zyntest
