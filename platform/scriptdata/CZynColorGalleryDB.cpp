/*
 * Gallery files are read once, in the constructors, into a list of themes that the queries then
 * answer from, so a later change to a file shows only in a new object. Loading appends, so the
 * order of the files sets the order of the themes and with it the global indexes. GetTotalIndex
 * and GetIndex convert between a theme's own index and the global one, and GetColorData and
 * GetDataIndex rely on the same counting.
 */
#include "platform/scriptdata/CZynColorGalleryDB.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/common/ZynColorUtil.h"
#include "platform/scriptdata/CZynColorGalleryXmlData.h"

namespace {
// The side of a gallery swatch, inside its frame.
constexpr int kSwatchSide = 96;

// Texts are compared only when neither side names a colour. If just one side does, the two differ,
// because its value cannot equal kNoColor.
bool sameColor(const CZynColorGalleryDB::Color& a, const CZynColorGalleryDB::Color& b) {
    const COLORREF none = ZynColorUtil::kNoColor;
    if (a.color != none || b.color != none) return a.color == b.color;
    return a.text.CompareNoCase(b.text) == 0;
}
}  // namespace

CZynColorGalleryDB::CZynColorGalleryDB() {
    const CString folder = CVykCommon::getProductFolder(kGalleryFolder, 0);
    // Without a folder the bare file names would be looked up relative to the current directory,
    // so the gallery stays empty instead.
    if (folder.IsEmpty()) return;
    load(folder + kGalleryFileName);
    load(folder + kUserFileName);
}

CZynColorGalleryDB::CZynColorGalleryDB(const CStringArray& files) {
    for (int i = 0; i < files.GetSize(); ++i) load(files[i]);
}

CZynColorGalleryDB::Color CZynColorGalleryDB::makeColor(const CString& text) {
    Color c;
    c.text = text;
    c.color = ZynColorUtil::ColorNameToColorref(text);
    return c;
}

// Copies texts and colours out of the nodes, so nothing stored here refers to the XML document,
// which ends with this call.
void CZynColorGalleryDB::load(const CString& path) {
    CZynColorGalleryXmlData data(path);
    data.updateBaseDirAttributes();
    ZynNodePtrArray themeNodes;
    data.GetThemeNodeArr(themeNodes);
    for (int t = 0; t < themeNodes.GetSize(); ++t) {
        Theme theme;
        theme.name = CZynColorGalleryXmlData::GetThemeName(themeNodes[t]);
        ZynNodePtrArray sets;
        CZynColorGalleryXmlData::GetDataNodeArr(themeNodes[t], sets);
        for (int s = 0; s < sets.GetSize(); ++s) {
            Node* node = sets[s];
            ColorGalleryData set;
            set.themeName = theme.name;
            set.bgcolor = makeColor(CZynColorGalleryXmlData::GetAttrBgcolor(node));
            set.text = makeColor(CZynColorGalleryXmlData::GetAttrText(node));
            set.link = makeColor(CZynColorGalleryXmlData::GetAttrLink(node));
            set.vlink = makeColor(CZynColorGalleryXmlData::GetAttrVlink(node));
            set.alink = makeColor(CZynColorGalleryXmlData::GetAttrAlink(node));
            // A relative picture path is the file's folder's; web addresses stay as written.
            CString background = CZynColorGalleryXmlData::GetAttrBackground(node);
            // An empty path skips the join, so a set without a picture keeps an empty background.
            if (!background.IsEmpty() && !is_full_url(background.GetString()))
                background = make_fullurl(conv_pc_path(background).GetString(), data.getBaseDir().GetString());
            set.background = background;
            theme.sets.push_back(set);
        }
        // A theme without sets is kept too: it takes a theme index but adds nothing to the global
        // count.
        themes_.push_back(std::move(theme));
    }
}

void CZynColorGalleryDB::GetThemeName(CStringArray* names) const {
    if (!names) return;
    for (const Theme& theme : themes_) names->Add(theme.name);
}

int CZynColorGalleryDB::GetNumColorData(int theme) const {
    if (theme < 0 || theme >= GetThemeCount()) return 0;
    return static_cast<int>(themes_[static_cast<size_t>(theme)].sets.size());
}

bool CZynColorGalleryDB::GetColorData(int globalIndex, ColorGalleryData& data) const {
    int theme = -1;
    const int index = GetIndex(globalIndex, theme);
    if (index < 0) return false;
    data = themes_[static_cast<size_t>(theme)].sets[static_cast<size_t>(index)];
    return true;
}

// Adds the sizes of the themes before this one. With themes of 3, 2 and 4 sets, theme 2 and index
// 1 give 1 + 3 + 2 = 6.
int CZynColorGalleryDB::GetTotalIndex(int theme, int index) const {
    if (theme < 0 || theme >= GetThemeCount() || index < 0 || index >= GetNumColorData(theme)) return -1;
    int total = index;
    for (int t = 0; t < theme; ++t) total += GetNumColorData(t);
    return total;
}

// The reverse of GetTotalIndex: takes off each theme's size until the rest fits. With sizes 3, 2
// and 4, index 6 leaves 3, then 1, which is theme 2, index 1. An empty theme is passed over, since
// no rest is below 0.
int CZynColorGalleryDB::GetIndex(int globalIndex, int& theme) const {
    theme = -1;
    if (globalIndex < 0) return -1;
    int rest = globalIndex;
    for (int t = 0; t < GetThemeCount(); ++t) {
        const int count = GetNumColorData(t);
        if (rest < count) {
            theme = t;
            return rest;
        }
        rest -= count;
    }
    return -1;
}

// The theme name is not compared, so a set repeated in a later theme answers with its first place.
// Backgrounds are compared as load stored them, so a relative path must be resolved before it is
// passed in.
int CZynColorGalleryDB::GetDataIndex(ColorGalleryData data) const {
    int global = 0;
    for (const Theme& theme : themes_) {
        for (const ColorGalleryData& set : theme.sets) {
            if (sameColor(set.bgcolor, data.bgcolor) && sameColor(set.text, data.text) &&
                sameColor(set.link, data.link) && sameColor(set.vlink, data.vlink) &&
                sameColor(set.alink, data.alink) && set.background.CompareNoCase(data.background) == 0)
                return global;
            ++global;
        }
    }
    return -1;
}

// Sizes of 0 or below also give 1, which keeps the division away from zero. A side of 192 gives 96
// / 192 = 0.5.
float GetZoomSize(int size) {
    if (size <= kSwatchSide) return 1.0f;
    return static_cast<float>(kSwatchSide) / static_cast<float>(size);
}
