// CVozAdoUtNormalizer: settles the IDs of a copy just put into the page against the rest
// of the page. A repeated roll-over ID ("ZYN_ROLLOVER...") has its roll-over data repaired
// without a question; for any other repeated ID the user chooses to remove it, keep it or
// give a new one.
#pragma once

class Document;
class Node;

class CVozAdoUtNormalizer {
public:
    explicit CVozAdoUtNormalizer(Document* document) : document_(document) {}
    virtual ~CVozAdoUtNormalizer() = default;

    // Settles every ID of `copy` (itself included) that the rest of the document uses.
    // False only for a null node.
    bool normalize(Node* copy);

private:
    Document* document_;
};
