/*
 * Passes each conversion straight to the entity functions, the pointer form through a view of
 * exactly length units, so no terminator is needed.
 */
#include "platform/dom/PCDATAConverter.h"

#include "platform/dom/Entities.h"

std::u16string PCDATAConverter::convertTextToSource(const std::u16string& text) { return zynTextToSource(text); }
std::u16string PCDATAConverter::convertTextToSource(const char16_t* text, std::size_t length) {
    return zynTextToSource(std::u16string_view(text, length));
}

std::u16string PCDATAConverter::convertSourceToText(const std::u16string& source) { return zynDecodeText(source); }
