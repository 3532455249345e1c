// The clean-up check's run: the switches, the walk over the page, the rules each kind of
// element gets and the recording of findings. The rules themselves are in
// HtmlCleanRules.cpp.
#include "checking/HtmlCleanCheck.h"

#include "checking/CheckText.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/TktUtil.h"

// Walks a page once in document order, counts its line breaks and hands each node to the rules for
// its kind. Check resets the state of the run, checkElement and checkCharacterNode choose the
// rules, and findings reach the caller's list through addFinding or, for P and FONT, addAggregate.
// The switches read at construction decide some of these choices and stay fixed for the object's
// life. A position in the switch string is a group number: "1010000" turns on groups 0 and 2, and
// missing or other characters leave a group off.
CHtmlCleanCheck::CHtmlCleanCheck() {
    // Read only: a check never creates the options key.
    CRegistryBase options(CVykCommon::getHKCUDedazorOptions(), HKEY_CURRENT_USER, 0, 0);
    const CString switches = options.GetValueString(kSwitchValue, CString());
    for (int i = 0; i < GROUP_COUNT; ++i) m_bGroup[i] = i < switches.GetLength() && switches[i] == u'1';
}

void CHtmlCleanCheck::Check(Document* doc, CAccArray* list) {
    if (!doc || !list) return;
    m_nLineCount = 1;
    // The indexes are positions in this run's list. Starting at -1 keeps a new run from adding
    // nodes to an aggregate recorded by an earlier one.
    m_nPTagIndex = -1;
    m_nFontTagIndex = -1;
    m_bPreSeen = false;

    for (Node* n = doc->findNextNode(doc, doc, false, false); n; n = doc->findNextNode(n, doc, false, false)) {
        // Cleared before the node's own rules run, so a mark left on it by an earlier run is not
        // taken for one of this run.
        n->setMark(0);
        if (n->isElement()) {
            auto* e = static_cast<Element*>(n);
            // Counted before the rules run, so getLineCount already includes the breaks inside
            // this start tag.
            m_nLineCount += CZynTktUtil::countNewLine(e->getStartTag().c_str());
            // PLAINTEXT takes the rest of the page as its text: nothing after it is markup.
            if (e->getElementID() == EID_PLAINTEXT ||
                (e->getElementID() == EID_UNKNOWN && isSameTextNoCase(e->getTagName(), u"PLAINTEXT")))
                return;
            checkElement(e, list);
        } else {
            const std::u16string text = n->getNodeValue();
            m_nLineCount += CZynTktUtil::countNewLine(text.c_str(), int(text.size()));
            if (n->getNodeType() == Node::COMMENT_NODE || n->getNodeType() == Node::CDATA_SECTION_NODE)
                checkCharacterNode(n, list);
        }
    }
}

void CHtmlCleanCheck::checkCharacterNode(Node* n, CAccArray* list) {
    // Office conditional markup is the stronger finding; its data ("[if ...]") would also
    // read as a bracketed comment.
    if (checkWordCommentHigh(n, list)) return;
    checkWordCommentLow(n, list);
    checkWordHeadStyle(n, list);
}

void CHtmlCleanCheck::checkElement(Element* e, CAccArray* list) {
    const bool empty = m_bGroup[GROUP_EMPTY];
    switch (e->getElementID()) {
    case EID_A:
        // An A with a name or an access key does something even without content, as a jump target
        // for instance, so it is not reported as empty.
        if (empty && !e->hasAttribute(u"name") && !e->hasAttribute(u"accesskey") && e->hasNoChild())
            addFinding(list, CLEAN_EMPTY_TAG, e);
        break;
    case EID_CAPTION:
        if (empty && e->hasNoChild()) addFinding(list, CLEAN_EMPTY_TAG, e);
        break;
    case EID_CENTER:
        if (empty) {
            if (e->hasNoChild()) addFinding(list, CLEAN_EMPTY_TAG, e);
        } else {
            checkMergeBrother(e, list);
        }
        break;
    case EID_DIV:
    case EID_TABLE:
        if (empty) {
            if (e->hasNoChild()) addFinding(list, CLEAN_EMPTY_TAG, e);
        } else {
            checkWordInlineStyle(e, list);
        }
        break;
    case EID_P:
        // At most one of three paths is taken for a P: collecting for conversion comes first, then
        // the test for emptiness, and the inline style is looked at only when both groups are off.
        if (m_bGroup[GROUP_P]) {
            addAggregate(list, CLEAN_P_TAG, m_nPTagIndex, e);
        } else if (empty) {
            if (e->hasNoChild()) addFinding(list, CLEAN_EMPTY_TAG, e);
        } else {
            checkWordInlineStyle(e, list);
        }
        break;
    case EID_FONT:
        if (m_bGroup[GROUP_FONT])
            addAggregate(list, CLEAN_FONT_TAG, m_nFontTagIndex, e);
        else
            checkChain(e, list);
        break;
    case EID_ACRONYM: case EID_B: case EID_CITE: case EID_CODE: case EID_DEL: case EID_DFN:
    case EID_EM: case EID_I: case EID_INS: case EID_KBD: case EID_S: case EID_SAMP:
    case EID_SPAN: case EID_STRONG: case EID_SUB: case EID_SUP: case EID_TT: case EID_U:
    case EID_VAR:
        if (!isInsidePre(e)) checkChain(e, list);
        break;
    case EID_PRE:
        // Stays set until the run ends, also after the PRE is closed, so isInsidePre still has to
        // look at the ancestors.
        m_bPreSeen = true;
        break;
    case EID_HTML:
        checkWordXmlns(e, list);
        break;
    case EID_LINK:
        checkWordLink(e, list);
        break;
    case EID_META:
        checkWordMeta(e, list);
        break;
    case EID_TD:
    case EID_TH:
        checkTableBgcolor(e, list);
        checkTableSize(e, list);
        checkWordInlineStyle(e, list);
        break;
    case EID_TR:
        checkTableBgcolor(e, list);
        checkWordInlineStyle(e, list);
        break;
    // Elements with no case of their own end here, including unknown tags, where office markup can
    // turn up as elements.
    default:
        checkWordXml(e, list);
        checkWordCommentHigh(e, list);
        break;
    }
}

void CHtmlCleanCheck::checkChain(Element* e, CAccArray* list) {
    if (checkEmptyPhrase(e, list) || checkMergeBrother(e, list) || checkMergeAncestor(e, list)) return;
    checkWordInlineStyle(e, list);
}

bool CHtmlCleanCheck::isInsidePre(const Element* e) const {
    // Ancestors come before their descendants in the walk, so while no PRE has been seen none can
    // enclose this element, and the climb is spared.
    if (!m_bPreSeen) return false;
    for (const Node* a = e->getParentNode(); a; a = a->getParentNode()) {
        if (!a->isElement()) return false;
        const int id = static_cast<const Element*>(a)->getElementID();
        if (id == EID_PRE) return true;
        if (id == EID_BODY || id == EID_HTML) return false;
    }
    return false;
}

void CHtmlCleanCheck::addFinding(CAccArray* list, const char16_t* code, Node* node, intptr_t extra) {
    if (!list || !node) return;
    // The list receives the bare pointer, and nothing here deletes the finding afterwards.
    auto* finding = new CAccElem;
    finding->m_strWarnCode = code;
    finding->m_pNode = node;
    finding->m_nSource = reinterpret_cast<intptr_t>(m_pView);
    finding->m_nExtra = extra;
    const CString codeText(code);
    // The first node joins its own node list, so the list of an aggregate holds all its nodes.
    // Comparing through CString compares the text of the codes, not their addresses.
    if (codeText == CLEAN_P_TAG || codeText == CLEAN_FONT_TAG) finding->AddNodeArray(node);
    list->Add(finding);
}

void CHtmlCleanCheck::addAggregate(CAccArray* list, const char16_t* code, int& index, Node* node) {
    if (!list || !node) return;
    // The stored index must stay valid between calls, so findings may not be removed or reordered
    // while a run is going on.
    CAccElem* aggregate = index >= 0 ? list->GetAt(index) : nullptr;
    if (aggregate) {
        aggregate->AddNodeArray(node);
        return;
    }
    addFinding(list, code, node);
    // The finding was just appended, so it is the last entry: with four findings already in the
    // list it gets index 4, and the next P or FONT of the run joins it there.
    index = list->GetUpperBound();
}
