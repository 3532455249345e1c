// Reading server-side map files (NCSA and CERN forms) and putting area coordinates in the
// one canonical text the store, the list and the canvas compare: the lines of a file cut
// and classified, each area line's coordinates and link taken apart, comments turned into
// the next area's alternative text. The image-map dialog feeds the rows it gets here into
// its store and list; nothing here knows the dialog.
#pragma once

#include "image_map/ImgMapTypes.h"
#include "platform/windows/CString.h"

#include <string>
#include <vector>

// One area of a map file, in file order.
struct ImgMapFileArea {
    ImgMapShapeKind kind = IMGMAP_KIND_NONE;  // IMGMAP_KIND_DEFAULT for a default line
    CString coords;  // canonical: "%d" values, boxes normalised; empty for the default
    CString href;
    CString alt;
};

struct ImgMapFileContent {
    std::vector<ImgMapFileArea> areas;
    // A style line naming CERN or a line in CERN form was found.
    bool cern = false;
    // Coordinate error bits (ImgMapCoords.h): values repaired into range or cut at a
    // character, and lines that could not be read (bit 1) and were left out.
    int errors = 0;
};

namespace ImgMapFile {

// The line starting at first (ending at a CR, an LF or a CR LF, or at last): its length in
// *length, and the start of the line after it; null when first is at or past last.
const char16_t* NextLine(const char16_t* first, const char16_t* last, int* length);
// A CERN line: it starts with "polygon" or "rectangle", or what follows its first space
// (leading spaces left out) starts with "(".
bool IsCERNLine(const CString& line);

// The bodies of area lines (the text after the shape word, leading spaces left out), in
// CERN form when the rest starts with "(", else in NCSA form. Each answers false, with
// error bit 1 set, for a body that holds no coordinates it can read; the coordinates
// come back as read (not yet canonical).
bool GetRectData(const CString& rest, CString& coords, CString& href, int& errors);
bool GetCircleData(const CString& rest, CString& coords, CString& href, int& errors);
bool GetPolyData(const CString& rest, CString& coords, CString& href, int& errors);

// The coordinates of an area of kind as the store keeps them: each value forced into
// -32768..32767 (error bits as for COORDS), written "%d", and rectangle and circle boxes
// normalised.
CString canonicalCoords(ImgMapShapeKind kind, const CString& coords, int& errors);

// Reads a whole map file's text.
ImgMapFileContent read(const CString& text);
// A map file's bytes as text, read in the system's code page (codePage, a Windows code
// page number); false when they cannot be read so.
// The code converter's charset for a Windows code page number (CodeConv::CHARSET_NONE for
// one it does not know).
int charsetOfCodePage(unsigned codePage);
bool decode(const void* bytes, unsigned long length, unsigned codePage, CString& text);
// The text reads as a map file: it has a style line or at least one area line that reads.
bool looksLikeMapFile(const CString& text);

// The link a writer puts for an area without one, so that a web server reads the file.
inline constexpr const char16_t* kNoContentLink = u"nocontent";

// Whether the file at the local path may be written over or removed as a map file: a
// regular file (not a folder, not a link) of a map file's size whose text reads as one.
bool isMapFileAt(const CString& localPath);

// ---- Writing.

// The area line of one area, without its line end. NCSA: the shape word, the link and the
// coordinates ("rect a.html 10,20 110,70"; an area without a link gets kNoContentLink, which
// servers answer with "no content" and the reader reads as no link). CERN: the shape word,
// the coordinates and the link ("rectangle (10,20) (110,70) a.html"); trailing spaces
// dropped. A circle's box gives the centre and half its width. Control characters of the
// link are percent-encoded so that a link never adds a line. Empty for an area of no kind.
CString areaLine(const ImgMapFileArea& area, bool ncsa);
// The whole file: styleHeader followed by "NCSA" or "CERN", then for each area an optional
// "#" comment of its alternative text (control characters as spaces) and its area line,
// every line ended by CR LF.
CString write(const std::vector<ImgMapFileArea>& areas, bool ncsa, const CString& styleHeader);
// The text in the system's code page; false when a character cannot be held there, with
// those characters (each once, in order) in unmappable.
bool encode(const CString& text, unsigned codePage, std::string& bytes, CString& unmappable);

// The link of a map-file line as the reader finds it, with where it starts in the line:
// false for an empty line, a comment, a line without a space and an area without a link
// (kNoContentLink counts as none).
bool findHref(const CString& line, CString& href, int& position);

}  // namespace ImgMapFile
