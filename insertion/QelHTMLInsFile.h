// CQelHTMLInsFile: the media-insertion object of one open page. The host and the paste and
// drop service build it on the stack with the page's host interface and call one operation.
// The statics here also serve the document facade: the test for a Flash OBJECT, the Flash
// insertion settings and the forwarders to the FLV player items of the DOM-utility library.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

class CQelHTMLDocUtil;
class CZynCoreAdapterIF;
class DomUtil;
class Element;

class CQelHTMLInsFile {
public:
    // Keeps the host interface (null allowed) and takes its toolbox and document helper.
    explicit CQelHTMLInsFile(CZynCoreAdapterIF* adapter);

    CZynCoreAdapterIF* getAdapter() const { return adapter; }
    DomUtil* getDomUtil() const { return domUtil; }
    CQelHTMLDocUtil* getDocUtil() const { return docUtil; }

    // A Flash insertion setting: the user's registry value "swf_" + name under the editor's
    // settings key, else the built-in default ("clsid", "width", "height", "play", "loop",
    // "quality", "wmode", "embed_play", "embed_loop", "embed_quality", "embed_wmode",
    // "embed_pluginspage"; names ignore case). Empty for any other name.
    static CString getSwfSetting(const CString& name);
    // An OBJECT (64) whose CLASSID equals the "clsid" setting, case ignored.
    static bool isFlashObjectElement(Element* element);

    // The FLV player items (VozAdoUtFlv), passed through unchanged.
    static Element* findFlvMovieElement(Element* object, UINT which);
    static CString readFLVItemPath(const CString& value, int itemType);
    static CString writeFLVItemPath(const CString& value, int itemType, const CString& newPath,
                                    const CString& targetUrl);

private:
    CZynCoreAdapterIF* adapter = nullptr;  // the host's
    DomUtil* domUtil = nullptr;            // the host's
    CQelHTMLDocUtil* docUtil = nullptr;    // the host's

public:
    // Where photo-box classes go after an image insertion (nothing in the library sets it).
    int photoBoxAfterInsert = 0;
};
