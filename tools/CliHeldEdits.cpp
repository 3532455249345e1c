#include "tools/CliHeldEdits.h"

#include "platform/dom/Document.h"
#include "tools/CliChangedBlock.h"

#include <utility>

namespace zynedit {

namespace {

// The region's children run from after `prev` up to `next`: their places in the holder.
int lowOf(const NodeRef& prev) { return prev ? prev.get()->getChildIndex() : -1; }
int highOf(const Node* holder, const NodeRef& next) { return next ? next.get()->getChildIndex() : holder->getChildLength(); }

// The child of `holder` that holds `node` (a node below it).
const Node* childToward(const Node* holder, const Node* node) {
    while (node->getParentNode() != holder) node = node->getParentNode();
    return node;
}

}  // namespace

bool HeldEdits::inPage(const Document* document, const Region& region) {
    const Node* holder = region.holder.get();
    if (!holder || holder->getAncestorDocument() != document) return false;
    if ((region.prev && region.prev->getParentNode() != holder) || (region.next && region.next->getParentNode() != holder))
        return false;
    return lowOf(region.prev) < highOf(holder, region.next);
}

HeldEdits::Meet HeldEdits::meet(const Region& a, const Region& b) {
    const Node* ha = a.holder.get();
    const Node* hb = b.holder.get();
    const int loA = lowOf(a.prev), hiA = highOf(ha, a.next);
    const int loB = lowOf(b.prev), hiB = highOf(hb, b.next);
    if (ha == hb) {
        if (loA < hiB && loB < hiA) return Meet::Overlaps;
        return loA < loB ? Meet::Before : Meet::After;
    }
    // A region whose holder lies below the other's is in the other's children, or in one of
    // its edges (which neither changes), or beside them.
    if (ha->isAncestorOf(hb)) {
        const int at = childToward(ha, hb)->getChildIndex();
        if (loA < at && at < hiA) return Meet::Holds;
        return at <= loA ? Meet::After : Meet::Before;
    }
    if (hb->isAncestorOf(ha)) {
        const int at = childToward(hb, ha)->getChildIndex();
        if (loB < at && at < hiB) return Meet::Inside;
        return at <= loB ? Meet::Before : Meet::After;
    }
    const Document* document = ha->getAncestorDocument();
    return document && document->compareNode(ha, hb) < 0 ? Meet::Before : Meet::After;
}

bool HeldEdits::write(const Region& region, std::u16string& out) {
    out.clear();
    const Node* holder = region.holder.get();
    return writtenChildren(holder, lowOf(region.prev) + 1, highOf(holder, region.next), out);
}

bool HeldEdits::add(Document* document, Node* holder, Node* prev, Node* next, std::u16string was, std::u16string now) {
    if (whole_) {
        // The change of the whole page takes it in: both are written again for the check.
        regions_.front().joined = true;
        return true;
    }
    Region region{NodeRef(holder), NodeRef(prev), NodeRef(next), std::move(was), std::move(now)};
    if (!inPage(document, region)) return false;
    for (std::size_t i = 0; i < regions_.size();) {
        Region& held = regions_[i];
        if (!inPage(document, held)) return false;
        switch (meet(region, held)) {
        case Meet::Before:
        case Meet::After:
            ++i;
            break;
        case Meet::Inside:
            // The held region takes it in; it lies apart from every other held one.
            held.joined = true;
            return true;
        case Meet::Holds:
            regions_.erase(regions_.begin() + std::ptrdiff_t(i));
            region.joined = true;
            break;
        case Meet::Overlaps: {
            // Children of one holder: the two become the run from the first to the last, whose
            // edges neither edit changed. It may now meet regions passed already.
            const Node* parent = region.holder.get();
            if (lowOf(held.prev) < lowOf(region.prev)) region.prev = held.prev;
            if (highOf(parent, held.next) > highOf(parent, region.next)) region.next = held.next;
            region.joined = true;
            regions_.erase(regions_.begin() + std::ptrdiff_t(i));
            i = 0;
            break;
        }
        }
    }
    std::size_t at = 0;
    while (at < regions_.size() && meet(region, regions_[at]) == Meet::After) ++at;
    regions_.insert(regions_.begin() + std::ptrdiff_t(at), std::move(region));
    return true;
}

bool HeldEdits::addWhole(Document* document, std::u16string was, std::u16string now) {
    if (whole_) {
        // Its `was` is still the page as opened, whatever was held since: only `now` moves on.
        Region& page = regions_.front();
        page.now = std::move(now);
        page.joined = false;
        return true;
    }
    if (!regions_.empty()) return add(document, document, nullptr, nullptr, std::move(was), std::move(now));
    regions_.push_back(Region{NodeRef(document), NodeRef(), NodeRef(), std::move(was), std::move(now)});
    whole_ = true;
    return true;
}

bool HeldEdits::knownEdits(Document* document, const std::function<void(const std::function<void()>&)>& lookBack,
                           std::vector<KnownEdit>& edits) const {
    edits.assign(regions_.size(), KnownEdit());
    bool joined = false;
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        const Region& region = regions_[i];
        if (!region.joined) {
            edits[i] = KnownEdit{region.was, region.now};
            continue;
        }
        if (!inPage(document, region) || !write(region, edits[i].now)) return false;
        joined = true;
    }
    if (!joined) return true;
    bool written = true;
    lookBack([&] {
        for (std::size_t i = 0; i < regions_.size() && written; ++i) {
            const Region& region = regions_[i];
            if (region.joined && (!inPage(document, region) || !write(region, edits[i].was))) written = false;
        }
    });
    return written;
}

}  // namespace zynedit
