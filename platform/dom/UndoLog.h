// The undo log of a document: each change of the tree is a record that holds the nodes it
// names; records gather into steps that the host undoes and redoes as one. Replaying a
// record checks the tree first, so a record that no longer fits (the tree was changed
// without recording) is skipped instead of doing harm. A node that undo or redo takes out
// of the tree is held by the log alone: it is freed once no step can put it back, so a
// caller that keeps such a node across later edits holds a NodeRef to it.
#pragma once

#include "platform/dom/Node.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CharacterData;
class Document;
class DocumentTypeNode;
class Element;
class ProcessingInstruction;

class ZynUndoLog {
public:
    // One attribute as it stood (or its absence).
    struct AttrState {
        bool present = false;
        std::u16string name;
        std::u16string raw;
        char16_t quote = u'"';
        bool noValue = false;
        bool hasRefs = false;
        int position = -1;
    };

    explicit ZynUndoLog(Document* doc) : doc_(doc) {}

    void recordInsert(Node* parent, Node* child);  // after the child went in
    void recordRemove(Node* parent, Node* child);  // before the child goes out
    void recordText(CharacterData* node, int offset, const std::u16string& removed,
                    const std::u16string& inserted, const std::u16string* oldSource);
    void recordAttr(Element* element, AttrState before, AttrState after, const std::u16string* rawStartBefore);
    void recordTags(Element* element, uint16_t before, uint16_t after);
    // A declaration rewritten (before the change): the instruction's text inside "<?" and its
    // close, or the DOCTYPE's whole text, as they stood and as they become.
    void recordInstruction(ProcessingInstruction* node, const std::u16string& innerAfter, uint8_t closeAfter);
    void recordDoctype(DocumentTypeNode* node, const std::u16string& sourceAfter);

    void setSuspended(bool on) { if (on) suspended_ = true; else suspended_ = false; }
    bool isSuspended() const { return suspended_; }
    bool isReplaying() const { return replaying_; }

    void closeStep();
    // The nodes the open step changed: each text, attribute, tag or declaration change's node
    // and the parent of each child moved (some may have left the tree since).
    void openStepNodes(std::vector<Node*>& nodes) const;
    // The same split by what changed: `own` the nodes whose own writing changed (a text,
    // attributes, tags, a declaration) and each child moved; `parents` the parents of those
    // children, whose tags stayed as they were.
    void openStepChanges(std::vector<Node*>& own, std::vector<Node*>& parents) const;
    // The same of a document's own log.
    static void openStepChanges(const Document* doc, std::vector<Node*>& own, std::vector<Node*>& parents);
    // Runs `look` on the tree as it stood before the open step, then replays the step: the
    // tree and the log are left as they were.
    void lookBeforeOpenStep(const std::function<void()>& look) { lookBeforeClosed(0, look); }
    // The same before the last `steps` steps as stepCount counts them: the open step when it
    // holds a change, and closed steps before it (as many as the log holds).
    void lookBeforeSteps(int steps, const std::function<void()>& look);
    // The same on a document's own log: a host that let several commands' steps close looks
    // at the page as it stood before all of them.
    static void lookBeforeSteps(Document* doc, int steps, const std::function<void()>& look);
    bool canUndo() const { return !open_.records.empty() || !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    bool undo();
    bool redo();
    void clear();
    int stepCount() const { return int(undo_.size()) + (open_.records.empty() ? 0 : 1); }
    void setLimit(int steps);

private:
    enum Kind : uint8_t { INSERT, REMOVE, TEXT, ATTR, TAGS, DECLARATION };
    // What a text, attribute or declaration change keeps besides the node; the moves of
    // children, by far the most common records, carry none of it.
    struct Detail {
        std::u16string removed, inserted;       // TEXT; DECLARATION: the text before, after
        std::unique_ptr<std::u16string> source; // TEXT: the source the text had; ATTR: raw start
        AttrState before, after;                // ATTR
    };
    // Kept small: an edit of a large table writes a record for every cell it moves, and a
    // log of large records costs more per record the longer it grows (its memory no longer
    // stays in the caches).
    struct Record {
        Kind kind = INSERT;
        uint16_t flagsBefore = 0, flagsAfter = 0;  // TAGS; DECLARATION: an instruction's close
        int offset = 0;  // child index or text offset
        NodeRef node;    // the child, the text or the element
        NodeRef parent;  // INSERT, REMOVE
        std::unique_ptr<Detail> detail;  // TEXT, ATTR, DECLARATION
    };
    struct Step {
        std::vector<Record> records;
        bool coalesce = false;
    };

    void add(Record&& r);
    // Empties the records of a step the log lets go of, keeping their storage for the next
    // open step when it is the largest yet and not too large.
    void recycle(std::vector<Record>& records);
    // Lets go of the oldest steps past the limit.
    void dropOldest();
    void replay(Record& r, bool backwards);
    // lookBeforeOpenStep before the open step and `closed` closed steps.
    void lookBeforeClosed(std::size_t closed, const std::function<void()>& look);
    void applyAttr(Element* e, const AttrState& state);

    Document* doc_;
    Step open_;
    bool openSuspended_ = false;
    bool suspended_ = false;
    bool replaying_ = false;
    bool lastMayJoin_ = false;
    std::deque<Step> undo_;
    std::vector<Step> redo_;
    // Storage for the records of the next open step. A step of a large edit writes many
    // thousands of records; growing a fresh array for each such step moved every record
    // again at each growth and wrote them into memory not yet touched.
    std::vector<Record> spare_;
    static constexpr size_t kKeptRecords = size_t(1) << 16;
    size_t limit_ = 100;
};
