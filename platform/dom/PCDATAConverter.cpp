#include "platform/dom/PCDATAConverter.h"

#include "platform/dom/Entities.h"

std::u16string PCDATAConverter::convertTextToSource(const std::u16string& text) { return zynTextToSource(text); }

std::u16string PCDATAConverter::convertSourceToText(const std::u16string& source) { return zynDecodeText(source); }
