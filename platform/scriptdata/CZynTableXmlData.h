// CZynTableXmlData: the product's catalogue of table styles, an XML file of ours:
//
//     <tablestyles>
//       <style name="Blue stripes" id="blue">
//         <class>tbl</class> ... ten <class> elements ...
//       </style>
//     </tablestyles>
//
// Each style has a name shown to the user, an id and its ten class names in the order the
// table classes are put on a table (table, header cells, bottom row, odd row, even row,
// first cell, last cell, odd place, even place, any other cell). A style without a name
// or without exactly ten classes is left out. Only the file itself is read (no DTD, no
// outside entity) and only up to kMaxFileSize bytes.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <cstddef>
#include <vector>

class CZynTableXmlData {
public:
    static constexpr std::size_t kMaxFileSize = std::size_t(1) << 20;
    static constexpr int kClassCount = 10;

    // Reads the catalogue at the local path.
    explicit CZynTableXmlData(const CString& path);
    virtual ~CZynTableXmlData() = default;

    // The file was read and is a catalogue (it may hold no style).
    bool IsOK() const { return ok_; }
    int GetTblNumber() const { return static_cast<int>(styles_.size()); }
    // The name and id of style index; empty when there is none.
    CString GetNthTblName(int index) const;
    CString GetTableID(int index) const;
    // The ten classes of style index into classes (emptied first); false when there is none.
    bool GetAllTblClass(int index, CStringArray& classes) const;
    // The index of the style whose id is `id` (a table made from a style carries the
    // style's id as its ID); -1 for an empty id or one the catalogue does not hold.
    int FindIndexByID(const CString& id) const;
    // Whether a table with that ID was made from one of the catalogue's styles.
    bool IsStyledTable(const CString& id) const { return FindIndexByID(id) >= 0; }

private:
    struct Style {
        CString name;
        CString id;
        std::vector<CString> classes;
    };
    const Style* style(int index) const;

    bool ok_ = false;
    std::vector<Style> styles_;
};
