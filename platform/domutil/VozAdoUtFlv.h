// VozAdoUtFlv: the video players the editor writes into pages and the settings it writes
// them with.
//
// An FLV player is a Flash movie that plays a video file named in its parameters. Its
// parameter string ("player.swf?file=movie.flv&image=still.jpg") holds up to five items:
//   0  the player movie (the part before "?"),
//   1  "file"      the video,
//   2  "image"     its preview picture,
//   3  "captions"  its caption file,
//   4  "skin"      the player's skin movie.
// A FLASHVARS value holds only the keyed items ("file=movie.flv&image=still.jpg"); a value
// without "?" and without "=" is item 0 alone. Keys are matched ignoring case.
//
// An OBJECT player carries the string in its PARAMs MOVIE and SRC, and the keyed items in
// a FLASHVARS PARAM; its EMBED carries it in SRC and FLASHVARS.
//
// A SAMI-captioned video object is an OBJECT with a PARAM "SAMIFileName" (the caption file);
// its movie is in the PARAM "FileName" or "URL".
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

class Element;

class VozAdoUtFlv {
public:
    enum ItemType { ITEM_PLAYER = 0, ITEM_FILE = 1, ITEM_IMAGE = 2, ITEM_CAPTIONS = 3, ITEM_SKIN = 4 };
    enum MovieParam { PARAM_MOVIE = 0, PARAM_SRC = 1, PARAM_FLASHVARS = 2 };

    // The setting of that name (case ignored) with which FLV players are written: "width",
    // "height", "wmode", "clsid", "type" (of the OBJECT), "embed_type", "embed_wmode",
    // "embed_pluginspage". Empty for any other name.
    static CString getFlvString(const CString& name);
    // The key of an item type ("" for the player, "file", ...); null outside 0 to 4.
    static const char16_t* getItemKey(int itemType);

    // The URL the item of that type names in a parameter string (read as the player reads
    // it, CZynFlvItemParser::itemUrl); empty when the string has none.
    static CString getFLVItemPath(const CString& value, int itemType);
    // The string with the item of that type replaced by the URL newPath (written with
    // CZynFlvItemParser::itemValue), everything else as it was. Empty when
    // the string has no such item, for an empty newPath and for an unknown type. The target
    // URL is accepted for the callers' symmetry with the readers and not used: newPath is
    // already the text to write.
    static CString setFLVItemPath(const CString& value, int itemType, const CString& newPath,
                                  const CString& targetUrl);
    // The string names a player and a video (items 0 and 1 both non-empty).
    static bool isFlvPlayerValue(const CString& value);

    // The PARAM of an FLV player OBJECT: `which` 0 its MOVIE, 1 its SRC, 2 its FLASHVARS.
    // MOVIE and SRC count only when their value is a player string; FLASHVARS when it names
    // a video or the OBJECT is a player. Null otherwise, and for a null or non-OBJECT element.
    static Element* getShockwaveFlvMovieElement(Element* object, UINT which);

    static bool isSamiObject(const Element* object);
    // A PARAM of a SAMI object that names its caption file or its movie.
    static bool isSamiParam(const Element* param);
    // The caption file a PARAM names (empty when it names none).
    static CString getSamiFile(const Element* param);
    // The movie a PARAM of a SAMI object names (empty when it names none).
    static CString getSamiMovie(const Element* param);
};
