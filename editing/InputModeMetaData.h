// The CONTENT of a page's input-mode META: how the page is edited and, for free layout, its
// page size. The content reads like a media type with parameters:
//
//   mode/flm; pagewidth=800; pageheight=600      free layout, 800 x 600
//   mode/undef                                   undefined (the editor asks)
//   (empty), mode/bsm or any other type          standard
//
// Tokens are separated by white space and by the separator characters of HTTP/1.1 (tab,
// space, " ( ) , / : ; < = > ? @ [ \ ] { }); a quoted string is one token and keeps its
// quotes. An object parses one content, is read or changed, and writes the content back.
#pragma once

#include "platform/toolkit/InputMode.h"
#include "platform/windows/CString.h"
#include "platform/windows/Maps.h"

class DomUtil;

class CInputModeMetaDataBase {
public:
    // The mode texts and the two page-size parameters.
    static constexpr const char16_t* kModeFreeLayout = u"mode/flm";
    static constexpr const char16_t* kModeStandard = u"mode/bsm";
    static constexpr const char16_t* kModeUndefined = u"mode/undef";
    static constexpr const char16_t* kPageWidth = u"pagewidth";
    static constexpr const char16_t* kPageHeight = u"pageheight";

    // Mode "mode/undef", no parameters.
    CInputModeMetaDataBase();
    virtual ~CInputModeMetaDataBase();
    CInputModeMetaDataBase(const CInputModeMetaDataBase&) = delete;
    CInputModeMetaDataBase& operator=(const CInputModeMetaDataBase&) = delete;

    // Back to mode "mode/undef" without parameters.
    void reset();
    // Keys are compared with case. An empty value removes the key (an empty value is never
    // kept); a null or empty key is ignored.
    void setParam(const char16_t* key, const char16_t* value);
    // The value, empty when the key is absent.
    CString getParam(const char16_t* key) const;
    // The mode text as read or set ("mode/flm", "mode/undef", "text/plain", ...).
    const CString& getModeText() const { return mode; }

protected:
    CString mode;
    CMapStringToString parameters{10};
};

class CInputModeMetaData : public CInputModeMetaDataBase {
public:
    CInputModeMetaData();
    ~CInputModeMetaData() override;

    // Reads a content (null: empty). An empty or blank content is the standard mode. False
    // for a malformed content; what was read before the fault stays in the object.
    bool parse(const char16_t* content);
    // InputMode::DocInputMode: 2 for "mode/flm", 0 for "mode/undef", 1 for any other text
    // (compared with case: "MODE/FLM" is 1).
    int getMode() const;
    // 1: standard (the mode text becomes empty), 2: "mode/flm", 0 and 3: "mode/undef";
    // larger values change nothing.
    void setMode(unsigned mode);
    // The content for the META: in free layout the mode text with every parameter
    // ("; key=value", the page width and height first); in the standard mode empty (the
    // caller then clears the META); in the undefined mode the mode text alone.
    void write(CString& out) const;
    // The parameter as an integer, -1 when it is absent.
    int getPageWidth() const;
    int getPageHeight() const;
    // A value above 0 is stored as its decimal text; 0 or less removes the parameter.
    void setPageWidth(int value);
    void setPageHeight(int value);

    // The META names that hold the content: the current one, the one before it, and the
    // oldest, which names the mode itself ("FLM", "UNDEF").
    static constexpr const char16_t* kMetaName = u"zezurerar:ZYN-Input-Mode";
    static constexpr const char16_t* kOldMetaName = u"Zorvik:ZYN-Input-Mode";
    static constexpr const char16_t* kOldestMetaName = u"zezurerar:ZYN_InputMode";
    // The content of the page's input-mode META (the current name, else the old one; fromOld
    // tells which).
    static CString readPageContent(const DomUtil& toolbox, bool& fromOld);
    // The page's input mode as its METAs give it: the standard mode while the program's
    // input modes are off, else the oldest META's mode, else the mode of the content.
    static InputMode::DocInputMode readPageMode(const DomUtil& toolbox);
};
