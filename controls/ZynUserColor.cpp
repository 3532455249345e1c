/*
 * Stores the colours and background picture of a page's body element as one set in the user's
 * colour gallery, an XML file. The constructor fixes the file's path once, and saveColorData does
 * the rest in a single pass: it reads six attributes, opens the file, finds or adds a theme, and
 * appends the set unless the theme already holds an equal one. A failure on the way returns false
 * before the save at the end, so a half-built set is not written.
 */
#include "controls/ZynUserColor.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/CZynColorGalleryXmlData.h"

namespace {
// A stored set, in the order the sets are compared.
struct ColorRecord {
    CString background, bgcolor, text, link, vlink, alink;
};

// Values are compared as text without regard to case, not as colours: #FF00AA equals #ff00aa, but
// red and #ff0000 make two different sets.
bool sameSet(Node* set, const ColorRecord& r) {
    using X = CZynColorGalleryXmlData;
    return X::GetAttrBgcolor(set).CompareNoCase(r.bgcolor) == 0 && X::GetAttrText(set).CompareNoCase(r.text) == 0 &&
           X::GetAttrLink(set).CompareNoCase(r.link) == 0 && X::GetAttrVlink(set).CompareNoCase(r.vlink) == 0 &&
           X::GetAttrAlink(set).CompareNoCase(r.alink) == 0 &&
           X::GetAttrBackground(set).CompareNoCase(r.background) == 0;
}

Node* findTheme(const ZynNodePtrArray& themes, const CString& name) {
    for (int i = 0; i < themes.GetSize(); ++i)
        if (CZynColorGalleryXmlData::GetThemeName(themes[i]).CompareNoCase(name) == 0) return themes[i];
    return nullptr;
}
}  // namespace

// Without a product folder the path stays empty, and saveColorData then returns false.
CZynUserColor::CZynUserColor() : path_(CVykCommon::getProductFolder(kUserFolder, 0)) {
    if (!path_.IsEmpty()) path_ += kFileName;
}

CZynUserColor::~CZynUserColor() = default;

// A file address loses its prefix, text without a scheme goes through conv_pc_path as a path, and
// other schemes such as http are kept unchanged.
CString CZynUserColor::backgroundPath(const CString& background) {
    if (background.IsEmpty()) return background;
    const CString scheme = Url(background).get_element(zyn::URL_SCHEME);
    if (scheme.CompareNoCase(u"file") == 0) return strip_file_colon(background.GetString());
    if (scheme.IsEmpty()) return conv_pc_path(background);
    return background;
}

bool CZynUserColor::saveColorData(const CString& themeToFind, const CString& themeName, Element* body) const {
    if (!body) return false;
    ColorRecord record;
    record.background = backgroundPath(CString(body->getAttribute(u"BACKGROUND")));
    record.bgcolor = CString(body->getAttribute(u"BGCOLOR"));
    record.text = CString(body->getAttribute(u"TEXT"));
    record.link = CString(body->getAttribute(u"LINK"));
    record.vlink = CString(body->getAttribute(u"VLINK"));
    record.alink = CString(body->getAttribute(u"ALINK"));

    if (path_.IsEmpty()) return false;
    CZynColorGalleryXmlData data(path_);
    // A file that is there but cannot be read as XML is the user's to mend: writing over it
    // would lose every set it holds.
    if (!data.hasDocument() && is_file(path_.GetString())) return false;

    // Looked up before initXmlData and used after it, so that call must leave the nodes of a
    // loaded document in place. Without a document it stays null and a theme is added below.
    Node* theme = nullptr;
    if (data.hasDocument()) {
        ZynNodePtrArray themes;
        data.GetThemeNodeArr(themes);
        theme = findTheme(themes, themeToFind);
        // A theme made by an earlier call under themeName takes the set too, rather than a
        // new theme of the same name on every call.
        if (!theme) theme = findTheme(themes, themeName);
    }
    if (!data.initXmlData()) return false;
    if (!theme) {
        theme = data.addThemeNode();
        if (!theme) return false;
        CZynColorGalleryXmlData::setThemeName(theme, themeName);
    }

    ZynNodePtrArray sets;
    CZynColorGalleryXmlData::GetDataNodeArr(theme, sets);
    bool stored = false;
    for (int i = 0; i < sets.GetSize() && !stored; ++i) stored = sameSet(sets[i], record);
    if (!stored) {
        Node* set = data.addDataNode(theme);
        if (!set) return false;
        CZynColorGalleryXmlData::setAttrBgcolor(set, record.bgcolor);
        CZynColorGalleryXmlData::setAttrText(set, record.text);
        CZynColorGalleryXmlData::setAttrLink(set, record.link);
        CZynColorGalleryXmlData::setAttrVlink(set, record.vlink);
        CZynColorGalleryXmlData::setAttrAlink(set, record.alink);
        CZynColorGalleryXmlData::setAttrBackground(set, record.background);
    }
    // The save runs even when an equal set was found and nothing was added, so its result decides
    // the return value in both cases.
    return data.zynSxdSaveXmlData(nullptr);
}
