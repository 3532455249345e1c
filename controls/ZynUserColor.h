// CZynUserColor: the user's own colour sets. Storing the colours of the current page adds the
// six colour attributes of its BODY as one set, under a named theme, to "User.xml" in product
// folder 14, in the colour-gallery vocabulary (CZynColorGalleryXmlData), so the gallery
// offers it beside the product's sets.
#pragma once

#include "platform/windows/CString.h"

class Element;

class CZynUserColor {
public:
    static constexpr int kUserFolder = 14;
    static constexpr const char16_t* kFileName = u"User.xml";

    // The path: product folder 14 followed by "User.xml".
    CZynUserColor();
    ~CZynUserColor();

    const CString& getPath() const { return path_; }

    // Adds body's colours as a set of the theme named themeToFind (else of one named
    // themeName, made when missing), unless an equal set is stored already, and writes the
    // file whole. False for a null body, no path, a file that cannot be read as XML (left as
    // it is) or a failed write.
    bool saveColorData(const CString& themeToFind, const CString& themeName, Element* body) const;

    // The text a BODY's BACKGROUND is stored as: a file URL's local path, a web address as it
    // stands, any other text as a path of this machine.
    static CString backgroundPath(const CString& background);

private:
    CString path_;
};
