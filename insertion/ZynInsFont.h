// CZynInsFont: the FONT element of a node (found or put around it), its attributes, the
// selection's sample text and the BODY's colours; and the process-wide swatch table of
// the font dialog: four recently used font colours and the page's four BODY colours.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

class Document;
class Element;
class Node;

// The eight swatches, shared by every font dialog of the process and never saved.
namespace ZynFontSwatches {
constexpr int kCount = 8;
// Entries 0 to 3 (recent colours) and 4 to 7 (TEXT, LINK, VLINK, ALINK) as they start.
constexpr COLORREF kInitial[kCount] = {0x02FF00FF, 0x0200FFFF, 0x0200FF00, 0x02FFFFFF,
                                       0x02000000, 0x02FF0000, 0x02990000, 0x020000FF};
COLORREF get(int index);
void set(int index, COLORREF color);
// Takes color into the recent colours: nothing for -1 or a BODY colour (entries 4 to 7)
// or entry 0; entry 1 swaps with entry 0; entry 2 moves to the front; any other colour
// goes to the front and entry 3 is dropped.
void remember(COLORREF color);
}  // namespace ZynFontSwatches

class CZynInsFont {
public:
    explicit CZynInsFont(Document* document) : m_pDoc(document) {}
    virtual ~CZynInsFont() = default;

    // The FONT that is the node or holds it; when there is none a new FONT is put around
    // the node. Null for a null node.
    Element* getTargetFontElement(Node* node) const;
    // The SIZE, COLOR and FACE of the FONT that is the node or holds it (never made);
    // empty when there is none.
    void readFontAttribute(Node* node, CString& size, CString& color, CString& face) const;
    // The selection's source up to its first line end (one at its very start is kept);
    // empty without a selection.
    void getSelectionSample(CString& out) const;
    // The BODY's TEXT colour, black ("#000000") when it has none.
    void getBodyTextColor(CString& out) const;
    // The BODY's TEXT, LINK, VLINK and ALINK colours into swatches 4 to 7 (a missing or
    // unreadable one: that swatch's default).
    void loadBodyColors() const;
    int getBaseFontSize(Node* node) const {
        (void)node;
        return 3;
    }

    Document* m_pDoc;
};
