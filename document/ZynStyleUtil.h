// CZynStyleUtil: links a style sheet (or another file) into a page's HEAD with a LINK
// element, for the code that inserts, pastes and drops files. A sheet linked again is moved
// behind the others (where it wins) instead of being linked twice. Holds no state: every call
// takes the page's host interface; the paste code builds one on the stack for one call.
#pragma once

#include "platform/windows/CString.h"

class CZynCoreAdapterIF;
class Element;

class CZynStyleUtil {
public:
    // Modes of a link: a style sheet (REL "stylesheet"), an alternate style sheet (REL
    // "alternate stylesheet"); any other value a plain typed link without REL (the paste
    // code uses kTypedLink for a dropped file).
    static constexpr int kStyleSheet = 1;
    static constexpr int kAlternateStyleSheet = 2;
    static constexpr int kTypedLink = 4;

    CZynStyleUtil() = default;
    virtual ~CZynStyleUtil() = default;

    // Links the file in HEAD (made when missing); an empty path lets the user choose the
    // file. False without the host's toolbox, when the page's document type has no REL on
    // LINK, when the user chose nothing, or when no LINK could be made.
    bool insertStyleLink(const CString& path, CZynCoreAdapterIF* adapter, int mode);
    // A LINK with HREF and, where TYPE is allowed, the media type of the file's extension.
    bool insertTypedLink(const CString& path, CZynCoreAdapterIF* adapter);
    // The LINK of HEAD that links url already as a link of the mode (HREFs compared as full
    // paths, ignoring case), or null.
    Element* isStyleLinkExist(const CString& url, CZynCoreAdapterIF* adapter, int mode) const;
    void showCssInfoBar(bool show, CZynCoreAdapterIF* adapter);
    // Shows the CSS information bar when the page can have style sheets and the options ask
    // for the bar after a sheet was linked.
    void autoShowCssInfoBar(CZynCoreAdapterIF* adapter);
};
