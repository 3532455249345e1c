// CZynRollOverStatus: which elements of a page take part in a roll-over. A source is an
// element whose ONMOUSEOVER or ONMOUSEOUT handler calls the roll-over (it triggers it); a
// target is an element whose NAME (or, without NAME, ID) a source of the page calls (the
// image that changes). Built over one document for one operation or one run; the names the
// sources call are gathered on the first target question and kept, so a status reflects
// the page as it was then.
#pragma once

#include <string>
#include <unordered_set>

class Document;
class Element;

class CZynRollOverStatus {
public:
    explicit CZynRollOverStatus(Document* document);
    virtual ~CZynRollOverStatus();
    CZynRollOverStatus(const CZynRollOverStatus&) = delete;
    CZynRollOverStatus& operator=(const CZynRollOverStatus&) = delete;

    bool isRollOverSource(const Element* element) const;
    bool isRollOverTarget(const Element* element) const;
    // A source or a target.
    bool isRollOver(const Element* element) const;
    // `parent` is a source that changes `element` (the image inside its own link).
    bool isRollOverSourcePair(const Element* element, const Element* parent) const;

private:
    const std::unordered_set<std::u16string>& calledNames() const;

    Document* doc_;
    mutable bool gathered_ = false;
    mutable std::unordered_set<std::u16string> names_;
};
