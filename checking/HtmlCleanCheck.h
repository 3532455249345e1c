// CHtmlCleanCheck: looks through a page for markup that can be removed or simplified (empty
// elements, elements that repeat a brother or an ancestor, table cells that repeat their
// row's or table's size and colour, office markup, and every P and FONT for conversion) and
// reports each as a CLEAN_* finding. It changes nothing but the DOM's one-byte node marks,
// which it uses to remember what it reported; the clean operations are in HtmlClean.h.
//
// Which of the seven groups of rules run is the user's "htmlClean" switch string in the
// options key (one "1" per group that is on), read once when the check is built.
#pragma once

#include "checking/AccElem.h"

#include <cstdint>

class CQelHTMLView;
class Document;
class Element;
class Node;

class CHtmlCleanCheck {
public:
    // The groups of rules, by their place in the switch string.
    enum Group {
        GROUP_EMPTY = 0,
        GROUP_MERGE_BROTHER = 1,
        GROUP_MERGE_ANCESTOR = 2,
        GROUP_TABLE = 3,
        GROUP_WORD = 4,
        GROUP_P = 5,
        GROUP_FONT = 6,
        GROUP_COUNT = 7,
    };
    static constexpr const char16_t* kSwitchValue = u"htmlClean";

    // Finding codes.
    static constexpr const char16_t* CLEAN_EMPTY_TAG = u"CLEAN_EMPTY_TAG";
    static constexpr const char16_t* CLEAN_MERGE_BROTHER = u"CLEAN_MERGE_BROTHER";
    static constexpr const char16_t* CLEAN_MERGE_ANCESTOR = u"CLEAN_MERGE_ANCESTOR";
    static constexpr const char16_t* CLEAN_TABLE_HEIGHT = u"CLEAN_TABLE_HEIGHT";
    static constexpr const char16_t* CLEAN_TABLE_WIDTH = u"CLEAN_TABLE_WIDTH";
    static constexpr const char16_t* CLEAN_TABLE_BGCOLOR = u"CLEAN_TABLE_BGCOLOR";
    static constexpr const char16_t* CLEAN_WORD_INLINE_STYLE = u"CLEAN_WORD_INLINE_STYLE";
    static constexpr const char16_t* CLEAN_WORD_HEAD_STYLE = u"CLEAN_WORD_HEAD_STYLE";
    static constexpr const char16_t* CLEAN_WORD_COMMENT_HIGH = u"CLEAN_WORD_COMMENT_HIGH";
    static constexpr const char16_t* CLEAN_WORD_COMMENT_LOW = u"CLEAN_WORD_COMMENT_LOW";
    static constexpr const char16_t* CLEAN_WORD_XML = u"CLEAN_WORD_XML";
    static constexpr const char16_t* CLEAN_WORD_XMLNS = u"CLEAN_WORD_XMLNS";
    static constexpr const char16_t* CLEAN_WORD_LINK = u"CLEAN_WORD_LINK";
    static constexpr const char16_t* CLEAN_WORD_META = u"CLEAN_WORD_META";
    static constexpr const char16_t* CLEAN_P_TAG = u"CLEAN_P_TAG";
    static constexpr const char16_t* CLEAN_FONT_TAG = u"CLEAN_FONT_TAG";

    // Reads the group switches.
    CHtmlCleanCheck();
    virtual ~CHtmlCleanCheck() = default;
    CHtmlCleanCheck(const CHtmlCleanCheck&) = delete;
    CHtmlCleanCheck& operator=(const CHtmlCleanCheck&) = delete;

    // The view whose value every finding carries in m_nSource.
    void SetView(CQelHTMLView* view) { m_pView = view; }
    // One run: appends the findings behind what the list holds. A null document or list
    // records nothing.
    void Check(Document* doc, CAccArray* list);

    bool isGroupOn(int group) const { return group >= 0 && group < GROUP_COUNT && m_bGroup[group]; }
    // Line breaks counted so far in the run (from 1).
    int getLineCount() const { return m_nLineCount; }

private:
    void checkElement(Element* e, CAccArray* list);
    void checkCharacterNode(Node* n, CAccArray* list);
    // The chain of the phrase elements and FONT: empty, then brother, then ancestor; the
    // inline style only when none of them reported.
    void checkChain(Element* e, CAccArray* list);
    bool isInsidePre(const Element* e) const;

    // The rules; each answers whether it reported.
    bool checkEmptyPhrase(Element* e, CAccArray* list);
    bool checkMergeBrother(Element* e, CAccArray* list);
    bool checkMergeAncestor(Element* e, CAccArray* list);
    bool checkTableSize(Element* cell, CAccArray* list);
    bool checkTableBgcolor(Element* e, CAccArray* list);
    bool checkWordInlineStyle(Element* e, CAccArray* list);
    bool checkWordHeadStyle(Node* n, CAccArray* list);
    // An element whose start tag is "<![...]>", or the office conditional markup the DOM
    // keeps as a comment of its own kind.
    bool checkWordCommentHigh(Node* n, CAccArray* list);
    bool checkWordCommentLow(Node* n, CAccArray* list);
    bool checkWordXml(Element* e, CAccArray* list);
    bool checkWordXmlns(Element* e, CAccArray* list);
    bool checkWordLink(Element* e, CAccArray* list);
    bool checkWordMeta(Element* e, CAccArray* list);

    void addFinding(CAccArray* list, const char16_t* code, Node* node, intptr_t extra = 0);
    // The P and FONT aggregates: the first of a run records the finding, later ones join
    // its node list.
    void addAggregate(CAccArray* list, const char16_t* code, int& index, Node* node);

    CQelHTMLView* m_pView = nullptr;
    int m_nLineCount = 0;
    bool m_bGroup[GROUP_COUNT] = {};
    int m_nPTagIndex = -1;
    int m_nFontTagIndex = -1;
    bool m_bPreSeen = false;
};
