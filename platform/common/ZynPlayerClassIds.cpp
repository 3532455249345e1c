// CZynMimeUtility: the class ids of the player objects that play files of an extension.
#include "platform/common/ZynMimeUtility.h"

#include <cstdio>

namespace {

constexpr GUID kFlashPlayer{0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr GUID kMediaPlayer{0x6BF52A52, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};
constexpr GUID kMoviePlayer{0x02BF25D5, 0x8C17, 0x4B23, {0xBC, 0x80, 0xD3, 0x48, 0x8A, 0xBD, 0xDC, 0x6B}};
constexpr GUID kStreamPlayer{0xCFCDAA03, 0x8BE4, 0x11CF, {0xB8, 0x4B, 0x00, 0x20, 0xAF, 0xBB, 0xCC, 0xFA}};

struct ExtensionPlayer {
    const char16_t* extension;
    const GUID* player;
};

// Rows point at the constants above, so several extensions share one class id. Extensions stand
// here without a dot, as the lookup strips it before comparing.
constexpr ExtensionPlayer kPlayers[] = {
    {u"swf", &kFlashPlayer},  {u"mov", &kMoviePlayer},   {u"qt", &kMoviePlayer},    {u"avi", &kMediaPlayer},
    {u"wmv", &kMediaPlayer},  {u"asf", &kMediaPlayer},   {u"mpg", &kMediaPlayer},   {u"mpeg", &kMediaPlayer},
    {u"wma", &kMediaPlayer},  {u"wav", &kMediaPlayer},   {u"mid", &kMediaPlayer},   {u"midi", &kMediaPlayer},
    {u"mp3", &kMediaPlayer},  {u"au", &kMediaPlayer},    {u"aif", &kMediaPlayer},   {u"aiff", &kMediaPlayer},
    {u"rm", &kStreamPlayer},  {u"ra", &kStreamPlayer},   {u"ram", &kStreamPlayer},
};

}  // namespace

// Drops one leading dot and ignores case, so ".SWF" finds the "swf" row. A media type does not
// imply a class id: "mp4", "flv" and "webm" have a type in the library's own table but no row
// here, and callers must handle false.
bool CZynMimeUtility::getCLSIDOfExtension(const CString& extension, GUID& clsid) {
    CString ext = extension;
    if (!ext.IsEmpty() && ext[0] == u'.') ext = ext.Mid(1);
    if (ext.IsEmpty()) return false;
    for (const ExtensionPlayer& entry : kPlayers) {
        if (ext.CompareNoCase(entry.extension) == 0) {
            clsid = *entry.player;
            return true;
        }
    }
    return false;
}

CString CZynMimeUtility::getCLSIDString(const GUID& clsid) {
    char text[64];
    // The zero-padded widths matter: a Data1 of 0x02BF25D5 must print as "02BF25D5". Data4 is
    // split into two bytes and six, as the written form of a class id demands. The text is 42
    // characters long, well within the buffer.
    std::snprintf(text, sizeof(text), "clsid:%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned>(clsid.Data1), clsid.Data2, clsid.Data3, clsid.Data4[0], clsid.Data4[1],
                  clsid.Data4[2], clsid.Data4[3], clsid.Data4[4], clsid.Data4[5], clsid.Data4[6], clsid.Data4[7]);
    return CString::fromUtf8(text);
}
