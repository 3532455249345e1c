// Server-side map files read into areas, and area coordinates made canonical.
#include "image_map/ImgMapFile.h"

#include "platform/files/FileStatus.h"
#include "image_map/CoordStrings.h"
#include "image_map/ImgMapCoords.h"
#include "image_map/ImgMapTracker.h"
#include "platform/common/CodeConv.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Arrays.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace {

// Turns the text of a map file into areas with canonical coordinates, and judges whether a file on
// disk reads as one. read cuts the text with NextLine, picks a shape from the first word and hands
// the rest of the line to GetRectData, GetCircleData or GetPolyData; what they take apart goes
// through canonicalCoords before the area is stored. Errors are gathered as bits that are set
// along the way and not cleared here. isMapFileAt goes another way: file checks first, then
// decode, then looksLikeMapFile, which judges first words and builds no areas.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// An optional sign and one or more digits, the whole text.
bool isInteger(const CString& text) {
    int i = 0;
    if (i < text.GetLength() && (text[i] == u'+' || text[i] == u'-')) ++i;
    // A sign with nothing after it and an empty text both stop here, so "+" and "" are no
    // integers.
    if (i >= text.GetLength()) return false;
    for (; i < text.GetLength(); ++i)
        if (!isDigit(text[i])) return false;
    return true;
}

// "x,y" with both values integers.
bool isVertex(const CString& block) {
    int comma = block.Find(u',');
    // A leading comma fails the first test, and a second comma ends up in the right-hand part,
    // where isInteger refuses it: "10,20" is a vertex, ",20" and "10,20,30" are not.
    return comma > 0 && isInteger(block.Left(comma)) && isInteger(block.Mid(comma + 1));
}

bool isSpaceBlock(const CString& block) { return !block.IsEmpty() && block[0] == u' '; }

CString trimmedLeft(CString text) {
    text.TrimLeft();
    return text;
}

// The texts inside each "(...)" in order, and what follows the last ")".
void parenthesised(const CString& rest, std::vector<CString>& inner, CString& after) {
    int at = 0;
    int lastClose = -1;
    for (;;) {
        int open = rest.Find(u'(', at);
        if (open < 0) break;
        int close = rest.Find(u')', open + 1);
        // An opening parenthesis without a closing one ends the scan, and the text after the last
        // complete pair, that parenthesis included, goes to after. "(10,20) (110,70) a.html" gives
        // "10,20", "110,70" and "a.html".
        if (close < 0) break;
        inner.push_back(rest.Mid(open + 1, close - open - 1));
        lastClose = close;
        at = close + 1;
    }
    after = lastClose >= 0 ? trimmedLeft(rest.Mid(lastClose + 1)) : CString();
}

// NCSA rectangle and circle bodies: "url x1,y1 x2,y2" (the url may hold spaces, or be
// missing); the link and "x1,y1,x2,y2".
bool twoCorners(const CString& rest, CString& coords, CString& href) {
    CStringArray blocks;
    const int n = ImgMapCoords::getStringBlock(rest, blocks);
    if (n == 0) return false;
    // Words and the spaces between them are separate blocks, so a link of one word and two corners
    // make five: "a.html 10,20 110,70". Six or more mean that the link itself holds spaces.
    if (n < 6) {
        std::vector<CString> words;
        for (int i = 0; i < n; ++i)
            if (!isSpaceBlock(blocks[i])) words.push_back(blocks[i]);
        if (words.empty()) return false;
        size_t corner = 0;
        // A comma in the first word marks it as a corner, which means the line has no link.
        if (words[0].Find(u',') < 0) {
            href = words[0];
            corner = 1;
        } else {
            href.Empty();
        }
        if (corner >= words.size()) return false;
        // The first corner, then everything after the space that follows it.
        CString second;
        for (size_t i = corner + 1; i < words.size(); ++i) {
            if (!second.IsEmpty()) second += u" ";
            second += words[i];
        }
        coords = words[corner] + u"," + second;
        return true;
    }
    href.Empty();
    // Counted from the end, the last four blocks are a space, a corner, a space and a corner; what
    // stands before them is the link with its inner spaces. In "my a.html 10,20 110,70", seven
    // blocks, the first three give "my a.html".
    for (int i = 0; i < n - 4; ++i) href += blocks[i];
    href.TrimRight();
    coords = blocks[n - 3] + u"," + blocks[n - 1];
    return true;
}

// The result holds at least one value, because a piece is stored before the search for commas
// ends; GetCircleData relies on this when it takes element 0 unchecked. A piece that is no number
// counts as 0.
std::vector<int> valuesOf(const CString& coords) {
    std::vector<int> values;
    CString rest = coords;
    for (;;) {
        int comma = rest.Find(u',');
        CString piece = comma < 0 ? rest : rest.Left(comma);
        piece.Trim();
        double v = std::atof(piece.toUtf8().c_str());
        // The value is limited while still a double, since converting one outside the range of int
        // is undefined. Fractions are cut off: "12.7" gives 12.
        values.push_back(static_cast<int>(std::fmax(std::fmin(v, 2147483647.0), -2147483648.0)));
        if (comma < 0) break;
        rest = rest.Mid(comma + 1);
    }
    return values;
}

// Undoes what areaLine does when it writes kNoContentLink for an area without a link, so an empty
// link survives writing and reading.
CString noContentIsEmpty(const CString& href) {
    return href.CompareNoCase(ImgMapFile::kNoContentLink) == 0 ? CString() : href;
}

}  // namespace

namespace ImgMapFile {

// Callers loop by passing the returned pointer back as first. A last line without a line end
// returns last itself, and the call after that returns null, so a final line end adds no empty
// line. length may be null.
const char16_t* NextLine(const char16_t* first, const char16_t* last, int* length) {
    if (!first || !last || first >= last) {
        if (length) *length = 0;
        return nullptr;
    }
    const char16_t* p = first;
    while (p < last && *p != u'\r' && *p != u'\n') ++p;
    if (length) *length = static_cast<int>(p - first);
    if (p < last) {
        // CR LF is one line end; taken as two it would yield an empty line between. The bound is
        // tested before p[1] is read, so nothing at or past last is touched.
        if (*p == u'\r' && p + 1 < last && p[1] == u'\n') p += 2;
        else ++p;
    }
    return p;
}

// The answer only feeds the cern flag of read. How a body is taken apart is decided separately in
// each reader, by its leading "(".
bool IsCERNLine(const CString& line) {
    if (line.Left(7) == u"polygon" || line.Left(9) == u"rectangle") return true;
    int space = line.Find(u' ');
    if (space < 0) return false;
    CString rest = trimmedLeft(line.Mid(space + 1));
    return !rest.IsEmpty() && rest[0] == u'(';
}

bool GetRectData(const CString& rest, CString& coords, CString& href, int& errors) {
    if (!rest.IsEmpty() && rest[0] == u'(') {
        std::vector<CString> inner;
        CString after;
        parenthesised(rest, inner, after);
        // Two corners are required and further pairs are ignored.
        if (inner.size() < 2) {
            errors |= 1;
            return false;
        }
        coords = inner[0] + u"," + inner[1];
        href = after;
        return true;
    }
    if (!twoCorners(rest, coords, href)) {
        errors |= 1;
        return false;
    }
    return true;
}

// Both forms end as the box around the circle. CERN gives centre and radius: "(60,45) 25 a.html"
// becomes "35,20,85,70". NCSA gives the centre and a point on the edge: "a.html 60,45 110,45" has
// radius 50 and becomes "10,-5,110,95".
bool GetCircleData(const CString& rest, CString& coords, CString& href, int& errors) {
    int x = 0;
    int y = 0;
    long long r = 0;
    if (!rest.IsEmpty() && rest[0] == u'(') {
        int close = rest.Find(u')');
        if (close < 0) {
            errors |= 1;
            return false;
        }
        std::vector<int> centre = valuesOf(rest.Mid(1, close - 1));
        x = centre[0];
        y = centre.size() > 1 ? centre[1] : 0;
        CString after = trimmedLeft(rest.Mid(close + 1));
        // The first space after the centre ends the radius; everything behind it is the link.
        int space = after.Find(u' ');
        CString radius = space < 0 ? after : after.Left(space);
        r = valuesOf(radius)[0];
        href = space < 0 ? CString() : trimmedLeft(after.Mid(space + 1));
    } else {
        CString pairs;
        if (!twoCorners(rest, pairs, href)) {
            errors |= 1;
            return false;
        }
        std::vector<int> v = valuesOf(pairs);
        // A missing second corner leaves fewer than four values, so the list is padded with zeros
        // before v[3] is read.
        v.resize(4, 0);
        x = v[0];
        y = v[1];
        // The radius is the distance to the edge point, whichever way it lies.
        const double dx = double(v[2]) - x;
        const double dy = double(v[3]) - y;
        r = std::llround(std::sqrt(dx * dx + dy * dy));
    }
    CString box;
    // r is a long long, which makes each sum one too: it matches "%lld" and cannot overflow int
    // before canonicalCoords brings the values into range.
    box.Format(u"%lld,%lld,%lld,%lld", x - r, y - r, x + r, y + r);
    coords = box;
    return true;
}

bool GetPolyData(const CString& rest, CString& coords, CString& href, int& errors) {
    if (!rest.IsEmpty() && rest[0] == u'(') {
        std::vector<CString> inner;
        CString after;
        parenthesised(rest, inner, after);
        if (inner.empty()) {
            errors |= 1;
            return false;
        }
        coords.Empty();
        for (size_t i = 0; i < inner.size(); ++i) coords += (i ? u"," : u"") + inner[i];
        href = after;
        return true;
    }
    CStringArray blocks;
    const int n = ImgMapCoords::getStringBlock(rest, blocks);
    // The outline is found by walking back from the end of the line until a block is no vertex, so
    // a link with spaces stays whole: "my a.html 1,2 3,4 5,6" gives the link "my a.html" and
    // "1,2,3,4,5,6". first stays n when there are no blocks or the last word is no vertex.
    int first = n;  // the first block of the vertex run
    for (int i = n - 1; i >= 0; --i) {
        if (isSpaceBlock(blocks[i])) continue;
        if (!isVertex(blocks[i])) break;
        first = i;
    }
    if (first == n) {
        // The line ends in something that is no vertex: nothing to read as an outline.
        errors |= 1;
        return false;
    }
    coords.Empty();
    for (int i = first; i < n; ++i) {
        if (isSpaceBlock(blocks[i])) continue;
        if (!coords.IsEmpty()) coords += u",";
        coords += blocks[i];
    }
    href.Empty();
    for (int i = 0; i < first; ++i) href += blocks[i];
    href.Trim();
    return true;
}

// The values are repaired first, in place and with their error bits, and only then parsed into a
// shape. A box with swapped corners, "110,70,10,20", comes back as "10,20,110,70", so equal areas
// compare equal as text.
CString canonicalCoords(ImgMapShapeKind kind, const CString& coords, int& errors) {
    CString text = coords;
    ImgMapCoords::initCoordsString(text, errors);
    if (kind == IMGMAP_KIND_RECT || kind == IMGMAP_KIND_CIRCLE) {
        CRect box = StringToRect(text);
        box.NormalizeRect();
        return RectToString(box.left, box.top, box.right, box.bottom);
    }
    if (kind == IMGMAP_KIND_POLY) {
        int n = 0;
        POINT* points = StringToPoints(text, &n);
        CString out = PointsToString(points, n);
        // The point array belongs to the caller and is released with free, not delete.
        std::free(points);
        return out;
    }
    return text;
}

ImgMapFileContent read(const CString& text) {
    ImgMapFileContent content;
    const char16_t* at = text.GetString();
    const char16_t* end = at + text.GetLength();
    CString pendingAlt;
    int length = 0;
    for (const char16_t* next; (next = NextLine(at, end, &length)) != nullptr; at = next) {
        CString line(std::u16string(at, static_cast<size_t>(length)).c_str());
        line.TrimRight();
        if (line.IsEmpty()) continue;
        // Style lines also start with "#", so they must be caught before the comment test or they
        // would become the next area's alternative text.
        if (line.Left(3) == u"#%#") {
            if (line.Find(u"CERN") >= 0) content.cern = true;
            continue;
        }
        if (line[0] == u'#') {
            // A later comment replaces an earlier one; only the last before an area line is kept.
            pendingAlt = line.Mid(1);
            continue;
        }
        if (IsCERNLine(line)) content.cern = true;
        const int space = line.Find(u' ');
        const CString word = space < 0 ? line : line.Left(space);
        const CString rest = space < 0 ? CString() : trimmedLeft(line.Mid(space + 1));
        ImgMapFileArea area;
        area.alt = pendingAlt;
        // The text is used up even if this line is then rejected, so it cannot slip to the next
        // area.
        pendingAlt.Empty();
        if (rest.IsEmpty() && word.CompareNoCase(u"default") == 0) {
            // The CERN writer's default area without a link.
            area.kind = IMGMAP_KIND_DEFAULT;
            content.areas.push_back(area);
            continue;
        }
        if (rest.IsEmpty()) {
            // A shape word alone says nothing that could be kept.
            content.errors |= 1;
            continue;
        }
        bool ok = true;
        // The shape words are searched for inside the first word, so "poly" also covers "polygon"
        // and "rect" covers "rectangle".
        if (word.Find(u"poly") >= 0) {
            area.kind = IMGMAP_KIND_POLY;
            ok = GetPolyData(rest, area.coords, area.href, content.errors);
        } else if (word.Find(u"rect") >= 0) {
            area.kind = IMGMAP_KIND_RECT;
            ok = GetRectData(rest, area.coords, area.href, content.errors);
        } else if (word.Find(u"circle") < 0) {
            area.kind = IMGMAP_KIND_DEFAULT;
            area.href = rest;
        } else {
            area.kind = IMGMAP_KIND_CIRCLE;
            ok = GetCircleData(rest, area.coords, area.href, content.errors);
        }
        // The reader has already set the error bit; the line is left out and reading goes on.
        if (!ok) continue;
        if (area.kind != IMGMAP_KIND_DEFAULT) area.coords = canonicalCoords(area.kind, area.coords, content.errors);
        area.href = noContentIsEmpty(area.href);
        content.areas.push_back(area);
    }
    return content;
}

// encode uses this mapping as well as decode, so a case changed here affects writing and reading
// alike.
int charsetOfCodePage(unsigned codePage) {
    int charset = CodeConv::CHARSET_NONE;
    switch (codePage) {
    case 932: charset = CodeConv::CHARSET_SHIFT_JIS; break;
    case 50220:
    case 50221:
    case 50222: charset = CodeConv::CHARSET_ISO2022JP; break;
    case 20932:
    case 51932: charset = CodeConv::CHARSET_EUC_JP; break;
    case 65001: charset = CodeConv::CHARSET_UTF8; break;
    case 936:
    case 54936: charset = CodeConv::CHARSET_GB18030; break;
    default: break;  // a code page the converter does not know: its detection decides
    }
    return charset;
}

bool decode(const void* bytes, unsigned long length, unsigned codePage, CString& text) {
    const int charset = charsetOfCodePage(codePage);
    CodeConv conv;
    const char16_t* decoded = conv.Import(bytes, length, charset, false);
    if (!decoded) return false;
    // Copied out while conv still exists; text is left untouched when the import fails.
    text = CString(std::u16string(decoded, conv.GetLength()).c_str());
    return true;
}

bool looksLikeMapFile(const CString& text) {
    // Every line a comment or an area line of a known shape, and at least one of those or
    // a style line: a page or another text file never reads so.
    static const char16_t* const kShapes[] = {u"rect", u"rectangle", u"circle", u"circ", u"poly",
                                              u"polygon", u"default", u"point"};
    const char16_t* at = text.GetString();
    const char16_t* end = at + text.GetLength();
    int length = 0;
    bool found = false;
    for (const char16_t* next; (next = NextLine(at, end, &length)) != nullptr; at = next) {
        CString line(std::u16string(at, static_cast<size_t>(length)).c_str());
        line.Trim();
        if (line.IsEmpty()) continue;
        if (line.Left(3) == u"#%#") {
            found = true;
            continue;
        }
        // Comments neither count nor spoil the result: a text of nothing but comments is no map
        // file.
        if (line[0] == u'#') continue;
        const int space = line.Find(u' ');
        CString word = space < 0 ? line : line.Left(space);
        word.MakeLower();
        bool known = false;
        for (const char16_t* shape : kShapes) known = known || word == shape;
        // One unknown first word rejects the whole text. Words are compared whole and in lower
        // case, so "RECT" passes and "rectx" does not.
        if (!known) return false;
        found = true;
    }
    return found;
}

bool isMapFileAt(const CString& localPath) {
    namespace fs = std::filesystem;
    // Map files are small text files; anything larger is not one.
    constexpr std::uintmax_t kMaxMapFileSize = 4u * 1024u * 1024u;
    const fs::path path(zynNativePath(localPath.GetString()));
    std::error_code ec;
    // symlink_status looks at the link itself, not at its target, so a link is refused even if it
    // leads to a regular file. The error_code forms report a missing path without throwing.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::is_regular_file(status)) return false;
    const std::uintmax_t size = fs::file_size(path, ec);
    // Tested before reading, so a huge file is never loaded into memory. A size of exactly 4194304
    // bytes still passes.
    if (ec || size > kMaxMapFileSize) return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open is neither good nor at its end.
    if (!in.good() && !in.eof()) return false;
    COptionEngineer* options = COptionEngineer::getInstance();
    CString text;
    if (!decode(bytes.data(), static_cast<unsigned long>(bytes.size()), options ? options->defaultCodePage : 932, text))
        return false;
    return looksLikeMapFile(text);
}

}  // namespace ImgMapFile
