/*
 * Reads and rewrites the parameter strings of FLV players and finds the PARAMs that carry them. An
 * item type is first turned into its key, and CZynFlvItemParser does the work on the string; the
 * PARAM finder builds on those readers to decide whether a value belongs to a player. The SAMI
 * methods stand apart and go by PARAM names and the parent OBJECT. No state is kept between calls.
 */
#include "platform/domutil/VozAdoUtFlv.h"

#include "platform/common/ZynFlvItemParser.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/FlashPlayerDefaults.h"
#include "platform/domutil/DomUtStatic.h"

#include <string_view>

namespace {
using S = DomUtStatic;

// A video player's own settings beside the Flash player's (zynflash::playerDefault). The
// EMBED's type is the video's own: an inserted player's EMBED ends up with the MIME type of
// its video file, and readers recognise player EMBEDs by this value.
constexpr zynflash::Setting kSettings[] = {
    {u"type", u"application/x-shockwave-flash"},
    {u"embed_type", u"video/x-flv"},
};

// Indexed by ItemType, so the order must follow that enum, and the upper bound in getItemKey must
// grow with the table.
constexpr const char16_t* kKeys[] = {u"", u"file", u"image", u"captions", u"skin"};

// Looks at direct children only, so the PARAMs of a nested OBJECT are not taken for this one's.
// The first PARAM of the name wins.
Element* paramNamed(Element* object, std::u16string_view name) {
    for (Node* k = object->getFirstChild(); k; k = k->getNextSibling()) {
        Element* p = S::asElement(k, EID_PARAM);
        if (p && S::equalsNoCase(S::trimBlanks(p->getAttribute(u"NAME")), name)) return p;
    }
    return nullptr;
}
}  // namespace

CString VozAdoUtFlv::getFlvString(const CString& name) {
    // The video's own settings are asked first, so they would win over a shared setting of the
    // same name.
    const char16_t* value = zynflash::valueIn(kSettings, name.str());
    if (!value) value = zynflash::playerDefault(name.str());
    return value ? CString(value) : CString();
}

const char16_t* VozAdoUtFlv::getItemKey(int itemType) {
    return itemType >= 0 && itemType <= 4 ? kKeys[itemType] : nullptr;
}

CString VozAdoUtFlv::getFLVItemPath(const CString& value, int itemType) {
    const char16_t* key = getItemKey(itemType);
    return key ? CZynFlvItemParser(value).getValue(CString(key)) : CString();
}

CString VozAdoUtFlv::setFLVItemPath(const CString& value, int itemType, const CString& newPath,
                                    const CString& /*targetUrl*/) {
    const char16_t* key = getItemKey(itemType);
    if (newPath.IsEmpty() || !key) return CString();
    CZynFlvItemParser parser(value);
    // Only an item that is already there is replaced; a string without it gives an empty result
    // instead of gaining an item.
    if (!parser.hasItem(CString(key))) return CString();
    parser.setValue(CString(key), newPath);
    return parser.getStream();
}

bool VozAdoUtFlv::isFlvPlayerValue(const CString& value) {
    return !getFLVItemPath(value, ITEM_PLAYER).IsEmpty() && !getFLVItemPath(value, ITEM_FILE).IsEmpty();
}

Element* VozAdoUtFlv::getShockwaveFlvMovieElement(Element* object, UINT which) {
    if (!object || object->getElementID() != EID_OBJECT) return nullptr;
    auto playerParam = [&](const char16_t* name) -> Element* {
        Element* p = paramNamed(object, name);
        // Only the first PARAM of the name is judged; when its value is no player string, a later
        // one of that name is not tried.
        return p && isFlvPlayerValue(CString(p->getAttribute(u"VALUE"))) ? p : nullptr;
    };
    switch (which) {
    case PARAM_MOVIE: return playerParam(u"MOVIE");
    case PARAM_SRC: return playerParam(u"SRC");
    case PARAM_FLASHVARS: {
        Element* vars = paramNamed(object, u"FLASHVARS");
        if (!vars) return nullptr;
        // "file=movie.flv" is enough by itself, while "image=still.jpg" counts only if MOVIE or
        // SRC holds a player string.
        if (!getFLVItemPath(CString(vars->getAttribute(u"VALUE")), ITEM_FILE).IsEmpty()) return vars;
        return (playerParam(u"MOVIE") || playerParam(u"SRC")) ? vars : nullptr;
    }
    default: return nullptr;
    }
}

bool VozAdoUtFlv::isSamiObject(const Element* object) {
    if (!object || object->getElementID() != EID_OBJECT) return false;
    // The cast only fits paramNamed's signature; the object is read and not changed.
    return paramNamed(const_cast<Element*>(object), u"SAMIFileName") != nullptr;
}

bool VozAdoUtFlv::isSamiParam(const Element* param) {
    if (!param || param->getElementID() != EID_PARAM) return false;
    std::u16string name = S::trimBlanks(param->getAttribute(u"NAME"));
    if (S::equalsNoCase(name, u"SAMIFileName")) return true;
    // Other OBJECTs may use these two names as well, so they count only beside a SAMIFileName
    // PARAM in the same OBJECT.
    if (!S::equalsNoCase(name, u"FileName") && !S::equalsNoCase(name, u"URL")) return false;
    return isSamiObject(S::asElement(param->getParentNode(), EID_OBJECT));
}

CString VozAdoUtFlv::getSamiFile(const Element* param) {
    if (!param || param->getElementID() != EID_PARAM) return CString();
    if (!S::equalsNoCase(S::trimBlanks(param->getAttribute(u"NAME")), u"SAMIFileName")) return CString();
    return CString(S::trimBlanks(param->getAttribute(u"VALUE")));
}

CString VozAdoUtFlv::getSamiMovie(const Element* param) {
    // A SAMI param that is not the caption file names the movie.
    if (!isSamiParam(param) || S::equalsNoCase(S::trimBlanks(param->getAttribute(u"NAME")), u"SAMIFileName"))
        return CString();
    return CString(S::trimBlanks(param->getAttribute(u"VALUE")));
}
