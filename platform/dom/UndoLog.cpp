/*
 * Keeps the changes of a tree as records and replays them backwards or forwards. Each record
 * function fills a Record and hands it to add, which puts it into the open step and drops the redo
 * steps. closeStep moves the open step to the undo list, or joins it to the last one there. undo
 * and redo close the open step first, then replay one step with replaying_ set, so that the replay
 * records nothing, and move it to the other list. The NodeRefs in the records keep removed nodes
 * alive while a step can still bring them back.
 */
#include "platform/dom/UndoLog.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/Entities.h"
#include "platform/dom/NodeArena.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/dom/TreeOps.h"

#include <algorithm>
#include <utility>

void ZynUndoLog::add(Record&& r) {
    if (replaying_) return;
    // The undone steps were recorded against a tree without this change, so they can no longer be
    // redone and go before the change is taken in.
    while (!redo_.empty()) {
        recycle(redo_.back().records);
        redo_.pop_back();
    }
    // The first record takes over the suspended state of the moment; a later one can only turn
    // openSuspended_ on. A step with a single change made under suspension therefore counts as
    // suspended as a whole.
    if (open_.records.empty()) {
        openSuspended_ = suspended_;
        if (open_.records.capacity() == 0) open_.records.swap(spare_);
        // An edit records a few changes: room for them made once, not grown a record at a time.
        if (open_.records.capacity() == 0) open_.records.reserve(8);
    } else if (suspended_) {
        openSuspended_ = true;
    }
    open_.records.push_back(std::move(r));
}

void ZynUndoLog::recycle(std::vector<Record>& records) {
    records.clear();
    // After the swap the caller's vector holds the smaller array. With a spare of 8 records, a
    // let-go step with room for 500 becomes the new spare; one with room for more than 65536 is
    // not kept, so that a single huge edit does not hold its memory for good.
    if (records.capacity() > spare_.capacity() && records.capacity() <= kKeptRecords) spare_.swap(records);
}

void ZynUndoLog::recordInsert(Node* parent, Node* child) {
    Record r;
    r.kind = INSERT;
    r.node = NodeRef(child);
    r.parent = NodeRef(parent);
    // The index is read from the tree, so the child must already be in its parent. Redo puts the
    // child back here, unless an undo has since written a newer index over it.
    r.offset = child->getChildIndex();
    add(std::move(r));
}

void ZynUndoLog::recordRemove(Node* parent, Node* child) {
    Record r;
    r.kind = REMOVE;
    r.node = NodeRef(child);
    r.parent = NodeRef(parent);
    // Must be read before the child is detached: this is the place undo puts it back to.
    r.offset = child->getChildIndex();
    add(std::move(r));
}

// Both texts are copied, since replay needs one to check the data and the other to write. A null
// oldSource means undo has no source to restore and has to adjust the one the text then has.
void ZynUndoLog::recordText(CharacterData* node, int offset, const std::u16string& removed,
                            const std::u16string& inserted, const std::u16string* oldSource) {
    Record r;
    r.kind = TEXT;
    r.node = NodeRef(node);
    r.offset = offset;
    r.detail = std::make_unique<Detail>();
    r.detail->removed = removed;
    r.detail->inserted = inserted;
    if (oldSource) r.detail->source = std::make_unique<std::u16string>(*oldSource);
    add(std::move(r));
}

void ZynUndoLog::recordAttr(Element* element, AttrState before, AttrState after, const std::u16string* rawStartBefore) {
    Record r;
    r.kind = ATTR;
    r.node = NodeRef(element);
    r.detail = std::make_unique<Detail>();
    r.detail->before = std::move(before);
    r.detail->after = std::move(after);
    if (rawStartBefore) r.detail->source = std::make_unique<std::u16string>(*rawStartBefore);
    add(std::move(r));
}

void ZynUndoLog::recordTags(Element* element, uint16_t before, uint16_t after) {
    Record r;
    r.kind = TAGS;
    r.node = NodeRef(element);
    r.flagsBefore = before;
    r.flagsAfter = after;
    add(std::move(r));
}

// The state before is read from the node itself, so this has to be called before the new text and
// close are written.
void ZynUndoLog::recordInstruction(ProcessingInstruction* node, const std::u16string& innerAfter,
                                   uint8_t closeAfter) {
    Record r;
    r.kind = DECLARATION;
    r.node = NodeRef(node);
    r.flagsBefore = node->close_;
    r.flagsAfter = closeAfter;
    r.detail = std::make_unique<Detail>();
    r.detail->removed = node->inner_;
    r.detail->inserted = innerAfter;
    add(std::move(r));
}

void ZynUndoLog::recordDoctype(DocumentTypeNode* node, const std::u16string& sourceAfter) {
    Record r;
    r.kind = DECLARATION;
    r.node = NodeRef(node);
    r.detail = std::make_unique<Detail>();
    r.detail->removed = node->source_;
    r.detail->inserted = sourceAfter;
    add(std::move(r));
}

void ZynUndoLog::closeStep() {
    bool wasSuspended = suspended_;
    // Suspension ends with the step even when the step is empty; the old value is kept above
    // because it still decides whether this step may join.
    suspended_ = false;
    if (open_.records.empty()) return;
    open_.coalesce = openSuspended_ || wasSuspended;
    // Steps join only when both are marked coalesce and no undo or redo came between. Two such
    // steps of 3 and 2 records become one of 5, in the order they were made, so one undo takes
    // back all of them.
    if (open_.coalesce && lastMayJoin_ && !undo_.empty() && undo_.back().coalesce) {
        auto& into = undo_.back().records;
        for (auto& r : open_.records) into.push_back(std::move(r));
        recycle(open_.records);
    } else {
        undo_.push_back(std::move(open_));
        dropOldest();
    }
    lastMayJoin_ = true;
    // The records were moved out in either branch; a fresh Step gives the next edit a known empty
    // state, and add then takes its storage from spare_.
    open_ = Step();
    openSuspended_ = false;
}

// The pointers are not references of their own: they hold good while the open step keeps its
// records. A node changed twice is listed twice.
void ZynUndoLog::openStepNodes(std::vector<Node*>& nodes) const {
    nodes.clear();
    nodes.reserve(open_.records.size());
    for (const Record& r : open_.records) {
        Node* node = (r.kind == INSERT || r.kind == REMOVE) ? r.parent.get() : r.node.get();
        if (node) nodes.push_back(node);
    }
}

void ZynUndoLog::openStepChanges(std::vector<Node*>& own, std::vector<Node*>& parents) const {
    own.clear();
    parents.clear();
    own.reserve(open_.records.size());
    parents.reserve(open_.records.size());
    for (const Record& r : open_.records) {
        if (r.kind == INSERT || r.kind == REMOVE) {
            if (Node* parent = r.parent.get()) parents.push_back(parent);
        }
        if (Node* node = r.node.get()) own.push_back(node);
    }
}

void ZynUndoLog::openStepChanges(const Document* doc, std::vector<Node*>& own, std::vector<Node*>& parents) {
    own.clear();
    parents.clear();
    if (doc && doc->undo_) doc->undo_->openStepChanges(own, parents);
}

void ZynUndoLog::lookBeforeSteps(int steps, const std::function<void()>& look) {
    // The open step counts as one when it has records: 3 steps are then the open one and 2 closed,
    // otherwise 3 closed. An open step is taken back whatever the count.
    const int closed = steps - (open_.records.empty() ? 0 : 1);
    lookBeforeClosed(closed > 0 ? std::size_t(closed) : 0, look);
}

void ZynUndoLog::lookBeforeSteps(Document* doc, int steps, const std::function<void()>& look) {
    if (doc && doc->undo_) doc->undo_->lookBeforeSteps(steps, look);
    else look();
}

void ZynUndoLog::lookBeforeClosed(std::size_t closed, const std::function<void()>& look) {
    const std::size_t steps = std::min(undo_.size(), closed);
    const bool wasReplaying = replaying_;
    // Set before the tree is touched and until it stands again, so that neither the replays nor
    // changes made by look become records.
    replaying_ = true;
    for (auto it = open_.records.rbegin(); it != open_.records.rend(); ++it) replay(*it, true);
    for (std::size_t s = 0; s < steps; ++s) {
        auto& records = undo_[undo_.size() - 1 - s].records;
        for (auto it = records.rbegin(); it != records.rend(); ++it) replay(*it, true);
    }
    // Putting the tree forward again in a destructor makes it happen even when look throws. Steps
    // are found by their distance from the end of undo_, so look must not undo, redo or clear.
    // With 5 closed steps and steps 2, the way back is the open step, 4, 3 by index, and the way
    // forward 3, 4, the open step. The earlier replaying_ value comes back last, which lets looks
    // nest.
    struct Forward {
        ZynUndoLog* log;
        std::size_t steps;
        bool wasReplaying;
        ~Forward() {
            for (std::size_t s = steps; s-- > 0;)
                for (auto& r : log->undo_[log->undo_.size() - 1 - s].records) log->replay(r, false);
            for (auto& r : log->open_.records) log->replay(r, false);
            log->replaying_ = wasReplaying;
        }
    } forward{this, steps, wasReplaying};
    look();
}

bool ZynUndoLog::undo() {
    closeStep();
    if (undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    replaying_ = true;
    // Last record first: each offset was taken with the earlier records already applied, so it
    // fits only once the later ones are gone.
    for (auto it = step.records.rbegin(); it != step.records.rend(); ++it) replay(*it, true);
    replaying_ = false;
    redo_.push_back(std::move(step));
    // Keeps the next edit from joining the older step that is now last in undo_.
    lastMayJoin_ = false;
    return true;
}

bool ZynUndoLog::redo() {
    // If the open step holds a change, add has already emptied redo_, and the answer is false.
    closeStep();
    if (redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    replaying_ = true;
    for (auto& r : step.records) replay(r, false);
    replaying_ = false;
    undo_.push_back(std::move(step));
    lastMayJoin_ = false;
    return true;
}

void ZynUndoLog::clear() {
    // Records hold references; letting them go may free deleted nodes, which must not
    // find the log half-cleared.
    std::deque<Step> u;
    std::vector<Step> r;
    Step o;
    std::vector<Record> spare;
    u.swap(undo_);
    r.swap(redo_);
    std::swap(o, open_);
    spare.swap(spare_);
    openSuspended_ = suspended_ = lastMayJoin_ = false;
}

void ZynUndoLog::setLimit(int steps) {
    // Zero or a negative limit still keeps one step. Only undo steps are counted.
    limit_ = steps < 1 ? 1 : size_t(steps);
    dropOldest();
}

void ZynUndoLog::dropOldest() {
    while (undo_.size() > limit_) {
        recycle(undo_.front().records);
        undo_.pop_front();
    }
}

// An absent state erases the attribute if it is there; a present one writes the whole recorded
// form, position included. attributeChanged is called only when something was erased or written.
void ZynUndoLog::applyAttr(Element* e, const AttrState& state) {
    if (state.name.empty()) return;
    int at = e->findAttr(state.name);
    if (!state.present) {
        if (at >= 0) {
            e->attrs_.erase(e->attrs_.begin() + at);
            e->attributeChanged(state.name);
        }
        return;
    }
    e->putAttribute(state.name, state.raw, state.quote, state.noValue, state.hasRefs, state.position);
    e->attributeChanged(state.name);
}

void ZynUndoLog::replay(Record& r, bool backwards) {
    Node* node = r.node.get();
    if (!node) return;
    switch (r.kind) {
    case INSERT:
    case REMOVE: {
        Node* parent = r.parent.get();
        // Undoing an insertion and redoing a removal take the child out; the other two cases put
        // it in.
        bool takeOut = (r.kind == INSERT) == backwards;
        if (takeOut) {
            if (node->getParentNode() != parent) return;
            // The index is taken anew, so that the opposite replay returns the child to where it
            // stood just now, even if its siblings have shifted since the recording.
            r.offset = node->getChildIndex();
            ZynTreeOps::detach(node);
            // Only the log still has a use for the node: it goes when the log lets go of it
            // (or comes back in when the step is replayed again). Left to the document, every
            // undone insertion would stay in memory until the page is closed.
            ZynTreeOps::setPending(node);
            ZynTreeOps::setUpdate(node, Node::UPDATE_REMOVED);
            doc_->markChanged(parent, Node::UPDATE_CHILD_REMOVED | Node::UPDATE_CHILD_MODIFIED);
        } else {
            // A node that already has a parent, or that is or contains the target parent, would
            // give a broken or circular tree, so the record is skipped.
            if (node->getParentNode() || node == parent || node->isAncestorOf(parent)) return;
            ZynTreeOps::attach(parent, node, uint32_t(std::max(0, r.offset)));
            doc_->markChanged(node, Node::UPDATE_ADDED);
        }
        return;
    }
    case TEXT: {
        auto* cd = static_cast<CharacterData*>(node);
        const Detail& d = *r.detail;
        const std::u16string& now = backwards ? d.inserted : d.removed;
        const std::u16string& then = backwards ? d.removed : d.inserted;
        int len = cd->getLength();
        int at = std::clamp(r.offset, 0, len);
        // If less text is left than expected, count comes out shorter than now and the comparison
        // below fails. For "ab" inserted at 3, undo looks for "ab" there and replaces it with
        // nothing; redo compares zero characters and puts "ab" in.
        int count = std::min(int(now.size()), len - at);
        if (cd->data_.compare(size_t(at), size_t(count), now) != 0) return;  // no longer fits
        cd->data_.replace(size_t(at), size_t(count), then);
        if (node->getNodeType() == Node::TEXT_NODE) {
            auto* t = static_cast<Text*>(node);
            // Undo prefers the recorded source. Otherwise the source is spliced along with the
            // data, and dropped when that fails, so that it cannot disagree with the text.
            if (backwards && d.source) t->source_ = std::make_unique<std::u16string>(*d.source);
            else if (t->source_ && !zynSpliceSource(*t->source_, size_t(at), size_t(count), then)) t->source_.reset();
        }
        doc_->markChanged(node, Node::UPDATE_DATA_MODIFIED);
        return;
    }
    case ATTR: {
        auto* e = static_cast<Element*>(node);
        const Detail& d = *r.detail;
        applyAttr(e, backwards ? d.before : d.after);
        // Undo brings back the start tag's raw text with the flag that goes with it, if one was
        // recorded; redo drops the raw text, which belongs to the attributes before the change.
        if (backwards && d.source) {
            e->extras().rawStart = *d.source;
            e->eflags_ |= Element::EF_RAW_START;
        } else if (!backwards) {
            e->dropRawStart();
        }
        doc_->markChanged(node, Node::UPDATE_ATTRIBUTE_MODIFIED);
        return;
    }
    case TAGS: {
        auto* e = static_cast<Element*>(node);
        const uint16_t mask = Element::EF_START_TAG | Element::EF_END_TAG |
                              Element::EF_SELF_CLOSING | Element::EF_SELF_CLOSING_SPACE;
        uint16_t value = backwards ? r.flagsBefore : r.flagsAfter;
        // Only the four tag bits come from the record; the other element flags keep their present
        // value, even though the recorded words may hold older ones.
        e->eflags_ = uint16_t((e->eflags_ & ~mask) | (value & mask));
        doc_->markChanged(node, Node::UPDATE_ATTRIBUTE_MODIFIED);
        return;
    }
    case DECLARATION: {
        const Detail& d = *r.detail;
        const std::u16string& now = backwards ? d.inserted : d.removed;
        const std::u16string& then = backwards ? d.removed : d.inserted;
        if (node->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE) {
            auto* pi = static_cast<ProcessingInstruction*>(node);
            // Text and close must both be as this direction expects: undo wants inserted and
            // flagsAfter, redo wants removed and flagsBefore.
            if (pi->inner_ != now || pi->close_ != (backwards ? r.flagsAfter : r.flagsBefore)) return;
            pi->inner_ = then;
            pi->close_ = uint8_t(backwards ? r.flagsBefore : r.flagsAfter);
        } else {
            auto* doctype = static_cast<DocumentTypeNode*>(node);
            if (doctype->source_ != now) return;
            doctype->source_ = then;
        }
        doc_->markChanged(node, Node::UPDATE_DATA_MODIFIED);
        return;
    }
    }
}
