// CVykFileType: the numbers by which the host names what a material browser is to pick
// (pictures, sounds, style sheets, layouts...). The browsers decide which item each number
// selects and which filters it offers.
#pragma once

class CVykFileType {
public:
    enum FileType : int {
        Picture = 0,            // pictures of the sample groups
        Group29Picture = 1,     // pictures of the material group over sub-folder type 29
        Sound = 2,
        StyleSheet = 3,
        GldPicture = 4,         // the web-graphics tool's pictures
        Group11Picture = 5,
        GalleryPicture = 6,
        Type8Picture = 7,
        Type10Picture = 8,
        Script = 9,
        Applet = 10,
        HtmlLayout = 11,
        Type12Picture = 12,
        Gld85Picture = 13,
        Gld80Picture = 14,
        Gld79Picture = 15,
        CssLayout = 16,
    };
    static constexpr int kCount = 17;

    // The numbers that pick pictures the browsers show as thumbnails (not the web-graphics
    // tool's own group, 4).
    static constexpr bool isPictureType(int type) {
        switch (type) {
        case Picture: case Group29Picture: case Group11Picture: case GalleryPicture: case Type8Picture:
        case Type10Picture: case Type12Picture: case Gld85Picture: case Gld80Picture: case Gld79Picture:
            return true;
        default: return false;
        }
    }
};
