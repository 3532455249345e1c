// CZynColorGalleryDB: the colour-scheme gallery as the editor's gallery dialog reads it: the
// themes of the product's gallery file and then those of the user's own file (both in the
// colour-gallery vocabulary of CZynColorGalleryXmlData), each a list of colour sets. A set is
// addressed by its theme and its index in the theme, or by one global index that counts the
// sets of all themes in order.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

#include <vector>

class CZynColorGalleryDB {
public:
    // The product folder of both gallery files and their names.
    static constexpr int kGalleryFolder = 14;
    static constexpr const char16_t* kGalleryFileName = u"ColorGallery.xml";
    static constexpr const char16_t* kUserFileName = u"User.xml";

    // A colour as the file writes it and as it is drawn (palette-relative; kNoColor when
    // the text names no colour).
    struct Color {
        CString text;
        COLORREF color = static_cast<COLORREF>(-1);
    };
    struct ColorGalleryData {
        // The background picture: an absolute path, a web address or empty.
        CString background;
        Color bgcolor, text, link, vlink, alink;
        // The theme the set belongs to.
        CString themeName;
    };

    // The product's gallery and the user's sets, read now.
    CZynColorGalleryDB();
    // The gallery of these files, read now in this order (tests, hosts with their own).
    explicit CZynColorGalleryDB(const CStringArray& files);

    // Appends the theme names, in order.
    void GetThemeName(CStringArray* names) const;
    int GetThemeCount() const { return static_cast<int>(themes_.size()); }
    // The number of sets of a theme; 0 for a theme out of range.
    int GetNumColorData(int theme) const;
    // The set of a global index; false (data unchanged) for an index out of range.
    bool GetColorData(int globalIndex, ColorGalleryData& data) const;
    // The global index of a set of a theme; -1 when theme or index is out of range.
    int GetTotalIndex(int theme, int index) const;
    // The index within its theme of a global index, the theme set; -1 (theme -1) when out
    // of range.
    int GetIndex(int globalIndex, int& theme) const;
    // The global index of the first set whose five colours equal those of data (the same
    // colour, or the same text without regard to case where a text names none) and whose
    // background equals data's without regard to case; -1 when none does.
    int GetDataIndex(ColorGalleryData data) const;

    // Reads a colour text.
    static Color makeColor(const CString& text);

private:
    void load(const CString& path);
    struct Theme {
        CString name;
        std::vector<ColorGalleryData> sets;
    };
    std::vector<Theme> themes_;
};

// The scale at which a background picture of that side length is drawn in a gallery swatch:
// pictures up to a swatch's size keep theirs, larger ones are shrunk to fit one swatch.
float GetZoomSize(int size);
