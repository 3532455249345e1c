// Server-side map files written from areas, and the links of their lines found where the
// reader finds them.
#include "image_map/CoordStrings.h"
#include "image_map/ImgMapFile.h"
#include "platform/common/CodeConv.h"

#include <cstdlib>

namespace {

bool isControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// A line-based file read by web servers: a CR or LF inside a link would start a line of
// its own, so control characters are written as %XX. Spaces stay: the readers take a
// link with spaces.
CString lineSafeLink(const CString& link) {
    CString out;
    for (int i = 0; i < link.GetLength(); ++i) {
        const char16_t c = link[i];
        if (isControl(c)) {
            CString escaped;
            escaped.Format(u"%%%02X", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

CString lineSafeText(const CString& text) {
    CString out = text;
    for (int i = 0; i < out.GetLength(); ++i)
        if (isControl(out[i])) out.SetAt(i, u' ');
    return out;
}

CString vertexList(const CString& coords, bool parenthesised) {
    int n = 0;
    POINT* points = StringToPoints(coords, &n);
    CString out;
    for (int i = 0; i < n; ++i) {
        CString vertex;
        if (parenthesised) vertex.Format(u"(%d,%d)", static_cast<int>(points[i].x), static_cast<int>(points[i].y));
        else vertex.Format(u"%d,%d", static_cast<int>(points[i].x), static_cast<int>(points[i].y));
        if (i) out += u" ";
        out += vertex;
    }
    std::free(points);
    return out;
}

}  // namespace

namespace ImgMapFile {

CString areaLine(const ImgMapFileArea& area, bool ncsa) {
    CString word;
    CString coords;
    const CRect box = StringToRect(area.coords);
    switch (area.kind) {
    case IMGMAP_KIND_RECT:
        word = ncsa ? u"rect" : u"rectangle";
        if (ncsa) coords.Format(u"%d,%d %d,%d", box.left, box.top, box.right, box.bottom);
        else coords.Format(u"(%d,%d) (%d,%d)", box.left, box.top, box.right, box.bottom);
        break;
    case IMGMAP_KIND_CIRCLE: {
        word = u"circle";
        // Circle boxes are square; the width alone gives the circle.
        const long long w = static_cast<long long>(box.right) - box.left;
        const long long cx = box.left + w / 2;
        const long long cy = box.top + w / 2;
        if (ncsa) coords.Format(u"%lld,%lld %d,%lld", cx, cy, box.right, cy);
        else coords.Format(u"(%lld,%lld) %lld", cx, cy, w / 2);
        break;
    }
    case IMGMAP_KIND_POLY:
        word = ncsa ? u"poly" : u"polygon";
        coords = vertexList(area.coords, !ncsa);
        break;
    case IMGMAP_KIND_DEFAULT: word = u"default"; break;
    default: return CString();
    }
    CString link = lineSafeLink(area.href);
    CString line;
    if (ncsa) {
        if (link.IsEmpty()) link = kNoContentLink;
        line = word + u" " + link + u" " + coords;
    } else {
        line = word + u" " + coords + u" " + link;
    }
    line.TrimRight();
    return line;
}

CString write(const std::vector<ImgMapFileArea>& areas, bool ncsa, const CString& styleHeader) {
    CString text = styleHeader + (ncsa ? u"NCSA" : u"CERN") + u"\r\n";
    for (const ImgMapFileArea& area : areas) {
        if (!area.alt.IsEmpty()) text += u"#" + lineSafeText(area.alt) + u"\r\n";
        text += areaLine(area, ncsa) + u"\r\n";
    }
    return text;
}

bool encode(const CString& text, unsigned codePage, std::string& bytes, CString& unmappable) {
    bytes.clear();
    unmappable.Empty();
    CodeConv conv(charsetOfCodePage(codePage));
    const char* out = conv.Export(text.GetString(), text.GetLength(), 0, 0);
    if (out) {
        bytes.assign(out, conv.GetExportLength());
        return true;
    }
    for (long index : conv.GetUnmappable())
        if (index >= 0 && index < text.GetLength() && unmappable.Find(text[static_cast<int>(index)]) < 0)
            unmappable += text[static_cast<int>(index)];
    return false;
}

bool findHref(const CString& line, CString& href, int& position) {
    href.Empty();
    position = -1;
    CString trimmed = line;
    trimmed.TrimRight();
    if (trimmed.IsEmpty() || trimmed[0] == u'#') return false;
    const int space = trimmed.Find(u' ');
    if (space < 0) return false;
    int restStart = space + 1;
    while (restStart < trimmed.GetLength() && trimmed[restStart] == u' ') ++restStart;
    const CString word = trimmed.Left(space);
    const CString rest = trimmed.Mid(restStart);
    CString coords;
    int errors = 0;
    bool ok = true;
    if (word.Find(u"poly") >= 0) ok = GetPolyData(rest, coords, href, errors);
    else if (word.Find(u"rect") >= 0) ok = GetRectData(rest, coords, href, errors);
    else if (word.Find(u"circle") >= 0) ok = GetCircleData(rest, coords, href, errors);
    else href = rest;
    if (!ok || href.IsEmpty() || href.CompareNoCase(kNoContentLink) == 0) {
        href.Empty();
        return false;
    }
    // The readers take the link from the start of the rest (NCSA) or from the end of the
    // line (CERN, and a default line, where both are the same).
    const bool cern = !rest.IsEmpty() && rest[0] == u'(';
    position = cern ? trimmed.GetLength() - href.GetLength() : restStart;
    if (position < 0 || trimmed.Mid(position, href.GetLength()) != href) {
        href.Empty();
        position = -1;
        return false;
    }
    return true;
}

}  // namespace ImgMapFile
