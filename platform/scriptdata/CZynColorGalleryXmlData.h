// CZynColorGalleryXmlData: a colour-gallery file, the product's gallery of page colour sets
// ("ColorGallery.xml") or the user's own sets ("User.xml"), both in product folder 14 and
// both in one vocabulary, so that a set the user stores shows in the gallery:
//
//   <?xml version="1.0" encoding="UTF-8" ?>
//   <colorgallery>
//     <theme name="Theme name">
//       <color bgcolor="#FFFFFF" text="#000000" link="#0000FF" vlink="#800080"
//              alink="#FF0000" background="images/paper.gif"/>
//       ...
//     </theme>
//     ...
//   </colorgallery>
//
// Themes and sets keep their file order. The colour attributes hold the texts a page's BODY
// holds (a colour name or "#RRGGBB", possibly empty); background is the path of the
// background picture (relative to the file's folder, or absolute), a web address, or empty.
#pragma once

#include "platform/scriptdata/CZynScrXmlData.h"

class CZynColorGalleryXmlData : public CZynScrXmlData {
public:
    static constexpr const char16_t* kRootName = u"colorgallery";
    static constexpr const char16_t* kThemeName = u"theme";
    static constexpr const char16_t* kColorName = u"color";

    explicit CZynColorGalleryXmlData(const CString& path) : CZynScrXmlData(path) {}

    // The file existed and was read as XML.
    bool hasDocument() const { return getDocument() != nullptr; }

    // The theme elements under the root, appended in file order.
    void GetThemeNodeArr(ZynNodePtrArray& list) const;
    static CString GetThemeName(Node* theme);
    static void setThemeName(Node* theme, const CString& name);
    // Makes the document and its root when there is none; a document read from the file
    // stays as it is, with every theme and set in it. False when no root could be made.
    bool initXmlData();
    // Appends a theme (without a name) under the root; null without a root.
    Element* addThemeNode();
    // The colour sets of a theme, appended in file order.
    static void GetDataNodeArr(Node* theme, ZynNodePtrArray& list);
    // Appends an empty colour set to the theme; null for no theme.
    Element* addDataNode(Node* theme);

    // The six attributes of a colour set.
    static CString GetAttrBgcolor(Node* set) { return getAttribute(set, u"bgcolor"); }
    static CString GetAttrText(Node* set) { return getAttribute(set, u"text"); }
    static CString GetAttrLink(Node* set) { return getAttribute(set, u"link"); }
    static CString GetAttrVlink(Node* set) { return getAttribute(set, u"vlink"); }
    static CString GetAttrAlink(Node* set) { return getAttribute(set, u"alink"); }
    static CString GetAttrBackground(Node* set) { return getAttribute(set, u"background"); }
    static void setAttrBgcolor(Node* set, const CString& value) { setAttr(set, u"bgcolor", value); }
    static void setAttrText(Node* set, const CString& value) { setAttr(set, u"text", value); }
    static void setAttrLink(Node* set, const CString& value) { setAttr(set, u"link", value); }
    static void setAttrVlink(Node* set, const CString& value) { setAttr(set, u"vlink", value); }
    static void setAttrAlink(Node* set, const CString& value) { setAttr(set, u"alink", value); }
    static void setAttrBackground(Node* set, const CString& value) { setAttr(set, u"background", value); }

private:
    static void setAttr(Node* node, const char16_t* name, const CString& value);
};
