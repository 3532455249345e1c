/*
 * Keeps instructions and DOCTYPE declarations as raw text and picks their parts out anew at each
 * call, so nothing parsed can go stale. An instruction stores its inner text and how it was
 * closed, and its source is put together from the two; a DOCTYPE stores its whole declaration.
 * Both setters return early when nothing changes, then tell the undo recorder, store the new text
 * and mark the document changed, in that order.
 */
#include "platform/dom/ProcessingInstruction.h"

#include "platform/dom/Document.h"
#include "platform/dom/MarkupChars.h"
#include "platform/dom/NodeArena.h"
#include "platform/dom/TreeOps.h"
#include "platform/dom/UndoLog.h"

namespace {
using zynmarkup::isBlank;

bool startsWithNoCase(std::u16string_view s, std::u16string_view prefix) {
    // Keeps s[i] in bounds below; only ASCII letters are folded, on both sides.
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t a = s[i], b = prefix[i];
        if (a >= u'A' && a <= u'Z') a = char16_t(a + 32);
        if (b >= u'A' && b <= u'Z') b = char16_t(b + 32);
        if (a != b) return false;
    }
    return true;
}

// The quoted value after `key` in a declaration; empty when absent.
std::u16string quotedAfter(std::u16string_view s, size_t from) {
    while (from < s.size() && s[from] != u'"' && s[from] != u'\'' && s[from] != u'>') ++from;
    // A '>' before any quote ends the declaration, so a quote beyond it is not taken; a value
    // without its closing quote also gives an empty string.
    if (from >= s.size() || s[from] == u'>') return std::u16string();
    char16_t q = s[from];
    size_t end = s.find(q, from + 1);
    if (end == std::u16string_view::npos) return std::u16string();
    return std::u16string(s.substr(from + 1, end - from - 1));
}
}  // namespace

// ---- ProcessingInstruction -----------------------------------------------------------

std::u16string ProcessingInstruction::getTarget() const {
    size_t i = 0;
    while (i < inner_.size() && !isBlank(inner_[i]) && inner_[i] != u'?') ++i;
    return inner_.substr(0, i);
}

// Skips the target as getTarget finds it, then trims blanks at both ends: inner text `xml
// version="1.0" ` gives `version="1.0"`.
std::u16string ProcessingInstruction::getData() const {
    size_t i = 0;
    while (i < inner_.size() && !isBlank(inner_[i]) && inner_[i] != u'?') ++i;
    while (i < inner_.size() && isBlank(inner_[i])) ++i;
    std::u16string data = inner_.substr(i);
    while (!data.empty() && isBlank(data.back())) data.pop_back();
    return data;
}

std::u16string ProcessingInstruction::getSource() const {
    std::u16string out = u"<?" + inner_;
    // An unterminated instruction (2) gets no close, so it goes out as it was read.
    if (close_ == 0) out += u"?>";
    else if (close_ == 1) out += u'>';
    return out;
}

// "<?php echo 1 ?>" is stored as "php echo 1 " with close 0, and "<?xml>" as "xml" with close 1.
// Text without "<?" in front is taken whole as the inner text, with close 0.
void ProcessingInstruction::setSource(const std::u16string& source) {
    std::u16string_view s(source);
    int close = 0;
    if (s.size() >= 2 && s[0] == u'<' && s[1] == u'?') {
        s.remove_prefix(2);
        if (s.size() >= 2 && s.substr(s.size() - 2) == u"?>") s.remove_suffix(2);
        else if (!s.empty() && s.back() == u'>') {
            s.remove_suffix(1);
            close = 1;
        } else {
            close = 0;  // written closed from now on
        }
    }
    if (s == inner_ && close == close_) return;
    Document* d = ZynTreeOps::docOf(this);
    if (d) {
        // Called while the node still holds its old text and close; the new ones are passed along.
        if (ZynUndoLog* log = d->recorder()) log->recordInstruction(this, std::u16string(s), uint8_t(close));
    }
    inner_ = std::u16string(s);
    close_ = uint8_t(close);
    if (d) d->markChanged(this, UPDATE_DATA_MODIFIED);
}

bool ProcessingInstruction::isXmlDeclaration() const {
    // The name must end after three characters, so "xml-stylesheet" is not a declaration.
    return startsWithNoCase(inner_, u"xml") && (inner_.size() == 3 || isBlank(inner_[3]));
}

// Short forms count too: "<?" alone or followed by a blank, and "<?=".
bool ProcessingInstruction::isPhp() const { return startsWithNoCase(inner_, u"php") || inner_.empty() || isBlank(inner_[0]) || inner_[0] == u'='; }

Node* ProcessingInstruction::shallowCopy(Document* doc) const {
    return new (doc) ProcessingInstruction(doc, inner_, close_);
}

// ---- DocumentTypeNode ------------------------------------------------------------------

std::u16string DocumentTypeNode::getNodeName() const {
    // "<!DOCTYPE name ..."
    std::u16string_view s(source_);
    // 9 is the length of "<!DOCTYPE": in "<!DOCTYPE html>" the name runs from 10 to 14. Shorter
    // text gives an empty name.
    size_t i = s.size() >= 9 ? 9 : s.size();
    while (i < s.size() && isBlank(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !isBlank(s[i]) && s[i] != u'>') ++i;
    return std::u16string(s.substr(start, i - start));
}

std::u16string DocumentTypeNode::getPublicId() const {
    // Upper-casing ASCII keeps every position, so an offset found in this copy is valid in
    // source_, where the value keeps its case.
    std::u16string upper = source_;
    for (auto& c : upper)
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
    size_t at = upper.find(u"PUBLIC");
    if (at == std::u16string::npos) return std::u16string();
    return quotedAfter(source_, at + 6);
}

std::u16string DocumentTypeNode::getSystemId() const {
    std::u16string upper = source_;
    for (auto& c : upper)
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
    std::u16string_view s(source_);
    size_t at = upper.find(u"PUBLIC");
    size_t from;
    if (at != std::u16string::npos) {
        // Skip the public identifier.
        size_t q = at + 6;
        while (q < s.size() && s[q] != u'"' && s[q] != u'\'' && s[q] != u'>') ++q;
        if (q >= s.size() || s[q] == u'>') return std::u16string();
        size_t end = s.find(s[q], q + 1);
        if (end == std::u16string_view::npos) return std::u16string();
        // Past the closing quote of the public identifier: for `<!DOCTYPE html PUBLIC "a" "b">`
        // that is 25, and the next quoted value is b.
        from = end + 1;
    } else {
        at = upper.find(u"SYSTEM");
        if (at == std::u16string::npos) return std::u16string();
        from = at + 6;
    }
    return quotedAfter(s, from);
}

void DocumentTypeNode::setSource(const std::u16string& source) {
    if (source == source_) return;
    Document* d = ZynTreeOps::docOf(this);
    if (d) {
        if (ZynUndoLog* log = d->recorder()) log->recordDoctype(this, source);
    }
    source_ = source;
    if (d) d->markChanged(this, UPDATE_DATA_MODIFIED);
}

Node* DocumentTypeNode::shallowCopy(Document* doc) const { return new (doc) DocumentTypeNode(doc, source_); }
