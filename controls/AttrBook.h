// eAttr::Ai::Book: what every attribute book of the host holds (the host interface, the
// range, and the target-DTD servant it owns); the host derives its comment and
// processing-instruction pages from CommentBookIF and ProcessingInstructionBookIF.
#pragma once

#include "document/HTMLRange.h"

#include <memory>

class CZynCoreAdapterIF;

namespace eAttr {

class PvcServant;

namespace Ai {

class Book : public BookCore {
public:
    ~Book() override;
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    CZynCoreAdapterIF* getAdapter() const { return adapter_; }
    // Null until init_pvc has found a Document.
    PvcServant* getPvcServant() const { return pvc_.get(); }
    const HTMLRange& getRange() const { return range_; }

protected:
    Book(CZynCoreAdapterIF& adapter, HTMLRange range);
    // Drops the current servant and builds a new one on the host's Document; without a
    // Document the book keeps none.
    void init_pvc(bool check);

private:
    CZynCoreAdapterIF* adapter_;
    std::unique_ptr<PvcServant> pvc_;
    HTMLRange range_;
};

class CommentBookIF : public Book {
public:
    CommentBookIF(CZynCoreAdapterIF& adapter, HTMLRange range) : Book(adapter, std::move(range)) {}
};

class ProcessingInstructionBookIF : public Book {
public:
    ProcessingInstructionBookIF(CZynCoreAdapterIF& adapter, HTMLRange range) : Book(adapter, std::move(range)) {}
};

}  // namespace Ai
}  // namespace eAttr
