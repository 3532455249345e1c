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

#include <algorithm>

namespace {
using zynmarkup::upperAscii;
using zynmarkup::lowerAscii;

// Where the markup goes: written into a text, or only counted.
//
// TextOut writes through a cursor, a piece at a time, into a text whose room is made ahead
// (once, for a whole page: never grown through copies into fresh memory). The text's size
// follows the writing a step at a time, so that the step is cleared in the cache just before
// the markup overwrites it and nothing past the markup is touched; the text is cut to what
// was written when the TextOut goes.
class TextOut {
public:
    explicit TextOut(std::u16string& text) : text_(text) { point(text_.size()); }
    ~TextOut() { text_.resize(size()); }
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    void put(char16_t c) {
        if (at_ == end_) makeRoom(1);
        *at_++ = c;
    }
    // Kept inline in the page's walk, where a call for each piece of markup would cost more
    // than the copy (the compiler would otherwise decide by the size of this file).
    [[gnu::always_inline]] void put(std::u16string_view s) {
        if (std::size_t(end_ - at_) < s.size()) makeRoom(s.size());
        std::char_traits<char16_t>::copy(at_, s.data(), s.size());
        at_ += s.size();
    }
    // A tag name under the case option.
    [[gnu::always_inline]] void putName(std::u16string_view name, int caseType) {
        put(name);
        if (caseType == FormatOption::TAGCASE_LOWER)
            for (char16_t* c = at_ - name.size(); c < at_; ++c) *c = lowerAscii(*c);
        else if (caseType == FormatOption::TAGCASE_UPPER)
            for (char16_t* c = at_ - name.size(); c < at_; ++c) *c = upperAscii(*c);
    }
    // Text data written as markup (zynEncodeText).
    void putEncoded(std::u16string_view data) { zynEncodeTextTo(data, *this); }
    static constexpr bool full() { return false; }

    // Room for `count` more units past what is written, made at once.
    void reserve(std::size_t count) {
        const std::size_t used = size();
        zynReserveLarge(text_, used + count);
        point(used);
    }
    std::size_t size() const { return std::size_t(at_ - text_.data()); }
    std::u16string_view written() const { return std::u16string_view(text_.data(), size()); }
    void clear() { at_ = text_.data(); }

private:
    // The step starts small and doubles: a small page's markup clears a page of memory, not
    // the eight of a whole step.
    static constexpr std::size_t kFirstStep = std::size_t(1) << 9;
    static constexpr std::size_t kStep = std::size_t(1) << 14;

    void makeRoom(std::size_t count) {
        const std::size_t used = size();
        // Past the room made ahead: half as much again.
        if (used + count > text_.capacity())
            zynReserveLarge(text_, std::max(used + count, text_.capacity() + text_.capacity() / 2));
        text_.resize(std::min(text_.capacity(), used + std::max(count, step_)));
        step_ = std::min(step_ * 2, kStep);
        point(used);
    }
    void point(std::size_t used) {
        at_ = text_.data() + used;
        end_ = text_.data() + text_.size();
    }

    std::u16string& text_;
    char16_t* at_;
    char16_t* end_;
    std::size_t step_ = kFirstStep;
};

// Writes straight onto the end of a text: for a tag or two, which TextOut's room made ahead
// (and cleared) would cost more than the tag itself.
class AppendOut {
public:
    explicit AppendOut(std::u16string& text) : text_(text) {}
    void put(char16_t c) { text_ += c; }
    void put(std::u16string_view s) { text_.append(s); }
    void putName(std::u16string_view name, int caseType) {
        const std::size_t from = text_.size();
        text_.append(name);
        if (caseType == FormatOption::TAGCASE_LOWER)
            for (std::size_t i = from; i < text_.size(); ++i) text_[i] = lowerAscii(text_[i]);
        else if (caseType == FormatOption::TAGCASE_UPPER)
            for (std::size_t i = from; i < text_.size(); ++i) text_[i] = upperAscii(text_[i]);
    }
    void putEncoded(std::u16string_view data) { zynEncodeTextTo(data, *this); }
    static constexpr bool full() { return false; }

private:
    std::u16string& text_;
};

// The most markup ZynSerializer::write appends through an AppendOut.
constexpr std::size_t kAppendedRoom = 256;

class CountOut {
public:
    void put(char16_t) { ++count_; }
    void put(std::u16string_view s) { count_ += s.size(); }
    void putName(std::u16string_view name, int) { count_ += name.size(); }
    void putEncoded(std::u16string_view data) { zynEncodeTextTo(data, *this); }
    static constexpr bool full() { return false; }
    std::size_t count() const { return count_; }

private:
    std::size_t count_ = 0;
};

// Keeps one end of what is written: its first `keep` units, or its last (held in at most
// twice that, the older half let go of as it fills).
class PartOut {
public:
    PartOut(std::size_t keep, bool fromEnd) : keep_(keep), fromEnd_(fromEnd) {}

    void put(char16_t c) { put(std::u16string_view(&c, 1)); }
    void put(std::u16string_view s) {
        if (!fromEnd_) {
            if (held_.size() < keep_) held_.append(s.substr(0, keep_ - held_.size()));
            return;
        }
        if (s.size() >= keep_) {
            held_.assign(s.substr(s.size() - keep_));
            return;
        }
        held_.append(s);
        if (held_.size() > 2 * keep_) held_.erase(0, held_.size() - keep_);
    }
    void putName(std::u16string_view name, int caseType) {
        std::u16string cased(name);
        for (char16_t& c : cased) {
            if (caseType == FormatOption::TAGCASE_LOWER) c = lowerAscii(c);
            else if (caseType == FormatOption::TAGCASE_UPPER) c = upperAscii(c);
        }
        put(std::u16string_view(cased));
    }
    void putEncoded(std::u16string_view data) { zynEncodeTextTo(data, *this); }
    // Its first characters had, the rest of a tag need not be written.
    bool full() const { return !fromEnd_ && held_.size() >= keep_; }

    std::u16string_view kept() const {
        const std::u16string_view held(held_);
        return fromEnd_ && held.size() > keep_ ? held.substr(held.size() - keep_) : held;
    }

private:
    std::size_t keep_;
    bool fromEnd_;
    std::u16string held_;
};

bool isTagBreak(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'>' || c == u'/';
}

// The case option for HTML tags, read once for a whole walk.
int htmlTagCase() { return DOMImpl::getFormatOption()->getTagNameCaseType(); }

bool isXml(const Element* e) {
    const Document* doc = ZynTreeOps::docOf(e);
    return doc && !doc->isHTMLDocument();
}

}  // namespace

// The steps of the writer, over a text or a count; a member, so that it reads the nodes'
// own fields as the serialiser does.
struct ZynSerializer::Writer {
    // Element::writtenName, read in place.
    static std::u16string_view writtenName(const Element* e) {
        return e->extras_ ? std::u16string_view(e->extras_->name) : std::u16string_view();
    }

    template <typename Out>
    static void putStartTag(const Element* e, bool asWritten, int htmlCase, Out& out) {
        const bool xml = isXml(e);
        const int id = e->getElementID();
        const ZynElementInfo* info = zynElementInfo(id);
        const bool percent = info && (info->flags & EFLAG_PERCENT_FORM);
        const int caseType = (xml || percent) ? FormatOption::TAGCASE_AS_WRITTEN : htmlCase;
        if (asWritten && (e->eflags_ & Element::EF_RAW_START) && e->extras_) {
            const std::u16string_view raw = e->extras_->rawStart;
            if (caseType == FormatOption::TAGCASE_AS_WRITTEN) {
                out.put(raw);
                return;
            }
            std::size_t i = 1;
            while (i < raw.size() && !isTagBreak(raw[i])) ++i;
            out.put(u'<');
            out.putName(raw.substr(1, i - 1), caseType);
            out.put(raw.substr(i));
            return;
        }
        out.put(u'<');
        const std::u16string_view table = info ? std::u16string_view(info->name) : std::u16string_view();
        const std::u16string_view written = writtenName(e);
        if (!written.empty()) out.putName(written, caseType);
        else if ((e->eflags_ & Element::EF_NAME_LOWER) && caseType == FormatOption::TAGCASE_AS_WRITTEN)
            out.putName(table, FormatOption::TAGCASE_LOWER);
        else out.putName(table, caseType);
        if (percent) return;
        for (const auto& a : e->attrs_) {
            if (out.full()) return;
            putAttribute(*a, out);
        }
        putTagClose(e, out);
    }

    template <typename Out>
    static void putAttribute(const Attr& a, Out& out) {
        out.put(u' ');
        out.put(a.name_);
        if (a.noValue_) return;
        out.put(u'=');
        if (a.quote_) out.put(a.quote_);
        out.put(a.raw_);
        if (a.quote_) out.put(a.quote_);
    }

    template <typename Out>
    static void putTagClose(const Element* e, Out& out) {
        if (e->eflags_ & Element::EF_SELF_CLOSING_SPACE) out.put(u" />");
        else if (e->eflags_ & Element::EF_SELF_CLOSING) out.put(u"/>");
        else out.put(u'>');
    }

    // Whether the start tag is surely written in at most `keep` characters, told without
    // writing it (and without looking past the attributes that fill `keep`).
    static bool startTagWithin(const Element* e, bool asWritten, std::size_t keep) {
        if (asWritten && (e->eflags_ & Element::EF_RAW_START) && e->extras_) return e->extras_->rawStart.size() <= keep;
        const ZynElementInfo* info = zynElementInfo(e->getElementID());
        const std::size_t table = info && info->name ? std::char_traits<char16_t>::length(info->name) : 0;
        std::size_t bound = 4 + std::max(table, writtenName(e).size());  // '<', the name, " />"
        for (const auto& a : e->attrs_) {
            if (bound > keep) return false;
            bound += 4 + a->name_.size() + a->raw_.size();  // ' ', '=', the quotes
        }
        return bound <= keep;
    }

    // The last `keep` characters of a start tag written from its attributes: its close and
    // its attributes from the last back, only as many as they take.
    static bool putStartTagTail(const Element* e, bool asWritten, std::size_t keep, std::u16string& out) {
        if ((asWritten && (e->eflags_ & Element::EF_RAW_START) && e->extras_) || e->attrs_.size() < 16) return false;
        const ZynElementInfo* info = zynElementInfo(e->getElementID());
        if (info && (info->flags & EFLAG_PERCENT_FORM)) return false;
        std::vector<std::u16string> parts;  // from the close back
        std::size_t had = 0;
        parts.emplace_back();
        {
            TextOut to(parts.back());
            putTagClose(e, to);
        }
        had += parts.back().size();
        for (std::size_t i = e->attrs_.size(); i-- > 0 && had < keep;) {
            parts.emplace_back();
            TextOut to(parts.back());
            putAttribute(*e->attrs_[i], to);
            had += to.size();
        }
        if (had < keep) return false;
        std::u16string tail;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) tail += *it;
        out.append(tail, tail.size() - keep, keep);
        return true;
    }

    template <typename Out>
    static void putEndTag(const Element* e, bool asWritten, int htmlCase, Out& out) {
        const int id = e->getElementID();
        const ZynElementInfo* info = zynElementInfo(id);
        if (info && (info->flags & EFLAG_PERCENT_FORM)) {
            out.put(u"%>");
            return;
        }
        const bool xml = isXml(e);
        const int caseType = xml ? FormatOption::TAGCASE_AS_WRITTEN : htmlCase;
        if (asWritten && (e->eflags_ & Element::EF_END_MIXED) && e->extras_ &&
            caseType == FormatOption::TAGCASE_AS_WRITTEN) {
            out.put(e->extras_->rawEnd);
            return;
        }
        out.put(u"</");
        const std::u16string_view table = info ? std::u16string_view(info->name) : std::u16string_view();
        if (id > 0 && id != EID_JSP_CUSTOM && !xml) {
            if ((e->eflags_ & Element::EF_END_LOWER) && caseType == FormatOption::TAGCASE_AS_WRITTEN)
                out.putName(table, FormatOption::TAGCASE_LOWER);
            else if ((e->eflags_ & Element::EF_END_MIXED) && e->extras_ && !e->extras_->name.empty())
                out.putName(e->extras_->name, caseType);
            else
                out.putName(table, caseType);
        } else {
            const std::u16string_view written = writtenName(e);
            out.putName(written.empty() ? table : written, caseType);
        }
        out.put(u'>');
    }

    template <typename Out>
    static void putRawEnd(const Element* e, Out& out) {
        // In the case of its start tag, so that it reads back as written.
        out.put(u"</");
        const std::u16string_view table = zynElementNameFromId(e->getElementID());
        if (e->eflags_ & Element::EF_NAME_LOWER) out.putName(table, FormatOption::TAGCASE_LOWER);
        else if ((e->eflags_ & Element::EF_NAME_MIXED) && e->extras_ && !e->extras_->name.empty()) out.put(e->extras_->name);
        else out.put(table);
        out.put(u'>');
    }

    // The first character written after the subtree of `n` within `root` (0 at the end);
    // `rootEnd`: the end tag of `root` counts (it is written when the root is written itself).
    static char16_t nextWritten(const Node* n, const Node* root, bool rootEnd = true) {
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
                        const std::u16string& src = *t->source_;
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

    template <typename Out>
    static void putParts(const Comment::SourceParts& parts, Out& out) {
        out.put(parts.open);
        out.put(parts.data);
        out.put(parts.close);
    }

    template <typename Out>
    static void open(const Node* n, Out& out, const Node* root, int htmlCase) {
        switch (n->getNodeType()) {
        case Node::ELEMENT_NODE: {
            const auto* e = static_cast<const Element*>(n);
            if (e->hasStartTag()) putStartTag(e, true, htmlCase, out);
            break;
        }
        case Node::TEXT_NODE: {
            // A text kept as written goes out so, unless what follows it now would join its end
            // into markup (after an edit): then it is written from its data, escaped.
            const auto* t = static_cast<const Text*>(n);
            if (t->hasSource()) {
                const std::u16string& src = *t->source_;
                if (!zynSourceJoins(src, nextWritten(n, root))) {
                    out.put(src);
                    break;
                }
            }
            out.putEncoded(t->data());
            break;
        }
        case Node::COMMENT_NODE: {
            // A comment the page ended inside is written without its close, unless something is
            // written after it now (the error correction added markup): that would become part
            // of the comment when the page is read again.
            const auto* c = static_cast<const Comment*>(n);
            putParts(c->getSourceParts(), out);
            if (c->isUnterminated() && nextWritten(n, root, false) != 0) out.put(Comment::closeMark(c->getKind()));
            break;
        }
        case Node::CDATA_SECTION_NODE:
            putParts(static_cast<const CDATASection*>(n)->getSourceParts(), out);
            break;
        case Node::PROCESSING_INSTRUCTION_NODE:
            out.put(static_cast<const ProcessingInstruction*>(n)->getSource());
            break;
        case Node::DOCUMENT_TYPE_NODE:
            out.put(static_cast<const DocumentTypeNode*>(n)->getSource());
            break;
        default:
            break;
        }
    }

    template <typename Out>
    static void close(const Node* n, Out& out, const Node* root, int htmlCase) {
        if (n->getNodeType() != Node::ELEMENT_NODE) return;
        const auto* e = static_cast<const Element*>(n);
        if (e->hasEndTag()) putEndTag(e, true, htmlCase, out);
        else if (ZynSerializer::needsRawEnd(e) && nextWritten(n, root, false) != 0) putRawEnd(e, out);
    }

    // The walk of write and writeInPieces: `written` is told after each node's tags or text
    // went out, and stops the walk by answering false. Each level keeps the index of the
    // child it is at, so that going on to the next one takes no search of the parent's
    // children (the levels past kKept find theirs again on the way back up).
    template <typename Out, typename Written>
    static bool walk(const Node* root, bool self, Out& out, Written&& written) {
        if (!root) return true;
        const int htmlCase = htmlTagCase();
        if (self) open(root, out, root, htmlCase);
        constexpr std::size_t kKept = 64;
        uint32_t levels[kKept];
        std::size_t depth = 0;
        const Node* parent = root;
        uint32_t at = 0;
        for (;;) {
            if (at < uint32_t(parent->getChildLength())) {
                const Node* n = ZynTreeOps::childAt(parent, at);
                open(n, out, root, htmlCase);
                if (!written()) return false;
                if (n->hasChildNodes()) {
                    if (depth < kKept) levels[depth] = at;
                    ++depth;
                    parent = n;
                    at = 0;
                } else {
                    close(n, out, root, htmlCase);
                    ++at;
                }
                continue;
            }
            if (parent == root) break;
            close(parent, out, root, htmlCase);
            --depth;
            at = (depth < kKept ? levels[depth] : ZynTreeOps::indexOf(parent)) + 1;
            parent = parent->getParentNode();
        }
        if (self) close(root, out, root, htmlCase);
        return true;
    }
};

void ZynSerializer::appendStartTag(const Element* e, bool asWritten, std::u16string& out) {
    AppendOut to(out);
    Writer::putStartTag(e, asWritten, htmlTagCase(), to);
}

void ZynSerializer::appendEndTag(const Element* e, bool asWritten, std::u16string& out) {
    AppendOut to(out);
    Writer::putEndTag(e, asWritten, htmlTagCase(), to);
}

void ZynSerializer::appendStartTagPart(const Element* e, bool asWritten, std::size_t keep, bool fromEnd,
                                       std::u16string& out) {
    if (Writer::startTagWithin(e, asWritten, keep)) {
        // Kept whole: written in place.
        AppendOut to(out);
        Writer::putStartTag(e, asWritten, htmlTagCase(), to);
        return;
    }
    if (fromEnd && Writer::putStartTagTail(e, asWritten, keep, out)) return;
    PartOut to(keep, fromEnd);
    Writer::putStartTag(e, asWritten, htmlTagCase(), to);
    out += to.kept();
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
    AppendOut to(out);
    Writer::putRawEnd(e, to);
}

void ZynSerializer::write(const Node* root, bool self, std::u16string& out) {
    // A page read whole is written back about as long as it was read (edits change little of
    // a page): that and a little more is its room, grown in the rare case it needs more. Any
    // other markup is counted first, exactly; counting a page would cost as much as writing
    // it, for its nodes are far apart in memory.
    std::size_t room = 0;
    const std::size_t read = root && root->getNodeType() == Node::DOCUMENT_NODE
                                 ? static_cast<const Document*>(root)->parsedLength_
                                 : 0;
    if (read) {
        room = read + read / 32 + 1024;
    } else {
        CountOut counter;
        Writer::walk(root, self, counter, [] { return true; });
        room = counter.count();
    }
    const std::size_t before = out.size();
    if (!read && room <= kAppendedRoom) {
        // A few tags and texts: appended into room made once, without a cursor's set-up.
        zynReserveLarge(out, before + room);
        AppendOut to(out);
        Writer::walk(root, self, to, [] { return true; });
        return;
    }
    {
        TextOut to(out);
        to.reserve(room);
        Writer::walk(root, self, to, [] { return true; });
    }
    // A page that lost most of its markup since it was read does not keep the room of all of it.
    if (read && out.size() - before < room / 2) out.shrink_to_fit();
}

bool ZynSerializer::writeInPieces(const Node* root, bool self, std::size_t piece,
                                  const std::function<bool(std::u16string_view)>& take) {
    std::u16string out;
    TextOut to(out);
    to.reserve(piece + piece / 4);
    const bool whole = Writer::walk(root, self, to, [&] {
        if (to.size() < piece) return true;
        const bool more = take(to.written());
        to.clear();
        return more;
    });
    if (!whole) return false;
    return to.size() == 0 || take(to.written());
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
