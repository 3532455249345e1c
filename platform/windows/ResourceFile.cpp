// Reading the project's XML resource file with pugixml: strings, dialog templates, menus,
// bitmaps, icons, cursors and profile settings. Styles are numbers or "|"-joined names
// of the platform's style constants. The file is refused over 4 MiB; the reader takes no
// DTD, so no entity from outside the file is ever read. Bitmaps and icons drawn as XPM
// pictures beside the file are read with it (XpmImage.h).
#include "platform/windows/Resources.h"

#include "platform/windows/NameBytes.h"
#include "platform/windows/XpmImage.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

// Style names the resource file may use, with the platform's values.
const std::map<std::string_view, DWORD>& styleNames() {
    // The keys view string literals, so they stay valid for the program's life. The table is one
    // flat list with no notion of control class or of plain and extended styles: a name is
    // accepted wherever a style is read, and names may share a value, as WS_GROUP and
    // WS_MINIMIZEBOX do with 0x00020000.
    static const std::map<std::string_view, DWORD> m = {
        {"WS_OVERLAPPED", 0x00000000}, {"WS_POPUP", 0x80000000}, {"WS_CHILD", 0x40000000},
        {"WS_MINIMIZE", 0x20000000}, {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000},
        {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000},
        {"WS_CAPTION", 0x00C00000}, {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000},
        {"WS_VSCROLL", 0x00200000}, {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000},
        {"WS_THICKFRAME", 0x00040000}, {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000},
        {"WS_MINIMIZEBOX", 0x00020000}, {"WS_MAXIMIZEBOX", 0x00010000},
        {"WS_EX_DLGMODALFRAME", 0x1}, {"WS_EX_TOPMOST", 0x8}, {"WS_EX_ACCEPTFILES", 0x10},
        {"WS_EX_TRANSPARENT", 0x20}, {"WS_EX_TOOLWINDOW", 0x80}, {"WS_EX_CLIENTEDGE", 0x200},
        {"WS_EX_CONTROLPARENT", 0x10000}, {"WS_EX_STATICEDGE", 0x20000},
        {"DS_MODALFRAME", 0x80}, {"DS_SETFONT", 0x40}, {"DS_CONTROL", 0x400}, {"DS_CENTER", 0x800},
        {"DS_3DLOOK", 0x4}, {"DS_FIXEDSYS", 0x8}, {"DS_SHELLFONT", 0x48},
        {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_CHECKBOX", 0x2}, {"BS_AUTOCHECKBOX", 0x3},
        {"BS_RADIOBUTTON", 0x4}, {"BS_3STATE", 0x5}, {"BS_AUTO3STATE", 0x6}, {"BS_GROUPBOX", 0x7},
        {"BS_AUTORADIOBUTTON", 0x9}, {"BS_OWNERDRAW", 0xB}, {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80},
        {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000},
        {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4}, {"ES_PASSWORD", 0x20},
        {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
        {"ES_NUMBER", 0x2000},
        {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1}, {"SS_RIGHT", 0x2}, {"SS_ICON", 0x3}, {"SS_BLACKRECT", 0x4},
        {"SS_ETCHEDHORZ", 0x10}, {"SS_BITMAP", 0xE}, {"SS_OWNERDRAW", 0xD}, {"SS_NOTIFY", 0x100},
        {"SS_CENTERIMAGE", 0x200}, {"SS_SUNKEN", 0x1000}, {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_NOPREFIX", 0x80},
        {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20},
        {"LBS_HASSTRINGS", 0x40}, {"LBS_MULTIPLESEL", 0x8}, {"LBS_EXTENDEDSEL", 0x800}, {"LBS_NOINTEGRALHEIGHT", 0x100},
        {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_DISABLENOSCROLL", 0x1000},
        {"CBS_SIMPLE", 0x1}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3}, {"CBS_OWNERDRAWFIXED", 0x10},
        {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40}, {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200},
        {"LVS_ICON", 0x0}, {"LVS_REPORT", 0x1}, {"LVS_SMALLICON", 0x2}, {"LVS_LIST", 0x3}, {"LVS_SINGLESEL", 0x4},
        {"LVS_SHOWSELALWAYS", 0x8}, {"LVS_SORTASCENDING", 0x10}, {"LVS_OWNERDRAWFIXED", 0x400},
        {"LVS_NOCOLUMNHEADER", 0x4000}, {"LVS_NOSORTHEADER", 0x8000}, {"LVS_EDITLABELS", 0x200},
        {"TVS_HASBUTTONS", 0x1}, {"TVS_HASLINES", 0x2}, {"TVS_LINESATROOT", 0x4}, {"TVS_EDITLABELS", 0x8},
        {"TVS_SHOWSELALWAYS", 0x20}, {"TVS_FULLROWSELECT", 0x1000}, {"TVS_SINGLEEXPAND", 0x400},
        {"TCS_BOTTOM", 0x2}, {"TCS_MULTILINE", 0x200}, {"TCS_BUTTONS", 0x100}, {"TCS_FIXEDWIDTH", 0x400},
        {"UDS_WRAP", 0x1}, {"UDS_SETBUDDYINT", 0x2}, {"UDS_ALIGNRIGHT", 0x4}, {"UDS_AUTOBUDDY", 0x10},
        {"UDS_ARROWKEYS", 0x20}, {"UDS_HORZ", 0x40}, {"UDS_NOTHOUSANDS", 0x80},
        {"TBS_AUTOTICKS", 0x1}, {"TBS_VERT", 0x2}, {"TBS_HORZ", 0x0}, {"TBS_NOTICKS", 0x10}, {"TBS_BOTH", 0x8},
        {"PBS_SMOOTH", 0x1}, {"PBS_VERTICAL", 0x4},
        {"ACS_CENTER", 0x1}, {"ACS_TRANSPARENT", 0x2}, {"ACS_AUTOPLAY", 0x4},
    };
    return m;
}

// Takes decimal or 0x-prefixed hexadecimal with an optional minus sign, spaces and tabs around it
// ignored. The whole remaining text must be digits: "-0x10" gives -16, while "+5" and "1 2" are
// refused. The magnitude may reach 0xFFFFFFFF, so callers that cast to a narrower type decide what
// a large or negative value becomes. On failure out is left untouched.
bool parseNumber(std::string_view s, long long& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (s.empty()) return false;
    bool negative = false;
    if (s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is too short for this test, stays decimal and is then refused at the x.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // Reached with nothing left when the text was a minus sign alone.
    if (s.empty()) return false;
    long long v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        v = v * base + d;
        // Checking after every digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit arithmetic cannot overflow however long the text is.
        if (v > 0xFFFFFFFFLL) return false;
    }
    out = negative ? -v : v;
    return true;
}

// "WS_CHILD | WS_VISIBLE | 0x1": false for an unknown name.
bool parseStyle(const char* text, DWORD& out) {
    // Cleared first, so a null or empty text is a valid style of 0. When a later part is unknown,
    // out keeps the bits gathered so far, and callers must not use it after false.
    out = 0;
    std::string_view s(text ? text : "");
    while (!s.empty()) {
        size_t bar = s.find('|');
        std::string_view part = s.substr(0, bar);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        bool negate = false;
        // NOT clears bits that earlier parts set, so order matters: "WS_VISIBLE | NOT WS_VISIBLE"
        // gives 0, but "NOT WS_VISIBLE | WS_VISIBLE" gives 0x10000000.
        if (part.rfind("NOT ", 0) == 0) {
            negate = true;
            part.remove_prefix(4);
            while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        }
        long long n = 0;
        DWORD value = 0;
        // Numbers are tried before names. An empty part, as between the bars of
        // "WS_CHILD||WS_VISIBLE", is neither and fails in the lookup below.
        if (parseNumber(part, n)) {
            value = static_cast<DWORD>(n);
        } else {
            // The match is exact and case-sensitive.
            auto it = styleNames().find(part);
            if (it == styleNames().end()) return false;
            value = it->second;
        }
        if (negate) out &= ~value;
        else out |= value;
        if (bar == std::string_view::npos) break;
        // Steps past the bar. With nothing after it the loop ends, so a bar at the very end of the
        // text is accepted.
        s.remove_prefix(bar + 1);
    }
    return true;
}

// The whole of a regular file of at most kMaxFileSize bytes. On failure why says what is
// wrong, to follow the file's name: "cannot be opened: " and the system's reason, "is not a
// regular file", "is larger than 4 MiB" or "cannot be read: " and the reason.
bool readWhole(const std::string& path, std::string& data, CString& why) {
    // Answers false so that each failure is a single return. The error number comes in as an
    // argument, taken at the call before the string work here can change errno.
    auto cannotOpen = [&](int error) {
        why = CString::fromUtf8(std::string("cannot be opened: ") + std::strerror(error));
        return false;
    };
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return cannotOpen(errno);
    // On Linux fopen opens a directory for reading and only the read fails, so the directory is
    // reported here with the system's own reason for it.
    if (S_ISDIR(st.st_mode)) return cannotOpen(EISDIR);
    // Opening a pipe could block until a writer comes, and a device may never reach an end, so
    // both are turned away before fopen.
    if (!S_ISREG(st.st_mode)) {
        why = u"is not a regular file";
        return false;
    }
    // Refuses a large file before reading any of it; the loop below checks again, as the file can
    // grow after stat.
    if (static_cast<std::size_t>(st.st_size) > ZynResources::kMaxFileSize) {
        why = u"is larger than 4 MiB";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return cannotOpen(errno);
    data.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        data.append(buffer, n);
        // Stops one buffer past the limit at the latest, so data never holds more than the limit
        // plus 65536 bytes.
        if (data.size() > ZynResources::kMaxFileSize) break;
    }
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may set errno itself. It has meaning only when failed is true.
    const int error = errno;
    std::fclose(f);
    if (failed) {
        why = CString::fromUtf8(std::string("cannot be read: ") + std::strerror(error));
        return false;
    }
    if (data.size() > ZynResources::kMaxFileSize) {
        why = u"is larger than 4 MiB";
        return false;
    }
    return true;
}

// "line L, column C" of a byte offset of a text, both counted from 1, the column in
// characters (a UTF-8 sequence counts once).
std::string lineAndColumn(std::string_view text, std::ptrdiff_t offset) {
    const std::size_t end = std::min<std::size_t>(text.size(), offset < 0 ? 0 : static_cast<std::size_t>(offset));
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        // UTF-8 continuation bytes have 10 as their top two bits and do not move the column, so a
        // two-byte letter advances it by one.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The pixels all the pictures of one resource file may hold together (a file naming one
// large picture many times must not exhaust memory).
constexpr std::size_t kMaxPicturePixels = 4u * 1024u * 1024u;

// Gathers the entries of one resource file without touching the loaded resources, so a file that
// fails halfway leaves them as they were. Its bool methods answer false once error is set, and
// callers pass that straight up; the first problem found is the one reported. Use a fresh Reader
// for each file, since the lists and the pixel total only grow.
struct Reader {
    CString error;
    CString folder;
    std::size_t picturePixels = 0;
    std::vector<std::pair<UINT, CString>> strings;
    std::vector<ZynDialogTemplate> dialogs;
    std::vector<ZynMenuTemplate> menus;
    std::vector<ZynImageResource> images;
    std::vector<std::tuple<CString, CString, int>> profile;

    // Always answers false, so a caller can report and leave in one statement. With "no id" on a
    // string element the message reads "The resource file has no id in <string>."
    bool fail(const pugi::xml_node& n, const char* what) {
        error = CString::fromUtf8(std::string("The resource file has ") + what + " in <" + n.name() + ">.");
        return false;
    }
    // An optional attribute that is missing gives 0, but one that is present must parse even when
    // optional: cx="" or cx="abc" fails as bad, not as missing.
    bool number(const pugi::xml_node& n, const char* attr, long long& out, bool required = true) {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) {
            if (required) return fail(n, (std::string("no ") + attr).c_str());
            out = 0;
            return true;
        }
        if (!parseNumber(a.value(), out)) return fail(n, (std::string("a bad ") + attr).c_str());
        return true;
    }
    bool rect(const pugi::xml_node& n, CRect& r) {
        long long x, y, cx, cy;
        // The position may be left out and is then 0; the size must be given.
        if (!number(n, "x", x, false) || !number(n, "y", y, false) || !number(n, "cx", cx) || !number(n, "cy", cy)) return false;
        if (cx < 0 || cy < 0) return fail(n, "a negative size");
        // The file gives a position and a size, while CRect holds edges: x 7, y 7, cx 200, cy 100
        // become 7, 7, 207, 107. The sums are made in 64 bits before they are narrowed.
        r = CRect(static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + cx), static_cast<LONG>(y + cy));
        return true;
    }
    bool style(const pugi::xml_node& n, const char* attr, DWORD& out) {
        // pugixml answers an empty string for a missing attribute, which parses as style 0, so
        // every style attribute is optional.
        if (!parseStyle(n.attribute(attr).value(), out)) return fail(n, (std::string("an unknown name in ") + attr).c_str());
        return true;
    }
    // A missing attribute and an empty one both give empty text; callers that need a value test
    // IsEmpty.
    static CString text(const pugi::xml_node& n, const char* attr) { return CString::fromUtf8(n.attribute(attr).value()); }

    // Goes by the name's ending, in either case, and wants at least one character before it.
    static bool isXpm(const CString& file) { return file.GetLength() > 4 && file.Right(4).CompareNoCase(u".xpm") == 0; }

    // The pixels of an image's XPM picture, read now so that a picture that is missing or
    // bad fails the load with the rest of the file.
    bool picture(const pugi::xml_node& n, ZynImageResource& r) {
        std::string data;
        CString why;
        if (!readWhole(zynUtf16ToNameBytes(r.file.GetString()), data, why)) {
            // The reasons from readWhole follow a file's name; the added word makes them a clause
            // that can stand after the colon in the message below.
            why = u"it " + why;
        } else if (!ZynXpm::read(data, r.image, r.mask, &why)) {
            // The last character of the decoder's reason is dropped because the message below ends
            // with a full stop of its own.
            why = why.Mid(0, why.GetLength() - 1);
        } else {
            // The total runs over all pictures of the file and is checked after each one is
            // decoded. A single 2048 by 2048 picture reaches the limit of 4194304 pixels exactly
            // and passes; one more pixel in a later picture fails the load. The casts come before
            // the product, so it is not computed in int.
            picturePixels += static_cast<std::size_t>(r.image.width()) * static_cast<std::size_t>(r.image.height());
            if (picturePixels <= kMaxPicturePixels) return true;
            why = u"the file's pictures hold more than 4 mebipixels together";
        }
        // Names the picture as the file wrote it, not the path joined with the folder, and the
        // resource's id, so the caller must have set r.id before calling.
        error = CString::fromUtf8(std::string("The picture ") + n.attribute("file").value() + " of <" + n.name() + "> " +
                                  std::to_string(r.id) + " cannot be read: ") + why + u".";
        return false;
    }

    // Appends the items under parent to out in document order and calls itself for each popup, so
    // submenus nest as the elements do. On false out may be partly filled; the whole load is then
    // given up.
    bool menuItems(const pugi::xml_node& parent, std::vector<ZynMenuTemplateItem>& out) {
        for (pugi::xml_node c : parent.children()) {
            // Text between the elements also appears as child nodes and is passed over.
            if (c.type() != pugi::node_element) continue;
            ZynMenuTemplateItem item;
            std::string_view name = c.name();
            if (name == "separator") {
                item.flags = 0x800;  // MF_SEPARATOR
            } else if (name == "item" || name == "popup") {
                long long id = 0;
                // A popup's id is not read even when given and stays 0; an item must have one.
                if (name == "item" && !number(c, "id", id)) return false;
                item.id = static_cast<UINT>(id);
                item.text = text(c, "text");
                std::string_view flags = c.attribute("flags").value();
                // The words are searched for anywhere in the attribute, so any separator works and
                // unknown words are ignored, unlike in a style. "grayed|checked" gives 0x1 | 0x8 =
                // 0x9.
                if (flags.find("grayed") != std::string_view::npos) item.flags |= 0x1;
                if (flags.find("disabled") != std::string_view::npos) item.flags |= 0x2;
                if (flags.find("checked") != std::string_view::npos) item.flags |= 0x8;
                if (name == "popup") {
                    item.flags |= 0x10;  // MF_POPUP
                    if (!menuItems(c, item.children)) return false;
                }
            } else {
                return fail(c, "an unknown element");
            }
            out.push_back(std::move(item));
        }
        return true;
    }

    // Elements may come in any order. Repeated ids are kept side by side in the lists, and the
    // later one wins when loadXml adds them in turn.
    bool read(const pugi::xml_node& root) {
        if (std::string_view(root.name()) != "resources") {
            error = u"The resource file does not start with <resources>.";
            return false;
        }
        for (pugi::xml_node n : root.children()) {
            if (n.type() != pugi::node_element) continue;
            std::string_view name = n.name();
            long long id = 0;
            if (name == "string") {
                if (!number(n, "id", id)) return false;
                strings.emplace_back(static_cast<UINT>(id), CString::fromUtf8(n.text().get()));
            } else if (name == "dialog") {
                ZynDialogTemplate d;
                d.name = text(n, "name");
                // A dialog with a name needs no id, and an id beside a name is not read: d.id
                // stays 0 and the template is later filed by its name.
                if (d.name.IsEmpty() && !number(n, "id", id)) return false;
                d.id = static_cast<UINT>(id);
                d.caption = text(n, "caption");
                d.className = text(n, "class");
                d.fontName = text(n, "font");
                long long size = 0, menu = 0;
                if (!number(n, "fontsize", size, false) || !number(n, "menu", menu, false)) return false;
                d.fontSize = static_cast<int>(size);
                d.menu = static_cast<UINT>(menu);
                if (!rect(n, d.rect) || !style(n, "style", d.style) || !style(n, "exstyle", d.exStyle)) return false;
                for (pugi::xml_node c : n.children("control")) {
                    ZynDialogItem item;
                    long long cid = 0;
                    if (!number(c, "id", cid, false)) return false;
                    // Control ids keep their low 16 bits, so the customary -1 of a static control
                    // becomes 65535.
                    item.id = static_cast<UINT>(cid & 0xFFFF);
                    item.className = text(c, "class");
                    if (item.className.IsEmpty()) return fail(c, "no class");
                    item.text = text(c, "text");
                    if (!rect(c, item.rect) || !style(c, "style", item.style) || !style(c, "exstyle", item.exStyle)) return false;
                    d.items.push_back(std::move(item));
                }
                dialogs.push_back(std::move(d));
            } else if (name == "menu") {
                ZynMenuTemplate m;
                if (!number(n, "id", id)) return false;
                m.id = static_cast<UINT>(id);
                if (!menuItems(n, m.items)) return false;
                menus.push_back(std::move(m));
            } else if (name == "bitmap" || name == "icon" || name == "cursor") {
                ZynImageResource r;
                r.kind = name == "bitmap" ? ZynImageResource::Bitmap : name == "icon" ? ZynImageResource::Icon : ZynImageResource::Cursor;
                long long w = 0, h = 0, hx = 0, hy = 0;
                r.file = text(n, "file");
                // A bitmap gives its size, or its picture does.
                const bool sized = r.kind == ZynImageResource::Bitmap && !isXpm(r.file);
                if (!number(n, "id", id) || !number(n, "width", w, sized) || !number(n, "height", h, sized) ||
                    !number(n, "hotx", hx, false) || !number(n, "hoty", hy, false))
                    return false;
                if (w < 0 || h < 0) return fail(n, "a negative size");
                r.id = static_cast<UINT>(id);
                // A width or height of 0, or none where it may be left out, falls back to 32. For
                // an XPM picture the real size replaces this further down.
                r.width = static_cast<int>(w ? w : 32);
                r.height = static_cast<int>(h ? h : 32);
                r.hotSpot = CPoint(static_cast<LONG>(hx), static_cast<LONG>(hy));
                // Must come before the picture is read, as picture opens r.file as it stands. An
                // absolute path is kept, and without a folder the name stays relative to the
                // process's current directory.
                if (!r.file.IsEmpty() && r.file[0] != u'/' && !folder.IsEmpty()) r.file = folder + u"/" + r.file;
                if (isXpm(r.file)) {
                    if (!picture(n, r)) return false;
                    // A size beside an XPM picture is optional, but when given it must agree:
                    // width="16" on a 32-pixel-wide picture fails the load. A given 0 counts as no
                    // size.
                    if ((w && w != r.image.width()) || (h && h != r.image.height()))
                        return fail(n, "a size its picture does not have");
                    r.width = r.image.width();
                    r.height = r.image.height();
                }
                images.push_back(std::move(r));
            } else if (name == "profile") {
                long long v = 0;
                if (!number(n, "value", v)) return false;
                profile.emplace_back(text(n, "section"), text(n, "key"), static_cast<int>(v));
            } else {
                // An unknown element, such as a misspelt one, refuses the whole file instead of
                // being skipped.
                return fail(n, "an unknown element");
            }
        }
        return true;
    }
};

}  // namespace

// Works in two stages: the text is checked, parsed and read into a Reader, and only when all of
// that has succeeded are the entries added. An entry replaces one with the same key; other entries
// already held stay.
bool ZynResources::loadXml(const std::string& xml, CString* error, const CString& baseFolder) {
    // Repeated here because callers can pass text that never went through readWhole.
    if (xml.size() > kMaxFileSize) {
        if (error) *error = u"The resource file is larger than 4 MiB.";
        return false;
    }
    pugi::xml_document doc;
    // Without parse_doctype the DTD is skipped: no entity it declares is ever expanded.
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_doctype);
    if (!parsed) {
        if (error)
            *error = CString::fromUtf8(std::string("The resource file is not well-formed XML: ") + parsed.description() + " (" +
                                       lineAndColumn(xml, parsed.offset) + ").");
        return false;
    }
    Reader r;
    r.folder = baseFolder;
    if (!r.read(doc.document_element())) {
        if (error) *error = r.error;
        return false;
    }
    // Adding goes through the same calls a host uses, and the first of them runs a load still
    // pending, so these entries land on top of that file's. When this is itself the pending load,
    // it was already taken off and does not start again.
    for (auto& [id, text] : r.strings) setString(id, text);
    for (auto& d : r.dialogs) addDialog(d);
    for (auto& m : r.menus) addMenu(m);
    for (auto& i : r.images) addImage(i);
    for (auto& [section, key, value] : r.profile) setProfileInt(section, key, value);
    // The empty path marks a file as read without naming it; loadFile gives the name afterwards.
    noteLoaded(CString());
    return true;
}

bool ZynResources::loadFile(const CString& path, CString* error) {
    std::string data;
    CString why;
    if (!readWhole(zynUtf16ToNameBytes(path.GetString()), data, why)) {
        if (error) *error = u"The resource file " + why + u".";
        return false;
    }
    // Picture files are looked up beside the resource file: "res/app.xml" gives the folder "res".
    // A path without a slash gives none.
    int slash = path.ReverseFind(u'/');
    if (!loadXml(data, error, slash > 0 ? path.Left(slash) : CString())) return false;
    // Comes after loadXml succeeded, so a file that fails is never named in later warnings as the
    // one loaded.
    noteLoaded(path);
    return true;
}
