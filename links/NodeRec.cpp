/*
 * Builds the records of places where a URL occurs, storing the given pointers and indices without
 * taking ownership.
 */
#include "links/NodeRec.h"

CNodeRec::CNodeRec(Element* e, Attr* a) : element(e), attribute(a) {}

CNodeRec::CNodeRec() = default;

CNodeRec::CNodeRec(int index, CZynJsFile* file) : itemIndex(index), jsFile(file) {}

CNodeRec::CNodeRec(int index, CZynJsonFile* file) : itemIndex(index), jsonFile(file) {}

CNodeRec::~CNodeRec() = default;

CHtmlNodeRec::CHtmlNodeRec(Element* e, Attr* a, int target, int event, int password, int feed,
                           int item)
    : CNodeRec(e, a), targetIndex(target), eventIndex(event), itemType(item) {
    // The table's order is the priority, and 0 counts as a valid index. With target -1, event 2
    // and item 0 the loop stops at the event, giving NODE_EVENT, though itemType still holds 0.
    const struct {
        int index;
        int kind;
    } order[] = {{target, NODE_ROLLOVER},
                 {event, NODE_EVENT},
                 {password, NODE_PASSWORD},
                 {feed, NODE_FEED},
                 {item, NODE_FLV_ITEM}};
    for (const auto& o : order) {
        if (o.index >= 0) {
            kind = o.kind;
            break;
        }
    }
}

CHtmlNodeRec::CHtmlNodeRec(UINT object, bool firstSet) : objectIndex(object) {
    kind = firstSet ? NODE_CSS_FIRST : NODE_CSS_SECOND;
}

CHtmlNodeRec::~CHtmlNodeRec() = default;
