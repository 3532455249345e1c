/*
 * Keeps a process-wide table of eight colours and reads or sets up the FONT and BODY data of one
 * document. Entries 0 to 3 shift as colours are remembered, while loadBodyColors refills entries 4
 * to 7 from the BODY; remember skips a colour it finds there. The node methods share one FONT
 * lookup, but getTargetFontElement is the one that may insert an element.
 */
#include "insertion/ZynInsFont.h"

#include "platform/common/ZynColorUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/windows/ProcessState.h"

#include <algorithm>
#include <array>

namespace ZynFontSwatches {

namespace {
std::array<COLORREF, kCount>& table() {
    static std::array<COLORREF, kCount> swatches = [] {
        std::array<COLORREF, kCount> t{};
        std::copy(std::begin(kInitial), std::end(kInitial), t.begin());
        return t;
    }();
    return swatches;
}
void reset() { std::copy(std::begin(kInitial), std::end(kInitial), table().begin()); }
}  // namespace

COLORREF get(int index) { return index >= 0 && index < kCount ? table()[static_cast<std::size_t>(index)] : ZynColorUtil::kNoColor; }

void set(int index, COLORREF color) {
    // Both writers register reset before they touch the table; get does not, as reading leaves the
    // initial colours in place.
    ZynProcessState::registerReset(&reset);
    if (index >= 0 && index < kCount) table()[static_cast<std::size_t>(index)] = color;
}

void remember(COLORREF color) {
    ZynProcessState::registerReset(&reset);
    auto& t = table();
    if (color == ZynColorUtil::kNoColor) return;
    for (int i = 4; i < kCount; ++i)
        if (t[static_cast<std::size_t>(i)] == color) return;
    if (t[0] == color) return;
    if (t[1] == color) {
        std::swap(t[0], t[1]);
    } else if (t[2] == color) {
        t[2] = t[1];
        t[1] = t[0];
        t[0] = color;
    } else {
        // With entries A, B, C, D, taking E gives E, A, B, C. D also comes this way and gives D,
        // A, B, C, so it is not listed twice.
        t[3] = t[2];
        t[2] = t[1];
        t[1] = t[0];
        t[0] = color;
    }
}

}  // namespace ZynFontSwatches

Element* CZynInsFont::getTargetFontElement(Node* node) const {
    if (!node) return nullptr;
    if (Element* font = DomUtBaseCore::isTagExist(EID_FONT, node, true)) return font;
    DomUtBase util(m_pDoc);
    Element* font = util.createElementbyId(EID_FONT);
    if (!font) return nullptr;
    if (!util.insertParent(node, font)) {
        // A FONT that could not be put around the node is deleted, so that it does not stay behind
        // in the document.
        m_pDoc->deleteNodes(font);
        return nullptr;
    }
    return font;
}

void CZynInsFont::readFontAttribute(Node* node, CString& size, CString& color, CString& face) const {
    size.Empty();
    color.Empty();
    face.Empty();
    Element* font = node ? DomUtBaseCore::isTagExist(EID_FONT, node, true) : nullptr;
    if (!font) return;
    size = CString(font->getAttribute(u"SIZE"));
    color = CString(font->getAttribute(u"COLOR"));
    face = CString(font->getAttribute(u"FACE"));
}

void CZynInsFont::getSelectionSample(CString& out) const {
    out.Empty();
    DomUtBase util(m_pDoc);
    if (!m_pDoc || !util.isSelection()) return;
    util.getSelectedSource(out, true, false);
    int end = -1;
    for (int i = 0; i < out.GetLength(); ++i)
        if (out[i] == u'\r' || out[i] == u'\n') {
            end = i;
            break;
        }
    // "ab\r\ncd" gives end 2 and the sample "ab". With a line end at index 0, or none at all (-1),
    // the text stays whole.
    if (end > 0) out = out.Left(end);
}

void CZynInsFont::getBodyTextColor(CString& out) const {
    Element* body = m_pDoc ? m_pDoc->getBODYElement() : nullptr;
    out = body ? CString(body->getAttribute(u"TEXT")) : CString();
    if (out.IsEmpty()) out = CZynRGBUtil::RGB2Str(RGB(0, 0, 0));
}

void CZynInsFont::loadBodyColors() const {
    Element* body = m_pDoc ? m_pDoc->getBODYElement() : nullptr;
    const char16_t* names[4] = {u"TEXT", u"LINK", u"VLINK", u"ALINK"};
    for (int i = 0; i < 4; ++i) {
        const CString value = body ? CString(body->getAttribute(names[i])) : CString();
        COLORREF color = value.IsEmpty() ? ZynColorUtil::kNoColor : ZynColorUtil::ColorNameToColorref(value);
        // A missing LINK (i = 1) puts kInitial[5], 0x02FF0000, into entry 5, so the colour of a
        // page opened earlier does not stay there.
        if (color == ZynColorUtil::kNoColor) color = ZynFontSwatches::kInitial[4 + i];
        ZynFontSwatches::set(4 + i, color);
    }
}
