// PCDATAConverter: plain text to markup and back, for text that goes into a page as source.
#pragma once

#include <cstddef>
#include <string>

class PCDATAConverter {
public:
    // Markup that shows the same characters: & < > " become references, characters held
    // as references (ESC convention, see CharacterData.h) are written as references.
    static std::u16string convertTextToSource(const std::u16string& text);
    static std::u16string convertTextToSource(const char16_t* text, std::size_t length);
    // The text of markup: references resolved into the form Text nodes hold.
    static std::u16string convertSourceToText(const std::u16string& source);
};
