// Flash movies and FLV videos as an OBJECT for the ActiveX player holding an EMBED for
// plug-in browsers: the Flash object sized from the movie's header, the FLV object playing
// the video through the host's player movie.
#include "insertion/QelHTMLInsFile.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "insertion/SWFUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/ZynFlvItemParser.h"
#include "platform/common/ZynMimeUtility.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/VozAdoUtFlv.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/FlvData.h"
#include "platform/toolkit/ToolkitUi.h"
#include "platform/toolkit/ZynHttp.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/ZynTypes.h"

#include <string>

namespace {

// Builds an OBJECT with PARAM children and a nested EMBED for a Flash movie or an FLV video. Both
// create methods settle the size first, asking the user when the file gives none, and only then
// make elements, so a refusal leaves nothing to remove. Attributes and parameters go through
// helpers that skip empty values, so a blank setting simply leaves its entry out. The insert
// methods pass the finished object to insertMade, which places it in the page or deletes it.
constexpr UINT kUnreadableMovieMessage = IDS_MOVIE_SIZE_UNREADABLE;

CString number(int value) { return CString::fromUtf8(std::to_string(value)); }

std::wstring wide(const CString& text) {
    std::wstring out;
    const std::u16string& s = text.str();
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. The bound on i keeps a high half at the very end from reading past the
        // text; an unpaired half is passed on as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        out += static_cast<wchar_t>(c);
    }
    return out;
}

bool askInsertAnyway() { return zyn::afxMessageBox(kUnreadableMovieMessage, MB_YESNO, -1) == IDYES; }

}  // namespace

void CQelHTMLInsFile::setAttributeIfGiven(Element* element, const CString& name, const CString& value) {
    // An empty value leaves the element as it was; it does not clear an attribute that is already
    // set.
    if (!element || name.IsEmpty() || value.IsEmpty()) return;
    element->setAttribute(name.str(), value.str());
}

// Returns null and makes nothing when the value is empty. Without an object the new PARAM is
// returned unattached, and the caller has to place it.
Element* CQelHTMLInsFile::addParam(DomUtBase* toolbox, Element* object, const CString& name, const CString& value) {
    if (!toolbox || name.IsEmpty() || value.IsEmpty()) return nullptr;
    Element* param = toolbox->createElementbyId(EID_PARAM);
    if (!param) return nullptr;
    param->setAttribute(u"NAME", name.str());
    param->setAttribute(u"VALUE", value.str());
    if (object) object->appendChild(param);
    return param;
}

// EMBED gets a media type and OBJECT a class id, both looked up by the file's extension. An
// unknown extension or any other element gives false and changes nothing, while a known one
// overwrites the value set before.
bool CQelHTMLInsFile::setTypeByExtension(Element* element, const CString& path) {
    if (!element) return false;
    const CString ext = getBaseExt(path.GetString());
    if (ext.IsEmpty()) return false;
    CString value;
    const char16_t* attr = nullptr;
    if (element->getElementID() == EID_EMBED) {
        value = CZynMimeUtility::getMimeTypeOfExtension(ext);
        attr = u"TYPE";
    } else if (element->getElementID() == EID_OBJECT) {
        GUID clsid;
        // clsid is not initialised, so it is used only after the lookup has succeeded.
        if (CZynMimeUtility::getCLSIDOfExtension(ext, clsid)) value = CZynMimeUtility::getCLSIDString(clsid);
        attr = u"CLASSID";
    }
    if (!attr || value.IsEmpty()) return false;
    element->setAttribute(attr, value.str());
    return true;
}

// A width or height of zero or less means not given. Each missing side is taken from the movie's
// header, and the settings come last. The local file serves only for reading the size: the
// elements carry path as it was passed in.
Element* CQelHTMLInsFile::createShockwaveFlashByPath(const CString& path, int width, int height) {
    if (path.IsEmpty() || !domUtil) return nullptr;
    // The movie's local file: a remote movie is read from the HTTP cache when it is there.
    CString local;
    if (is_protocol(path.GetString(), u"http")) {
        const CString cached = CZynHttp::getCachePath(path, false);
        // A cache entry counts only if its file is really there; otherwise the path is resolved
        // like a local one.
        if (!cached.IsEmpty() && is_file(cached.GetString())) local = cached;
    }
    if (local.IsEmpty()) {
        local = ZOZUtil::URLtoPCPath(path);
        if (local.IsEmpty()) local = path;
    }
    CString w = width > 0 ? number(width) : CString();
    CString h = height > 0 ? number(height) : CString();
    // The movie is opened only when a side is missing, so a caller that gives both sizes never
    // triggers the question about an unreadable file.
    if (w.IsEmpty() || h.IsEmpty()) {
        const std::wstring file = wide(local);
        CSWFUtil movie(file.c_str());
        if (movie.read()) {
            // The side is the distance between the bounds: xMin 0 and xMax 550 give 550. Empty or
            // reversed bounds leave it blank, and a size given by the caller is not replaced here.
            if (w.IsEmpty() && movie.xMax - movie.xMin > 0) w = number(movie.xMax - movie.xMin);
            if (h.IsEmpty() && movie.yMax - movie.yMin > 0) h = number(movie.yMax - movie.yMin);
        } else if (!askInsertAnyway()) {
            return nullptr;
        }
    }
    // One blank side replaces both, so that width and height come from the same source. A known
    // width of 550 without a height is dropped for the pair in the settings.
    if (w.IsEmpty() || h.IsEmpty()) {
        w = getSwfSetting(u"width");
        h = getSwfSetting(u"height");
    }

    Element* object = domUtil->createElementbyId(EID_OBJECT);
    if (!object) return nullptr;
    setAttributeIfGiven(object, u"CLASSID", getSwfSetting(u"clsid"));
    setAttributeIfGiven(object, u"CODEBASE", getSwfSetting(u"codebase"));
    setAttributeIfGiven(object, u"WIDTH", w);
    setAttributeIfGiven(object, u"HEIGHT", h);
    // The parameters are appended before the EMBED, as HTML expects PARAM elements ahead of an
    // OBJECT's other content.
    addParam(domUtil, object, u"MOVIE", path);
    addParam(domUtil, object, u"PLAY", getSwfSetting(u"play"));
    addParam(domUtil, object, u"LOOP", getSwfSetting(u"loop"));
    addParam(domUtil, object, u"QUALITY", getSwfSetting(u"quality"));
    addParam(domUtil, object, u"WMODE", getSwfSetting(u"wmode"));
    object->setActiveX(true);

    // A failed EMBED does not fail the whole: the OBJECT is then returned without it.
    if (Element* embed = domUtil->createElementbyId(EID_EMBED)) {
        setAttributeIfGiven(embed, u"SRC", path);
        setAttributeIfGiven(embed, u"WIDTH", w);
        setAttributeIfGiven(embed, u"HEIGHT", h);
        setAttributeIfGiven(embed, u"PLAY", getSwfSetting(u"embed_play"));
        setAttributeIfGiven(embed, u"LOOP", getSwfSetting(u"embed_loop"));
        setAttributeIfGiven(embed, u"QUALITY", getSwfSetting(u"embed_quality"));
        setAttributeIfGiven(embed, u"WMODE", getSwfSetting(u"embed_wmode"));
        setAttributeIfGiven(embed, u"PLUGINSPAGE", getSwfSetting(u"embed_pluginspage"));
        setTypeByExtension(embed, path);
        object->appendChild(embed);
    }
    return object;
}

Element* CQelHTMLInsFile::insertShockwaveFlashByPath(const CString& path, bool update) {
    // The two -1 values mark both sides as not given, so the size comes from the movie or the
    // settings.
    Element* object = createShockwaveFlashByPath(path, -1, -1);
    return insertMade(object, update);
}

Element* CQelHTMLInsFile::createFLVByPath(const CString& path) {
    if (path.IsEmpty() || !domUtil || !adapter) return nullptr;
    const CString player = adapter->getFLVPlayerURL();
    if (player.IsEmpty()) return nullptr;
    // The page loads the player movie, and the video is only its file argument, in the form
    // player?file=video. Without a player address no object can be made.
    const CString movie = player + u"?file=" + CZynFlvItemParser::itemValue(path, false);
    const bool pluginsPage = attrDefined(EID_EMBED, u"PLUGINSPAGE");

    // This size stands for a video that is not a file on disk, such as a remote one, which is
    // inserted without a question.
    int w = 320, h = 240;
    if (is_file(path.GetString())) {
        CString local = ZOZUtil::URLtoPCPath(path);
        if (local.IsEmpty()) local = path;
        CZynFlvData video;
        video.read(local);
        // These replace the default size even if the read failed. Values below 1 then lead to the
        // question.
        w = video.getWidth();
        h = video.getHeight();
    }
    CString W, H;
    if (w < 1 || h < 1) {
        if (!askInsertAnyway()) return nullptr;
    } else {
        W = number(w);
        H = number(h);
    }
    // W and H are filled together or not at all, so the settings are used only after the user
    // agreed to insert a video of unknown size.
    if (W.IsEmpty() || H.IsEmpty()) {
        W = VozAdoUtFlv::getFlvString(u"width");
        H = VozAdoUtFlv::getFlvString(u"height");
    }
    const CString wmode = VozAdoUtFlv::getFlvString(u"wmode");

    Element* object = domUtil->createElementbyId(EID_OBJECT);
    if (!object) return nullptr;
    setAttributeIfGiven(object, u"CLASSID", VozAdoUtFlv::getFlvString(u"clsid"));
    setAttributeIfGiven(object, u"TYPE", VozAdoUtFlv::getFlvString(u"type"));
    setAttributeIfGiven(object, u"WIDTH", W);
    setAttributeIfGiven(object, u"HEIGHT", H);
    setAttributeIfGiven(object, u"WMODE", wmode);
    // MOVIE and SRC carry the same address, that of the player with its argument, not the plain
    // video path.
    addParam(domUtil, object, u"MOVIE", movie);
    addParam(domUtil, object, u"SRC", movie);
    addParam(domUtil, object, u"WMODE", wmode);
    object->setActiveX(true);

    if (Element* embed = domUtil->createElementbyId(EID_EMBED)) {
        const CString pluginsPageSetting = VozAdoUtFlv::getFlvString(u"embed_pluginspage");
        setAttributeIfGiven(embed, u"SRC", movie);
        setAttributeIfGiven(embed, u"WIDTH", W);
        setAttributeIfGiven(embed, u"HEIGHT", H);
        if (pluginsPage) setAttributeIfGiven(embed, u"PLUGINSPAGE", pluginsPageSetting);
        setAttributeIfGiven(embed, u"TYPE", VozAdoUtFlv::getFlvString(u"embed_type"));
        setAttributeIfGiven(embed, u"WMODE", VozAdoUtFlv::getFlvString(u"embed_wmode"));
        setAttributeIfGiven(embed, u"PLUGINSPAGE", pluginsPageSetting);
        // The video's own media type wins over the setting.
        setTypeByExtension(embed, path);
        object->appendChild(embed);
    }
    return object;
}

Element* CQelHTMLInsFile::insertFLVByPath(const CString& path, bool update) {
    return insertMade(createFLVByPath(path), update);
}

// Takes over the element from a create method. Null is passed through, so the callers need no test
// of their own for a failed or refused creation.
Element* CQelHTMLInsFile::insertMade(Element* element, bool update) {
    if (!element) return nullptr;
    if (!docUtil) {
        // Without docUtil the element cannot be placed, so it is deleted from its document and the
        // caller gets null, not a loose element.
        if (Document* doc = element->getOwnerDocument()) doc->deleteNodes(element);
        return nullptr;
    }
    docUtil->insertElement(element, false, nullptr);
    if (update && adapter) adapter->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return element;
}
