// The edits made while the first save's read-back check waits for it (see CliReadBack.h):
// where each changed the page, so that the save's check allows for all of them and the page
// is written once, however many edits came before the save.
#pragma once

#include "platform/dom/Node.h"
#include "tools/CliReadBack.h"

#include <functional>
#include <string>
#include <vector>

class Document;

namespace zynedit {

class HeldEdits {
public:
    // One edit's change: the holder's children between `prev` and `next` (null: from the
    // holder's first child, up to its end), written `was` before the edit and `now` after it.
    // A change in a place another edit changed too is joined with it. False when the place
    // cannot be told apart from the others' (a node of theirs is no longer in the page).
    bool add(Document* document, Node* holder, Node* prev, Node* next, std::u16string was, std::u16string now);
    // An edit of a page written whole before it (`was`) and after it (`now`). While every
    // edit held is one of these, they are one change of the whole page, from the page as the
    // first of them found it, which is the page as opened: the check takes it with nothing
    // written again. After other edits it is held as they are (add).
    bool addWhole(Document* document, std::u16string was, std::u16string now);
    bool empty() const { return regions_.empty(); }
    void clear() {
        regions_.clear();
        whole_ = false;
    }
    // The edits in the page's order, as the check takes them. Joined changes are written
    // again, as they stand and, in `lookBack`'s look, as the page was opened. False when a
    // place cannot be written on its own (the page must then be checked on its own).
    bool knownEdits(Document* document, const std::function<void(const std::function<void()>&)>& lookBack,
                    std::vector<KnownEdit>& edits) const;

private:
    struct Region {
        NodeRef holder, prev, next;
        std::u16string was, now;
        bool joined = false;  // was and now no longer hold: written again when asked
    };
    // How two regions of the page stand: one before the other, one in the other, or in the
    // same holder with children of one among the other's.
    enum class Meet { Before, After, Inside, Holds, Overlaps };
    static Meet meet(const Region& a, const Region& b);
    static bool inPage(const Document* document, const Region& region);
    static bool write(const Region& region, std::u16string& out);

    std::vector<Region> regions_;  // apart from each other, in the page's order
    bool whole_ = false;           // regions_ is the whole page, its `was` the page as opened
};

}  // namespace zynedit
