// CZynJsFile: a script file as a list of the file names it holds. Its items are the string
// literals (in single or double quotes) whose whole value names a file: no white space or
// markup characters, and an extension of a known file kind after the last "/" ("img/a.gif",
// "../data/list.json?v=2"), read with their escapes resolved and written back with
// zynJsEscape; in a file without a byte-order mark, whose charset only its page names, in
// ASCII (zynJsEscapeAscii), so the value a browser reads is the one written whatever the
// page's charset. Template literals and comments are passed over.
#pragma once

#include "platform/common/TextDataFile.h"

class CZynJsFile : public CZynTextDataFile {
public:
    CZynJsFile();
    ~CZynJsFile() override;

    // Whether a literal's value names a file as this class counts it.
    static bool isFileNameValue(const std::u16string& value);

protected:
    bool parse(const std::u16string& text, const std::string& bytes) override;
    std::u16string encodeValue(const Item& item, const CString& value) const override;
};
