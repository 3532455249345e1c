/*
 * Holds and edits the characters of text, comment and CDATA nodes and writes them back as markup.
 * The editing methods end in CharacterData::change, which clamps the range, logs the edit for
 * undo, replaces the units in data_ and marks the document changed. A Text may carry a second
 * form, source_, the spelling read from the page; it has to stand for the same characters as
 * data_, so an edit either splices both or drops source_. Without it, getSource escapes data_
 * afresh. Comments and CDATA sections keep no spelling: their markup is put together from marks
 * chosen by kind and flags.
 */
#include "platform/dom/CharacterData.h"

#include "platform/dom/Document.h"
#include "platform/dom/Entities.h"
#include "platform/dom/MarkupChars.h"
#include "platform/dom/NodeArena.h"
#include "platform/dom/TreeOps.h"
#include "platform/dom/UndoLog.h"

#include <algorithm>

// Most nodes of a page are texts: their size decides the allocator's size class they take.
static_assert(sizeof(void*) != 8 || sizeof(Text) <= 96, "a text outgrew its size class");

namespace {
using zynmarkup::isBlank;
// Offsets count UTF-16 units, so a character above U+FFFF takes two: U+1F600 is D83D DE00.
// deleteChar uses this pair of tests to take both halves.
bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
}  // namespace

// ---- CharacterData ----------------------------------------------------------------------

bool CharacterData::change(int offset, int count, const std::u16string& insert, bool record) {
    int len = getLength();
    // The offset is clamped first, so that len - offset cannot be negative as the upper bound for
    // count. With 5 units, offset 3 and count 10 become 3 and 2.
    offset = std::clamp(offset, 0, len);
    count = std::clamp(count, 0, len - offset);
    if (count == 0 && insert.empty()) return false;
    std::u16string removed = data_.substr(size_t(offset), size_t(count));
    // Putting in what already stands there leaves no undo record, no change mark and the kept
    // source untouched.
    if (removed == insert) return false;
    Document* doc = ZynTreeOps::docOf(this);
    if (record && doc) {
        if (ZynUndoLog* log = doc->recorder()) {
            const std::u16string* source = nullptr;
            if (getNodeType() == TEXT_NODE) {
                auto* t = static_cast<Text*>(this);
                if (t->source_) source = t->source_.get();
            }
            // Logged before the splice below, which edits the source in place: the log has to see
            // the spelling that belongs to the old data.
            log->recordText(this, offset, removed, insert, source);
        }
    }
    // A text read from the page keeps the rest of its source as written: only the units
    // changed are written from the data (references beside an edit stay as they were).
    std::unique_ptr<std::u16string> kept;
    if (getNodeType() == TEXT_NODE) {
        auto* t = static_cast<Text*>(this);
        const bool whole = offset == 0 && count == len;  // nothing is left as written
        if (t->source_ && !whole && zynSpliceSource(*t->source_, size_t(offset), size_t(count), insert))
            kept = std::move(t->source_);
    }
    // The order matters: dataChanged resets source_ of a Text, so a spliced source waits in `kept`
    // and is put back afterwards. When the splice fails or the whole text is replaced, `kept` is
    // null and the old spelling goes.
    data_.replace(size_t(offset), size_t(count), insert);
    dataChanged();
    if (kept) static_cast<Text*>(this)->source_ = std::move(kept);
    if (doc) doc->markChanged(this, UPDATE_DATA_MODIFIED);
    return true;
}

void CharacterData::setData(const std::u16string& data) { change(0, getLength(), data, true); }

void CharacterData::appendData(const std::u16string& data) { change(getLength(), 0, data, true); }

bool CharacterData::insertData(int offset, const std::u16string& data) { return change(offset, 0, data, true); }

bool CharacterData::deleteData(int offset, int count) { return change(offset, count, std::u16string(), true); }

std::u16string CharacterData::substringData(int offset, int count) const {
    int len = getLength();
    offset = std::clamp(offset, 0, len);
    count = std::clamp(count, 0, len - offset);
    return data_.substr(size_t(offset), size_t(count));
}

std::u16string CharacterData::getMetaSource() const {
    // getSource is not virtual, so the node type picks the class whose version is called.
    switch (getNodeType()) {
    case TEXT_NODE: return static_cast<const Text*>(this)->getSource();
    case COMMENT_NODE: return static_cast<const Comment*>(this)->getSource();
    case CDATA_SECTION_NODE: return static_cast<const CDATASection*>(this)->getSource();
    default: return data_;
    }
}

// ---- Text ---------------------------------------------------------------------------------

bool Text::isSpaceText() const {
    return std::all_of(data_.begin(), data_.end(), isBlank);
}

// The result counts units put in, marks included, so it can exceed text.size(). In SPACE_VISIBLE
// mode "a", two spaces, "b" go in as a, space, ESC, U+00A0, b: 4 units given, 5 answered.
int Text::insert(int offset, const std::u16string& text, bool record, int mode) {
    if (text.empty()) return 0;
    offset = std::clamp(offset, 0, getLength());
    std::u16string put;
    put.reserve(text.size());
    const std::u16string nbsp{kZynRefMark, u'\u00A0'};
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c != u' ' || mode == SPACE_RAW) {
            put += c;
            continue;
        }
        bool afterSpace;
        // The unit before this space is the last one put in; only while nothing is put in yet is
        // it the one before the offset in data_. That read is why the offset is clamped above.
        if (!put.empty()) afterSpace = put.back() == u' ' || put.back() == u'\u00A0';
        else afterSpace = offset > 0 && (data_[size_t(offset - 1)] == u' ' || data_[size_t(offset - 1)] == u'\u00A0');
        if (mode == SPACE_NBSP || afterSpace) put += nbsp;
        else put += c;
    }
    if (!change(offset, 0, put, record)) return 0;
    return int(put.size());
}

bool Text::Delete(int offset, int count, bool record) {
    return change(offset, count, std::u16string(), record);
}

bool Text::deleteChar(int offset, bool backspace) {
    int len = getLength();
    if (len == 0) return false;
    if (backspace) {
        // A negative offset means the end here, but the start for a forward delete.
        int end = offset < 0 ? len : std::min(offset, len);
        if (end <= 0) return false;
        int start = end - 1;
        // The low half is stepped over before looking for the mark, since the mark stands in front
        // of the high half. For ESC, high, low with the offset at 3, start goes 2, 1, 0 and three
        // units are deleted.
        if (start > 0 && isLowSurrogate(data_[size_t(start)]) && isHighSurrogate(data_[size_t(start - 1)])) --start;
        if (start > 0 && data_[size_t(start - 1)] == kZynRefMark) --start;
        return change(start, end - start, std::u16string(), true);
    }
    if (offset < 0) offset = 0;
    if (offset >= len) return false;
    int end = offset + 1;
    // Stepping past the mark first lets the next test see the character behind it: for ESC, high,
    // low at offset 0, end goes 1, 2, 3. A mark that is the last unit goes alone.
    if (data_[size_t(offset)] == kZynRefMark && end < len) ++end;
    if (end < len && isHighSurrogate(data_[size_t(end - 1)]) && isLowSurrogate(data_[size_t(end)])) ++end;
    return change(offset, end - offset, std::u16string(), true);
}

Text* Text::splitText(int offset) {
    int len = getLength();
    if (offset <= 0 || offset >= len) return nullptr;
    Document* doc = ZynTreeOps::docOf(this);
    if (!doc) return nullptr;
    Text* rest = doc->createTextNode(data_.substr(size_t(offset)));
    if (!rest) return nullptr;
    // Each part keeps its share of the source as written.
    rest->keepSource(sourceOf(offset, len - offset));
    // Cuts the tail only after sourceOf has read its spelling, because change splices or drops
    // source_. As offset is above 0 this is not a whole replacement, so the front part can keep
    // its own spelling.
    change(offset, len - offset, std::u16string(), true);
    if (Node* parent = getParentNode()) parent->insertAfter(rest, this);
    return rest;
}

std::u16string Text::sourceOf(int offset, int count) const {
    if (!source_ || offset < 0 || count <= 0) return std::u16string();
    const size_t from = zynSourceOffset(*source_, size_t(offset));
    if (from == std::u16string_view::npos) return std::u16string();
    const std::u16string_view rest = std::u16string_view(*source_).substr(from);
    // Counted from the start of `rest`, not of the source. For "a&nbsp;b", held as a, ESC, U+00A0,
    // b, the range (1, 2) gives from 1 and length 6: "&nbsp;".
    const size_t length = zynSourceOffset(rest, size_t(count));
    return length == std::u16string_view::npos ? std::u16string() : std::u16string(rest.substr(0, length));
}

void Text::keepSource(const std::u16string& source) {
    // Refuses a source that does not decode to data_, which would write back other characters than
    // the node holds. One that equals the plain encoding is not stored, since getSource rebuilds
    // it.
    if (source.empty() || source_ || zynDecodeText(source) != data_ || zynEncodeText(data_) == source) return;
    source_ = std::make_unique<std::u16string>(source);
}

std::u16string Text::getSource() const { return source_ ? *source_ : zynEncodeText(data_); }

void Text::setSource(const std::u16string& source) {
    std::u16string data = zynDecodeText(source);
    std::u16string oldSource = getSource();
    if (data == data_ && oldSource == source) return;
    change(0, getLength(), data, true);
    // Set after change, whose dataChanged would otherwise reset it.
    if (zynEncodeText(data_) != source) source_ = std::make_unique<std::u16string>(source);
    else source_.reset();
}

void Text::setData(const std::u16string& data) { change(0, getLength(), data, true); }

Node* Text::shallowCopy(Document* doc) const {
    auto* t = new (doc) Text(doc, data_);
    if (source_) t->source_ = std::make_unique<std::u16string>(*source_);
    return t;
}

// ---- Comment and CDATA ------------------------------------------------------------------

void Comment::setKind(int kind) {
    // Checked before the narrowing to uint8_t, where 256 would turn into COMMENT_PLAIN.
    if (kind >= COMMENT_PLAIN && kind <= COMMENT_CONDITIONAL) kind_ = uint8_t(kind);
}

std::u16string_view Comment::closeMark(int kind) {
    switch (kind) {
    case COMMENT_JSP: return JSP_CLOSE_TAG;
    case COMMENT_BOGUS:
    case COMMENT_CONDITIONAL: return u">";
    case COMMENT_RAW: return {};
    default: return CLOSE_TAG;
    }
}

// The data piece is a view into data_, so it must not be used after the node's text changes or the
// node is gone. The opening marks here and those in closeMark have to agree for each kind:
// conditional data "[endif]" is written "<![endif]>".
Comment::SourceParts Comment::getSourceParts() const {
    std::u16string_view open;
    switch (kind_) {
    case COMMENT_JSP: open = JSP_OPEN_TAG; break;
    case COMMENT_BOGUS:
    case COMMENT_CONDITIONAL: open = u"<!"; break;
    case COMMENT_RAW: break;
    default: open = OPEN_TAG; break;
    }
    return {open, data_, unterminated_ ? std::u16string_view() : closeMark(kind_)};
}

std::u16string Comment::getSource() const {
    const SourceParts parts = getSourceParts();
    std::u16string out;
    out.reserve(parts.open.size() + parts.data.size() + parts.close.size());
    out.append(parts.open).append(parts.data).append(parts.close);
    return out;
}

Node* Comment::shallowCopy(Document* doc) const {
    auto* c = new (doc) Comment(doc, data_, kind_);
    // The constructor does not take this flag; without the line, a copy of a comment cut off by
    // the page end would gain a closing mark.
    c->unterminated_ = unterminated_;
    return c;
}

Comment::SourceParts CDATASection::getSourceParts() const {
    // An unmarked section is its bare data, whatever unterminated_ says; the flag only drops the
    // "]]>" of a marked one.
    if (!marked_) return {{}, data_, {}};
    return {u"<![CDATA[", data_, unterminated_ ? std::u16string_view() : u"]]>"};
}

std::u16string CDATASection::getSource() const {
    const Comment::SourceParts parts = getSourceParts();
    std::u16string out;
    out.reserve(parts.open.size() + parts.data.size() + parts.close.size());
    out.append(parts.open).append(parts.data).append(parts.close);
    return out;
}

Node* CDATASection::shallowCopy(Document* doc) const {
    auto* c = new (doc) CDATASection(doc, data_, marked_);
    c->unterminated_ = unterminated_;
    return c;
}
