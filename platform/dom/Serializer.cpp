#include "platform/dom/Serializer.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/Entities.h"
#include "platform/dom/MarkupChars.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/dom/TreeOps.h"
#include "platform/windows/LargeText.h"

namespace {
using zynmarkup::upperAscii;
using zynmarkup::lowerAscii;


// Appends a tag name under the case option.
void appendName(std::u16string& out, std::u16string_view name, int caseType) {
    switch (caseType) {
    case FormatOption::TAGCASE_LOWER:
        for (char16_t c : name) out += lowerAscii(c);
        break;
    case FormatOption::TAGCASE_UPPER:
        for (char16_t c : name) out += upperAscii(c);
        break;
    default:
        out.append(name);
        break;
    }
}

void appendLower(std::u16string& out, std::u16string_view name) {
    for (char16_t c : name) out += lowerAscii(c);
}

bool isTagBreak(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'>' || c == u'/';
}

void appendEncodedText(std::u16string& out, const std::u16string& data) {
    // Most text needs no escaping: copy runs up to the next special character.
    size_t i = 0, n = data.size();
    while (i < n) {
        size_t j = i;
        while (j < n && data[j] != u'&' && data[j] != u'<' && data[j] != kZynRefMark) ++j;
        out.append(data, i, j - i);
        if (j >= n) break;
        size_t k = j + 1;
        if (data[j] == kZynRefMark && k < n) {
            ++k;
            if (data[k - 1] >= 0xD800 && data[k - 1] <= 0xDBFF && k < n && data[k] >= 0xDC00 && data[k] <= 0xDFFF) ++k;
        }
        out += zynEncodeText(std::u16string_view(data).substr(j, k - j));
        i = k;
    }
}

}  // namespace

void ZynSerializer::appendStartTag(const Element* e, bool asWritten, std::u16string& out) {
    Document* doc = ZynTreeOps::docOf(e);
    bool xml = doc && !doc->isHTMLDocument();
    int id = e->getElementID();
    bool percent = zynElementHasFlag(id, EFLAG_PERCENT_FORM);
    int caseType = (xml || percent) ? FormatOption::TAGCASE_AS_WRITTEN
                                    : DOMImpl::getFormatOption()->getTagNameCaseType();
    if (asWritten && (e->eflags_ & Element::EF_RAW_START) && e->extras_) {
        const std::u16string& raw = e->extras_->rawStart;
        if (caseType == FormatOption::TAGCASE_AS_WRITTEN) {
            out += raw;
            return;
        }
        size_t i = 1;
        while (i < raw.size() && !isTagBreak(raw[i])) ++i;
        out += u'<';
        appendName(out, std::u16string_view(raw).substr(1, i - 1), caseType);
        out.append(raw, i, std::u16string::npos);
        return;
    }
    out += u'<';
    const std::u16string& written = e->writtenName();
    if (!written.empty()) appendName(out, written, caseType);
    else if ((e->eflags_ & Element::EF_NAME_LOWER) && caseType == FormatOption::TAGCASE_AS_WRITTEN)
        appendLower(out, zynElementNameFromId(id));
    else appendName(out, zynElementNameFromId(id), caseType);
    if (percent) return;
    for (const auto& a : e->attrs_) {
        out += u' ';
        out += a->name_;
        if (a->noValue_) continue;
        out += u'=';
        if (a->quote_) out += a->quote_;
        out += a->raw_;
        if (a->quote_) out += a->quote_;
    }
    if (e->eflags_ & Element::EF_SELF_CLOSING_SPACE) out += u" />";
    else if (e->eflags_ & Element::EF_SELF_CLOSING) out += u"/>";
    else out += u'>';
}

void ZynSerializer::appendEndTag(const Element* e, bool asWritten, std::u16string& out) {
    int id = e->getElementID();
    if (zynElementHasFlag(id, EFLAG_PERCENT_FORM)) {
        out += u"%>";
        return;
    }
    Document* doc = ZynTreeOps::docOf(e);
    bool xml = doc && !doc->isHTMLDocument();
    int caseType = xml ? FormatOption::TAGCASE_AS_WRITTEN : DOMImpl::getFormatOption()->getTagNameCaseType();
    if (asWritten && (e->eflags_ & Element::EF_END_MIXED) && e->extras_ &&
        caseType == FormatOption::TAGCASE_AS_WRITTEN) {
        out += e->extras_->rawEnd;
        return;
    }
    out += u"</";
    if (id > 0 && id != EID_JSP_CUSTOM && !xml) {
        if ((e->eflags_ & Element::EF_END_LOWER) && caseType == FormatOption::TAGCASE_AS_WRITTEN)
            appendLower(out, zynElementNameFromId(id));
        else if ((e->eflags_ & Element::EF_END_MIXED) && e->extras_ && !e->extras_->name.empty())
            appendName(out, e->extras_->name, caseType);
        else
            appendName(out, zynElementNameFromId(id), caseType);
    } else {
        const std::u16string& written = e->writtenName();
        appendName(out, written.empty() ? zynElementNameFromId(id) : std::u16string_view(written), caseType);
    }
    out += u'>';
}

bool ZynSerializer::needsRawEnd(const Element* e) {
    // The page ended inside the raw content of a SCRIPT, STYLE, TEXTAREA...: its end tag is
    // missing, and whatever is written after it would be read back as its content.
    const int id = e->getElementID();
    if (e->hasEndTag() || !e->hasStartTag() || id <= 0) return false;
    Document* doc = ZynTreeOps::docOf(e);
    if (doc && !doc->isHTMLDocument()) return false;
    // PLAINTEXT has no end: nothing ever follows it.
    return zynElementHasFlag(id, EFLAG_RAWTEXT | EFLAG_RCDATA) &&
           !zynElementHasFlag(id, EFLAG_PERCENT_FORM | EFLAG_PLAINTEXT);
}

void ZynSerializer::appendRawEnd(const Element* e, std::u16string& out) {
    // In the case of its start tag, so that it reads back as written.
    out += u"</";
    const std::u16string_view table = zynElementNameFromId(e->getElementID());
    if (e->eflags_ & Element::EF_NAME_LOWER) appendLower(out, table);
    else if ((e->eflags_ & Element::EF_NAME_MIXED) && e->extras_ && !e->extras_->name.empty()) out += e->extras_->name;
    else out.append(table);
    out += u'>';
}

namespace {

// The first character written after the subtree of `n` within `root` (0 at the end);
// `rootEnd`: the end tag of `root` counts (it is written when the root is written itself).
char16_t nextWritten(const Node* n, const Node* root, bool rootEnd = true) {
    const Node* cur = n;
    for (;;) {
        for (;;) {
            if (cur == root) return 0;
            if (const Node* next = cur->getNextSibling()) {
                cur = next;
                break;
            }
            const Node* p = cur->getParentNode();
            if (!p || (p == root && !rootEnd)) return 0;
            if (p->isElement() && static_cast<const Element*>(p)->hasEndTag()) return u'<';
            cur = p;
        }
        for (;;) {
            switch (cur->getNodeType()) {
            case Node::ELEMENT_NODE: {
                auto* e = static_cast<const Element*>(cur);
                if (e->hasStartTag()) return u'<';
                if (const Node* child = e->getFirstChild()) {
                    cur = child;
                    continue;
                }
                if (e->hasEndTag()) return u'<';
                break;
            }
            case Node::TEXT_NODE: {
                auto* t = static_cast<const Text*>(cur);
                if (t->hasSource()) {
                    std::u16string src = t->getSource();
                    if (!src.empty()) return src[0];
                } else if (!t->data().empty()) {
                    char16_t c = t->data()[0];
                    return (c == u'<' || c == u'&' || c == kZynRefMark) ? u'&' : c;
                }
                break;
            }
            case Node::CDATA_SECTION_NODE: {
                auto* c = static_cast<const CDATASection*>(cur);
                if (c->isMarked()) return u'<';
                if (!c->data().empty()) return c->data()[0];
                break;
            }
            default:
                return u'<';  // comments, instructions, declarations
            }
            break;  // nothing written: go on after it
        }
    }
}

void open(const Node* n, std::u16string& out, const Node* root) {
    switch (n->getNodeType()) {
    case Node::ELEMENT_NODE: {
        const auto* e = static_cast<const Element*>(n);
        if (e->hasStartTag()) ZynSerializer::appendStartTag(e, true, out);
        break;
    }
    case Node::TEXT_NODE: {
        // A text kept as written goes out so, unless what follows it now would join its end
        // into markup (after an edit): then it is written from its data, escaped.
        const auto* t = static_cast<const Text*>(n);
        if (t->hasSource()) {
            std::u16string src = t->getSource();
            if (!zynSourceJoins(src, nextWritten(n, root))) {
                out += src;
                break;
            }
        }
        appendEncodedText(out, t->data());
        break;
    }
    case Node::COMMENT_NODE: {
        // A comment the page ended inside is written without its close, unless something is
        // written after it now (the error correction added markup): that would become part
        // of the comment when the page is read again.
        const auto* c = static_cast<const Comment*>(n);
        out += c->getSource();
        if (c->isUnterminated() && nextWritten(n, root, false) != 0) {
            switch (c->getKind()) {
            case Comment::COMMENT_PLAIN: out += Comment::CLOSE_TAG; break;
            case Comment::COMMENT_JSP: out += Comment::JSP_CLOSE_TAG; break;
            case Comment::COMMENT_BOGUS:
            case Comment::COMMENT_CONDITIONAL: out += u'>'; break;
            default: break;
            }
        }
        break;
    }
    case Node::CDATA_SECTION_NODE:
        out += static_cast<const CDATASection*>(n)->getSource();
        break;
    case Node::PROCESSING_INSTRUCTION_NODE:
        out += static_cast<const ProcessingInstruction*>(n)->getSource();
        break;
    case Node::DOCUMENT_TYPE_NODE:
        out += static_cast<const DocumentTypeNode*>(n)->getSource();
        break;
    default:
        break;
    }
}

void close(const Node* n, std::u16string& out, const Node* root) {
    if (n->getNodeType() != Node::ELEMENT_NODE) return;
    const auto* e = static_cast<const Element*>(n);
    if (e->hasEndTag()) ZynSerializer::appendEndTag(e, true, out);
    else if (ZynSerializer::needsRawEnd(e) && nextWritten(n, root, false) != 0) ZynSerializer::appendRawEnd(e, out);
}

}  // namespace

namespace {

// The walk of write and writeInPieces: `written` is told after each node's tags or text
// went out, and stops the walk by answering false.
template <typename Written>
bool walk(const Node* root, bool self, std::u16string& out, Written&& written) {
    if (!root) return true;
    if (self) open(root, out, root);
    const Node* n = root->getFirstChild();
    if (n) {
        for (;;) {
            open(n, out, root);
            if (!written()) return false;
            if (const Node* child = n->getFirstChild()) {
                n = child;
                continue;
            }
            close(n, out, root);
            bool done = false;
            for (;;) {
                if (const Node* s = n->getNextSibling()) {
                    n = s;
                    break;
                }
                n = n->getParentNode();
                if (!n || n == root) {
                    done = true;
                    break;
                }
                close(n, out, root);
            }
            if (done) break;
        }
    }
    if (self) close(root, out, root);
    return true;
}

}  // namespace

void ZynSerializer::write(const Node* root, bool self, std::u16string& out) {
    // A large markup (a whole page) goes into room made ahead in a few large steps rather
    // than through the string's doublings into fresh small pages: from 256 K characters on,
    // room for 64 K more is kept after each node.
    constexpr std::size_t kLarge = std::size_t(1) << 18, kRoom = std::size_t(1) << 16;
    walk(root, self, out, [&] {
        if (out.size() >= kLarge && out.capacity() - out.size() < kRoom) zynReserveLarge(out, out.capacity() * 4);
        return true;
    });
}

bool ZynSerializer::writeInPieces(const Node* root, bool self, std::size_t piece,
                                  const std::function<bool(std::u16string_view)>& take) {
    std::u16string out;
    out.reserve(piece + piece / 4);
    const bool whole = walk(root, self, out, [&] {
        if (out.size() < piece) return true;
        const bool more = take(out);
        out.clear();
        return more;
    });
    if (!whole) return false;
    return out.empty() || take(out);
}

// ---- Node and Element entry points ------------------------------------------------------

std::u16string Node::getSource() const {
    std::u16string out;
    try {
        ZynSerializer::write(this, true, out);
    } catch (...) {
        return std::u16string();
    }
    return out;
}

std::u16string Node::getInnerSource() const {
    std::u16string out;
    try {
        ZynSerializer::write(this, false, out);
    } catch (...) {
        return std::u16string();
    }
    return out;
}

std::u16string Node::getDesignSource(bool childrenOnly) const {
    return childrenOnly ? getInnerSource() : getSource();
}

std::u16string Element::getStartTag() const {
    std::u16string out;
    ZynSerializer::appendStartTag(this, false, out);
    return out;
}

std::u16string Element::getStartSource() const {
    std::u16string out;
    ZynSerializer::appendStartTag(this, true, out);
    return out;
}

std::u16string Element::getEndTag() const {
    std::u16string out;
    ZynSerializer::appendEndTag(this, false, out);
    return out;
}

std::u16string Element::getEndSource() const {
    std::u16string out;
    ZynSerializer::appendEndTag(this, true, out);
    return out;
}
