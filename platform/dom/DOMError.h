// Parse errors of a document: what the parser had to correct or guess. Each record names the
// node that carries it; the node's error level is the highest level of its records.
// Document::correctError repairs the markup so that the record goes away.
#pragma once

#include "platform/dom/Node.h"

#include <memory>
#include <string>
#include <vector>

class DOMError {
public:
    enum Code {
        MISSING_END_TAG = 1,   // an element that needs an end tag was closed by the context
        STRAY_END_TAG = 2,     // an end tag without an open element (dropped)
        MISPLACED_ELEMENT = 3, // an element stands where its parent may not hold it
        MISPLACED_PART = 4,    // a table, list, form or frame part outside its owner
        UNTERMINATED = 5,      // a comment, tag, quote or script ran to the end of the page
        DUPLICATE_ATTRIBUTE = 6,
        MISPLACED_TEXT = 7,    // text where the parent holds no text
        MOVED_START_TAG = 8,   // a BODY (HEAD, HTML) start tag after content: it now opens it
        BROKEN_TAG = 9,        // the page ends inside a tag: read as text, its '<' written escaped
    };

    DOMError(Node* node, int code, unsigned level, std::u16string detail)
        : node_(node), code_(code), level_(level), detail_(std::move(detail)) {}

    Node* getNode() const { return node_.get(); }
    int getCode() const { return code_; }
    unsigned getLevel() const { return level_; }
    // The tag or attribute name the error is about.
    const std::u16string& getDetail() const { return detail_; }
    // A message for the user.
    std::u16string getMessage() const;

private:
    NodeRef node_;
    int code_;
    unsigned level_;
    std::u16string detail_;
};

class DOMErrorList {
public:
    int getCount() const { return int(errors_.size()); }
    int size() const { return getCount(); }
    bool empty() const { return errors_.empty(); }
    // Null when the index is out of range.
    DOMError* getAt(int index) const {
        return index >= 0 && index < int(errors_.size()) ? errors_[size_t(index)].get() : nullptr;
    }
    // Drops every record and puts the nodes' error levels back to none.
    void clear();
    // The highest level of the records.
    unsigned getLevel() const;

    void add(Node* node, int code, unsigned level, const std::u16string& detail);
    // Drops the records of the nodes in the subtree of `root` (all with null).
    void removeUnder(const Node* root);
    std::vector<std::unique_ptr<DOMError>>& records() { return errors_; }

private:
    std::vector<std::unique_ptr<DOMError>> errors_;
};
