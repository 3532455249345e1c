// The rules of the clean-up check: each looks at one node and reports at most one finding.
// The walk that applies them, and which kinds get which, is in HtmlCleanCheck.cpp.
#include "checking/HtmlCleanCheck.h"

#include "checking/CheckText.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"

#include <vector>

using zyndom::asElement;
using zyndom::idOf;

namespace {

// Declarations of inline styles that office programs write and browsers ignore.
const char16_t* const kWordStyleNames[] = {
    u"mso-", u"tab-stops", u"tab-interval", u"language", u"text-underline", u"text-effect",
    u"text-line-through", u"font-color", u"horiz-align", u"list-image-", u"separator-image",
    u"table-border-color-", u"vert-align", u"vnd.ms-excel.numberformat",
};
// Compared from the first character on, so a name such as "o:p" is found by "o:", while "/o:p"
// needs the entry with the slash.
const char16_t* const kWordXmlPrefixes[] = {
    u"o:", u"/o:", u"w:", u"/w:", u"x:", u"/x:", u"p:", u"/p:", u"v:", u"/v:",
};
const char16_t* const kWordXmlns[] = {u"xmlns:o", u"xmlns:w", u"xmlns:x", u"xmlns:p", u"xmlns:v"};
const char16_t* const kWordLinkRels[] = {
    u"file-list", u"edit-time-data", u"ole-object-data", u"original-file", u"preview",
};
const char16_t* const kWordHeadRules[] = {u"@page", u"@font-face", u"@list"};

bool sameName(const Node* a, const Node* b) { return isSameTextNoCase(a->getNodeName(), b->getNodeName()); }

// Searching backwards from position 0 leaves index 0 as the one place a match can start, so the
// rest of the text is not scanned.
bool beginsWith(const std::u16string& text, const char16_t* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The length test has to come first: with a suffix longer than the text, the unsigned subtraction
// would wrap round to a huge position.
bool endsWith(const std::u16string& text, const std::u16string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The brother a merge looks at: the sibling just before, for a CENTER the nearest one
// that is not empty.
Node* brotherOf(const Node* e) {
    return idOf(e) == EID_CENTER ? e->getNonEmptyPreviousSibling() : e->getPreviousSibling();
}

// The TD and TH children of a row; none when any of them spans rows or columns.
std::vector<Element*> cellsOf(const Node* row) {
    std::vector<Element*> cells;
    for (Node* k = row->getFirstChild(); k; k = k->getNextSibling()) {
        Element* cell = asElement(k);
        if (!cell || (cell->getElementID() != EID_TD && cell->getElementID() != EID_TH)) continue;
        // With a span in the row, the index in the vector no longer tells the column. Returning an
        // empty vector, even after some cells were collected, makes the size tests in
        // checkTableSize find nothing to compare.
        if (cell->hasAttribute(u"colspan") || cell->hasAttribute(u"rowspan")) return {};
        cells.push_back(cell);
    }
    return cells;
}

bool sameAttributes(const Element* e, const Element* b) {
    if (!e->hasAttributes() && !b->hasAttributes()) return true;
    if (!e->hasAttributes() || !b->hasAttributes()) return false;
    if (e->getAttributeCount() != b->getAttributeCount()) return false;
    // Looked up by name, so the order in which the attributes were written plays no part. Values
    // are compared without case: color=Red equals color=RED.
    for (const Attr* a : e->getAttrNodes())
        if (!isSameTextNoCase(b->getAttribute(a->getName()), e->getAttribute(a->getName()))) return false;
    return true;
}

}  // namespace

bool CHtmlCleanCheck::checkEmptyPhrase(Element* e, CAccArray* list) {
    // Each rule in this file opens with the switch of its group, so a group that is off answers
    // false before the node is looked at.
    if (!m_bGroup[GROUP_EMPTY]) return false;
    // Only the texts count: an element holding nothing but blanks and images is empty.
    for (Node* n = e->nextInTree(e); n; n = n->nextInTree(e)) {
        const Text* text = zyndom::asText(n);
        if (text && !text->isSpaceText()) return false;
    }
    addFinding(list, CLEAN_EMPTY_TAG, e);
    // The mark tells the merge rules that this element already has a finding: checkMergeBrother
    // steps back past it and checkMergeAncestor does not choose it as a target.
    e->setMark(1);
    return true;
}

bool CHtmlCleanCheck::checkMergeBrother(Element* e, CAccArray* list) {
    if (!m_bGroup[GROUP_MERGE_BROTHER]) return false;
    // For kinds other than CENTER, a text directly before the element is the brother, so the cast
    // gives null and the two are not merged across it.
    Element* brother = asElement(brotherOf(e));
    if (!brother) return false;
    // Two CENTERs are one block of text unless a paragraph stands at their seam.
    if (e->getElementID() == EID_CENTER && brother->getElementID() == EID_CENTER &&
        idOf(e->getNonEmptyFirstChild()) != EID_P && idOf(brother->getNonEmptyLastChild()) != EID_P)
        return false;
    if (!sameName(brother, e)) return false;
    // A brother reported already merges into the first of the run.
    Node* partner = brother;
    // In a run of three B elements, the second is reported with the first as partner and marked.
    // The third finds the second marked, steps back and also names the first. This relies on
    // brothers being checked from first to last; a text or another kind met on the way back ends
    // the rule without a finding.
    while (partner->getMark()) {
        partner = brotherOf(partner);
        if (!partner || !partner->isElement() || !sameName(partner, e)) return false;
    }
    if (!sameAttributes(e, brother)) return false;
    // The partner travels as an integer that holds a Node pointer, so the finding can be used only
    // as long as that node lives.
    addFinding(list, CLEAN_MERGE_BROTHER, e, reinterpret_cast<intptr_t>(partner));
    e->setMark(1);
    return true;
}

// Climbs through ancestors that have a single child, looking for one of the same name. In FONT > B
// > FONT, with one child at each level, the inner FONT passes B and is reported with the outer
// FONT as its target. An element with its own style attribute is left out from the start.
bool CHtmlCleanCheck::checkMergeAncestor(Element* e, CAccArray* list) {
    if (!m_bGroup[GROUP_MERGE_ANCESTOR] || e->hasAttribute(u"style")) return false;
    for (Node* a = e->getParentNode(); a; a = a->getParentNode()) {
        // This test comes before the name is compared, so the matching ancestor too must have no
        // second child. Otherwise the merge would also touch content outside the element.
        if (a->getChildLength() > 1 || isSameTextNoCase(a->getNodeName(), u"BODY")) return false;
        // A marked ancestor has a finding of its own; it is passed over and the climb goes on to
        // the next one.
        if (a->isElement() && !a->getMark() && sameName(a, e)) {
            addFinding(list, CLEAN_MERGE_ANCESTOR, e, reinterpret_cast<intptr_t>(a));
            e->setMark(1);
            return true;
        }
    }
    return false;
}

// Height and width are judged separately, so one cell can add two findings although the answer is
// a single true.
bool CHtmlCleanCheck::checkTableSize(Element* cell, CAccArray* list) {
    if (!m_bGroup[GROUP_TABLE]) return false;
    Node* row = cell->getParentNode();
    if (idOf(row) != EID_TR) return false;
    Node* section = row->getParentNode();
    // The row may stand directly in the TABLE or one level deeper, in a section of it. Rows nested
    // in any other way are not examined.
    if (!section || (idOf(section) != EID_TABLE && idOf(section->getParentNode()) != EID_TABLE)) return false;

    bool reported = false;
    const std::vector<Element*> cells = cellsOf(row);
    // The first cell of the row is the measure and is not reported itself; a later cell that
    // repeats its height is.
    if (cell->hasAttribute(u"height") && !cells.empty() && cells.front() != cell &&
        isSameTextNoCase(cell->getAttribute(u"height"), cells.front()->getAttribute(u"height"))) {
        addFinding(list, CLEAN_TABLE_HEIGHT, cell);
        reported = true;
    }
    if (cell->hasAttribute(u"width") && !cells.empty()) {
        // Only rows with the same parent count, so in a table with sections a cell is measured
        // against the first row of its own section.
        std::vector<Node*> rows;
        for (Node* k = section->getFirstChild(); k; k = k->getNextSibling())
            if (idOf(k) == EID_TR) rows.push_back(k);
        if (rows.size() >= 2 && rows.front() != row) {
            size_t k = 0;
            while (k < cells.size() && cells[k] != cell) ++k;
            // Cells are paired by index. A third cell (k = 2) has no counterpart in a first row of
            // two cells, since 2 < 2 fails, and a first row with spans comes back empty; neither
            // gives a width finding.
            const std::vector<Element*> first = cellsOf(rows.front());
            if (k < cells.size() && k < first.size() &&
                isSameTextNoCase(cell->getAttribute(u"width"), first[k]->getAttribute(u"width"))) {
                addFinding(list, CLEAN_TABLE_WIDTH, cell);
                reported = true;
            }
        }
    }
    return reported;
}

// Reports a colour that repeats what already lies behind the element, such as a TD with bgcolor
// #FFF in a TR with #fff.
bool CHtmlCleanCheck::checkTableBgcolor(Element* e, CAccArray* list) {
    if (!m_bGroup[GROUP_TABLE] || !e->hasAttribute(u"bgcolor")) return false;
    // The colour that shows through: the nearest ancestor's, unless a TABLE or a background
    // picture comes first.
    for (Node* a = e->getParentNode(); a; a = a->getParentNode()) {
        Element* holder = asElement(a);
        if (!holder) return false;
        // Asked before the TABLE test below, so the colour of the TABLE itself is still compared;
        // only what lies outside it is not.
        if (holder->hasAttribute(u"bgcolor")) {
            // An ancestor with both a colour and a picture shows the picture, so the element's own
            // colour is not redundant even when the two colours are equal.
            if (holder->hasAttribute(u"background") ||
                !isSameTextNoCase(holder->getAttribute(u"bgcolor"), e->getAttribute(u"bgcolor")))
                return false;
            addFinding(list, CLEAN_TABLE_BGCOLOR, e);
            return true;
        }
        if (holder->getElementID() == EID_TABLE || holder->hasAttribute(u"background")) return false;
    }
    return false;
}

bool CHtmlCleanCheck::checkWordInlineStyle(Element* e, CAccArray* list) {
    if (!m_bGroup[GROUP_WORD] || !e->hasAttribute(u"style")) return false;
    CString style = e->getAttribute(u"style");
    // Find distinguishes case and the names in the table are lower case, so the style is lowered
    // first.
    style.MakeLower();
    for (const CString& declaration : splitPieces(style, u';'))
        for (const char16_t* name : kWordStyleNames)
            if (declaration.Find(name) >= 0) {
                addFinding(list, CLEAN_WORD_INLINE_STYLE, e);
                return true;
            }
    return false;
}

bool CHtmlCleanCheck::checkWordHeadStyle(Node* n, CAccArray* list) {
    if (!m_bGroup[GROUP_WORD] || n->getNodeType() != Node::CDATA_SECTION_NODE ||
        idOf(n->getParentNode()) != EID_STYLE)
        return false;
    CString sheet = static_cast<CharacterData*>(n)->getData();
    sheet.MakeLower();
    // Cutting at the closing brace leaves pieces of the form "selector { body". From "@font-face
    // {font-family:X" the part before the brace is "@font-face". A piece without a brace gets an
    // empty selector and matches nothing.
    for (const CString& rule : splitPieces(sheet, u'}')) {
        const int brace = rule.Find(u'{');
        CString selector = brace >= 0 ? rule.Left(brace) : CString();
        selector.Trim();
        for (const char16_t* name : kWordHeadRules)
            if (selector.Find(name) >= 0) {
                addFinding(list, CLEAN_WORD_HEAD_STYLE, n);
                return true;
            }
    }
    return false;
}

bool CHtmlCleanCheck::checkWordCommentHigh(Node* n, CAccArray* list) {
    if (!m_bGroup[GROUP_WORD]) return false;
    if (n->getNodeType() == Node::COMMENT_NODE) {
        if (!static_cast<Comment*>(n)->isConditionalMarkup()) return false;
    } else {
        if (!n->isElement()) return false;
        // The same markup can also reach the tree as an element; it is then known by its source
        // text, for example "<![endif]>".
        const std::u16string tag = static_cast<Element*>(n)->getStartSource();
        if (!beginsWith(tag, u"<![") || !endsWith(tag, u"]>")) return false;
    }
    addFinding(list, CLEAN_WORD_COMMENT_HIGH, n);
    return true;
}

bool CHtmlCleanCheck::checkWordCommentLow(Node* n, CAccArray* list) {
    if (!m_bGroup[GROUP_WORD]) return false;
    // The cast is made without a look at the node type, so the caller must pass character data
    // only.
    const std::u16string& data = static_cast<CharacterData*>(n)->data();
    // The empty test guards front() and back(), which are undefined on an empty string. Data such
    // as "[endif]" passes.
    if (data.empty() || data.front() != u'[' || data.back() != u']') return false;
    addFinding(list, CLEAN_WORD_COMMENT_LOW, n);
    return true;
}

bool CHtmlCleanCheck::checkWordXml(Element* e, CAccArray* list) {
    if (!m_bGroup[GROUP_WORD]) return false;
    const std::u16string name = e->getNodeName();
    for (const char16_t* prefix : kWordXmlPrefixes)
        if (beginsWith(name, prefix)) {
            addFinding(list, CLEAN_WORD_XML, e);
            return true;
        }
    return false;
}

bool CHtmlCleanCheck::checkWordXmlns(Element* e, CAccArray* list) {
    if (!m_bGroup[GROUP_WORD]) return false;
    // The first hit returns, so an element declaring both xmlns:o and xmlns:w still gets one
    // finding.
    for (const char16_t* name : kWordXmlns)
        if (e->hasAttribute(name)) {
            addFinding(list, CLEAN_WORD_XMLNS, e);
            return true;
        }
    return false;
}

bool CHtmlCleanCheck::checkWordLink(Element* e, CAccArray* list) {
    if (!m_bGroup[GROUP_WORD]) return false;
    const CString rel = e->getAttribute(u"rel");
    if (rel.IsEmpty()) return false;
    // The whole value must equal the word; a rel that lists several words does not match.
    for (const char16_t* word : kWordLinkRels)
        if (isSameTextNoCase(rel, word)) {
            addFinding(list, CLEAN_WORD_LINK, e);
            return true;
        }
    return false;
}

bool CHtmlCleanCheck::checkWordMeta(Element* e, CAccArray* list) {
    if (!m_bGroup[GROUP_WORD]) return false;
    const CString name = e->getAttribute(u"name");
    if (name.IsEmpty()) return false;
    // The first two names are enough by themselves. Generator is also written by other programs,
    // so its content has to name Microsoft as well.
    const bool office = isSameTextNoCase(name, u"ProgId") || isSameTextNoCase(name, u"Originator") ||
                        (isSameTextNoCase(name, u"Generator") && e->hasAttribute(u"content") &&
                         e->getAttribute(u"content").find(u"Microsoft") != std::u16string::npos);
    if (!office) return false;
    addFinding(list, CLEAN_WORD_META, e);
    return true;
}
