// CZynTextDataFile: a text file whose values a link rewriter reads and rewrites in place, the
// base of the script file (CZynJsFile) and the JSON file (CZynJsonFile). The file is read
// whole in its own charset; its items are values found at places in the text; setValue
// changes an item in memory and saveFile writes the text with only the changed items
// replaced, in the same charset, byte-order mark and line ends, so an unchanged file is
// written back byte for byte.
//
// Linked files are outside input: a file over kMaxFileSize, one that is no regular file, or
// one whose bytes do not decode and encode back exactly is not loaded, yields no items and
// is never saved.
#pragma once

#include "platform/windows/CString.h"

#include <cstddef>
#include <string>
#include <vector>

class CZynTextDataFile {
public:
    static constexpr std::size_t kMaxFileSize = std::size_t(16) << 20;

    CZynTextDataFile() = default;
    virtual ~CZynTextDataFile();
    CZynTextDataFile(const CZynTextDataFile&) = delete;
    CZynTextDataFile& operator=(const CZynTextDataFile&) = delete;

    // Reads and parses the file at path (a local path). False, and no items, when it could
    // not be read, is too large, does not decode exactly or does not parse.
    bool loadFile(const CString& path);
    bool isLoaded() const { return loaded_; }

    int getNumValues() const { return static_cast<int>(items_.size()); }
    // The item's value; empty for an index out of range.
    CString getValue(int index) const;
    // Stores a new value for the item; false for an index out of range or a file that did
    // not load.
    bool setValue(int index, const CString& value);
    // Some item holds another value than it was read with.
    bool isModified() const;

    // The text as saveFile would write it.
    std::u16string getText() const;
    // Writes the file whole or not at all (in a write run: through the run). False when the
    // file did not load, the text cannot be written in its charset, or the write fails.
    bool saveFile(const CString& path) const;

protected:
    // One value at its place in the text: [start, start + length) is what a new value
    // replaces (the literal between its quotes, or the whole JSON string token).
    struct Item {
        std::size_t start = 0;
        std::size_t length = 0;
        CString value;     // as read
        CString current;   // as stored by setValue
        char16_t quote = 0;
    };

    // The charset the bytes are read in (a CodeConv code); the base detects it.
    virtual int charsetOf(const std::string& bytes) const;
    // Finds the items of the decoded text; false when the text is not of the file's kind.
    // bytes are the file's own bytes.
    virtual bool parse(const std::u16string& text, const std::string& bytes) = 0;
    // The replacement for [start, start + length) when the item holds value.
    virtual std::u16string encodeValue(const Item& item, const CString& value) const = 0;

    const std::u16string& text() const { return text_; }
    // The bytes start with a byte-order mark, which names their charset to every reader.
    bool hasBom() const { return bom_; }
    std::vector<Item> items_;

private:
    void reset();

    std::u16string text_;
    int charset_ = 0;
    bool bom_ = false;
    bool loaded_ = false;
};
