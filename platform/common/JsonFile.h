// CZynJsonFile: a JSON data file as a list of its string values. The file must be UTF-8
// JSON (a byte-order mark is kept); nlohmann's parser decides whether it is valid. Every
// string value (not a key) has a path: the keys of the objects that hold it, joined with
// "/", array levels left out ({"items":[{"url":"a.html"}]}: "items/url"). Without a
// registered path every string value is an item; once paths are registered (addJsonItem),
// only the values at them are.
#pragma once

#include "platform/common/TextDataFile.h"

#include <vector>

class CZynJsonFile : public CZynTextDataFile {
public:
    CZynJsonFile();
    ~CZynJsonFile() override;

    // Registers an item path ("items/url"). below true also takes the values further down
    // ("items/url/..."). The items are chosen again; values stored so far are kept for
    // the items that stay.
    void addJsonItem(const CString& path, bool below);
    // The path of an item; empty for an index out of range.
    CString getItemPath(int index) const;

protected:
    int charsetOf(const std::string& bytes) const override;
    bool parse(const std::u16string& text, const std::string& bytes) override;
    std::u16string encodeValue(const Item& item, const CString& value) const override;

private:
    struct Found {
        Item item;
        std::u16string path;
    };
    struct Selector {
        std::u16string path;
        bool below = false;
    };
    bool selected(const std::u16string& path) const;
    void choose();

    std::vector<Found> found_;
    std::vector<Selector> selectors_;
    std::vector<std::u16string> itemPaths_;
};
