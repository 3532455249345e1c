// Finding records and the look-up of their texts in the host's definition table.
#include "checking/AccElem.h"

// Checks on every read whether the node still has a document above it, so a finding can start to
// read as null after it was made. The reference itself is kept, and a node put back into a page
// reads as non-null again.
Node* CAccNodeRef::get() const {
    Node* node = ref_.get();
    if (!node) return nullptr;
    // Deleted nodes are detached first, so a node outside every page has no document above it.
    return node->getAncestorDocument() ? node : nullptr;
}

Node* CAccNodeArray::GetAt(int index) const {
    // The range test comes before the cast, since -1 turned into size_t would be a huge index.
    if (index < 0 || index >= GetSize()) return nullptr;
    return nodes_[size_t(index)].get();
}

// Answers the position of the new entry: the first node added gets 0, the fourth gets 3. A null
// node takes a place as well, and entries whose node later leaves its page stay in the list, so
// positions do not shift and GetSize still counts them.
int CAccNodeArray::Add(Node* node) {
    nodes_.emplace_back(node);
    return GetSize() - 1;
}

// Deletes the list and with it the references it holds, not the nodes themselves.
CAccElem::~CAccElem() { delete m_pNodeArray; }

void CAccElem::AddNodeArray(Node* node) {
    if (!m_pNodeArray) m_pNodeArray = new CAccNodeArray;
    m_pNodeArray->Add(node);
}

// Walks the table from the front on each call and skips null entries; nothing is cached. An empty
// answer can mean no table, no matching code or a field that is empty in the definition, and
// callers cannot tell these apart.
CString CAccElem::getValueByCodeStr(ACCDEFArray* table, const CString& code,
                                    const CString& fieldName) const {
    if (!table) return CString();
    for (int i = 0; i < table->GetSize(); ++i) {
        const ACCDEF* def = table->GetAt(i);
        if (!def || def->code != code) continue;
        if (fieldName == u"tagName") return def->tagName;
        if (fieldName == u"attrName") return def->attrName;
        if (fieldName == u"descStr") return def->descStr;
        if (fieldName == u"fixMode") return def->fixMode;
        if (fieldName == u"fixLabel") return def->fixLabel;
        if (fieldName == u"hint") return def->hint;
        if (fieldName == u"fixLogic") return def->fixLogic;
        return def->code;
    }
    return CString();
}

void CAccElem::GetTagName(ACCDEFArray* table, CString& out) const {
    out = getValueByCodeStr(table, m_strWarnCode, u"tagName");
}

void CAccElem::GetAttrName(ACCDEFArray* table, CString& out) const {
    out = getValueByCodeStr(table, m_strWarnCode, u"attrName");
}

void CAccElem::GetDescription(ACCDEFArray* table, CString& out) const {
    out = getValueByCodeStr(table, m_strWarnCode, u"descStr");
}

void CAccElem::GetFixLabel(ACCDEFArray* table, CString& out) const {
    out = getValueByCodeStr(table, m_strWarnCode, u"fixLabel");
}

CString CAccElem::GetHint(ACCDEFArray* table) const {
    return getValueByCodeStr(table, m_strWarnCode, u"hint");
}

CString CAccElem::GetFixLogic(ACCDEFArray* table) const {
    return getValueByCodeStr(table, m_strWarnCode, u"fixLogic");
}

// Translates the definition's word through a table of pairs, so the row order need not follow the
// enum. For example, MODE_TH_BUTTON stands in the third row and gives the value 5. An empty word,
// as from a missing table or unknown code, matches no row and ends as MODE_NONE.
CAccElem::FixMode CAccElem::GetFixMode(ACCDEFArray* table) const {
    static const struct {
        const char16_t* word;
        FixMode mode;
    } kModes[] = {
        {u"MODE_TEXT_ONLY", MODE_TEXT_ONLY},       {u"MODE_TEXT_AND_BUTTON", MODE_TEXT_AND_BUTTON},
        {u"MODE_TH_BUTTON", MODE_TH_BUTTON},       {u"MODE_RADIO_ONLY", MODE_RADIO_ONLY},
        {u"MODE_RADIO_AND_TEXT", MODE_RADIO_AND_TEXT}, {u"MODE_IMGMAP_BUTTON", MODE_IMGMAP_BUTTON},
    };
    const CString word = getValueByCodeStr(table, m_strWarnCode, u"fixMode");
    for (const auto& m : kModes)
        if (word == m.word) return m.mode;
    return MODE_NONE;
}
